// The frameless windows' own chrome used as a person uses it, through the X
// server: minimise and restore, drags with either mouse button, picture
// buttons that show what the pointer does, the close boxes. Also run under
// openbox (test_person_chrome_openbox), where restoring and dragging go
// through the window manager.
#include "Controls.h"
#include "DemoFolder.h"
#include "XInput.h"

#include "app/FormSet.h"
#include "app/logic/ProgramFolder.h"
#include "home/TFrm_Navigation.h"
#include "practice/TFrm_Problem.h"
#include "study/TFrm_Main.h"
#include "ui/MessageBox.h"
#include "ui/PictureButton.h"
#include "ui/Ttcrj.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

using velmora::ui::MessageBox;
namespace xinput = velmora::test::xinput;

namespace {

// On the screen, not minimised, in Qt's eyes and in the X server's.
bool showsNormally(QWidget *window)
{
    return window->isVisible() && !window->isMinimized() && xinput::isViewable(window->winId());
}
// Without a window manager nothing takes the window off the screen.
bool minimised(QWidget *window)
{
    return velmora::test::windowManagerRunning() ? !xinput::isViewable(window->winId()) : window->isMinimized();
}
} // namespace

class TestPersonChrome : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void restoredWindowsComeBackNormal();
    void dragWithEitherButton_data();
    void dragWithEitherButton();
    void pictureButtonsFollowThePointer();
    void closeBoxes();

private:
    void openChapters();
    QTemporaryDir m_dir;
};

void TestPersonChrome::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    const QString folder = m_dir.path() + QLatin1Char('/');
    const QString error = velmora::test::buildDemoFolder(folder, 40);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QFile::link(QStringLiteral(VELMORA_STAGE_DIR "/images"), folder + "images");
    velmora::setProgramFolder(folder);
    MessageBox::setRecording(true);
    velmora::createFormSet();
    QVERIFY(MessageBox::takeRecorded().isEmpty());
}

void TestPersonChrome::cleanupTestCase()
{
    delete Frm_Problem.data();
    velmora::destroyFormSet();
    MessageBox::setRecording(false);
    velmora::setProgramFolder(QString());
}

// Every test starts on the home screen, shown normally, pointer away.
void TestPersonChrome::init()
{
    delete Frm_Problem.data();
    Frm_Main->hide();
    Frm_Navigation->showNormal();
    Frm_Navigation->raise();
    Frm_Navigation->activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(Frm_Navigation));
    xinput::moveTo(QPoint(5, 5));
}

void TestPersonChrome::openChapters()
{
    xinput::click(control(Frm_Navigation, "Img_Chapter"));
    QTRY_VERIFY(showsNormally(Frm_Main));
    QVERIFY(QTest::qWaitForWindowExposed(Frm_Main));
}

// Minimised, restored, then hidden and shown by the program: the window
// comes back on the screen, not minimised.
void TestPersonChrome::restoredWindowsComeBackNormal()
{
    // Home screen: minimise, restore, a module, 首页.
    xinput::click(control(Frm_Navigation, "imgMin"));
    QTRY_VERIFY(minimised(Frm_Navigation));
    if (velmora::test::windowManagerRunning()) {
        xinput::restore(Frm_Navigation->winId());
        QTRY_VERIFY(showsNormally(Frm_Navigation));
    }
    openChapters();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!Frm_Navigation->isVisible());
    xinput::click(control(Frm_Main, "Img_HomePage"));
    QTRY_VERIFY(showsNormally(Frm_Navigation));

    // Study screen: minimise, restore, 开始学习, 返回.
    openChapters();
    if (QTest::currentTestFailed())
        return;
    // Brought back from the task bar: the pointer is there, not on the
    // minimise button, which rests.
    auto *minimise = control<PictureButton>(Frm_Main, "imgMin");
    xinput::click(minimise);
    QTRY_VERIFY(minimised(Frm_Main));
    if (velmora::test::windowManagerRunning()) {
        xinput::moveTo(QPoint(5, 5));
        xinput::restore(Frm_Main->winId());
        QTRY_VERIFY(showsNormally(Frm_Main));
    } else {
        xinput::moveTo(QPoint(5, 5));
        Frm_Main->showNormal();
    }
    QTRY_COMPARE(minimise->currentPicture(), QStringLiteral("imgMin_1.png"));
    xinput::settle(200);
    QCOMPARE(minimise->currentPicture(), QStringLiteral("imgMin_1.png"));
    xinput::click(control(Frm_Main, "W7SpeedButton1")); // 开始学习
    QTRY_VERIFY(Frm_Problem && showsNormally(Frm_Problem));
    QVERIFY(QTest::qWaitForWindowExposed(Frm_Problem));
    QPointer<TFrm_Problem> viewer = Frm_Problem;
    QTRY_VERIFY(control(viewer, "Btn_Exit")->isEnabled());
    xinput::click(control(viewer, "Btn_Exit")); // 返回
    QTRY_VERIFY(!viewer);
    QTRY_VERIFY(showsNormally(Frm_Main));
}

void TestPersonChrome::dragWithEitherButton_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("window");
    QTest::newRow("home, left") << int(Qt::LeftButton) << "home";
    QTest::newRow("home, right") << int(Qt::RightButton) << "home";
    QTest::newRow("study caption, right") << int(Qt::RightButton) << "study";
    QTest::newRow("study caption, left") << int(Qt::LeftButton) << "study";
    QTest::newRow("viewer band, right") << int(Qt::RightButton) << "viewer";
}

// The window follows the pointer while the button is down and stays where
// it was let go.
void TestPersonChrome::dragWithEitherButton()
{
    QFETCH(int, button);
    QFETCH(QString, window);
    QWidget *form = Frm_Navigation;
    QPoint grip(300, 40); // the home screen's background, away from its controls
    if (window != QLatin1String("home")) {
        openChapters();
        if (QTest::currentTestFailed())
            return;
        form = Frm_Main;
        grip = QPoint(500, 15); // the caption band
    }
    if (window == QLatin1String("viewer")) {
        xinput::click(control(Frm_Main, "W7SpeedButton1")); // 开始学习
        QTRY_VERIFY(Frm_Problem && showsNormally(Frm_Problem));
        QVERIFY(QTest::qWaitForWindowExposed(Frm_Problem));
        QTRY_VERIFY(control(Frm_Problem, "Btn_Exit")->isEnabled());
        form = Frm_Problem;
        grip = QPoint(100, 90); // the top band, over its picture
    }
    const QPoint before = form->pos();
    const QPoint from = form->mapToGlobal(grip);
    xinput::drag(from, from + QPoint(-60, 45), Qt::MouseButton(button));
    QTRY_COMPARE(form->pos(), before + QPoint(-60, 45));
    // Let go: moving on moves nothing.
    xinput::moveTo(from + QPoint(40, 90));
    xinput::settle(200);
    QCOMPARE(form->pos(), before + QPoint(-60, 45));
    // A left click on the band does nothing either.
    xinput::clickAt(from + QPoint(40, 90) - QPoint(-60, 45) + QPoint(-100, 0));
    xinput::settle(100);
    QCOMPARE(form->pos(), before + QPoint(-60, 45));
}

// Hover while the pointer is on it, pressed while pressed, normal when it
// has gone; a window hidden from under the pointer does not keep a pressed
// or hover picture for its next showing.
void TestPersonChrome::pictureButtonsFollowThePointer()
{
    openChapters();
    if (QTest::currentTestFailed())
        return;
    auto *home = control<PictureButton>(Frm_Main, "Img_HomePage");
    QCOMPARE(home->currentPicture(), QStringLiteral("Img_HomePage_1.jpg"));
    xinput::moveTo(xinput::screenPoint(home));
    QTRY_COMPARE(home->currentPicture(), QStringLiteral("Img_HomePage_2.jpg"));
    xinput::moveTo(xinput::screenPoint(home) + QPoint(0, 200));
    QTRY_COMPARE(home->currentPicture(), QStringLiteral("Img_HomePage_1.jpg"));

    for (int round = 0; round < 2; ++round) {
        xinput::click(home); // 首页: the study screen goes with the pointer on the button
        QTRY_VERIFY(showsNormally(Frm_Navigation));
        QVERIFY(!Frm_Main->isVisible());
        openChapters();
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(home->currentPicture(), QStringLiteral("Img_HomePage_1.jpg"));
    }
}

void TestPersonChrome::closeBoxes()
{
    // The home screen's close box asks first; 取消 keeps everything. The
    // answer is given from inside the dialog's own loop, once it is on the
    // screen; nothing here waits, so the loop is never stacked under a wait.
    bool asked = false;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        if (asked || !tcrj || !tcrj->windowHandle() || !tcrj->windowHandle()->isExposed())
            return;
        asked = true;
        answer.stop();
        xinput::click(control(tcrj, "Image3")); // 取消
    });
    answer.start(100);
    xinput::click(control(Frm_Navigation, "imgClose"));
    QTRY_VERIFY(asked);
    QTRY_VERIFY(!tcrj || !tcrj->isVisible());
    QVERIFY(showsNormally(Frm_Navigation));

    // The viewer's close box goes back to the study screen.
    openChapters();
    if (QTest::currentTestFailed())
        return;
    xinput::click(control(Frm_Main, "W7SpeedButton1")); // 开始学习
    QTRY_VERIFY(Frm_Problem && showsNormally(Frm_Problem));
    QPointer<TFrm_Problem> viewer = Frm_Problem;
    QTRY_VERIFY(control(viewer, "Btn_Exit")->isEnabled());
    xinput::click(control(viewer, "imgClose"));
    QTRY_VERIFY(!viewer);
    QTRY_VERIFY(showsNormally(Frm_Main));
}

QTEST_MAIN(TestPersonChrome)
#include "test_person_chrome.moc"
