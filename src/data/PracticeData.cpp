#include "data/PracticeData.h"

#include "data/Bank.h"

#include <QSqlQuery>

namespace velmora::data {

std::optional<PracticeQuestion> practiceQuestion(Bank &bank, const QString &th)
{
    QSqlQuery query = bank.exec(QStringLiteral("SELECT id, th, ti, sc, zt FROM sbsti WHERE th = ? ORDER BY id LIMIT 1"), {th});
    std::optional<PracticeQuestion> question;
    if (query.next()) {
        question = PracticeQuestion{query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
                                    query.value(3).toString(), query.value(4).toString()};
    }
    query.finish();
    return question;
}

void markFavourite(Bank &bank, qint64 id)
{
    bank.exec(QStringLiteral("UPDATE sbsti SET sc = '1' WHERE id = ?"), {id}).finish();
}

} // namespace velmora::data
