#include "app/FirstPaint.h"
#include "app/FormSet.h"
#include "app/RunningCopy.h"
#include "app/Translations.h"
#include "app/logic/CommandLine.h"
#include "app/logic/DisplayPlatform.h"
#include "app/logic/ProgramFolder.h"
#include "app/logic/UserFolder.h"
#include "data/Bank.h"
#include "exam/InterruptedExam.h"
#include "home/TFrm_Navigation.h"
#include "platform/Platform.h"
#include "ui/MessageBox.h"
#include "ui/logic/Placement.h"

#include <QApplication>
#include <QDateTime>
#include <QScreen>

#include <cstdio>
#include <optional>

namespace {
// An installed, read-only program folder hands over to the user's own.
// Needs the application object (for the executable's folder).
QString useUserFolder()
{
    const velmora::FolderChoice choice =
        velmora::chooseProgramFolder(QCoreApplication::applicationDirPath(), velmora::defaultUserFolder());
    velmora::setProgramFolder(choice.folder);
    return choice.error;
}

// One copy per user: a later start finds the token held and ends silently.
// The token is kept until the process ends.
bool IsOneInstance()
{
    return velmora::platform::isOneInstance(velmora::platform::kInstanceName);
}

// A desktop scaled further than our windows of fixed size fit on its screen
// (200 % on 1280x1024): the scale is lowered to what fits, through Qt's own
// factor, read when the application object is made. True when the object
// must be made again for it.
bool lowerScaleToFit()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const double ratio = screen->devicePixelRatio();
    const QSize area = (QSizeF(screen->availableGeometry().size()) * ratio).toSize();
    const double fits = velmora::ui::scaleThatFits(ratio, area, velmora::ui::kLargestWindow);
    if (fits >= ratio)
        return false;
    bool given = false;
    double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&given);
    if (!given || factor <= 0)
        factor = 1.0;
    qputenv("QT_SCALE_FACTOR", QByteArray::number(factor * fits / ratio, 'g', 8));
    return true;
}

// Started with arguments: a command for the terminal, no window.
int runCommand(int argc, char *argv[])
{
    using velmora::cli::Command;
    velmora::platform::attachToTerminal();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    const Command command = velmora::cli::parse(app.arguments());
    if (command.kind == Command::Backup || command.kind == Command::Restore) {
        const QString error = useUserFolder();
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    velmora::cli::Outcome outcome;
    switch (command.kind) {
    case Command::Help:
    case Command::Version:
        outcome.message = command.text;
        break;
    case Command::Mistake:
        outcome = {2, command.text + QStringLiteral("\n（velmora --help 列出可用的参数）")};
        break;
    case Command::Backup:
        outcome = velmora::cli::backup(velmora::programFolder(), command.file);
        break;
    case Command::Restore: {
        // Held while the bank is replaced: no copy of the trainer starts meanwhile.
        const velmora::platform::InstanceGuard guard(velmora::platform::kInstanceName);
        outcome = velmora::cli::restore(velmora::programFolder(), command.file, !guard.isFirst(),
                                        QDateTime::currentDateTime());
        break;
    }
    case Command::Start:
        break;
    }
    std::fprintf(outcome.exitCode == 0 ? stdout : stderr, "%s\n", qPrintable(outcome.message));
    return outcome.exitCode;
}
} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1)
        return runCommand(argc, argv);
    // Embedding the questions needs X11: XWayland in a Wayland session.
    velmora::askForX11Platform(argc, argv);
    if (!IsOneInstance()) {
        // The running copy comes to the front; this one ends silently.
        QCoreApplication app(argc, argv);
        velmora::running::callRunningCopy();
        return 0;
    }
    std::optional<QApplication> app(std::in_place, argc, argv);
    if (lowerScaleToFit()) {
        app.reset();
        app.emplace(argc, argv);
    }
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    // Docks match the windows to the installed launcher by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("cn.velmora.velmora"));
    QApplication::setQuitOnLastWindowClosed(false);
    velmora::installQtTranslations(*app);
    const QString folderError = useUserFolder();
    if (!folderError.isEmpty())
        velmora::ui::MessageBox::warning(nullptr, folderError);

    velmora::running::listenForCalls(&*app);
    // The home screen first; the rest is built in the turn after its first
    // paint, before the candidate can have chosen anything on it. A bank that
    // does not open is reported before the home screen, by the forms that
    // open it, as the candidate knows it.
    const bool bankOpens = velmora::data::Bank::opens(velmora::data::Bank::pathIn(velmora::programFolder()));
    // An exam a crash interrupted is taken up before the home screen is used.
    const bool interrupted = velmora::exam::hasInterruptedExam();
    velmora::createHomeScreen();
    if (bankOpens && !interrupted)
        velmora::afterFirstPaint(Frm_Navigation, &velmora::completeFormSet);
    else
        velmora::completeFormSet();
    Frm_Navigation->armAutomaticCheck();
    velmora::reportFirstPaint(Frm_Navigation);
    velmora::showHomeScreen();
    if (interrupted)
        velmora::takeUpInterruptedExam();
    const int code = QApplication::exec();
    velmora::destroyFormSet();
    return code;
}
