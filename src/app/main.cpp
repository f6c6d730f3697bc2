#include "app/FormSet.h"
#include "home/TFrm_Navigation.h"
#include "platform/Platform.h"

#include <QApplication>

namespace {
// One copy per user: a later start finds the token held and ends silently.
// The token is kept until the process ends.
bool IsOneInstance()
{
    return velmora::platform::isOneInstance(velmora::platform::kInstanceName);
}
} // namespace

int main(int argc, char *argv[])
{
    if (!IsOneInstance())
        return 0;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setQuitOnLastWindowClosed(false);

    velmora::createFormSet();
    Frm_Navigation->armAutomaticCheck();
    velmora::showHomeScreen();
    const int code = app.exec();
    velmora::destroyFormSet();
    return code;
}
