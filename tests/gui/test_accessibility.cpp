// What assistive tools and the keyboard find on every screen: each control a
// person can focus or press has a name, and Tab never lands on a control the
// candidate cannot see. The screens are the real ones on a small bank; the
// exam runs on the fake question loader.
#include "FakeQuestionLoader.h"
#include "FixtureBank.h"
#include "ShellFixture.h"

#include "app/FormSet.h"
#include "data/ExamRecords.h"
#include "exam/GridButtons.h"
#include "exam/HandInPrompt.h"
#include "exam/Tmnks2.h"
#include "exam/Tmnks3.h"
#include "exam/Tmnks4.h"
#include "exam/TmnksLogin.h"
#include "exam/TmnksResume.h"
#include "exam/Tmnksczts.h"
#include "exam/Tmnksksxx.h"
#include "exam/Tmnksts4.h"
#include "home/TFrm_Navigation.h"
#include "practice/TFrm_Problem.h"
#include "study/QuestionListView.h"
#include "study/THistory.h"
#include "study/TFrm_Main.h"
#include "ui/MessageBox.h"
#include "ui/PictureButton.h"
#include "ui/Ttcrj.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using velmora::ui::MessageBox;

namespace {

// Counts an item as pressable when its action interface offers the press action. Without that
// action it falls back on the role: buttons, check boxes, radio buttons, combo boxes and editable
// text count even when they expose no actions, and every other role does not.
bool pressable(QAccessibleInterface *item)
{
    if (QAccessibleActionInterface *actions = item->actionInterface()) {
        if (actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
            return true;
    }
    switch (item->role()) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
        return true;
    default:
        return false;
    }
}

// Builds one failure line from the backing object's class and object name (or "?" when the
// interface has no object), the accessible name in quotes, and the numeric role, so a report reads
// like QPushButton BitBtn2 "" (role 43).
QString describe(QAccessibleInterface *item)
{
    const QObject *object = item->object();
    return QStringLiteral("%1 \"%2\" (role %3)")
        .arg(object ? QString::fromLatin1(object->metaObject()->className()) + QLatin1Char(' ') + object->objectName()
                    : QStringLiteral("?"))
        .arg(item->text(QAccessible::Name))
        .arg(int(item->role()));
}

// Every shown control of `window` that can be focused or pressed and has no name.
void unnamed(QAccessibleInterface *item, QStringList &out, int depth = 0)
{
    // A null child ends that branch, and the depth cap of 40 stops the walk on a tree that loops
    // back on itself or nests without end.
    if (!item || depth > 40)
        return;
    const QAccessible::State state = item->state();
    // Returning here also skips the item's children, so nothing inside a cell, row, header or list
    // item is ever checked.
    switch (item->role()) {
    case QAccessible::Cell:
    case QAccessible::Row:
    case QAccessible::ColumnHeader:
    case QAccessible::RowHeader:
    case QAccessible::ListItem:
        return; // a list's content, named by what it shows
    default:
        break;
    }
    // An invisible item is skipped together with its whole subtree, so controls on a hidden panel
    // are never reported.
    if (!state.invisible) {
        const bool control = state.focusable || pressable(item);
        auto *widget = qobject_cast<QWidget *>(item->object());
        // Top-level windows are focusable but are left out of the name check; their children are
        // still walked.
        const bool isWindow = widget && widget->isWindow();
        // A name made only of spaces counts as missing, because of the trim.
        if (control && !isWindow && item->text(QAccessible::Name).trimmed().isEmpty())
            out << describe(item);
        for (int i = 0; i < item->childCount(); ++i)
            unnamed(item->child(i), out, depth + 1);
    }
}

// The controls Tab walks through in `window`, from its first one round to it again.
QList<QWidget *> tabChain(QWidget *window)
{
    QList<QWidget *> chain;
    QWidget *w = window;
    // nextInFocusChain runs through the widgets of every window, so the loop only ends on coming
    // back round to `window`; the 2000-step guard ends it on a chain that never does.
    for (int guard = 0; guard < 2000; ++guard) {
        w = w->nextInFocusChain();
        if (w == window)
            break;
        // Widgets of other windows on the shared chain are passed over. The bit test accepts any
        // policy containing TabFocus, so StrongFocus and WheelFocus widgets are kept as well.
        if (w->window() == window && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            chain << w;
    }
    return chain;
}

// A control Tab reaches but the candidate cannot see: outside its window's
// area, or clipped away by the panels around it.
QStringList hiddenInChain(QWidget *window)
{
    QStringList out;
    const QRect area = window->rect();
    for (QWidget *w : tabChain(window)) {
        // The widget's rectangle is mapped into window coordinates before comparing it with the
        // window's own rectangle. The visibleRegion test also catches a widget that lies inside
        // the window but is wholly covered or clipped by its parents.
        const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!area.intersects(at) || w->visibleRegion().isEmpty())
            out << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
    }
    return out;
}

// Everything the checks find wrong on `window`.
QStringList problems(QWidget *window)
{
    QStringList found;
    // The report lists unnamed controls first, then an empty Tab chain, then each hidden stop. An
    // empty result means the window passed.
    unnamed(QAccessible::queryAccessibleInterface(window), found);
    if (tabChain(window).isEmpty())
        found << QStringLiteral("Tab reaches nothing");
    for (const QString &hidden : hiddenInChain(window))
        found << QStringLiteral("Tab reaches a control not seen: ") + hidden;
    return found;
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyControlIsNamedAndSeen_data();
    void everyControlIsNamedAndSeen();
    void gridButtonsSayTheirState();
    void pictureButtonsArePressedByKeysAndTools();

private:
    Tmnks3 *enterExam();

    std::unique_ptr<FixtureFolder> m_folder;
    std::unique_ptr<ShellFixture> m_shell;
    std::shared_ptr<FakeQuestionLog> m_log;
};

void TestAccessibility::initTestCase()
{
    // Turns accessibility on for the whole run, so each check below gets live interfaces and
    // states.
    QAccessible::setActive(true);
}

void TestAccessibility::init()
{
    // Each test starts on a new folder with twelve questions in one chapter. Questions 1 to 6 get
    // gdks 1 and the rest 7; sc is set on questions 1 and 2 and xz on 1 to 3, so several modules
    // have rows to show.
    m_folder = std::make_unique<FixtureFolder>();
    m_folder->activate();
    m_folder->addChapter(QStringLiteral("第一章"));
    for (int i = 1; i <= 12; ++i)
        m_folder->addQuestion(QString::number(i), QStringLiteral("题%1").arg(i), QStringLiteral("第一章"),
                              {{"gdks", i <= 6 ? "1" : "7"}, {"sc", i <= 2 ? "1" : ""}, {"xz", i <= 3 ? "1" : ""}});
    m_log = std::make_shared<FakeQuestionLog>();
    FakeQuestionLoader::install(m_log);
    Tmnks2::setTiming(1, 1, 1);
    // The shell is built last, after the fake loader is installed and the timing is set.
    m_shell = std::make_unique<ShellFixture>(m_folder->path());
}

void TestAccessibility::cleanup()
{
    // The shell goes before the folder it was built on.
    m_shell.reset();
    m_folder.reset();
}

// Goes from the exam room through the login screen into an exam. It waits up to 10 s for the exam
// window and its side window to show with dd at 1, and returns null on any failure so that callers
// can QVERIFY the result.
Tmnks3 *TestAccessibility::enterExam()
{
    Frm_Main->showModule(2);
    Frm_Main->findChild<QPushButton *>(QStringLiteral("W7SpeedButton5"))->click();
    if (!mnksLogin)
        return nullptr;
    mnksLogin->Image2Click();
    if (!QTest::qWaitFor([] { return mnks3 && mnks3->isVisible() && mnks4 && mnks3->dd == 1; }, 10000))
        return nullptr;
    return mnks3;
}

void TestAccessibility::everyControlIsNamedAndSeen_data()
{
    QTest::addColumn<QString>("screen");
    for (const char *screen : {"home", "chapters", "exam room", "favourites", "error book", "viewer",
                               "exit confirmation", "login", "exam window", "selection grid", "hand-in 1",
                               "hand-in 2", "hand-in 3", "result screen", "candidate info",
                               "operation hints", "history", "resume question"})
        QTest::newRow(screen) << QString::fromLatin1(screen);
}

void TestAccessibility::everyControlIsNamedAndSeen()
{
    QFETCH(QString, screen);
    QWidget *window = nullptr;
    // indexOf gives -1 for every other screen name, so module is 0 for them. For the four modules
    // it is "chapters" 1, "exam room" 2, "favourites" 3, "error book" 4.
    const int module = QStringList{"chapters", "exam room", "favourites", "error book"}.indexOf(screen) + 1;
    if (screen == "home") {
        Frm_Navigation->show();
        window = Frm_Navigation;
    } else if (module > 0) {
        Frm_Main->showModule(module);
        window = Frm_Main;
    } else if (screen == "viewer") {
        Frm_Main->showModule(1);
        Frm_Main->findChild<QuestionListView *>(QStringLiteral("ListView1"))->selectRow(0);
        Frm_Main->findChild<QPushButton *>(QStringLiteral("W7SpeedButton1"))->click();
        QVERIFY(Frm_Problem);
        // The viewer is checked only once if_exit has reached 1.
        QTRY_COMPARE(Frm_Problem->if_exit, 1);
        window = Frm_Problem;
    } else if (screen == "exit confirmation") {
        // Modal, as the home screen's close box opens it: looked at from inside.
        Frm_Navigation->show();
        // Starts as a failure, so the row fails if the timer never finds the dialog. The
        // zero-delay timer runs inside the modal loop that imgCloseClick starts, and Image3Click
        // closes the dialog so that imgCloseClick can return.
        QStringList found{QStringLiteral("never opened")};
        QTimer::singleShot(0, [&found] {
            if (auto *dialog = qobject_cast<Ttcrj *>(QApplication::activeModalWidget()))
                found = problems(dialog);
            if (tcrj)
                tcrj->Image3Click(); // never left waiting
        });
        Frm_Navigation->imgCloseClick();
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        return;
    } else if (screen == "history") {
        // One stored exam with a wrong answer in a second chapter. The history screen must then
        // offer a practice button for that chapter, which the QVERIFY below checks.
        velmora::data::ExamRecord record{QStringLiteral("a"), 1, QDateTime::currentDateTime(), 50, 600, false,
                                {{QStringLiteral("1"), QStringLiteral("第一章"), true}, {QStringLiteral("2"), QStringLiteral("第二章"), false}}};
        velmora::data::ExamRecords(velmora::data::ExamRecords::pathIn(m_folder->path())).add(record);
        Frm_Main->showModule(2);
        Frm_Main->findChild<QPushButton *>(QStringLiteral("btnHistory"))->click();
        window = Frm_History;
        QVERIFY(Frm_History && Frm_History->practiceButton(QStringLiteral("第二章")));
    } else if (screen == "resume question") {
        // An exam is created and deleted without a hand-in, leaving its saved state behind;
        // takeUpInterruptedExam then offers it on the resume screen.
        auto *exam = new Tmnks3(1);
        QVERIFY(exam->FormCreate());
        delete exam; // as a crash leaves it
        velmora::takeUpInterruptedExam();
        window = mnksResume;
    } else if (screen == "login") {
        Frm_Main->showModule(2);
        Frm_Main->findChild<QPushButton *>(QStringLiteral("W7SpeedButton5"))->click();
        window = mnksLogin;
    } else {
        Tmnks3 *exam = enterExam();
        QVERIFY(exam);
        window = exam;
        if (screen == "selection grid") {
            exam->toggleGrid();
        } else if (screen == "candidate info") {
            mnks4->BitBtn7Click();
            window = mnksksxx;
        } else if (screen == "operation hints") {
            mnks4->BitBtn8Click();
            window = mnksczts;
        } else if (screen.startsWith("hand-in") || screen == "result screen") {
            // "hand-in N" gives N steps from its last digit, and "result screen" gives 3. The loop
            // runs steps-1 times for a hand-in row and steps times for the result, so "hand-in 1"
            // presses nothing, "hand-in 3" presses twice and the result screen is reached after
            // three presses.
            const int steps = screen == "result screen" ? 3 : screen.right(1).toInt();
            exam->beginHandIn();
            for (int step = 1; step < steps + (screen == "result screen" ? 1 : 0); ++step) {
                auto *prompt = qobject_cast<HandInPrompt *>(QApplication::activeModalWidget());
                QVERIFY(prompt);
                emit prompt->handIn();
            }
            // The cast gives both branches of the conditional the same QWidget pointer type.
            window = screen == "result screen" ? static_cast<QWidget *>(exam->resultScreen())
                                               : QApplication::activeModalWidget();
        }
    }
    QVERIFY2(window && window->isVisible(), qPrintable(screen));
    (void)QTest::qWaitForWindowExposed(window, 2000); // laid out and drawn; the walk needs no more

    const QStringList found = problems(window);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

void TestAccessibility::gridButtonsSayTheirState()
{
    Tmnks3 *exam = enterExam();
    QVERIFY(exam);
    // Flags the question on screen, which is question 1; question 2 stays untouched.
    exam->flag(); // question 1 flagged
    exam->toggleGrid();
    const auto grid = [exam](int n) {
        return exam->selectionPanel()->findChild<QPushButton *>(QStringLiteral("a%1").arg(n));
    };
    const struct {
        int n;
        QString name;
        bool marked;
    } cases[] = {{1, QStringLiteral("第1题，已标识"), true}, {2, QStringLiteral("第2题，未做"), false}};
    for (const auto &c : cases) {
        QAccessibleInterface *item = QAccessible::queryAccessibleInterface(grid(c.n));
        QCOMPARE(item->text(QAccessible::Name), c.name);
        QCOMPARE(velmora::exam::buttonMarked(grid(c.n)), c.marked);
    }
    // Visited while the grid was away: named so when it opens again.
    exam->toggleGrid();
    // The step is taken with the grid closed, and the test waits for dd to come back to 1 before
    // opening the grid again.
    exam->step(+1);
    QTRY_COMPARE(exam->dd, 1);
    exam->toggleGrid();
    QCOMPARE(QAccessible::queryAccessibleInterface(grid(2))->text(QAccessible::Name), QStringLiteral("第2题，已做"));

    // The result screen: right, wrong (visited), not visited.
    m_folder->bank().run("UPDATE sbsti SET ks = '1' WHERE th = '1'");
    exam->toggleGrid();
    exam->timeUp();
    Tmnksts4 *result = exam->resultScreen();
    QVERIFY(result);
    const struct {
        int n;
        QString name;
        bool marked;
    } results[] = {{1, QStringLiteral("第1题，正确"), false},
                   {2, QStringLiteral("第2题，错误"), true},
                   {3, QStringLiteral("第3题，未做"), false}};
    for (const auto &c : results) {
        QCOMPARE(QAccessible::queryAccessibleInterface(result->gridButton(c.n))->text(QAccessible::Name), c.name);
        QCOMPARE(velmora::exam::buttonMarked(result->gridButton(c.n)), c.marked);
    }
    // The forced hand-in records exactly one message.
    QCOMPARE(MessageBox::takeRecorded(), QStringList{QStringLiteral("考试时间到,强制交卷!")});
}

void TestAccessibility::pictureButtonsArePressedByKeysAndTools()
{
    Frm_Navigation->show();
    QVERIFY(QTest::qWaitForWindowExposed(Frm_Navigation));
    auto *tile = Frm_Navigation->findChild<PictureButton *>(QStringLiteral("Img_Chapter"));
    QAccessibleInterface *item = QAccessible::queryAccessibleInterface(tile);
    QCOMPARE(item->role(), QAccessible::Button);
    QCOMPARE(item->text(QAccessible::Name), QStringLiteral("章节练习"));
    QVERIFY(item->state().focusable);

    // The tool's press opens the module, as a click does.
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(Frm_Main->isVisible());
    QCOMPARE(Frm_Navigation->Main_Module, 1);

    // Space and Enter on a focused picture button press it; a click gives no focus.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        // Each key starts again from the home screen, with the favourites tile given focus as Tab
        // would give it.
        Frm_Main->hide();
        Frm_Navigation->show();
        auto *favourites = Frm_Navigation->findChild<PictureButton *>(QStringLiteral("Img_shoucang"));
        favourites->setFocus(Qt::TabFocusReason);
        QTest::keyClick(favourites, key);
        QVERIFY2(Frm_Main->isVisible(), qPrintable(QKeySequence(key).toString()));
        QCOMPARE(Frm_Navigation->Main_Module, 3);
    }
    // The policy is compared for equality, so StrongFocus, which adds click focus, would fail
    // here.
    QCOMPARE(tile->focusPolicy(), Qt::TabFocus);
}

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
