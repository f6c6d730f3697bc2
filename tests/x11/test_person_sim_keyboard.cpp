// The keyboard of a question embedded in the practice viewer once one of its
// boxes or dialogs closes, through the X server, with and without a window
// manager: the keys pressed right after go into the sheet, with no click to
// take the keyboard back, and a dialog that follows another (插入函数, then
// 函数参数) keeps it. Each row is a question whose task the program judges:
// the bank says 已完成 only when every key went where it should.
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
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <X11/keysym.h>

using velmora::ui::MessageBox;
namespace platform = velmora::platform;
namespace xinput = velmora::test::xinput;

namespace {

// Places in the question's window (its layout keeps them whatever the task says).
const QPoint kNameBox(45, 125);
const QPoint kInsertFunction(107, 125);
// Sheet1's tab, after the four scrolling buttons.
const QPoint kFirstTab(107, 566);

// How often the 插入函数 → 函数参数 path runs in one program.
constexpr int kFunctionRounds = 5;

} // namespace

class TestPersonSimKeyboard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void afterBox_data();
    void afterBox();

private:
    void openQuestion(const QString &th);
    QPoint inQuestion(QPoint at) const;
    quintptr question() const { return Frm_Problem->questionHost()->aa(); }
    void nameBox(const QString &reference);
    // Until a box or dialog of the question's program has the keyboard.
    void waitForDialog();
    // Until the keyboard is back in the question's window: no click helps it.
    void waitForKeyboardBack();
    // The box closes with Return; what follows is typed at once.
    void refusedRename();
    void functionRounds();

    QTemporaryDir m_dir;
    QString m_folder;
    int m_next = 1; // the next question of chapter 1 to use
};

void TestPersonSimKeyboard::initTestCase()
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

void TestPersonSimKeyboard::cleanup()
{
    if (Frm_Problem) {
        Frm_Problem->close();
        QTRY_VERIFY(Frm_Problem.isNull());
        QTRY_VERIFY(Frm_Main->isVisible());
    }
    MessageBox::takeRecorded();
}

void TestPersonSimKeyboard::cleanupTestCase()
{
    delete Frm_Problem.data();
    velmora::destroyFormSet();
    MessageBox::setRecording(false);
    velmora::setProgramFolder(QString());
}

void TestPersonSimKeyboard::openQuestion(const QString &th)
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

QPoint TestPersonSimKeyboard::inQuestion(QPoint at) const
{
    return Frm_Problem->questionHost()->container()->mapToGlobal(at);
}

void TestPersonSimKeyboard::nameBox(const QString &reference)
{
    xinput::clickAt(inQuestion(kNameBox));
    QTRY_VERIFY_WITH_TIMEOUT(platform::isWindowInside(platform::keyboardFocusWindow(), question()), 5000);
    xinput::key(XK_a, Qt::ControlModifier);
    xinput::type(reference);
    xinput::key(XK_Return);
}

void TestPersonSimKeyboard::waitForDialog()
{
    QVERIFY2(xinput::waitForKeyboardToLeave(question()), "no box or dialog took the keyboard");
}

void TestPersonSimKeyboard::waitForKeyboardBack()
{
    QTRY_VERIFY2_WITH_TIMEOUT(platform::isWindowInside(platform::keyboardFocusWindow(), question()),
                              "the keyboard did not come back to the question", 5000);
}

void TestPersonSimKeyboard::refusedRename()
{
    // Sheet1 renamed Sheet3: refused, and the name stays open and selected.
    xinput::moveTo(inQuestion(kFirstTab));
    xinput::press(Qt::LeftButton);
    xinput::release(Qt::LeftButton);
    xinput::press(Qt::LeftButton);
    xinput::release(Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(platform::isWindowInside(platform::keyboardFocusWindow(), question()), 5000);
    xinput::settle(150);
    xinput::type(QStringLiteral("Sheet3"));
    xinput::key(XK_Return);
    STEP(waitForDialog());
    xinput::shot(QStringLiteral("keyboard-rename-box"));
    xinput::key(XK_Return);
    STEP(waitForKeyboardBack());
    // What is typed now replaces the name that is still selected.
    xinput::type(QStringLiteral("收入"));
    xinput::key(XK_Return);
}

void TestPersonSimKeyboard::functionRounds()
{
    // Each round: fx into 插入函数, SUM from 常用函数, 函数参数 filled and closed,
    // then at once Tab, a number into the next cell, and the arrows down to
    // the next round's cell.
    STEP(nameBox(QStringLiteral("C1")));
    for (int round = 1; round <= kFunctionRounds; ++round) {
        xinput::clickAt(inQuestion(kInsertFunction));
        STEP(waitForDialog());
        const auto insertFunction = platform::keyboardFocusWindow();
        xinput::key(XK_n, Qt::AltModifier);
        xinput::key(XK_Return);
        QTRY_VERIFY_WITH_TIMEOUT(platform::keyboardFocusWindow() != insertFunction, 5000);
        QVERIFY2(xinput::waitForKeyboardToLeave(question()),
                 qPrintable(QStringLiteral("函数参数 did not take the keyboard in round %1").arg(round)));
        xinput::type(QStringLiteral("A1:A%1").arg(round));
        xinput::key(XK_Return);
        STEP(waitForKeyboardBack());
        xinput::key(XK_Tab);
        xinput::type(QString::number(round * 11));
        xinput::key(XK_Left);
        xinput::key(XK_Down);
    }
}

void TestPersonSimKeyboard::afterBox_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("expect"); // [expect] facts, one a line
    QTest::newRow("a refused sheet name: the name typed next replaces it") << "rename" << "sheet 1 name=收入";
    QString rounds;
    for (int round = 1; round <= kFunctionRounds; ++round)
        rounds += QStringLiteral("cell 1!C%1==SUM(A1:A%1)\ncell 1!D%1=%2\n").arg(round).arg(round * 11);
    QTest::newRow("插入函数 then 函数参数, five times, and the number typed next") << "functions" << rounds.trimmed();
}

void TestPersonSimKeyboard::afterBox()
{
    QFETCH(QString, action);
    QFETCH(QString, expect);
    const QString th = QString::number(m_next++);
    QFile file(m_folder + QStringLiteral("crvq/excel%1/task.ini").arg(th));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QString ini = QStringLiteral("[task]\ntext=键盘。\nkind=keyboard\n[cells]\nA1=1\nA2=2\nA3=3\nA4=4\nA5=5\n[expect]\n")
                        + expect + QStringLiteral("\n[solution]\nstep=enter A1 1\n");
    file.write(ini.toUtf8());
    file.close();

    STEP(openQuestion(th));
    if (action == QLatin1String("rename"))
        STEP(refusedRename());
    else if (action == QLatin1String("functions"))
        STEP(functionRounds());
    xinput::shot(QStringLiteral("keyboard-%1-done").arg(action));

    velmora::data::Bank bank(velmora::data::Bank::pathIn(m_folder));
    bank.open();
    QTRY_COMPARE_WITH_TIMEOUT(bank.scalar("SELECT zt FROM sbsti WHERE th = ?", {th}).toString(), QStringLiteral("已完成"), 10000);
}

QTEST_MAIN(TestPersonSimKeyboard)

#include "test_person_sim_keyboard.moc"
