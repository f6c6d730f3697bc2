#pragma once
// A failed open of the bank or a failed statement: what the screens report.
// Kept apart from the bank itself so that reporting needs no SQL headers.
#include <QString>
#include <stdexcept>

namespace velmora::data {

// Carries the message to show (plain words first, then the driver's own text).
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace velmora::data
