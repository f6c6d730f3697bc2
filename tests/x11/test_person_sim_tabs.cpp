// The sheet tabs of a question as a candidate uses them in the practice
// viewer, through the X server: a tab dragged to another place (Ctrl drags a
// copy), a name edited on the tab itself (Enter keeps it, Esc gives it up, a
// name the book refuses stays open for correction), and the four scrolling
// buttons. Each row is a question of its own whose task the program judges:
// the bank's row says 已完成 only when the sheets end as the row expects.
#include "DemoFolder.h"
#include "XInput.h"

#include "app/FormSet.h"
#include "app/logic/ProgramFolder.h"
#include "data/Bank.h"
#include "home/TFrm_Navigation.h"
#include "host/QuestionHost.h"
#include "platform/Platform.h"
#include "practice/TFrm_Problem.h"
#include "study/QuestionListView.h"
#include "study/TFrm_Main.h"
#include "ui/MessageBox.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <X11/keysym.h>

using velmora::ui::MessageBox;
namespace platform = velmora::platform;
namespace xinput = velmora::test::xinput;

namespace {

// The tab strip in the question's window: its left end, the middle of its
// height, the room of the four scrolling buttons, the tabs' slant and the
// strip's width (the viewer shows 800 pixels of the window).
constexpr int kStripLeft = 2;
constexpr int kTabsY = 566;
constexpr int kButtons = 4 * 16 + 3;
constexpr int kSlant = 6;
constexpr int kStripWidth = 796;

// A tab is as wide as its name in bold 宋体 12px, with room for its slants.
int tabWidth(const QString &name)
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    font.setBold(true);
    return std::max(40, QFontMetrics(font).horizontalAdvance(name) + 2 * (9 + kSlant));
}

int tabLeft(const QStringList &names, int first, int tab)
{
    int x = kStripLeft + kButtons + 2;
    for (int i = first; i < tab; ++i)
        x += tabWidth(names[i]) - kSlant;
    return x;
}

QPoint tabCentre(const QStringList &names, int first, int tab)
{
    return QPoint(tabLeft(names, first, tab) + tabWidth(names[tab]) / 2, kTabsY);
}

// The first tab shown once 最后一个 was pressed: the last one just fits.
int lastFirst(const QStringList &names)
{
    const int room = kStripWidth - kButtons - 2;
    int first = int(names.size()) - 1;
    int used = tabWidth(names[first]);
    while (first > 0 && used + tabWidth(names[first - 1]) - kSlant <= room)
        used += tabWidth(names[--first]) - kSlant;
    return first;
}

QPoint scrollButton(int button) // 0 first, 1 previous, 2 next, 3 last
{
    return QPoint(kStripLeft + 1 + 16 * button + 8, kTabsY);
}

const QStringList kThree{"Sheet1", "Sheet2", "Sheet3"};

} // namespace

class TestPersonSimTabs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void tabs_data();
    void tabs();

private:
    void openQuestion(const QString &th);
    QPoint inQuestion(QPoint at) const;
    void doubleClickAt(QPoint at);
    // Double-clicks the tab, types the name and ends with `finish` (Return or Escape).
    void rename(QPoint tab, const QString &name, unsigned finish);

    QTemporaryDir m_dir;
    QString m_folder;
    int m_next = 1; // the next question of chapter 1 to use
};

void TestPersonSimTabs::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    m_folder = m_dir.path() + QLatin1Char('/');
    const QString error = velmora::test::buildDemoFolder(m_folder, 400);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QFile::link(QStringLiteral(VELMORA_STAGE_DIR "/images"), m_folder + "images");
    velmora::setProgramFolder(m_folder);
    MessageBox::setRecording(true);
    velmora::createFormSet();
    Frm_Navigation->show();
    QVERIFY(QTest::qWaitForWindowExposed(Frm_Navigation));
    xinput::click(Frm_Navigation->findChild<QWidget *>("Img_Chapter"));
    QTRY_VERIFY(Frm_Main->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(Frm_Main));
    Frm_Main->move(0, 0);
}

void TestPersonSimTabs::cleanup()
{
    if (Frm_Problem) {
        Frm_Problem->close();
        QTRY_VERIFY(Frm_Problem.isNull());
        QTRY_VERIFY(Frm_Main->isVisible());
    }
    MessageBox::takeRecorded();
}

void TestPersonSimTabs::cleanupTestCase()
{
    delete Frm_Problem.data();
    velmora::destroyFormSet();
    MessageBox::setRecording(false);
    velmora::setProgramFolder(QString());
}

void TestPersonSimTabs::openQuestion(const QString &th)
{
    auto *chapters = Frm_Main->findChild<QListWidget *>("ListBox1");
    xinput::click(chapters->viewport(), Qt::LeftButton, chapters->visualItemRect(chapters->item(0)).center());
    QTRY_COMPARE(chapters->currentRow(), 0);
    auto *list = Frm_Main->findChild<QuestionListView *>("ListView1");
    const QAbstractItemModel *rows = list->model();
    QModelIndex index;
    QTRY_VERIFY([&] {
        for (int r = 0; r < rows->rowCount(); ++r) {
            if (rows->index(r, 0).data().toString() == th)
                index = rows->index(r, 0);
        }
        return index.isValid();
    }());
    list->scrollTo(index);
    xinput::click(list->viewport(), Qt::LeftButton, list->visualRect(index).center());
    QTRY_COMPARE(list->currentIndex().row(), index.row());
    xinput::click(Frm_Main->findChild<QPushButton *>("W7SpeedButton1")); // 开始学习
    QTRY_VERIFY(!Frm_Problem.isNull());
    QTRY_VERIFY_WITH_TIMEOUT(Frm_Problem->currentQuestion() && Frm_Problem->if_exit == 1, 30000);
    velmora::host::QuestionHost *host = Frm_Problem->questionHost();
    QVERIFY2(host->currentQuestion() == th, qPrintable(MessageBox::takeRecorded().join(" | ")));
    QTRY_VERIFY_WITH_TIMEOUT(xinput::isViewable(host->aa()), 10000);
    // The shell shows the window before its program has: pressed only once it is drawn.
    QTRY_VERIFY_WITH_TIMEOUT(velmora::test::isDrawnAs(inQuestion(QPoint(780, 58)), QColor(0xec, 0xe9, 0xd8)), 10000);
}

QPoint TestPersonSimTabs::inQuestion(QPoint at) const
{
    return Frm_Problem->questionHost()->container()->mapToGlobal(at);
}

void TestPersonSimTabs::doubleClickAt(QPoint at)
{
    xinput::moveTo(inQuestion(at));
    xinput::press(Qt::LeftButton);
    xinput::release(Qt::LeftButton);
    xinput::press(Qt::LeftButton);
    xinput::release(Qt::LeftButton);
}

void TestPersonSimTabs::rename(QPoint tab, const QString &name, unsigned finish)
{
    doubleClickAt(tab);
    // The name is open and wholly selected: typing replaces it.
    QTRY_VERIFY_WITH_TIMEOUT(platform::isWindowInside(platform::keyboardFocusWindow(), Frm_Problem->questionHost()->aa()), 5000);
    xinput::settle(150);
    xinput::type(name);
    xinput::key(finish);
    xinput::settle(150);
}

void TestPersonSimTabs::tabs_data()
{
    QTest::addColumn<QString>("start");  // [start] steps, one a line
    QTest::addColumn<QString>("expect"); // [expect] facts, one a line
    QTest::addColumn<QString>("action");
    QTest::newRow("Sheet1 dragged past Sheet3 moves there")
        << "" << "sheets=3\nsheet 1 name=Sheet2\nsheet 2 name=Sheet3\nsheet 3 name=Sheet1" << "drag";
    QTest::newRow("Sheet1 dragged with Ctrl before Sheet3 copies it there")
        << "" << "sheets=4\nsheet 1 name=Sheet1\nsheet 3 name=Sheet1 (2)\nsheet 4 name=Sheet3" << "copy";
    QTest::newRow("Sheet3 dragged before Sheet1")
        << "" << "sheets=3\nsheet 1 name=Sheet3\nsheet 2 name=Sheet1\nsheet 3 name=Sheet2" << "dragleft";
    QTest::newRow("a double-click opens the name, Enter keeps the typed one")
        << "" << "sheet 2 name=收入" << "rename";
    QTest::newRow("Esc gives a typed name up")
        << "" << "sheet 2 name=Sheet2\nsheet 3 name=支出" << "escape";
    QTest::newRow("a name in use is refused and stays open for correction")
        << "" << "sheets=3\nsheet 1 name=收入\nsheet 3 name=Sheet3" << "refused";
    QStringList many;
    for (int i = 2; i <= 12; ++i)
        many << QStringLiteral("step=insertsheet 工资表%1 %2").arg(i, 2, 10, QLatin1Char('0')).arg(i);
    many << "step=renamesheet Sheet1 工资表01" << "step=deletesheet Sheet2" << "step=deletesheet Sheet3"
         << "step=activate 工资表01";
    QTest::newRow("the scrolling buttons bring hidden tabs into view")
        << many.join('\n') << "sheets=12\nsheet 1 name=甲\nsheet 3 name=乙\nsheet 12 name=丙" << "scroll";
}

void TestPersonSimTabs::tabs()
{
    QFETCH(QString, start);
    QFETCH(QString, expect);
    QFETCH(QString, action);
    const QString th = QString::number(m_next++);
    QFile file(m_folder + QStringLiteral("crvq/excel%1/task.ini").arg(th));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QString ini = QStringLiteral("[task]\ntext=工作表标签。\nkind=sheet.tabs\n[start]\n");
    for (const QString &line : start.split('\n', Qt::SkipEmptyParts))
        ini += line + '\n';
    ini += QStringLiteral("[expect]\n") + expect + QStringLiteral("\n[solution]\nstep=enter A1 1\n");
    file.write(ini.toUtf8());
    file.close();

    STEP(openQuestion(th));
    xinput::shot(QStringLiteral("tabs-%1-start").arg(action));
    if (action == QLatin1String("drag")) {
        // The right half of Sheet3: after it.
        const QPoint to = tabCentre(kThree, 0, 2) + QPoint(12, 0);
        xinput::drag(inQuestion(tabCentre(kThree, 0, 0)), inQuestion(to), Qt::LeftButton);
    } else if (action == QLatin1String("copy")) {
        const QPoint to = tabCentre(kThree, 0, 2) - QPoint(12, 0);
        xinput::drag(inQuestion(tabCentre(kThree, 0, 0)), inQuestion(to), Qt::LeftButton, Qt::ControlModifier);
    } else if (action == QLatin1String("dragleft")) {
        const QPoint to = tabCentre(kThree, 0, 0) - QPoint(12, 0);
        xinput::drag(inQuestion(tabCentre(kThree, 0, 2)), inQuestion(to), Qt::LeftButton);
    } else if (action == QLatin1String("rename")) {
        STEP(rename(tabCentre(kThree, 0, 1), QStringLiteral("收入"), XK_Return));
    } else if (action == QLatin1String("escape")) {
        STEP(rename(tabCentre(kThree, 0, 1), QStringLiteral("错的"), XK_Escape));
        STEP(rename(tabCentre(kThree, 0, 2), QStringLiteral("支出"), XK_Return));
    } else if (action == QLatin1String("refused")) {
        STEP(rename(tabCentre(kThree, 0, 0), QStringLiteral("Sheet3"), XK_Return));
        // The refusal's box takes the keyboard; 确定 gives it back to the name.
        const auto host = Frm_Problem->questionHost()->aa();
        QTRY_VERIFY_WITH_TIMEOUT(!platform::isWindowInside(platform::keyboardFocusWindow(), host), 5000);
        xinput::shot(QStringLiteral("tabs-refused-box"));
        xinput::key(XK_Return);
        xinput::shot(QStringLiteral("tabs-refused-closed"));
        // The name is still open: a double-click in it selects it and takes the keyboard back.
        doubleClickAt(tabCentre(kThree, 0, 0));
        QTRY_VERIFY_WITH_TIMEOUT(platform::isWindowInside(platform::keyboardFocusWindow(), host), 5000);
        xinput::settle(150);
        xinput::shot(QStringLiteral("tabs-refused-open"));
        // What is typed now replaces the selected name.
        xinput::type(QStringLiteral("收入"));
        xinput::key(XK_Return);
    } else if (action == QLatin1String("scroll")) {
        QStringList names;
        for (int i = 1; i <= 12; ++i)
            names << QStringLiteral("工资表%1").arg(i, 2, 10, QLatin1Char('0'));
        QVERIFY2(lastFirst(names) > 2, "the tabs must not fit for this row");
        // 下一个 twice: 工资表03 is the first one shown.
        xinput::clickAt(inQuestion(scrollButton(2)));
        xinput::clickAt(inQuestion(scrollButton(2)));
        xinput::shot(QStringLiteral("tabs-scroll-next"));
        STEP(rename(tabCentre(names, 2, 2), QStringLiteral("乙"), XK_Return));
        names[2] = QStringLiteral("乙");
        // 最后一个: 工资表12 shows whole at the right.
        xinput::clickAt(inQuestion(scrollButton(3)));
        const int first = lastFirst(names);
        STEP(rename(tabCentre(names, first, 11), QStringLiteral("丙"), XK_Return));
        names[11] = QStringLiteral("丙");
        // 第一个, and the first tab.
        xinput::clickAt(inQuestion(scrollButton(0)));
        STEP(rename(tabCentre(names, 0, 0), QStringLiteral("甲"), XK_Return));
    }
    xinput::shot(QStringLiteral("tabs-%1-done").arg(action));

    velmora::data::Bank bank(velmora::data::Bank::pathIn(m_folder));
    bank.open();
    QTRY_COMPARE_WITH_TIMEOUT(bank.scalar("SELECT zt FROM sbsti WHERE th = ?", {th}).toString(), QStringLiteral("已完成"), 10000);
}

QTEST_MAIN(TestPersonSimTabs)
#include "test_person_sim_tabs.moc"
