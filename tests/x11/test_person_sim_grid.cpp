// The practice simulation's sheet worked as a candidate works it, through the
// X server: drags, Shift and Ctrl clicks, Ctrl+arrows, Ctrl+End, Delete on a
// block, F2, Esc, pointing at a cell while typing a formula, the fill handle's
// double-click and dragging a block by its border. The question window is
// built here (as the question program builds it) so that every outcome can be
// read off the workbook; the input goes through the server at the cells'
// places on the screen.
#include "QuestionWindow.h"
#include "SheetTabs.h"
#include "SheetModel.h"
#include "SheetView.h"
#include "Workbook.h"
#include "SimWindow.h"
#include "XInput.h"

#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QLineEdit>
#include <QApplication>
#include <QMessageBox>
#include <QtTest>

#include <X11/keysym.h>

using velmora::formula::CellRef;
using velmora::formula::Editor;
namespace xinput = velmora::test::xinput;

class TestPersonSimGrid : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void dragKeepsTheAnchor();
    void shiftClickExtendsFromTheAnchor();
    void ctrlClickAddsAreas();
    void ctrlArrowsJumpToTheDataEdge();
    void ctrlEndGoesToTheLastUsedCell();
    void deleteEmptiesTheWholeBlock();
    void f2EditsWithTheCaretAtTheEnd();
    void escapeRestoresTheFormulaBar();
    void unreadableFormulaIsRefusedWithABox();
    void pointingPutsTheReferenceInTheFormula();
    void f4AndCompletionWhileTyping();
    void fillHandleDoubleClickFillsDown();
    void borderDragMovesTheBlock();
    void fillOptionsRedoTheFill();
    void shiftBorderDragInsertsTheBlock();
    void headersSelectWholeColumns();
    void looksAsTheSpreadsheetShowsIt();
    void outlineButtonsHideAndShowRows();
    void ctrlPageKeysSwitchSheets();
    void pointingOnAnotherSheet();

private:
    QPoint cell(int row, int column) const;
    QString input(int row, int column) const { return m_editor.book().current().cells.input(CellRef{row, column}); }
    QPoint active() const { return QPoint(m_view->currentIndex().column(), m_view->currentIndex().row()); }
    void clickCell(int row, int column, Qt::KeyboardModifiers held = Qt::NoModifier);

    Editor m_editor;
    std::unique_ptr<QuestionWindow> m_window;
    SheetView *m_view = nullptr;
    QLineEdit *m_formulaBar = nullptr;
};

void TestPersonSimGrid::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    m_view = velmora::test::showSimWindow(m_window, m_editor, QStringLiteral("表格的操作"));
    m_formulaBar = m_window->findChild<QLineEdit *>(QStringLiteral("formulaBar"));
    QVERIFY(m_view && m_formulaBar);
    // The window takes the keyboard from a click, as it does from a person's.
    xinput::clickAt(cell(14, 6));
    QTRY_VERIFY(m_window->isActiveWindow());
}

void TestPersonSimGrid::init()
{
    // A marks table in A1:C6, the rest empty; A1 active.
    Editor fresh;
    const char *rows[][3] = {{"姓名", "语文", "数学"}, {"张伟", "80", "59"}, {"王芳", "92", "71"},
                             {"李娜", "75", "88"},     {"刘洋", "92", "60"},  {"陈静", "66", "90"}};
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 3; ++c)
            fresh.run(QStringLiteral("enter %1 %2").arg(velmora::formula::cellName(CellRef{r, c}), QString::fromUtf8(rows[r][c])));
    }
    m_editor.reset(fresh.book());
    m_window->refresh();
    m_window->setCurrentCell(CellRef{0, 0});
    m_window->activateWindow();
    m_view->setFocus();
    QTRY_VERIFY2(m_view->hasFocus(), qPrintable(QStringLiteral("focus in %1, active window %2")
                                                  .arg(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() + QLatin1Char(' ') + QApplication::focusWidget()->metaObject()->className() : QStringLiteral("none"),
                                                       QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : QStringLiteral("none"))));
}

void TestPersonSimGrid::cleanupTestCase()
{
    m_window.reset();
}

QPoint TestPersonSimGrid::cell(int row, int column) const
{
    return m_view->viewport()->mapToGlobal(m_view->visualRect(m_window->model()->index(row, column)).center());
}

void TestPersonSimGrid::clickCell(int row, int column, Qt::KeyboardModifiers held)
{
    if (held == Qt::NoModifier) {
        xinput::clickAt(cell(row, column));
        return;
    }
    xinput::drag(cell(row, column), cell(row, column), Qt::LeftButton, held);
}

void TestPersonSimGrid::dragKeepsTheAnchor()
{
    xinput::drag(cell(1, 1), cell(3, 3), Qt::LeftButton);
    QTRY_COMPARE(m_view->selectionBlock(), QRect(1, 1, 3, 3));
    // The cell the drag started in stays the active one, as the name box says.
    QCOMPARE(active(), QPoint(1, 1));
    QCOMPARE(m_window->findChild<QLineEdit *>(QStringLiteral("nameBox"))->text(), QStringLiteral("B2"));
    QTRY_COMPARE(m_editor.book().current().selection, (velmora::formula::Range{CellRef{1, 1}, CellRef{3, 3}}));
    // And the status bar adds the numbers up.
    QTRY_COMPARE(m_window->findChild<QLabel *>(QStringLiteral("statusSum"))->text(), QStringLiteral("求和=%1").arg(80 + 59 + 92 + 71 + 75 + 88));
}

void TestPersonSimGrid::shiftClickExtendsFromTheAnchor()
{
    clickCell(1, 0);
    QTRY_COMPARE(active(), QPoint(0, 1));
    clickCell(4, 2, Qt::ShiftModifier);
    QTRY_COMPARE(m_view->selectionBlock(), QRect(QPoint(0, 1), QPoint(2, 4)));
    QCOMPARE(active(), QPoint(0, 1));
    // Shift+arrows move the far corner; the active cell stays.
    xinput::key(XK_Down, Qt::ShiftModifier);
    QTRY_COMPARE(m_view->selectionBlock(), QRect(QPoint(0, 1), QPoint(2, 5)));
    xinput::key(XK_Left, Qt::ShiftModifier);
    QTRY_COMPARE(m_view->selectionBlock(), QRect(QPoint(0, 1), QPoint(1, 5)));
    QCOMPARE(active(), QPoint(0, 1));
}

void TestPersonSimGrid::ctrlClickAddsAreas()
{
    clickCell(0, 0);
    clickCell(2, 2, Qt::ControlModifier);
    xinput::drag(cell(1, 4), cell(3, 4), Qt::LeftButton, Qt::ControlModifier);
    QTRY_COMPARE(m_view->areas().size(), 3);
    QCOMPARE(m_view->areas().at(0), QRect(0, 0, 1, 1));
    QCOMPARE(m_view->areas().at(1), QRect(2, 2, 1, 1));
    QCOMPARE(m_view->areas().at(2), QRect(4, 1, 1, 3));
    QCOMPARE(active(), QPoint(4, 1));
    // Delete empties every area, not just the active cell.
    xinput::key(XK_Delete);
    QTRY_VERIFY(input(0, 0).isEmpty());
    QVERIFY(input(2, 2).isEmpty());
    QCOMPARE(input(2, 1), QStringLiteral("92"));
}

void TestPersonSimGrid::ctrlArrowsJumpToTheDataEdge()
{
    xinput::key(XK_Down, Qt::ControlModifier);
    QTRY_COMPARE(active(), QPoint(0, 5)); // the table's last row
    xinput::key(XK_Right, Qt::ControlModifier);
    QTRY_COMPARE(active(), QPoint(2, 5));
    xinput::key(XK_Right, Qt::ControlModifier);
    QTRY_COMPARE(active(), QPoint(255, 5)); // nothing further: the sheet's last column, IV
    xinput::key(XK_Left, Qt::ControlModifier);
    QTRY_COMPARE(active(), QPoint(2, 5)); // back to the next entry
    xinput::key(XK_Down, Qt::ControlModifier);
    QTRY_COMPARE(active(), QPoint(2, 65535)); // row 65,536
    xinput::key(XK_Up, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(m_view->selectionBlock(), QRect(QPoint(2, 5), QPoint(2, 65535)));
    xinput::key(XK_Home, Qt::ControlModifier);
    QTRY_COMPARE(active(), QPoint(0, 0));
}

void TestPersonSimGrid::ctrlEndGoesToTheLastUsedCell()
{
    m_window->runStep(QStringLiteral("enter E9 尾"));
    xinput::key(XK_End, Qt::ControlModifier);
    QTRY_COMPARE(active(), QPoint(4, 8));
}

void TestPersonSimGrid::deleteEmptiesTheWholeBlock()
{
    xinput::drag(cell(1, 1), cell(2, 2), Qt::LeftButton);
    QTRY_COMPARE(m_view->selectionBlock(), QRect(1, 1, 2, 2));
    xinput::key(XK_Delete);
    QTRY_VERIFY(input(1, 1).isEmpty());
    QVERIFY(input(1, 2).isEmpty());
    QVERIFY(input(2, 1).isEmpty());
    QVERIFY(input(2, 2).isEmpty());
    QCOMPARE(input(3, 1), QStringLiteral("75"));
    QCOMPARE(input(1, 0), QStringLiteral("张伟"));
}

void TestPersonSimGrid::f2EditsWithTheCaretAtTheEnd()
{
    clickCell(1, 1);
    xinput::key(XK_F2);
    QTRY_VERIFY(m_view->isEditing());
    xinput::type(QStringLiteral("5"));
    // In an edited entry the arrows move the caret; the entry stays open.
    xinput::key(XK_Left);
    xinput::type(QStringLiteral("1"));
    QTRY_COMPARE(m_view->editorText(), QStringLiteral("8015"));
    xinput::key(XK_Return);
    QTRY_VERIFY(!m_view->isEditing());
    QCOMPARE(input(1, 1), QStringLiteral("8015"));
    QCOMPARE(active(), QPoint(1, 2)); // Enter moved down
    // Typing replaces; Tab ends it and moves right; Backspace starts an empty entry.
    xinput::type(QStringLiteral("7"));
    xinput::key(XK_Tab);
    QTRY_COMPARE(input(2, 1), QStringLiteral("7"));
    QCOMPARE(active(), QPoint(2, 2));
    xinput::key(XK_BackSpace);
    QTRY_VERIFY(m_view->isEditing());
    QCOMPARE(m_view->editorText(), QString());
    xinput::key(XK_Escape);
    QTRY_VERIFY(!m_view->isEditing());
    QCOMPARE(input(2, 2), QStringLiteral("71"));
}

void TestPersonSimGrid::unreadableFormulaIsRefusedWithABox()
{
    clickCell(7, 0);
    xinput::type(QStringLiteral("=B2+"));
    xinput::key(XK_Return);
    // The box takes the keyboard; the entry waits behind it, nothing stored.
    QMessageBox *box = nullptr;
    QTRY_VERIFY((box = m_window->findChild<QMessageBox *>(QStringLiteral("entryRefused"))) && box->isVisible());
    QCOMPARE(box->text(), QStringLiteral("您键入的公式中包含错误。"));
    QVERIFY(input(7, 0).isEmpty());
    QTRY_VERIFY(QApplication::focusWidget() && box->isAncestorOf(QApplication::focusWidget()));
    xinput::key(XK_Return); // 确定
    QTRY_VERIFY(!m_window->findChild<QMessageBox *>(QStringLiteral("entryRefused")));
    // Back in the entry, as typed, to correct it.
    QTRY_VERIFY(m_view->isEditing());
    QCOMPARE(m_view->editorText(), QStringLiteral("=B2+"));
    xinput::type(QStringLiteral("1"));
    xinput::key(XK_Return);
    QTRY_COMPARE(input(7, 0), QStringLiteral("=B2+1"));
    QCOMPARE(m_editor.book().current().cells.value(CellRef{7, 0}).toDouble(), 81.0);
}

void TestPersonSimGrid::escapeRestoresTheFormulaBar()
{
    clickCell(1, 2);
    QTRY_COMPARE(m_formulaBar->text(), QStringLiteral("59"));
    xinput::type(QStringLiteral("123"));
    QTRY_COMPARE(m_formulaBar->text(), QStringLiteral("123"));
    xinput::key(XK_Escape);
    QTRY_VERIFY(!m_view->isEditing());
    QCOMPARE(m_formulaBar->text(), QStringLiteral("59"));
    QCOMPARE(input(1, 2), QStringLiteral("59"));
}

void TestPersonSimGrid::pointingPutsTheReferenceInTheFormula()
{
    clickCell(1, 3);
    xinput::type(QStringLiteral("="));
    QTRY_VERIFY(m_view->isEditing());
    xinput::clickAt(cell(2, 1));
    QTRY_COMPARE(m_view->editorText(), QStringLiteral("=B3"));
    // Another click replaces the reference just pointed at; after "+" one more is added.
    xinput::clickAt(cell(1, 1));
    QTRY_COMPARE(m_view->editorText(), QStringLiteral("=B2"));
    xinput::type(QStringLiteral("+"));
    xinput::drag(cell(1, 2), cell(2, 2), Qt::LeftButton);
    QTRY_COMPARE(m_view->editorText(), QStringLiteral("=B2+C2:C3"));
    // Arrows point too: from the cell being edited.
    xinput::type(QStringLiteral("-"));
    xinput::key(XK_Left);
    QTRY_COMPARE(m_view->editorText(), QStringLiteral("=B2+C2:C3-C2"));
    xinput::key(XK_Return);
    QTRY_COMPARE(input(1, 3), QStringLiteral("=B2+C2:C3-C2"));
    QCOMPARE(active(), QPoint(3, 2));

    // The example of the task: = then a click on B3, then Enter.
    clickCell(3, 3);
    xinput::type(QStringLiteral("="));
    QTRY_VERIFY(m_view->isEditing());
    xinput::clickAt(cell(2, 1));
    QTRY_COMPARE(m_view->editorText(), QStringLiteral("=B3"));
    xinput::key(XK_Return);
    QTRY_COMPARE(input(3, 3), QStringLiteral("=B3"));
    QCOMPARE(m_editor.book().current().cells.value(CellRef{3, 3}).toDouble(), 92.0);
    QCOMPARE(input(2, 1), QStringLiteral("92")); // B3 itself untouched
}

void TestPersonSimGrid::f4AndCompletionWhileTyping()
{
    // F4 makes the reference just pointed at absolute, then cycles on.
    clickCell(1, 3);
    xinput::type(QStringLiteral("="));
    QTRY_VERIFY(m_view->isEditing());
    xinput::clickAt(cell(1, 1));
    QTRY_COMPARE(m_view->editorText(), QStringLiteral("=B2"));
    xinput::key(XK_F4);
    QTRY_COMPARE(m_view->editorText(), QStringLiteral("=$B$2"));
    xinput::key(XK_F4);
    QTRY_COMPARE(m_view->editorText(), QStringLiteral("=B$2"));
    xinput::key(XK_Return);
    QTRY_COMPARE(input(1, 3), QStringLiteral("=B$2"));

    // 记忆式键入: "刘" below the names completes to 刘洋; Enter takes it,
    // Backspace drops the proposal and keeps what was typed.
    clickCell(6, 0);
    xinput::type(QStringLiteral("刘"));
    QTRY_COMPARE(m_view->editorText(), QStringLiteral("刘洋"));
    xinput::key(XK_Return);
    QTRY_COMPARE(input(6, 0), QStringLiteral("刘洋"));
    clickCell(7, 0);
    xinput::type(QStringLiteral("王"));
    QTRY_COMPARE(m_view->editorText(), QStringLiteral("王芳"));
    xinput::key(XK_BackSpace);
    QTRY_COMPARE(m_view->editorText(), QStringLiteral("王"));
    xinput::key(XK_Return);
    QTRY_COMPARE(input(7, 0), QStringLiteral("王"));
}

void TestPersonSimGrid::fillHandleDoubleClickFillsDown()
{
    m_window->runStep(QStringLiteral("enter D2 =B2+C2"));
    clickCell(1, 3);
    QTRY_COMPARE(active(), QPoint(3, 1));
    const QRect r = m_view->visualRect(m_window->model()->index(1, 3));
    const QPoint handle = m_view->viewport()->mapToGlobal(QPoint(r.right(), r.bottom()));
    xinput::moveTo(handle);
    xinput::press(Qt::LeftButton);
    xinput::release(Qt::LeftButton);
    xinput::press(Qt::LeftButton);
    xinput::release(Qt::LeftButton);
    // Down as far as the column beside has entries: D3:D6.
    QTRY_COMPARE(input(5, 3), QStringLiteral("=B6+C6"));
    QCOMPARE(input(2, 3), QStringLiteral("=B3+C3"));
    QVERIFY(input(6, 3).isEmpty());
}

void TestPersonSimGrid::fillOptionsRedoTheFill()
{
    // E1:E2 hold 1 and 3, bold; the handle dragged down to E4 makes a series.
    for (const char *step : {"enter E1 1", "enter E2 3", "format E1:E2 bold=1"})
        QVERIFY(m_window->runStep(QString::fromUtf8(step)));
    xinput::drag(cell(0, 4), cell(1, 4), Qt::LeftButton);
    QTRY_COMPARE(m_view->selectionBlock(), QRect(4, 0, 1, 2));
    const QRect r = m_view->visualRect(m_window->model()->index(1, 4));
    const QPoint handle = m_view->viewport()->mapToGlobal(QPoint(r.right(), r.bottom()));
    xinput::drag(handle, handle + (cell(3, 4) - cell(1, 4)), Qt::LeftButton);
    QTRY_COMPARE(input(3, 4), QStringLiteral("7"));
    QTRY_VERIFY(!m_view->fillOptionsButton().isEmpty());
    m_window->repaint();
    xinput::shot(QStringLiteral("sim_fill_options"));
    auto choose = [&](const QString &label) {
        xinput::clickAt(m_view->viewport()->mapToGlobal(m_view->fillOptionsButton().center()));
        QPointer<QMenu> menu;
        QTRY_VERIFY((menu = m_window->findChild<QMenu *>(QStringLiteral("fillOptions"))) && menu->isVisible());
        QAction *action = nullptr;
        for (QAction *a : menu->actions()) {
            if (a->text().startsWith(label))
                action = a;
        }
        QVERIFY(action);
        m_window->repaint();
        xinput::shot(QStringLiteral("sim_fill_options_menu"));
        xinput::clickAt(menu->mapToGlobal(menu->actionGeometry(action).center()));
        QTRY_VERIFY(!menu || !menu->isVisible());
    };
    const struct {
        const char *label;
        const char *e3;
        const char *e4;
        bool bold;
    } ways[] = {{"复制单元格", "1", "3", true}, {"仅填充格式", "", "", true}, {"不带格式填充", "5", "7", false}, {"以序列方式填充", "5", "7", true}};
    for (const auto &way : ways) {
        STEP(choose(QString::fromUtf8(way.label)));
        QTRY_COMPARE(input(2, 4), QString::fromUtf8(way.e3));
        QCOMPARE(input(3, 4), QString::fromUtf8(way.e4));
        QCOMPARE(m_editor.book().current().format(CellRef{3, 4}).bold, way.bold);
    }
    // The next key puts the button away; one 撤消 takes the fill away whichever way it was last made.
    xinput::key(XK_Right);
    QTRY_VERIFY(m_view->fillOptionsButton().isEmpty());
    xinput::key(XK_z, Qt::ControlModifier);
    QTRY_VERIFY(input(2, 4).isEmpty());
    QCOMPARE(input(1, 4), QStringLiteral("3"));
}

void TestPersonSimGrid::borderDragMovesTheBlock()
{
    m_window->runStep(QStringLiteral("enter A9 移动我"));
    clickCell(8, 0);
    QTRY_COMPARE(active(), QPoint(0, 8));
    const QRect r = m_view->visualRect(m_window->model()->index(8, 0));
    const QPoint border = m_view->viewport()->mapToGlobal(QPoint(r.center().x(), r.top()));
    const QPoint target = border + (cell(10, 1) - cell(8, 0));
    xinput::drag(border, target, Qt::LeftButton);
    QTRY_COMPARE(input(10, 1), QStringLiteral("移动我"));
    QVERIFY(input(8, 0).isEmpty());
    QTRY_COMPARE(active(), QPoint(1, 10));
    // With Ctrl held it is copied.
    const QRect moved = m_view->visualRect(m_window->model()->index(10, 1));
    const QPoint edge = m_view->viewport()->mapToGlobal(QPoint(moved.center().x(), moved.top()));
    xinput::drag(edge, edge + (cell(12, 1) - cell(10, 1)), Qt::LeftButton, Qt::ControlModifier);
    QTRY_COMPARE(input(12, 1), QStringLiteral("移动我"));
    QCOMPARE(input(10, 1), QStringLiteral("移动我"));
}

void TestPersonSimGrid::shiftBorderDragInsertsTheBlock()
{
    auto column = [&](int c) {
        QStringList names;
        for (int r = 1; r <= 5; ++r)
            names << input(r, c);
        return names;
    };
    // 张伟's row (A2:C2) dragged by its top border with Shift onto the line above 陈静's row.
    xinput::drag(cell(1, 0), cell(1, 2), Qt::LeftButton);
    QTRY_COMPARE(m_view->selectionBlock(), QRect(0, 1, 3, 1));
    const QRect r = m_view->visualRect(m_window->model()->index(1, 1));
    const QPoint border = m_view->viewport()->mapToGlobal(QPoint(r.center().x(), r.top()));
    const QRect line = m_view->visualRect(m_window->model()->index(5, 1));
    xinput::drag(border, m_view->viewport()->mapToGlobal(QPoint(line.center().x(), line.top() + 1)), Qt::LeftButton, Qt::ShiftModifier);
    QTRY_COMPARE(column(0), (QStringList{"王芳", "李娜", "刘洋", "张伟", "陈静"}));
    QCOMPARE(column(2), (QStringList{"71", "88", "60", "59", "90"}));
    QTRY_COMPARE(m_view->selectionBlock(), QRect(0, 4, 3, 1));
    // With Ctrl too a copy goes in between columns: B2:B3 before column A's line.
    xinput::drag(cell(1, 1), cell(2, 1), Qt::LeftButton);
    QTRY_COMPARE(m_view->selectionBlock(), QRect(1, 1, 1, 2));
    const QRect b = m_view->visualRect(m_window->model()->index(1, 1));
    const QPoint left = m_view->viewport()->mapToGlobal(QPoint(b.left(), b.center().y()));
    const QRect a = m_view->visualRect(m_window->model()->index(1, 0));
    xinput::drag(left, m_view->viewport()->mapToGlobal(QPoint(a.left() + 1, a.center().y())), Qt::LeftButton,
                 Qt::ShiftModifier | Qt::ControlModifier);
    QTRY_COMPARE(input(1, 0), QStringLiteral("92"));
    QCOMPARE(input(1, 1), QStringLiteral("王芳"));
    QCOMPARE(input(2, 0), QStringLiteral("75"));
    QCOMPARE(input(2, 2), QStringLiteral("75"));
    // One 撤消 takes the copy back.
    xinput::key(XK_z, Qt::ControlModifier);
    QTRY_COMPARE(input(1, 0), QStringLiteral("王芳"));
    QCOMPARE(input(1, 1), QStringLiteral("92"));
}

void TestPersonSimGrid::headersSelectWholeColumns()
{
    const QRect b = m_view->visualRect(m_window->model()->index(0, 1));
    const QPoint header = m_view->viewport()->mapToGlobal(QPoint(b.center().x(), b.top() - 8));
    const QPoint headerD = header + (cell(0, 3) - cell(0, 1));
    xinput::drag(header, headerD, Qt::LeftButton);
    QTRY_COMPARE(m_view->selectionBlock(), QRect(QPoint(1, 0), QPoint(3, 65535)));
    QTRY_COMPARE(m_editor.book().current().selection, (velmora::formula::Range{CellRef{0, 1}, CellRef{65535, 3}}));
    xinput::key(XK_a, Qt::ControlModifier);
    QTRY_COMPARE(m_view->selectionBlock(), QRect(0, 0, 256, 65536));
}

void TestPersonSimGrid::looksAsTheSpreadsheetShowsIt()
{
    // Borders, overflow, wrapped and merged text, a frozen pane, a comment,
    // marching ants and a narrow column of #####, for the screenshot.
    for (const char *step : {"format A1:C6 border=all", "format A1:C1 border-bottom=double fill=#ffff00 bold=1",
                             "format E2:F3 border-left=thick border-top=thick border-right=thick border-bottom=thick",
                             "enter E2 这段说明文字会越过右边的空单元格", "enter H5 右对齐的长长文字", "format H5 align=right",
                             "enter A8 自动换行的文字内容比较长", "format A8 wrap=1", "rowheight 8 40",
                             "enter D8 合并后居中", "merge D8:F8", "format D8 align=center",
                             "enter G10 1234567.891", "format G10 numfmt=#,##0.00", "colwidth G 4",
                             "enter H10 3.14159265358979", "comment B3 成绩要复核", "freeze A2", "pagebreak 12"}) {
        QString error;
        QVERIFY2(m_editor.run(QString::fromUtf8(step), &error), qPrintable(QString::fromUtf8(step) + QLatin1Char(' ') + error));
    }
    m_window->refresh();
    xinput::drag(cell(1, 1), cell(2, 2), Qt::LeftButton);
    xinput::key(XK_c, Qt::ControlModifier);
    QTRY_COMPARE(m_view->marquee(), QRect(1, 1, 2, 2));
    xinput::shot(QStringLiteral("sim_grid"));
    // The frozen row stays while the sheet scrolls.
    xinput::key(XK_Next);
    xinput::key(XK_Next);
    QTRY_VERIFY(m_view->indexAt(QPoint(60, 19 + 19 + 5)).row() > 10);
    QCOMPARE(m_view->indexAt(QPoint(60, 19 + 5)).row(), 0);
    xinput::shot(QStringLiteral("sim_grid_scrolled"));
    // Esc ends the copy mode.
    xinput::key(XK_Escape);
    QTRY_VERIFY(m_view->marquee().isEmpty());
}

void TestPersonSimGrid::outlineButtonsHideAndShowRows()
{
    // 分类汇总 by 部门 over a small list: 技术部 rows 2-3, total 4; 销售部 rows 5-6, total 7; 总计 8.
    Editor fresh;
    for (const char *step : {"enter A1 部门", "enter B1 金额", "enter A2 技术部", "enter B2 10", "enter A3 技术部", "enter B3 20",
                             "enter A4 销售部", "enter B4 5", "enter A5 销售部", "enter B5 7",
                             "subtotal A1:B5 group=A func=sum cols=B"})
        QVERIFY(fresh.run(QString::fromUtf8(step)));
    m_editor.reset(fresh.book());
    m_window->refresh();
    QTRY_VERIFY(!m_view->outlineLevelButton(3).isEmpty());
    auto hidden = [&] {
        QList<int> rows;
        for (int r : m_editor.book().current().hiddenRows)
            rows << r + 1;
        return rows;
    };
    auto press = [&](const QRect &button) {
        QVERIFY(!button.isEmpty());
        xinput::clickAt(m_view->viewport()->mapToGlobal(button.center()));
    };
    m_window->repaint();
    xinput::shot(QStringLiteral("sim_outline"));
    // The level buttons: 1 the grand total alone, 2 the group totals, 3 everything.
    const struct {
        int button;
        QList<int> hidden;
    } levels[] = {{1, {2, 3, 4, 5, 6, 7}}, {2, {2, 3, 5, 6}}, {3, {}}};
    for (const auto &level : levels) {
        press(m_view->outlineLevelButton(level.button));
        QTRY_COMPARE(hidden(), level.hidden);
    }
    // The - beside 技术部's total folds its rows; the cells below move up on the screen.
    const int secondRowTop = m_view->visualRect(m_window->model()->index(1, 0)).top();
    press(m_view->outlineDetailButton(3));
    QTRY_COMPARE(hidden(), (QList<int>{2, 3}));
    QTRY_COMPARE(m_view->visualRect(m_window->model()->index(3, 0)).top(), secondRowTop);
    m_window->repaint();
    xinput::shot(QStringLiteral("sim_outline_folded"));
    // Level 1, then + beside 总计: the group totals come back, their details stay folded.
    press(m_view->outlineLevelButton(1));
    QTRY_COMPARE(hidden(), (QList<int>{2, 3, 4, 5, 6, 7}));
    press(m_view->outlineDetailButton(7));
    QTRY_COMPARE(hidden(), (QList<int>{2, 3, 5, 6}));
    press(m_view->outlineDetailButton(6));
    QTRY_COMPARE(hidden(), (QList<int>{2, 3}));
    // Each press is one step of 撤消.
    xinput::key(XK_z, Qt::ControlModifier);
    QTRY_COMPARE(hidden(), (QList<int>{2, 3, 5, 6}));
}

void TestPersonSimGrid::ctrlPageKeysSwitchSheets()
{
    auto active = [&] { return m_editor.book().current().name; };
    const struct {
        unsigned key;
        QString sheet;
    } presses[] = {{XK_Next, "Sheet2"}, {XK_Next, "Sheet3"}, {XK_Next, "Sheet3"}, {XK_Prior, "Sheet2"}, {XK_Prior, "Sheet1"}, {XK_Prior, "Sheet1"}};
    for (const auto &press : presses) {
        xinput::key(press.key, Qt::ControlModifier);
        QTRY_COMPARE(active(), press.sheet);
    }
    // The active cell does not move with them.
    QCOMPARE(this->active(), QPoint(0, 0));
}

void TestPersonSimGrid::pointingOnAnotherSheet()
{
    // Sheet2 holds a number at B3 and C4; the formula is typed in Sheet1's E2.
    QVERIFY(m_editor.run(QStringLiteral("activate Sheet2")));
    QVERIFY(m_editor.run(QStringLiteral("enter B3 500")));
    QVERIFY(m_editor.run(QStringLiteral("enter C4 7")));
    QVERIFY(m_editor.run(QStringLiteral("renamesheet Sheet3 \"一 月\"")));
    QVERIFY(m_editor.run(QStringLiteral("activate Sheet1")));
    m_window->refresh();
    auto *tabs = m_window->findChild<SheetTabs *>();
    QVERIFY(tabs);
    auto tab = [&](int i) { return tabs->mapToGlobal(tabs->tabRect(i).center()); };
    clickCell(1, 4);
    QTRY_COMPARE(active(), QPoint(4, 1));
    xinput::type(QStringLiteral("=B2+"));
    QTRY_COMPARE(m_view->editorText(), QStringLiteral("=B2+"));
    // The tab puts the sheet's name in; the click on a cell there completes the reference.
    xinput::clickAt(tab(1));
    QTRY_COMPARE(m_editor.book().current().name, QStringLiteral("Sheet2"));
    QCOMPARE(m_view->editorText(), QStringLiteral("=B2+Sheet2!"));
    QTRY_COMPARE(m_formulaBar->text(), QStringLiteral("=B2+Sheet2!"));
    clickCell(2, 1);
    QTRY_COMPARE(m_view->editorText(), QStringLiteral("=B2+Sheet2!B3"));
    // Another cell replaces it; another sheet replaces the sheet, quoted where its name needs it.
    clickCell(3, 2);
    QTRY_COMPARE(m_view->editorText(), QStringLiteral("=B2+Sheet2!C4"));
    xinput::clickAt(tab(2));
    QTRY_COMPARE(m_view->editorText(), QStringLiteral("=B2+'一 月'!"));
    xinput::clickAt(tab(1));
    QTRY_COMPARE(m_view->editorText(), QStringLiteral("=B2+Sheet2!"));
    clickCell(2, 1);
    QTRY_COMPARE(m_view->editorText(), QStringLiteral("=B2+Sheet2!B3"));
    xinput::shot(QStringLiteral("sim_point_other_sheet"));
    // Enter: back on Sheet1 with the formula in E2 and E3 active.
    xinput::key(XK_Return);
    QTRY_COMPARE(m_editor.book().current().name, QStringLiteral("Sheet1"));
    QTRY_COMPARE(input(1, 4), QStringLiteral("=B2+Sheet2!B3"));
    QCOMPARE(m_editor.book().current().cells.value(CellRef{1, 4}).toDouble(), 580.0);
    QTRY_COMPARE(active(), QPoint(4, 2));
    QVERIFY(!m_view->isEditing());
    // Esc while pointing on another sheet gives the entry up and comes back too.
    xinput::type(QStringLiteral("=1+"));
    QTRY_COMPARE(m_view->editorText(), QStringLiteral("=1+"));
    xinput::key(XK_Next, Qt::ControlModifier);
    QTRY_COMPARE(m_editor.book().current().name, QStringLiteral("Sheet2"));
    QTRY_COMPARE(m_view->editorText(), QStringLiteral("=1+Sheet2!"));
    xinput::key(XK_Escape);
    QTRY_COMPARE(m_editor.book().current().name, QStringLiteral("Sheet1"));
    QVERIFY(!m_view->isEditing());
    QCOMPARE(input(2, 4), QString());
    // A plain entry takes no reference: the tab is not pressed into it.
    xinput::type(QStringLiteral("abc"));
    QTRY_COMPARE(m_view->editorText(), QStringLiteral("abc"));
    xinput::clickAt(tab(1));
    xinput::type(QStringLiteral("d"));
    QTRY_COMPARE(m_view->editorText(), QStringLiteral("abcd"));
    QCOMPARE(m_editor.book().current().name, QStringLiteral("Sheet1"));
    xinput::key(XK_Escape);
    QTRY_VERIFY(!m_view->isEditing());
}

QTEST_MAIN(TestPersonSimGrid)
#include "test_person_sim_grid.moc"
