#pragma once
// The record of every scored mock exam: a database of Velmora's own beside
// the bank (the bank's tables are shared with the question programs and
// other tools, so nothing of ours goes there). Created on first write, in
// WAL mode, with a schema version for later migrations. Its failures are
// never the exam's: callers report them and go on.
#include "data/DbError.h"
#include "data/ExamData.h"
#include "exam/logic/ExamState.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace velmora::data {

struct RecordedAnswer {
    QString th;
    QString chapter; // sbsti.list when the paper was scored
    bool correct = false;
};

struct ExamRecord {
    QString key;          // one exam sitting; a second add() of it changes nothing
    int paper = 0;        // 1..10 fixed, 99 random
    QDateTime finishedAt; // when it was scored
    double score = 0;
    int secondsUsed = 0;
    bool timedOut = false;
    QList<RecordedAnswer> answers; // in paper order
};

// The record of a scored sitting: its paper's questions in order with their outcomes.
ExamRecord recordOf(const exam::ExamState &state, const exam::Score &score, const QList<PaperLine> &lines,
                    const QDateTime &finishedAt, qint64 elapsedMs, bool timedOut);

// What the candidate reads when the records could not take an exam.
QString notRecordedMessage(const QString &why);

class ExamRecords {
public:
    static constexpr int kSchemaVersion = 1;
    static constexpr int kBusyTimeoutMs = 3000;

    // Where the records of the bank at `bankPath` live: beside it. The
    // program folder's records follow wherever its bank is kept.
    static QString pathBeside(const QString &bankPath);
    static QString pathIn(const QString &programFolder);

    explicit ExamRecords(const QString &path);
    ~ExamRecords();
    ExamRecords(const ExamRecords &) = delete;
    ExamRecords &operator=(const ExamRecords &) = delete;

    QString path() const { return m_path; }

    // Stores `record` in one transaction, creating the file when missing.
    // False when its key was recorded already. Throws DbError (plain words
    // first, the driver's text after).
    bool add(const ExamRecord &record);
    // add(), its failure as the message for the candidate (empty on success).
    QString keep(const ExamRecord &record);
    // Every record, oldest first; none when the file does not exist yet
    // (it is not created by reading). Throws DbError.
    QList<ExamRecord> all();
    bool contains(const QString &key);

    // A backup of the bank carries the records as tables of its own
    // (kBackupExams, kBackupAnswers). copyInto() writes them into the
    // database at `target`, read from this file as one moment after its
    // integrity check; takeFrom() fills this file, which must not exist yet,
    // from them. Both throw DbError.
    static const char *const kBackupExams;
    static const char *const kBackupAnswers;
    void copyInto(const QString &target);
    void takeFrom(const QString &source);

private:
    // Opens, creating the file and its schema when missing or empty.
    void open();
    void close();

    QString m_path;
    QString m_name;
};

} // namespace velmora::data
