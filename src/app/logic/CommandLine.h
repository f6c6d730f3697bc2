#pragma once
// What Velmora does when started with arguments: answer --help and
// --version (no display needed), copy the bank (--backup) or put a copy
// back (--restore). Without arguments the trainer starts as always.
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

struct Outcome {
    int exitCode = 0;
    QString message; // for the terminal: stdout when exitCode is 0, else stderr
};

// A consistent copy of the program folder's bank in `target`, also while
// Velmora runs and writes it.
Outcome backup(const QString &programFolder, const QString &target);
// Puts `source` in place of the program folder's bank: refused while
// Velmora runs (`running`) or when `source` is no sound bank; the bank it
// replaces is kept first as data/crvbank-<yyyyMMdd-hhmmss>.db.
Outcome restore(const QString &programFolder, const QString &source, bool running, const QDateTime &now);

} // namespace velmora::cli
