#pragma once
// Statements of the mock exam: the exam room's history, paper assembly, the
// moves through a paper, scoring and the stored result.
#include "exam/logic/ExamLogic.h"

#include <QDateTime>
#include <QList>
#include <QString>

class QRandomGenerator;

namespace velmora::data {

class Bank;

// One row of mnkc, as the exam room reads it.
struct PaperRecord {
    QString mnkcsort;  // as stored
    QDateTime ksdate;  // invalid when empty or unreadable
    QString ksscore;   // as stored; empty when never taken
};

// Every row of mnkc, in id order.
QList<PaperRecord> examHistory(Bank &bank);

// How many questions paper `paper` would hold: the rows with gdks = n for a
// fixed paper, the whole bank for the random paper, 0 for any other number.
int paperSourceCount(Bank &bank, int paper);

// One question of the paper being taken.
struct PaperQuestion {
    qint64 id = 0;
    QString th;  // trimmed
    QString ti;
    QString fw;
    QString bs;
    QString ks;
    int number() const { return th.toInt(); }
};

// The exam's start: empties xz, ks, bs, jc and fw on every row, sets dqwz =
// '2', marks the paper (xz = '1') and marks its first question visited, all
// in one transaction. A paper that would hold no question changes nothing
// and throws DbError with a message for the candidate.
QList<PaperQuestion> assemblePaper(Bank &bank, int paper, QRandomGenerator &random);
QString emptyPaperMessage(int paper);

// The paper: rows with xz = '1' in id order.
QList<PaperQuestion> currentPaper(Bank &bank);
int currentPaperSize(Bank &bank);

// The question with number `th` (first row), or an empty one (id 0).
PaperQuestion questionByNumber(Bank &bank, const QString &th);
void markVisited(Bank &bank, qint64 id);
// Flags question `th` with "(已标识)" unless it is flagged already.
// True when this call set the flag.
bool flagQuestion(Bank &bank, const QString &th);
// 重做本题: the question's mark goes with its restart; only the new work sets
// it again.
void clearExamMark(Bank &bank, qint64 id);

// A question of a scored paper, for the exam's record.
struct PaperLine {
    qint64 id = 0;
    QString th;
    QString chapter; // sbsti.list, trimmed
};

// Hand-in: walks the paper in id order, empties xz on the correctly answered
// questions and stores date and score for `paper` in mnkc, all in one
// transaction. A paper without an mnkc row gets a complete one. `lines`
// receives the paper's questions in order.
exam::Score scorePaper(Bank &bank, int paper, const QDateTime &now, QList<PaperLine> *lines = nullptr);

// The score of the rows `ids` as they stand, changing nothing (an exam whose
// hand-in landed before a crash, for its record).
exam::Score scoreOfRows(Bank &bank, const QList<qint64> &ids, QList<PaperLine> *lines = nullptr);

// The stored date of `paper`'s result row as text; empty when none.
QString storedPaperDate(Bank &bank, int paper);
// The time a hand-in at `now` stores: never the date already stored, so
// that whether the hand-in landed can be read off the bank afterwards.
QDateTime handInTime(const QDateTime &now, const QString &storedDate);

// True when the paper in the bank (xz = '1', id order) is exactly `ids`.
bool paperIs(Bank &bank, const QList<qint64> &ids);
// An interrupted exam goes on: its rows are in exam mode again and their
// stale handles gone, in one transaction.
void reopenPaper(Bank &bank, const QList<qint64> &ids);

// Empties the flags of fixed paper `paper` (nothing for other numbers).
void clearPaperFlags(Bank &bank, int paper);

// Position of the question panel (+2000) for the question programs.
void writeExamPosition(Bank &bank, int jl, int jl1);
// The input method the question programs are to use.
void storeInputMethod(Bank &bank, const QString &name);

// Formats shared by writer and reader of mnkc.ksdate.
QString dateText(const QDateTime &when);
QDateTime parseDate(const QString &text);

} // namespace velmora::data
