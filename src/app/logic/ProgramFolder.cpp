/*
 * Resolves the program folder: a folder set through setProgramFolder takes precedence over the
 * executable's folder. Both come back ending in '/', so programFile only appends.
 */
#include "app/logic/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace velmora {

namespace {
QString &overrideFolder()
{
    static QString folder;
    return folder;
}

QString withSeparator(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
} // namespace

QString programFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    return withSeparator(QCoreApplication::applicationDirPath());
}

void setProgramFolder(const QString &folder)
{
    // An empty folder clears the override, so programFolder falls back to the executable's folder
    // again.
    overrideFolder() = folder.isEmpty() ? QString() : withSeparator(QDir(folder).absolutePath());
}

QString programFile(const QString &relative)
{
    return programFolder() + relative;
}

} // namespace velmora
