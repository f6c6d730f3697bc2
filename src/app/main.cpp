#include "app/FormSet.h"
#include "home/TFrm_Navigation.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>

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
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        Frm_Navigation->move(screen->availableGeometry().center() - Frm_Navigation->rect().center());
    Frm_Navigation->show();
    const int code = app.exec();
    velmora::destroyFormSet();
    return code;
}
