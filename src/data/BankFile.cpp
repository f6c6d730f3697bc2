#include "data/BankFile.h"

#include "data/Bank.h"

#include <QFileInfo>

namespace velmora::data {

void backupBank(const QString &bankPath, const QString &target)
{
    if (QFileInfo::exists(target))
        throw DbError(QStringLiteral("%1 已存在，不会覆盖").arg(target));
    Bank bank(bankPath);
    bank.open();
    // One read transaction: the copy is the bank as it stood at one moment.
    bank.run(QStringLiteral("VACUUM INTO ?"), {QFileInfo(target).absoluteFilePath()});
    bank.close();
}

QString bankFileProblem(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return QStringLiteral("找不到文件 %1").arg(path);
    try {
        Bank bank(path);
        bank.open();
        const QString check = bank.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        if (check != QLatin1String("ok"))
            return QStringLiteral("文件已损坏（%1）").arg(check.left(200));
        if (bank.count(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'sbsti'")) != 1)
            return QStringLiteral("文件中没有试题表");
    } catch (const DbError &error) {
        return error.message();
    }
    return QString();
}

} // namespace velmora::data
