// Functions entered as a candidate enters them, through the X server:
// 插入函数 found through 或选择类别 and through 搜索函数 (opened by Shift+F3
// and by fx), 函数参数 with typed boxes, with a range dragged on the sheet
// after the collapse button, a nested IF written by typing its name in a
// box, Shift+F3 on a cell holding a call, and 自动求和 with its drop-down and
// over a block; each ends with the question judged right. The question
// window is built here (as the question program builds it) so that dialogs
// and cells can be found on the screen; the input goes through the server.
// The program waits in its dialogs' own event loops, as it does for a
// person: the candidate's actions are run from a timer that the dialog's
// loop keeps turning.
#include "QuestionWindow.h"
#include "SheetModel.h"
#include "SheetView.h"
#include "Task.h"
#include "Workbook.h"
#include "SimWindow.h"
#include "XInput.h"
#include "dialogs/FunctionArguments.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <X11/keysym.h>

using velmora::formula::CellRef;
using velmora::formula::Editor;
namespace xinput = velmora::test::xinput;

namespace {

// Marks of five people in A1:C6.
const char kCells[] = "A1=姓名\nB1=语文\nC1=数学\nA2=张伟\nB2=80\nC2=59\nA3=王芳\nB3=92\nC3=71\n"
                      "A4=李娜\nB4=55\nC4=88\nA5=刘洋\nB5=92\nC5=60\nA6=陈静\nB6=66\nC6=90\n";

QWidget *shownTopLevel(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name && w->isVisible())
            return w;
    }
    return nullptr;
}

} // namespace

class TestPersonSimFunctions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void enteredAndJudged_data();
    void enteredAndJudged();

private:
    QPoint cell(const QString &name) const;
    QWidget *dialog(const QString &name);
    void act(const QString &action);
    void driveActions();

    QStringList m_actions;
    qsizetype m_next = 0;
    int m_depth = 0;   // actions under way
    int m_waiting = 0; // of them, those waiting in the loop of a dialog they opened
    QString m_failedAt;
    QElapsedTimer m_clock;
    bool m_driving = false;

    Editor m_editor;
    std::unique_ptr<QuestionWindow> m_window;
    SheetView *m_view = nullptr;
};

void TestPersonSimFunctions::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    m_view = velmora::test::showSimWindow(m_window, m_editor, QStringLiteral("用函数计算。"));
    QVERIFY(m_view);
    xinput::clickAt(cell(QStringLiteral("H14")));
    QTRY_VERIFY(m_window->isActiveWindow());
}

void TestPersonSimFunctions::cleanupTestCase()
{
    m_window.reset();
}

QPoint TestPersonSimFunctions::cell(const QString &name) const
{
    const CellRef ref = *velmora::formula::parseCellRef(name);
    return m_view->viewport()->mapToGlobal(m_view->visualRect(m_window->model()->index(ref.row, ref.column)).center());
}

QWidget *TestPersonSimFunctions::dialog(const QString &name)
{
    QWidget *found = nullptr;
    if (!QTest::qWaitFor([&] { return (found = shownTopLevel(name)) && found->isActiveWindow(); }, 5000)) {
        xinput::shot(QStringLiteral("functions-no-dialog"));
    }
    if (!found || !found->isActiveWindow())
        QTest::qFail(qPrintable(QStringLiteral("%1 did not open").arg(name)), __FILE__, __LINE__);
    return found;
}

// One thing a candidate does; the verbs are those of the rows below.
void TestPersonSimFunctions::act(const QString &action)
{
    const QString verb = action.section(u' ', 0, 0);
    const QString rest = action.section(u' ', 1);
    const QString insertName = QStringLiteral("insertFunctionDialog");
    const QString argumentsName = QStringLiteral("functionArgumentsDialog");
    if (verb == QLatin1String("click")) {
        xinput::clickAt(cell(rest));
    } else if (verb == QLatin1String("drag")) {
        xinput::drag(cell(rest.section(u' ', 0, 0)), cell(rest.section(u' ', 1, 1)), Qt::LeftButton);
    } else if (verb == QLatin1String("shift+F3")) {
        ++m_waiting;
        xinput::key(XK_F3, Qt::ShiftModifier);
    } else if (verb == QLatin1String("type")) {
        xinput::type(rest);
        QTRY_VERIFY(m_view->editorText().endsWith(rest.right(1)));
    } else if (verb == QLatin1String("hint")) {
        QWidget *d = dialog(argumentsName);
        QVERIFY(d);
        auto *value = d->findChild<QLabel *>(QStringLiteral("value") + rest.section(u' ', 0, 0));
        QVERIFY(value);
        QTRY_COMPARE(value->text(), rest.section(u' ', 1));
        xinput::shot(QStringLiteral("function-arguments-hints"));
    } else if (verb == QLatin1String("enter")) {
        xinput::shot(QStringLiteral("before-enter-") + QString::number(m_next));
        xinput::key(XK_Return);
    } else if (verb == QLatin1String("fx")) {
        ++m_waiting;
        xinput::click(m_window->findChild<QToolButton *>(QStringLiteral("fx")));
    } else if (verb == QLatin1String("category")) {
        QWidget *d = dialog(insertName);
        QVERIFY(d);
        auto *combo = d->findChild<QComboBox *>(QStringLiteral("category"));
        xinput::click(combo);
        QTRY_VERIFY(combo->view()->isVisible());
        const int index = combo->findText(rest);
        QVERIFY2(index >= 0, qPrintable(rest));
        QAbstractItemView *view = combo->view();
        xinput::clickAt(view->viewport()->mapToGlobal(view->visualRect(view->model()->index(index, 0)).center()));
        QTRY_COMPARE(combo->currentText(), rest);
    } else if (verb == QLatin1String("search")) {
        QWidget *d = dialog(insertName);
        QVERIFY(d);
        // The prompt in the box is selected: typing replaces it.
        QTRY_VERIFY(d->findChild<QLineEdit *>(QStringLiteral("search"))->hasFocus());
        xinput::type(rest);
        xinput::click(d->findChild<QPushButton *>(QStringLiteral("go")));
    } else if (verb == QLatin1String("function")) {
        QWidget *d = dialog(insertName);
        QVERIFY(d);
        auto *list = d->findChild<QListWidget *>(QStringLiteral("functions"));
        QListWidgetItem *item = nullptr;
        QTRY_VERIFY((item = list->findItems(rest, Qt::MatchExactly).value(0)));
        xinput::clickAt(list->viewport()->mapToGlobal(list->visualItemRect(item).center()));
        QTRY_COMPARE(list->currentItem()->text(), rest);
        xinput::shot(QStringLiteral("insert-function-") + rest);
        xinput::click(d->findChild<QPushButton *>(QStringLiteral("ok")));
    } else if (verb == QLatin1String("box")) {
        QWidget *d = dialog(argumentsName);
        QVERIFY(d);
        auto *edit = d->findChild<QLineEdit *>(QStringLiteral("argument") + rest.section(u' ', 0, 0));
        QVERIFY(edit);
        xinput::click(edit);
        QTRY_VERIFY(edit->hasFocus());
        xinput::key(XK_a, Qt::ControlModifier);
        xinput::type(rest.section(u' ', 1));
    } else if (verb == QLatin1String("collapse")) {
        QWidget *d = dialog(argumentsName);
        QVERIFY(d);
        xinput::click(d->findChild<QToolButton *>(QStringLiteral("collapse") + rest));
        QTRY_VERIFY(static_cast<dialogs::FunctionArguments *>(d)->isCollapsed());
        xinput::shot(QStringLiteral("function-arguments-collapsed"));
    } else if (verb == QLatin1String("ok")) {
        QWidget *d = dialog(argumentsName);
        QVERIFY(d);
        QTRY_VERIFY(!static_cast<dialogs::FunctionArguments *>(d)->isCollapsed());
        xinput::shot(QStringLiteral("function-arguments-") + QString::number(m_next));
        xinput::click(d->findChild<QPushButton *>(QStringLiteral("ok")));
        QTRY_VERIFY(!d->isVisible());
    } else if (verb == QLatin1String("autosum")) {
        auto *button = m_window->findChild<QToolButton *>(QStringLiteral("toolAutoSumButton"));
        QVERIFY(button);
        if (rest.isEmpty()) {
            xinput::click(button, Qt::LeftButton, QPoint(6, button->height() / 2));
            return;
        }
        // The narrow arrow beside it opens the drop-down.
        auto *arrow = m_window->findChild<QToolButton *>(QStringLiteral("autoSumMenuButton"));
        QVERIFY(arrow);
        xinput::click(arrow);
    } else if (verb == QLatin1String("entry")) {
        auto *menu = m_window->findChild<QMenu *>(QStringLiteral("autoSumMenu"));
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QAction *entry = nullptr;
        for (QAction *a : menu->actions()) {
            if (a->text().startsWith(rest))
                entry = a;
        }
        QVERIFY2(entry, qPrintable(rest));
        xinput::shot(QStringLiteral("autosum-menu"));
        xinput::clickAt(menu->mapToGlobal(menu->actionGeometry(entry).center()));
    } else {
        QFAIL(qPrintable(QStringLiteral("no such action: ") + action));
    }
}

void TestPersonSimFunctions::driveActions()
{
    // A timer does not fire again while its own call runs: each turn has a new one.
    if (!m_driving)
        return;
    QTimer::singleShot(40, this, &TestPersonSimFunctions::driveActions);
    if (!m_failedAt.isEmpty() || m_clock.hasExpired(45000)) {
        if (m_failedAt.isEmpty())
            m_failedAt = QStringLiteral("%1 (no answer within 45 s)").arg(m_actions.value(m_next - 1));
        xinput::shot(QStringLiteral("functions-failed"));
        // Whatever dialog is left waits no more, so every action gets back.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                d->reject();
        }
        return;
    }
    // Only when every action under way waits in the loop of a dialog it opened.
    if (m_depth != m_waiting || m_next >= m_actions.size())
        return;
    const auto widgets = QApplication::topLevelWidgets();
    if (m_depth > 0 && std::none_of(widgets.begin(), widgets.end(), [](QWidget *w) {
            return (qobject_cast<QDialog *>(w) || qobject_cast<QMenu *>(w)) && w->isVisible();
        }))
        return; // its input is still on the way
    const QString action = m_actions.at(m_next++);
    const int waiting = m_waiting;
    ++m_depth;
    act(action);
    if (QTest::currentTestFailed() && m_failedAt.isEmpty())
        m_failedAt = action;
    --m_depth;
    m_waiting = waiting;
}

void TestPersonSimFunctions::enteredAndJudged_data()
{
    QTest::addColumn<QString>("cells"); // besides the marks
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("expect"); // the [expect] facts

    QTest::newRow("插入函数 through 或选择类别, boxes typed")
        << QString() << QStringList{"click D2", "shift+F3", "category 统计", "function AVERAGE", "box 1 B2:C2", "ok"}
        << "cell 1!D2==AVERAGE(B2:C2)\n";
    QTest::newRow("插入函数 through 搜索函数, opened by fx")
        << QString() << QStringList{"click D3", "fx", "search 最大值", "function MAX", "box 1 B3:C3", "ok"}
        << "cell 1!D3==MAX(B3:C3)\n";
    QTest::newRow("函数参数 with a range dragged after the collapse button")
        << QString() << QStringList{"click B7", "fx", "function SUM", "collapse 1", "drag B2 B6", "enter", "ok"}
        << "cell 1!B7==SUM(B2:B6)\n";
    // Plain words in a box are put in quotes; a function typed in a box nests.
    QTest::newRow("IF with text answers and a nested IF typed in a box")
        << QString()
        << QStringList{"click D2", "shift+F3", "category 逻辑", "function IF", "box 1 B2>=90", "box 2 优秀",
                       "box 3 IF(B2>=60,\"及格\",\"不及格\")", "ok"}
        << "cell 1!D2==IF(B2>=90,\"优秀\",IF(B2>=60,\"及格\",\"不及格\"))\n";
    QTest::newRow("Shift+F3 on a cell holding a call edits its arguments")
        << "D4==SUM(B4)\n" << QStringList{"click D4", "shift+F3", "box 1 B4:C4", "ok"} << "cell 1!D4==SUM(B4:C4)\n";
    QTest::newRow("a whole column typed in lower case")
        << QString() << QStringList{"click D8", "type =sum(b:b)", "enter"} << "cell 1!D8==SUM(B:B)\n";
    // fx while typing takes the call being typed; empty boxes show the kind of value they take.
    QTest::newRow("fx while typing an open call: 函数参数 with its arguments")
        << QString() << QStringList{"click D2", "type =average(b2:c2", "fx", "hint 2 = 数值", "ok"}
        << "cell 1!D2==AVERAGE(B2:C2)\n";
    QTest::newRow("fx just after a function's name")
        << QString() << QStringList{"click D3", "type =2*round", "fx", "hint 1 = 数值", "hint 2 = 数值", "box 1 B3/7", "box 2 1", "ok"}
        << "cell 1!D3==2*ROUND(B3/7,1)\n";
    QTest::newRow("自动求和's 平均值 proposes the numbers above, Enter takes it")
        << QString() << QStringList{"click C7", "autosum menu", "entry 平均值", "enter"} << "cell 1!C7==AVERAGE(C2:C6)\n";
    QTest::newRow("自动求和 over a block with an empty last row writes its totals")
        << QString() << QStringList{"drag B2 C7", "autosum"} << "cell 1!B7==SUM(B2:B6)\ncell 1!C7==SUM(C2:C6)\n";
}

void TestPersonSimFunctions::enteredAndJudged()
{
    QFETCH(QString, cells);
    QFETCH(QStringList, actions);
    QFETCH(QString, expect);
    QString error;
    const auto task = velmora::formula::parseTask(QStringLiteral("[task]\ntext=用函数计算。\nkind=formula.function\n[cells]\n")
                                                      + QString::fromUtf8(kCells) + cells + QStringLiteral("[expect]\n") + expect,
                                                  &error);
    QVERIFY2(task, qPrintable(error));
    const auto start = velmora::formula::startingBook(*task, &error);
    QVERIFY2(start, qPrintable(error));
    m_editor.reset(*start);
    m_window->refresh();
    m_window->activateWindow();
    QTRY_VERIFY(m_window->isActiveWindow());

    m_actions = actions;
    m_next = 0;
    m_failedAt.clear();
    m_driving = true;
    QTimer::singleShot(40, this, &TestPersonSimFunctions::driveActions);
    m_clock.start();

    QTRY_VERIFY_WITH_TIMEOUT(m_depth == 0 && (m_next >= m_actions.size() || !m_failedAt.isEmpty()), 60000);
    m_driving = false;
    if (!m_failedAt.isEmpty())
        QFAIL(qPrintable(QStringLiteral("at “%1”").arg(m_failedAt)));
    QString why;
    QTRY_VERIFY2(velmora::formula::isAnswered(*task, m_editor.book(), start->facts(), &why), qPrintable(why));
}

QTEST_MAIN(TestPersonSimFunctions)
#include "test_person_sim_functions.moc"
