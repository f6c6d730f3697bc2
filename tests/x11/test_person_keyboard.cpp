// The whole trainer from the keyboard alone, keys pressed through the X
// server: the home screen, a module, a question opened from the list, paged,
// marked as a favourite and left; a mock exam sat and handed in; back home and
// the exit confirmation. The focus mark follows every Tab. Also run under
// openbox (test_person_keyboard_openbox).
#include "DemoFolder.h"
#include "XInput.h"

#include "app/FormSet.h"
#include "app/logic/ProgramFolder.h"
#include "data/Bank.h"
#include "exam/HandInPrompt.h"
#include "exam/Tmnks2.h"
#include "exam/Tmnks3.h"
#include "exam/Tmnks4.h"
#include "exam/TmnksLogin.h"
#include "exam/Tmnksts4.h"
#include "home/TFrm_Navigation.h"
#include "practice/TFrm_Problem.h"
#include "study/QuestionListView.h"
#include "study/TFrm_Main.h"
#include "ui/FocusMark.h"
#include "ui/MessageBox.h"
#include "ui/Ttcrj.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <X11/keysym.h>

using velmora::ui::MessageBox;
namespace xinput = velmora::test::xinput;

class TestPersonKeyboard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everythingFromTheKeyboard();

private:
    // Presses Tab (or Shift+Tab) until `name` in `window` has the focus.
    void tabTo(QWidget *window, const char *name, bool backwards = false);

    QTemporaryDir m_dir;
    QString m_folder;
};

void TestPersonKeyboard::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    m_folder = m_dir.path() + QLatin1Char('/');
    const QString error = velmora::test::buildDemoFolder(m_folder, 400);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QFile::link(QStringLiteral(VELMORA_STAGE_DIR "/images"), m_folder + "images");
    velmora::setProgramFolder(m_folder);
    MessageBox::setRecording(true);
    Tmnks2::setTiming(200, 100, 100);
    velmora::createFormSet();
}

void TestPersonKeyboard::cleanupTestCase()
{
    delete mnks3.data();
    delete Frm_Problem.data();
    velmora::destroyFormSet();
    MessageBox::setRecording(false);
    Tmnks2::resetTiming();
    velmora::setProgramFolder(QString());
}

void TestPersonKeyboard::tabTo(QWidget *window, const char *name, bool backwards)
{
    QWidget *target = window->findChild<QWidget *>(QString::fromLatin1(name));
    QVERIFY2(target, name);
    QTRY_VERIFY2(window->isActiveWindow(), name);
    for (int presses = 0; presses < 120 && QApplication::focusWidget() != target; ++presses) {
        xinput::key(XK_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        xinput::settle(20);
    }
    QCOMPARE(QApplication::focusWidget(), target);
    // A person sees where the focus is.
    QTRY_COMPARE(velmora::ui::focusMarkTarget(), target);
    QWidget *mark = target->parentWidget()->findChild<QWidget *>(QStringLiteral("FocusMark"));
    QVERIFY(mark && mark->isVisible() && mark->geometry() == target->geometry());
    xinput::settle(100);
    xinput::shot(QStringLiteral("keyboard-%1-%2").arg(window->objectName(), QString::fromLatin1(name)));
}

void TestPersonKeyboard::everythingFromTheKeyboard()
{
    velmora::data::Bank bank(velmora::data::Bank::pathIn(m_folder));
    bank.open();

    // The pointer rests in a corner, away from every window: X gives the keys
    // to the window under the pointer when that lies inside the focused
    // window, so a pointer resting on an embedded question would type there.
    xinput::moveTo(QPoint(0, 0));

    // Home screen → 章节练习.
    velmora::showHomeScreen();
    QVERIFY(QTest::qWaitForWindowExposed(Frm_Navigation));
    Frm_Navigation->activateWindow();
    STEP(tabTo(Frm_Navigation, "Img_Chapter"));
    xinput::key(XK_Return);
    QTRY_VERIFY(Frm_Main->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(Frm_Main));
    QCOMPARE(Frm_Navigation->Main_Module, 1);

    // The first question of the list, opened with Return.
    STEP(tabTo(Frm_Main, "ListView1"));
    auto *list = Frm_Main->findChild<QuestionListView *>(QStringLiteral("ListView1"));
    xinput::key(XK_Down);
    QTRY_VERIFY(list->selectedRow() >= 0);
    const int first = list->selectedRow() + 1;
    xinput::key(XK_Return);
    QTRY_VERIFY(Frm_Problem && Frm_Problem->isVisible());
    TFrm_Problem *viewer = Frm_Problem;
    QTRY_VERIFY_WITH_TIMEOUT(viewer->if_exit == 1 && viewer->CurrentPage == first, 20000);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    QTRY_VERIFY(viewer->isActiveWindow());

    // Paged with PageDown and back with PageUp.
    xinput::key(XK_Next);
    QTRY_VERIFY_WITH_TIMEOUT(viewer->if_exit == 1 && viewer->CurrentPage == first + 1, 20000);
    xinput::key(XK_Prior);
    QTRY_VERIFY_WITH_TIMEOUT(viewer->if_exit == 1 && viewer->CurrentPage == first, 20000);
    const QString th = viewer->currentQuestion()->th;

    // 收藏本题 with Space.
    STEP(tabTo(viewer, "Btn_Sc_Problem"));
    xinput::key(XK_space);
    QStringList said;
    QTRY_VERIFY((said += MessageBox::takeRecorded(), !said.isEmpty()));
    QCOMPARE(said, QStringList{QStringLiteral("收藏成功！")});
    QVERIFY(!bank.scalar("SELECT sc FROM sbsti WHERE th = ?", {th}).toString().isEmpty());

    // Escape is 返回.
    xinput::key(XK_Escape);
    QTRY_VERIFY(Frm_Problem.isNull());
    QTRY_VERIFY(Frm_Main->isVisible() && Frm_Main->isActiveWindow());

    // 模拟考场 → paper 1 → login with Return → the exam.
    STEP(tabTo(Frm_Main, "Img_MoNiKaos"));
    xinput::key(XK_Return);
    STEP(tabTo(Frm_Main, "W7SpeedButton5"));
    xinput::key(XK_space);
    QTRY_VERIFY(mnksLogin && mnksLogin->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(mnksLogin));
    QTRY_VERIFY(mnksLogin->isActiveWindow());
    xinput::key(XK_Return); // 座位号 → 身份证号
    xinput::key(XK_Return); // 登录
    QTRY_VERIFY_WITH_TIMEOUT(mnks3 && mnks3->isVisible() && mnks4, 30000);
    QPointer<Tmnks3> exam = mnks3;
    QTRY_COMPARE_WITH_TIMEOUT(exam->dd, 1, 20000);
    QTRY_VERIFY(exam->isActiveWindow());

    // 下一题 and 结束考试 on the toolbar, by Tab and Space.
    STEP(tabTo(exam, "BitBtn2"));
    xinput::key(XK_space);
    QTRY_COMPARE(mnks4->windowTitle(), QStringLiteral("第2题"));
    QTRY_COMPARE_WITH_TIMEOUT(exam->dd, 1, 20000);
    // 选题, then question 3 of the grid, by Tab and Space.
    STEP(tabTo(exam, "BitBtn5"));
    xinput::key(XK_space);
    QTRY_VERIFY(exam->selectionPanel()->isVisible());
    STEP(tabTo(exam, "a3"));
    xinput::key(XK_space);
    QTRY_COMPARE(mnks4->windowTitle(), QStringLiteral("第3题"));
    QTRY_COMPARE_WITH_TIMEOUT(exam->dd, 1, 20000);
    QTRY_VERIFY(mnks4->isVisible());

    STEP(tabTo(exam, "BitBtn6"));
    xinput::key(XK_space);

    // Escape on the first confirmation is 继续答题; then Return hands in, three times.
    QTRY_VERIFY(qobject_cast<HandInPrompt *>(QApplication::activeModalWidget()));
    QTRY_VERIFY(QApplication::activeModalWidget()->isActiveWindow());
    xinput::key(XK_Escape);
    QTRY_VERIFY(!qobject_cast<HandInPrompt *>(QApplication::activeModalWidget()));
    QVERIFY(!exam->resultScreen());
    QTRY_VERIFY(exam->isActiveWindow());
    STEP(tabTo(exam, "BitBtn6"));
    xinput::key(XK_space);
    for (int step = 1; step <= 3; ++step) {
        QTRY_VERIFY(qobject_cast<HandInPrompt *>(QApplication::activeModalWidget()));
        QWidget *prompt = QApplication::activeModalWidget();
        QTRY_VERIFY(prompt->isActiveWindow());
        STEP(tabTo(prompt, "BitBtn1")); // 交  卷
        xinput::key(XK_Return);
        QTRY_VERIFY(QApplication::activeModalWidget() != prompt);
    }
    QTRY_VERIFY(exam->resultScreen() && exam->resultScreen()->isVisible());
    Tmnksts4 *result = exam->resultScreen();
    QTRY_VERIFY(result->isActiveWindow());
    STEP(tabTo(result, "RzBitBtn3")); // 否
    xinput::key(XK_space);
    QTRY_VERIFY_WITH_TIMEOUT(exam.isNull() || !exam->isVisible(), 10000);
    QTRY_VERIFY(!bank.scalar("SELECT ksscore FROM mnkc WHERE mnkcsort = '1'").toString().isEmpty());

    // Home with 首页, then the close box: Escape cancels, Return confirms.
    QTRY_VERIFY(Frm_Main->isVisible());
    Frm_Main->activateWindow();
    STEP(tabTo(Frm_Main, "Img_HomePage"));
    xinput::key(XK_Return);
    QTRY_VERIFY(Frm_Navigation->isVisible() && Frm_Navigation->isActiveWindow());
    // The close box opens the confirmation modally; it is answered from the
    // event loop it runs, as soon as it has the keyboard.
    const auto answerConfirmation = [](unsigned keysym) {
        auto *poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, keysym] {
            QWidget *dialog = qobject_cast<Ttcrj *>(QApplication::activeModalWidget());
            if (dialog && dialog->isActiveWindow()) {
                poll->deleteLater();
                poll->stop();
                xinput::key(keysym);
            }
        });
        poll->start(50);
    };
    STEP(tabTo(Frm_Navigation, "imgClose"));
    answerConfirmation(XK_Escape);
    xinput::key(XK_Return); // returns once the confirmation is gone
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(Frm_Navigation->isVisible());

    // 确定 ends the application's event loops: one of ours sees it end.
    STEP(tabTo(Frm_Navigation, "imgClose"));
    QEventLoop loop;
    QTimer::singleShot(0, [&] {
        answerConfirmation(XK_Return);
        xinput::key(XK_Return);
    });
    QTimer::singleShot(15000, &loop, [&loop] { loop.exit(99); });
    QCOMPARE(loop.exec(), 0);
    QCOMPARE(MessageBox::takeRecorded(), QStringList());
}

QTEST_MAIN(TestPersonKeyboard)
#include "test_person_keyboard.moc"
