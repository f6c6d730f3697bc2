/*
 * Keeps the running exam's state as one JSON file in the bank's folder. load() reads it through
 * ExamState::fromJson, save() replaces it through QSaveFile, and remove() deletes it, all at the
 * path fixed at construction.
 */
#include "data/ExamStateFile.h"

#include "data/Bank.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace velmora::data {

QString ExamStateFile::pathBeside(const QString &bankPath)
{
    return QFileInfo(bankPath).dir().filePath(QStringLiteral("velmora-exam.json"));
}

QString ExamStateFile::pathIn(const QString &programFolder)
{
    return pathBeside(Bank::pathIn(programFolder));
}

bool ExamStateFile::exists() const
{
    return QFileInfo::exists(m_path);
}

std::optional<exam::ExamState> ExamStateFile::load(bool *unreadable) const
{
    // Cleared first so the caller's flag never keeps an earlier value, even when no file exists.
    if (unreadable)
        *unreadable = false;
    QFile file(m_path);
    if (!file.exists())
        return std::nullopt;
    std::optional<exam::ExamState> state;
    if (file.open(QIODevice::ReadOnly))
        state = exam::ExamState::fromJson(file.read(1 << 20));
    if (!state && unreadable)
        *unreadable = true;
    return state;
}

QString ExamStateFile::save(const exam::ExamState &state) const
{
    // Written beside the old one, synced, then put in its place.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // The candidate's own, as the bank.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(state.toJson());
    if (!file.commit())
        return file.errorString();
    return {};
}

bool ExamStateFile::remove() const
{
    // A file already gone counts as removed.
    return !QFileInfo::exists(m_path) || QFile::remove(m_path);
}

} // namespace velmora::data
