/*
 * Wraps one named Qt SQLite connection per Bank and turns every failure into a DbError with a
 * readable message. open checks that the file exists, opens it as a read-write URI, confirms the
 * sbsti table and then switches to WAL. query prepares, binds and executes; run, rows, scalar and
 * count build on it and finish the statement. transaction brackets work with begin, commit and
 * rollback.
 */
#include "data/Bank.h"

#include "data/BankAddress.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace velmora::data {

namespace {
// Atomic counter giving each Bank a distinct connection name (velmora-bank-0, -1, …), so two Banks
// never share one connection.
QAtomicInt connectionCounter;

// What the candidate reads first: the failures a bank shared with other
// programs runs into, in plain words. SQLite's own text follows for whoever
// looks after the machine. Every failing statement or transaction is undone
// by SQLite, so "not done" is the whole story.
QString plainWords(const QSqlError &error, const QString &text)
{
    bool ok = false;
    // The mask reduces an extended result code to its primary one. For example, 1290 & 0xff gives
    // 10, the I/O error case.
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    if (ok) {
        switch (code) {
        case 5: // SQLITE_BUSY
        case 6: // SQLITE_LOCKED
            return QStringLiteral("题库正被其他程序使用，本次操作没有完成，请稍后再试。");
        case 8: return QStringLiteral("题库文件是只读的，本次操作没有完成。");              // SQLITE_READONLY
        case 10: return QStringLiteral("读写题库文件时出错，本次操作没有完成。");          // SQLITE_IOERR
        case 11:                                                                            // SQLITE_CORRUPT
        case 26: return QStringLiteral("题库文件已损坏或不是题库文件。");                  // SQLITE_NOTADB
        case 13: return QStringLiteral("磁盘已满，本次操作没有完成。");                    // SQLITE_FULL
        case 14: return QStringLiteral("无法打开题库文件。");                              // SQLITE_CANTOPEN
        default: break;
        }
    }
    // SQLite reports a missing table or column only as a generic error, so the driver's English
    // text is the only way to tell.
    if (text.startsWith(QLatin1String("no such table")) || text.startsWith(QLatin1String("no such column")))
        return QStringLiteral("题库缺少所需的表或字段。");
    return {};
}

QString describe(const QSqlError &error)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    const QString plain = plainWords(error, text);
    return plain.isEmpty() ? text : plain + QLatin1Char('\n') + text;
}

// The one-row tables are fixed names; never taken from input.
bool isOneRowTable(const QString &table)
{
    // writeOneRow pastes the table name into SQL text, so only these three literal names are
    // accepted.
    return table == QLatin1String("jl") || table == QLatin1String("jl1") || table == QLatin1String("srf");
}
} // namespace

QString Bank::pathIn(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("data/crvbank.db"));
}

Bank::Bank(const QString &path)
    : m_path(path), m_name(QStringLiteral("velmora-bank-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
}

Bank::~Bank()
{
    {
        // Scoped so this handle is released before removeDatabase, which expects no live copy of
        // the connection.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase Bank::database() const
{
    return QSqlDatabase::database(m_name, false);
}

bool Bank::isOpen() const
{
    return database().isOpen();
}

bool Bank::opens(const QString &path)
{
    try {
        // probe is destroyed on both the success and the exception path, so its connection is
        // removed again.
        Bank probe(path);
        probe.open();
        return true;
    } catch (const DbError &) {
        return false;
    }
}

void Bank::open()
{
    QSqlDatabase db = database();
    if (db.isOpen())
        return;
    const QFileInfo info(m_path);
    if (!info.exists())
        throw DbError(QStringLiteral("找不到题库文件：%1").arg(QDir::toNativeSeparators(m_path)));
    db.setDatabaseName(bankAddress(m_path));
    // The 5000 ms busy timeout makes statements wait for another process's lock instead of failing
    // at once with SQLITE_BUSY.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        const QString message = describe(db.lastError());
        throw DbError(QStringLiteral("%1\n%2").arg(message, QDir::toNativeSeparators(m_path)));
    }
    // The question programs write the same file from their own processes.
    QSqlQuery pragma(db);
    // Finishes the statement and closes the connection before throwing. A refused file leaves the
    // Bank closed, so a later ensureOpen starts over.
    const auto refuse = [&](const QString &message) {
        pragma.finish();
        db.close();
        throw DbError(QStringLiteral("%1\n%2").arg(message, QDir::toNativeSeparators(m_path)));
    };
    // Checked before anything is written: an empty file or another program's
    // database is not a bank, and switching its journal would change it.
    if (!pragma.exec(QStringLiteral("PRAGMA busy_timeout=5000"))
        || !pragma.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'sbsti'")))
        refuse(describe(pragma.lastError()));
    if (!pragma.next() || pragma.value(0).toInt() != 1)
        refuse(QStringLiteral("不是题库文件（缺少表 sbsti）"));
    // WAL lets readers go on while another process writes. The mode is stored in the file itself,
    // so it holds for the question programs too.
    if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
        refuse(describe(pragma.lastError()));
    pragma.finish();
}

void Bank::close()
{
    QSqlDatabase db = database();
    if (db.isOpen())
        db.close();
}

void Bank::ensureOpen()
{
    if (!isOpen())
        open();
}

QSqlQuery Bank::query(const QString &sql, const QVariantList &values)
{
    ensureOpen();
    QSqlQuery query(database());
    // Callers only step forward with next, so the driver need not keep rows for scrolling back.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw DbError(describe(query.lastError()));
    // Values bind to '?' placeholders by position, so their order must match the SQL text.
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw DbError(describe(query.lastError()));
    return query;
}

void Bank::run(const QString &sql, const QVariantList &values)
{
    query(sql, values).finish();
}

QList<QVariantList> Bank::rows(const QString &sql, const QVariantList &values)
{
    QSqlQuery q = query(sql, values);
    QList<QVariantList> result;
    // The column count is read once from the record. Each row is copied out in full before the
    // statement is finished.
    const int columns = q.record().count();
    while (q.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row << q.value(i);
        result << std::move(row);
    }
    q.finish();
    return result;
}

QVariant Bank::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery q = query(sql, values);
    QVariant result;
    // With no row, result stays invalid, which count turns into 0.
    if (q.next())
        result = q.value(0);
    q.finish();
    return result;
}

int Bank::count(const QString &sql, const QVariantList &values)
{
    return scalar(sql, values).toInt();
}

void Bank::writeOneRow(const QString &table, const QStringList &fields, const QVariantList &values)
{
    if (!isOneRowTable(table))
        throw DbError(QStringLiteral("not a one-row table: %1").arg(table));
    transaction([&] {
        // Counting and writing share one IMMEDIATE transaction, so no other process can insert a
        // row in between.
        const int rows = count(QStringLiteral("SELECT count(*) FROM %1").arg(table));
        QStringList placeholders;
        QStringList assignments;
        for (const QString &field : fields) {
            placeholders << QStringLiteral("?");
            assignments << QStringLiteral("%1 = ?").arg(field);
        }
        if (rows == 0) {
            run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(table, fields.join(QLatin1Char(',')), placeholders.join(QLatin1Char(','))),
                 values);
        } else {
            // Only the lowest-rowid row is updated. With fields {a,b} this reads: UPDATE t SET a =
            // ?,b = ? WHERE rowid = (SELECT min(rowid) FROM t). Values bind in field order in both
            // branches.
            run(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = (SELECT min(rowid) FROM %1)")
                     .arg(table, assignments.join(QLatin1Char(','))),
                 values);
        }
    });
}

void Bank::begin()
{
    ensureOpen();
    // IMMEDIATE: take the write lock first (waiting for the question programs
    // within the busy timeout). A deferred transaction that reads first could
    // not upgrade once another process has committed, and would fail at once.
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw DbError(describe(query.lastError()));
}

void Bank::commit()
{
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("COMMIT"))) {
        const QString message = describe(query.lastError());
        // A failed COMMIT can leave the transaction open. Rolling back ends it, so the next begin
        // on this connection does not fail.
        rollback();
        throw DbError(message);
    }
}

void Bank::rollback()
{
    // The result is ignored: this only runs on paths that already report an error.
    QSqlQuery(database()).exec(QStringLiteral("ROLLBACK"));
}

} // namespace velmora::data
