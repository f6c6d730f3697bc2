// The start-up question after a crash during a mock exam, answered as a
// person answers it, through the X server: it comes over the home screen
// and keeps it from being used; 继续考试 by mouse opens the exam window on
// the question that was shown; 交卷 by keyboard shows the result. Question
// programs faked. Also run under openbox.
#include "Controls.h"
#include "FakeQuestionLoader.h"
#include "FixtureBank.h"
#include "XInput.h"

#include "app/FormSet.h"
#include "data/ExamRecords.h"
#include "data/ExamStateFile.h"
#include "exam/Tmnks3.h"
#include "exam/Tmnks4.h"
#include "exam/TmnksResume.h"
#include "exam/Tmnksts4.h"
#include "home/TFrm_Navigation.h"
#include "study/TFrm_Main.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>

#include <X11/keysym.h>

using velmora::ui::MessageBox;
namespace xinput = velmora::test::xinput;
using namespace velmora;

class TestPersonResume : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void resumeByMouse();
    void handInByKeyboard();

private:
    // Paper 1 of ten questions, left on question 3 with question 2 flagged; then the start.
    void crashAndStartAgain();

    std::unique_ptr<FixtureFolder> m_folder;
    std::shared_ptr<FakeQuestionLog> m_log;
};

void TestPersonResume::init()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    m_folder = std::make_unique<FixtureFolder>();
    m_folder->activate();
    for (int i = 1; i <= 10; ++i)
        m_folder->addQuestion(QString::number(500 + i), QStringLiteral("卷一%1").arg(i), QStringLiteral("第1章"), {{"gdks", "1"}});
    m_folder->addPaperRow("1", "2013-01-01 08:00:00", "50");
    m_folder->addChapter(QStringLiteral("第1章"));
    MessageBox::setRecording(true);
    m_log = std::make_shared<FakeQuestionLog>();
    FakeQuestionLoader::install(m_log);
}

void TestPersonResume::cleanup()
{
    delete mnks3.data();
    delete mnksResume.data();
    destroyFormSet();
    exam::setLoaderFactory({});
    MessageBox::setRecording(false);
    m_folder.reset();
}

void TestPersonResume::crashAndStartAgain()
{
    {
        Tmnks3 exam(1);
        QVERIFY(exam.FormCreate());
        m_folder->bank().run("UPDATE sbsti SET ks = '1' WHERE th IN ('501', '502')");
        exam.Timer1Timer();
        exam.step(+1);
        exam.flag();
        exam.Timer1Timer();
        exam.step(+1);
        QCOMPARE(exam.js, 503);
    } // gone without a hand-in
    QVERIFY(data::ExamStateFile(data::ExamStateFile::pathIn(m_folder->path())).exists());
    m_log->events.clear();

    createFormSet();
    showHomeScreen();
    takeUpInterruptedExam();
    QTRY_VERIFY(mnksResume && mnksResume->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(mnksResume));
    QCOMPARE(mnksResume->question(), QStringLiteral("上次的模拟考试（试卷1）没有交卷，剩余50分钟。是否继续考试？"));
    QCOMPARE(QApplication::activeModalWidget(), mnksResume.data());

    // The home screen cannot be used before the question is answered.
    QVERIFY(QTest::qWaitForWindowExposed(Frm_Navigation));
    const QRect tile(control(Frm_Navigation, "Img_mnkc")->mapToGlobal(QPoint(0, 0)),
                     control(Frm_Navigation, "Img_mnkc")->size());
    // A point of the tile that the question does not cover.
    QPoint at = tile.center();
    for (const QPoint &corner : {tile.topLeft() + QPoint(3, 3), tile.bottomRight() - QPoint(3, 3),
                                 tile.topRight() + QPoint(-3, 3), tile.bottomLeft() + QPoint(3, -3)}) {
        if (!mnksResume->frameGeometry().contains(corner))
            at = corner;
    }
    QVERIFY(!mnksResume->frameGeometry().contains(at));
    xinput::clickAt(at);
    xinput::settle(300);
    QVERIFY(!Frm_Main->isVisible());
    QVERIFY(mnksResume->isVisible());
    xinput::shot(QStringLiteral("resume-question"));
}

void TestPersonResume::resumeByMouse()
{
    STEP(crashAndStartAgain());
    xinput::click(mnksResume->resumeButton());
    QTRY_VERIFY(mnks3 && mnks3->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(mnks3));
    QTRY_VERIFY(!mnksResume);
    QCOMPARE(mnks3->js, 503);
    QCOMPARE(mnks4->windowTitle(), QStringLiteral("第3题"));
    QCOMPARE(m_log->events, QStringList{"load 503"});
    // The exam goes on by real clicks: 上一题 lands on the flagged question.
    QTRY_VERIFY(mnks4->isVisible());
    xinput::click(control<QPushButton>(mnks4, "BitBtn1"));
    QTRY_COMPARE(mnks3->js, 502);
    QVERIFY(mnks4->questionText().contains(QStringLiteral("(已标识)")));
    // Handed in at the time-out; the result screen's 否 ends it.
    QPointer<Tmnks3> exam = mnks3.data();
    exam->timeUp();
    QTRY_VERIFY(exam->resultScreen() && exam->resultScreen()->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(exam->resultScreen()));
    xinput::click(control<QPushButton>(exam->resultScreen(), "RzBitBtn3"));
    QTRY_VERIFY(!exam);
    QCOMPARE(m_folder->bank().scalar("SELECT ksscore FROM mnkc WHERE mnkcsort = '1'").toString(), QStringLiteral("5"));
    QCOMPARE(data::ExamRecords(data::ExamRecords::pathIn(m_folder->path())).all().size(), 1);
    QCOMPARE(MessageBox::takeRecorded(), QStringList{QStringLiteral("考试时间到,强制交卷!")});
}

void TestPersonResume::handInByKeyboard()
{
    STEP(crashAndStartAgain());
    // The pointer away from every window, so that keys go to the focus.
    xinput::moveTo(QPoint(2, 2));
    QTRY_VERIFY(mnksResume->isActiveWindow());
    QTRY_VERIFY(mnksResume->resumeButton()->hasFocus());
    xinput::key(XK_Tab);
    QTRY_VERIFY(mnksResume->handInButton()->hasFocus());
    xinput::key(XK_Return);
    QTRY_VERIFY(mnks3 && mnks3->resultScreen() && mnks3->resultScreen()->isVisible());
    QVERIFY(!mnks3->isVisible()); // nothing more to answer: no exam window
    QVERIFY(m_log->events.isEmpty());
    QCOMPARE(m_folder->bank().scalar("SELECT ksscore FROM mnkc WHERE mnkcsort = '1'").toString(), QStringLiteral("5"));
    QVERIFY(!data::ExamStateFile(data::ExamStateFile::pathIn(m_folder->path())).exists());
    QVERIFY(MessageBox::takeRecorded().isEmpty());
}

QTEST_MAIN(TestPersonResume)
#include "test_person_resume.moc"
