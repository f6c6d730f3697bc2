/*
 * Turns the argument list into one Command and carries out the two commands that touch files.
 * parse builds a QCommandLineParser from options() and settles on a single kind in a fixed order
 * of checks. backup hands the bank's path to data::backupBank. restore refuses while Velmora runs,
 * has data::IncomingBackup check every part of the source, keeps what it will replace through
 * keepReplaced, and only then calls putInPlace. A refusal before putInPlace leaves the candidate's
 * files unchanged.
 */
#include "app/logic/CommandLine.h"

#include "data/Bank.h"
#include "data/BankFile.h"
#include "data/ExamRecords.h"
#include "data/ExamStateFile.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace velmora::cli {

namespace {
const QString kBackup = QStringLiteral("backup");
const QString kRestore = QStringLiteral("restore");
const QString kFile = QStringLiteral("文件");

// The options with their words; Qt's own -h and -v are replaced so that
// their descriptions are Chinese too.
QList<QCommandLineOption> options()
{
    // --help-all is accepted but hidden, so parse treats it like --help while helpText leaves it
    // out of the list.
    QCommandLineOption helpAll(QStringLiteral("help-all"));
    helpAll.setFlags(QCommandLineOption::HiddenFromHelp);
    return {
        {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("显示这些说明。")},
        helpAll,
        {{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("显示版本号。")},
        {kBackup, QStringLiteral("把学习进度和成绩记录完整复制到<文件>；程序运行时也可以使用。"), kFile},
        {kRestore, QStringLiteral("用<文件>恢复学习进度和成绩记录；先退出程序，原来的先另存一份。"), kFile},
    };
}

// Qt's help text pads by characters; ours by the columns a terminal shows.
QString helpText(const QList<QCommandLineOption> &all)
{
    QList<QPair<QString, QString>> lines;
    for (const QCommandLineOption &option : all) {
        if (option.flags() & QCommandLineOption::HiddenFromHelp)
            continue;
        QStringList names;
        for (const QString &name : option.names())
            names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        QString left = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            left += QStringLiteral(" <%1>").arg(option.valueName());
        lines.append({left, option.description()});
    }
    // column is the widest left part in terminal columns, so that every description starts in the
    // same column.
    int column = 0;
    for (const auto &line : lines)
        column = std::max(column, displayWidth(line.first));
    QString text = QStringLiteral("用法：velmora [选项]\n"
                                  "Velmora：全国专业技术人员计算机应用能力考试 Excel 2003 模块的练习与模拟考试。\n"
                                  "不带参数启动时打开练习程序。\n\n选项：");
    for (const auto &[left, description] : lines)
        text += QStringLiteral("\n  %1%2  %3").arg(left, QString(column - displayWidth(left), QLatin1Char(' ')), description);
    return text;
}
} // namespace

int displayWidth(const QString &text)
{
    int width = 0;
    // toUcs4 makes a character beyond the 16-bit range count once rather than as two halves.
    for (const char32_t c : text.toUcs4()) {
        // East Asian wide and full-width characters take two columns.
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F)
            || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F)
            || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
        // "<文件>" is 6 columns: 1 for each bracket and 2 for each Chinese character.
        width += wide ? 2 : 1;
    }
    return width;
}

Command parse(const QStringList &arguments)
{
    Command command;
    // arguments[0] is the program itself, so a size of one or less means no options: Start, with
    // empty file and text.
    if (arguments.size() <= 1)
        return command;
    QCommandLineParser parser;
    const QList<QCommandLineOption> all = options();
    parser.addOptions(all);
    // With no unknown names, the failure is reported as a missing file name after --backup or
    // --restore.
    if (!parser.parse(arguments)) {
        command.kind = Command::Mistake;
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            QStringList shown;
            for (const QString &name : unknown)
                shown << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
            command.text = QStringLiteral("不认识的参数：%1").arg(shown.join(QLatin1Char(' ')));
        } else {
            command.text = QStringLiteral("--backup 和 --restore 后面要写文件名。");
        }
        return command;
    }
    // The order sets precedence. "--version --help" answers with the help, and a stray word is a
    // mistake even beside --backup.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        command.kind = Command::Help;
        command.text = helpText(all);
    } else if (parser.isSet(QStringLiteral("version"))) {
        command.kind = Command::Version;
        command.text = QStringLiteral("Velmora %1").arg(QStringLiteral(VELMORA_VERSION));
    } else if (!parser.positionalArguments().isEmpty()) {
        command.kind = Command::Mistake;
        command.text = QStringLiteral("不认识的参数：%1").arg(parser.positionalArguments().join(QLatin1Char(' ')));
    } else if (parser.isSet(kBackup) && parser.isSet(kRestore)) {
        command.kind = Command::Mistake;
        command.text = QStringLiteral("--backup 和 --restore 一次只能用一个。");
    } else if (parser.isSet(kBackup) || parser.isSet(kRestore)) {
        command.kind = parser.isSet(kBackup) ? Command::Backup : Command::Restore;
        command.file = parser.value(parser.isSet(kBackup) ? kBackup : kRestore);
    }
    return command;
}

Outcome backup(const QString &programFolder, const QString &target)
{
    try {
        // A DbError becomes exit code 1 with its message. Success reports the target as an
        // absolute, native path.
        data::backupBank(data::Bank::pathIn(programFolder), target);
    } catch (const data::DbError &error) {
        return {1, QStringLiteral("备份失败：%1").arg(error.message())};
    }
    return {0, QStringLiteral("学习进度和成绩记录已备份到 %1")
                   .arg(QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath()))};
}

namespace {
// What a restore replaces stays beside it: a backup of its own that
// --restore takes back, or, when the bank does not open, the files as they are.
QString keepReplaced(const QString &bank, const QString &stamp, QString *kept)
{
    // Returns empty on success, with *kept naming what was kept; otherwise it returns the native
    // path of the copy that failed.
    const QDir folder = QFileInfo(bank).dir();
    const QString records = data::ExamRecords::pathBeside(bank);
    const QString state = data::ExamStateFile::pathBeside(bank);
    const QString keptBank = folder.filePath(QStringLiteral("crvbank-%1.db").arg(stamp));
    // When the bank opens, its own backup is the only thing kept, and the plain file copies below
    // are skipped.
    if (QFileInfo::exists(bank)) {
        try {
            data::backupBank(bank, keptBank);
            *kept = keptBank;
            return {};
        } catch (const data::DbError &) {
            // Kept as they are below.
        }
    }
    const QList<QPair<QString, QString>> files = {
        {bank, keptBank},
        {records, folder.filePath(QStringLiteral("velmora-records-%1.db").arg(stamp))},
        {state, folder.filePath(QStringLiteral("velmora-exam-%1.json").arg(stamp))},
    };
    QStringList copies;
    for (const auto &[from, to] : files) {
        if (!QFileInfo::exists(from))
            continue;
        // Copies already made are removed, so a failure leaves no partial set behind.
        if (!QFile::copy(from, to)) {
            for (const QString &copy : copies)
                QFile::remove(copy);
            return QDir::toNativeSeparators(to);
        }
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
        copies << QDir::toNativeSeparators(to);
    }
    *kept = copies.join(QStringLiteral("、"));
    return {};
}
} // namespace

Outcome restore(const QString &programFolder, const QString &source, bool running, const QDateTime &now)
{
    // Refused before anything else, even before the folder is made.
    if (running)
        return {1, QStringLiteral("Velmora 正在运行，请先退出程序再恢复题库。")};
    const QString bank = data::Bank::pathIn(programFolder);
    const QDir folder = QFileInfo(bank).dir();
    // The folder is created so that a restore also works where no bank exists yet.
    if (!folder.exists() && !QDir().mkpath(folder.path()))
        return {1, QStringLiteral("无法创建文件夹 %1").arg(QDir::toNativeSeparators(folder.path()))};
    const QString shown = QDir::toNativeSeparators(source);
    const QString unchanged = QStringLiteral("题库和成绩记录都没有改动。");

    // Every part is checked before anything of the candidate's is touched.
    data::IncomingBackup incoming(source, bank);
    if (!incoming.problem().isEmpty())
        return {1, QStringLiteral("没有恢复：%1 %2。%3").arg(shown, incoming.problem(), unchanged)};

    QString kept;
    // The stamp has one-second resolution, and it names every kept file.
    const QString notKept = keepReplaced(bank, now.toString(QStringLiteral("yyyyMMdd-HHmmss")), &kept);
    if (!notKept.isEmpty())
        return {1, QStringLiteral("没有恢复：无法另存原来的文件到 %1。%2").arg(notKept, unchanged)};
    const QString keptWords = kept.isEmpty() ? QString() : QStringLiteral("原来的题库和成绩记录另存为 %1。").arg(kept);
    // putInPlace returns empty on success. On failure, the message still says where the originals
    // were kept.
    if (const QString error = incoming.putInPlace(); !error.isEmpty())
        return {1, QStringLiteral("恢复失败：%1。%2").arg(error, keptWords)};

    QString message;
    // The wording follows what the source held: records, a running exam as well, or the bank
    // alone.
    if (incoming.carriesRecords()) {
        message = QStringLiteral("题库和成绩记录已从 %1 恢复。").arg(shown);
        if (incoming.carriesExam())
            message += QStringLiteral("备份时正在进行的模拟考试也已恢复，下次启动时会询问是否继续。");
    } else {
        message = QStringLiteral("题库已从 %1 恢复（这个文件只有题库，成绩记录没有改动）。").arg(shown);
    }
    return {0, message + keptWords};
}

} // namespace velmora::cli
