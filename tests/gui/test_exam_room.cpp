// The exam room, the login and the transfer screen, offscreen.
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
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using velmora::ui::MessageBox;

// Each slot runs against a fresh question folder and shell, because QtTest calls init() before and
// cleanup() after every test function, each data row included.
class TestExamRoom : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void historyLabels();
    void listSwitchesPanels();
    void roomLayout();
    void startButtonsOpenOneLogin_data();
    void startButtonsOpenOneLogin();
    void emptyPaperIsRefused();
    void loginCheck_data();
    void loginCheck();
    void exitLeavesEverything();
    void transferShowsWhatWasTyped();
    void wholeChainReturnsToTheStudyScreen();

private:
    // Looks a label up by object name anywhere under the main window, and the tests use the result
    // directly, so the name has to exist there.
    QLabel *label(const QString &name) { return m_main->findChild<QLabel *>(name); }
    // Takes the first TExamRoom found under the main window; no object name is checked.
    TExamRoom *room() { return m_main->findChild<TExamRoom *>(); }
    // Starts the given paper through the room and returns the login window it opened, or null when
    // none opened.
    TmnksLogin *startLogin(int paper);

    // Owns the temporary question folder. The shell is built on its path, so the folder is
    // released after it.
    std::unique_ptr<FixtureFolder> m_folder;
    std::unique_ptr<ShellFixture> m_shell;
    // Shared with the installed fake loader; the tests read its recorded load and close events
    // back.
    std::shared_ptr<FakeQuestionLog> m_log;
    // Not owned. It points at the global Frm_Main and is cleared in cleanup before the shell goes.
    TFrm_Main *m_main = nullptr;
};

// Builds a bank of twelve questions and a shell on it. Questions 1 to 6 get gdks 1 and 7 to 12 get
// gdks 7, so papers 1 and 7 can start while any other paper, such as 5, has no questions. The
// loader is installed before the shell is built, and Frm_Main is read only after that.
void TestExamRoom::init()
{
    m_folder = std::make_unique<FixtureFolder>();
    m_folder->activate();
    for (int i = 1; i <= 12; ++i)
        m_folder->addQuestion(QString::number(i), QStringLiteral("题%1").arg(i), "c", {{"gdks", i <= 6 ? "1" : "7"}});
    m_log = std::make_shared<FakeQuestionLog>();
    FakeQuestionLoader::install(m_log);
    // Short transfer timing, so the card hands on to the exam quickly; transferShowsWhatWasTyped
    // raises it to 60000, which then shows up as the card's Timer1 interval.
    Tmnks2::setTiming(1, 1, 1);
    m_shell = std::make_unique<ShellFixture>(m_folder->path());
    m_main = Frm_Main;
}

// The shell is dropped before the folder whose path it was built on.
void TestExamRoom::cleanup()
{
    m_main = nullptr;
    m_shell.reset();
    m_folder.reset();
}

// Rows for papers 1 to 4 and 99 fill the matching labels. The rows for 0, -1, 100 and 50 have no
// labels and must leave the other labels and the message box record untouched.
void TestExamRoom::historyLabels()
{
    m_folder->addPaperRow("1", "2014-05-06 09:07:03", "87.5");
    // Paper 2's row has neither time nor score, so its labels keep their designer texts.
    m_folder->addPaperRow("2");
    m_folder->addPaperRow("3", "2015-12-31 23:59:59", "0");
    // Stored as 100.0 but shown as 100, while 87.5 and 37.5 keep their decimals and 0 stays 0.
    m_folder->addPaperRow("4", "2016-01-02 03:04:05", "100.0");
    m_folder->addPaperRow("0", "2016-01-02 03:04:05", "50");
    m_folder->addPaperRow("-1", "2016-01-02 03:04:05", "50");
    m_folder->addPaperRow("100", "2016-01-02 03:04:05", "50");
    m_folder->addPaperRow("50", "2016-01-02 03:04:05", "50"); // no labels for it
    m_folder->addPaperRow("99", "2017-07-08 10:11:12", "37.5");
    // MoNi_show is called directly, without the main window being shown, to fill the labels from
    // the rows above.
    room()->MoNi_show();
    QCOMPARE(label("Lbl_Problem_1")->text(), QStringLiteral("最后考试时间：2014-05-06 09:07:03"));
    QCOMPARE(label("Lbl_Problem_Score_1")->text(), QStringLiteral("最后考试成绩：87.5"));
    QCOMPARE(label("Lbl_Problem_2")->text(), QStringLiteral("最后考试时间：您还未考试！"));
    QCOMPARE(label("Lbl_Problem_Score_2")->text(), QStringLiteral("最好成绩：0 分"));
    QCOMPARE(label("Lbl_Problem_Score_3")->text(), QStringLiteral("最后考试成绩：0"));
    QCOMPARE(label("Lbl_Problem_Score_4")->text(), QStringLiteral("最后考试成绩：100"));
    QCOMPARE(label("Lbl_Problem_99")->text(), QStringLiteral("最后考试时间：2017-07-08 10:11:12"));
    QCOMPARE(label("Lbl_Problem_Score_99")->text(), QStringLiteral("最后考试成绩：37.5"));
    // Papers without a row, and the random box's fixed labels, keep their designer texts.
    QCOMPARE(label("Lbl_Problem_5")->text(), QStringLiteral("最后考试时间：您还未考试！"));
    QCOMPARE(label("Lbl_Problem_Score_10")->text(), QStringLiteral("最好成绩：0 分"));
    QCOMPARE(label("Label_Suiji_Score")->text(), QStringLiteral("最好成绩：0 分"));
    // No message box may have been recorded while the labels were filled.
    QVERIFY(MessageBox::takeRecorded().isEmpty());
}

// The module's list offers two panels. Clicking an item shows one panel and hides the other, and
// switching also refreshes the history labels.
void TestExamRoom::listSwitchesPanels()
{
    m_main->show();
    m_main->Img_MoNiKaosClick();
    auto *list = m_main->findChild<QListWidget *>("dxImageListBox1");
    QWidget *fixed = m_main->findChild<QWidget *>("pnlGuDing");
    QWidget *random = m_main->findChild<QWidget *>("Pnlsuiji");
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), QStringLiteral("模拟考试"));
    QCOMPARE(list->item(1)->text(), QStringLiteral("随机考试"));
    QVERIFY(fixed->isVisible());
    QVERIFY(!random->isVisible());

    // Added after the module opened, so the text checked below can only come from a refresh done
    // on switching.
    m_folder->addPaperRow("99", "2017-07-08 10:11:12", "37.5");
    // Mouse events go to the list's viewport, at the centre of item 1's rectangle.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QVERIFY(random->isVisible());
    QVERIFY(!fixed->isVisible());
    QCOMPARE(label("Lbl_Problem_Score_99")->text(), QStringLiteral("最后考试成绩：37.5")); // refreshed
    QVERIFY(m_main->findChild<QPushButton *>("W7SpeedButton19")->isVisible());

    // Opening the module again leaves the panel in front as it was.
    m_main->Img_MoNiKaosClick();
    QVERIFY(random->isVisible());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QVERIFY(fixed->isVisible());
    QVERIFY(!random->isVisible());
}

// The list on its 207-pixel strip in 16-pixel Tahoma; the eleven boxes in
// their three columns, right of it and inside the panel.
void TestExamRoom::roomLayout()
{
    m_main->show();
    m_main->Img_MoNiKaosClick();
    auto *list = m_main->findChild<QListWidget *>("dxImageListBox1");
    QWidget *fixed = m_main->findChild<QWidget *>("pnlGuDing");
    QWidget *random = m_main->findChild<QWidget *>("Pnlsuiji");
    // ensurePolished applies the style first, so the font read below is the styled one.
    list->ensurePolished();
    QCOMPARE(list->geometry(), QRect(0, 0, 207, 542));
    QCOMPARE(list->font().pixelSize(), 16);
    QCOMPARE(list->font().family(), QStringLiteral("Tahoma"));
    for (QWidget *panel : {fixed, random}) {
        QCOMPARE(panel->x(), 207);
        // QRect::right() is x + width - 1, so this puts each panel's right edge on the parent's
        // last pixel column.
        QCOMPARE(panel->geometry().right(), fixed->parentWidget()->width() - 1);
    }
    const int lefts[] = {14, 280, 543};
    const int tops[] = {5, 121, 237, 353};
    // Box n sits in column (n - 1) % 3 and row (n - 1) / 3. For n = 11, GroupBoxSuiji, that gives
    // lefts[1] = 280 and tops[3] = 353. All eleven boxes, the random box included, are looked for
    // in the fixed panel.
    for (int n = 1; n <= 11; ++n) {
        const QString name = n <= 10 ? QStringLiteral("GroupBox%1").arg(n) : QStringLiteral("GroupBoxSuiji");
        QWidget *box = fixed->findChild<QWidget *>(name);
        QVERIFY2(box, qPrintable(name));
        QCOMPARE(box->geometry(), QRect(lefts[(n - 1) % 3], tops[(n - 1) / 3], 233, 113));
        QVERIFY(fixed->rect().contains(box->geometry()));
    }
    QVERIFY(random->rect().contains(m_main->findChild<QWidget *>("W7SpeedButton19")->geometry()));
}

// Each row names a start button and the paper number that mnks_Flag and the login must then hold.
// All three random buttons, one of them on a hidden box, map to 99.
void TestExamRoom::startButtonsOpenOneLogin_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("paper");
    QTest::newRow("paper 1") << "W7SpeedButton5" << 1;
    QTest::newRow("paper 7") << "W7SpeedButton11" << 7;
    QTest::newRow("random box") << "W7SpeedButton18" << 99;
    QTest::newRow("random panel") << "W7SpeedButton19" << 99;
    QTest::newRow("hidden random box") << "W7SpeedButton17" << 99;
}

void TestExamRoom::startButtonsOpenOneLogin()
{
    QFETCH(QString, button);
    QFETCH(int, paper);
    m_main->show();
    auto *start = m_main->findChild<QPushButton *>(button);
    QVERIFY(start);
    // QAbstractButton::click() fires whether or not the button is on screen, so buttons on the
    // hidden random panel can be tested too.
    start->click();
    QCOMPARE(m_main->mnks_Flag, paper);
    QVERIFY(mnksLogin);
    QVERIFY(mnksLogin->isVisible());
    QCOMPARE(mnksLogin->paper(), paper);
    // Kept so the login seen after the second start can be compared with this one.
    QPointer<TmnksLogin> first = mnksLogin;
    // A second start while that login is open brings it forward instead.
    m_main->findChild<QPushButton *>("W7SpeedButton6")->click();
    // A second start button was pressed, yet the open login and mnks_Flag must still be those of
    // the first start.
    QCOMPARE(mnksLogin.data(), first.data());
    QCOMPARE(m_main->mnks_Flag, paper);
    // Counting top-level TmnksLogin windows shows that no second login was created beside the one
    // on screen.
    int logins = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        logins += qobject_cast<TmnksLogin *>(w) ? 1 : 0;
    QCOMPARE(logins, 1);
}

// mnks_Flag is set to 3 first so the test can show that a refused start leaves it unchanged. Init
// gave paper 5 no questions, so its start must report that and open no login.
void TestExamRoom::emptyPaperIsRefused()
{
    m_main->show();
    m_main->mnks_Flag = 3;
    m_main->findChild<QPushButton *>("W7SpeedButton9")->click(); // paper 5 has no questions
    QCOMPARE(MessageBox::takeRecorded(), QStringList{QStringLiteral("试卷5中没有试题，无法开始考试！")});
    QVERIFY(!mnksLogin);
    QCOMPARE(m_main->mnks_Flag, 3);
}

// Goes through MoNiKaoShi instead of a start button. The login is activated and waited for, so
// that key clicks and QApplication::focusWidget() refer to it. If it never becomes active, only a
// warning is printed and the checks that follow decide the outcome.
TmnksLogin *TestExamRoom::startLogin(int paper)
{
    m_main->show();
    room()->MoNiKaoShi(paper);
    TmnksLogin *login = mnksLogin;
    if (login) {
        login->activateWindow();
        if (!QTest::qWaitForWindowActive(login))
            qWarning("login window not active");
    }
    return login;
}

// A null seat or id keeps the login's pre-filled text, while an empty string clears it. An empty
// focus skips the focus check, and an empty message means no message box is expected.
void TestExamRoom::loginCheck_data()
{
    QTest::addColumn<QString>("seat");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("how"); // click, enter-id, enter-seat
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("passes");
    QTest::newRow("pre-filled, click") << QString() << QString() << "click" << "" << "" << true;
    QTest::newRow("pre-filled, Enter in ID") << QString() << QString() << "enter-id" << "" << "" << true;
    QTest::newRow("Enter in seat only moves on") << QString() << QString() << "enter-seat" << "" << "Edit2" << false;
    QTest::newRow("both empty") << "" << "" << "click" << "请填写座位号" << "Edit1" << false;
    // A seat made only of blanks is refused like an empty one.
    QTest::newRow("seat of blanks") << "   " << "123" << "enter-id" << "请填写座位号" << "Edit1" << false;
    QTest::newRow("ID empty") << "28" << "" << "click" << "请填写身份证号" << "Edit2" << false;
    QTest::newRow("17 characters") << "28" << "11010519800101001" << "enter-id" << "身份证号位数不对！" << "Edit2" << false;
    QTest::newRow("19 characters") << "28" << "1101051980010100189" << "click" << "身份证号位数不对！" << "" << false;
    // 'AB 0519800101 01X ' is 18 characters when its three blanks are counted, so it passes the
    // length check.
    QTest::newRow("18 with letters and blanks, no seat") << "" << "AB 0519800101 01X " << "click" << "" << "" << true;
}

// Before anything is typed, the login must show the pre-filled seat 28 and an 18-character ID,
// with focus in Edit1 even though Edit1 takes focus only by click.
void TestExamRoom::loginCheck()
{
    QFETCH(QString, seat);
    QFETCH(QString, id);
    QFETCH(QString, how);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(bool, passes);
    TmnksLogin *login = startLogin(1);
    QVERIFY(login);
    auto *edit1 = login->findChild<QLineEdit *>("Edit1");
    auto *edit2 = login->findChild<QLineEdit *>("Edit2");
    QCOMPARE(edit1->text(), QStringLiteral("28"));
    QCOMPARE(edit2->text().size(), 18);
    QCOMPARE(QApplication::focusWidget(), edit1);
    QCOMPARE(edit1->focusPolicy(), Qt::ClickFocus);
    // isNull, not isEmpty, tells keeping the pre-filled text apart from clearing it.
    if (!seat.isNull())
        edit1->setText(seat);
    if (!id.isNull())
        edit2->setText(id);

    if (how == "click") {
        auto *button = login->findChild<PictureButton *>("Image2");
        QTest::mouseClick(button, Qt::LeftButton);
    } else if (how == "enter-id") {
        edit2->setFocus();
        QTest::keyClick(edit2, Qt::Key_Return);
    } else {
        edit1->setFocus();
        QTest::keyClick(edit1, Qt::Key_Return);
    }
    // Exactly the one expected message, or none.
    QCOMPARE(MessageBox::takeRecorded(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!focus.isEmpty())
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // A check that passes hides the login and shows the transfer card mnks2. A refused one leaves
    // the login up, with no card shown and the typed text in place.
    if (passes) {
        QVERIFY(!login->isVisible());
        QVERIFY(mnks2);
        QVERIFY(mnks2->isVisible());
    } else {
        QVERIFY(login->isVisible());
        QVERIFY(!mnks2 || !mnks2->isVisible());
        // What was typed stays.
        if (!seat.isNull())
            QCOMPARE(edit1->text(), seat);
        if (!id.isNull())
            QCOMPARE(edit2->text(), id);
    }
}

// Question 3 is marked xz = '1' beforehand. Leaving the login through Image3 must keep that mark,
// the main window and mnks_Flag 7.
void TestExamRoom::exitLeavesEverything()
{
    m_folder->bank().run("UPDATE sbsti SET xz = '1' WHERE th = '3'");
    QPointer<TmnksLogin> login = startLogin(7);
    QTest::mouseClick(login->findChild<PictureButton *>("Image3"), Qt::LeftButton);
    // QTRY_VERIFY lets the event loop run until the login object is deleted and the QPointer
    // clears.
    QTRY_VERIFY(!login);
    QCOMPARE(m_main->mnks_Flag, 7);
    QCOMPARE(m_folder->count("xz = '1'"), 1);
    QVERIFY(m_main->isVisible());
    // A new start opens a new login.
    room()->MoNiKaoShi(1);
    // The old login is gone, so this start creates a new one instead of bringing an old one
    // forward.
    QVERIFY(mnksLogin);
    QVERIFY(mnksLogin->isVisible());
}

// ' 11010519800101001' is a 17-digit number plus a leading blank, 18 characters in all, so it
// passes. The card then shows both texts exactly as typed, blanks included.
void TestExamRoom::transferShowsWhatWasTyped()
{
    Tmnks2::setTiming(60000, 60000, 60000); // stays on the card for the test
    TmnksLogin *login = startLogin(1);
    login->findChild<QLineEdit *>("Edit1")->setText(" 0 28 ");
    login->findChild<QLineEdit *>("Edit2")->setText(" 11010519800101001");
    QTest::mouseClick(login->findChild<PictureButton *>("Image2"), Qt::LeftButton);
    QVERIFY(mnks2);
    QCOMPARE(mnks2->findChild<QLabel *>("Label5")->text(), QStringLiteral(" 0 28 "));
    QCOMPARE(mnks2->findChild<QLabel *>("Label4")->text(), QStringLiteral(" 11010519800101001"));
    QCOMPARE(mnks2->findChild<QLabel *>("Label2")->text(), QStringLiteral("Excel 2003"));
    // Today's date, in the system's short format (the candidate's own under the C locale).
    const QString shown = mnks2->findChild<QLabel *>("Label3")->text();
    const QDate today = QDate::currentDate();
    QVERIFY2(shown.contains(QString::number(today.year())) && shown.contains(QString::number(today.day())),
             qPrintable(shown));
    // The check only catches the December abbreviation, and only when the system locale is C.
    QVERIFY(!shown.contains(QLatin1String("Dec")) || QLocale::system().language() != QLocale::C);
    QCOMPARE(mnks2->findChild<QLabel *>("Label1")->text(), QStringLiteral("试题传输中......"));
    auto *bar = mnks2->findChild<QProgressBar *>("ProgressBar1");
    // With a 60000 ms interval the timer has not fired yet, so the bar still stands at its first
    // step out of 1000.
    QCOMPARE(bar->value(), 1);
    QCOMPARE(bar->maximum(), 1000);
    QVERIFY(mnks2->Timer1->isActive());
    QCOMPARE(mnks2->Timer1->interval(), 60000);
    QCOMPARE(mnks2->windowModality(), Qt::ApplicationModal);
    // Nothing closes it but the end of the exam.
    QVERIFY(!mnks2->close());
    QVERIFY(!mnks3);
}

// Runs a whole exam on paper 7 with the short timing from init. Paper 7's row is added without
// time or score, so the only result shown at the end is the one this exam stores.
void TestExamRoom::wholeChainReturnsToTheStudyScreen()
{
    m_folder->addPaperRow("7");
    TmnksLogin *login = startLogin(7);
    QPointer<TmnksLogin> guard = login;
    QTest::mouseClick(login->findChild<PictureButton *>("Image2"), Qt::LeftButton);
    QPointer<Tmnks2> transfer = mnks2;
    // The transfer card opens the exam window by itself once its timer runs; QTRY_VERIFY gives the
    // event loop time for that.
    QTRY_VERIFY(mnks3 && mnks3->isVisible());
    QPointer<Tmnks3> exam = mnks3;
    QVERIFY(transfer->isVisible()); // stays behind the exam window
    QCOMPARE(transfer->findChild<QProgressBar *>("ProgressBar1")->value(), 1000);
    QCOMPARE(exam->paper(), 7);
    QCOMPARE(m_log->events, QStringList{"load 7"});
    QCOMPARE(mnks4->windowTitle(), QStringLiteral("第1题"));

    // Two of paper 7's six questions are marked as answered right. The room then shows 5, which
    // fits the 2.5 points per correct question that the exam window tests also expect.
    m_folder->bank().run("UPDATE sbsti SET ks = '1' WHERE th IN ('7', '9')");
    exam->beginHandIn();
    // Hand-in takes three confirmations, each answered with BitBtn1 on the active modal prompt.
    for (int step = 0; step < 3; ++step) {
        QWidget *prompt = QApplication::activeModalWidget();
        QVERIFY(prompt);
        prompt->findChild<QPushButton *>("BitBtn1")->click();
    }
    QVERIFY(mnksts4 && mnksts4->isVisible());
    // RzBitBtn3 on the result screen ends the exam. The exam window, the transfer card and the
    // login are then deleted through the event loop.
    mnksts4->findChild<QPushButton *>("RzBitBtn3")->click();
    QTRY_VERIFY(!exam);
    QTRY_VERIFY(!transfer);
    QTRY_VERIFY(!guard);
    // The question program is the last thing closed.
    QCOMPARE(m_log->events.last(), QStringLiteral("close 7"));
    QVERIFY(m_main->isVisible());
    // The room shows the result just stored.
    QVERIFY(label("Lbl_Problem_7")->text().startsWith(QStringLiteral("最后考试时间：20")));
    QCOMPARE(label("Lbl_Problem_Score_7")->text(), QStringLiteral("最后考试成绩：5"));
}

QTEST_MAIN(TestExamRoom)
#include "test_exam_room.moc"
