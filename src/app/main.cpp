#include "app/FormSet.h"
#include "home/TFrm_Navigation.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace {
// One copy per user: a later start finds the lock held and ends silently.
bool IsOneInstance(QLockFile *&lock)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    lock = new QLockFile(QDir(dir).filePath(QStringLiteral("corvexcel.lock")));
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return true;
    // A lock we cannot even create does not stop the program.
    return lock->error() != QLockFile::LockFailedError;
}
} // namespace

int main(int argc, char *argv[])
{
    QLockFile *instance = nullptr;
    if (!IsOneInstance(instance))
        return 0;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setQuitOnLastWindowClosed(false);

    velmora::createFormSet();
    Frm_Navigation->armAutomaticCheck();
    velmora::showHomeScreen();
    const int code = app.exec();
    velmora::destroyFormSet();
    delete instance;
    return code;
}
