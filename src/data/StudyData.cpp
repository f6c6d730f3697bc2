#include "data/StudyData.h"

#include "data/Bank.h"

#include <QSqlQuery>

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

QList<QuestionRow> readRows(QSqlQuery query)
{
    QList<QuestionRow> rows;
    while (query.next()) {
        rows.append(QuestionRow{query.value(0).toLongLong(), query.value(1).toString(),
                                query.value(2).toString(), query.value(3).toString()});
    }
    query.finish();
    return rows;
}

Progress readProgress(Bank &bank, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = bank.exec(sql, values);
    Progress progress;
    if (query.next()) {
        progress.total = query.value(0).toInt();
        progress.done = query.value(1).toInt();
    }
    query.finish();
    return progress;
}
} // namespace

void clearAllHandles(Bank &bank)
{
    // The same rows as "jc <> ''" (numbers sort below '', other text and
    // blobs above it), but SQLite answers two ranges from the index on jc
    // where "<>" would read every row of the bank.
    bank.exec(QStringLiteral("UPDATE sbsti SET jc = '' WHERE jc < '' OR jc > ''")).finish();
}

QList<Chapter> chapters(Bank &bank)
{
    QSqlQuery query = bank.exec(QStringLiteral("SELECT id, list FROM sbslist ORDER BY id"));
    QList<Chapter> result;
    while (query.next())
        result.append(Chapter{query.value(0).toLongLong(), query.value(1).toString()});
    query.finish();
    return result;
}

QList<QuestionRow> chapterQuestions(Bank &bank, const QString &chapter, StatusFilter filter)
{
    return readRows(bank.exec(QStringLiteral("SELECT id, th, ti, zt FROM sbsti WHERE list = ?%1 ORDER BY id")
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
    return readRows(bank.exec(QStringLiteral("SELECT id, th, ti, zt FROM sbsti WHERE %1 = '1'%2 ORDER BY th, id")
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
    bank.exec(QStringLiteral("UPDATE sbsti SET %1 = '' WHERE th = ?").arg(markColumn(mark)), {th}).finish();
}

void resetChapter(Bank &bank, const QString &chapter)
{
    bank.transaction([&] {
        bank.exec(QStringLiteral("UPDATE sbsti SET dycs = '', zt = '' WHERE list = ?"), {chapter}).finish();
    });
}

QList<QuestionRow> searchQuestions(Bank &bank, const QString &text)
{
    // instr, not LIKE: nothing in the text is a wildcard, and LIKE refuses
    // patterns over 50,000 bytes, which a full search box of Chinese text
    // exceeds. lower() folds ASCII only, as LIKE does: the same matches.
    return readRows(bank.exec(
        QStringLiteral("SELECT id, th, ti, zt FROM sbsti WHERE instr(lower(ti), lower(?)) > 0 ORDER BY id"), {text}));
}

} // namespace velmora::data
