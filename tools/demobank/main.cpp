// Builds a demo program folder: the question bank data/crvbank.db and, for
// every question, crvq/excel<th>/ with its task file and its launcher.
//
//   velmora-demobank --out <programFolder> [--size N] [--no-programs] [--force]
//                    [--question-program <path>] [--launcher <file>]
//
// The content is the same on every run: no clock, fixed seeds. The task file
// format is described in docs/question-tasks.md; in short:
//   [task]   text=…  target=B8  expect=7410  tolerance=1e-06  function=SUM
//            formula=1  answer==SUM(B2:B7)          (a cell task)
//   [cells]  A1=姓名  B2=1250  B8==SUM(B2:B7)   (entries as typed)
//   [start] step=…  [expect] fact=value  [solution] step=…   (an operation task)
#include "QuestionGenerator.h"

#include "Task.h"
#include "data/Bank.h"
#include "data/Schema.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <cstdio>

using velmora::data::Bank;
using velmora::data::DbError;
namespace demo = velmora::demobank;

namespace {

// Starts the sample question program kept one level up, keeping the pid
// the shell started (exec), with the question's own folder.
// Its own folder by the shell's own means: a `dirname` process would cost
// every question's start a few milliseconds.
const char kLauncher[] =
    "#!/bin/sh\n"
    "case $0 in */*) here=${0%/*} ;; *) here=. ;; esac\n"
    "exec \"$here/../velmora-question\" --question-dir \"$here\" \"$@\"\n";

// Every failure report in this tool goes here, one line each on stderr.
void say(const QString &text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Removes the bank and any side files with the -wal, -shm or -journal suffix, so the next
// createBank starts from nothing; a file that is not there is simply skipped.
void removeBankFiles(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

// A statement that fails to prepare throws DbError, which unwinds out of fillBank to main, where
// the bank files are deleted.
QSqlQuery prepare(Bank &bank, const QString &sql)
{
    QSqlQuery query(bank.database());
    if (!query.prepare(sql))
        throw DbError(query.lastError().text());
    return query;
}

// Values bind by position, the i-th value to the i-th "?", so the list must follow the column
// order of the statement; a failed exec throws DbError.
void run(QSqlQuery &query, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec())
        throw DbError(query.lastError().text());
}

// Fills every table in a single bank.transaction callback, then adds the indexes once the rows are
// in.
void fillBank(Bank &bank, int size)
{
    const int chapters = demo::chapterCount(size);
    const QStringList names = demo::chapterNames(chapters);
    const QString empty = QStringLiteral("");
    bank.transaction([&] {
        QSqlQuery chapter = prepare(bank, QStringLiteral("INSERT INTO sbslist (id, list) VALUES (?, ?)"));
        // Chapter ids are 1-based, so chapter index i is stored as id i + 1.
        for (int i = 0; i < chapters; ++i)
            run(chapter, {i + 1, names[i]});
        // finish() ends this statement's active state before the next statement is prepared on the
        // same database.
        chapter.finish();

        QSqlQuery question = prepare(bank, QStringLiteral(
            "INSERT INTO sbsti (id, th, ti, list, zt, dycs, sc, xz, gdks, ks, fw, bs, dqwz, jc)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < size; ++i) {
            const int number = i + 1;
            const int chapterIndex = demo::chapterOf(i, size, chapters);
            // withExpected is false because the bank stores only the wording; the expected answer
            // goes into the task files.
            const demo::Question q = demo::generateQuestion(number, chapterIndex, false);
            // The ten fixed papers take the first 400 questions in turn, 40 each.
            const QString paper = i < 400 ? QString::number(i % 10 + 1) : empty;
            // id and th both carry the question number, and list holds the chapter name, the same
            // string as in sbslist. gdks gets the paper: i = 0 gives "1", i = 9 gives "10", i = 10
            // gives "1" again, and from i = 400 on it is empty.
            run(question, {number, QString::number(number), q.ti, names[chapterIndex], empty, empty, empty,
                           empty, paper, empty, empty, empty, QStringLiteral("0"), empty});
        }
        question.finish();

        QSqlQuery paper = prepare(bank, QStringLiteral(
            "INSERT INTO mnkc (id, mnkcsort, ksdate, ksscore) VALUES (?, ?, ?, ?)"));
        // Eleven rows: ids 1 to 10 sort as "1" to "10", and id 11 sorts as "99"; ksdate is bound
        // as a null QVariant.
        for (int n = 1; n <= 11; ++n)
            run(paper, {n, QString::number(n <= 10 ? n : 99), QVariant(), empty});
        paper.finish();

        // Single fixed rows for the jl, jl1 and srf tables.
        bank.run(QStringLiteral("INSERT INTO jl (jl, jl1) VALUES (?, ?)"), {2000, 2000});
        bank.run(QStringLiteral("INSERT INTO jl1 (jl, jl1) VALUES (?, ?)"), {2000, 2000});
        bank.run(QStringLiteral("INSERT INTO srf (srf) VALUES (?)"), {QStringLiteral("英文输入法")});
    });
    velmora::data::createIndexes(bank);
}

// An existing file is truncated, and a short write counts as a failure. Permissions are set only
// when some are passed; the default empty set leaves the file as it was created.
bool writeFile(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions = {})
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        say(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    file.close();
    if (permissions && !file.setPermissions(permissions)) {
        say(QStringLiteral("cannot make %1 executable: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

// `launcher`: a file copied into every question folder under its own name
// (crv.exe for Windows); without it, the shell script crv.
bool writeQuestionFolders(const QString &out, int size, const QString &launcher)
{
    // The built-in script, named crv, is the default. A --launcher file replaces both its bytes
    // and its name; it is read once and then copied into each folder.
    QByteArray launcherBytes = QByteArray(kLauncher);
    QString launcherName = QStringLiteral("crv");
    if (!launcher.isEmpty()) {
        QFile file(launcher);
        if (!file.open(QIODevice::ReadOnly)) {
            say(QStringLiteral("cannot read %1: %2").arg(launcher, file.errorString()));
            return false;
        }
        launcherBytes = file.readAll();
        launcherName = QFileInfo(launcher).fileName();
    }
    const int chapters = demo::chapterCount(size);
    const QDir crvq(QDir(out).filePath(QStringLiteral("crvq")));
    // Owner read, write and execute; group and others read and execute (0755).
    const auto executable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    for (int i = 0; i < size; ++i) {
        const int number = i + 1;
        const QString folder = crvq.filePath(QStringLiteral("excel%1").arg(number));
        // mkpath also succeeds when the folder already exists, so a rerun overwrites task.ini and
        // the launcher in place.
        if (!QDir().mkpath(folder)) {
            say(QStringLiteral("cannot create %1").arg(folder));
            return false;
        }
        // This uses the same number and chapter as fillBank, so the folder matches its bank row,
        // and this time the task includes its expected value.
        const demo::Question q = demo::generateQuestion(number, demo::chapterOf(i, size, chapters));
        // Stops at the first failure; folders already written stay on disk.
        if (!writeFile(QDir(folder).filePath(QStringLiteral("task.ini")), velmora::formula::taskToText(q.task).toUtf8())
            || !writeFile(QDir(folder).filePath(launcherName), launcherBytes, executable))
            return false;
    }
    return true;
}

// For program folders outside the build: the launchers find the sample
// question program through this link.
bool linkQuestionProgram(const QString &out, const QString &program)
{
    // From crvq/excel<n>/, the launcher's "$here/../velmora-question" resolves to this link.
    const QString link = QDir(out).filePath(QStringLiteral("crvq/velmora-question"));
    // Creates crvq when --no-programs skipped the question folders. Its result is not checked; a
    // failure shows up when the link is made.
    QDir().mkpath(QFileInfo(link).absolutePath());
    // QFile::link fails if the link name already exists, so any earlier link is removed first.
    QFile::remove(link);
    // The target is made absolute so the link does not depend on the current directory.
    if (!QFile::link(QFileInfo(program).absoluteFilePath(), link)) {
        say(QStringLiteral("cannot link %1 to %2").arg(link, program));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-demobank"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Builds a demo program folder: question bank and question folders."));
    parser.addHelpOption();
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Program folder to fill."), QStringLiteral("folder"));
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("Number of questions (default 400)."),
                                       QStringLiteral("N"), QStringLiteral("400"));
    const QCommandLineOption noProgramsOption(QStringLiteral("no-programs"), QStringLiteral("Bank only, no question folders."));
    const QCommandLineOption forceOption(QStringLiteral("force"), QStringLiteral("Replace an existing bank."));
    const QCommandLineOption programOption(QStringLiteral("question-program"),
                                           QStringLiteral("Link crvq/velmora-question to this program."),
                                           QStringLiteral("path"));
    const QCommandLineOption launcherOption(QStringLiteral("launcher"),
                                            QStringLiteral("Copy this file into every question folder instead of the crv script."),
                                            QStringLiteral("file"));
    parser.addOptions({outOption, sizeOption, noProgramsOption, forceOption, programOption, launcherOption});
    parser.process(app);

    // Usage errors exit with 2; failures while building exit with 1.
    if (!parser.isSet(outOption) || parser.value(outOption).isEmpty()) {
        say(QStringLiteral("velmora-demobank: --out <programFolder> is required"));
        return 2;
    }
    bool ok = false;
    const int size = parser.value(sizeOption).toInt(&ok);
    // Accepts whole numbers only: "abc", "0" or "2.5" gets the message and exit code 2.
    if (!ok || size < 1 || size > 10000000) {
        say(QStringLiteral("velmora-demobank: --size wants a whole number from 1 to 10000000, not \"%1\"")
                .arg(parser.value(sizeOption)));
        return 2;
    }
    const QString out = QDir(parser.value(outOption)).absolutePath();
    const QString bankPath = Bank::pathIn(out);

    // Without --force an existing bank is left untouched. With --force it is deleted, and the
    // check repeats because QFile::remove fails silently.
    if (QFileInfo::exists(bankPath)) {
        if (!parser.isSet(forceOption)) {
            say(QStringLiteral("velmora-demobank: %1 exists already; nothing changed (use --force to replace it)")
                    .arg(QDir::toNativeSeparators(bankPath)));
            return 1;
        }
        removeBankFiles(bankPath);
        if (QFileInfo::exists(bankPath)) {
            say(QStringLiteral("velmora-demobank: cannot remove %1").arg(bankPath));
            return 1;
        }
    }

    // The bank is built before any question folders, so a failed bank leaves no folders from this
    // run.
    try {
        velmora::data::createBank(bankPath);
        Bank bank(bankPath);
        bank.open();
        fillBank(bank, size);
        bank.close();
    } catch (const DbError &error) {
        say(QStringLiteral("velmora-demobank: %1").arg(error.message()));
        removeBankFiles(bankPath); // a half-built bank would only be refused next time
        return 1;
    }

    // --no-programs skips the folders, but --question-program still creates the link.
    if (!parser.isSet(noProgramsOption) && !writeQuestionFolders(out, size, parser.value(launcherOption)))
        return 1;
    if (parser.isSet(programOption) && !linkQuestionProgram(out, parser.value(programOption)))
        return 1;
    return 0;
}
