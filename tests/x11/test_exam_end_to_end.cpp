// A whole mock exam on the demo bank with the sample question program:
// paper 1 from the exam room, login, transfer, questions embedded and
// answered (some right, some wrong), hand-in through the three
// confirmations, the result, the exam room and the error book afterwards.
// With VELMORA_SHOTS=<folder> the screens are saved as pictures.
#include "ShellFixture.h"

#include "data/ExamData.h"
#include "exam/GridButtons.h"
#include "exam/QuestionLoader.h"
#include "exam/Tmnks2.h"
#include "exam/Tmnks3.h"
#include "exam/Tmnks4.h"
#include "exam/TmnksLogin.h"
#include "exam/Tmnksts4.h"
#include "app/logic/ProgramFolder.h"
#include "study/TFrm_Main.h"
#include "ui/MessageBox.h"
#include "ui/PictureButton.h"
#include "platform/Platform.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

using velmora::ui::MessageBox;
using namespace velmora;

namespace {
// The staged program folder: task files and the question program are read from here, while
// everything the run writes goes into m_dir.
const QString kStage = QStringLiteral(VELMORA_STAGE_DIR);

// The right entry of a question, from its task file.
QString rightAnswer(const QString &th)
{
    // A missing task file or answer key gives an empty string, and installQuestion then writes a
    // script without --answer.
    QSettings task(kStage + QStringLiteral("/crvq/excel%1/task.ini").arg(th), QSettings::IniFormat);
    return task.value(QStringLiteral("task/answer")).toString();
}
// The native children of `window`, lowest first.
QList<quintptr> childrenBottomToTop(quintptr window)
{
    // Empty when the application is not on X11 or the query fails; the check at the toolbar then
    // fails, because indexOf gives -1 for both windows.
    QList<quintptr> children;
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return children;
    // X returns a window's children in stacking order, bottom first, so a larger index means
    // stacked higher.
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, xcb_window_t(window)), nullptr);
    if (!tree)
        return children;
    const xcb_window_t *ids = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
        children << ids[i];
    // The xcb reply is malloc'd and owned here, so it is freed only after the ids have been copied
    // out.
    free(tree);
    return children;
}
} // namespace

class TestExamEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void wholeExamOnTheDemoBank();

private:
    void shot(const QString &name);
    // crvq/excel<th>/crv in our folder: the sample program, typing `answer` once shown.
    void installQuestion(const QString &th, const QString &answer);
    QString ks(const QString &th);

    QTemporaryDir m_dir;
    std::unique_ptr<data::Bank> m_bank;
    std::unique_ptr<ShellFixture> m_shell;
    TFrm_Main *m_main = nullptr;
    QStringList m_paper; // th of paper 1 in exam order
};

void TestExamEndToEnd::initTestCase()
{
    QVERIFY2(QFile::exists(kStage + "/crvq/velmora-question"), "the sample question program is not staged");
    QDir(m_dir.path()).mkpath("data");
    QVERIFY(QFile::copy(kStage + "/data/crvbank.db", m_dir.filePath("data/crvbank.db")));
    QFile::link(kStage + "/images", m_dir.filePath("images"));
    setProgramFolder(m_dir.path() + QLatin1Char('/'));
    m_bank = std::make_unique<data::Bank>(data::Bank::pathIn(m_dir.path()));
    m_bank->open();
    // Paper 1 is every sbsti row with gdks '1', in id order; th is trimmed before it names folders
    // and keys queries.
    for (const QVariantList &row : m_bank->rows("SELECT th FROM sbsti WHERE gdks = '1' ORDER BY id"))
        m_paper << row.at(0).toString().trimmed();
    QCOMPARE(m_paper.size(), 40);
    // Questions 1..3 answered right, 4 and 5 wrong; the others never opened.
    for (int i = 0; i < m_paper.size(); ++i)
        installQuestion(m_paper.at(i), i < 3 ? rightAnswer(m_paper.at(i)) : i < 5 ? QStringLiteral("0") : QString());

    Tmnks2::setTiming(200, 100, 100);
    // Frm_Main is read only after the fixture has been constructed on the same folder as the bank.
    m_shell = std::make_unique<ShellFixture>(programFolder());
    m_main = Frm_Main;
}

void TestExamEndToEnd::cleanupTestCase()
{
    m_main = nullptr;
    m_shell.reset();
    m_bank.reset();
}

void TestExamEndToEnd::installQuestion(const QString &th, const QString &answer)
{
    const QString folder = m_dir.filePath("crvq/excel" + th);
    QDir().mkpath(folder);
    QFile::copy(kStage + "/crvq/excel" + th + "/task.ini", folder + "/task.ini");
    // The script runs the staged program on its own folder; for th "7" with answer "0" it ends in
    // --question-dir "$(dirname "$0")" --answer '0'.
    QString script = QStringLiteral("#!/bin/sh\nexec '%1/crvq/velmora-question' --question-dir \"$(dirname \"$0\")\"").arg(kStage);
    if (!answer.isEmpty())
        script += QStringLiteral(" --answer '%1'").arg(answer);
    QFile crv(folder + "/crv");
    QVERIFY(crv.open(QIODevice::WriteOnly));
    crv.write(script.toUtf8() + "\n");
    crv.close();
    // Without the execute bits the exam could not start crv as a program.
    crv.setPermissions(crv.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

QString TestExamEndToEnd::ks(const QString &th)
{
    // ks turns "1" once the question program has written a right entry; the loop polls it rather
    // than assuming it.
    return m_bank->scalar("SELECT ks FROM sbsti WHERE th = ?", {th}).toString();
}

void TestExamEndToEnd::shot(const QString &name)
{
    // Without VELMORA_SHOTS nothing is grabbed and nothing is waited for; with it, the wait lets
    // the screen repaint before the whole screen is saved.
    const QString folder = qEnvironmentVariable("VELMORA_SHOTS");
    if (folder.isEmpty())
        return;
    QTest::qWait(300);
    QDir().mkpath(folder);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

void TestExamEndToEnd::wholeExamOnTheDemoBank()
{
    m_main->showModule(2);
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    m_main->findChild<QPushButton *>("W7SpeedButton5")->click();
    // QPointer turns null when the login form is deleted, which the end of the test waits for.
    QPointer<TmnksLogin> login = mnksLogin;
    QVERIFY(login);
    QVERIFY(QTest::qWaitForWindowExposed(login));
    QTest::mouseClick(login->findChild<PictureButton *>("Image2"), Qt::LeftButton);

    // The transfer screen comes between login and the exam window, hence the wait for mnks3.
    QTRY_VERIFY_WITH_TIMEOUT(mnks3 && mnks3->isVisible(), 30000);
    QPointer<Tmnks3> exam = mnks3;
    QVERIFY(QTest::qWaitForWindowExposed(exam));
    QCOMPARE(exam->js, m_paper.first().toInt());
    QCOMPARE(mnks4->windowTitle(), QStringLiteral("第1题"));
    // Question 1's window comes into the question panel at 900 x 700.
    QTRY_COMPARE_WITH_TIMEOUT(exam->dd, 1, 15000);
    QWidget *container = nullptr;
    // Keeps the last child of the panel sized 900 x 700; null if there is none.
    for (QWidget *child : exam->questionPanel()->findChildren<QWidget *>())
        container = child->size() == QSize(900, 700) ? child : container;
    QVERIFY(container);
    QCOMPARE(container->pos(), QPoint(0, 0));
    // Any recorded message box here would mean question 1's program failed to start.
    QVERIFY(MessageBox::takeRecorded().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(ks(m_paper.at(0)), QStringLiteral("1"), 15000);
    shot("e2e-1-exam-window");

    // BitBtn2 goes to the next question; the title and js change at once, while the program comes
    // up later.
    for (int position = 2; position <= 5; ++position) {
        QTRY_VERIFY(mnks4->findChild<QPushButton *>("BitBtn2")->isEnabled());
        mnks4->findChild<QPushButton *>("BitBtn2")->click();
        QCOMPARE(mnks4->windowTitle(), QStringLiteral("第%1题").arg(position));
        QCOMPARE(exam->js, m_paper.at(position - 1).toInt());
        QTRY_COMPARE_WITH_TIMEOUT(exam->dd, 1, 15000);
        QVERIFY2(MessageBox::takeRecorded().isEmpty(), "a question program did not come up");
        if (position <= 3)
            QTRY_COMPARE_WITH_TIMEOUT(ks(m_paper.at(position - 1)), QStringLiteral("1"), 15000);
        else
            QTest::qWait(500); // a wrong entry writes nothing
    }
    shot("e2e-2-toolbar");
    // The program's window lies inside the question panel (clipped there),
    // and the toolbar's window is stacked above the panel's.
    const quintptr question = m_bank->scalar("SELECT jc FROM sbsti WHERE th = ?", {m_paper.at(4)}).toString().toULongLong();
    QVERIFY(question != 0);
    QVERIFY(platform::isWindowInside(question, exam->questionPanel()->winId()));
    const QList<quintptr> stack = childrenBottomToTop(exam->winId());
    QVERIFY(stack.indexOf(mnks4->winId()) > stack.indexOf(exam->questionPanel()->winId()));

    mnks4->findChild<QPushButton *>("BitBtn6")->click();
    // Hand-in asks three times; each prompt is the active modal widget and is confirmed with its
    // BitBtn1.
    for (int step = 1; step <= 3; ++step) {
        QWidget *prompt = QApplication::activeModalWidget();
        QVERIFY(prompt);
        if (step == 2)
            shot("e2e-3-confirmation");
        prompt->findChild<QPushButton *>("BitBtn1")->click();
    }
    QPointer<Tmnksts4> result = exam->resultScreen();
    QVERIFY(result && result->isVisible());
    // The 37 wrong questions are the 2 answered "0" plus the 35 never opened.
    QCOMPARE(result->findChild<QLabel *>("Label1")->text(),
             QStringLiteral("蓝色-正确(3)题,红色-错误(37)题,得分：7.5分."));
    for (int n = 1; n <= 40; ++n) {
        // Buttons 1..3 are blue, 4 and 5 (answered wrong) red, and 6..40 (never opened) green.
        const QColor expected = n <= 3 ? exam::kCorrectBlue : n <= 5 ? exam::kFlagRed : exam::kMoneyGreen;
        QCOMPARE(exam::buttonColour(result->gridButton(n)), expected);
    }
    shot("e2e-4-result");

    result->findChild<QPushButton *>("RzBitBtn3")->click();
    // Leaving the result screen deletes the exam window and then the login, turning both QPointers
    // null.
    QTRY_VERIFY_WITH_TIMEOUT(!exam, 10000);
    QTRY_VERIFY(!login);
    QVERIFY(m_main->isVisible());
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    QVERIFY(m_main->findChild<QLabel *>("Lbl_Problem_1")->text().startsWith(QStringLiteral("最后考试时间：") + today));
    QCOMPARE(m_main->findChild<QLabel *>("Lbl_Problem_Score_1")->text(), QStringLiteral("最后考试成绩：7.5"));
    shot("e2e-5-exam-room");

    // The error book: the 37 questions not answered right.
    QCOMPARE(m_bank->count("SELECT count(*) FROM sbsti WHERE xz = '1'"), 37);
    QCOMPARE(m_bank->count("SELECT count(*) FROM sbsti WHERE xz = '1' AND gdks <> '1'"), 0);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(m_bank->scalar("SELECT xz FROM sbsti WHERE th = ?", {m_paper.at(i)}).toString(), QString());
    // The handler is called directly; ListView3 then lists those 37 rows.
    m_main->Img_Err_ProblemClick();
    auto *errorBook = m_main->findChild<QAbstractItemView *>("ListView3");
    QVERIFY(errorBook);
    QCOMPARE(errorBook->model()->rowCount(), 37);
    shot("e2e-6-error-book");
}

QTEST_MAIN(TestExamEndToEnd)
#include "test_exam_end_to_end.moc"
