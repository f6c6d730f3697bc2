// The sample question program against the question program contract: the
// handle in jc before the window shows, zt/ks for right answers, closing on
// request, ending with the shell, and surviving broken questions.
#include "DemoFolder.h"
#include "XInput.h"
#include "Task.h"
#include "data/Bank.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <memory>

using velmora::data::Bank;

namespace {

xcb_connection_t *xConnection()
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Asks with only_if_exists 0, so the atom is created if needed; without a reply the result is
// XCB_ATOM_NONE.
xcb_atom_t atom(const char *name)
{
    xcb_connection_t *c = xConnection();
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

// What a window manager (or the shell) sends to ask a window to close.
void sendDeleteWindow(quint32 window)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    // A WM_PROTOCOLS client message with format 32 whose first word is the WM_DELETE_WINDOW atom.
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With no event mask the event goes to the client that created the window; the flush sends it
    // at once.
    xcb_send_event(xConnection(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    xcb_flush(xConnection());
}

// XCB_MAP_STATE_UNMAPPED / UNVIEWABLE / VIEWABLE, or -1 when there is no such window.
int mapState(quint32 window)
{
    xcb_connection_t *c = xConnection();
    xcb_get_window_attributes_reply_t *reply = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    // -1 when the request fails, as for a window that does not exist.
    const int state = reply ? reply->map_state : -1;
    std::free(reply);
    return state;
}

// Sees every window mapped as a top-level window (a child of the root), on
// a connection of its own so that Qt does not take the events.
class TopLevelMapWatcher {
public:
    // A connection of its own to the default display, whose events Qt never reads.
    TopLevelMapWatcher() : m_connection(xcb_connect(nullptr, nullptr))
    {
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        // Substructure notify on the root reports map events only for the root's direct children,
        // that is for top-level windows.
        xcb_change_window_attributes(m_connection, screen->root, XCB_CW_EVENT_MASK, &mask);
        // A round trip, so the mask is in place before the test starts the program.
        xcb_aux_sync();
    }
    ~TopLevelMapWatcher() { xcb_disconnect(m_connection); }

    bool mapped(quint32 window)
    {
        // Drains every pending event on each call and keeps each mapped window, so repeated calls
        // add up.
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            // The mask strips the bit that marks an event as sent by a client.
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
                m_mapped << reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
            std::free(event);
        }
        return m_mapped.contains(window);
    }

private:
    // Waiting for a reply forces a round trip to the server.
    void xcb_aux_sync() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    xcb_connection_t *m_connection;
    QSet<quint32> m_mapped;
};

} // namespace

// One demo folder with its bank is built in initTestCase for the whole run; init clears the row
// fields before each test and cleanup ends every process started.
class TestSampleQuestion : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void handleBeforeShowing();
    void showsItselfWhenNotEmbedded();
    void answers_data();
    void answers();
    void cellEditingLeavesNoWarning();
    void closeRequestEndsEmbeddedProgram_data();
    void closeRequestEndsEmbeddedProgram();
    void endsWithTheShell();
    void brokenTaskFileStillPublishes_data();
    void brokenTaskFileStillPublishes();
    void missingRowOrBank_data();
    void missingRowOrBank();

private:
    // Each question has its own folder crvq/excel<th> under the demo folder.
    QString questionDir(int th) const { return m_dir.filePath(QStringLiteral("crvq/excel%1").arg(th)); }
    velmora::formula::Task task(int th) const;
    QString field(const QString &name, int th);
    void setRow(int th, const QString &dqwz, const QString &ks);
    QProcess *start(int th, const QStringList &args = {}, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());
    QProcess *startProgram(const QString &dir, const QStringList &args);
    // Waits for the row's jc to hold a decimal handle and returns it (0 when none came).
    quint32 waitForHandle(int th);
    void embed(quint32 handle);
    bool waitForLines(QProcess *process, int lines);
    void closeAndWait(QProcess *process, quint32 handle);

    QTemporaryDir m_dir;
    std::unique_ptr<Bank> m_bank;
    // Every process started is kept here so cleanup can end it; QPointer because cleanup checks
    // each entry before use.
    QList<QPointer<QProcess>> m_processes;
    // The container window that embed() builds; reset between questions.
    std::unique_ptr<QWidget> m_host;
};

void TestSampleQuestion::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(xConnection());
    // buildDemoFolder returns an empty string on success and a description of the problem
    // otherwise; 400 questions are built.
    const QString problem = velmora::test::buildDemoFolder(m_dir.path(), 400, true);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    m_bank = std::make_unique<Bank>(Bank::pathIn(m_dir.path()));
    m_bank->open();
}

void TestSampleQuestion::init()
{
    // Clears every row, so no handle or result from an earlier test is seen.
    m_bank->run(QStringLiteral("UPDATE sbsti SET jc = '', zt = '', ks = '', dqwz = '0'"));
}

void TestSampleQuestion::cleanup()
{
    for (const QPointer<QProcess> &process : m_processes) {
        // Anything still running is killed and given up to 5 s to finish before it is deleted.
        if (process && process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
        delete process.data();
    }
    m_processes.clear();
    m_host.reset();
}

velmora::formula::Task TestSampleQuestion::task(int th) const
{
    QString error;
    auto loaded = velmora::formula::loadTaskFile(QDir(questionDir(th)).filePath(QStringLiteral("task.ini")), &error);
    // qFatal because the function must return a Task.
    if (!loaded)
        qFatal("task file of question %d: %s", th, qPrintable(error));
    return *loaded;
}

QString TestSampleQuestion::field(const QString &name, int th)
{
    // Field names are fixed here, never input.
    return m_bank->scalar(QStringLiteral("SELECT %1 FROM sbsti WHERE th = ?").arg(name), {QString::number(th)}).toString();
}

void TestSampleQuestion::setRow(int th, const QString &dqwz, const QString &ks)
{
    // Also empties zt and jc, so waitForHandle can only see the handle the next program writes.
    m_bank->run(QStringLiteral("UPDATE sbsti SET dqwz = ?, ks = ?, zt = '', jc = '' WHERE th = ?"),
                 {dqwz, ks, QString::number(th)});
}

// Starts the crv launcher of any folder, including folders outside m_dir; stdout is kept apart
// from stderr so output lines can be counted.
QProcess *TestSampleQuestion::startProgram(const QString &dir, const QStringList &args)
{
    auto *process = new QProcess;
    m_processes << process;
    process->setProcessChannelMode(QProcess::SeparateChannels);
    // The launcher, as the shell starts it.
    process->start(QDir(dir).filePath(QStringLiteral("crv")), args);
    return process;
}

// Question-numbered start with an optional environment; endsWithTheShell uses it to pass the
// shell's pid.
QProcess *TestSampleQuestion::start(int th, const QStringList &args, const QProcessEnvironment &env)
{
    auto *process = new QProcess;
    m_processes << process;
    process->setProcessEnvironment(env);
    process->start(QDir(questionDir(th)).filePath(QStringLiteral("crv")), args);
    return process;
}

quint32 TestSampleQuestion::waitForHandle(int th)
{
    // Matches only a positive decimal without a leading zero: empty, "0", negative or non-digit
    // values keep the loop polling.
    static const QRegularExpression decimal(QStringLiteral("^[1-9][0-9]*$"));
    QString jc;
    // 1000 polls 10 ms apart, plus the time of each query.
    for (int i = 0; i < 1000; ++i) { // at most about 10 s
        jc = field(QStringLiteral("jc"), th);
        if (decimal.match(jc).hasMatch())
            return jc.toUInt();
        QTest::qWait(10);
    }
    return 0;
}

void TestSampleQuestion::embed(quint32 handle)
{
    // As the shell does: the foreign window in a container of our own.
    m_host = std::make_unique<QWidget>();
    m_host->resize(817, 639);
    // Wraps the program's window as a QWindow, which createWindowContainer then places in m_host
    // at the shell's practice size.
    QWindow *foreign = QWindow::fromWinId(WId(handle));
    QVERIFY(foreign);
    QWidget *container = QWidget::createWindowContainer(foreign, m_host.get());
    container->setGeometry(0, 0, 817, 639);
    m_host->show();
    // Returns once the host window is exposed; the embedded window is mapped after that.
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
}

bool TestSampleQuestion::waitForLines(QProcess *process, int lines)
{
    for (int i = 0; i < 1500; ++i) { // at most about 15 s
        process->waitForReadyRead(10);
        // peek does not consume, so callers can still read all of the output afterwards; newlines
        // are counted in the first 64 KiB.
        if (process->peek(1 << 16).count('\n') >= lines)
            return true;
        // A process that has exited is checked once more on what it left buffered.
        if (process->state() == QProcess::NotRunning)
            return process->peek(1 << 16).count('\n') >= lines;
    }
    return false;
}

void TestSampleQuestion::closeAndWait(QProcess *process, quint32 handle)
{
    sendDeleteWindow(handle);
    // The program must exit within 10 s of the request, and normally rather than by a crash.
    QTRY_VERIFY_WITH_TIMEOUT(process->state() == QProcess::NotRunning, 10000);
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
}

void TestSampleQuestion::handleBeforeShowing()
{
    // Published while the window is still unmapped: the shell embeds a
    // window that never appeared on the desktop.
    TopLevelMapWatcher topLevel;
    QProcess *process = start(3);
    const quint32 handle = waitForHandle(3);
    QVERIFY(handle);
    // After 300 ms the window must still be unmapped: the program does not show itself while a
    // shell may still embed it.
    QTest::qWait(300); // a shell busy for a moment before it embeds
    QCOMPARE(mapState(handle), int(XCB_MAP_STATE_UNMAPPED));
    embed(handle);
    // Embedding maps it, and the root never saw it mapped as a top-level window.
    QTRY_COMPARE_WITH_TIMEOUT(mapState(handle), int(XCB_MAP_STATE_VIEWABLE), 10000);
    QVERIFY(!topLevel.mapped(handle));
    closeAndWait(process, handle);
    QCOMPARE(field(QStringLiteral("jc"), 3), QString()); // no stale handle left behind
}

void TestSampleQuestion::showsItselfWhenNotEmbedded()
{
    TopLevelMapWatcher topLevel;
    QProcess *process = start(4);
    const quint32 handle = waitForHandle(4);
    QVERIFY(handle);
    // Left alone, the program maps its window within 15 s, and the root sees that map.
    QTRY_COMPARE_WITH_TIMEOUT(mapState(handle), int(XCB_MAP_STATE_VIEWABLE), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(topLevel.mapped(handle), 5000);
    closeAndWait(process, handle);
}

void TestSampleQuestion::answers_data()
{
    // dqwz is written to the row before the start and ksBefore is its ks value; zt and ks are the
    // row values expected after the answers.
    QTest::addColumn<QString>("dqwz");
    QTest::addColumn<QString>("ksBefore");
    QTest::addColumn<QStringList>("answers"); // "right" / "wrong": the task's model answer or a wrong one
    QTest::addColumn<QString>("zt");
    QTest::addColumn<QString>("ks");

    const QStringList right{QStringLiteral("right")};
    const QStringList wrong{QStringLiteral("wrong")};
    const QStringList rightThenWrong{QStringLiteral("right"), QStringLiteral("wrong")};
    // The practice rows (dqwz "0", also with spaces) expect zt set by a right answer and kept
    // after a later wrong one; the exam rows (dqwz "2") expect ks "1" from a right answer, an
    // earlier "1" kept by a wrong one, and a right answer followed by a wrong one ending with an
    // empty ks.
    QTest::newRow("practice right") << "0" << "" << right << "已完成" << "";
    QTest::newRow("practice, mode with spaces") << " 0 " << "" << right << "已完成" << "";
    QTest::newRow("practice wrong") << "0" << "" << wrong << "" << "";
    QTest::newRow("practice right then wrong") << "0" << "" << rightThenWrong << "已完成" << "";
    QTest::newRow("exam right") << "2" << "" << right << "" << "1";
    QTest::newRow("exam wrong") << "2" << "" << wrong << "" << "";
    QTest::newRow("exam wrong keeps an earlier right answer") << "2" << "1" << wrong << "" << "1";
    QTest::newRow("exam right then spoilt") << "2" << "1" << rightThenWrong << "" << "";
}

void TestSampleQuestion::answers()
{
    QFETCH(QString, dqwz);
    QFETCH(QString, ksBefore);
    QFETCH(QStringList, answers);
    QFETCH(QString, zt);
    QFETCH(QString, ks);

    // Several kinds of task: sums, IF texts, joins, ROUND.
    for (int th : {12, 57, 133, 222}) {
        const velmora::formula::Task t = task(th);
        setRow(th, dqwz, ksBefore);
        QStringList args;
        for (const QString &answer : answers)
            args << QStringLiteral("--answer") << (answer == QLatin1String("right") ? t.answer : QStringLiteral("=1/0"));
        QProcess *process = start(th, args);
        const quint32 handle = waitForHandle(th);
        QVERIFY2(handle, qPrintable(QString::number(th)));
        embed(handle);
        // The program prints one line per --answer, "answer N: right" or "answer N: wrong"; the
        // lines are waited for before the row is read.
        QVERIFY2(waitForLines(process, int(answers.size())), qPrintable(QString::number(th)));
        const QStringList lines = QString::fromUtf8(process->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        for (int i = 0; i < answers.size(); ++i)
            QCOMPARE(lines.value(i), QStringLiteral("answer %1: %2").arg(i + 1).arg(answers[i]));

        QCOMPARE(field(QStringLiteral("zt"), th), zt);
        QCOMPARE(field(QStringLiteral("ks"), th), ks);
        closeAndWait(process, handle);
        // Read again after closing: closing does not change the results.
        QCOMPARE(field(QStringLiteral("zt"), th), zt);
        QCOMPARE(field(QStringLiteral("ks"), th), ks);
        m_host.reset();
    }
}

// Entries typed into the sheet and ended by Enter and by an arrow key, as
// a candidate does: the program says nothing on its error output.
void TestSampleQuestion::cellEditingLeavesNoWarning()
{
    namespace xinput = velmora::test::xinput;
    // A question answered by an entry in one cell.
    int th = 51;
    // Scans from 51 for the first task that is not an operation and whose answer does not begin
    // with '@'; 400 is the size of the demo folder.
    while (th < 400 && (task(th).isOperation() || task(th).answer.startsWith(u'@')))
        ++th;
    const velmora::formula::Task t = task(th);
    QVERIFY(!t.isOperation());
    setRow(th, QStringLiteral("0"), QString());
    QProcess *process = start(th);
    const quint32 handle = waitForHandle(th);
    QVERIFY(handle);
    embed(handle);
    QTRY_COMPARE_WITH_TIMEOUT(mapState(handle), int(XCB_MAP_STATE_VIEWABLE), 10000);
    xinput::settle(300); // drawn

    // Into the sheet, an entry ended by an arrow, then the answer ended by Enter.
    xinput::clickAt(m_host->mapToGlobal(QPoint(400, 450)));
    // No window manager gives an embedded window the keyboard: as the shell does.
    QVERIFY(velmora::platform::giveKeyboardFocus(handle));
    xinput::settle(100);
    // Ctrl+Home to the first cell, twelve rows down, an entry of "7" ended by an arrow key.
    xinput::key(XK_Home, Qt::ControlModifier);
    for (int i = 0; i < 12; ++i)
        xinput::key(XK_Down);
    xinput::type(QStringLiteral("7"));
    xinput::key(XK_Down);
    // Back to the first cell, then target.column steps right and target.row steps down before the
    // answer is typed and ended with Enter.
    xinput::key(XK_Home, Qt::ControlModifier);
    for (int i = 0; i < t.target.column; ++i)
        xinput::key(XK_Right);
    for (int i = 0; i < t.target.row; ++i)
        xinput::key(XK_Down);
    xinput::type(t.answer);
    xinput::key(XK_Return);
    xinput::shot(QStringLiteral("sample-editing"));
    // A right entry sets zt to the done text within 10 s.
    QTRY_COMPARE_WITH_TIMEOUT(field(QStringLiteral("zt"), th), QStringLiteral("已完成"), 10000);

    closeAndWait(process, handle);
    const QString errors = QString::fromLocal8Bit(process->readAllStandardError());
    // Nothing on stderr may mention closeEditor.
    QVERIFY2(!errors.contains(QLatin1String("closeEditor")), qPrintable(errors));
    m_host.reset();
}

void TestSampleQuestion::closeRequestEndsEmbeddedProgram_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("embedded and shown") << true;
    QTest::newRow("before it showed") << false; // the candidate moved on at once
}

void TestSampleQuestion::closeRequestEndsEmbeddedProgram()
{
    QFETCH(bool, shown);
    QProcess *process = start(5);
    const quint32 handle = waitForHandle(5);
    QVERIFY(handle);
    // Only the first row embeds and waits for the window to show; the second asks a never-shown
    // window to close.
    if (shown) {
        embed(handle);
        QTRY_COMPARE_WITH_TIMEOUT(mapState(handle), int(XCB_MAP_STATE_VIEWABLE), 10000);
    }
    closeAndWait(process, handle);
    // The close request must end the program with exit code 0.
    QCOMPARE(process->exitCode(), 0);
}

void TestSampleQuestion::endsWithTheShell()
{
    QProcess shell;
    // The pid of this sleep process is handed to the program as VELMORA_SHELL_PID.
    shell.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    QVERIFY(shell.waitForStarted(5000));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELMORA_SHELL_PID"), QString::number(shell.processId()));
    QProcess *process = start(6, {}, env);
    const quint32 handle = waitForHandle(6);
    QVERIFY(handle);
    embed(handle);
    QVERIFY(process->state() == QProcess::Running); // the shell is alive: it keeps running

    // Once that process is gone, the program must exit normally within 10 s.
    shell.kill();
    QVERIFY(shell.waitForFinished(5000));
    QTRY_VERIFY_WITH_TIMEOUT(process->state() == QProcess::NotRunning, 10000);
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
}

void TestSampleQuestion::brokenTaskFileStillPublishes_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    // The rows cover no file, unreadable bytes, bytes that are not UTF-8, a task without target
    // and cells outside the grid.
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("garbage") << QByteArray("this is not a task\n\x01\x02");
    QTest::newRow("not utf-8") << QByteArray("[task]\ntext=\xc0\xc1\xfe\ntarget=B2\nexpect=1\n");
    QTest::newRow("no target") << QByteArray("[task]\nexpect=1\n[cells]\nA1=1\n");
    QTest::newRow("cells beyond the grid") << QByteArray("[task]\ntarget=A65537\nexpect=1\n[cells]\nIW1=5\n");
}

void TestSampleQuestion::brokenTaskFileStillPublishes()
{
    QFETCH(QByteArray, content);
    const int th = 300;
    const QString path = QDir(questionDir(th)).filePath(QStringLiteral("task.ini"));
    // Removes the demo's file first; the file is only rewritten when the row has content.
    QFile::remove(path);
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    setRow(th, QStringLiteral("0"), QString());
    QProcess *process = start(th, {QStringLiteral("--answer"), QStringLiteral("1")});
    const quint32 handle = waitForHandle(th);
    QVERIFY(handle);
    embed(handle);
    // Even with a broken task the program publishes its handle, prints a line for the answer and
    // keeps running, while zt stays empty.
    QVERIFY(waitForLines(process, 1));
    QVERIFY(process->state() == QProcess::Running);
    QCOMPARE(field(QStringLiteral("zt"), th), QString());
    closeAndWait(process, handle);
}

void TestSampleQuestion::missingRowOrBank_data()
{
    QTest::addColumn<QString>("bank");
    QTest::newRow("no row") << "demo";
    QTest::newRow("no bank") << "none";
    QTest::newRow("not a database") << "garbage";
}

void TestSampleQuestion::missingRowOrBank()
{
    QFETCH(QString, bank);
    // A folder of its own: a bank that lacks the question, none, or junk.
    QTemporaryDir other;
    QVERIFY(other.isValid());
    const QString bankPath = Bank::pathIn(other.path());
    const QByteArray junk(4096, 'x');
    // "demo" builds a ten-question folder with no row for question 99; "garbage" writes 4096 'x'
    // bytes where the bank belongs; "none" leaves no bank at all.
    if (bank == QLatin1String("demo")) {
        const QString problem = velmora::test::buildDemoFolder(other.path(), 10, false);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    } else if (bank == QLatin1String("garbage")) {
        QVERIFY(QDir().mkpath(QFileInfo(bankPath).absolutePath()));
        QFile file(bankPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(junk);
    }
    const QString dir = other.filePath(QStringLiteral("crvq/excel99"));
    QVERIFY(QDir().mkpath(dir));
    // The folder gets a copy of question 1's launcher and a link to the sample program at
    // crvq/velmora-question.
    QVERIFY(QFile::copy(QDir(questionDir(1)).filePath(QStringLiteral("crv")), QDir(dir).filePath(QStringLiteral("crv"))));
    QVERIFY(QFile::link(velmora::test::sampleQuestionProgram(), other.filePath(QStringLiteral("crvq/velmora-question"))));

    // With --print-handle the first stdout line is "handle N", followed by the answer line, so two
    // lines are awaited.
    QProcess *process = startProgram(dir, {QStringLiteral("--print-handle"), QStringLiteral("--answer"), QStringLiteral("1")});
    QVERIFY(waitForLines(process, 2));
    const QString output = QString::fromUtf8(process->readAllStandardOutput());
    QVERIFY2(output.startsWith(QStringLiteral("handle ")), qPrintable(output));
    QVERIFY(process->state() == QProcess::Running);
    // The handle is the second word of the first line.
    const quint32 handle = output.section(u'\n', 0, 0).section(u' ', 1).toUInt();
    QVERIFY(handle);
    closeAndWait(process, handle);
    if (bank == QLatin1String("demo")) {
        Bank demo(bankPath);
        demo.open();
        // With a bank lacking the row, no row gains a jc or zt value.
        QCOMPARE(demo.count(QStringLiteral("SELECT count(*) FROM sbsti WHERE jc <> '' OR zt <> ''")), 0);
    } else if (bank == QLatin1String("garbage")) {
        QFile file(bankPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A bank file that is not a database is left byte for byte as it was.
        QCOMPARE(file.readAll(), junk); // left as it was
    } else {
        // When there is no bank, none is created.
        QVERIFY(!QFile::exists(bankPath)); // never creates a bank
    }
}

QTEST_MAIN(TestSampleQuestion)
#include "test_sample_question.moc"
