// The question-program contract with real windows: launch, wait, embed,
// close, and every way a question program can let the shell down.
#include "FakeQuestion.h"
#include "FixtureBank.h"
#include "data/QuestionProgramData.h"
#include "platform/Platform.h"
#include "host/QuestionHost.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <memory>

using velmora::host::QuestionHost;
using Outcome = QuestionHost::Outcome;
namespace platform = velmora::platform;

namespace {

// Size the host gives its container; it is larger than the 800 x 598 panel, so the tests show that
// the container keeps this size and not the panel's.
const QSize kPracticeSize(817, 639);

// Null when the application does not run on xcb; initTestCase uses that as its display check.
xcb_connection_t *xConnection()
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The X window's rectangle in the coordinates of `top`.
QRect xWindowRect(quintptr window, quintptr top)
{
    // Both requests go to the same connection; a reply is null when the request fails, for example
    // for a window that no longer exists.
    xcb_connection_t *c = xConnection();
    xcb_get_geometry_reply_t *geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_window_t(window)), nullptr);
    xcb_translate_coordinates_reply_t *place = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, xcb_window_t(window), xcb_window_t(top), 0, 0), nullptr);
    QRect rect;
    // On any missing reply an empty QRect is returned, which never matches the expected rectangle,
    // so a QTRY around it simply keeps polling.
    if (geometry && place)
        rect = QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
    // free() on a null reply does nothing.
    free(geometry);
    free(place);
    return rect;
}

// A shell window with a question panel, its bank and program folder.
struct Shell {
    // Members are destroyed in reverse order: host, window (with its panel and entry), then
    // fixture, so the bank outlives the host.
    FixtureFolder fixture;
    QWidget window;
    QWidget *panel = nullptr;
    QLineEdit *entry = nullptr;
    std::unique_ptr<QuestionHost> host;

    Shell()
    {
        // Nine rows; each test installs only the programs it needs.
        for (int th = 1; th <= 9; ++th)
            fixture.addQuestion(QString::number(th), QStringLiteral("question"), QStringLiteral("chapter"));
        window.resize(1100, 760);
        // The entry gives the shell a focusable widget for the focus test.
        entry = new QLineEdit(&window);
        entry->setGeometry(10, 10, 200, 24);
        panel = new QWidget(&window);
        panel->setObjectName(QStringLiteral("Pnl_Problem_Lx"));
        // At 222,108 and 800 x 598, smaller than kPracticeSize, and away from the window's origin,
        // so xWindowRect must allow for its offset.
        panel->setGeometry(222, 108, 800, 598);
        window.show();
        // The host gets the bank, the panel to embed into and the practice size.
        host = std::make_unique<QuestionHost>(fixture.bank(), panel, kPracticeSize, 0);
        // Programs are looked up under the fixture folder, where install puts them.
        host->setProgramFolder(fixture.path());
    }
    ~Shell()
    {
        // The host is reset first, so it ends its program and removes its container while the
        // window, panel and bank still exist.
        host.reset();
    }
    QString install(const QString &th, const QStringList &arguments = {QStringLiteral("normal")})
    {
        // "normal" is the fake program's behaviour when no other is given.
        return installFakeQuestion(fixture.path(), th, arguments);
    }
    qint64 pidOf(const QString &th)
    {
        return fakeQuestionMark(fixture.path(), th, QStringLiteral("pid")).toLongLong();
    }
    QByteArray mark(const QString &th, const QString &name)
    {
        return fakeQuestionMark(fixture.path(), th, name);
    }
    QString jc(const QString &th)
    {
        // The row's jc as the data layer reads it; empty once the host has cleared it after
        // embedding.
        return velmora::data::readHandle(fixture.bank(), th);
    }
    // Starts question `th` and waits for the start's end; Busy when refused.
    Outcome load(const QString &th)
    {
        // The spy exists before start(), so a finished emitted inside start, as on a launch
        // failure, is already caught and no wait follows.
        QSignalSpy finished(host.get(), &QuestionHost::finished);
        // A refused start reports Busy.
        if (!host->start(th))
            return Outcome::Busy;
        // A 60 s timeout also reports Busy, so callers cannot tell a timeout from a refusal.
        if (finished.isEmpty() && !finished.wait(60000))
            return Outcome::Busy;
        // The outcome is the first argument of the first emission.
        return finished.first().first().value<Outcome>();
    }
    // Closes the program on screen and waits until it has gone.
    bool close()
    {
        // closeCurrent only begins the close; the host stays busy until the program has gone,
        // polled here for up to 10 s.
        host->closeCurrent();
        return QTest::qWaitFor([this] { return !host->busy(); }, 10000);
    }
    // Starts question `th`'s program without the host, as some other program.
    quintptr startOutsider(const QString &th)
    {
        install(th);
        // Started through the crv launcher, like a question program but without the host watching
        // it.
        const platform::Launch launch = platform::startProgram(questionFolder(fixture.path(), th).toStdString() + "/crv", 0);
        if (!launch.ok())
            return 0;
        // Returns 0 if the program writes no handle to its row within 20 s.
        if (!QTest::qWaitFor([&] { return !jc(th).isEmpty(); }, 20000))
            return 0;
        return jc(th).toULongLong();
    }
};

} // namespace

class TestQuestionHost : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void embedsInPanelAndClosesGracefully();
    void nextQuestionClosesThePreviousFirst();
    void nextStartsOnceThePreviousWindowIsClosed();
    void sameQuestionAgainWaitsForThePreviousToEnd();
    void launchFailure_data();
    void launchFailure();
    void failedHandshake_data();
    void failedHandshake();
    void staleHandleIsNeverTaken();
    void foreignWindowIsRefused_data();
    void foreignWindowIsRefused();
    void programIgnoringCloseIsEnded();
    void secondLoadDuringWaitIsBusy();
    void closeDuringWaitCancels();
    void closeWhilePreviousClosesStartsNothing();
    void destroyedDuringWait();
    void destroyedWhileEmbedded();
    void programExitingAfterWrite();
    void clickGivesFocusAndShellTakesItBack();
};

void TestQuestionHost::initTestCase()
{
    // Every host made after this waits up to 20 s for a handle by default; tests expecting a
    // failed handshake shorten the bound on their own host.
    QVERIFY2(xConnection(), "needs an X display (run under xvfb-run)");
    QuestionHost::setDefaultWaitBound(20000);
}

void TestQuestionHost::embedsInPanelAndClosesGracefully()
{
    Shell shell;
    shell.install(QStringLiteral("3"));
    // With clearing on, row 3's jc must be empty after the embed.
    shell.host->setClearHandleAfterEmbed(true);
    QSignalSpy embedded(shell.host.get(), &QuestionHost::embedded);

    // An embed leaves no message and a host that is no longer busy.
    QCOMPARE(shell.load(QStringLiteral("3")), Outcome::Embedded);
    QVERIFY(shell.host->lastMessage().isEmpty());
    QVERIFY(!shell.host->busy());
    QCOMPARE(embedded.count(), 1);
    // embedded reports the question number as its first argument.
    QCOMPARE(embedded.at(0).at(0).toString(), QStringLiteral("3"));

    const quintptr handle = shell.host->aa();
    QVERIFY(handle != 0);
    // aa and hwndnotepad give the same handle, and that window belongs to the pid the fake program
    // recorded.
    QCOMPARE(shell.host->hwndnotepad(), handle);
    const qint64 pid = shell.pidOf(QStringLiteral("3"));
    QCOMPARE(shell.host->programPid(), pid);
    QCOMPARE(platform::windowProcessId(handle), pid);
    QVERIFY(shell.jc(QStringLiteral("3")).isEmpty());

    // Inside the host panel, at 0,0, at the caller's size.
    QWidget *container = shell.host->container();
    QVERIFY(container);
    QCOMPARE(container->parentWidget(), shell.panel);
    QCOMPARE(container->geometry(), QRect(QPoint(0, 0), kPracticeSize));
    QVERIFY(platform::isWindowInside(handle, shell.window.winId()));
    // Polled, because the X server may apply the new geometry later; the expected origin is the
    // panel's position in the window, the expected size kPracticeSize rather than the panel's.
    QTRY_COMPARE(xWindowRect(handle, shell.window.winId()),
                 QRect(shell.panel->mapTo(&shell.window, QPoint(0, 0)), kPracticeSize));

    QVERIFY(shell.close());
    // After close the process is gone, it wrote close-received first, its window no longer exists,
    // aa is 0, and the container and every QuestionWindow child are removed.
    QVERIFY(!platform::isProcessAlive(pid));
    QVERIFY2(!shell.mark(QStringLiteral("3"), QStringLiteral("close-received")).isEmpty(),
             "the program must be asked to close, not just killed");
    QVERIFY(!platform::windowExists(handle));
    QCOMPARE(shell.host->aa(), quintptr(0));
    QVERIFY(!shell.host->container());
    QVERIFY(shell.panel->findChildren<QWidget *>(QStringLiteral("QuestionWindow")).isEmpty());
    // Nothing embedded: closing again is harmless.
    shell.host->closeCurrent();
    QVERIFY(!shell.host->busy());
}

void TestQuestionHost::nextQuestionClosesThePreviousFirst()
{
    Shell shell;
    shell.install(QStringLiteral("1"));
    shell.install(QStringLiteral("2"));
    QCOMPARE(shell.load(QStringLiteral("1")), Outcome::Embedded);
    const qint64 first = shell.pidOf(QStringLiteral("1"));
    // The second load is not preceded by close(): start itself closes question 1's program first.
    QCOMPARE(shell.load(QStringLiteral("2")), Outcome::Embedded);
    QVERIFY(!platform::isProcessAlive(first));
    QVERIFY(!shell.mark(QStringLiteral("1"), QStringLiteral("close-received")).isEmpty());
    // The second started only after the first had gone.
    QVERIFY(shell.mark(QStringLiteral("1"), QStringLiteral("close-received")).toLongLong()
            <= shell.mark(QStringLiteral("2"), QStringLiteral("started-at")).toLongLong());
    // One QuestionWindow remains in the panel.
    QCOMPARE(shell.panel->findChildren<QWidget *>(QStringLiteral("QuestionWindow")).size(), 1);
    QCOMPARE(shell.host->currentQuestion(), QStringLiteral("2"));
}

// A program that has closed its window has handled the request: the next
// question's program starts while it ends, and it is still ended after the
// grace period if it lingers.
void TestQuestionHost::nextStartsOnceThePreviousWindowIsClosed()
{
    Shell shell;
    // This program closes its window when asked but stays running afterwards; the 3000 ms grace is
    // how long the host lets it stay before ending it.
    shell.install(QStringLiteral("1"), {QStringLiteral("linger-after-close")});
    shell.install(QStringLiteral("2"));
    shell.host->setCloseGrace(3000);
    QCOMPARE(shell.load(QStringLiteral("1")), Outcome::Embedded);
    const qint64 first = shell.pidOf(QStringLiteral("1"));
    QCOMPARE(shell.load(QStringLiteral("2")), Outcome::Embedded);
    // It lingers until the grace period ends: the switch did not wait for that.
    QVERIFY2(platform::isProcessAlive(first), "the switch waited for the previous program to end");
    // The window-closed mark shows the close request was handled by closing the window.
    QVERIFY(!shell.mark(QStringLiteral("1"), QStringLiteral("window-closed")).isEmpty());
    QVERIFY(shell.mark(QStringLiteral("1"), QStringLiteral("close-received")).toLongLong()
            <= shell.mark(QStringLiteral("2"), QStringLiteral("started-at")).toLongLong());
    QCOMPARE(shell.host->currentQuestion(), QStringLiteral("2"));
    QCOMPARE(shell.panel->findChildren<QWidget *>(QStringLiteral("QuestionWindow")).size(), 1);
    QVERIFY(!shell.host->busy());
    // Not left behind.
    QTRY_VERIFY_WITH_TIMEOUT(!platform::isProcessAlive(first), 10000);
}

// The same question again shares its row with the program ending: it starts
// only once that one has gone.
void TestQuestionHost::sameQuestionAgainWaitsForThePreviousToEnd()
{
    Shell shell;
    // Question 1 lingers after closing, with a 500 ms grace, so the second load of the same
    // question has to wait for the first process to end.
    shell.install(QStringLiteral("1"), {QStringLiteral("linger-after-close")});
    shell.host->setCloseGrace(500);
    QCOMPARE(shell.load(QStringLiteral("1")), Outcome::Embedded);
    const qint64 first = shell.pidOf(QStringLiteral("1"));
    QCOMPARE(shell.load(QStringLiteral("1")), Outcome::Embedded);
    // When the second load reports Embedded the first process has already gone, and the new pid
    // differs from it.
    QVERIFY(!platform::isProcessAlive(first));
    QVERIFY(shell.pidOf(QStringLiteral("1")) != first);
    QCOMPARE(shell.panel->findChildren<QWidget *>(QStringLiteral("QuestionWindow")).size(), 1);
}

void TestQuestionHost::launchFailure_data()
{
    // Nothing is installed in this test, so "4" has no program; "../4" is not a number and "" is
    // empty; each gives LaunchFailed.
    QTest::addColumn<QString>("th");
    QTest::newRow("no program") << "4";
    QTest::newRow("not a number") << "../4";
    QTest::newRow("empty") << "";
}

void TestQuestionHost::launchFailure()
{
    QFETCH(QString, th);
    Shell shell;
    QCOMPARE(shell.load(th), Outcome::LaunchFailed);
    // lastMessage is exactly the launch-failure text, and the host holds no container or handle
    // afterwards.
    QCOMPARE(shell.host->lastMessage(), QStringLiteral("调用试题失败！！！"));
    QVERIFY(!shell.host->busy());
    QVERIFY(!shell.host->container());
    QCOMPARE(shell.host->aa(), quintptr(0));
}

void TestQuestionHost::failedHandshake_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Outcome>("expected");
    // The first two rows never give the row a handle (NoHandle); the rest write a value that must
    // be refused (BadHandle): letters, a negative number, zero, a number too long to fit, a number
    // followed by text, and a well-formed number that names no existing window.
    QTest::newRow("never writes") << QStringList{"never-write"} << Outcome::NoHandle;
    QTest::newRow("exits before writing") << QStringList{"exit-before-handle"} << Outcome::NoHandle;
    QTest::newRow("letters") << QStringList{"garbage", "abc"} << Outcome::BadHandle;
    QTest::newRow("negative") << QStringList{"garbage", "-1"} << Outcome::BadHandle;
    QTest::newRow("zero") << QStringList{"garbage", "0"} << Outcome::BadHandle;
    QTest::newRow("30 digits") << QStringList{"garbage", QString(30, QLatin1Char('9'))} << Outcome::BadHandle;
    QTest::newRow("number then text") << QStringList{"garbage", "4194305; DROP TABLE sbsti"} << Outcome::BadHandle;
    QTest::newRow("no such window") << QStringList{"garbage", "536870911"} << Outcome::BadHandle;
}

void TestQuestionHost::failedHandshake()
{
    QFETCH(QStringList, arguments);
    QFETCH(Outcome, expected);
    Shell shell;
    shell.install(QStringLiteral("6"), arguments);
    // 1500 ms keeps the NoHandle rows short.
    shell.host->setWaitBound(1500);

    // A 50 ms timer counts ticks during load; a tick can only fire if the event loop runs while
    // the host waits.
    int ticks = 0;
    QTimer clock;
    connect(&clock, &QTimer::timeout, this, [&] { ++ticks; });
    clock.start(50);

    QCOMPARE(shell.load(QStringLiteral("6")), expected);
    QVERIFY(!shell.host->lastMessage().isEmpty());
    QVERIFY(!shell.host->busy());
    QVERIFY(!shell.host->container());
    QCOMPARE(shell.host->aa(), quintptr(0));
    // Checked only for never-write, where load lasts the whole bound.
    if (arguments.first() == QLatin1String("never-write"))
        QVERIFY2(ticks > 0, "the shell's event loop must run while it waits");
    // Given up on: the program does not stay behind.
    const qint64 pid = shell.pidOf(QStringLiteral("6"));
    // The program did start and record its pid before it was given up on.
    QVERIFY(pid > 0);
    QTRY_VERIFY(!platform::isProcessAlive(pid));
    // The table still holds nine rows after any of the written values.
    QCOMPARE(shell.fixture.count(QStringLiteral("1 = 1")), 9);

    // The next question works as usual.
    shell.install(QStringLiteral("7"));
    // A later question on the same host embeds as usual.
    QCOMPARE(shell.load(QStringLiteral("7")), Outcome::Embedded);
}

void TestQuestionHost::staleHandleIsNeverTaken()
{
    Shell shell;
    // An earlier run left a handle that now names a live window (here even
    // one of the shell's own).
    const QString stale = QString::number(shell.window.winId());
    auto leaveStale = [&] {
        // Written into row 5's jc as a bound parameter before the program starts.
        shell.fixture.bank().run(QStringLiteral("UPDATE sbsti SET jc = ? WHERE th = '5'"), {stale});
    };

    leaveStale();
    shell.install(QStringLiteral("5"), {QStringLiteral("never-write")});
    shell.host->setWaitBound(1000);
    // The program never writes, so only the stale value is in jc; the host must end with NoHandle
    // and not embed the stale window.
    QCOMPARE(shell.load(QStringLiteral("5")), Outcome::NoHandle);

    leaveStale();
    shell.install(QStringLiteral("5"));
    QCOMPARE(shell.load(QStringLiteral("5")), Outcome::Embedded);
    // With a normal program the host embeds the program's own window, not the stale one.
    QVERIFY(shell.host->aa() != stale.toULongLong());
    QCOMPARE(platform::windowProcessId(shell.host->aa()), shell.pidOf(QStringLiteral("5")));
}

void TestQuestionHost::foreignWindowIsRefused_data()
{
    QTest::addColumn<bool>("ownWindow");
    QTest::newRow("another program's window") << false;
    QTest::newRow("the shell's own window") << true;
}

void TestQuestionHost::foreignWindowIsRefused()
{
    QFETCH(bool, ownWindow);
    Shell shell;
    quintptr foreign = 0;
    qint64 outsider = 0;
    if (ownWindow) {
        // Either the panel's native window or a real window of question 8's program, started
        // outside the host.
        foreign = shell.panel->winId();
    } else {
        foreign = shell.startOutsider(QStringLiteral("8"));
        outsider = shell.pidOf(QStringLiteral("8"));
        QVERIFY(foreign != 0);
    }
    // Question 9's program writes that foreign window's number into its own row.
    shell.install(QStringLiteral("9"), {QStringLiteral("write-foreign-handle"), QString::number(foreign)});

    QCOMPARE(shell.load(QStringLiteral("9")), Outcome::ForeignWindow);
    QVERIFY(!shell.host->container());
    // The host ends question 9's program after refusing the window.
    QTRY_VERIFY(!platform::isProcessAlive(shell.pidOf(QStringLiteral("9"))));
    // The other window and its program are left alone.
    QVERIFY(platform::windowExists(foreign));
    if (outsider) {
        QVERIFY(platform::isProcessAlive(outsider));
        QVERIFY(shell.mark(QStringLiteral("8"), QStringLiteral("close-received")).isEmpty());
        // The outsider is ended by the test itself, as the host left it running.
        platform::killProcess(outsider);
    }
}

void TestQuestionHost::programIgnoringCloseIsEnded()
{
    Shell shell;
    // This program writes close-received but keeps running; after the 500 ms grace close() still
    // succeeds, because the host ends it.
    shell.install(QStringLiteral("2"), {QStringLiteral("ignore-close")});
    shell.host->setCloseGrace(500);
    QCOMPARE(shell.load(QStringLiteral("2")), Outcome::Embedded);
    const qint64 pid = shell.pidOf(QStringLiteral("2"));
    QVERIFY(shell.close());
    QVERIFY(!shell.mark(QStringLiteral("2"), QStringLiteral("close-received")).isEmpty());
    QVERIFY(!platform::isProcessAlive(pid));
    QVERIFY(!shell.host->container());
    QVERIFY(!shell.host->busy());
}

void TestQuestionHost::secondLoadDuringWaitIsBusy()
{
    Shell shell;
    shell.install(QStringLiteral("1"), {QStringLiteral("never-write")});
    shell.install(QStringLiteral("2"));
    shell.host->setWaitBound(1500);
    // Starts as Embedded, so a nested start that wrongly returned true would leave that value.
    Outcome nested = Outcome::Embedded;
    bool busyDuringWait = false;
    // Fires 200 ms into question 1's 1500 ms wait, while load is still inside it.
    QTimer::singleShot(200, this, [&] {
        busyDuringWait = shell.host->busy();
        nested = shell.host->start(QStringLiteral("2")) ? Outcome::Embedded : Outcome::Busy;
    });
    QCOMPARE(shell.load(QStringLiteral("1")), Outcome::NoHandle);
    QVERIFY(busyDuringWait);
    QCOMPARE(nested, Outcome::Busy);
    // The refused start never launched question 2's program: no started-at mark exists.
    QVERIFY(shell.mark(QStringLiteral("2"), QStringLiteral("started-at")).isEmpty());
}

void TestQuestionHost::closeDuringWaitCancels()
{
    Shell shell;
    shell.install(QStringLiteral("1"), {QStringLiteral("never-write")});
    // 300 ms into a wait bounded by the 20 s default, closeCurrent ends it with Cancelled instead
    // of NoHandle.
    QTimer::singleShot(300, this, [&] { shell.host->closeCurrent(); });
    QCOMPARE(shell.load(QStringLiteral("1")), Outcome::Cancelled);
    QVERIFY(!shell.host->busy());
    // The awaited program is ended too.
    QTRY_VERIFY(!platform::isProcessAlive(shell.pidOf(QStringLiteral("1"))));
}

void TestQuestionHost::closeWhilePreviousClosesStartsNothing()
{
    // The exam ends while the next question is still closing the last one.
    Shell shell;
    // Question 1 ignores close, so with an 800 ms grace load("2") is still closing it when
    // closeCurrent arrives at 200 ms.
    shell.install(QStringLiteral("1"), {QStringLiteral("ignore-close")});
    shell.install(QStringLiteral("2"));
    shell.host->setCloseGrace(800);
    QCOMPARE(shell.load(QStringLiteral("1")), Outcome::Embedded);
    QTimer::singleShot(200, this, [&] { shell.host->closeCurrent(); });
    QCOMPARE(shell.load(QStringLiteral("2")), Outcome::Cancelled);
    // The first goes on closing (it is killed after the grace), and that is all.
    QTRY_VERIFY(!shell.host->busy());
    QVERIFY(!shell.host->container());
    // Question 2's program was never started.
    QVERIFY(shell.mark(QStringLiteral("2"), QStringLiteral("started-at")).isEmpty());
    QVERIFY(!platform::isProcessAlive(shell.pidOf(QStringLiteral("1"))));
}

void TestQuestionHost::destroyedDuringWait()
{
    Shell shell;
    shell.install(QStringLiteral("1"), {QStringLiteral("never-write")});
    QSignalSpy finished(shell.host.get(), &QuestionHost::finished);
    // Started directly so the spy can check that finished is never emitted.
    QVERIFY(shell.host->start(QStringLiteral("1")));
    // The host is destroyed from a timer, inside its own wait.
    QTimer::singleShot(300, this, [&] { shell.host.reset(); });
    QTRY_VERIFY(!shell.host);
    QCOMPARE(finished.count(), 0); // a destroyed host reports to nobody
    // The awaited program still ends within 10 s.
    QTRY_VERIFY_WITH_TIMEOUT(!platform::isProcessAlive(shell.pidOf(QStringLiteral("1"))), 10000);
}

void TestQuestionHost::destroyedWhileEmbedded()
{
    Shell shell;
    shell.install(QStringLiteral("1"));
    QCOMPARE(shell.load(QStringLiteral("1")), Outcome::Embedded);
    const qint64 pid = shell.pidOf(QStringLiteral("1"));
    const quintptr handle = shell.host->aa();
    shell.host.reset();
    // Checked straight after the reset: destroying the host removes the embedded window from the
    // panel at once.
    QVERIFY(shell.panel->findChildren<QWidget *>(QStringLiteral("QuestionWindow")).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!platform::isProcessAlive(pid), 10000);
    // The program was asked to close, not only killed, and its window is gone.
    QVERIFY(!shell.mark(QStringLiteral("1"), QStringLiteral("close-received")).isEmpty());
    QVERIFY(!platform::windowExists(handle));
}

void TestQuestionHost::programExitingAfterWrite()
{
    Shell shell;
    // This program publishes its handle and then exits, so the window may already be gone when the
    // host checks it.
    shell.install(QStringLiteral("1"), {QStringLiteral("exit-after-write")});
    // Whichever the race gives: a clear outcome, never a crash or a hang.
    const Outcome outcome = shell.load(QStringLiteral("1"));
    QVERIFY2(outcome == Outcome::Embedded || outcome == Outcome::BadHandle,
             qPrintable(QString::number(int(outcome))));
    shell.install(QStringLiteral("2"));
    // A later question embeds as usual.
    QCOMPARE(shell.load(QStringLiteral("2")), Outcome::Embedded);
}

void TestQuestionHost::clickGivesFocusAndShellTakesItBack()
{
    // Real pointer clicks are sent through xdotool.
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed");
    Shell shell;
    // The window must be on screen before clicks can reach it.
    QVERIFY(QTest::qWaitForWindowExposed(&shell.window));
    // A program that never takes focus itself: only the shell can give it.
    shell.install(QStringLiteral("1"), {QStringLiteral("passive")});
    QCOMPARE(shell.load(QStringLiteral("1")), Outcome::Embedded);
    const quintptr handle = shell.host->aa();
    // The shell takes the keyboard back first, so the embedded window starts without focus.
    shell.window.activateWindow();
    shell.entry->setFocus();
    QTRY_VERIFY(platform::keyboardFocusWindow() != handle);

    // Moves the pointer to the global point and clicks button 1; returns xdotool's exit code, 0 on
    // success.
    auto click = [](const QPoint &global) {
        return QProcess::execute(QStringLiteral("xdotool"),
                                 {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                                  QStringLiteral("click"), QStringLiteral("1")});
    };
    // A click 200,150 inside the container must give the embedded window the keyboard.
    QCOMPARE(click(shell.host->container()->mapToGlobal(QPoint(200, 150))), 0);
    QTRY_COMPARE(platform::keyboardFocusWindow(), handle);

    // A click on the entry must take focus back to a window inside the shell and to the entry
    // itself.
    QCOMPARE(click(shell.entry->mapToGlobal(shell.entry->rect().center())), 0);
    QTRY_VERIFY(platform::keyboardFocusWindow() != handle);
    QTRY_VERIFY(platform::isWindowInside(platform::keyboardFocusWindow(), shell.window.winId()));
    QTRY_VERIFY(shell.entry->hasFocus());
}

QTEST_MAIN(TestQuestionHost)
#include "test_question_host.moc"
