#pragma once
// A connection to the question bank. Every statement of the system goes
// through one of these, with bound parameters only.
#include "data/DbError.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

class QSqlQuery;

namespace velmora::data {

class Bank {
public:
    // Path of the bank inside a program folder (trailing separator optional).
    static QString pathIn(const QString &programFolder);

    // True when the bank at `path` opens (a connection of its own, closed again).
    static bool opens(const QString &path);

    explicit Bank(const QString &path);
    ~Bank();
    Bank(const Bank &) = delete;
    Bank &operator=(const Bank &) = delete;

    // Opens an existing bank for reading and writing; never creates one.
    // Throws DbError with the driver's message and the file's path.
    void open();
    void close();
    bool isOpen() const;
    // Opens when closed; the private connections of some windows reopen per use.
    void ensureOpen();

    QString path() const { return m_path; }
    QSqlDatabase database() const;

    // Every call runs one statement with its values bound in order, reads
    // what it returns and lets go of it; throws DbError on failure.
    void run(const QString &sql, const QVariantList &values = {});
    // Every row, each as its columns in order.
    QList<QVariantList> rows(const QString &sql, const QVariantList &values = {});
    // First column of the first row, or an invalid QVariant when no row.
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    int count(const QString &sql, const QVariantList &values = {});

    // Runs `work` inside one transaction: all of it lands, or none of it.
    template <class Work>
    void transaction(Work &&work)
    {
        begin();
        try {
            work();
        } catch (...) {
            rollback();
            throw;
        }
        commit();
    }

    // Writes the single row of a one-row table (jl, jl1, srf), inserting it
    // when the table is still empty.
    void writeOneRow(const QString &table, const QStringList &fields, const QVariantList &values);

private:
    // The statement executed, positioned before its first row.
    QSqlQuery query(const QString &sql, const QVariantList &values);
    void begin();
    void commit();
    void rollback();

    QString m_path;
    QString m_name;
};

} // namespace velmora::data
