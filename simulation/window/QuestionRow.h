#pragma once
// The question's row in the bank, as this program sees it: its own
// connection, its own few statements, every value bound.
#include <QString>
#include <optional>

class QuestionRow {
public:
    QuestionRow(const QString &bankPath, const QString &th);
    ~QuestionRow();
    QuestionRow(const QuestionRow &) = delete;
    QuestionRow &operator=(const QuestionRow &) = delete;

    QString th() const { return m_th; }

    // Opens the existing bank; never creates one.
    bool open(QString *error);

    struct Data {
        QString ti;
        QString dqwz;
        QString ks;
    };
    // The row, or nullopt with the reason (no such row, or the driver's message).
    std::optional<Data> read(QString *error);

    bool writeHandle(const QString &handle, QString *error);
    bool markDone(QString *error);                 // zt = 已完成
    bool setExamMark(bool right, QString *error);  // ks = '1' or ''
    // Empties jc when it still holds this program's handle.
    void clearHandle(const QString &handle);

private:
    bool run(const QString &sql, const QStringList &values, QString *error);

    QString m_bankPath;
    QString m_th;
    QString m_connection;
};
