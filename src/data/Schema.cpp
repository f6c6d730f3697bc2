/*
 * Creates a new bank from fixed statement lists. createBank() opens a short-lived SQLite
 * connection of its own, runs every CREATE TABLE and asks for WAL. createIndexes() later adds the
 * indexes through an open Bank. The index statements use IF NOT EXISTS, so a second run is
 * harmless; the table statements do not, and createBank refuses an existing file.
 */
#include "data/Schema.h"

#include "data/Bank.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace velmora::data {

namespace {
const char *const kTables[] = {
    "CREATE TABLE sbsti (id INTEGER PRIMARY KEY, th TEXT, ti TEXT, list TEXT, zt TEXT, dycs TEXT,"
    " sc TEXT, xz TEXT, gdks TEXT, ks TEXT, fw TEXT, bs TEXT, dqwz TEXT, jc TEXT)",
    "CREATE TABLE sbslist (id INTEGER PRIMARY KEY, list TEXT)",
    "CREATE TABLE jl (jl INTEGER, jl1 INTEGER)",
    "CREATE TABLE jl1 (jl INTEGER, jl1 INTEGER)",
    "CREATE TABLE mnkc (id INTEGER PRIMARY KEY, mnkcsort TEXT, ksdate TEXT, ksscore TEXT)",
    "CREATE TABLE srf (srf TEXT)",
};

const char *const kIndexes[] = {
    "CREATE INDEX IF NOT EXISTS sbsti_list ON sbsti (list, id)",
    "CREATE INDEX IF NOT EXISTS sbsti_th ON sbsti (th)",
    "CREATE INDEX IF NOT EXISTS sbsti_sc ON sbsti (sc, th)",
    "CREATE INDEX IF NOT EXISTS sbsti_xz ON sbsti (xz, id)",
    "CREATE INDEX IF NOT EXISTS sbsti_gdks ON sbsti (gdks, id)",
    "CREATE INDEX IF NOT EXISTS sbsti_jc ON sbsti (jc)",
    "CREATE INDEX IF NOT EXISTS mnkc_sort ON mnkc (mnkcsort)",
};
} // namespace

void createBank(const QString &path)
{
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("bank exists already: %1").arg(path));
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The name holds the address of `path`, so two calls on different path objects alive at once
    // register different names in Qt's connection registry.
    const QString name = QStringLiteral("velmora-create-%1").arg(reinterpret_cast<quintptr>(&path));
    {
        // The inner scope ends `db` and `query` before removeDatabase(), so no handle to the
        // connection is left when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            throw DbError(db.lastError().text());
        QSqlQuery query(db);
        for (const char *sql : kTables) {
            if (!query.exec(QString::fromLatin1(sql)))
                throw DbError(query.lastError().text());
        }
        // The result is not checked: if the file does not take WAL, creation still goes on with
        // every table in place.
        query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void createIndexes(Bank &bank)
{
    for (const char *sql : kIndexes)
        bank.run(QString::fromLatin1(sql));
}

} // namespace velmora::data
