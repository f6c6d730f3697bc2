#include "BankChecks.h"

#include "data/Bank.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

namespace velmora::test {

QString integrityCheck(const QString &path)
{
    try {
        velmora::data::Bank bank(path);
        bank.open();
        QSqlQuery query = bank.exec(QStringLiteral("PRAGMA integrity_check"));
        QStringList findings;
        while (query.next())
            findings << query.value(0).toString();
        query.finish();
        return findings.join(QLatin1Char('\n'));
    } catch (const velmora::data::DbError &e) {
        return QStringLiteral("cannot open: ") + e.message();
    }
}

QByteArray tableDigest(const QString &bankPath, const QString &table)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    try {
        velmora::data::Bank bank(bankPath);
        bank.open();
        QSqlQuery query = bank.exec(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(table));
        while (query.next()) {
            const QSqlRecord record = query.record();
            for (int i = 0; i < record.count(); ++i) {
                const QVariant value = query.value(i);
                // NULL and the empty text differ: a mark's state depends on it.
                hash.addData(value.isNull() ? QByteArray("\x01N") : "\x02" + value.toString().toUtf8());
            }
            hash.addData("\x03");
        }
        query.finish();
    } catch (const velmora::data::DbError &e) {
        return "error: " + e.message().toUtf8();
    }
    return hash.result().toHex();
}

QByteArray fileDigest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

} // namespace velmora::test
