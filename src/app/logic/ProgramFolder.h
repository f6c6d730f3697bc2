#pragma once
#include <QString>

namespace velmora {

// The folder of the running executable, with a trailing separator. Every
// file the system uses is found relative to it, never the working folder.
QString programFolder();
// Tests run the screens on a program folder of their own.
void setProgramFolder(const QString &folder);
// programFolder() + relative
QString programFile(const QString &relative);

} // namespace velmora
