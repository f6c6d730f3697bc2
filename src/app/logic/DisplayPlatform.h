#pragma once
// Embedding a question program's window needs X11. In a Wayland session
// (Debian's default desktop) Velmora and the question programs therefore ask
// Qt for its xcb platform, which XWayland serves, unless the user chose a
// platform. Header-only, so that the question program needs nothing else.
#include <QByteArray>
#include <QtGlobal>

namespace velmora {

// The platform to ask Qt for: "xcb" unless QT_QPA_PLATFORM (`environment`)
// or a -platform argument chose one; empty for "leave it to Qt" (and on
// Windows, which has one platform).
inline QByteArray platformToAsk(const QByteArray &environment, int argc, const char *const *argv)
{
#ifdef Q_OS_WIN
    Q_UNUSED(environment);
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return {};
#else
    if (!environment.trimmed().isEmpty())
        return {};
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "-platform" || argument == "--platform")
            return {};
    }
    return QByteArrayLiteral("xcb");
#endif
}

// Called before the application object is made; the question programs
// started from here inherit the choice.
inline void askForX11Platform(int argc, char **argv)
{
    const QByteArray platform = platformToAsk(qgetenv("QT_QPA_PLATFORM"), argc, argv);
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

} // namespace velmora
