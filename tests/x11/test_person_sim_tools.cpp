// The 工具 menu as a candidate works it, through the X server: 保护工作表
// with its password typed twice (a mismatch told and typed again), 撤销工作表保护,
// 保护工作簿, a locked cell refusing typing with its box while an unlocked one
// takes the entry, and 选项 (网格线 off; Enter moving right, then used).
// Each row is a question whose program judges the workbook it is left with.
#include "SimQuestion.h"
#include "XInput.h"
#include "platform/Platform.h"

#include <QTest>

#include <X11/keysym.h>

namespace xinput = velmora::test::xinput;
namespace platform = velmora::platform;

class TestPersonSimTools : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void tools_data();
    void tools();

private:
    platform::WindowHandle focus() const { return platform::keyboardFocusWindow(); }
    // Waits until the keyboard is in a window other than `was` and outside the question's own.
    bool nextDialog(platform::WindowHandle was);
    // Waits until the keyboard left `dialog` (closed).
    bool dialogGone(platform::WindowHandle dialog);

    velmora::test::SimQuestion m_question;
};

void TestPersonSimTools::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    const QString problem = m_question.prepare();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestPersonSimTools::cleanup()
{
    m_question.stop();
}

bool TestPersonSimTools::nextDialog(platform::WindowHandle was)
{
    // A window other than `was` and the question's own (without a window
    // manager the keyboard may rest on the root window between them, which has no parent).
    return QTest::qWaitFor([&] {
        const platform::WindowHandle now = focus();
        return now != 0 && now != was && platform::hasParentWindow(now)
               && !platform::isWindowInside(now, platform::WindowHandle(m_question.window()));
    }, 5000);
}

bool TestPersonSimTools::dialogGone(platform::WindowHandle dialog)
{
    return QTest::qWaitFor([&] { return focus() != dialog || !platform::windowExists(dialog); }, 5000);
}

void TestPersonSimTools::tools_data()
{
    QTest::addColumn<QString>("cells");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("expect");
    // What the candidate does, one action a word:
    //   menu:LETTERS  the menu by Alt and its letters, a dialog must take the keyboard
    //   type:TEXT     typed;  key:NAME  Return, Down, Tab or ctrl+Tab;  alt:L  Alt and a letter
    //   dialog        the next dialog (or box) must take the keyboard
    //   back          the dialog must have closed
    //   cell:A1       the name box goes to the cell
    QTest::addColumn<QStringList>("actions");
    const QString marks = QStringLiteral("A1=姓名\nB1=成绩\nA2=张伟\nB2=80\n");

    QTest::newRow("保护工作表, the password typed twice")
        << marks << QString() << QStringLiteral("protect 1=password=abc\n")
        << QStringList{"menu:TPP", "type:abc", "key:Return", "dialog", "type:abc", "key:Return", "back"};
    QTest::newRow("保护工作表, a mismatch told, then typed again")
        << marks << QString() << QStringLiteral("protect 1=password=abc\n")
        << QStringList{"menu:TPP", "type:abc", "key:Return", "dialog", "type:abd", "key:Return", "dialog",
                       "key:Return", "dialog", "key:Return", "dialog", "type:abc", "key:Return", "back"};
    QTest::newRow("撤销工作表保护 with its password")
        << marks << QStringLiteral("step=protect password=k9\n") << QStringLiteral("protect 1=\n")
        << QStringList{"menu:TPP", "type:k9", "key:Return", "back"};
    QTest::newRow("保护工作簿's structure with a password")
        << marks << QString() << QStringLiteral("protect book=password=s1;structure=1\n")
        << QStringList{"menu:TPW", "type:s1", "key:Return", "dialog", "type:s1", "key:Return", "back"};
    // Judged right only if the locked A2 kept its entry.
    QTest::newRow("a locked cell refuses typing with the box, an unlocked one takes it")
        << marks << QStringLiteral("step=format B2 locked=0\nstep=protect\n") << QStringLiteral("cell 1!B2=95\n")
        << QStringList{"cell:A2", "type:9", "dialog", "key:Return", "back", "cell:B2", "type:95", "key:Return"};
    QTest::newRow("选项: 网格线 off")
        << marks << QString() << QStringLiteral("option gridlines=0\n")
        << QStringList{"menu:TO", "alt:G", "key:Return", "back"};
    QTest::newRow("选项: Enter moves right, and typing goes on to the right")
        << QString() << QString() << QStringLiteral("option direction=right\ncell 1!A1=5\ncell 1!B1=6\n")
        << QStringList{"menu:TO", "key:ctrl+Tab", "key:ctrl+Tab", "alt:I", "key:Down", "key:Return", "back",
                       "cell:A1", "type:5", "key:Return", "type:6", "key:Return"};
}

void TestPersonSimTools::tools()
{
    QFETCH(QString, cells);
    QFETCH(QString, start);
    QFETCH(QString, expect);
    QFETCH(QStringList, actions);
    // Without a window manager no dialog of the other program is given the
    // keyboard to wait for (the keys follow the pointer): the rows run under openbox.
    if (!velmora::test::windowManagerRunning())
        QSKIP("the dialogs' keyboard is followed through a window manager (the openbox run)");
    QVERIFY(m_question.start(velmora::test::SimQuestion::taskFile(cells, expect, start)));
    platform::WindowHandle dialog = 0;
    for (const QString &action : actions) {
        const QString arg = action.section(u':', 1);
        if (action.startsWith(QLatin1String("menu:"))) {
            QVERIFY2(m_question.menuToDialog(arg), qPrintable(action));
            QVERIFY2(nextDialog(0), qPrintable(action));
            dialog = focus();
            // The X server's keyboard is there before the program made the dialog its active
            // window; an accelerator pressed in between finds no dialog (as menuToDialog's keys).
            xinput::settle(200);
        } else if (action == QLatin1String("dialog")) {
            QVERIFY2(nextDialog(dialog), "no dialog took the keyboard");
            dialog = focus();
        } else if (action == QLatin1String("back")) {
            QVERIFY2(dialogGone(dialog), "the dialog did not close");
            dialog = 0;
        } else if (action.startsWith(QLatin1String("cell:"))) {
            QVERIFY(m_question.nameBox(arg));
        } else if (action.startsWith(QLatin1String("type:"))) {
            xinput::type(arg);
        } else if (action.startsWith(QLatin1String("alt:"))) {
            xinput::key(arg.at(0).toLower().unicode(), Qt::AltModifier);
            // A button's accelerator clicks it animated: pressed, then released 100 ms later.
            xinput::settle(200);
        } else if (arg == QLatin1String("ctrl+Tab")) {
            xinput::key(XK_Tab, Qt::ControlModifier);
        } else {
            xinput::key(arg == QLatin1String("Down") ? XK_Down : arg == QLatin1String("Tab") ? XK_Tab : XK_Return);
        }
        xinput::settle(60);
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_question.state(), QStringLiteral("已完成"), 10000);
}

QTEST_MAIN(TestPersonSimTools)
#include "test_person_sim_tools.moc"
