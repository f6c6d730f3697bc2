/*
 * Decides which folder serves as the program folder, and builds a per-user twin when the installed
 * one cannot be written. chooseProgramFolder checks writability (except on Windows) and otherwise
 * calls prepareUserFolder. That makes the data folder, then runs copyBank and then linkInstalled,
 * stopping at the first error. Each step returns a message for the candidate, or an empty string
 * on success.
 */
#include "app/logic/UserFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace velmora {

namespace {
const QString kData = QStringLiteral("data");
const QString kBank = QStringLiteral("data/crvbank.db");
// Written by the program itself: each user keeps their own.
const QStringList kOwnFiles = {kData, QStringLiteral("tmp.ini")};

QString withSeparator(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

[[maybe_unused]] bool writable(const QString &installed)
{
    const QFileInfo folder(installed);
    const QFileInfo data(installed + kData);
    const QFileInfo bank(installed + kBank);
    // A data folder or bank that does not exist yet counts as writable; only the folder itself
    // must accept new entries.
    return folder.isWritable() && (!data.exists() || data.isWritable()) && (!bank.exists() || bank.isWritable());
}

// Copies the installed bank through a temporary file, so that a copy broken
// off half-way is never taken for the user's bank.
QString copyBank(const QString &installed, const QString &user)
{
    const QString target = user + kBank;
    // Returns early when the user already has a bank, so it is never overwritten, or when the
    // installed folder has none to copy.
    if (QFileInfo::exists(target) || !QFileInfo::exists(installed + kBank))
        return {};
    QFile source(installed + kBank);
    if (!source.open(QIODevice::ReadOnly))
        return QStringLiteral("题库 %1 读不出来：%2").arg(source.fileName(), source.errorString());
    QSaveFile copy(target);
    if (!copy.open(QIODevice::WriteOnly))
        return QStringLiteral("不能在 %1 建立题库：%2").arg(target, copy.errorString());
    // Reads in 1 MiB blocks. An empty block before atEnd, or a short write, cancels the save file,
    // so the target never appears half-written.
    while (!source.atEnd()) {
        const QByteArray block = source.read(1 << 20);
        if (block.isEmpty() || copy.write(block) != block.size()) {
            copy.cancelWriting();
            return QStringLiteral("复制题库到 %1 没有完成：%2").arg(target, copy.errorString());
        }
    }
    if (!copy.commit())
        return QStringLiteral("复制题库到 %1 没有完成：%2").arg(target, copy.errorString());
    // Owner-only permissions are set whatever the installed file carried.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return {};
}

// Links every installed entry the user folder lacks, and drops links whose
// installed target went away with an upgrade.
QString linkInstalled(const QString &installed, const QString &user)
{
    const QDir userDir(user);
    for (const QFileInfo &entry : userDir.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        // exists() follows the link, so it is false for a link whose target is gone.
        if (entry.isSymLink() && !entry.exists())
            QFile::remove(entry.absoluteFilePath());
    }
    const QDir installedDir(installed);
    for (const QFileInfo &entry : installedDir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (kOwnFiles.contains(entry.fileName()))
            continue;
        const QString link = user + entry.fileName();
        // exists() alone misses a link whose target is missing, hence the isSymLink check.
        if (QFileInfo(link).isSymLink() || QFileInfo::exists(link))
            continue;
        if (!QFile::link(entry.absoluteFilePath(), link))
            return QStringLiteral("不能在 %1 建立到 %2 的链接。").arg(link, entry.absoluteFilePath());
    }
    return {};
}
} // namespace

QString prepareUserFolder(const QString &installedFolder, const QString &userFolder)
{
    const QString installed = withSeparator(QDir(installedFolder).absolutePath());
    const QString user = withSeparator(QDir(userFolder).absolutePath());
    // mkpath creates the user folder and its data folder in one call, and also succeeds when they
    // already exist.
    if (!QDir().mkpath(user + kData))
        return QStringLiteral("不能建立个人的程序文件夹 %1。").arg(user);
    const QString error = copyBank(installed, user);
    return error.isEmpty() ? linkInstalled(installed, user) : error;
}

QString defaultUserFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/velmora");
}

FolderChoice chooseProgramFolder(const QString &installedFolder, const QString &userFolder)
{
    const QString installed = withSeparator(QDir(installedFolder).absolutePath());
#ifdef Q_OS_WIN
    // Installed per user there, so writable; links would only be shortcuts.
    const bool asItIs = true;
#else
    const bool asItIs = writable(installed);
#endif
    if (asItIs)
        return {installed, {}};
    const QString user = withSeparator(QDir(userFolder).absolutePath());
    const QString error = prepareUserFolder(installed, user);
    // The installed folder is still returned, so the program runs, with one more line appended to
    // the error.
    if (!error.isEmpty())
        return {installed, error + QStringLiteral("\n学习进度无法保存。")};
    return {user, {}};
}

} // namespace velmora
