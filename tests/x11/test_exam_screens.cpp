// The exam's screens on a real display: which window is in front at each
// step, the toolbar above the question panel's native window. With
// VELMORA_SHOTS=<folder> each step is also saved as a screenshot.
#include "FakeQuestionLoader.h"
#include "FixtureBank.h"
#include "ShellFixture.h"

#include "exam/Tmnks2.h"
#include "exam/Tmnks3.h"
#include "exam/Tmnks4.h"
#include "exam/TmnksLogin.h"
#include "exam/Tmnksts4.h"
#include "study/TExamRoom.h"
#include "study/TFrm_Main.h"
#include "ui/MessageBox.h"
#include "ui/PictureButton.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

using velmora::ui::MessageBox;

class TestExamScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void wholeExam();

private:
    void shot(const QString &name);
    std::unique_ptr<FixtureFolder> m_folder;
    std::shared_ptr<FakeQuestionLog> m_log;
    std::unique_ptr<ShellFixture> m_shell;
    TFrm_Main *m_main = nullptr;
};

void TestExamScreens::initTestCase()
{
    m_folder = std::make_unique<FixtureFolder>();
    m_folder->activate();
    // Questions 1..40 form paper 1 (gdks '1') and 41..45 lie outside it.
    for (int i = 1; i <= 45; ++i) {
        m_folder->addQuestion(QString::number(i),
                              QStringLiteral("在工作表Sheet1中，用函数计算第%1行各科成绩的总分，结果放在F%1单元格。").arg(i),
                              "c", {{"gdks", i <= 40 ? "1" : "2"}});
    }
    // Paper 1 starts with a date and 87.5, so the room's score label changing to 7.5 shows the new
    // hand-in was saved.
    m_folder->addPaperRow("1", "2014-05-06 09:07:03", "87.5");
    for (int n = 2; n <= 10; ++n)
        m_folder->addPaperRow(QString::number(n));
    m_folder->addPaperRow("99");
    m_log = std::make_shared<FakeQuestionLog>();
    // The fake loader and its shared log are installed before the shell is made, so no real
    // question program starts.
    FakeQuestionLoader::install(m_log);
    Tmnks2::setTiming(300, 200, 200);
    m_shell = std::make_unique<ShellFixture>(m_folder->path());
    m_main = Frm_Main;
}

void TestExamScreens::cleanupTestCase()
{
    m_main = nullptr;
    m_shell.reset();
}

void TestExamScreens::shot(const QString &name)
{
    // Waits even without VELMORA_SHOTS, so every step has the same pacing whether or not pictures
    // are taken.
    QTest::qWait(250);
    const QString folder = qEnvironmentVariable("VELMORA_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

void TestExamScreens::wholeExam()
{
    m_main->showModule(2);
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    shot(QStringLiteral("1-exam-room"));
    auto *list = m_main->findChild<QListWidget *>("dxImageListBox1");
    // Item 1 shows the Pnlsuiji panel; item 0 is clicked again before starting.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QVERIFY(m_main->findChild<QWidget *>("Pnlsuiji")->isVisible());
    shot(QStringLiteral("1b-random-paper"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());

    m_main->findChild<QPushButton *>("W7SpeedButton5")->click();
    QPointer<TmnksLogin> login = mnksLogin;
    QVERIFY(QTest::qWaitForWindowExposed(login));
    QCOMPARE(login->geometry(), QGuiApplication::primaryScreen()->geometry());
    shot(QStringLiteral("2-login"));

    QTest::mouseClick(login->findChild<PictureButton *>("Image2"), Qt::LeftButton);
    QVERIFY(mnks2);
    QVERIFY(QTest::qWaitForWindowExposed(mnks2));
    shot(QStringLiteral("3-transfer"));

    QTRY_VERIFY(mnks3 && mnks3->isVisible());
    QPointer<Tmnks3> exam = mnks3;
    QVERIFY(QTest::qWaitForWindowExposed(exam));
    // The panels that must lie over the question program's window are native.
    QVERIFY(mnks4->internalWinId() != 0);
    QVERIFY(exam->questionPanel()->internalWinId() != 0);
    shot(QStringLiteral("4-exam-window"));

    mnks4->findChild<QPushButton *>("BitBtn2")->click();
    mnks4->findChild<QPushButton *>("BitBtn4")->click();
    mnks4->findChild<QPushButton *>("BitBtn5")->click();
    QVERIFY(exam->overlayVisible());
    shot(QStringLiteral("5-selection"));
    exam->selectionPanel()->findChild<QPushButton *>("BitBtn1")->click();

    // Ks is written straight into the bank for th 1, 3 and 5 before hand-in, which gives the 7.5
    // checked in the room.
    m_folder->bank().run("UPDATE sbsti SET ks = '1' WHERE th IN ('1', '3', '5')");
    mnks4->findChild<QPushButton *>("BitBtn6")->click();
    QVERIFY(QApplication::activeModalWidget());
    shot(QStringLiteral("6-confirmation-1"));
    QApplication::activeModalWidget()->findChild<QPushButton *>("BitBtn1")->click();
    shot(QStringLiteral("7-confirmation-2"));
    QApplication::activeModalWidget()->findChild<QPushButton *>("BitBtn1")->click();
    shot(QStringLiteral("8-confirmation-3"));
    QApplication::activeModalWidget()->findChild<QPushButton *>("BitBtn1")->click();
    QPointer<Tmnksts4> result = exam->resultScreen();
    QVERIFY(result && result->isVisible());
    // The result screen has to be the modal widget in front after the third confirmation.
    QCOMPARE(QApplication::activeModalWidget(), result.data());
    shot(QStringLiteral("9-result"));

    // RzBitBtn2 leaves the result screen here; both exam and login must then be deleted.
    result->findChild<QPushButton *>("RzBitBtn2")->click();
    QTRY_VERIFY(!exam);
    QTRY_VERIFY(!login);
    QVERIFY(m_main->isVisible());
    QCOMPARE(m_main->findChild<QLabel *>("Lbl_Problem_Score_1")->text(), QStringLiteral("最后考试成绩：7.5"));
    shot(QStringLiteral("10-back-in-the-room"));
}

QTEST_MAIN(TestExamScreens)
#include "test_exam_screens.moc"
