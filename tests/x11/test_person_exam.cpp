// A mock exam taken as a person takes it: every click and key goes through
// the X server to the place of the control on the screen, with the sample
// question program embedded (so its native window lies under the toolbar).
// Also run under openbox (test_person_exam_openbox).
#include "Controls.h"
#include "DemoFolder.h"
#include "FakeQuestion.h"
#include "Task.h"
#include "XInput.h"

#include "app/FormSet.h"
#include "app/logic/ProgramFolder.h"
#include "data/Bank.h"
#include "exam/GridButtons.h"
#include "exam/InterruptedExam.h"
#include "exam/Tmnks2.h"
#include "exam/Tmnks3.h"
#include "exam/Tmnks4.h"
#include "exam/Tmnksczts.h"
#include "exam/Tmnksksxx.h"
#include "exam/TmnksLogin.h"
#include "exam/Tmnksts4.h"
#include "home/TFrm_Navigation.h"
#include "platform/Platform.h"
#include "study/THistory.h"
#include "study/TFrm_Main.h"
#include "ui/MessageBox.h"
#include "ui/PictureButton.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <X11/keysym.h>

using velmora::ui::MessageBox;
namespace xinput = velmora::test::xinput;
using velmora::test::frameExtents;
using velmora::test::windowManagerRunning;
using namespace velmora;

namespace {
struct Task {
    int row = 0;    // 0-based
    int column = 0; // 0-based
    QString answer;
    QString step;   // an operation task's (last) model step: "freeze B2", "zoom 75"
};

Task taskOf(const QString &folder, const QString &th)
{
    QString error;
    const auto file = formula::loadTaskFile(folder + QStringLiteral("crvq/excel%1/task.ini").arg(th), &error);
    Task task;
    if (!file)
        qFatal("%s", qPrintable(error));
    if (file->isOperation()) {
        task.step = file->solution.constLast();
        return task;
    }
    task.column = file->target.column;
    task.row = file->target.row;
    task.answer = file->answer;
    return task;
}


QString caption()
{
    return mnks4 ? mnks4->windowTitle() : QString();
}
} // namespace

class TestPersonExam : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void wholeExamByMouseAndKeyboard();
    void everyToolbarControlTakesRealClicks();
    void aProgramThatRaisesItselfStaysUnderTheToolbar();

private:
    // Home screen → exam room → paper 1 → login, all by real clicks; ends
    // with question 1 embedded.
    void enterPaperOne();
    void waitForQuestion(int position);
    // Types the task's entry (or `entry`) into the embedded sheet by keyboard.
    void answerByKeyboard(int position, const QString &entry = QString());
    void clickToolbar(const char *name);
    // 结束考试, 交  卷 on each of the three confirmations, then `answer` (是
    // RzBitBtn2 or 否 RzBitBtn3) on the result screen; the exam has ended.
    void handIn(const char *answer, const QString &expectedResult = QString());
    QString column(int position, const char *field);

    QTemporaryDir m_dir;
    QString m_folder;
    std::unique_ptr<data::Bank> m_bank;
    QStringList m_paper; // th of paper 1 in exam order
};

void TestPersonExam::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    m_folder = m_dir.path() + QLatin1Char('/');
    const QString error = test::buildDemoFolder(m_folder, 400);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QFile::link(QStringLiteral(VELMORA_STAGE_DIR "/images"), m_folder + "images");
    setProgramFolder(m_folder);
    m_bank = std::make_unique<data::Bank>(data::Bank::pathIn(m_folder));
    m_bank->open();
    for (const QVariantList &row : m_bank->rows("SELECT th FROM sbsti WHERE gdks = '1' ORDER BY id"))
        m_paper << row.at(0).toString().trimmed();
    QCOMPARE(m_paper.size(), 40);
    MessageBox::setRecording(true);
    Tmnks2::setTiming(200, 100, 100);
    createFormSet();
    QVERIFY(MessageBox::takeRecorded().isEmpty());
}

void TestPersonExam::cleanupTestCase()
{
    delete mnks3.data();
    destroyFormSet();
    MessageBox::setRecording(false);
    Tmnks2::resetTiming();
    m_bank.reset();
    setProgramFolder(QString());
}

QString TestPersonExam::column(int position, const char *field)
{
    return m_bank->scalar(QStringLiteral("SELECT %1 FROM sbsti WHERE th = ?").arg(QLatin1String(field)),
                          {m_paper.at(position - 1)})
        .toString();
}

void TestPersonExam::enterPaperOne()
{
    if (Frm_Main->isVisible())
        xinput::click(control(Frm_Main, "Img_HomePage")); // 首页
    else
        Frm_Navigation->show();
    QTRY_VERIFY(Frm_Navigation->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(Frm_Navigation));
    xinput::click(control(Frm_Navigation, "Img_mnkc"));
    QTRY_VERIFY(Frm_Main->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(Frm_Main));
    auto *start = control<QPushButton>(Frm_Main, "W7SpeedButton5");
    QTRY_VERIFY(start->isVisible());
    xinput::click(start);
    QTRY_VERIFY(mnksLogin && mnksLogin->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(mnksLogin));
    xinput::click(control(mnksLogin, "Image2")); // 登录 with the values filled in
    QTRY_VERIFY_WITH_TIMEOUT(mnks3 && mnks3->isVisible() && mnks4, 30000);
    QVERIFY(QTest::qWaitForWindowExposed(mnks3));
    STEP(waitForQuestion(1));
}

void TestPersonExam::waitForQuestion(int position)
{
    QTRY_COMPARE(caption(), QStringLiteral("第%1题").arg(position));
    QTRY_COMPARE_WITH_TIMEOUT(mnks3->dd, 1, 20000); // the switch has ended
    QTRY_VERIFY_WITH_TIMEOUT(mnks3->questionPanel()->findChild<QWidget *>("QuestionWindow"), 20000);
    QTRY_VERIFY(mnks4->findChild<QPushButton *>("BitBtn2")->isEnabled());
    QVERIFY2(MessageBox::takeRecorded().isEmpty(), "a question program did not come up");
    xinput::settle(300); // the program's window is mapped and drawn
}

void TestPersonExam::answerByKeyboard(int position, const QString &entry)
{
    const Task task = taskOf(m_folder, m_paper.at(position - 1));
    QWidget *question = mnks3->questionPanel()->findChild<QWidget *>("QuestionWindow");
    QVERIFY(question);
    // Into the sheet (it takes the keyboard), then to the target cell from A1.
    xinput::click(question, Qt::LeftButton, QPoint(question->width() / 2, question->height() * 2 / 3));
    // Keys go nowhere until the question has the keyboard (a busy machine is slow to give it).
    QTRY_VERIFY(velmora::platform::isWindowInside(velmora::platform::keyboardFocusWindow(),
                                                   velmora::platform::WindowHandle(question->winId())));
    xinput::key(XK_Home, Qt::ControlModifier);
    if (!task.step.isEmpty() && entry.isEmpty()) {
        // 基础知识's operations, by keyboard only.
        const QStringList words = task.step.split(u' ');
        auto menu = [](unsigned menuKey, unsigned itemKey) {
            xinput::key(menuKey, Qt::AltModifier);
            xinput::settle(150);
            xinput::key(itemKey);
            xinput::settle(150);
        };
        auto walk = [](formula::CellRef to, Qt::KeyboardModifiers held) {
            for (int i = 0; i < to.column; ++i)
                xinput::key(XK_Right, held);
            for (int i = 0; i < to.row; ++i)
                xinput::key(XK_Down, held);
        };
        if (words[0] == QLatin1String("freeze")) {
            walk(*formula::parseCellRef(words[1]), Qt::NoModifier);
            menu(XK_w, XK_f); // 窗口 → 冻结窗格
        } else if (words[0] == QLatin1String("unfreeze")) {
            menu(XK_w, XK_f); // 窗口 → 取消冻结窗格
        } else if (words[0] == QLatin1String("zoom")) {
            menu(XK_v, XK_z); // 视图 → 显示比例
            QVERIFY2(xinput::waitForKeyboardToLeave(question->winId()), "no 显示比例 dialog");
            xinput::key(XK_a, Qt::ControlModifier);
            xinput::type(words[1]);
            xinput::key(XK_Return);
        } else if (words[0] == QLatin1String("select") && !words[1].contains(u':')) {
            xinput::key(XK_g, Qt::ControlModifier); // 编辑 → 定位
            QVERIFY2(xinput::waitForKeyboardToLeave(question->winId()), "no 定位 dialog");
            xinput::type(words[1]);
            xinput::key(XK_Return);
        } else if (words[0] == QLatin1String("select")) {
            // A block: to its first cell, then Shift+arrows to its last.
            const auto block = formula::parseRange(words[1]);
            walk(block->first, Qt::NoModifier);
            walk(formula::CellRef{block->last.row - block->first.row, block->last.column - block->first.column}, Qt::ShiftModifier);
        } else if (words[0] == QLatin1String("bar") && (words[1] == QStringLiteral("常用") || words[1] == QStringLiteral("格式"))) {
            menu(XK_v, XK_t); // 视图 → 工具栏, on its first entry 常用
            if (words[1] == QStringLiteral("格式"))
                xinput::key(XK_Down);
            xinput::key(XK_Return);
        } else if (words[0] == QLatin1String("bar")) {
            menu(XK_v, words[1] == QStringLiteral("编辑栏") ? XK_f : XK_s); // 视图 → 编辑栏 / 状态栏
        } else {
            QFAIL(qPrintable(QStringLiteral("no keyboard route for “%1”").arg(task.step)));
        }
        return;
    }
    for (int i = 0; i < task.column; ++i)
        xinput::key(XK_Right);
    for (int i = 0; i < task.row; ++i)
        xinput::key(XK_Down);
    xinput::type(entry.isEmpty() ? task.answer : entry);
    xinput::key(XK_Return);
}

void TestPersonExam::clickToolbar(const char *name)
{
    QWidget *button = control(mnks4, name);
    QVERIFY2(button->isVisible() && button->isEnabled(), name);
    xinput::click(button);
}

// A window manager draws no caption round the exam's dialogs: its buttons
// there would do nothing (without one, there is no frame to check).
static void checkNoSystemFrame(const QWidget *dialog)
{
    if (!windowManagerRunning())
        return;
    QTRY_VERIFY(!frameExtents(dialog->winId()).isEmpty());
    QCOMPARE(frameExtents(dialog->winId()), (QList<int>{0, 0, 0, 0}));
}

// The hand-in confirmation in front, if one is.
static QWidget *nextPrompt()
{
    QWidget *prompt = QApplication::activeModalWidget();
    return prompt && prompt->inherits("HandInPrompt") && prompt->isVisible() ? prompt : nullptr;
}

void TestPersonExam::handIn(const char *answer, const QString &expectedResult)
{
    QPointer<Tmnks3> exam = mnks3;
    STEP(clickToolbar("BitBtn6")); // 结束考试
    for (int step = 1; step <= 3; ++step) {
        QWidget *prompt = nullptr;
        QTRY_VERIFY((prompt = nextPrompt()));
        QVERIFY(QTest::qWaitForWindowExposed(prompt));
        STEP(checkNoSystemFrame(prompt));
        xinput::click(control(prompt, "BitBtn1")); // 交  卷
        QTRY_VERIFY(!prompt->isVisible());
    }
    QTRY_VERIFY(exam->resultScreen() && exam->resultScreen()->isVisible());
    QPointer<Tmnksts4> result = exam->resultScreen();
    QVERIFY(QTest::qWaitForWindowExposed(result));
    if (!expectedResult.isEmpty())
        QCOMPARE(control<QLabel>(result, "Label1")->text(), expectedResult);
    xinput::click(control(result, answer));
    QTRY_VERIFY_WITH_TIMEOUT(!exam, 10000);
}

void TestPersonExam::wholeExamByMouseAndKeyboard()
{
    STEP(enterPaperOne());
    QPointer<Tmnks3> exam = mnks3;

    // Five questions: four right, the fifth wrong.
    for (int position = 1; position <= 5; ++position) {
        if (position > 1) {
            STEP(clickToolbar("BitBtn2")); // 下一题
            STEP(waitForQuestion(position));
        }
        if (position == 1) {
            // The question's menu opens right under its title, where the exam window stands.
            QWidget *question = mnks3->questionPanel()->findChild<QWidget *>("QuestionWindow");
            const QPoint title(130, 68); // the lower left corner of 视图
            const QList<QRect> before = xinput::popupsOnScreen();
            xinput::clickAt(question->mapToGlobal(title + QPoint(12, -8)));
            QRect menu;
            QTRY_VERIFY((menu = xinput::newMenu(before)).isValid());
            xinput::shot(QStringLiteral("exam-menu"));
            xinput::key(XK_Escape);
            const QPoint off = menu.topLeft() - question->mapToGlobal(title);
            QVERIFY2(off.manhattanLength() <= 12, qPrintable(QStringLiteral("under (%1, %2), opened at (%3, %4)")
                                                                 .arg(question->mapToGlobal(title).x()).arg(question->mapToGlobal(title).y())
                                                                 .arg(menu.x()).arg(menu.y())));
            QTRY_VERIFY(!xinput::newMenu(before).isValid());
        }
        STEP(answerByKeyboard(position, position == 5 ? QStringLiteral("0") : QString()));
        xinput::shot(QStringLiteral("exam-answer-%1").arg(position));
        if (position < 5)
            QTRY_COMPARE_WITH_TIMEOUT(column(position, "ks"), QStringLiteral("1"), 15000);
    }
    QCOMPARE(column(5, "ks"), QString());

    // Flag question 5.
    STEP(clickToolbar("BitBtn4")); // 标识本题
    QTRY_COMPARE(column(5, "bs").trimmed(), QStringLiteral("(已标识)"));
    QVERIFY(control<QTextEdit>(mnks4, "RichEdit1")->toPlainText().contains(QStringLiteral("已标识")));

    // The grid: open it and jump to question 2.
    STEP(clickToolbar("BitBtn5")); // 选题
    QTRY_VERIFY(exam->overlayVisible());
    QPushButton *second = exam->selectionPanel()->findChild<QPushButton *>("a2");
    QVERIFY(second);
    QTRY_VERIFY(second->isVisible());
    QCOMPARE(exam::buttonColour(exam->selectionPanel()->findChild<QPushButton *>("a5")), exam::kFlagRed);
    xinput::click(second);
    QTRY_VERIFY(!exam->overlayVisible());
    STEP(waitForQuestion(2));
    QVERIFY(mnks4->isVisible());

    // Hand in through the three confirmations; 否 on the result.
    STEP(handIn("RzBitBtn3", QStringLiteral("蓝色-正确(4)题,红色-错误(36)题,得分：10分.")));
    QTRY_VERIFY(Frm_Main->isVisible());
    QCOMPARE(control<QLabel>(Frm_Main, "Lbl_Problem_Score_1")->text(), QStringLiteral("最后考试成绩：10"));
    QCOMPARE(m_bank->count("SELECT count(*) FROM sbsti WHERE xz = '1'"), 36);
    // Nothing left to resume; the exam is in the records and 成绩记录 shows it.
    QVERIFY(!exam::hasInterruptedExam());
    xinput::click(control<QPushButton>(Frm_Main, "btnHistory"));
    QTRY_VERIFY(Frm_History && Frm_History->isVisible());
    QVERIFY(Frm_History->table()->rowCount() >= 1);
    QCOMPARE(Frm_History->table()->item(0, 1)->text(), QStringLiteral("试卷1"));
    QCOMPARE(Frm_History->table()->item(0, 2)->text(), QStringLiteral("10"));
    QVERIFY(!Frm_History->listedChapters().isEmpty());
    xinput::click(control<QPushButton>(Frm_History, "btnClose"));
    QTRY_VERIFY(!Frm_History);
}

// Each control of the toolbar, at the start and after a question change,
// and what it opens: the grid's close button, the candidate's card, the
// tips, the input-method menu, the box's own minimise.
void TestPersonExam::everyToolbarControlTakesRealClicks()
{
    STEP(enterPaperOne());
    QPointer<Tmnks3> exam = mnks3;

    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            STEP(clickToolbar("BitBtn2")); // 下一题
            STEP(waitForQuestion(2));
            STEP(clickToolbar("BitBtn1")); // 上一题
            STEP(waitForQuestion(1));
            STEP(clickToolbar("BitBtn2"));
            STEP(waitForQuestion(2));
        }
        // 重做本题: a new window of the same question. Question 1 answered
        // right first: its restart takes the answer back.
        if (round == 0) {
            STEP(answerByKeyboard(1));
            QTRY_COMPARE_WITH_TIMEOUT(column(1, "ks"), QStringLiteral("1"), 15000);
        }
        QPointer<QWidget> oldWindow = mnks3->questionPanel()->findChild<QWidget *>("QuestionWindow");
        STEP(clickToolbar("BitBtn3"));
        QTRY_VERIFY_WITH_TIMEOUT(!oldWindow, 20000);
        STEP(waitForQuestion(round + 1));
        QCOMPARE(column(round + 1, "ks"), QString());

        // 选题, then 关闭选题.
        STEP(clickToolbar("BitBtn5"));
        QTRY_VERIFY(exam->overlayVisible());
        QVERIFY(!mnks4->isVisible());
        auto *closeGrid = control<QPushButton>(exam->selectionPanel(), "BitBtn1"); // 关闭选题
        QTRY_VERIFY(closeGrid->isVisible());
        xinput::click(closeGrid);
        QTRY_VERIFY(!exam->overlayVisible());
        QTRY_VERIFY(mnks4->isVisible());

        // 考生信息 and its 返回.
        STEP(clickToolbar("BitBtn7"));
        QTRY_VERIFY(mnksksxx && mnksksxx->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(mnksksxx));
        STEP(checkNoSystemFrame(mnksksxx));
        xinput::shot(QStringLiteral("exam-candidate-card"));
        xinput::click(control(mnksksxx, "BitBtn1"));
        QTRY_VERIFY(!mnksksxx->isVisible());

        // 操作提示 and its 确 定.
        STEP(clickToolbar("BitBtn8"));
        QTRY_VERIFY(mnksczts && mnksczts->isVisible());
        QPointer<Tmnksczts> tips = mnksczts;
        QVERIFY(QTest::qWaitForWindowExposed(tips));
        STEP(checkNoSystemFrame(tips));
        xinput::shot(QStringLiteral("exam-tips"));
        xinput::click(control(tips, "BitBtn1"));
        QTRY_VERIFY(!tips || !tips->isVisible());

        // 输入法 opens its menu; Escape closes it.
        STEP(clickToolbar("Label3"));
        QTRY_VERIFY(mnks4->PopupMenu1->isVisible());
        xinput::key(XK_Escape);
        QTRY_VERIFY(!mnks4->PopupMenu1->isVisible());

        // The box's minimise folds it and unfolds it again.
        STEP(clickToolbar("btnMinimize"));
        QTRY_VERIFY(mnks4->isMinimized());
        STEP(clickToolbar("btnMinimize"));
        QTRY_VERIFY(!mnks4->isMinimized());
        QTRY_VERIFY(control(mnks4, "BitBtn6")->isVisible());
    }

    // 结束考试, 继续答题 goes back to the paper; then hand in to the end.
    STEP(clickToolbar("BitBtn6"));
    QWidget *prompt = nullptr;
    QTRY_VERIFY((prompt = nextPrompt()));
    QVERIFY(QTest::qWaitForWindowExposed(prompt));
    STEP(checkNoSystemFrame(prompt));
    xinput::click(control(prompt, "BitBtn2")); // 继续答题
    QTRY_VERIFY(mnks4->isVisible());
    // Question 1 was redone and left untouched: nothing counts as right.
    STEP(handIn("RzBitBtn2", QStringLiteral("蓝色-正确(0)题,红色-错误(40)题,得分：0分."))); // 是: the error book
    QCOMPARE(m_bank->count("SELECT count(*) FROM sbsti WHERE xz = '1'"), 40);
}

// Question programs that keep raising their own window: the toolbar, the
// grid and the confirmations still lie above them and take the clicks.
void TestPersonExam::aProgramThatRaisesItselfStaysUnderTheToolbar()
{
    for (int i = 0; i < 3; ++i)
        installFakeQuestion(m_folder, m_paper.at(i), {QStringLiteral("raise-self")});
    STEP(enterPaperOne());
    QPointer<Tmnks3> exam = mnks3;
    xinput::settle(500); // it raises itself meanwhile

    STEP(clickToolbar("BitBtn2")); // 下一题
    STEP(waitForQuestion(2));
    xinput::settle(500);
    QPointer<QWidget> window = exam->questionPanel()->findChild<QWidget *>("QuestionWindow");
    STEP(clickToolbar("BitBtn3")); // 重做本题
    QTRY_VERIFY_WITH_TIMEOUT(!window, 20000);
    STEP(waitForQuestion(2));
    xinput::settle(500);

    STEP(clickToolbar("BitBtn5")); // 选题
    QTRY_VERIFY(exam->overlayVisible());
    QPushButton *third = exam->selectionPanel()->findChild<QPushButton *>("a3");
    QTRY_VERIFY(third && third->isVisible());
    xinput::click(third);
    QTRY_VERIFY(!exam->overlayVisible());
    STEP(waitForQuestion(3));
    xinput::settle(500);

    STEP(handIn("RzBitBtn3"));
}

QTEST_MAIN(TestPersonExam)
#include "test_person_exam.moc"
