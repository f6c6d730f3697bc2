// The study screen from the keyboard and the mouse, through the X server:
// the toolbar switches modules, and Tab walks only the module in front (the
// panels behind neither take focus nor count as showing). Also run under
// openbox (test_person_study_openbox).
#include "DemoFolder.h"
#include "XInput.h"

#include "app/FormSet.h"
#include "app/logic/ProgramFolder.h"
#include "exam/TmnksLogin.h"
#include "home/TFrm_Navigation.h"
#include "study/TFrm_Main.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <X11/keysym.h>

using velmora::ui::MessageBox;
namespace xinput = velmora::test::xinput;

namespace {
const char *const kPanels[] = {"rzpnlChapter", "pnlMoNiKaoChang", "PnlShouCang", "pnlErrorProblem"};

QWidget *panel(const char *name)
{
    QWidget *widget = Frm_Main->findChild<QWidget *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no panel %s", name);
    return widget;
}
} // namespace

class TestPersonStudy : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void tabStaysOnTheModuleInFront_data();
    void tabStaysOnTheModuleInFront();

private:
    QTemporaryDir m_dir;
};

void TestPersonStudy::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    const QString folder = m_dir.path() + QLatin1Char('/');
    const QString error = velmora::test::buildDemoFolder(folder, 40, false);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QFile::link(QStringLiteral(VELMORA_STAGE_DIR "/images"), folder + "images");
    velmora::setProgramFolder(folder);
    MessageBox::setRecording(true);
    velmora::createFormSet();
    Frm_Navigation->show();
    QVERIFY(QTest::qWaitForWindowExposed(Frm_Navigation));
    xinput::click(Frm_Navigation->findChild<QWidget *>("Img_Chapter"));
    QTRY_VERIFY(Frm_Main->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(Frm_Main));
}

void TestPersonStudy::cleanupTestCase()
{
    velmora::destroyFormSet();
    MessageBox::setRecording(false);
    velmora::setProgramFolder(QString());
}

void TestPersonStudy::tabStaysOnTheModuleInFront_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("front");
    QTest::newRow("chapters") << "Img_main_Chapter" << "rzpnlChapter";
    QTest::newRow("exam room") << "Img_MoNiKaos" << "pnlMoNiKaoChang";
    QTest::newRow("favourites") << "Img_main_MySC" << "PnlShouCang";
    QTest::newRow("error book") << "Img_Err_Problem" << "pnlErrorProblem";
}

void TestPersonStudy::tabStaysOnTheModuleInFront()
{
    QFETCH(QString, button);
    QFETCH(QString, front);
    xinput::click(Frm_Main->findChild<QWidget *>(button));
    QTRY_VERIFY(panel(qPrintable(front))->isVisible());
    for (const char *name : kPanels) {
        if (front != QLatin1String(name))
            QVERIFY2(!panel(name)->isVisible(), name);
    }

    QSet<QWidget *> visited;
    for (int i = 0; i < 40; ++i) {
        xinput::key(XK_Tab);
        QWidget *focus = QApplication::focusWidget();
        if (!focus)
            continue;
        visited << focus;
        QVERIFY2(focus->isVisible(), qPrintable(focus->objectName()));
        for (const char *name : kPanels) {
            if (front != QLatin1String(name))
                QVERIFY2(!panel(name)->isAncestorOf(focus),
                         qPrintable(QStringLiteral("Tab reached %1 on the hidden %2").arg(focus->objectName(), name)));
        }
    }
    QVERIFY2(!visited.isEmpty(), "Tab reached nothing");
    // Nothing pressed behind the candidate's back.
    QVERIFY(!mnksLogin || !mnksLogin->isVisible());
}

QTEST_MAIN(TestPersonStudy)
#include "test_person_study.moc"
