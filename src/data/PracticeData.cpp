/*
 * Reads the one question row the practice viewer shows, sets its favourite mark and writes the
 * viewer's position into jl, all through the shared Bank with bound parameters.
 */
#include "data/PracticeData.h"

#include "data/Bank.h"

namespace velmora::data {

std::optional<PracticeQuestion> practiceQuestion(Bank &bank, const QString &th)
{
    const QList<QVariantList> rows =
        bank.rows(QStringLiteral("SELECT id, th, ti, sc, zt FROM sbsti WHERE th = ? ORDER BY id LIMIT 1"), {th});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantList &row = rows.first();
    // Columns map by position to id, th, ti, sc, zt, so a change to the SELECT list must change
    // this order too.
    return PracticeQuestion{row.at(0).toLongLong(), row.at(1).toString(), row.at(2).toString(), row.at(3).toString(),
                            row.at(4).toString()};
}

void markFavourite(Bank &bank, qint64 id)
{
    bank.run(QStringLiteral("UPDATE sbsti SET sc = '1' WHERE id = ?"), {id});
}

void writePracticePosition(Bank &bank, int jl, int jl1)
{
    bank.writeOneRow(QStringLiteral("jl"), {QStringLiteral("jl"), QStringLiteral("jl1")}, {jl, jl1});
}

} // namespace velmora::data
