#include "app/logic/CommandLine.h"

#include "data/Bank.h"
#include "data/BankFile.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora::cli {

namespace {
const QString kBackup = QStringLiteral("backup");
const QString kRestore = QStringLiteral("restore");

void describe(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Velmora：全国专业技术人员计算机应用能力考试 Excel 2003 模块的练习与模拟考试。\n"
                       "不带参数启动时打开练习程序。"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({kBackup, QStringLiteral("把题库（学习进度）完整复制到 <文件>；程序运行时也可以使用。"),
                      QStringLiteral("文件")});
    parser.addOption({kRestore, QStringLiteral("用 <文件> 替换题库；程序运行时不可用，原题库先另存一份。"),
                      QStringLiteral("文件")});
}
} // namespace

Command parse(const QStringList &arguments)
{
    Command command;
    if (arguments.size() <= 1)
        return command;
    QCommandLineParser parser;
    describe(parser);
    if (!parser.parse(arguments)) {
        command.kind = Command::Mistake;
        command.text = parser.errorText();
        return command;
    }
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        command.kind = Command::Help;
        command.text = parser.helpText();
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
        data::backupBank(data::Bank::pathIn(programFolder), target);
    } catch (const data::DbError &error) {
        return {1, QStringLiteral("备份失败：%1").arg(error.message())};
    }
    return {0, QStringLiteral("题库已备份到 %1").arg(QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath()))};
}

Outcome restore(const QString &programFolder, const QString &source, bool running, const QDateTime &now)
{
    if (running)
        return {1, QStringLiteral("Velmora 正在运行，请先退出程序再恢复题库。")};
    const QString bank = data::Bank::pathIn(programFolder);
    const QDir folder = QFileInfo(bank).dir();
    if (!folder.exists() && !QDir().mkpath(folder.path()))
        return {1, QStringLiteral("无法创建文件夹 %1").arg(folder.path())};

    // The copy is checked, not the candidate's own file (opening a bank may change it).
    const QString incoming = folder.filePath(QStringLiteral("crvbank-restore.tmp"));
    QFile::remove(incoming);
    if (!QFile::copy(source, incoming))
        return {1, QStringLiteral("无法读取 %1").arg(source)};
    const QString problem = data::bankFileProblem(incoming);
    QFile::remove(incoming + QLatin1String("-wal"));
    QFile::remove(incoming + QLatin1String("-shm"));
    if (!problem.isEmpty()) {
        QFile::remove(incoming);
        return {1, QStringLiteral("没有恢复：%1 不是可用的题库（%2）。题库没有改动。").arg(source, problem)};
    }

    // What is replaced stays as a dated copy.
    QString kept;
    if (QFileInfo::exists(bank)) {
        kept = folder.filePath(QStringLiteral("crvbank-%1.db").arg(now.toString(QStringLiteral("yyyyMMdd-HHmmss"))));
        try {
            data::backupBank(bank, kept);
        } catch (const data::DbError &) {
            // A bank that does not open is kept as it is.
            if (!QFile::copy(bank, kept)) {
                QFile::remove(incoming);
                return {1, QStringLiteral("没有恢复：无法另存原题库到 %1。题库没有改动。").arg(kept)};
            }
        }
    }
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(bank + QLatin1String(suffix));
    if (!QFile::rename(incoming, bank))
        return {1, QStringLiteral("恢复失败：无法写入 %1；原题库在 %2。").arg(bank, kept)};
    QString message = QStringLiteral("题库已从 %1 恢复。").arg(source);
    if (!kept.isEmpty())
        message += QStringLiteral("原题库另存为 %1。").arg(QDir::toNativeSeparators(kept));
    return {0, message};
}

} // namespace velmora::cli
