#include "app/RunningCopy.h"

#include "platform/Platform.h"
#include "ui/WindowChrome.h"

#include <QApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>

namespace velmora::running {

namespace {
const QByteArray kCall = "front\n";

// Per user, as the instance token is.
QString socketName()
{
    const QString name = QStringLiteral("velmora-%1").arg(QString::fromLatin1(platform::kInstanceName));
#ifdef Q_OS_WIN
    return name + QLatin1Char('-') + qEnvironmentVariable("USERNAME");
#else
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? name + QLatin1Char('-') + qEnvironmentVariable("USER")
                             : QDir(runtime).filePath(name + QStringLiteral(".socket"));
#endif
}

QPointer<QWidget> &lastActive()
{
    static QPointer<QWidget> window;
    return window;
}

// The window the candidate is in: a modal one, else the one last active,
// else any shown.
QWidget *currentWindow()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (lastActive() && lastActive()->isVisible())
        return lastActive();
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible() && window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip)
            return window;
    }
    return nullptr;
}

void bringToFront()
{
    // Minimising took every window of the program away; all come back.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible() && window->isMinimized())
            window->showNormal();
    }
    if (QWidget *window = currentWindow()) {
        window->raise();
        window->activateWindow();
    }
}
} // namespace

void listenForCalls(QObject *parent)
{
    QObject::connect(qApp, &QApplication::focusWindowChanged, parent, [](QWindow *) {
        if (QWidget *active = QApplication::activeWindow())
            lastActive() = active;
    });
    auto *server = new QLocalServer(parent);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the instance token: a socket left behind by a killed copy is stale.
    if (!server->listen(socketName())) {
        QLocalServer::removeServer(socketName());
        if (!server->listen(socketName()))
            return; // a second start then simply ends, as it always did
    }
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
                if (socket->readAll().startsWith(kCall.trimmed()))
                    bringToFront();
                socket->disconnectFromServer();
            });
        }
    });
}

bool callRunningCopy()
{
    QLocalSocket socket;
    socket.connectToServer(socketName());
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(kCall);
    const bool sent = socket.waitForBytesWritten(1000);
    socket.waitForDisconnected(1000);
    return sent;
}

} // namespace velmora::running
