// Start-up and end of the real program, observed from outside: the windows
// it maps on the X display (xdotool), its exit code, and the single-instance
// lock. Each test runs a copy of the staged program in a program folder of
// its own, so the bank can be taken away.
#include "TestPictures.h"
#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {
struct Window {
    QString id;
    QString name;
    QRect geometry;
};

QString xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(10000))
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// The mapped windows of one process, with their names and places on the screen.
QList<Window> windowsOf(qint64 pid)
{
    QList<Window> windows;
    const QStringList ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                     QString::number(pid)})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &id : ids) {
        Window window;
        window.id = id;
        window.name = xdotool({QStringLiteral("getwindowname"), id});
        QHash<QString, int> values;
        const QStringList lines = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id})
                                      .split(QLatin1Char('\n'));
        for (const QString &line : lines)
            values.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1).toInt());
        window.geometry = QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                                values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")));
        windows << window;
    }
    return windows;
}

QStringList namesOf(const QList<Window> &windows)
{
    QStringList names;
    for (const Window &window : windows)
        names << QStringLiteral("%1 %2x%3").arg(window.name).arg(window.geometry.width()).arg(window.geometry.height());
    names.sort();
    return names;
}

const QString kHome = QStringLiteral("Corvana 900x600");

QSize screenSize()
{
    const QStringList size = xdotool({QStringLiteral("getdisplaygeometry")}).split(QLatin1Char(' '));
    return QSize(size.value(0).toInt(), size.value(1).toInt());
}
} // namespace

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void onlyTheHomeScreenShows();
    void secondStartEndsAtOnce();
    void startAfterTheFirstWasKilled();
    void missingBankReportedTwiceThenHome();
    void exitConfirmation();
    void scaledDesktop_data();
    void scaledDesktop();
    void secondStartBringsTheWindowForward();
    void commandLineWithoutADisplay_data();
    void commandLineWithoutADisplay();
    void desktopMatchesTheWindowAndItsIcon();

private:
    // `extra`: more of the environment, NAME=value.
    QProcess *start(const QStringList &extra = {});
    Window waitForWindow(QProcess *program, const QString &name);
    void click(const Window &window, QPoint at);

    std::unique_ptr<QTemporaryDir> m_folder;  // the program folder
    std::unique_ptr<QTemporaryDir> m_runtime; // the session's runtime folder (the lock)
    QList<QProcess *> m_started;
};

void TestStartup::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (run under xvfb-run)");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(), "xdotool is not installed");
    QVERIFY(QFile::exists(QStringLiteral(VELMORA_STAGE_DIR "/velmora")));
}

void TestStartup::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    m_runtime = std::make_unique<QTemporaryDir>();
    const QString folder = m_folder->path() + QLatin1Char('/');
    QVERIFY(QFile::copy(QStringLiteral(VELMORA_STAGE_DIR "/velmora"), folder + QStringLiteral("velmora")));
    velmora::data::createBank(folder + QStringLiteral("data/crvbank.db"));
    // The pictures the pointer can reach here; a missing one would be reported in a box.
    const QString images = folder + QStringLiteral("images");
    QDir().mkpath(images);
    for (const QString &control : {QStringLiteral("Img_Chapter"), QStringLiteral("Img_mnkc"),
                                   QStringLiteral("Img_shoucang"), QStringLiteral("Img_Error_Problem")}) {
        testpictures::write(images, control + QStringLiteral("_1.jpg"), Qt::darkBlue, {125, 125});
        testpictures::write(images, control + QStringLiteral("_2.jpg"), Qt::blue, {125, 125});
    }
    for (const QString &name : {QStringLiteral("imgMin"), QStringLiteral("imgClose")}) {
        testpictures::write(images, name + QStringLiteral("_1.png"), Qt::gray, {27, 22});
        testpictures::write(images, name + QStringLiteral("_2.jpg"), Qt::lightGray, {27, 22});
        testpictures::write(images, name + QStringLiteral("_3.jpg"), Qt::white, {27, 22});
    }
    for (const QString &name : {QStringLiteral("tuichu_qd"), QStringLiteral("tuichu_qx")}) {
        testpictures::write(images, name + QStringLiteral("_01.jpg"), Qt::darkGreen, {126, 41});
        testpictures::write(images, name + QStringLiteral("_02.jpg"), Qt::green, {126, 41});
    }
    // The automatic update check finds nobody listening, quietly.
    QFile ini(folder + QStringLiteral("update.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Server]\nAddress=http://127.0.0.1:9\n");
    ini.close();
    // The pointer rests in a corner, over no picture button.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});
}

void TestStartup::cleanup()
{
    for (QProcess *program : std::as_const(m_started)) {
        if (program->state() != QProcess::NotRunning) {
            program->kill();
            program->waitForFinished(5000);
        }
        delete program;
    }
    m_started.clear();
    m_folder.reset();
    m_runtime.reset();
}

// Top-level windows of the display, lowest first.
static QStringList stackingOrder()
{
    QProcess tool;
    tool.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
    tool.waitForFinished(10000);
    QStringList ids;
    const QStringList lines = QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString id = line.trimmed().section(QLatin1Char(' '), 0, 0);
        if (id.startsWith(QLatin1String("0x")))
            ids.prepend(QString::number(id.toULongLong(nullptr, 16))); // xwininfo lists the top one first
    }
    return ids;
}

// A window of another program covers the home screen; a second start
// brings the home screen back above it, and ends.
void TestStartup::secondStartBringsTheWindowForward()
{
    QProcess *first = start();
    const Window home = waitForWindow(first, kHome);
    QVERIFY(!home.id.isEmpty());
    QWidget cover;
    cover.setWindowFlag(Qt::FramelessWindowHint);
    cover.setGeometry(home.geometry);
    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    const QString coverId = QString::number(cover.winId());
    QTRY_VERIFY(stackingOrder().indexOf(coverId) > stackingOrder().indexOf(home.id));

    QProcess *second = start();
    QVERIFY(second->waitForFinished(10000));
    QCOMPARE(second->exitCode(), 0);
    QTRY_VERIFY(stackingOrder().indexOf(home.id) > stackingOrder().indexOf(coverId));
    QCOMPARE(first->state(), QProcess::Running);
    QCOMPARE(namesOf(windowsOf(first->processId())), QStringList{kHome});
}

void TestStartup::commandLineWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "Velmora " VELMORA_VERSION;
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "--backup";
    QTest::newRow("unknown option") << QStringList{"--fullscreen"} << 2 << "--help";
    QTest::newRow("--backup") << QStringList{"--backup", "<folder>/copy.db"} << 0 << "copy.db";
}

// Answered on the terminal with no display at all, while the trainer (which
// needs one) is never started.
void TestStartup::commandLineWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    arguments.replaceInStrings(QStringLiteral("<folder>"), m_folder->path());
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
    program.setProcessEnvironment(environment);
    program.start(m_folder->filePath(QStringLiteral("velmora")), arguments);
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    const QString output = QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
    QVERIFY2(output.contains(says), qPrintable(output));
}

QProcess *TestStartup::start(const QStringList &extra)
{
    auto *program = new QProcess;
    m_started << program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The lock lives in the session's runtime folder: one of our own, so that
    // other runs on this machine neither block nor see this one.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime->path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const QString &setting : extra)
        environment.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    program->setProcessEnvironment(environment);
    program->setWorkingDirectory(QDir::rootPath()); // every file is found from the program folder
    program->setProgram(m_folder->filePath(QStringLiteral("velmora")));
    program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program->start();
    if (!program->waitForStarted(10000))
        qWarning("could not start %s", qPrintable(program->program()));
    return program;
}

Window TestStartup::waitForWindow(QProcess *program, const QString &name)
{
    Window found;
    const auto look = [&] {
        for (const Window &window : windowsOf(program->processId())) {
            const QString shown = QStringLiteral("%1 %2x%3").arg(window.name).arg(window.geometry.width()).arg(
                window.geometry.height());
            if (shown == name || window.name == name) {
                found = window;
                return true;
            }
        }
        return false;
    };
    // A program that has ended shows nothing more: no point in waiting.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(look() || program->state() == QProcess::NotRunning, 20000); }();
    if (found.id.isEmpty())
        qWarning("no window \"%s\"; the program %s (exit code %d)", qPrintable(name),
                 program->state() == QProcess::NotRunning ? "has ended" : "runs", program->exitCode());
    return found;
}

void TestStartup::click(const Window &window, QPoint at)
{
    xdotool({QStringLiteral("mousemove"), QString::number(window.geometry.x() + at.x()),
             QString::number(window.geometry.y() + at.y()), QStringLiteral("click"), QStringLiteral("1")});
}

void TestStartup::onlyTheHomeScreenShows()
{
    QProcess *program = start();
    const Window home = waitForWindow(program, kHome);
    QVERIFY(!home.id.isEmpty());
    // The study screen, the data module and the dialogs exist but stay hidden.
    QCOMPARE(namesOf(windowsOf(program->processId())), QStringList{kHome});
    const QSize screen = screenSize();
    QVERIFY2(qAbs(home.geometry.x() - (screen.width() - 900) / 2) <= 1, qPrintable(QString::number(home.geometry.x())));
    QVERIFY2(qAbs(home.geometry.y() - (screen.height() - 600) / 2) <= 1, qPrintable(QString::number(home.geometry.y())));
}

void TestStartup::secondStartEndsAtOnce()
{
    QProcess *first = start();
    QVERIFY(!waitForWindow(first, kHome).id.isEmpty());

    QProcess *second = start();
    QVERIFY(second->waitForFinished(10000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);

    // The first copy goes on as it was, with its one window.
    QCOMPARE(first->state(), QProcess::Running);
    QCOMPARE(namesOf(windowsOf(first->processId())), QStringList{kHome});
}

void TestStartup::startAfterTheFirstWasKilled()
{
    QProcess *first = start();
    QVERIFY(!waitForWindow(first, kHome).id.isEmpty());
    first->kill(); // SIGKILL: the lock stays behind
    QVERIFY(first->waitForFinished(10000));
    QVERIFY(!QDir(m_runtime->path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    QProcess *next = start();
    QVERIFY(!waitForWindow(next, kHome).id.isEmpty());
    QCOMPARE(next->state(), QProcess::Running);

    // And that one in turn keeps a further start out.
    QProcess *third = start();
    QVERIFY(third->waitForFinished(10000));
    QCOMPARE(third->exitCode(), 0);
}

void TestStartup::missingBankReportedTwiceThenHome()
{
    QVERIFY(QFile::remove(m_folder->filePath(QStringLiteral("data/crvbank.db"))));
    QProcess *program = start();

    // One error box for each connection, one after the other, before the home screen.
    QString previous;
    for (int box = 0; box < 2; ++box) {
        Window error;
        const auto nextBox = [&] {
            for (const Window &window : windowsOf(program->processId())) {
                if (window.name == QLatin1String("Velmora") && window.id != previous) {
                    error = window;
                    return true;
                }
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(nextBox(), 20000);
        QVERIFY(!namesOf(windowsOf(program->processId())).contains(kHome));
        previous = error.id;
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), error.id});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        QTRY_VERIFY_WITH_TIMEOUT(!xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                           QStringLiteral("--pid"), QString::number(program->processId())})
                                      .contains(error.id),
                                 10000);
    }
    QVERIFY(!waitForWindow(program, kHome).id.isEmpty());
    QCOMPARE(namesOf(windowsOf(program->processId())), QStringList{kHome});
    QCOMPARE(program->state(), QProcess::Running);
    // Nothing was created in its place.
    QVERIFY(!QFile::exists(m_folder->filePath(QStringLiteral("data/crvbank.db"))));
}

void TestStartup::exitConfirmation()
{
    QProcess *program = start();
    const Window home = waitForWindow(program, kHome);
    const QPoint closeButton(872 + 13, 5 + 11);

    // Cancel first: the dialog goes, the program stays.
    click(home, closeButton);
    Window dialog = waitForWindow(program, QStringLiteral("Corvana 477x303"));
    QVERIFY(qAbs(dialog.geometry.center().x() - home.geometry.center().x()) <= 1);
    QVERIFY(qAbs(dialog.geometry.center().y() - home.geometry.center().y()) <= 1);
    click(dialog, QPoint(288 + 63, 206 + 20)); // Image3
    QTRY_COMPARE_WITH_TIMEOUT(namesOf(windowsOf(program->processId())), QStringList{kHome}, 10000);
    QCOMPARE(program->state(), QProcess::Running);

    // Confirm: the program ends, with exit code 0.
    click(home, closeButton);
    dialog = waitForWindow(program, QStringLiteral("Corvana 477x303"));
    click(dialog, QPoint(88 + 63, 206 + 20)); // Image2
    QVERIFY(program->waitForFinished(10000));
    QCOMPARE(program->exitStatus(), QProcess::NormalExit);
    QCOMPARE(program->exitCode(), 0);
}

// A dock matches the home screen to the installed launcher by its window
// class, and shows the window's own icon: the class is the desktop entry's
// StartupWMClass, and the window carries the icon in the sizes a panel draws.
void TestStartup::desktopMatchesTheWindowAndItsIcon()
{
    QVERIFY(QFile::copy(QStringLiteral(VELMORA_STAGE_DIR "/images/velmora_icon.png"),
                        m_folder->filePath(QStringLiteral("images/velmora_icon.png"))));
    QProcess *program = start();
    const Window home = waitForWindow(program, kHome);
    QVERIFY(!home.id.isEmpty());
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), home.id, QStringLiteral("WM_CLASS"), QStringLiteral("_NET_WM_ICON")});
    QVERIFY(xprop.waitForFinished(10000));
    const QString properties = QString::fromUtf8(xprop.readAllStandardOutput());

    QFile desktop(QStringLiteral(VELMORA_DESKTOP_FILE));
    QVERIFY(desktop.open(QIODevice::ReadOnly));
    QString wmClass;
    for (const QByteArray &line : desktop.readAll().split('\n')) {
        if (line.startsWith("StartupWMClass="))
            wmClass = QString::fromUtf8(line.mid(15)).trimmed();
    }
    QVERIFY(!wmClass.isEmpty());
    const QRegularExpression classLine(QStringLiteral("WM_CLASS\\(STRING\\) = \"[^\"]*\", \"([^\"]*)\""));
    const QRegularExpressionMatch match = classLine.match(properties);
    QVERIFY2(match.hasMatch(), qPrintable(properties.left(200)));
    QCOMPARE(match.captured(1), wmClass);
    for (const int size : {16, 32, 48})
        QVERIFY2(properties.contains(QStringLiteral("Icon (%1 x %1)").arg(size)), qPrintable(properties.left(200)));
}

void TestStartup::scaledDesktop_data()
{
    QTest::addColumn<QString>("setting");
    QTest::newRow("150 %") << "QT_SCALE_FACTOR=1.5";
    QTest::newRow("200 %") << "QT_SCALE_FACTOR=2";
    QTest::newRow("200 % for this screen") << "QT_SCREEN_SCALE_FACTORS=2";
}

// A desktop scaled further than the windows fit on this screen (1280x1024):
// the home screen stays inside it, scaled as far as the largest window still
// fits, and its close box answers a click.
void TestStartup::scaledDesktop()
{
    QFETCH(QString, setting);
    QProcess *program = start({setting});
    const Window home = waitForWindow(program, QStringLiteral("Corvana"));
    QVERIFY(!home.id.isEmpty());
    const QSize screen = screenSize();
    QVERIFY2(QRect(QPoint(0, 0), screen).contains(home.geometry),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(home.geometry.x()).arg(home.geometry.y())
                            .arg(home.geometry.width()).arg(home.geometry.height())));
    const double scale = home.geometry.width() / 900.0;
    QVERIFY2(scale > 1.0, qPrintable(QString::number(scale))); // still scaled, as far as it fits
    QCOMPARE(home.geometry.height(), qRound(600 * scale));

    // The close box, where the scaled picture shows it: the confirmation comes.
    click(home, QPoint(qRound((872 + 13) * scale), qRound((5 + 11) * scale)));
    Window dialog;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const Window &window : windowsOf(program->processId())) {
                if (window.id != home.id && window.name == QLatin1String("Corvana")) {
                    dialog = window;
                    return true;
                }
            }
            return false;
        }(),
        10000);
    QVERIFY(QRect(QPoint(0, 0), screen).contains(dialog.geometry));
    click(dialog, QPoint(qRound((288 + 63) * scale), qRound((206 + 20) * scale))); // 取消
    QTRY_COMPARE_WITH_TIMEOUT(windowsOf(program->processId()).size(), 1, 10000);
    QCOMPARE(program->state(), QProcess::Running);
}

// A GUI test application: it holds its own connection to the display for the
// whole run, so the X server does not reset between two programs (a reset
// refuses the next program's connection).
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
