#pragma once
// The running mock exam's state on disk, beside the bank: replaced whole at
// every save (a crash leaves the old state or the new, never half of one),
// removed once the exam is scored.
#include "exam/logic/ExamState.h"

#include <QString>
#include <optional>

namespace velmora::data {

class ExamStateFile {
public:
    static QString pathBeside(const QString &bankPath);
    static QString pathIn(const QString &programFolder);

    explicit ExamStateFile(QString path) : m_path(std::move(path)) {}
    QString path() const { return m_path; }

    bool exists() const;
    // Empty when there is none, or when it cannot be read as a state
    // (`unreadable` then says so).
    std::optional<exam::ExamState> load(bool *unreadable = nullptr) const;
    // Empty on success, otherwise why it was not saved.
    QString save(const exam::ExamState &state) const;
    bool remove() const;

private:
    QString m_path;
};

} // namespace velmora::data
