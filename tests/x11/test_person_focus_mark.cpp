// The keyboard's focus mark as a mouse user and a keyboard user see it, on the
// screen: clicks through the X server on the home screen, every module of
// the study screen's toolbar, a message box and the exit confirmation never
// show it; a Tab does, and the next mouse press takes it away. What the
// screen shows is read back from the X server where the mark would be. Also
// run under openbox (test_person_focus_mark_openbox).
#include "Controls.h"
#include "DemoFolder.h"
#include "XInput.h"

#include "app/FormSet.h"
#include "app/logic/ProgramFolder.h"
#include "home/TFrm_Navigation.h"
#include "study/TFrm_Main.h"
#include "ui/FocusMark.h"
#include "ui/MessageBox.h"
#include "ui/Ttcrj.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <X11/keysym.h>

using velmora::ui::MessageBox;
namespace xinput = velmora::test::xinput;

namespace {

// Pixels of the frame's band (the outer three rows and columns of the
// control) that the screen shows differently from the control's own drawing:
// the mark's dashes, when it is there.
int framePixelsCovered(QWidget *control)
{
    const QImage own = control->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint at = control->mapToGlobal(QPoint(0, 0));
    const QImage seen = QGuiApplication::primaryScreen()
                            ->grabWindow(0, at.x(), at.y(), control->width(), control->height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    if (seen.size() != own.size())
        return -1;
    int covered = 0;
    for (int y = 0; y < own.height(); ++y) {
        for (int x = 0; x < own.width(); ++x) {
            const bool band = x < 3 || y < 3 || x >= own.width() - 3 || y >= own.height() - 3;
            if (band && own.pixel(x, y) != seen.pixel(x, y))
                ++covered;
        }
    }
    return covered;
}

// No mark in the program's eyes nor on the screen, around `control` and
// around whatever has the focus now.
void expectNoMark(QWidget *control, const char *where)
{
    QVERIFY2(!velmora::ui::focusMarkTarget(), where);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        for (QWidget *mark : window->findChildren<QWidget *>(QStringLiteral("FocusMark")))
            QVERIFY2(!mark->isVisible(), where);
    }
    QWidget *focus = QApplication::focusWidget();
    for (QWidget *seen : {control, focus}) {
        if (!seen || !seen->isVisible())
            continue;
        // The screen catches up with the last repaint; a mark would stay.
        QTRY_VERIFY2(framePixelsCovered(seen) == 0,
                     qPrintable(QStringLiteral("%1: %2 shows a mark").arg(where, seen->objectName())));
    }
}

// Runs `check` once the modal window `T` has the keyboard, from the event
// loop that window's exec() runs.
template <typename T>
void whenModal(std::function<void(T *)> check)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, check] {
        T *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isActiveWindow())
            return;
        poll->stop();
        poll->deleteLater();
        check(dialog);
    });
    poll->start(50);
}

} // namespace

class TestPersonFocusMark : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void mouseNeverShowsTheMark();
    void tabShowsItAndTheMouseTakesItAway();

private:
    // From the home screen to the study screen, by a click on 章节练习.
    void openChaptersByMouse();

    QTemporaryDir m_dir;
};

void TestPersonFocusMark::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    const QString folder = m_dir.path() + QLatin1Char('/');
    const QString error = velmora::test::buildDemoFolder(folder, 40, false);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QFile::link(QStringLiteral(VELMORA_STAGE_DIR "/images"), folder + "images");
    velmora::setProgramFolder(folder);
    MessageBox::setRecording(true);
    velmora::createFormSet();
    QVERIFY(MessageBox::takeRecorded().isEmpty());
}

void TestPersonFocusMark::cleanupTestCase()
{
    velmora::destroyFormSet();
    MessageBox::setRecording(false);
    velmora::setProgramFolder(QString());
}

void TestPersonFocusMark::openChaptersByMouse()
{
    xinput::moveTo(QPoint(0, 0));
    velmora::showHomeScreen();
    QVERIFY(QTest::qWaitForWindowExposed(Frm_Navigation));
    Frm_Navigation->activateWindow();
    QTRY_VERIFY(Frm_Navigation->isActiveWindow());

    xinput::click(control(Frm_Navigation, "Img_Chapter"));
    QTRY_VERIFY(Frm_Main->isVisible() && Frm_Main->isActiveWindow());
    QVERIFY(QTest::qWaitForWindowExposed(Frm_Main));
}

void TestPersonFocusMark::mouseNeverShowsTheMark()
{
    STEP(openChaptersByMouse());
    QWidget *minimise = control(Frm_Main, "imgMin");
    STEP(expectNoMark(minimise, "章节练习 from the home screen"));

    // Every module by the toolbar, each hiding the panel that had the focus.
    const struct {
        const char *button;
        const char *panel;
    } modules[] = {{"Img_MoNiKaos", "pnlMoNiKaoChang"},
                   {"Img_main_MySC", "PnlShouCang"},
                   {"Img_Err_Problem", "pnlErrorProblem"},
                   {"Img_main_Chapter", "rzpnlChapter"},
                   {"Img_MoNiKaos", "pnlMoNiKaoChang"}};
    for (const auto &module : modules) {
        xinput::click(control(Frm_Main, module.button));
        QTRY_VERIFY2(control(Frm_Main, module.panel)->isVisible(), module.panel);
        xinput::moveTo(QPoint(0, 0));
        STEP(expectNoMark(minimise, module.button));
    }

    // 首页 and back.
    xinput::click(control(Frm_Main, "Img_HomePage"));
    QTRY_VERIFY(Frm_Navigation->isVisible() && Frm_Navigation->isActiveWindow());
    STEP(expectNoMark(control(Frm_Navigation, "imgMin"), "首页"));
    xinput::click(control(Frm_Navigation, "Img_shoucang"));
    QTRY_VERIFY(Frm_Main->isVisible() && Frm_Main->isActiveWindow());
    STEP(expectNoMark(minimise, "题目收藏 from the home screen"));

    // A message box: 开始学习 without favourites says 无收藏！; its OK has the
    // focus, unmarked, and is clicked.
    MessageBox::setRecording(false);
    bool boxSeen = false;
    whenModal<QMessageBox>([&](QMessageBox *box) {
        boxSeen = true;
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        QVERIFY(QTest::qWaitForWindowExposed(box));
        xinput::settle(150);
        expectNoMark(ok, "the message box");
        xinput::click(ok);
    });
    xinput::click(control(Frm_Main, "W7SpeedButton2"));
    QTRY_VERIFY(boxSeen);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    MessageBox::setRecording(true);
    if (QTest::currentTestFailed())
        return;

    // The exit confirmation from the home screen: 确定 unmarked, 取消 clicked.
    xinput::click(control(Frm_Main, "Img_HomePage"));
    QTRY_VERIFY(Frm_Navigation->isVisible() && Frm_Navigation->isActiveWindow());
    bool confirmationSeen = false;
    whenModal<Ttcrj>([&](Ttcrj *dialog) {
        confirmationSeen = true;
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        xinput::settle(150);
        expectNoMark(control(dialog, "Image2"), "the exit confirmation");
        xinput::click(control(dialog, "Image3")); // 取消
    });
    xinput::click(control(Frm_Navigation, "imgClose"));
    QTRY_VERIFY(confirmationSeen);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(Frm_Navigation->isVisible());
}

void TestPersonFocusMark::tabShowsItAndTheMouseTakesItAway()
{
    STEP(openChaptersByMouse());
    xinput::moveTo(QPoint(0, 0));
    STEP(expectNoMark(control(Frm_Main, "imgMin"), "章节练习"));

    // A Tab: the mark is around the control that took the focus, on the screen.
    xinput::key(XK_Tab);
    QTRY_VERIFY(velmora::ui::focusMarkTarget());
    QWidget *marked = velmora::ui::focusMarkTarget();
    QCOMPARE(marked, QApplication::focusWidget());
    QTRY_VERIFY2(framePixelsCovered(marked) > (marked->width() + marked->height()),
                 qPrintable(marked->objectName()));
    xinput::shot(QStringLiteral("focus-mark-after-tab"));

    // The next mouse press takes it away (here 章节练习, the module in front).
    xinput::click(control(Frm_Main, "Img_main_Chapter"));
    QTRY_VERIFY(!velmora::ui::focusMarkTarget());
    QTRY_COMPARE(framePixelsCovered(marked), 0);
    STEP(expectNoMark(control(Frm_Main, "imgMin"), "the click after Tab"));

    // A module chosen with the mouse after that stays unmarked.
    xinput::click(control(Frm_Main, "Img_Err_Problem"));
    QTRY_VERIFY(control(Frm_Main, "pnlErrorProblem")->isVisible());
    xinput::moveTo(QPoint(0, 0));
    STEP(expectNoMark(control(Frm_Main, "imgMin"), "错题复习 after Tab and a click"));
}

QTEST_MAIN(TestPersonFocusMark)
#include "test_person_focus_mark.moc"
