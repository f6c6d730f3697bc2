// The practice viewer with real windows and the fake question program:
// every page embeds its question at 817 x 639 in Pnl_Problem_Lx, the
// previous program is closed first, a page change waits without freezing and
// refuses other changes meanwhile, a failed change leaves the viewer usable,
// and leaving ends the program.
#include "FakeQuestion.h"
#include "FixtureBank.h"

#include "platform/Platform.h"
#include "host/QuestionHost.h"
#include "practice/TFrm_Problem.h"
#include "ui/MessageBox.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using velmora::host::QuestionHost;
using velmora::ui::MessageBox;
namespace platform = velmora::platform;

namespace {
// Message text the viewer records when a question program cannot be started or its window never
// arrives; one test compares the whole record with it, another only the first line, because more
// text follows there.
const QString kLaunchFailed = QStringLiteral("调用试题失败！！！");
}

// Each slot gets a fresh fixture folder from init and loses the viewer and folder again in
// cleanup, so no program, row or recorded message carries over from one test to the next.
class TestPracticeViewerX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void embedsEachPageInTheHost();
    void pageChangeClosesThePreviousProgram();
    void waitKeepsPaintingAndRefusesOtherChanges();
    void failuresLeaveTheViewerUsable();
    void pagesThroughTheListItWasGiven();
    void leavingEndsTheProgram_data();
    void leavingEndsTheProgram();

private:
    // Builds a viewer over the given question numbers with `start` as a 1-based position
    // (open({"1","2","3","4","5"}, 2) shows question "2") and returns only after the first
    // pageChanged, so each test begins with a page already shown; a QVERIFY failing here leaves
    // only this helper, not the calling test.
    void open(const QStringList &ths, int start);
    // Runs one page change by `action`; returns whether it embedded.
    bool change(const std::function<void()> &action);
    template <class T>
    T *find(const QString &name)
    {
        // qFatal rather than QVERIFY because the helper must return a pointer: a missing control
        // stops the run instead of handing a null widget to the caller.
        T *widget = m_viewer->findChild<T *>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }
    QPushButton *button(const QString &name) { return find<QPushButton>(name); }
    // Reads the "pid" mark the fake program writes in its question folder; with no mark the
    // conversion gives 0, which the tests use to show that a question's program never started.
    qint64 pidOf(const QString &th) { return fakeQuestionMark(m_folder->path(), th, "pid").toLongLong(); }
    // True once the fake program has written a "close-received" mark of any content.
    bool askedToClose(const QString &th) { return !fakeQuestionMark(m_folder->path(), th, "close-received").isEmpty(); }
    QString text() { return find<QTextEdit>("RichEdit1")->toPlainText(); }

    std::unique_ptr<FixtureFolder> m_folder;
    // A QPointer, so the delete in cleanup does nothing when the viewer has already destroyed
    // itself, and leavingEndsTheProgram can wait for it to turn null.
    QPointer<TFrm_Problem> m_viewer;
};

void TestPracticeViewerX11::initTestCase()
{
    // Embedding needs real X11 windows; under any other platform the run fails here once instead
    // of in every test.
    QVERIFY2(QGuiApplication::platformName() == "xcb", "needs an X display (run under xvfb-run)");
}

void TestPracticeViewerX11::init()
{
    // Nine rows, each with dqwz set to "2"; embedsEachPageInTheHost counts all nine back at '0'
    // after opening.
    m_folder = std::make_unique<FixtureFolder>();
    for (int i = 1; i <= 9; ++i) {
        const QString th = QString::number(i);
        m_folder->addQuestion(th, QStringLiteral("第%1题的要求").arg(i), QStringLiteral("第一章"), {{"dqwz", "2"}});
        // Every question gets a fake program, so any page can be launched unless a test replaces
        // or removes one.
        installFakeQuestion(m_folder->path(), th);
    }
    // Called only after every row and program is in place.
    m_folder->activate();
    // Message boxes are recorded instead of shown, so nothing blocks and tests read the texts with
    // takeRecorded, which also empties the record.
    MessageBox::setRecording(true);
}

void TestPracticeViewerX11::cleanup()
{
    // The viewer goes first, while the fixture folder its programs run from still exists.
    delete m_viewer.data();
    MessageBox::setRecording(false);
    m_folder.reset();
}

void TestPracticeViewerX11::open(const QStringList &ths, int start)
{
    m_viewer = new TFrm_Problem;
    m_viewer->Problem_type = 1;
    m_viewer->setQuestionList(ths, start, QStringLiteral("第1章  第一章"));
    m_viewer->move(20, 20);
    // The spy exists before show(), so the page change that showing starts is caught; up to 30 s
    // are allowed for the first program to embed.
    QSignalSpy changed(m_viewer.data(), &TFrm_Problem::pageChanged);
    m_viewer->show();
    QVERIFY(changed.wait(30000));
}

bool TestPracticeViewerX11::change(const std::function<void()> &action)
{
    // Created before `action` runs, so a pageChanged emitted inside the action itself is still
    // counted.
    QSignalSpy changed(m_viewer.data(), &TFrm_Problem::pageChanged);
    action();
    // After 30 s with no pageChanged the change counts as not embedded.
    if (!QTest::qWaitFor([&] { return changed.count() > 0; }, 30000))
        return false;
    // Only the first emission is read; its second argument is the embedded flag.
    return changed.at(0).at(1).toBool();
}

void TestPracticeViewerX11::embedsEachPageInTheHost()
{
    // Opening at position 2 of five numbers shows question "2".
    open({"1", "2", "3", "4", "5"}, 2);
    // Opening sets dqwz to '0' on all nine rows, not only on the five listed.
    QCOMPARE(m_folder->count("dqwz = '0'"), 9);
    QVERIFY(MessageBox::takeRecorded().isEmpty());

    QuestionHost *host = m_viewer->questionHost();
    // The panel must be visible after a successful embed; failuresLeaveTheViewerUsable checks it
    // hidden after a failed one.
    QWidget *panel = find<QWidget>("Pnl_Problem_Lx");
    QVERIFY(panel->isVisible());
    QWidget *container = host->container();
    QVERIFY(container);
    // The container sits directly in Pnl_Problem_Lx at the fixed practice size.
    QCOMPARE(container->parentWidget(), panel);
    QCOMPARE(container->geometry(), QRect(0, 0, 817, 639));
    // The embedded X window lies inside the viewer's own window and belongs to the process the
    // fake program for question "2" recorded.
    QVERIFY(platform::isWindowInside(host->aa(), m_viewer->winId()));
    QCOMPARE(platform::windowProcessId(host->aa()), pidOf("2"));
    // The handle is taken and emptied again.
    QCOMPARE(m_folder->field("2", "jc").toString(), QString());

    // The requirement text appears behind two leading spaces; Label6 shows the 1-based position
    // and Label8 the length of the list.
    QCOMPARE(text(), QStringLiteral("  第2题的要求"));
    QCOMPARE(find<QLabel>("Label6")->text(), QStringLiteral("2"));
    QCOMPARE(find<QLabel>("Label8")->text(), QStringLiteral("5"));
}

void TestPracticeViewerX11::pageChangeClosesThePreviousProgram()
{
    // Starting at position 1 makes the first "上一题" click hit the start of the list.
    open({"1", "2", "3", "4", "5"}, 1);
    const qint64 first = pidOf("1");
    QVERIFY(first > 0);

    // On the first question "上一题" only says so; the program stays.
    button("Btn_prior")->click();
    // The refusal only records a message: the same program, by pid, stays embedded and is not
    // asked to close.
    QCOMPARE(MessageBox::takeRecorded(), QStringList{QStringLiteral("已经是第一题")});
    QCOMPARE(m_viewer->questionHost()->programPid(), first);
    QVERIFY(!askedToClose("1"));

    // By the time the change reports success, question 1's program has been asked to close and has
    // exited.
    QVERIFY(change([&] { button("btn_next")->click(); }));
    QVERIFY(askedToClose("1"));
    QVERIFY(!platform::isProcessAlive(first));
    QCOMPARE(m_viewer->questionHost()->currentQuestion(), QStringLiteral("2"));

    // Dy_panelN jumps straight to position N, here from 2 to 5, closing question 2's program on
    // the way.
    QVERIFY(change([&] { button("Dy_panel5")->click(); }));
    QVERIFY(askedToClose("2"));
    QCOMPARE(m_viewer->questionHost()->programPid(), pidOf("5"));
    QCOMPARE(text(), QStringLiteral("  第5题的要求"));
    // Clicked directly rather than through change, since past the last position it only records a
    // message.
    button("btn_next")->click();
    QCOMPARE(MessageBox::takeRecorded(), QStringList{QStringLiteral("已经是最后一题")});

    // Back from position 5, so CurrentPage is 4.
    QVERIFY(change([&] { button("Btn_prior")->click(); }));
    QCOMPARE(m_viewer->CurrentPage, 4);
    // One question window at a time.
    QCOMPARE(find<QWidget>("Pnl_Problem_Lx")->findChildren<QWidget *>("QuestionWindow").size(), 1);
    // A successful run of changes leaves no message behind.
    QVERIFY(MessageBox::takeRecorded().isEmpty());
}

void TestPracticeViewerX11::waitKeepsPaintingAndRefusesOtherChanges()
{
    // Question 2's program is replaced by one that never writes its handle; with the wait bound at
    // 1500 ms the change to page 2 fails after about that long.
    installFakeQuestion(m_folder->path(), "2", {"never-write"});
    open({"1", "2", "3", "4"}, 1);
    m_viewer->questionHost()->setWaitBound(1500);

    bool checkedDuringWait = false;
    QString pageShownDuringWait;
    QString gridShownDuringWait;
    // Fires 400 ms into the 1500 ms wait, from the event loop that the wait keeps running, so
    // everything in the lambda happens in the middle of the change.
    QTimer::singleShot(400, m_viewer.data(), [&] {
        // The event loop runs: the new position is on screen already, in
        // the text and in the grid.
        checkedDuringWait = m_viewer->if_exit == 0;
        // Label6 already reads "2" while the program for page 2 is still awaited.
        pageShownDuringWait = find<QLabel>("Label6")->text();
        // Collects the numbers of grid buttons whose "current" property is set; only "2" may
        // appear.
        for (int i = 1; i <= 4; ++i) {
            if (button(QStringLiteral("Dy_panel%1").arg(i))->property("current").toBool())
                gridShownDuringWait += QString::number(i);
        }
        // Four other change requests made during the wait; each must be refused: CurrentPage stays
        // 2 and the programs of questions 3 and 4 never start, so their pid marks stay empty.
        button("Dy_panel3")->click();
        button("btn_next")->click();
        button("Btn_prior")->click();
        m_viewer->gotoPage(4);
    });
    // Fails because the handle never arrives within the bound.
    QVERIFY(!change([&] { button("btn_next")->click(); }));
    QVERIFY(checkedDuringWait);
    QCOMPARE(pageShownDuringWait, QStringLiteral("2"));
    QCOMPARE(gridShownDuringWait, QStringLiteral("2"));
    QCOMPARE(m_viewer->CurrentPage, 2);
    for (const char *th : {"3", "4"})
        QCOMPARE(pidOf(th), 0);

    // The program that never answered is reported and ended.
    const QStringList shown = MessageBox::takeRecorded();
    // Exactly one message for the failed change, whose first line is the launch-failure text and
    // which goes on after a newline.
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().startsWith(kLaunchFailed + "\n"), qPrintable(shown.first()));
    // Waited for, because the unanswering program is ended after the change has reported.
    QTRY_VERIFY(!platform::isProcessAlive(pidOf("2")));
    // After the failure the question panel is hidden.
    QVERIFY(!find<QWidget>("Pnl_Problem_Lx")->isVisible());

    // The guard is free again: the next click embeds.
    QVERIFY(change([&] { button("btn_next")->click(); }));
    // The failed page still counts as the current one, so the next click goes from 2 to 3.
    QCOMPARE(m_viewer->CurrentPage, 3);
    QVERIFY(find<QWidget>("Pnl_Problem_Lx")->isVisible());
}

void TestPracticeViewerX11::failuresLeaveTheViewerUsable()
{
    // Without its crv launcher, question 4's program cannot start.
    QFile::remove(questionFolder(m_folder->path(), "4") + "/crv");
    open({"1", "2", "3", "4", "5", "6"}, 3);
    // Question 3's pid, taken while it is embedded, to check that the failed change still ends it.
    const qint64 third = pidOf("3");

    // No program: the text and position stay, the grid moves, the host hides.
    QVERIFY(!change([&] { button("btn_next")->click(); }));
    QCOMPARE(MessageBox::takeRecorded(), QStringList{kLaunchFailed});
    // CurrentPage has moved to the failed position 4, while the text and Label6 still show
    // question 3.
    QCOMPARE(m_viewer->CurrentPage, 4);
    QCOMPARE(text(), QStringLiteral("  第3题的要求"));
    QCOMPARE(find<QLabel>("Label6")->text(), QStringLiteral("3"));
    QVERIFY(!find<QWidget>("Pnl_Problem_Lx")->isVisible());
    // The previous program is ended even though no new one replaced it.
    QVERIFY(!platform::isProcessAlive(third));

    QVERIFY(change([&] { button("btn_next")->click(); }));
    // From the failed position 4 the next click reaches 5, not 4 again.
    QCOMPARE(m_viewer->CurrentPage, 5);
    QCOMPARE(text(), QStringLiteral("  第5题的要求"));
    QCOMPARE(find<QLabel>("Label6")->text(), QStringLiteral("5"));
    const qint64 fifth = pidOf("5");

    // A bank that fails in the middle of a change: shown, the question
    // program is not left running hidden, and the next change works.
    m_folder->bank().run("ALTER TABLE sbsti RENAME TO sbsti_away");
    QVERIFY(!change([&] { button("btn_next")->click(); }));
    // One message is recorded; its text is not compared.
    QCOMPARE(MessageBox::takeRecorded().size(), 1);
    // Polled, because question 5's program is asked to close and ends after the change has
    // reported.
    QTRY_VERIFY(askedToClose("5"));
    QTRY_VERIFY(!platform::isProcessAlive(fifth));
    m_folder->bank().run("ALTER TABLE sbsti_away RENAME TO sbsti");
    // Dy_panel2 jumps back to position 2, which in this list is question "2".
    QVERIFY(change([&] { button("Dy_panel2")->click(); }));
    QCOMPARE(m_viewer->questionHost()->currentQuestion(), QStringLiteral("2"));
    QVERIFY(MessageBox::takeRecorded().isEmpty());
}

void TestPracticeViewerX11::pagesThroughTheListItWasGiven()
{
    // A filtered or searched list: position n is the n-th number handed over.
    open({"7", "2", "9"}, 2);
    // Position 2 of {"7","2","9"} is question "2", not the second question of the bank.
    QCOMPARE(m_viewer->questionHost()->currentQuestion(), QStringLiteral("2"));
    QCOMPARE(text(), QStringLiteral("  第2题的要求"));
    // Label8 shows the list's length, 3.
    QCOMPARE(find<QLabel>("Label8")->text(), QStringLiteral("3"));
    // The grid has one button per list entry, so no Dy_panel4 exists.
    QVERIFY(!m_viewer->findChild<QPushButton *>("Dy_panel4"));

    // Rows are read again at each change: what changed meanwhile shows.
    m_folder->bank().run(QStringLiteral("UPDATE sbsti SET ti = '改过的要求', sc = '1' WHERE th = '9'"));
    QVERIFY(change([&] { button("btn_next")->click(); }));
    QCOMPARE(m_viewer->questionHost()->currentQuestion(), QStringLiteral("9"));
    QCOMPARE(text(), QStringLiteral("  改过的要求"));
    // The sc value '1' shows as the button caption "已收藏".
    QCOMPARE(button("Btn_Sc_Problem")->text(), QStringLiteral("已收藏"));
    QVERIFY(change([&] { button("Dy_panel1")->click(); }));
    // Dy_panel1 is position 1, question "7"; question 1's program never ran, so its pid mark stays
    // empty.
    QCOMPARE(m_viewer->questionHost()->currentQuestion(), QStringLiteral("7"));
    QCOMPARE(pidOf("1"), 0);
}

void TestPracticeViewerX11::leavingEndsTheProgram_data()
{
    // The embedded row leaves from a page already shown; the other leaves while the next page's
    // handle is still awaited.
    QTest::addColumn<bool>("duringWait");
    QTest::newRow("embedded") << false;
    QTest::newRow("while waiting for the handle") << true;
}

void TestPracticeViewerX11::leavingEndsTheProgram()
{
    QFETCH(bool, duringWait);
    // Question 2 never writes its handle, so the change to page 2 is still waiting when Btn_Exit
    // is clicked.
    if (duringWait)
        installFakeQuestion(m_folder->path(), "2", {"never-write"});
    open({"1", "2", "3"}, 1);
    // A 20 s bound keeps the wait alive well past the 800 ms timer.
    m_viewer->questionHost()->setWaitBound(20000);
    qint64 pid = pidOf("1");
    if (duringWait) {
        // By 800 ms question 2's program has started and written its pid, so that is the process
        // checked below.
        QTimer::singleShot(800, m_viewer.data(), [&] {
            pid = pidOf("2");
            button("Btn_Exit")->click();
        });
        // Returns at once; the candidate leaves while the program is awaited.
        button("btn_next")->click();
    } else {
        button("Btn_Exit")->click();
    }
    // In either row a real process was recorded: question 1 embedded, or question 2 awaited.
    QVERIFY(pid > 0);
    // Btn_Exit destroys the viewer; the QPointer turns null once that has happened.
    QTRY_VERIFY(m_viewer.isNull());
    // The program must end within 10 s of leaving.
    QTRY_VERIFY_WITH_TIMEOUT(!platform::isProcessAlive(pid), 10000);
    // Leaving during a wait records no launch-failure message.
    QVERIFY(MessageBox::takeRecorded().isEmpty());
}

QTEST_MAIN(TestPracticeViewerX11)
#include "test_practice_viewer_x11.moc"
