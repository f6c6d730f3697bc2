/*
 * Runs the mock exam's statements against the bank's sbsti and mnkc tables through Bank's rows,
 * count, scalar, run, writeOneRow and transaction calls. A row belongs to the paper being taken
 * when sbsti.xz = '1'. assemblePaper sets that mark, and currentPaper, paperIs and scorePaper read
 * it in id order. scorePaper then clears the mark on correctly answered rows and records the date
 * and score in mnkc. dateText and parseDate keep mnkc.ksdate readable in both directions, and
 * handInTime uses dateText so that a hand-in that landed can be recognised by its stored date.
 */
#include "data/ExamData.h"

#include "data/Bank.h"

#include <QRandomGenerator>

namespace velmora::data {

namespace {
// Paper numbers are stored as text in sbsti.gdks and mnkc.mnkcsort, so every comparison binds the
// number's decimal text; for example, 3 is bound as "3".
QString paperText(int paper)
{
    return QString::number(paper);
}

// The column order here is the index order readQuestion relies on, from id at 0 to ks at 5, so
// changing one means changing the other.
const QString kPaperColumns = QStringLiteral("id, th, ti, fw, bs, ks");

// Only th is trimmed; ti, fw, bs and ks are kept exactly as stored.
PaperQuestion readQuestion(const QVariantList &row)
{
    PaperQuestion q;
    q.id = row.at(0).toLongLong();
    q.th = row.at(1).toString().trimmed();
    q.ti = row.at(2).toString();
    q.fw = row.at(3).toString();
    q.bs = row.at(4).toString();
    q.ks = row.at(5).toString();
    return q;
}
} // namespace

// ksdate goes through parseDate, so an empty or unreadable date becomes an invalid QDateTime,
// while mnkcsort and ksscore stay as text.
QList<PaperRecord> examHistory(Bank &bank)
{
    QList<PaperRecord> records;
    for (const QVariantList &row : bank.rows(QStringLiteral("SELECT mnkcsort, ksdate, ksscore FROM mnkc ORDER BY id"))) {
        PaperRecord record;
        record.mnkcsort = row.at(0).toString();
        record.ksdate = parseDate(row.at(1).toString());
        record.ksscore = row.at(2).toString();
        records << record;
    }
    return records;
}

// Uses the same two cases as assemblePaper: rows whose gdks matches a fixed paper, or every row
// for the random paper. Any other number returns 0 without querying.
int paperSourceCount(Bank &bank, int paper)
{
    if (exam::isFixedPaper(paper))
        return bank.count(QStringLiteral("SELECT count(*) FROM sbsti WHERE gdks = ?"), {paperText(paper)});
    if (paper == exam::kRandomPaper)
        return bank.count(QStringLiteral("SELECT count(*) FROM sbsti"));
    return 0;
}

// The random paper gets a message about the whole bank; any other number is put into the
// fixed-paper message, so paper 5 gives a message naming 试卷5.
QString emptyPaperMessage(int paper)
{
    if (paper == exam::kRandomPaper)
        return QStringLiteral("题库中没有试题，无法开始随机考试！");
    return QStringLiteral("试卷%1中没有试题，无法开始考试！").arg(paper);
}

// Resets every row to its pre-exam state, marks the chosen rows with xz = '1', then reads them
// back through currentPaper. If nothing was marked, it throws inside the transaction; otherwise
// the first question is marked visited.
QList<PaperQuestion> assemblePaper(Bank &bank, int paper, QRandomGenerator &random)
{
    QList<PaperQuestion> result;
    bank.transaction([&] {
        // fw too: a new exam's grid and result start from "not visited".
        bank.run(QStringLiteral("UPDATE sbsti SET dqwz = '2', ks = '', bs = '', fw = ''"));
        // xz and jc are indexed: writing them on every row would rewrite both
        // indexes whole. Only the rows not empty yet (NULL, a number, other
        // text) are touched, found through the indexes.
        bank.run(QStringLiteral("UPDATE sbsti SET xz = '' WHERE xz IS NULL OR xz < '' OR xz > ''"));
        bank.run(QStringLiteral("UPDATE sbsti SET jc = '' WHERE jc IS NULL OR jc < '' OR jc > ''"));
        if (exam::isFixedPaper(paper)) {
            // A fixed paper is every row whose gdks equals the paper's text.
            bank.run(QStringLiteral("UPDATE sbsti SET xz = '1' WHERE gdks = ?"), {paperText(paper)});
        } else if (paper == exam::kRandomPaper) {
            // The ids are collected in id order so that the positions drawRandomPaper returns
            // index into this list; for example, ids [4, 9, 12] with a drawn position of 1 mark
            // row 9.
            QList<qint64> ids;
            for (const QVariantList &row : bank.rows(QStringLiteral("SELECT id FROM sbsti ORDER BY id")))
                ids << row.at(0).toLongLong();
            for (int index : exam::drawRandomPaper(ids.size(), random))
                bank.run(QStringLiteral("UPDATE sbsti SET xz = '1' WHERE id = ?"), {ids.at(index)});
        }
        // The paper is read back rather than built from the ids, so it comes in id order whatever
        // the draw order was. A paper number that is neither fixed nor random marked nothing and
        // lands in the empty case.
        result = currentPaper(bank);
        if (result.isEmpty())
            throw DbError(emptyPaperMessage(paper));
        markVisited(bank, result.first().id);
        // The returned copy is updated by hand because currentPaper read fw before markVisited
        // wrote it.
        result.first().fw = QStringLiteral("1");
    });
    return result;
}

QList<PaperQuestion> currentPaper(Bank &bank)
{
    QList<PaperQuestion> paper;
    for (const QVariantList &row : bank.rows(QStringLiteral("SELECT %1 FROM sbsti WHERE xz = '1' ORDER BY id").arg(kPaperColumns)))
        paper << readQuestion(row);
    return paper;
}

int currentPaperSize(Bank &bank)
{
    return bank.count(QStringLiteral("SELECT count(*) FROM sbsti WHERE xz = '1'"));
}

// When several rows share a th, the lowest id wins. No match returns a default PaperQuestion,
// whose id 0 is what callers test for.
PaperQuestion questionByNumber(Bank &bank, const QString &th)
{
    const QList<QVariantList> rows =
        bank.rows(QStringLiteral("SELECT %1 FROM sbsti WHERE th = ? ORDER BY id LIMIT 1").arg(kPaperColumns), {th});
    return rows.isEmpty() ? PaperQuestion() : readQuestion(rows.first());
}

void markVisited(Bank &bank, qint64 id)
{
    bank.run(QStringLiteral("UPDATE sbsti SET fw = '1' WHERE id = ?"), {id});
}

// Returns false without writing both for an unknown number (id 0) and for a question
// exam::isFlagged reports as flagged already, so repeated calls write only once.
bool flagQuestion(Bank &bank, const QString &th)
{
    const PaperQuestion q = questionByNumber(bank, th);
    if (q.id == 0 || exam::isFlagged(q.bs))
        return false;
    bank.run(QStringLiteral("UPDATE sbsti SET bs = ? WHERE id = ?"), {exam::kFlag, q.id});
    return true;
}

void clearExamMark(Bank &bank, qint64 id)
{
    bank.run(QStringLiteral("UPDATE sbsti SET ks = '' WHERE id = ?"), {id});
}

// States and lines come from one query, are scored by exam::scoreOf, and only rows with a Correct
// outcome lose xz = '1'. The rows still marked afterwards are therefore the ones not answered
// correctly.
exam::Score scorePaper(Bank &bank, int paper, const QDateTime &now, QList<PaperLine> *lines)
{
    exam::Score score;
    bank.transaction([&] {
        QList<exam::QuestionState> states;
        QList<PaperLine> paperLines;
        for (const QVariantList &row : bank.rows(QStringLiteral("SELECT id, ks, fw, th, list FROM sbsti WHERE xz = '1' ORDER BY id"))) {
            states << exam::QuestionState{row.at(0).toLongLong(), row.at(1).toString(), row.at(2).toString()};
            paperLines << PaperLine{row.at(0).toLongLong(), row.at(3).toString().trimmed(), row.at(4).toString().trimmed()};
        }
        // The paper was read whole first: emptying xz cannot shift positions.
        score = exam::scoreOf(states);
        // Position i of score.outcomes is taken to be the i-th row read above.
        for (int i = 0; i < states.size(); ++i) {
            if (score.outcomes.at(i) == exam::Outcome::Correct)
                bank.run(QStringLiteral("UPDATE sbsti SET xz = '' WHERE id = ?"), {states.at(i).id});
        }
        const QString sort = paperText(paper);
        const QString when = dateText(now);
        const QString points = score.pointsText();
        // min(id) gives one NULL value when no row matches, which is the insert case. When there
        // are duplicates, only the lowest id is updated, the same row storedPaperDate reads.
        const QVariant row = bank.scalar(QStringLiteral("SELECT min(id) FROM mnkc WHERE mnkcsort = ?"), {sort});
        if (row.isNull()) {
            bank.run(QStringLiteral("INSERT INTO mnkc (mnkcsort, ksdate, ksscore) VALUES (?, ?, ?)"),
                     {sort, when, points});
        } else {
            bank.run(QStringLiteral("UPDATE mnkc SET ksdate = ?, ksscore = ? WHERE id = ?"),
                     {when, points, row});
        }
        if (lines)
            *lines = paperLines;
    });
    return score;
}

// Each id is read on its own, so the result follows the order of ids rather than id order. Ids
// with no row are skipped in states and lines alike, so their positions still match. Nothing is
// written.
exam::Score scoreOfRows(Bank &bank, const QList<qint64> &ids, QList<PaperLine> *lines)
{
    QList<exam::QuestionState> states;
    QList<PaperLine> paperLines;
    for (qint64 id : ids) {
        const QList<QVariantList> rows =
            bank.rows(QStringLiteral("SELECT id, ks, fw, th, list FROM sbsti WHERE id = ?"), {id});
        if (rows.isEmpty())
            continue;
        const QVariantList &row = rows.first();
        states << exam::QuestionState{id, row.at(1).toString(), row.at(2).toString()};
        paperLines << PaperLine{id, row.at(3).toString().trimmed(), row.at(4).toString().trimmed()};
    }
    if (lines)
        *lines = paperLines;
    return exam::scoreOf(states);
}

// No matching row gives a null value, whose trimmed text is empty.
QString storedPaperDate(Bank &bank, int paper)
{
    return bank.scalar(QStringLiteral("SELECT ksdate FROM mnkc WHERE id = (SELECT min(id) FROM mnkc WHERE mnkcsort = ?)"),
                       {paperText(paper)})
        .toString()
        .trimmed();
}

// When now, formatted to the second, equals the stored text, one second is added. That way the
// date written by the hand-in always differs from the one read before it.
QDateTime handInTime(const QDateTime &now, const QString &storedDate)
{
    return dateText(now) == storedDate.trimmed() ? now.addSecs(1) : now;
}

// This is a list comparison, so ids must be in ascending id order to match.
bool paperIs(Bank &bank, const QList<qint64> &ids)
{
    QList<qint64> paper;
    for (const QVariantList &row : bank.rows(QStringLiteral("SELECT id FROM sbsti WHERE xz = '1' ORDER BY id")))
        paper << row.at(0).toLongLong();
    return paper == ids;
}

// Only dqwz and jc change on the given rows; xz, ks, fw and bs stay, so the paper and the progress
// on it survive.
void reopenPaper(Bank &bank, const QList<qint64> &ids)
{
    bank.transaction([&] {
        for (qint64 id : ids)
            bank.run(QStringLiteral("UPDATE sbsti SET dqwz = '2', jc = '' WHERE id = ?"), {id});
    });
}

// Only fixed papers have a gdks group to clear; the random paper and other numbers return without
// writing.
void clearPaperFlags(Bank &bank, int paper)
{
    if (!exam::isFixedPaper(paper))
        return;
    bank.run(QStringLiteral("UPDATE sbsti SET bs = '' WHERE gdks = ?"), {paperText(paper)});
}

void writeExamPosition(Bank &bank, int jl, int jl1)
{
    bank.writeOneRow(QStringLiteral("jl1"), {QStringLiteral("jl"), QStringLiteral("jl1")}, {jl, jl1});
}

void storeInputMethod(Bank &bank, const QString &name)
{
    bank.writeOneRow(QStringLiteral("srf"), {QStringLiteral("srf")}, {name});
}

// Second precision with no time zone; the first format in parseDate reads it back.
QString dateText(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Tries the listed formats in order and returns the first valid parse. They cover space or T
// separators, milliseconds, missing seconds or time, and slash dates with unpadded fields. If all
// of them fail, Qt's ISO parser is the last try, and its result may still be invalid. Blank text
// gives an invalid QDateTime.
QDateTime parseDate(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    for (const QString &format : {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
                                  QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"),
                                  QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-dd"),
                                  QStringLiteral("yyyy/M/d H:mm:ss"), QStringLiteral("yyyy/M/d")}) {
        const QDateTime parsed = QDateTime::fromString(t, format);
        if (parsed.isValid())
            return parsed;
    }
    return QDateTime::fromString(t, Qt::ISODate);
}

} // namespace velmora::data
