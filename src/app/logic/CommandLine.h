#pragma once
// What Velmora does when started with arguments: answer --help and
// --version (no display needed), copy the bank with the records and a
// running exam's state (--backup) or put such a copy back (--restore).
// Without arguments the trainer starts as always.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace velmora::cli {

struct Command {
    enum Kind { Start, Help, Version, Backup, Restore, Mistake };
    Kind kind = Start;
    QString file; // --backup / --restore
    QString text; // the help text, or what was wrong
};

Command parse(const QStringList &arguments);

// Columns `text` takes on a terminal: Chinese characters take two.
int displayWidth(const QString &text);

struct Outcome {
    int exitCode = 0;
    QString message; // for the terminal: stdout when exitCode is 0, else stderr
};

// A consistent copy of the program folder's bank, with the records and a
// running exam's state, in `target`, also while Velmora runs and writes it.
Outcome backup(const QString &programFolder, const QString &target);
// Puts `source` (a backup, or a plain bank) in place of the program
// folder's bank, records and exam state: refused, changing nothing, while
// Velmora runs (`running`) or when any part of `source` is unsound; what
// it replaces is kept first as the backup data/crvbank-<yyyyMMdd-hhmmss>.db.
Outcome restore(const QString &programFolder, const QString &source, bool running, const QDateTime &now);

} // namespace velmora::cli
