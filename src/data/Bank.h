#pragma once
// A connection to the question bank. Every statement of the system goes
// through one of these, with bound parameters only.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <stdexcept>

namespace velmora::data {

// A failed open or statement. Carries the driver's own message.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

class Bank {
public:
    // Path of the bank inside a program folder (trailing separator optional).
    static QString pathIn(const QString &programFolder);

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

    // Runs one statement with its values bound in order; throws on failure.
    // The returned query is positioned before its first row.
    QSqlQuery exec(const QString &sql, const QVariantList &values = {});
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
    void begin();
    void commit();
    void rollback();

    QString m_path;
    QString m_name;
};

} // namespace velmora::data
