// 编辑's completions as a candidate works them, through the X server: 查找
// with 选项 and 查找全部's list, the 序列 dialog, 选择性粘贴 with 乘, a 工作组
// made by Ctrl-clicking a tab and typed into, the split box dragged into the
// sheet and its bar double-clicked away, and the 任务窗格 by Ctrl+F1 and its
// drop-down. Each ends in the workbook's facts; under openbox too.
#include "QuestionWindow.h"
#include "SheetModel.h"
#include "SheetTabs.h"
#include "SheetView.h"
#include "TaskPane.h"
#include "Workbook.h"
#include "SimWindow.h"
#include "XInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <X11/keysym.h>

#include <functional>

using velmora::formula::CellRef;
using velmora::formula::Editor;
namespace xinput = velmora::test::xinput;

class TestPersonSimEditing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void findAllWithOptions();
    void seriesDialog();
    void pasteSpecialMultiply();
    void groupByCtrlClickAndTyping();
    void splitBoxDraggedAndBarDoubleClicked();
    void taskPaneByKeyAndDropDown();
    void wholeLinesInsertedAndDeletedWithoutAsking();
    void clipboardPageFromEditMenu();
    void openEntryHoldsWhatMovesCells();

private:
    QPoint cell(int row, int column) const;
    QString input(int sheet, const char *ref) const;
    QDialog *dialog(const char *name);
    // The dialogs run their own loop: `presses` works the dialog `name` from
    // inside it once `open` has brought it up, and it is closed afterwards.
    void withDialog(const char *name, const std::function<void()> &open, const std::function<void(QDialog *)> &presses);
    template <typename T>
    T *in(QDialog *d, const char *name) const
    {
        T *found = d->findChild<T *>(QLatin1String(name));
        if (!found)
            qWarning("no %s", name);
        return found;
    }
    void select(const char *from, const char *to);
    QPoint tab(int index) const;

    Editor m_editor;
    std::unique_ptr<QuestionWindow> m_window;
    SheetView *m_view = nullptr;
};

void TestPersonSimEditing::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    m_view = velmora::test::showSimWindow(m_window, m_editor, QStringLiteral("编辑的操作"));
    QVERIFY(m_view);
    xinput::clickAt(cell(14, 6));
    QTRY_VERIFY(m_window->isActiveWindow());
}

void TestPersonSimEditing::init()
{
    QVERIFY(velmora::test::restartSimWindow(*m_window, m_editor, m_view,
                                            {"enter A1 1", "enter B1 10", "enter B2 20", "enter B3 30", "enter F1 2",
                                             "enter C1 Apple", "enter C2 apple", "enter C3 apple pie", "activate Sheet2",
                                             "enter C4 apple", "activate Sheet1"}));
}

void TestPersonSimEditing::cleanupTestCase()
{
    m_window.reset();
}

QPoint TestPersonSimEditing::cell(int row, int column) const
{
    return velmora::test::simCellOnScreen(*m_window, m_view, row, column);
}

QString TestPersonSimEditing::input(int sheet, const char *ref) const
{
    return m_editor.book().sheet(sheet).cells.input(*velmora::formula::parseCellRef(QString::fromLatin1(ref)));
}

QDialog *TestPersonSimEditing::dialog(const char *name)
{
    QDialog *d = nullptr;
    if (!QTest::qWaitFor([&] {
            d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            return d && d->objectName() == QLatin1String(name) && d->isActiveWindow();
        }))
        return nullptr;
    xinput::settle();
    return d;
}

void TestPersonSimEditing::withDialog(const char *name, const std::function<void()> &open,
                                      const std::function<void(QDialog *)> &presses)
{
    bool ran = false;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (ran || !d || d->objectName() != QLatin1String(name) || !d->isActiveWindow())
            return;
        poll.stop();
        ran = true;
        xinput::settle();
        presses(d);
        if (d->isVisible())
            d->reject();
    });
    poll.start();
    open();
    QTRY_VERIFY(ran);
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void TestPersonSimEditing::select(const char *from, const char *to)
{
    const auto a = *velmora::formula::parseCellRef(QString::fromLatin1(from));
    const auto b = *velmora::formula::parseCellRef(QString::fromLatin1(to));
    if (a == b)
        xinput::clickAt(cell(a.row, a.column));
    else
        xinput::drag(cell(a.row, a.column), cell(b.row, b.column), Qt::LeftButton);
    QTRY_COMPARE(m_editor.book().current().selection, (velmora::formula::Range{a, b}));
}

QPoint TestPersonSimEditing::tab(int index) const
{
    auto *tabs = m_window->findChild<SheetTabs *>();
    return tabs->mapToGlobal(tabs->tabRect(index).center());
}

void TestPersonSimEditing::findAllWithOptions()
{
    withDialog("findDialog", [] { xinput::key(XK_f, Qt::ControlModifier); }, [this](QDialog *d) {
        xinput::type(QStringLiteral("apple"));
        QTRY_COMPARE(in<QLineEdit>(d, "find")->text(), QStringLiteral("apple"));
        xinput::click(in<QPushButton>(d, "findMore"));
        QTRY_VERIFY(in<QWidget>(d, "findOptions")->isVisible());
        auto *whole = in<QCheckBox>(d, "wholeCell");
        xinput::click(whole, Qt::LeftButton, QPoint(10, whole->height() / 2));
        QTRY_VERIFY(whole->isChecked());
        // 范围 工作簿 by Alt+H and the arrow down.
        xinput::key(XK_h, Qt::AltModifier);
        xinput::key(XK_Down);
        QTRY_COMPARE(in<QComboBox>(d, "within")->currentIndex(), 1);
        xinput::click(in<QPushButton>(d, "findAll"));
        auto *results = in<QTreeWidget>(d, "findResults");
        QTRY_COMPARE(results->topLevelItemCount(), 3); // C1, C2 and Sheet2's C4; not "apple pie"
        QCOMPARE(in<QLabel>(d, "findCount")->text(), QStringLiteral("3 个单元格被找到"));
        xinput::shot(QStringLiteral("editing-find-all"));
        // A click on the third goes to Sheet2's C4.
        QTreeWidgetItem *third = results->topLevelItem(2);
        xinput::click(results->viewport(), Qt::LeftButton, results->visualItemRect(third).center());
        QTRY_COMPARE(m_editor.book().current().name, QStringLiteral("Sheet2"));
        QTRY_COMPARE(m_view->currentIndex().row(), 3);
        QCOMPARE(m_view->currentIndex().column(), 2);
        // 查找下一个 goes round to Sheet1's C1.
        xinput::click(in<QPushButton>(d, "findNext"));
        QTRY_COMPARE(m_editor.book().current().name, QStringLiteral("Sheet1"));
        QTRY_COMPARE(m_view->currentIndex().row(), 0);
        // Nothing found: the box to acknowledge.
        xinput::click(in<QLineEdit>(d, "find"));
        xinput::key(XK_a, Qt::ControlModifier);
        xinput::type(QStringLiteral("pear"));
        xinput::click(in<QPushButton>(d, "findNext"));
        QWidget *box = nullptr;
        QTRY_VERIFY((box = d->findChild<QWidget *>(QStringLiteral("findNotFound"))) && box->isVisible());
        QTRY_VERIFY(box->isActiveWindow());
        xinput::shot(QStringLiteral("editing-find-not-found"));
        xinput::key(XK_Return);
        QTRY_VERIFY(!d->findChild<QWidget *>(QStringLiteral("findNotFound")));
        xinput::click(in<QPushButton>(d, "cancel"));
    });
}

void TestPersonSimEditing::seriesDialog()
{
    select("A1", "A6");
    withDialog("seriesDialog",
               [] {
                   xinput::key(XK_e, Qt::AltModifier);
                   xinput::key(XK_i);
                   xinput::key(XK_s);
               },
               [this](QDialog *d) {
                   QVERIFY(in<QRadioButton>(d, "cols")->isChecked()); // a column-shaped selection
                   auto *growth = in<QRadioButton>(d, "growth");
                   xinput::click(growth, Qt::LeftButton, QPoint(10, growth->height() / 2));
                   QTRY_VERIFY(growth->isChecked());
                   xinput::click(in<QLineEdit>(d, "step"));
                   xinput::key(XK_a, Qt::ControlModifier);
                   xinput::type(QStringLiteral("3"));
                   xinput::click(in<QLineEdit>(d, "stop"));
                   xinput::type(QStringLiteral("100"));
                   QTRY_COMPARE(in<QLineEdit>(d, "stop")->text(), QStringLiteral("100"));
                   xinput::shot(QStringLiteral("editing-series"));
                   xinput::key(XK_Return);
               });
    QTRY_COMPARE(input(0, "A5"), QStringLiteral("81"));
    QCOMPARE(input(0, "A2"), QStringLiteral("3"));
    QCOMPARE(input(0, "A6"), QString()); // 243 is past 终止值
}

void TestPersonSimEditing::pasteSpecialMultiply()
{
    select("F1", "F1");
    xinput::key(XK_c, Qt::ControlModifier);
    select("B1", "B3");
    withDialog("pasteSpecialDialog",
               [] {
                   xinput::key(XK_e, Qt::AltModifier);
                   xinput::key(XK_s);
               },
               [this](QDialog *d) {
                   for (const char *name : {"values", "multiply"}) {
                       auto *b = in<QRadioButton>(d, name);
                       xinput::click(b, Qt::LeftButton, QPoint(10, b->height() / 2));
                       QTRY_VERIFY(b->isChecked());
                   }
                   xinput::shot(QStringLiteral("editing-paste-special"));
                   xinput::key(XK_Return); // 确定 is the default
               });
    QTRY_COMPARE(input(0, "B1"), QStringLiteral("20"));
    QCOMPARE(input(0, "B2"), QStringLiteral("40"));
    QCOMPARE(input(0, "B3"), QStringLiteral("60"));
}

void TestPersonSimEditing::groupByCtrlClickAndTyping()
{
    xinput::clickAt(tab(2), Qt::LeftButton);
    QTRY_COMPARE(m_editor.book().current().name, QStringLiteral("Sheet3"));
    xinput::clickAt(tab(0), Qt::LeftButton);
    QTRY_COMPARE(m_editor.book().current().name, QStringLiteral("Sheet1"));
    // Ctrl-click on Sheet3's tab: both selected, the title says so.
    xinput::moveTo(tab(2));
    xinput::drag(tab(2), tab(2), Qt::LeftButton, Qt::ControlModifier);
    QTRY_COMPARE(m_editor.book().facts().value(QStringLiteral("view group")), QStringLiteral("1,3"));
    QTRY_VERIFY(m_window->windowTitle().endsWith(QStringLiteral("[工作组]")));
    xinput::clickAt(cell(6, 3));
    xinput::type(QStringLiteral("total"));
    xinput::key(XK_Return);
    QTRY_COMPARE(input(0, "D7"), QStringLiteral("total"));
    QCOMPARE(input(2, "D7"), QStringLiteral("total"));
    QCOMPARE(input(1, "D7"), QString());
    xinput::shot(QStringLiteral("editing-group"));
    // 取消组合工作表 from the tab's menu.
    xinput::clickAt(tab(0), Qt::RightButton);
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) != nullptr);
    QAction *ungroup = menu->findChild<QAction *>(QStringLiteral("ungroupSheets"));
    if (!ungroup) {
        for (QAction *a : menu->actions()) {
            if (a->objectName() == QLatin1String("ungroupSheets"))
                ungroup = a;
        }
    }
    QVERIFY(ungroup);
    xinput::clickAt(menu->mapToGlobal(menu->actionGeometry(ungroup).center()));
    QTRY_VERIFY(!m_editor.book().facts().contains(QStringLiteral("view group")));
    QTRY_VERIFY(!m_window->windowTitle().contains(QStringLiteral("[工作组]")));
}

void TestPersonSimEditing::splitBoxDraggedAndBarDoubleClicked()
{
    auto *box = m_view->findChild<QWidget *>(QStringLiteral("splitBoxVertical"));
    QVERIFY(box);
    xinput::drag(box->mapToGlobal(box->rect().center()), cell(4, 2), Qt::LeftButton);
    QTRY_COMPARE(m_editor.book().facts().value(QStringLiteral("view 1 split")), QStringLiteral("A5"));
    QTRY_VERIFY(m_view->splitBars().y() >= 0);
    auto *across = m_view->findChild<QWidget *>(QStringLiteral("splitBoxHorizontal"));
    xinput::drag(across->mapToGlobal(across->rect().center()), cell(1, 3), Qt::LeftButton);
    QTRY_COMPARE(m_editor.book().facts().value(QStringLiteral("view 1 split")), QStringLiteral("D5"));
    xinput::shot(QStringLiteral("editing-split"));
    // A double click on the bar across leaves the one down.
    const QPoint bars = m_view->splitBars();
    const QPoint onBar = m_view->viewport()->mapToGlobal(QPoint(bars.x() / 2, bars.y()));
    xinput::clickAt(onBar);
    xinput::clickAt(onBar);
    QTRY_COMPARE(m_editor.book().facts().value(QStringLiteral("view 1 split")), QStringLiteral("D1"));
    // 窗口→取消拆分 takes the other one away.
    xinput::key(XK_w, Qt::AltModifier);
    xinput::key(XK_s);
    QTRY_VERIFY(!m_editor.book().facts().contains(QStringLiteral("view 1 split")));
    QCOMPARE(m_view->splitBars(), QPoint(-1, -1));
}

void TestPersonSimEditing::taskPaneByKeyAndDropDown()
{
    TaskPane *pane = m_window->taskPane();
    QVERIFY(pane);
    QVERIFY(!pane->isVisible());
    xinput::key(XK_F1, Qt::ControlModifier);
    QTRY_VERIFY(pane->isVisible());
    QCOMPARE(m_editor.book().facts().value(QStringLiteral("view taskpane")), QStringLiteral("start"));
    // A copy is collected on the 剪贴板 page, chosen from the title's drop-down.
    select("B1", "B2");
    xinput::key(XK_c, Qt::ControlModifier);
    auto *title = pane->findChild<QToolButton *>(QStringLiteral("taskPaneTitle"));
    QMenu *menu = title->menu();
    // The drop-down runs its own loop: its entry is pressed from inside it.
    bool chosen = false;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (chosen || !menu->isVisible())
            return;
        poll.stop();
        chosen = true;
        xinput::settle();
        for (QAction *a : menu->actions()) {
            if (a->objectName() == QLatin1String("taskPage_clipboard"))
                xinput::clickAt(menu->mapToGlobal(menu->actionGeometry(a).center()));
        }
    });
    poll.start();
    xinput::click(title);
    QTRY_VERIFY(chosen);
    QTRY_COMPARE(m_editor.book().facts().value(QStringLiteral("view taskpane")), QStringLiteral("clipboard"));
    QToolButton *item = nullptr;
    QTRY_VERIFY((item = pane->findChild<QToolButton *>(QStringLiteral("clipItem1"))) && item->isVisible());
    QCOMPARE(item->text(), QStringLiteral("10 20"));
    xinput::shot(QStringLiteral("editing-taskpane"));
    // The item pasted at E5.
    select("E5", "E5");
    xinput::click(item);
    QTRY_COMPARE(input(0, "E6"), QStringLiteral("20"));
    // × closes it.
    xinput::click(pane->findChild<QToolButton *>(QStringLiteral("taskPaneClose")));
    QTRY_VERIFY(!pane->isVisible());
    QVERIFY(!m_editor.book().facts().contains(QStringLiteral("view taskpane")));
}

QTEST_MAIN(TestPersonSimEditing)
void TestPersonSimEditing::wholeLinesInsertedAndDeletedWithoutAsking()
{
    const QPoint corner = m_view->viewport()->mapToGlobal(QPoint(0, 0));
    // A row header pressed, then 编辑→删除: the row goes at once.
    xinput::clickAt(QPoint(corner.x() + 10, cell(1, 0).y())); // the headers are inside the viewport
    QTRY_COMPARE(m_editor.book().current().selection.last.column, velmora::formula::kMaxColumns - 1);
    xinput::key(XK_e, Qt::AltModifier);
    xinput::key(XK_d);
    QTRY_COMPARE(input(0, "B2"), QStringLiteral("30"));
    QVERIFY(!QApplication::activeModalWidget());
    // A column header pressed, then 插入→单元格: a column comes in at once.
    xinput::clickAt(QPoint(cell(0, 2).x(), corner.y() + 8));
    QTRY_COMPARE(m_editor.book().current().selection.last.row, velmora::formula::kMaxRows - 1);
    xinput::key(XK_i, Qt::AltModifier);
    xinput::key(XK_e);
    QTRY_COMPARE(input(0, "D1"), QStringLiteral("Apple"));
    QVERIFY(!QApplication::activeModalWidget());
    // A cell still asks how the others move.
    select("B1", "B1");
    withDialog("deleteCellsDialog",
               [] {
                   xinput::key(XK_e, Qt::AltModifier);
                   xinput::key(XK_d);
               },
               [](QDialog *) { xinput::key(XK_Return); }); // 下方单元格上移 is preset
    QTRY_COMPARE(input(0, "B1"), QStringLiteral("30"));
    QCOMPARE(input(0, "A1"), QStringLiteral("1"));
}

void TestPersonSimEditing::clipboardPageFromEditMenu()
{
    xinput::key(XK_e, Qt::AltModifier);
    xinput::key(XK_b);
    QTRY_COMPARE(m_editor.book().facts().value(QStringLiteral("view taskpane")), QStringLiteral("clipboard"));
    QTRY_VERIFY(m_window->taskPane()->isVisible());
}

// While an entry is open in the cell or the formula bar, what moves cells is
// greyed and does nothing: the entry would otherwise land on whatever was
// sorted into its cell. Finished, everything works again.
void TestPersonSimEditing::openEntryHoldsWhatMovesCells()
{
    auto *descending = m_window->findChild<QToolButton *>(QStringLiteral("toolSortDescendingButton"));
    QVERIFY(descending);
    QMenu *dataMenu = nullptr;
    for (QMenu *m : m_window->findChild<QMenuBar *>()->findChildren<QMenu *>()) {
        if (m->title().startsWith(QStringLiteral("数据")))
            dataMenu = m;
    }
    QVERIFY(dataMenu);
    auto sortEntry = [dataMenu] {
        for (QAction *a : dataMenu->actions()) {
            if (a->text().startsWith(QStringLiteral("排序")))
                return a;
        }
        return static_cast<QAction *>(nullptr);
    };
    QVERIFY(sortEntry());
    const QPoint b2 = cell(1, 1);
    xinput::moveTo(b2);
    xinput::press(Qt::LeftButton);
    xinput::release(Qt::LeftButton);
    xinput::press(Qt::LeftButton);
    xinput::release(Qt::LeftButton);
    QTRY_VERIFY(m_view->isEditing());
    xinput::type(QStringLiteral("5"));
    QVERIFY(!sortEntry()->isEnabled());
    // 筛选's entries are all greyed, so is its title.
    for (QMenu *sub : dataMenu->findChildren<QMenu *>()) {
        if (sub->title().startsWith(QStringLiteral("筛选")))
            QVERIFY(!sub->menuAction()->isEnabled());
    }
    QVERIFY(!descending->isEnabled());
    xinput::click(descending);
    xinput::key(XK_Return);
    QTRY_COMPARE(input(0, "B2"), QStringLiteral("205"));
    QCOMPARE(input(0, "B1"), QStringLiteral("10"));
    QCOMPARE(input(0, "B3"), QStringLiteral("30"));
    QTRY_VERIFY(sortEntry()->isEnabled());
    for (QMenu *sub : dataMenu->findChildren<QMenu *>())
        QVERIFY(sub->menuAction()->isEnabled());

    // The same through the formula bar, on B3 where Enter went.
    auto *bar = m_window->findChild<QLineEdit *>(QStringLiteral("formulaBar"));
    xinput::click(bar, Qt::LeftButton, QPoint(bar->width() - 10, bar->height() / 2));
    QTRY_VERIFY(bar->hasFocus());
    xinput::key(XK_End);
    xinput::type(QStringLiteral("7"));
    QTRY_VERIFY(!descending->isEnabled());
    xinput::click(descending);
    xinput::key(XK_Return);
    QTRY_COMPARE(input(0, "B3"), QStringLiteral("307"));
    QCOMPARE(input(0, "B1"), QStringLiteral("10"));
    QTRY_VERIFY(descending->isEnabled());
    // Nothing open: the button sorts (row 1 is taken for the list's titles).
    select("B2", "B2");
    xinput::click(descending);
    QTRY_COMPARE(input(0, "B2"), QStringLiteral("307"));
    QCOMPARE(input(0, "B3"), QStringLiteral("205"));
}

#include "test_person_sim_editing.moc"
