#pragma once
// A mock exam in progress, as kept outside the bank so that a crash cannot
// lose it: which paper, who, where the candidate was, how much time was
// used. The answers, visits and flags themselves stay in the bank. Also the
// rules of what the next start does with such an exam.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace velmora::exam {

// The state is saved at every question change and at least this often; a
// resumed exam is charged this much for the time between the last save and
// the crash, which cannot be known.
inline constexpr qint64 kSaveIntervalMs = 5000;
// The timer that saves it; shorter than the interval so that a late tick
// still lands within it.
inline constexpr int kSaveEveryMs = 4500;

struct ExamState {
    enum class Phase { Answering, Scoring };

    int paper = 0;
    QString seat;
    QString candidateId;
    QDateTime startedAt;     // when the paper was assembled; with the paper, names the sitting
    QList<qint64> questions; // the paper's rows, in order
    int shown = 0;           // number (th) of the question on screen
    int position = 1;        // its place on the paper (the toolbar's "第n题")
    qint64 elapsedMs = 0;    // exam time used when saved
    Phase phase = Phase::Answering;
    // While scoring: the stored date the hand-in writes into the paper's
    // result row, and what that row held before. The bank alone then tells
    // whether the hand-in landed.
    QString scoredAt;
    QString previousDate;
    bool timedOut = false;

    QString key() const;
    QByteArray toJson() const;
    // Empty when `json` is not a state this version wrote.
    static std::optional<ExamState> fromJson(const QByteArray &json);
};

// Exam time already used when an interrupted exam goes on: the saved time
// plus a whole save interval, since up to that much may have passed after the
// last save. The time left is then never more than at the crash.
qint64 resumedElapsedMs(const ExamState &state, qint64 examMs);
// Whole minutes left as the toolbar shows them.
int remainingMinutes(qint64 elapsedMs, qint64 minuteMs, int minutes);

// True when the hand-in of `state` landed in the bank: it was scoring, and
// the paper's result row holds the date that hand-in writes (and did not before).
bool handInLanded(const ExamState &state, const QString &storedDate);

enum class Pending {
    AlreadyScored, // the hand-in landed: only the record and the clean-up are left
    TimedOut,      // no time left: scored at once, with the time-out message
    Offer,         // asked: 继续考试 or 交卷
};
Pending pendingExam(const ExamState &state, const QString &storedDate, qint64 examMs);

// "上次的模拟考试（试卷N）没有交卷，剩余M分钟。是否继续考试？"
QString resumeQuestion(int paper, int minutesLeft);

} // namespace velmora::exam
