// Question programs that misbehave, met through the real screens: a mock
// exam whose paper is made of them, walked with the toolbar's "下一题", and a
// chapter of them in the practice viewer, walked with its "下一题". The
// programs are real processes (the fake question program, one mode per
// question). Each one ends in a clear message or a clean failure within the
// wait's bound, the window keeps painting meanwhile, the next command works,
// and never are two question programs on screen at once.
#include "FakeQuestion.h"
#include "FixtureBank.h"

#include "app/FormSet.h"
#include "exam/Tmnks2.h"
#include "exam/Tmnks3.h"
#include "exam/Tmnks4.h"
#include "exam/TmnksLogin.h"
#include "exam/Tmnksts4.h"
#include "home/TFrm_Navigation.h"
#include "platform/Platform.h"
#include "host/QuestionHost.h"
#include "practice/TFrm_Problem.h"
#include "study/QuestionListView.h"
#include "study/TFrm_Main.h"
#include "ui/MessageBox.h"
#include "ui/QuestionNote.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>

using velmora::host::QuestionHost;
using velmora::ui::MessageBox;
namespace platform = velmora::platform;

namespace {

constexpr int kWaitBoundMs = 2000;

// Counts the paints of a window while something else runs, asking for one
// every few milliseconds: a window that keeps painting answers them.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *window) : m_window(window)
    {
        window->installEventFilter(this);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            ++ticks;
            if (m_window)
                m_window->update();
        });
        m_timer.start(20);
    }
    int paints = 0;
    int ticks = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Paint)
            ++paints;
        return false;
    }

private:
    QPointer<QWidget> m_window;
    QTimer m_timer;
};

struct Question {
    QString th;
    QStringList mode;   // the fake's arguments
    QString message;    // what the candidate reads; empty: it embeds
};

} // namespace

class TestFaultQuestions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void examPaperOfMisbehavingPrograms();
    void examQuestionWhoseProgramDies();
    void practiceViewerOfMisbehavingPrograms();

private:
    // A screen that pages through questions with "上一题" and "下一题".
    struct Screen {
        QWidget *window = nullptr;
        QWidget *panel = nullptr;      // where the question's window goes
        QPushButton *next = nullptr;
        QPushButton *previous = nullptr;
        std::function<int()> current;  // the question on screen
        std::function<bool()> idle;    // no question switch runs
        QString prefix;                // what the screen says before the contract's reason
        velmora::ui::QuestionNote *note = nullptr; // what the question's place says
        QString hint;                  // what the note says after the reason
    };
    // Paper 1 started through the login, question 1 on screen.
    Tmnks3 *enterExam();
    // From question 1 through the whole paper, then back and forth once.
    void walk(const Screen &screen);
    // Fake programs that still run, by question.
    QStringList running() const;
    int embedded(QWidget *panel) const;

    std::unique_ptr<FixtureFolder> m_folder;
    QList<Question> m_paper;
    std::unique_ptr<QWidget> m_ownWindow;
};

void TestFaultQuestions::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (run under xvfb-run)");
    QuestionHost::setDefaultWaitBound(kWaitBoundMs);
    Tmnks2::setTiming(1, 1, 1);
}

void TestFaultQuestions::init()
{
    m_folder = std::make_unique<FixtureFolder>();
    // A window of the shell itself: its handle is no question's window.
    m_ownWindow = std::make_unique<QWidget>();
    m_ownWindow->resize(100, 100);
    m_ownWindow->show();
    const QString ownHandle = QString::number(m_ownWindow->winId());
    const QString noWindow = QStringLiteral("123456789");
    QVERIFY(!platform::windowExists(noWindow.toULongLong()));

    const QString gone = QStringLiteral("试题程序已退出，没有打开试题窗口。");
    const QString late = QStringLiteral("试题程序在%1秒内没有打开试题窗口，请重试。").arg(kWaitBoundMs / 1000);
    const QString invalid = QStringLiteral("试题程序给出的窗口无效：");
    m_paper = {
        {"1", {"normal"}, ""},
        {"2", {"exit-before-handle"}, gone},
        {"3", {"never-write"}, late},
        {"4", {"garbage", "abc"}, invalid + "abc"},
        {"5", {"garbage", "-1"}, invalid + "-1"},
        {"6", {"garbage", "123456789012345678901234567890"}, invalid + "123456789012345678901234567890"},
        {"7", {"garbage", noWindow}, invalid + noWindow},
        {"8", {"write-foreign-handle", ownHandle}, QStringLiteral("试题程序给出的窗口不属于它，已拒绝：") + ownHandle},
        {"9", {"exit-after-write"}, "?"}, // gone before or after it was taken: either is clean
        {"10", {"ignore-close"}, ""},
        {"11", {"normal"}, ""},
    };
    m_folder->addChapter(QStringLiteral("第一章"));
    for (const Question &q : std::as_const(m_paper)) {
        m_folder->addQuestion(q.th, QStringLiteral("题目") + q.th, QStringLiteral("第一章"), {{"gdks", "1"}});
        installFakeQuestion(m_folder->path(), q.th, q.mode);
    }
    m_folder->addPaperRow(QStringLiteral("1"));
    m_folder->activate();
    MessageBox::setRecording(true);
    velmora::createFormSet();
}

void TestFaultQuestions::cleanup()
{
    delete Frm_Problem.data();
    velmora::destroyFormSet();
    MessageBox::setRecording(false);
    m_ownWindow.reset();
    // No program outlives its shell's screens.
    QTRY_VERIFY_WITH_TIMEOUT(running().isEmpty(), 10000);
    m_folder.reset();
}

QStringList TestFaultQuestions::running() const
{
    QStringList alive;
    for (const Question &q : m_paper) {
        const qint64 pid = fakeQuestionMark(m_folder->path(), q.th, "pid").toLongLong();
        if (pid > 0 && platform::isProcessAlive(pid))
            alive << q.th;
    }
    return alive;
}

int TestFaultQuestions::embedded(QWidget *panel) const
{
    int shown = 0;
    for (QWidget *container : panel->findChildren<QWidget *>(QStringLiteral("QuestionWindow"))) {
        if (container->isVisible())
            ++shown;
    }
    return shown;
}

void TestFaultQuestions::walk(const Screen &screen)
{
    // A switch runs on after the click; the bound, a close's grace and some slack end it.
    const int switchBoundMs = kWaitBoundMs + QuestionHost::kDefaultCloseGraceMs + 10000;
    QTRY_VERIFY_WITH_TIMEOUT(screen.idle(), switchBoundMs);
    QCOMPARE(screen.current(), 1);
    QCOMPARE(embedded(screen.panel), 1);
    QCOMPARE(running(), QStringList{"1"});
    QVERIFY(MessageBox::takeRecorded().isEmpty());

    for (int i = 1; i < m_paper.size(); ++i) {
        const Question &q = m_paper.at(i);
        PaintCounter counter(screen.window);
        // While a program is awaited, the candidate clicks on: nothing else starts.
        int clicksDuringWait = 0;
        QString saidDuringWait = QStringLiteral("-");
        if (q.mode.first() == QLatin1String("never-write")) {
            QTimer::singleShot(300, screen.next, [&] {
                ++clicksDuringWait;
                screen.next->click();
                screen.previous->click();
            });
            // A second into the wait the place of the question says it is opening.
            QTimer::singleShot(velmora::ui::QuestionNote::kOpeningDelayMs + 400, screen.next, [&] {
                saidDuringWait = screen.note->isVisible() ? screen.note->text() : QString();
            });
        }
        QElapsedTimer took;
        took.start();
        screen.next->click();
        QTRY_VERIFY_WITH_TIMEOUT(screen.idle(), switchBoundMs);
        const qint64 elapsed = took.elapsed();
        const QStringList messages = MessageBox::takeRecorded();
        qInfo("question %s (%s): %lld ms, %d paints, %s", qPrintable(q.th), qPrintable(q.mode.join(' ').left(20)),
              elapsed, counter.paints, qPrintable(messages.join(" | ").replace('\n', ' ')));

        QCOMPARE(screen.current(), q.th.toInt());
        if (q.mode.first() == QLatin1String("never-write")) {
            QCOMPARE(clicksDuringWait, 1);
            QCOMPARE(saidDuringWait, QStringLiteral("正在打开试题，请稍候……"));
        }
        // Never two at once: the previous program is gone, whatever it did
        // (a killed one may take a moment to be reaped).
        QTRY_VERIFY2_WITH_TIMEOUT(running().size() <= 1, qPrintable(running().join(',')), 3000);
        QVERIFY(embedded(screen.panel) <= 1);
        if (elapsed > 500)
            QVERIFY2(counter.paints > 0, "the window did not paint while it waited");

        if (q.message.isEmpty()) {
            QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
            QCOMPARE(embedded(screen.panel), 1);
            QCOMPARE(running(), QStringList{q.th});
            QVERIFY(!screen.note->isVisible());
        } else if (q.message == "?") {
            QVERIFY(messages.size() <= 1);
            QVERIFY(embedded(screen.panel) + messages.size() == 1 || running().isEmpty());
        } else {
            QCOMPARE(messages, QStringList{screen.prefix + q.message});
            // The place of the question keeps saying it once the box is gone.
            QVERIFY(screen.note->isVisible());
            QCOMPARE(screen.note->text(), screen.prefix + q.message + screen.hint);
            QCOMPARE(embedded(screen.panel), 0);
            QTRY_VERIFY2_WITH_TIMEOUT(running().isEmpty(), qPrintable(running().join(',')), 3000);
        }
        // The screen's own controls are still there and answer.
        QVERIFY(screen.next->isVisible() && screen.next->isEnabled());
    }

    // Away from the one that refuses to close: ended after the grace period.
    screen.previous->click();
    QTRY_VERIFY_WITH_TIMEOUT(screen.idle(), switchBoundMs);
    QCOMPARE(screen.current(), 10);
    QVERIFY(!fakeQuestionMark(m_folder->path(), "11", "close-received").isEmpty());
    QCOMPARE(embedded(screen.panel), 1);
    screen.next->click();
    QTRY_VERIFY_WITH_TIMEOUT(screen.idle(), switchBoundMs);
    QCOMPARE(screen.current(), 11);
    QVERIFY(!fakeQuestionMark(m_folder->path(), "10", "close-received").isEmpty());
    QCOMPARE(running(), QStringList{"11"});
    QCOMPARE(embedded(screen.panel), 1);
    QVERIFY(MessageBox::takeRecorded().isEmpty());
}

Tmnks3 *TestFaultQuestions::enterExam()
{
    Frm_Navigation->show();
    Frm_Navigation->Img_mnkcClick();
    Frm_Main->findChild<QPushButton *>(QStringLiteral("W7SpeedButton5"))->click();
    if (!mnksLogin)
        return nullptr;
    mnksLogin->Image2Click();
    QDeadlineTimer deadline(20000);
    while (!(mnks3 && mnks3->isVisible() && mnks4) && !deadline.hasExpired())
        QTest::qWait(20);
    return mnks3 && mnks4 ? mnks3.data() : nullptr;
}

void TestFaultQuestions::examPaperOfMisbehavingPrograms()
{
    Tmnks3 *exam = enterExam();
    QVERIFY(exam);

    Screen screen;
    screen.window = exam;
    screen.panel = exam->questionPanel();
    screen.next = mnks4->findChild<QPushButton *>(QStringLiteral("BitBtn2"));
    screen.previous = mnks4->findChild<QPushButton *>(QStringLiteral("BitBtn1"));
    screen.current = [exam] { return exam->js; };
    screen.idle = [exam] { return exam->dd == 1; };
    screen.note = exam->questionNote();
    screen.hint = QStringLiteral("\n\n按“重做本题”可以重新打开这道题。");
    walk(screen);
    if (QTest::currentTestFailed())
        return;

    // The exam still ends normally.
    exam->timeUp();
    QVERIFY(exam->resultScreen());
    exam->resultScreen()->RzBitBtn3Click();
    QTRY_VERIFY_WITH_TIMEOUT(!mnks2 && !mnks3, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(running().isEmpty(), 10000);
    QCOMPARE(MessageBox::takeRecorded(), QStringList{QStringLiteral("考试时间到,强制交卷!")});
    QVERIFY(Frm_Main->isVisible());
}

// The program of the question on screen crashes while the candidate works:
// the panel says so, and 重做本题 brings the question back.
void TestFaultQuestions::examQuestionWhoseProgramDies()
{
    Tmnks3 *exam = enterExam();
    QVERIFY(exam);
    QTRY_VERIFY_WITH_TIMEOUT(exam->dd == 1 && embedded(exam->questionPanel()) == 1, 20000);
    velmora::ui::QuestionNote *note = exam->questionNote();
    QVERIFY(!note->isVisible());
    const qint64 pid = fakeQuestionMark(m_folder->path(), "1", "pid").toLongLong();
    QVERIFY(platform::isProcessAlive(pid));

    QVERIFY(platform::killProcess(pid));
    QTRY_VERIFY_WITH_TIMEOUT(note->isVisible(), 5000);
    QCOMPARE(note->text(), QStringLiteral("这道题的试题程序意外退出了。\n\n按“重做本题”可以重新打开这道题。"));
    QCOMPARE(embedded(exam->questionPanel()), 0);
    QVERIFY(MessageBox::takeRecorded().isEmpty());

    mnks4->findChild<QPushButton *>(QStringLiteral("BitBtn3"))->click(); // 重做本题
    QTRY_VERIFY_WITH_TIMEOUT(exam->dd == 1 && embedded(exam->questionPanel()) == 1, 20000);
    QCOMPARE(exam->js, 1);
    QVERIFY(!note->isVisible());
    QCOMPARE(running(), QStringList{"1"});
    QVERIFY(fakeQuestionMark(m_folder->path(), "1", "pid").toLongLong() != pid);
    QVERIFY(MessageBox::takeRecorded().isEmpty());

    exam->timeUp();
    exam->resultScreen()->RzBitBtn3Click();
    QTRY_VERIFY_WITH_TIMEOUT(!mnks3, 10000);
    MessageBox::takeRecorded();
}

void TestFaultQuestions::practiceViewerOfMisbehavingPrograms()
{
    Frm_Navigation->show();
    Frm_Navigation->Img_ChapterClick();
    Frm_Main->findChild<QuestionListView *>(QStringLiteral("ListView1"))->selectRow(0);
    Frm_Main->findChild<QPushButton *>(QStringLiteral("W7SpeedButton1"))->click();
    QVERIFY2(Frm_Problem, qPrintable(MessageBox::takeRecorded().join('\n')));
    TFrm_Problem *viewer = Frm_Problem;
    QTRY_VERIFY_WITH_TIMEOUT(viewer->if_exit == 1 && viewer->currentQuestion().has_value(), 20000);

    Screen screen;
    screen.window = viewer;
    screen.panel = viewer->findChild<QWidget *>(QStringLiteral("Pnl_Problem_Lx"));
    screen.next = viewer->findChild<QPushButton *>(QStringLiteral("btn_next"));
    screen.previous = viewer->findChild<QPushButton *>(QStringLiteral("Btn_prior"));
    screen.current = [viewer] { return viewer->currentQuestion() ? viewer->currentQuestion()->th.toInt() : 0; };
    screen.idle = [viewer] { return viewer->if_exit == 1; };
    screen.note = viewer->questionNote();
    screen.prefix = QStringLiteral("调用试题失败！！！\n");
    walk(screen);
    if (QTest::currentTestFailed())
        return;

    // Leaving ends the last program and brings the study screen back.
    viewer->findChild<QPushButton *>(QStringLiteral("Btn_Exit"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(Frm_Problem.isNull(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(running().isEmpty(), 10000);
    QVERIFY(Frm_Main->isVisible());
    QVERIFY(MessageBox::takeRecorded().isEmpty());
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestFaultQuestions test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_fault_questions.moc"
