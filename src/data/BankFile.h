#pragma once
// The bank as a file: a consistent copy of it, and whether a file is a sound
// bank at all. Used by the command line's backup and restore.
#include <QString>

namespace velmora::data {

// Copies the bank at `bankPath` into `target` (a file that must not exist
// yet) as one consistent state, also while other processes are writing it.
// Throws DbError.
void backupBank(const QString &bankPath, const QString &target);

// Empty when `path` is a bank Velmora can use (it opens, SQLite's integrity
// check passes, the question table is there); otherwise the reason.
QString bankFileProblem(const QString &path);

} // namespace velmora::data
