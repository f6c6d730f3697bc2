// The exam window, its toolbar, the hand-in chain, the countdown and the
// result screen, offscreen with a fake question loader.
#include "FakeQuestionLoader.h"
#include "FixtureBank.h"

#include "data/TDm_Sqlite.h"
#include "exam/ExamForms.h"
#include "exam/GridButtons.h"
#include "exam/InputMethods.h"
#include "exam/Tmnks3.h"
#include "exam/Tmnks4.h"
#include "exam/Tmnksczts.h"
#include "exam/Tmnksksxx.h"
#include "exam/logic/SampleCandidate.h"
#include "exam/Tmnksts1.h"
#include "exam/Tmnksts2.h"
#include "exam/Tmnksts3.h"
#include "exam/Tmnksts4.h"
#include "exam/logic/ExamLogic.h"
#include "ui/MessageBox.h"
#include "ui/QuestionNote.h"
#include "ui/logic/Placement.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using velmora::ui::MessageBox;
using namespace velmora;

// Each slot gets a fresh bank, data module and set of permanent forms, a loader log and a clock
// that moves only when tick() advances it.
class TestExamWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void assemblyOpensQuestionOne();
    void failedLaunchIsReportedAndTheExamGoesOn();
    void questionPanelSaysWhatGoesOn();
    void previousAndNextAtTheEnds();
    void flagAndRedo();
    void redoTakesBackTheAnswer();
    void selectionGrid();
    void gridJumpToCurrentRestarts();
    void inputMethodMenu();
    void toolbarNeverCloses();
    void smallDialogs();
    void continueReturnsToTheExam_data();
    void continueReturnsToTheExam();
    void countdownRunsOutOnce();
    void countdownWithAShortRealMinute();
    void timeOutDuringHandIn_data();
    void timeOutDuringHandIn();
    void resultColoursAndTotals();
    void examEndsWhileAProgramIsAwaited();
    void answersEndTheExam_data();
    void answersEndTheExam();

private:
    // Paper 7: questions 21..25 in id order (th order differs), paper 1: 40 questions.
    void fillBank();
    // Assigns the new exam window to the global mnks3 before FormCreate runs, and returns null
    // without showing the window when FormCreate fails.
    Tmnks3 *openExam(int paper);
    QPushButton *button(QWidget *w, const char *name) { return w->findChild<QPushButton *>(name); }
    // Reads one column of the question with that th from the bank, as a string.
    QString field(const QString &th, const QString &name) { return m_folder->field(th, name).toString(); }
    void handInSteps(int steps);
    void tick(int minutes);

    std::unique_ptr<FixtureFolder> m_folder;
    std::shared_ptr<FakeQuestionLog> m_log;
    // Milliseconds returned by the clock given to Tmnks4. Init sets it to 1000, and only tick()
    // moves it after that.
    qint64 m_now = 0;
    // The th values in exam order, which is id order because they are inserted in this order.
    QList<QString> m_paper7; // th in exam order
};

// Paper 7's five questions are inserted as 24, 21, 25, 22, 23, so id order differs from th order.
// Each is already marked visited and flagged, so the tests can see opening clear those marks.
// Paper 1 gets 40 questions, th 101 to 140.
void TestExamWindow::fillBank()
{
    m_paper7 = {"24", "21", "25", "22", "23"};
    for (const QString &th : m_paper7)
        m_folder->addQuestion(th, QStringLiteral("题目%1").arg(th), "c", {{"gdks", "7"}, {"fw", "1"}, {"bs", "(已标识)"}});
    for (int i = 1; i <= 40; ++i)
        m_folder->addQuestion(QString::number(100 + i), QStringLiteral("卷一%1").arg(i), "c", {{"gdks", "1"}});
    m_folder->addPaperRow("1");
    m_folder->addPaperRow("7", "2013-01-01 08:00:00", "50");
}

// The data module is built on the filled folder before the permanent forms are created. Message
// boxes are recorded so the tests can read them back with takeRecorded.
void TestExamWindow::init()
{
    m_folder = std::make_unique<FixtureFolder>();
    m_folder->activate();
    fillBank();
    Dm_Sqlite = new TDm_Sqlite(m_folder->path());
    Dm_Sqlite->DataModuleCreate();
    exam::createPermanentForms();
    MessageBox::setRecording(true);
    m_log = std::make_shared<FakeQuestionLog>();
    FakeQuestionLoader::install(m_log);
    m_now = 1000;
    // Tmnks4 reads the time from m_now, so the countdown follows tick() and not the wall clock.
    Tmnks4::setClock([this] { return m_now; });
}

// Teardown runs in reverse: the exam window, the permanent forms and the data module go first,
// then the timing, the input-method source and recording are reset, and the folder goes last.
void TestExamWindow::cleanup()
{
    // Deleting a null pointer does nothing, so tests that already ended the exam are covered.
    delete mnks3.data();
    exam::destroyPermanentForms();
    delete Dm_Sqlite;
    Dm_Sqlite = nullptr;
    Tmnks4::resetTiming();
    exam::setInputMethodSource({});
    MessageBox::setRecording(false);
    m_folder.reset();
}

Tmnks3 *TestExamWindow::openExam(int paper)
{
    mnks3 = new Tmnks3(paper);
    if (!mnks3->FormCreate())
        return nullptr;
    mnks3->show();
    return mnks3;
}

// Presses 结束考试 (BitBtn6), then 交卷 (BitBtn1) on that many prompts; with 0 the first prompt is left
// open. A QVERIFY that fails here is recorded, but the calling test goes on after the helper
// returns.
void TestExamWindow::handInSteps(int steps)
{
    mnks4->findChild<QPushButton *>("BitBtn6")->click();
    for (int i = 0; i < steps; ++i) {
        QWidget *prompt = QApplication::activeModalWidget();
        QVERIFY(qobject_cast<HandInPrompt *>(prompt));
        button(prompt, "BitBtn1")->click();
    }
}

// Each minute moves the clock on by 60000 ms and calls the toolbar's Timer1Timer directly. Once
// mnks4 is gone, the ticks only move the clock.
void TestExamWindow::tick(int minutes)
{
    for (int i = 0; i < minutes; ++i) {
        m_now += 60000;
        if (mnks4)
            mnks4->Timer1Timer();
    }
}

// Paper 7 opens on the lowest id, th 24. It loads only that program and titles the toolbar 第1题.
void TestExamWindow::assemblyOpensQuestionOne()
{
    Tmnks3 *exam = openExam(7);
    QVERIFY(exam);
    QCOMPARE(exam->js, 24);
    QCOMPARE(m_log->events, QStringList{"load 24"});
    QCOMPARE(mnks4->windowTitle(), QStringLiteral("第1题"));
    QCOMPARE(mnks4->questionText(), QStringLiteral("要求:\n  题目24"));
    QCOMPARE(mnks4->parentWidget(), exam);
    QVERIFY(mnks4->isVisible());
    // At its place beside the question, pulled into the exam window on a small screen.
    const QRect toolbar(exam->questionPanel()->pos() + QPoint(660, 367), mnks4->size());
    // The toolbar's wanted rectangle sits 660, 367 from the question panel, and placeWithin then
    // moves it to fit inside the exam window.
    QCOMPARE(mnks4->pos(), velmora::ui::placeWithin(toolbar, exam->rect()));
    QCOMPARE(exam->questionPanel()->size(), QSize(800, 601));

    const QSize screen = QGuiApplication::primaryScreen()->size();
    // The panel is centred less 395, 303. On a 1920 by 1080 screen it lands at 565, 237, and table
    // jl1 then holds 2565 and 2237, each coordinate plus 2000.
    QCOMPARE(exam->questionPanel()->pos(), QPoint(screen.width() / 2 - 395, screen.height() / 2 - 303));
    QCOMPARE(m_folder->bank().scalar("SELECT jl FROM jl1").toInt(), exam->questionPanel()->x() + 2000);
    QCOMPARE(m_folder->bank().scalar("SELECT jl1 FROM jl1").toInt(), exam->questionPanel()->y() + 2000);
    QCOMPARE(exam->selectionPanel()->geometry(),
             QRect(screen.width() / 2 - 194, screen.height() / 2 - 200, 373, 261));
    // The old marks are gone; question 1 is the only one visited.
    QCOMPARE(m_folder->count("fw = '1'"), 1);
    QCOMPARE(field("24", "fw"), QStringLiteral("1"));
    QCOMPARE(m_folder->count("bs <> ''"), 0);
    // Opening marks every question of the paper xz = '1'. After hand-in only the wrong ones keep
    // the mark, as the error-book checks in later tests show.
    QCOMPARE(m_folder->count("xz = '1'"), 5);
    QVERIFY(MessageBox::takeRecorded().isEmpty());
}

// failNext makes the first program launch fail. The exam still opens, names th 24 once in a
// message box and keeps the note on the panel until 重做本题 (BitBtn3) loads th 24 again.
void TestExamWindow::failedLaunchIsReportedAndTheExamGoesOn()
{
    m_log->failNext = true;
    Tmnks3 *exam = openExam(7);
    QVERIFY(exam);
    QCOMPARE(MessageBox::takeRecorded(), QStringList{QStringLiteral("试题程序没有响应：24")});
    QVERIFY(mnks4->isVisible());
    // The panel keeps saying what happened, and how to go on.
    ui::QuestionNote *note = exam->questionNote();
    QVERIFY(note->isVisibleTo(exam));
    QCOMPARE(note->text(), QStringLiteral("试题程序没有响应：24\n\n按“重做本题”可以重新打开这道题。"));
    // "重做本题" tries again.
    button(mnks4, "BitBtn3")->click();
    QCOMPARE(m_log->current, QStringLiteral("24"));
    QVERIFY(!note->isVisibleTo(exam));
}

// Installing with an out-parameter hands back the loader, so the test can end the running program
// itself.
void TestExamWindow::questionPanelSaysWhatGoesOn()
{
    FakeQuestionLoader *loader = nullptr;
    FakeQuestionLoader::install(m_log, &loader);
    Tmnks3 *exam = openExam(7);
    QVERIFY(exam && loader);
    ui::QuestionNote *note = exam->questionNote();
    QVERIFY(!note->isVisibleTo(exam));

    // The program on screen crashes: the panel says so at once.
    loader->endCurrent();
    // When the program on screen exits, the note appears at once and no message box is shown.
    QVERIFY(note->isVisibleTo(exam));
    QCOMPARE(note->text(), QStringLiteral("这道题的试题程序意外退出了。\n\n按“重做本题”可以重新打开这道题。"));
    QVERIFY(MessageBox::takeRecorded().isEmpty());

    // 重做本题 with a program slow to come: nothing at first, after a second
    // the panel says the question is opening; once it is there, nothing.
    QElapsedTimer waited;
    // duringWait runs while the exam waits for the program. The note must stay hidden at first,
    // then appear no earlier than kOpeningDelayMs less 50 ms of timer slack and within 5000 ms.
    // QTRY_VERIFY keeps the event loop running meanwhile.
    m_log->duringWait = [&](const QString &) {
        waited.start();
        QVERIFY(!note->isVisibleTo(exam));
        QTRY_VERIFY_WITH_TIMEOUT(note->isVisibleTo(exam), 5000);
        QVERIFY(waited.elapsed() >= ui::QuestionNote::kOpeningDelayMs - 50);
        QCOMPARE(note->text(), QStringLiteral("正在打开试题，请稍候……"));
    };
    button(mnks4, "BitBtn3")->click();
    QTRY_COMPARE(m_log->current, QStringLiteral("24"));
    QVERIFY(waited.isValid());
    QVERIFY(!note->isVisibleTo(exam));

    // A quick switch says nothing, not even later.
    button(mnks4, "BitBtn2")->click();
    QCOMPARE(m_log->current, QStringLiteral("21"));
    // waiting() must be false after a quick switch, so no delayed note is pending.
    QVERIFY(!note->waiting());
    QVERIFY(!note->isVisibleTo(exam));
}

// On question 1, previous changes nothing and loads nothing, and the same holds for next on
// question 5. In each case the pressed button stays disabled until the exam's Timer1 fires, so the
// test calls Timer1Timer itself to enable it again.
void TestExamWindow::previousAndNextAtTheEnds()
{
    Tmnks3 *exam = openExam(7);
    QPushButton *previous = button(mnks4, "BitBtn1");
    QPushButton *next = button(mnks4, "BitBtn2");

    previous->click();
    QVERIFY(!previous->isEnabled());
    QCOMPARE(m_log->events, QStringList{"load 24"});
    QCOMPARE(mnks4->windowTitle(), QStringLiteral("第1题"));
    QVERIFY(exam->Timer1->isActive());
    exam->Timer1Timer();
    QVERIFY(previous->isEnabled());

    for (int position = 2; position <= 5; ++position) {
        next->click();
        // Position p shows m_paper7[p - 1]: position 2 is th 21 and position 5 is th 23.
        const QString th = m_paper7.at(position - 1);
        QCOMPARE(mnks4->windowTitle(), QStringLiteral("第%1题").arg(position));
        QCOMPARE(exam->js, th.toInt());
        QCOMPARE(field(th, "fw"), QStringLiteral("1"));
        QCOMPARE(mnks4->questionText(), QStringLiteral("要求:\n  题目") + th);
        // The old program goes before the new one starts.
        QCOMPARE(m_log->events.mid(m_log->events.size() - 2),
                 (QStringList{"close " + m_paper7.at(position - 2), "load " + th}));
    }
    // The event count is taken first to show that next on the last question records no event.
    const int events = m_log->events.size();
    next->click();
    QVERIFY(!next->isEnabled());
    QCOMPARE(m_log->events.size(), events);
    QCOMPARE(mnks4->windowTitle(), QStringLiteral("第5题"));
    exam->Timer1Timer();
    QVERIFY(next->isEnabled());

    previous->click();
    QCOMPARE(mnks4->windowTitle(), QStringLiteral("第4题"));
    QCOMPARE(exam->js, 22);
}

// Flag (BitBtn4) pressed twice still leaves one flag line and the stored flag. 重做本题 then restarts
// th 21's program and keeps the caption, the text and the flag.
void TestExamWindow::flagAndRedo()
{
    Tmnks3 *exam = openExam(7);
    button(mnks4, "BitBtn2")->click();                 // question 2: th 21
    button(mnks4, "BitBtn4")->click();
    button(mnks4, "BitBtn4")->click();
    QCOMPARE(mnks4->questionText(), QStringLiteral("要求:\n  题目21\n     (已标识)"));
    QCOMPARE(field("21", "bs"), QStringLiteral("(已标识)"));

    const QString caption = mnks4->windowTitle();
    const QString text = mnks4->questionText();
    const int events = m_log->events.size();
    button(mnks4, "BitBtn3")->click();
    QCOMPARE(m_log->events.mid(events), (QStringList{"close 21", "load 21"}));
    QCOMPARE(mnks4->windowTitle(), caption);
    QCOMPARE(mnks4->questionText(), text);
    QCOMPARE(exam->js, 21);
    QCOMPARE(field("21", "bs"), QStringLiteral("(已标识)"));

    // Paging back to a flagged question shows its flag line.
    button(mnks4, "BitBtn2")->click();
    exam->Timer1Timer();
    button(mnks4, "BitBtn1")->click();
    QCOMPARE(mnks4->questionText(), QStringLiteral("要求:\n  题目21\n     (已标识)"));
}

// Redo clears only the current question's ks, and an answer given after the restart counts again.
void TestExamWindow::redoTakesBackTheAnswer()
{
    QPointer<Tmnks3> exam = openExam(7);
    // Question 1 (th 24) and question 2 (th 21) answered right.
    m_folder->bank().run("UPDATE sbsti SET ks = '1' WHERE th IN ('24', '21')");
    // 重做本题 on question 1: its program starts afresh and nothing is done in it.
    button(mnks4, "BitBtn3")->click();
    QCOMPARE(m_log->events.mid(m_log->events.size() - 2), (QStringList{"close 24", "load 24"}));
    QCOMPARE(field("24", "ks"), QString());
    QCOMPARE(field("21", "ks"), QStringLiteral("1"));
    // Redone and answered again: the new work counts.
    m_log->onLoad = [this](const QString &th) { m_folder->bank().run("UPDATE sbsti SET ks = '1' WHERE th = ?", {th}); };
    button(mnks4, "BitBtn2")->click();
    exam->Timer1Timer();
    button(mnks4, "BitBtn3")->click();
    QCOMPARE(field("21", "ks"), QStringLiteral("1"));
    // Reset so that later loads no longer change ks.
    m_log->onLoad = nullptr;

    handInSteps(3);
    QVERIFY(exam->resultScreen());
    QStringList wrong;
    for (const QVariantList &row : m_folder->bank().rows("SELECT th FROM sbsti WHERE xz = '1' ORDER BY id"))
        wrong << row.at(0).toString();
    // Ordered by id, which follows the insertion order 24, 21, 25, 22, 23. Only 21 was right, so
    // it is the only one missing.
    QCOMPARE(wrong, (QStringList{"24", "25", "22", "23"}));
}

// Opening the grid (BitBtn5) hides the toolbar, enables previous again and leaves bs at 0. a1 to
// a5 sit at gridButtonRect(n - 1), green when visited and white otherwise.
void TestExamWindow::selectionGrid()
{
    Tmnks3 *exam = openExam(7);
    button(mnks4, "BitBtn2")->click(); // visits question 2
    exam->Timer1Timer();
    // Disabled here to show that opening the grid enables it again.
    button(mnks4, "BitBtn1")->setEnabled(false);

    button(mnks4, "BitBtn5")->click();
    QVERIFY(exam->overlayVisible());
    QVERIFY(!mnks4->isVisible());
    QVERIFY(button(mnks4, "BitBtn1")->isEnabled());
    QCOMPARE(exam->bs, 0);
    const QList<QPushButton *> grid = exam->selectionPanel()->findChildren<QPushButton *>(
        QRegularExpression("^a\\d+$"), Qt::FindDirectChildrenOnly);
    QCOMPARE(grid.size(), 5);
    for (int n = 1; n <= 5; ++n) {
        auto *b = exam->selectionPanel()->findChild<QPushButton *>(QStringLiteral("a%1").arg(n));
        QCOMPARE(b->text(), QString::number(n));
        QCOMPARE(b->geometry(), exam::gridButtonRect(n - 1));
        QCOMPARE(exam::buttonColour(b), n <= 2 ? exam::kVisitedGreen : exam::kWhite);
    }
    button(exam->selectionPanel(), "BitBtn1")->click(); // 关闭选题
    QVERIFY(!exam->overlayVisible());
    QVERIFY(mnks4->isVisible());

    // Flag question 2 (visited) and question 4 (not visited) from outside the grid.
    button(mnks4, "BitBtn4")->click();
    // Question 4, th 22, is flagged in the bank without being visited.
    m_folder->bank().run("UPDATE sbsti SET bs = '(已标识)' WHERE th = '22'");
    button(mnks4, "BitBtn5")->click();
    const QList<QPushButton *> again = exam->selectionPanel()->findChildren<QPushButton *>(
        QRegularExpression("^a\\d+$"), Qt::FindDirectChildrenOnly);
    // The second opening shows the same button objects, so the grid is built once and afterwards
    // only recoloured.
    QCOMPARE(again, grid); // built once
    auto colour = [&](int n) {
        return exam::buttonColour(exam->selectionPanel()->findChild<QPushButton *>(QStringLiteral("a%1").arg(n)));
    };
    QCOMPARE(colour(1), exam::kVisitedGreen);
    QCOMPARE(colour(2), exam::kFlagRed); // flagged beats visited
    QCOMPARE(colour(3), exam::kWhite);
    QCOMPARE(colour(4), exam::kFlagRed);

    // A grid jump: overlay hidden, caption, fw, the text without its flag line.
    exam->selectionPanel()->findChild<QPushButton *>("a4")->click();
    // A grid jump hides the overlay, marks th 22 visited and shows its text without the flag line
    // that paging back shows.
    QVERIFY(!exam->overlayVisible());
    QVERIFY(mnks4->isVisible());
    QCOMPARE(mnks4->windowTitle(), QStringLiteral("第4题"));
    QCOMPARE(exam->js, 22);
    QCOMPARE(field("22", "fw"), QStringLiteral("1"));
    QCOMPARE(mnks4->questionText(), QStringLiteral("要求:\n  题目22"));
    QCOMPARE(m_log->events.mid(m_log->events.size() - 2), (QStringList{"close 21", "load 22"}));
}

// Jumping to the question already on screen closes and reloads its program. After that, with dd
// set to 0, a jump to a3 changes nothing: js stays 24 and only two loads are recorded.
void TestExamWindow::gridJumpToCurrentRestarts()
{
    Tmnks3 *exam = openExam(7);
    button(mnks4, "BitBtn5")->click();
    exam->selectionPanel()->findChild<QPushButton *>("a1")->click();
    QCOMPARE(exam->js, 24);
    QCOMPARE(m_log->events, (QStringList{"load 24", "close 24", "load 24"}));
    // A jump while a switch runs is ignored.
    exam->dd = 0;
    button(mnks4, "BitBtn5")->click();
    exam->selectionPanel()->findChild<QPushButton *>("a3")->click();
    QCOMPARE(exam->js, 24);
    QCOMPARE(m_log->loads(), 2);
}

// The injected source lists two input methods and records each activation. The menu puts 英文 first;
// choosing it stores 英文输入法 and activates an empty name. srf keeps a single row, which each choice
// overwrites.
void TestExamWindow::inputMethodMenu()
{
    QStringList activated;
    exam::setInputMethodSource({[] { return QStringList{"中文(简体) - 微软拼音", "日本語"}; },
                                [&](const QString &name) { activated << name; return true; }});
    openExam(7);
    const QList<QAction *> entries = mnks4->PopupMenu1->actions();
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries.at(0)->text(), QStringLiteral("英文"));
    QCOMPARE(entries.at(1)->text(), QStringLiteral("中文(简体) - 微软拼音"));
    entries.at(1)->trigger();
    QCOMPARE(m_folder->bank().scalar("SELECT srf FROM srf").toString(), QStringLiteral("中文(简体) - 微软拼音"));
    entries.at(0)->trigger();
    QCOMPARE(m_folder->bank().scalar("SELECT srf FROM srf").toString(), QStringLiteral("英文输入法"));
    QCOMPARE(activated, (QStringList{"中文(简体) - 微软拼音", ""}));
    QCOMPARE(m_folder->bank().count("SELECT count(*) FROM srf"), 1);
    // The label opens the menu.
    QTest::mouseClick(mnks4->findChild<QLabel *>("Label3"), Qt::LeftButton);
    // QTRY_VERIFY gives the click time to open the popup, which is hidden again before cleanup.
    QTRY_VERIFY(mnks4->PopupMenu1->isVisible());
    mnks4->PopupMenu1->hide();
}

// Neither close() nor the title-bar close button closes the toolbar. Minimising keeps it inside
// the exam window with its client area hidden, and a second press restores the same geometry.
void TestExamWindow::toolbarNeverCloses()
{
    Tmnks3 *exam = openExam(7);
    QVERIFY(!mnks4->close());
    mnks4->findChild<QWidget *>("btnClose")->setProperty("down", false);
    qobject_cast<QAbstractButton *>(mnks4->findChild<QWidget *>("btnClose"))->click();
    QVERIFY(mnks4->isVisible());
    // Minimised inside the exam window and restored.
    const QRect before = mnks4->geometry();
    qobject_cast<QAbstractButton *>(mnks4->findChild<QWidget *>("btnMinimize"))->click();
    QVERIFY(mnks4->isMinimized());
    QVERIFY(exam->rect().contains(mnks4->geometry()));
    QVERIFY(!mnks4->findChild<QWidget *>("client")->isVisible());
    qobject_cast<QAbstractButton *>(mnks4->findChild<QWidget *>("btnMinimize"))->click();
    QCOMPARE(mnks4->geometry(), before);
    // Nor does the exam window close before its result.
    QVERIFY(!exam->close());
}

// The candidate card (BitBtn7) opens at the toolbar's top-left in global coordinates, 322 by 239
// in size.
void TestExamWindow::smallDialogs()
{
    Tmnks3 *exam = openExam(7);
    button(mnks4, "BitBtn7")->click();
    QVERIFY(mnksksxx->isVisible());
    QCOMPARE(mnksksxx->pos(), mnks4->mapToGlobal(QPoint(0, 0)));
    QCOMPARE(mnksksxx->size(), QSize(322, 239));
    // The sample file number, as the transfer card draws it.
    QCOMPARE(mnksksxx->findChild<QLabel *>("Label1")->text(), exam::sampleFileNumber());
    QCOMPARE(exam::sampleFileNumber().size(), 15);
    // Both numbers whole on the card's lines, which end 9 pixels inside its
    // right edge (the 18-digit ID ran past the edge).
    const QWidget *cardPicture = mnksksxx->findChild<QWidget *>("Image1");
    for (const char *name : {"Label1", "Label2"}) {
        auto *number = mnksksxx->findChild<QLabel *>(name);
        number->ensurePolished();
        QVERIFY(number->isVisibleTo(mnksksxx));
        // right() - 8 equals x + width - 9. For a picture at x 10 and 300 wide, a number may end
        // no further right than 301.
        QVERIFY2(number->x() + number->fontMetrics().horizontalAdvance(number->text()) <= cardPicture->geometry().right() - 8,
                 name);
        QVERIFY(number->font().pixelSize() >= 8);
    }
    QCOMPARE(mnksksxx->findChild<QLabel *>("Label2")->text().size(), 18);
    button(mnksksxx, "BitBtn1")->click();
    QVERIFY(!mnksksxx->isVisible());

    button(mnks4, "BitBtn8")->click();
    QPointer<Tmnksczts> tips = mnksczts;
    QVERIFY(tips && tips->isVisible());
    QCOMPARE(tips->windowTitle(), QStringLiteral("操作提示"));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // Centred on the screen from its size of 361 by 351. The tips window is deleted after its
    // button is pressed, hence QTRY_VERIFY.
    QCOMPARE(tips->pos(), QPoint((screen.width() - 361) / 2, (screen.height() - 351) / 2));
    button(tips, "BitBtn1")->click();
    QTRY_VERIFY(!tips);
    // The candidate card outlives the exam window.
    button(mnks4, "BitBtn7")->click();
    QPointer<Tmnksksxx> card = mnksksxx;
    delete exam;
    // Deleting the exam window leaves the card alive but hidden.
    QVERIFY(card);
    QVERIFY(!card->isVisible());
}

void TestExamWindow::continueReturnsToTheExam_data()
{
    QTest::addColumn<int>("step");
    QTest::newRow("first") << 1;
    QTest::newRow("second") << 2;
    QTest::newRow("third") << 3;
}

// After step - 1 confirmations, the prompt for step is open, with its own caption and size,
// centred on the screen. 继续答题 deletes it, brings the toolbar back and leaves nothing scored, and
// the next 结束考试 starts over at Tmnksts1.
void TestExamWindow::continueReturnsToTheExam()
{
    QFETCH(int, step);
    Tmnks3 *exam = openExam(7);
    handInSteps(step - 1);
    QVERIFY(!mnks4->isVisible());
    auto *prompt = qobject_cast<HandInPrompt *>(QApplication::activeModalWidget());
    QVERIFY(prompt);
    const char *captions[] = {"信息提示", "提示信息", "提示信息"};
    const QSize sizes[] = {{318, 182}, {523, 188}, {287, 195}};
    QCOMPARE(prompt->windowTitle(), QString::fromUtf8(captions[step - 1]));
    QCOMPARE(prompt->size(), sizes[step - 1]);
    QCOMPARE(button(prompt, "BitBtn1")->text(), QStringLiteral("交  卷"));
    const QSize screen = QGuiApplication::primaryScreen()->size();
    QCOMPARE(prompt->pos(), exam::centred(screen, prompt->size()));
    QPointer<HandInPrompt> guard = prompt;
    button(prompt, "BitBtn2")->click(); // 继续答题
    QTRY_VERIFY(!guard);
    QVERIFY(mnks4->isVisible());
    QTRY_VERIFY(exam->findChildren<HandInPrompt *>().isEmpty());
    QVERIFY(!exam->scored());
    // "结束考试" starts at the first confirmation again.
    button(mnks4, "BitBtn6")->click();
    QVERIFY(qobject_cast<Tmnksts1 *>(QApplication::activeModalWidget()));
}

// Fifty minutes count Label4 down from 50 to 0 and the bar up to 50. The forced hand-in reports
// once and opens one result screen; later ticks or a direct Timer1Timer add neither a message nor
// a second screen.
void TestExamWindow::countdownRunsOutOnce()
{
    Tmnks3 *exam = openExam(7);
    auto *minutes = mnks4->findChild<QLabel *>("Label4");
    auto *bar = mnks4->findChild<QProgressBar *>("ProgressBar1");
    QCOMPARE(minutes->text(), QStringLiteral("50"));
    QStringList seen;
    for (int i = 0; i < 50; ++i) {
        tick(1);
        seen << minutes->text();
    }
    QStringList expected;
    for (int m = 49; m >= 0; --m)
        expected << QString::number(m);
    QCOMPARE(seen, expected);
    QCOMPARE(bar->value(), 50);
    QCOMPARE(MessageBox::takeRecorded(), QStringList{QStringLiteral("考试时间到,强制交卷!")});
    QVERIFY(!mnks4->isVisible());
    QVERIFY(exam->resultScreen() && exam->resultScreen()->isVisible());
    QCOMPARE(exam->findChildren<Tmnksts4 *>().size(), 1);
    tick(5);
    mnks4->Timer1Timer();
    QVERIFY(MessageBox::takeRecorded().isEmpty());
    QCOMPARE(exam->findChildren<Tmnksts4 *>().size(), 1);
}

// With a 4 ms minute, the 50-minute exam runs out in about 200 ms of real time, well inside
// QTRY_VERIFY's default five-second wait.
void TestExamWindow::countdownWithAShortRealMinute()
{
    Tmnks4::resetTiming();
    Tmnks4::setMinuteMs(4);
    Tmnks3 *exam = openExam(7);
    QTRY_VERIFY(exam->resultScreen() && exam->resultScreen()->isVisible());
    QCOMPARE(mnks4->findChild<QLabel *>("Label4")->text(), QStringLiteral("0"));
    QCOMPARE(MessageBox::takeRecorded(), QStringList{QStringLiteral("考试时间到,强制交卷!")});
    QCOMPARE(exam->findChildren<Tmnksts4 *>().size(), 1);
}

void TestExamWindow::timeOutDuringHandIn_data()
{
    QTest::addColumn<int>("confirmed"); // 交卷 pressed this many times before the time runs out
    QTest::newRow("first confirmation open") << 0;
    QTest::newRow("second confirmation open") << 1;
    QTest::newRow("third confirmation open") << 2;
    QTest::newRow("result screen open") << 3;
}

// Two answers are right at hand-in time, and th 23 is answered only afterwards, so a second
// scoring would show. At 2.5 points per correct question, an open result keeps the stored 5 (2 ×
// 2.5), while a forced hand-in from an open prompt counts three answers, 7.5.
void TestExamWindow::timeOutDuringHandIn()
{
    QFETCH(int, confirmed);
    Tmnks3 *exam = openExam(7);
    m_folder->bank().run("UPDATE sbsti SET ks = '1' WHERE th IN ('21', '22')");
    tick(30);
    handInSteps(confirmed);
    const bool resultOpen = confirmed == 3;
    QCOMPARE(bool(exam->resultScreen()), resultOpen);
    QPointer<Tmnksts4> firstResult = exam->resultScreen();
    // Someone answers after hand-in: a second scoring would see it.
    m_folder->bank().run("UPDATE sbsti SET ks = '1' WHERE th = '23'");
    // Thirty and twenty minutes together reach the 50-minute limit.
    tick(20);
    QCOMPARE(MessageBox::takeRecorded(),
             resultOpen ? QStringList() : QStringList{QStringLiteral("考试时间到,强制交卷!")});
    // Open prompts are hidden at once and deleted later, hence the QTRY_VERIFY for an empty list.
    for (HandInPrompt *p : exam->findChildren<HandInPrompt *>())
        QVERIFY(!p->isVisible());
    if (!resultOpen)
        QTRY_VERIFY(exam->findChildren<HandInPrompt *>().isEmpty());
    QCOMPARE(exam->findChildren<Tmnksts4 *>().size(), 1);
    if (resultOpen)
        QCOMPARE(exam->resultScreen(), firstResult.data());
    // Whichever way it was reached, the single result screen ends up as the active modal window.
    QCOMPARE(QApplication::activeModalWidget(), exam->resultScreen());
    const QString stored = resultOpen ? "5" : "7.5";
    QCOMPARE(m_folder->bank().scalar("SELECT ksscore FROM mnkc WHERE mnkcsort = '7'").toString(), stored);
    // Every position of this paper has its button.
    QVERIFY(exam->resultScreen()->gridButton(5));
    QVERIFY(!exam->resultScreen()->gridButton(6));
}

// The forty questions in id order get ks and fw by index: 0 to 11 right and visited, 12 to 31
// visited only, 32 to 39 neither. Hand-in then scores 12 × 2.5 = 30 and counts 20 + 8 = 28 wrong.
void TestExamWindow::resultColoursAndTotals()
{
    Tmnks3 *exam = openExam(1);
    // Positions 1..12 correct, 13..32 wrong but visited, 33..40 never visited.
    QList<qint64> ids;
    for (const QVariantList &row : m_folder->bank().rows("SELECT id FROM sbsti WHERE xz = '1' ORDER BY id"))
        ids << row.at(0).toLongLong();
    QCOMPARE(ids.size(), 40);
    for (int i = 0; i < 40; ++i) {
        const char *ks = i < 12 ? "1" : "";
        const char *fw = i < 32 ? "1" : "";
        m_folder->bank().run("UPDATE sbsti SET ks = ?, fw = ? WHERE id = ?", {ks, fw, ids.at(i)});
    }
    handInSteps(3);
    Tmnksts4 *result = exam->resultScreen();
    QVERIFY(result && result->isVisible());
    QCOMPARE(result->windowTitle(), QStringLiteral("错题训练"));
    QCOMPARE(result->findChild<QLabel *>("Label1")->text(),
             QStringLiteral("蓝色-正确(12)题,红色-错误(28)题,得分：30分."));
    QCOMPARE(result->findChild<QLabel *>("Label2")->text(), QStringLiteral("是否错题练习？"));
    int blue = 0, red = 0, green = 0;
    for (int n = 1; n <= 40; ++n) {
        QPushButton *b = result->gridButton(n);
        QVERIFY(b);
        QCOMPARE(b->geometry(), exam::gridButtonRect(n - 1));
        // Each button is blue, red or money green according to that split, and the three counts
        // must add up to 40.
        const QColor c = exam::buttonColour(b);
        blue += c == exam::kCorrectBlue;
        red += c == exam::kFlagRed;
        green += c == exam::kMoneyGreen;
        if (n <= 12)
            QCOMPARE(c, exam::kCorrectBlue);
        else if (n <= 32)
            QCOMPARE(c, exam::kFlagRed);
        else
            QCOMPARE(c, exam::kMoneyGreen);
    }
    QCOMPARE(blue + red + green, 40);
    QCOMPARE(m_folder->bank().scalar("SELECT ksscore FROM mnkc WHERE mnkcsort = '1'").toString(), QStringLiteral("30"));
    // The question on screen keeps running until the exam window closes.
    QVERIFY(!m_log->current.isEmpty());
    // The result screen cannot be closed but by its answers.
    QVERIFY(!result->close());
}

// While next waits for question 2's program, duringWait runs the clock out and presses 否 on the
// result screen. finished must then be emitted at once, inside the wait. The loader records a
// cancel, the awaited question never becomes current and the timeout message appears once.
void TestExamWindow::examEndsWhileAProgramIsAwaited()
{
    QPointer<Tmnks3> exam = openExam(7);
    QSignalSpy finished(exam.data(), &Tmnks3::finished);
    // While "下一题" waits for question 2's program, the time runs out and
    // the candidate leaves the result screen.
    m_log->duringWait = [&](const QString &) {
        tick(50);
        QVERIFY(exam->resultScreen());
        button(exam->resultScreen(), "RzBitBtn3")->click();
        // Nothing waits underneath: the start is cancelled and the exam ends at once.
        QCOMPARE(finished.count(), 1);
    };
    button(mnks4, "BitBtn2")->click();
    QTRY_VERIFY(m_log->events.contains("cancel"));
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(m_log->current.isEmpty()); // the awaited question never came on screen
    QVERIFY(!exam->isVisible());
    QCOMPARE(MessageBox::takeRecorded(), QStringList{QStringLiteral("考试时间到,强制交卷!")});
}

void TestExamWindow::answersEndTheExam_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("是") << "RzBitBtn2";
    QTest::newRow("否") << "RzBitBtn3";
}

// Both answers end the exam the same way: finished is emitted once, the windows are hidden, the
// exam's Timer1 and the toolbar's countdown stop, and th 24's program is closed last. Every flag
// of paper 7 is cleared, including the one on 24. The error book keeps 21, 22 and 23, the three
// not answered right, and 2 × 2.5 gives the stored 5.
void TestExamWindow::answersEndTheExam()
{
    QFETCH(QString, answer);
    QPointer<Tmnks3> exam = openExam(7);
    QSignalSpy finished(exam.data(), &Tmnks3::finished);
    m_folder->bank().run("UPDATE sbsti SET ks = '1' WHERE th IN ('24', '25')");
    button(mnks4, "BitBtn4")->click();
    QCOMPARE(field("24", "bs"), QStringLiteral("(已标识)"));
    handInSteps(3);
    QPointer<Tmnksts4> result = exam->resultScreen();
    QVERIFY(result);
    // The answer is the button's object name, converted for the helper's const char * parameter.
    button(result, answer.toLatin1().constData())->click();
    QCOMPARE(finished.count(), 1);
    QVERIFY(!exam->isVisible());
    QVERIFY(!result || !result->isVisible());
    QVERIFY(!exam->Timer1->isActive());
    QVERIFY(!mnks4->countdown().running());
    QCOMPARE(m_log->current, QString());
    QCOMPARE(m_log->events.last(), QStringLiteral("close 24"));
    QCOMPARE(m_folder->count("gdks = '7' AND bs <> ''"), 0);
    // The error book: exactly the paper's questions not answered correctly.
    QStringList wrong;
    for (const QVariantList &row : m_folder->bank().rows("SELECT th FROM sbsti WHERE xz = '1' ORDER BY id"))
        wrong << row.at(0).toString();
    QCOMPARE(wrong, (QStringList{"21", "22", "23"}));
    QCOMPARE(m_folder->bank().scalar("SELECT ksscore FROM mnkc WHERE mnkcsort = '7'").toString(), QStringLiteral("5"));
}

QTEST_MAIN(TestExamWindow)
#include "test_exam_window.moc"
