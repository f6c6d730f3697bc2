#include "data/StudyData.h"

#include "data/Bank.h"

namespace velmora::data {

namespace {
const QString kDone = QStringLiteral("已完成");

// Condition on zt for a filter; the texts are fixed, never input.
QString statusCondition(StatusFilter filter)
{
    switch (filter) {
    case StatusFilter::Done: return QStringLiteral(" AND zt = ?");
    case StatusFilter::NotDone: return QStringLiteral(" AND (zt IS NULL OR zt = '')");
    case StatusFilter::All: break;
    }
    return {};
}

QVariantList statusValues(StatusFilter filter)
{
    return filter == StatusFilter::Done ? QVariantList{kDone} : QVariantList{};
}

QString markColumn(Mark mark)
{
    return mark == Mark::Favourite ? QStringLiteral("sc") : QStringLiteral("xz");
}

QList<QuestionRow> readRows(const QList<QVariantList> &rows)
{
    QList<QuestionRow> questions;
    questions.reserve(rows.size());
    for (const QVariantList &row : rows)
        questions.append(QuestionRow{row.at(0).toLongLong(), row.at(1).toString(), row.at(2).toString(), row.at(3).toString()});
    return questions;
}

Progress readProgress(Bank &bank, const QString &sql, const QVariantList &values)
{
    const QList<QVariantList> rows = bank.rows(sql, values);
    Progress progress;
    if (!rows.isEmpty()) {
        progress.total = rows.first().at(0).toInt();
        progress.done = rows.first().at(1).toInt();
    }
    return progress;
}
} // namespace

void clearAllHandles(Bank &bank)
{
    // The same rows as "jc <> ''" (numbers sort below '', other text and
    // blobs above it), but SQLite answers two ranges from the index on jc
    // where "<>" would read every row of the bank.
    bank.run(QStringLiteral("UPDATE sbsti SET jc = '' WHERE jc < '' OR jc > ''"));
}

QList<Chapter> chapters(Bank &bank)
{
    const QList<QVariantList> rows = bank.rows(QStringLiteral("SELECT id, list FROM sbslist ORDER BY id"));
    QList<Chapter> result;
    for (const QVariantList &row : rows)
        result.append(Chapter{row.at(0).toLongLong(), row.at(1).toString()});
    return result;
}

QList<QuestionRow> chapterQuestions(Bank &bank, const QString &chapter, StatusFilter filter)
{
    return readRows(bank.rows(QStringLiteral("SELECT id, th, ti, zt FROM sbsti WHERE list = ?%1 ORDER BY id")
                                  .arg(statusCondition(filter)),
                              QVariantList{chapter} + statusValues(filter)));
}

Progress chapterProgress(Bank &bank, const QString &chapter)
{
    return readProgress(bank,
                        QStringLiteral("SELECT count(*), coalesce(sum(zt = ?), 0) FROM sbsti WHERE list = ?"),
                        {kDone, chapter});
}

QList<QuestionRow> markedQuestions(Bank &bank, Mark mark, StatusFilter filter)
{
    // th is text: "10" sorts before "9", as the lists have always shown it.
    return readRows(bank.rows(QStringLiteral("SELECT id, th, ti, zt FROM sbsti WHERE %1 = '1'%2 ORDER BY th, id")
                                  .arg(markColumn(mark), statusCondition(filter)),
                              statusValues(filter)));
}

Progress markedProgress(Bank &bank, Mark mark)
{
    return readProgress(bank,
                        QStringLiteral("SELECT count(*), coalesce(sum(zt = ?), 0) FROM sbsti WHERE %1 = '1'")
                            .arg(markColumn(mark)),
                        {kDone});
}

void clearMark(Bank &bank, Mark mark, const QString &th)
{
    bank.run(QStringLiteral("UPDATE sbsti SET %1 = '' WHERE th = ?").arg(markColumn(mark)), {th});
}

void resetChapter(Bank &bank, const QString &chapter)
{
    bank.transaction([&] {
        bank.run(QStringLiteral("UPDATE sbsti SET dycs = '', zt = '' WHERE list = ?"), {chapter});
    });
}

QList<QuestionRow> searchQuestions(Bank &bank, const QString &text)
{
    // instr, not LIKE: nothing in the text is a wildcard, and LIKE refuses
    // patterns over 50,000 bytes, which a full search box of Chinese text
    // exceeds. lower() folds ASCII only, as LIKE does: the same matches.
    return readRows(bank.rows(
        QStringLiteral("SELECT id, th, ti, zt FROM sbsti WHERE instr(lower(ti), lower(?)) > 0 ORDER BY id"), {text}));
}

} // namespace velmora::data
