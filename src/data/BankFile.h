#pragma once
// The bank as a file, with the candidate's files beside it (the exam records
// and a running exam's state): a backup of all of them in one file, whether a
// file is a sound bank at all, and a backup taken apart and put back. Used by
// the command line's backup and restore.
//
// A backup is a consistent copy of the bank that carries the other files as
// tables of its own (velmora_backup: the format and the exam's state; the
// records under ExamRecords::kBackupExams / kBackupAnswers). A plain bank
// is accepted by a restore as well: it replaces the bank alone.
#include "exam/logic/ExamState.h"

#include <QString>
#include <optional>

namespace velmora::data {

// Copies the bank at `bankPath` into `target` (a file that must not exist
// yet) as one consistent state, also while other processes are writing it,
// with the records and the running exam's state beside the bank. The file
// appears whole or not at all, for its owner only. Throws DbError.
void backupBank(const QString &bankPath, const QString &target);

// Empty when `path` is a bank Velmora can use (it opens, SQLite's integrity
// check passes, the question table is there); otherwise the reason, in
// plain words.
QString bankFileProblem(const QString &path);

// A backup (or a plain bank) to be put in place of the bank at `bankPath`,
// taken apart into temporary files beside it and checked whole before
// anything of the candidate's is touched. The temporary files go with it.
class IncomingBackup {
public:
    IncomingBackup(const QString &source, const QString &bankPath);
    ~IncomingBackup();
    IncomingBackup(const IncomingBackup &) = delete;
    IncomingBackup &operator=(const IncomingBackup &) = delete;

    // Empty when every part is sound; otherwise what is wrong, in plain words.
    QString problem() const { return m_problem; }
    // Made by --backup: the records and the exam's state come with it (and
    // replace those beside the bank, none meaning none). A plain bank
    // leaves the records as they are.
    bool carriesRecords() const { return m_carriesRecords; }
    bool carriesExam() const { return m_state.has_value(); }

    // Puts the bank, and the records and exam state it carries, in place.
    // Empty on success, otherwise what failed.
    QString putInPlace();

private:
    QString m_bank;
    QString m_incoming;
    QString m_records;
    bool m_carriesRecords = false;
    bool m_hasRecordsFile = false;
    std::optional<exam::ExamState> m_state;
    QString m_problem;
};

} // namespace velmora::data
