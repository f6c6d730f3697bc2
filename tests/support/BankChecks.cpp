/*
 * Turns a bank or a file into text a test can compare: SQLite's integrity findings, a SHA-256 over
 * a table's rows, or a SHA-256 over raw bytes. A DbError is returned as text instead of being
 * thrown, so a check never aborts the calling test.
 */
#include "BankChecks.h"

#include "data/Bank.h"

#include <QCryptographicHash>
#include <QFile>

namespace velmora::test {

QString integrityCheck(const QString &path)
{
    try {
        velmora::data::Bank bank(path);
        bank.open();
        QStringList findings;
        for (const QVariantList &row : bank.rows(QStringLiteral("PRAGMA integrity_check")))
            findings << row.at(0).toString();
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
        // The table name goes straight into the SQL. Ordering by rowid makes the digest
        // independent of the order rows come back in.
        for (const QVariantList &row : bank.rows(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(table))) {
            for (const QVariant &value : row) {
                // NULL and the empty text differ: a mark's state depends on it.
                hash.addData(value.isNull() ? QByteArray("\x01N") : "\x02" + value.toString().toUtf8());
            }
            hash.addData("\x03");
        }
    } catch (const velmora::data::DbError &e) {
        // Starts with "error: ", so it can never equal a hex digest.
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
