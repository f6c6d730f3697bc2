#include "QuestionRow.h"

#include "data/BankAddress.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

QuestionRow::QuestionRow(const QString &bankPath, const QString &th)
    : m_bankPath(bankPath), m_th(th), m_connection(QStringLiteral("question-row"))
{
}

QuestionRow::~QuestionRow()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isOpen())
            db.close();
    }
    if (QSqlDatabase::contains(m_connection))
        QSqlDatabase::removeDatabase(m_connection);
}

bool QuestionRow::open(QString *error)
{
    const QFileInfo info(m_bankPath);
    if (!info.exists()) {
        *error = QStringLiteral("找不到题库文件：%1").arg(info.absoluteFilePath());
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    // The shell's own address: a missing bank is never created empty.
    db.setDatabaseName(velmora::data::bankAddress(m_bankPath));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open()) {
        *error = QStringLiteral("无法打开题库：%1").arg(db.lastError().text());
        return false;
    }
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA busy_timeout=5000"));
    pragma.finish();
    return true;
}

std::optional<QuestionRow::Data> QuestionRow::read(QString *error)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT ti, dqwz, ks FROM sbsti WHERE th = ? ORDER BY id LIMIT 1"))) {
        *error = QStringLiteral("无法读取题库：%1").arg(query.lastError().text());
        return std::nullopt;
    }
    query.addBindValue(m_th);
    if (!query.exec()) {
        *error = QStringLiteral("无法读取题库：%1").arg(query.lastError().text());
        return std::nullopt;
    }
    if (!query.next()) {
        *error = QStringLiteral("题库中没有第%1题").arg(m_th);
        return std::nullopt;
    }
    Data data{query.value(0).toString(), query.value(1).toString(), query.value(2).toString()};
    query.finish();
    return data;
}

bool QuestionRow::run(const QString &sql, const QStringList &values, QString *error)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.prepare(sql)) {
        *error = query.lastError().text();
        return false;
    }
    for (const QString &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        *error = query.lastError().text();
        return false;
    }
    query.finish();
    return true;
}

bool QuestionRow::writeHandle(const QString &handle, QString *error)
{
    // The handle means something only while this program runs: it is written
    // without waiting for the disk (the bank's log keeps it consistent), which
    // is most of the time a start takes to publish it. The marks written later
    // wait for the disk again, and take it along.
    QString ignored;
    run(QStringLiteral("PRAGMA synchronous=NORMAL"), {}, &ignored);
    const bool written = run(QStringLiteral("UPDATE sbsti SET jc = ? WHERE th = ?"), {handle, m_th}, error);
    run(QStringLiteral("PRAGMA synchronous=FULL"), {}, &ignored);
    return written;
}

bool QuestionRow::markDone(QString *error)
{
    return run(QStringLiteral("UPDATE sbsti SET zt = ? WHERE th = ?"), {QStringLiteral("已完成"), m_th}, error);
}

bool QuestionRow::setExamMark(bool right, QString *error)
{
    return run(QStringLiteral("UPDATE sbsti SET ks = ? WHERE th = ?"),
               {right ? QStringLiteral("1") : QStringLiteral(""), m_th}, error);
}

void QuestionRow::clearHandle(const QString &handle)
{
    if (!QSqlDatabase::database(m_connection, false).isOpen())
        return;
    QString ignored;
    run(QStringLiteral("UPDATE sbsti SET jc = ? WHERE th = ? AND jc = ?"), {QStringLiteral(""), m_th, handle}, &ignored);
}
