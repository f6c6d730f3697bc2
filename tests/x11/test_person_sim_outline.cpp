// The outline and 合并计算 as a candidate works them, through the X server:
// the columns' level buttons and a + above a summary column, a nested
// 分类汇总's level button 2, Alt+Shift+→ on a block (asking 行 or 列), and the
// 合并计算 dialog with one reference typed and one picked on another sheet
// with the collapse button (drags ending up and left too), and 模拟运算表's
// dialog with its input cell picked on the sheet. The window is built here
// so the workbook can be read.
#include "QuestionWindow.h"
#include "SheetModel.h"
#include "SheetTabs.h"
#include "SheetView.h"
#include "SimWindow.h"
#include "Workbook.h"
#include "XInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

#include <functional>

#include <X11/keysym.h>

using velmora::formula::CellRef;
using velmora::formula::Editor;
namespace xinput = velmora::test::xinput;

namespace {

// The dialogs wait in an event loop of their own, so what the candidate does
// in one runs from that loop: `body` starts once the dialog named `name` shows.
class WhenShown : public QObject {
public:
    WhenShown(const char *name, std::function<void()> body) : m_name(QLatin1String(name)), m_body(std::move(body))
    {
        qApp->installEventFilter(this);
    }
    bool ran = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!ran && event->type() == QEvent::Show && watched->objectName() == m_name) {
            ran = true;
            qApp->removeEventFilter(this);
            QMetaObject::invokeMethod(this, [this] { m_body(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QString m_name;
    std::function<void()> m_body;
};

} // namespace

class TestPersonSimOutline : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void columnButtonsHideAndShowColumns();
    void nestedSubtotalLevelButton();
    void groupShortcutAsksRowsOrColumns();
    void consolidateTypedAndPicked();
    void consolidateBrowsesAnotherBook();
    void dataTableThroughItsDialog();

private:
    void load(const QStringList &steps);
    QPoint cell(int row, int column) const
    {
        return m_view->viewport()->mapToGlobal(m_view->visualRect(m_window->model()->index(row, column)).center());
    }
    void press(const QRect &button)
    {
        QVERIFY(!button.isEmpty());
        xinput::clickAt(m_view->viewport()->mapToGlobal(button.center()));
    }
    // Without a window manager nobody hands the keyboard back once a dialog closed.
    void backToWindow()
    {
        if (!m_window->isActiveWindow())
            m_window->activateWindow();
        QTRY_VERIFY(m_window->isActiveWindow());
    }
    // Alt+Shift+→ / ←; a window manager keeps those keys for itself (openbox moves the
    // window to another desktop), so there the menu: 数据→组及分级显示→组合 / 取消组合.
    static void groupKeys(bool ungroup)
    {
        if (!velmora::test::windowManagerRunning()) {
            xinput::key(ungroup ? XK_Left : XK_Right, Qt::AltModifier | Qt::ShiftModifier);
            return;
        }
        xinput::key(XK_d, Qt::AltModifier);
        xinput::settle(150);
        xinput::key(XK_g);
        xinput::settle(150);
        xinput::key(ungroup ? XK_u : XK_g);
    }
    // The dialog has the keyboard (the server gave its window the focus).
    static bool isActive(const char *dialog)
    {
        return QApplication::activeWindow() && QApplication::activeWindow()->objectName() == QLatin1String(dialog);
    }
    template <class T>
    T *dialogChild(const char *dialog, const char *name) const
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String(dialog) && w->isVisible())
                return w->findChild<T *>(QLatin1String(name));
        }
        return nullptr;
    }

    Editor m_editor;
    std::unique_ptr<QuestionWindow> m_window;
    SheetView *m_view = nullptr;
};

void TestPersonSimOutline::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    m_view = velmora::test::showSimWindow(m_window, m_editor, QStringLiteral("分级显示与合并计算"));
    QVERIFY(m_view);
    xinput::clickAt(cell(14, 6));
    QTRY_VERIFY(m_window->isActiveWindow());
}

void TestPersonSimOutline::cleanupTestCase()
{
    m_window.reset();
}

void TestPersonSimOutline::load(const QStringList &steps)
{
    Editor fresh;
    for (const QString &step : steps) {
        QString error;
        QVERIFY2(fresh.run(step, &error), qPrintable(step + u' ' + error));
    }
    m_editor.reset(fresh.book());
    m_window->refresh();
    m_window->setCurrentCell(CellRef{0, 0});
    m_window->activateWindow();
    m_view->setFocus();
    QTRY_VERIFY(m_view->hasFocus());
}

void TestPersonSimOutline::columnButtonsHideAndShowColumns()
{
    // B inside C's group, summed up by D: level buttons 1 2 3 above the row numbers.
    load({"enter A1 项目", "enter B1 1", "enter C1 2", "enter D1 =SUM(B1:C1)", "outlinegroup B:C", "outlinegroup B:B"});
    QTRY_VERIFY(!m_view->columnLevelButton(3).isEmpty());
    auto hidden = [&] {
        QStringList columns;
        for (int c : m_editor.book().current().hiddenColumns)
            columns << velmora::formula::columnName(c);
        return columns;
    };
    m_window->repaint();
    xinput::shot(QStringLiteral("sim_outline_columns"));
    press(m_view->columnLevelButton(1));
    QTRY_COMPARE(hidden(), (QStringList{"B", "C"}));
    // + above D: C comes back, B (a group of its own inside) stays folded.
    press(m_view->columnDetailButton(3));
    QTRY_COMPARE(hidden(), QStringList{"B"});
    press(m_view->columnLevelButton(3));
    QTRY_COMPARE(hidden(), QStringList{});
    // The strip moved the cells down: a click on A1 still selects A1.
    xinput::clickAt(cell(0, 0));
    QTRY_COMPARE(m_view->currentIndex().row(), 0);
}

void TestPersonSimOutline::nestedSubtotalLevelButton()
{
    // 部门 then 性别 (替换 off): four level buttons; 2 leaves the 部门 totals and 总计s.
    load({"enter A1 部门", "enter B1 性别", "enter C1 金额", "enter A2 技术部", "enter B2 男", "enter C2 10", "enter A3 技术部",
          "enter B3 女", "enter C3 20", "enter A4 销售部", "enter B4 男", "enter C4 5", "enter A5 销售部", "enter B5 男",
          "enter C5 7", "subtotal A1:C5 group=A func=sum cols=C", "subtotal A1:C8 group=B func=average cols=C replace=0"});
    QTRY_VERIFY(!m_view->outlineLevelButton(4).isEmpty());
    m_window->repaint();
    xinput::shot(QStringLiteral("sim_outline_nested"));
    press(m_view->outlineLevelButton(2));
    QTRY_COMPARE(m_editor.book().current().hiddenRows, (std::set<int>{1, 2, 3, 4, 6, 7, 8}));
    // + beside 销售部 汇总 (row 10): its 男 汇总 comes back, the details stay folded.
    press(m_view->outlineDetailButton(9));
    QTRY_COMPARE(m_editor.book().current().hiddenRows, (std::set<int>{1, 2, 3, 4, 6, 7}));
}

void TestPersonSimOutline::groupShortcutAsksRowsOrColumns()
{
    load({"enter A1 1", "enter A2 2", "enter A3 3", "enter A4 =SUM(A1:A3)"});
    xinput::drag(cell(1, 0), cell(2, 1), Qt::LeftButton);
    QTRY_COMPARE(m_view->currentIndex().row(), 1);
    {
        // 列 this time (Down from 行, which has the focus), then Enter.
        WhenShown asked("groupDialog", [&] {
            QTRY_VERIFY(isActive("groupDialog"));
            xinput::key(XK_Down);
            QTRY_VERIFY(dialogChild<QRadioButton>("groupDialog", "cols")->isChecked());
            xinput::key(XK_Return);
        });
        groupKeys(false);
        QTRY_VERIFY2(asked.ran, "组合 did not ask 行 or 列");
        QTRY_VERIFY2(m_editor.book().facts().value(QStringLiteral("outline 1 A:B")) == QLatin1String("1"),
                     qPrintable(m_editor.book().facts().keys().filter(QStringLiteral("outline")).join(u',') + u' '
                                + m_window->selectedRange()));
    }
    {
        // Again, 行 this time (the default).
        WhenShown asked("groupDialog", [this] {
            QTRY_VERIFY(isActive("groupDialog"));
            xinput::key(XK_Return);
        });
        backToWindow();
        groupKeys(false);
        QTRY_COMPARE(m_editor.book().facts().value(QStringLiteral("outline 1 2:3")), QStringLiteral("1"));
    }
    {
        // Alt+Shift+← takes them out again.
        WhenShown asked("ungroupDialog", [this] {
            QTRY_VERIFY(isActive("ungroupDialog"));
            xinput::key(XK_Return);
        });
        backToWindow();
        groupKeys(true);
        QTRY_VERIFY(!m_editor.book().facts().contains(QStringLiteral("outline 1 2:3")));
    }
}

void TestPersonSimOutline::consolidateTypedAndPicked()
{
    load({"activate Sheet1", "enter B1 一月", "enter C1 二月", "enter A2 甲", "enter B2 10", "enter C2 20", "enter A3 乙",
          "enter B3 30", "enter C3 40", "activate Sheet2", "enter B1 二月", "enter C1 三月", "enter A2 乙", "enter B2 1",
          "enter C2 2", "enter A3 丙", "enter B3 3", "enter C3 4", "activate Sheet3"});
    // What the candidate does in the dialog, from its own loop.
    WhenShown inDialog("consolidateDialog", [&] {
        QTRY_VERIFY(dialogChild<QLineEdit>("consolidateDialog", "reference"));
        auto *reference = dialogChild<QLineEdit>("consolidateDialog", "reference");
        auto *all = dialogChild<QListWidget>("consolidateDialog", "references");
        QTRY_VERIFY(reference->hasFocus());
        // One typed and added with Alt+A.
        xinput::type(QStringLiteral("Sheet1!A1:C3"));
        xinput::key(XK_a, Qt::AltModifier);
        QTRY_COMPARE(all->count(), 1);
        // One picked: the collapse button, Sheet2's tab, a drag over A1:C3, Enter back.
        xinput::click(dialogChild<QToolButton>("consolidateDialog", "pick"));
        QTRY_VERIFY(!all->isVisible());
        auto *tabs = m_window->findChild<SheetTabs *>();
        QVERIFY(tabs);
        xinput::clickAt(tabs->mapToGlobal(tabs->tabRect(1).center()));
        QTRY_COMPARE(m_editor.book().active(), 1);
        xinput::drag(cell(0, 0), cell(2, 2), Qt::LeftButton);
        QTRY_COMPARE(reference->text(), QStringLiteral("Sheet2!$A$1:$C$3"));
        // Drags that end above and left of where they began pick the block between.
        xinput::drag(cell(2, 2), cell(1, 1), Qt::LeftButton);
        QTRY_COMPARE(reference->text(), QStringLiteral("Sheet2!$B$2:$C$3"));
        xinput::drag(cell(2, 2), cell(0, 0), Qt::LeftButton);
        QTRY_COMPARE(reference->text(), QStringLiteral("Sheet2!$A$1:$C$3"));
        m_window->repaint();
        xinput::shot(QStringLiteral("sim_consolidate_picking"));
        QTRY_VERIFY(reference->hasFocus());
        xinput::key(XK_Return);
        QTRY_VERIFY(all->isVisible());
        xinput::click(dialogChild<QPushButton>("consolidateDialog", "add"));
        QTRY_COMPARE(all->count(), 2);
        // 首行 by its letter, 最左列 by a click.
        xinput::key(XK_t, Qt::AltModifier);
        QTRY_VERIFY(dialogChild<QCheckBox>("consolidateDialog", "topRow")->isChecked());
        xinput::click(dialogChild<QCheckBox>("consolidateDialog", "leftColumn"));
        QTRY_VERIFY(dialogChild<QCheckBox>("consolidateDialog", "leftColumn")->isChecked());
        xinput::shot(QStringLiteral("sim_consolidate"));
        xinput::click(dialogChild<QPushButton>("consolidateDialog", "ok"));
    });
    // 数据→合并计算 by the keyboard: Alt+D, N.
    xinput::key(XK_d, Qt::AltModifier);
    xinput::settle(150);
    xinput::key(XK_n);
    // The result where the dialog was opened: Sheet3's A1.
    QTRY_COMPARE(m_editor.book().active(), 2);
    const auto &cells = m_editor.book().current().cells;
    QTRY_COMPARE(cells.input(CellRef{2, 2}), QStringLiteral("41"));
    QCOMPARE(cells.input(CellRef{0, 3}), QStringLiteral("三月"));
    QCOMPARE(cells.input(CellRef{3, 0}), QStringLiteral("丙"));
}

void TestPersonSimOutline::consolidateBrowsesAnotherBook()
{
    // 一月.xls saved with B2=10; the open book's B2 is 1000 since.
    load({"folder D:\\数据", "activate Sheet1", "enter A1 项目", "enter B1 金额", "enter A2 甲", "enter B2 10", "enter A3 乙",
          "enter B3 30", "saveas D:\\数据\\一月.xls", "enter B2 1000", "activate Sheet3"});
    const QString proposed = QStringLiteral("'D:\\数据\\[一月.xls]Sheet1'!A1:B3");
    WhenShown inDialog("consolidateDialog", [&] {
        QTRY_VERIFY(dialogChild<QPushButton>("consolidateDialog", "browse"));
        // Mapped and placed (a window manager moves it) before the first press.
        if (QTest::qWaitForWindowExposed(dialogChild<QPushButton>("consolidateDialog", "browse")->window()))
            xinput::settle(150);
        auto *reference = dialogChild<QLineEdit>("consolidateDialog", "reference");
        // The references the dialog remembers from before are taken off first.
        auto *all = dialogChild<QListWidget>("consolidateDialog", "references");
        for (int left = all->count(); left > 0; --left) {
            xinput::click(all->viewport(), Qt::LeftButton, all->visualItemRect(all->item(0)).center());
            QTRY_COMPARE(all->currentRow(), 0);
            xinput::click(dialogChild<QPushButton>("consolidateDialog", "remove"));
            QTRY_COMPARE(all->count(), left - 1);
        }
        WhenShown browsed("openDialog", [&] {
            QWidget *box = QApplication::activeModalWidget();
            QTRY_VERIFY((box = QApplication::activeModalWidget()) && box->objectName() == QLatin1String("openDialog"));
            QCOMPARE(box->windowTitle(), QStringLiteral("浏览"));
            if (QTest::qWaitForWindowExposed(box))
                xinput::settle(150); // mapped and placed before the first press
            auto *name = box->findChild<QLineEdit *>(QStringLiteral("fileName"));
            xinput::click(name);
            QTRY_VERIFY(name->hasFocus());
            xinput::type(QStringLiteral("D:\\数据\\一月.xls"));
            QTRY_COMPARE(name->text(), QStringLiteral("D:\\数据\\一月.xls"));
            xinput::key(XK_Return);
        });
        xinput::click(dialogChild<QPushButton>("consolidateDialog", "browse"));
        QTRY_COMPARE(reference->text(), proposed);
        xinput::click(dialogChild<QPushButton>("consolidateDialog", "add"));
        QTRY_COMPARE(all->count(), 1);
        xinput::click(dialogChild<QPushButton>("consolidateDialog", "ok"));
    });
    xinput::key(XK_d, Qt::AltModifier);
    xinput::settle(150);
    xinput::key(XK_n);
    // By position from the saved book: its 10, not the open book's 1000.
    QTRY_COMPARE(m_editor.book().current().cells.input(CellRef{1, 1}), QStringLiteral("10"));
    QCOMPARE(m_editor.book().active(), 2);
}

void TestPersonSimOutline::dataTableThroughItsDialog()
{
    // B1 a rate, B2 an amount, E1 what it grows to in a year; rates down D2:D4.
    load({"enter B1 0.05", "enter B2 1000", "enter E1 =B2*(1+B1)", "enter D2 0.1", "enter D3 0.2", "enter D4 0.5"});
    WhenShown inDialog("dataTableDialog", [&] {
        QTRY_VERIFY(dialogChild<QLineEdit>("dataTableDialog", "columnInput"));
        auto *column = dialogChild<QLineEdit>("dataTableDialog", "columnInput");
        if (QTest::qWaitForWindowExposed(column->window()))
            xinput::settle(100);
        // 输入引用列的单元格 by its letter, then picked: the collapse button, a click on B1, Enter back.
        xinput::key(XK_c, Qt::AltModifier);
        QTRY_VERIFY(column->hasFocus());
        xinput::click(dialogChild<QToolButton>("dataTableDialog", "pickColumn"));
        QTRY_VERIFY(!dialogChild<QLineEdit>("dataTableDialog", "rowInput")->isVisible());
        xinput::drag(cell(0, 1), cell(0, 1), Qt::LeftButton);
        QTRY_COMPARE(column->text(), QStringLiteral("$B$1"));
        m_window->repaint();
        xinput::shot(QStringLiteral("sim_datatable_picking"));
        QTRY_VERIFY(column->hasFocus());
        xinput::key(XK_Return);
        QTRY_VERIFY(dialogChild<QLineEdit>("dataTableDialog", "rowInput")->isVisible());
        xinput::shot(QStringLiteral("sim_datatable"));
        xinput::key(XK_Return);
    });
    // The table's block dragged, then 数据→模拟运算表 by the keyboard: Alt+D, T.
    xinput::drag(cell(0, 3), cell(3, 4), Qt::LeftButton);
    QTRY_COMPARE(m_window->selectedRange(), QStringLiteral("D1:E4"));
    xinput::key(XK_d, Qt::AltModifier);
    xinput::settle(150);
    xinput::key(XK_t);
    const auto &cells = m_editor.book().current().cells;
    QTRY_COMPARE(cells.input(CellRef{1, 4}), QStringLiteral("{=TABLE(,B1)}"));
    QVERIFY(inDialog.ran);
    QCOMPARE(cells.value(CellRef{1, 4}).display(), QStringLiteral("1100"));
    QCOMPARE(cells.value(CellRef{3, 4}).display(), QStringLiteral("1500"));
    // A part of the table refuses a typed entry with the box Excel shows.
    backToWindow();
    xinput::clickAt(cell(2, 4));
    xinput::type(QStringLiteral("7"));
    xinput::key(XK_Return);
    QWidget *box = nullptr;
    QTRY_VERIFY((box = m_window->findChild<QWidget *>(QStringLiteral("entryRefused"))) && box->isVisible());
    QTRY_VERIFY(box->isActiveWindow());
    xinput::shot(QStringLiteral("sim_datatable_refused"));
    xinput::key(XK_Return);
    QTRY_VERIFY(!m_window->findChild<QWidget *>(QStringLiteral("entryRefused")));
    // The entry waits in the cell for correcting; Esc gives it up.
    QTRY_VERIFY(m_view->isEditing());
    xinput::key(XK_Escape);
    QTRY_VERIFY(!m_view->isEditing());
    // (A refused step puts the book back as it was: its cells are read anew.)
    QCOMPARE(m_editor.book().current().cells.input(CellRef{2, 4}), QStringLiteral("{=TABLE(,B1)}"));
}

QTEST_MAIN(TestPersonSimOutline)
#include "test_person_sim_outline.moc"
