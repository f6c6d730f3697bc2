// The practice simulation's toolbars worked through the X server as a
// candidate works them: the 字体 and 字号 boxes typed into and chosen from,
// 边框's drop-down, the 填充颜色 and 字体颜色 palettes (a choice, then the
// button alone repeating it), 增加缩进量, the 撤销 list taking three steps
// back at once and the 显示比例 box. The window is built here, as the
// question program builds it, so every outcome is read off the workbook.
#include "ColourGrid.h"
#include "QuestionWindow.h"
#include "SheetModel.h"
#include "SheetView.h"
#include "ToolDropDowns.h"
#include "Workbook.h"
#include "SimWindow.h"
#include "XInput.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <X11/keysym.h>

using velmora::formula::CellRef;
using velmora::formula::Editor;
namespace xinput = velmora::test::xinput;

class TestPersonSimToolbars : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void fontBoxTypedAndChosen();
    void sizeBoxTypedChosenAndRefused();
    void borderChoicesFromTheDropDown();
    void colourPalettesThenTheButtonRepeats_data();
    void colourPalettesThenTheButtonRepeats();
    void indentButtons();
    void currencyButtonGivesTheAccountingCode();
    void undoListTakesThreeStepsBack();
    void zoomBox();

private:
    QPoint cell(int row, int column) const;
    QString format(const char *ref) const;
    QToolButton *button(const char *id) const;
    // Presses a split button's arrow; its drop-down must open.
    QMenu *openArrow(const char *id);
    // Clicks the box's text, replaces it with `text` and presses Return.
    void typeInto(const char *box, const QString &text);
    // Opens the box's list and clicks its entry `text`.
    void chooseIn(const char *box, const QString &text);
    void select(const char *from, const char *to);
    // The box's message must be up and say `says`; Return (once it has the keyboard) closes it.
    void acceptMessage(const QString &says);

    Editor m_editor;
    std::unique_ptr<QuestionWindow> m_window;
    SheetView *m_view = nullptr;
};

void TestPersonSimToolbars::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    m_view = velmora::test::showSimWindow(m_window, m_editor, QStringLiteral("工具栏的操作"));
    QVERIFY(m_view);
    xinput::clickAt(cell(14, 6));
    QTRY_VERIFY(m_window->isActiveWindow());
}

void TestPersonSimToolbars::init()
{
    QStringList steps;
    const char *rows[][3] = {{"姓名", "语文", "数学"}, {"张伟", "80", "59"}, {"王芳", "92", "71"}, {"李娜", "75", "88"}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c)
            steps << QStringLiteral("enter %1 %2").arg(velmora::formula::cellName(CellRef{r, c}), QString::fromUtf8(rows[r][c]));
    }
    QVERIFY(velmora::test::restartSimWindow(*m_window, m_editor, m_view, steps));
}

void TestPersonSimToolbars::cleanupTestCase()
{
    m_window.reset();
}

QPoint TestPersonSimToolbars::cell(int row, int column) const
{
    return velmora::test::simCellOnScreen(*m_window, m_view, row, column);
}

QString TestPersonSimToolbars::format(const char *ref) const
{
    return m_editor.book().current().format(*velmora::formula::parseCellRef(QString::fromLatin1(ref))).toText();
}

QToolButton *TestPersonSimToolbars::button(const char *id) const
{
    return m_window->findChild<QToolButton *>(QLatin1String(id) + QStringLiteral("Button"));
}

QMenu *TestPersonSimToolbars::openArrow(const char *id)
{
    QToolButton *b = button(id);
    if (!b || !b->menu())
        return nullptr;
    // The arrow is the button's right part.
    xinput::clickAt(b->mapToGlobal(QPoint(b->width() - 4, b->height() / 2)));
    QMenu *menu = b->menu();
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }))
        return nullptr;
    return menu;
}

void TestPersonSimToolbars::typeInto(const char *box, const QString &text)
{
    auto *combo = m_window->findChild<QComboBox *>(QLatin1String(box));
    QVERIFY(combo);
    xinput::click(combo->lineEdit());
    QTRY_VERIFY(combo->lineEdit()->hasFocus());
    xinput::key(XK_a, Qt::ControlModifier);
    xinput::type(text);
    QTRY_COMPARE(combo->currentText(), text);
    xinput::key(XK_Return);
}

void TestPersonSimToolbars::chooseIn(const char *box, const QString &text)
{
    auto *combo = m_window->findChild<QComboBox *>(QLatin1String(box));
    QVERIFY(combo);
    // The arrow at the box's right end.
    xinput::clickAt(combo->mapToGlobal(QPoint(combo->width() - 6, combo->height() / 2)));
    QTRY_VERIFY(combo->view()->isVisible());
    const int row = combo->findText(text);
    QVERIFY2(row >= 0, qPrintable(text));
    combo->view()->scrollTo(combo->model()->index(row, 0));
    QTRY_VERIFY(combo->view()->visualRect(combo->model()->index(row, 0)).intersects(combo->view()->viewport()->rect()));
    const QRect at = combo->view()->visualRect(combo->model()->index(row, 0));
    xinput::clickAt(combo->view()->viewport()->mapToGlobal(at.center()));
    QTRY_VERIFY(!combo->view()->isVisible());
}

void TestPersonSimToolbars::select(const char *from, const char *to)
{
    const auto a = *velmora::formula::parseCellRef(QString::fromLatin1(from));
    const auto b = *velmora::formula::parseCellRef(QString::fromLatin1(to));
    if (a == b)
        xinput::clickAt(cell(a.row, a.column));
    else
        xinput::drag(cell(a.row, a.column), cell(b.row, b.column), Qt::LeftButton);
    QTRY_COMPARE(m_editor.book().current().selection, (velmora::formula::Range{a, b}));
}

void TestPersonSimToolbars::acceptMessage(const QString &says)
{
    QWidget *message = nullptr;
    QTRY_VERIFY((message = QApplication::activeModalWidget()) != nullptr);
    QCOMPARE(message->objectName(), QStringLiteral("toolbarMessage"));
    const QString text = message->findChild<QLabel *>(QStringLiteral("message"))->text();
    QVERIFY2(text.contains(says), qPrintable(text));
    // Under a window manager the keyboard reaches it a moment after it shows.
    QTRY_VERIFY(message->isActiveWindow());
    xinput::key(XK_Return);
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void TestPersonSimToolbars::fontBoxTypedAndChosen()
{
    auto *face = m_window->findChild<QComboBox *>(QStringLiteral("fontName"));
    QVERIFY(face);
    QCOMPARE(face->currentText(), QStringLiteral("宋体"));
    select("A1", "C1");
    typeInto("fontName", QStringLiteral("黑体"));
    QTRY_COMPARE(format("A1"), QStringLiteral("font=黑体"));
    QCOMPARE(format("C1"), QStringLiteral("font=黑体"));
    // The keyboard goes back to the sheet.
    QTRY_VERIFY(m_view->hasFocus());

    select("B3", "B3");
    chooseIn("fontName", QStringLiteral("Times New Roman"));
    QTRY_COMPARE(format("B3"), QStringLiteral("font=Times New Roman"));
    QVERIFY(format("A3").isEmpty());

    // The box shows the active cell's face as the selection moves.
    xinput::clickAt(cell(1, 0));
    QTRY_COMPARE(face->currentText(), QStringLiteral("宋体"));
    xinput::clickAt(cell(0, 2));
    QTRY_COMPARE(face->currentText(), QStringLiteral("黑体"));
    xinput::shot(QStringLiteral("toolbars-font"));
}

void TestPersonSimToolbars::sizeBoxTypedChosenAndRefused()
{
    auto *size = m_window->findChild<QComboBox *>(QStringLiteral("fontSize"));
    QVERIFY(size);
    QCOMPARE(size->currentText(), QStringLiteral("12"));
    select("A2", "A2");
    typeInto("fontSize", QStringLiteral("13"));
    QTRY_COMPARE(format("A2"), QStringLiteral("size=13"));

    // 五号: half points typed and chosen from the list.
    select("C2", "C2");
    typeInto("fontSize", QStringLiteral("10.5"));
    QTRY_COMPARE(format("C2"), QStringLiteral("size=10.5"));
    select("A4", "A4");
    chooseIn("fontSize", QStringLiteral("10.5"));
    QTRY_COMPARE(format("A4"), QStringLiteral("size=10.5"));

    select("B2", "B2");
    chooseIn("fontSize", QStringLiteral("20"));
    QTRY_COMPARE(format("B2"), QStringLiteral("size=20"));

    // A value the box cannot take: its message, and nothing changes.
    for (const QString &bad : {QStringLiteral("abc"), QStringLiteral("500"), QStringLiteral("10.3")}) {
        typeInto("fontSize", bad);
        acceptMessage(bad == QLatin1String("abc") ? QStringLiteral("不正确") : QStringLiteral("1 和 409"));
        QCOMPARE(format("B2"), QStringLiteral("size=20"));
    }
    xinput::key(XK_Escape);
    xinput::clickAt(cell(1, 0));
    QTRY_COMPARE(size->currentText(), QStringLiteral("13"));
    xinput::key(XK_Right);
    QTRY_COMPARE(size->currentText(), QStringLiteral("20"));
}

// 货币样式 gives the 会计专用 code with ¥, not the 货币 category's.
void TestPersonSimToolbars::currencyButtonGivesTheAccountingCode()
{
    select("B2", "C3");
    xinput::click(button("toolCurrency"));
    for (const char *at : {"B2", "C3"})
        QTRY_COMPARE(format(at), QStringLiteral("numfmt=_ ¥* #,##0.00_ ;_ ¥* -#,##0.00_ ;_ ¥* \"-\"??_ ;_ @_ "));
}

void TestPersonSimToolbars::borderChoicesFromTheDropDown()
{
    select("B2", "C3");
    QMenu *menu = openArrow("toolBorders");
    QVERIFY(menu);
    auto *grid = menu->findChild<BorderGrid *>();
    QVERIFY(grid);
    xinput::shot(QStringLiteral("toolbars-borders"));
    QToolButton *outline = grid->button(QStringLiteral("outline"));
    QCOMPARE(outline->toolTip(), QStringLiteral("外侧框线"));
    xinput::click(outline);
    QTRY_VERIFY(!menu->isVisible());
    // The outside edges only: nothing between the four cells.
    QTRY_COMPARE(format("B2"), QStringLiteral("border-left=thin;border-top=thin"));
    QCOMPARE(format("C2"), QStringLiteral("border-right=thin;border-top=thin"));
    QCOMPARE(format("B3"), QStringLiteral("border-bottom=thin;border-left=thin"));
    QCOMPARE(format("C3"), QStringLiteral("border-bottom=thin;border-right=thin"));
    QVERIFY(format("A1").isEmpty());

    // The button alone repeats the choice.
    select("A4", "A4");
    xinput::click(button("toolBorders"), Qt::LeftButton, QPoint(6, button("toolBorders")->height() / 2));
    QTRY_COMPARE(format("A4"), QStringLiteral("border-bottom=thin;border-left=thin;border-right=thin;border-top=thin"));

    // 粗底框线 under B2:C3 replaces their bottom lines, and 无框线 takes every line away.
    select("B2", "C3");
    menu = openArrow("toolBorders");
    QVERIFY(menu);
    xinput::click(grid->button(QStringLiteral("thick-bottom")));
    QTRY_COMPARE(format("C3"), QStringLiteral("border-bottom=medium;border-right=thin"));
    menu = openArrow("toolBorders");
    QVERIFY(menu);
    xinput::click(grid->button(QStringLiteral("none")));
    QTRY_VERIFY(format("B2").isEmpty());
    QVERIFY(format("C3").isEmpty());
    QCOMPARE(format("A4"), QStringLiteral("border-bottom=thin;border-left=thin;border-right=thin;border-top=thin"));
}

void TestPersonSimToolbars::colourPalettesThenTheButtonRepeats_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("tip");
    QTest::newRow("填充颜色 浅绿") << "toolFill" << "fill" << "#ccffcc" << "填充颜色（浅绿）";
    QTest::newRow("字体颜色 蓝色") << "toolFontColour" << "color" << "#0000ff" << "字体颜色（蓝色）";
}

void TestPersonSimToolbars::colourPalettesThenTheButtonRepeats()
{
    QFETCH(QString, id);
    QFETCH(QString, key);
    QFETCH(QString, colour);
    QFETCH(QString, tip);
    const QByteArray name = id.toLatin1();

    // At first the button gives its starting colour.
    select("A1", "A1");
    xinput::click(button(name), Qt::LeftButton, QPoint(6, button(name)->height() / 2));
    QTRY_COMPARE(format("A1"), key == QLatin1String("fill") ? QStringLiteral("fill=#ffff00") : QStringLiteral("color=#ff0000"));

    select("B2", "C2");
    QMenu *menu = openArrow(name);
    QVERIFY(menu);
    auto *grid = menu->findChild<ColourGrid *>();
    QVERIFY(grid);
    xinput::shot(QStringLiteral("toolbars-") + id);
    const int swatch = grid->indexOf(colour);
    QVERIFY(swatch >= 0);
    xinput::clickAt(grid->mapToGlobal(grid->swatchRect(swatch).center()));
    QTRY_VERIFY(!menu->isVisible());
    QTRY_COMPARE(format("B2"), key + QLatin1Char('=') + colour);
    QCOMPARE(format("C2"), key + QLatin1Char('=') + colour);
    QCOMPARE(button(name)->toolTip(), tip);

    // The button alone now gives the chosen colour.
    select("A3", "A3");
    xinput::click(button(name), Qt::LeftButton, QPoint(6, button(name)->height() / 2));
    QTRY_COMPARE(format("A3"), key + QLatin1Char('=') + colour);

    // The wide button on top takes the colour away again.
    menu = openArrow(name);
    QVERIFY(menu);
    xinput::clickAt(grid->mapToGlobal(grid->topRect().center()));
    QTRY_VERIFY(format("A3").isEmpty());
}

void TestPersonSimToolbars::indentButtons()
{
    select("A2", "A3");
    xinput::click(button("toolIndentMore"));
    QTRY_COMPARE(format("A2"), QStringLiteral("align=left;indent=1"));
    xinput::click(button("toolIndentMore"));
    QTRY_COMPARE(format("A3"), QStringLiteral("align=left;indent=2"));
    xinput::click(button("toolIndentLess"));
    QTRY_COMPARE(format("A2"), QStringLiteral("align=left;indent=1"));
}

void TestPersonSimToolbars::undoListTakesThreeStepsBack()
{
    for (const char *step : {"enter D1 一", "enter D2 二", "format D1 bold=1", "enter D3 三"})
        QVERIFY(m_window->runStep(QString::fromUtf8(step)));
    QMenu *menu = openArrow("actionUndo");
    QVERIFY(menu);
    auto *steps = menu->findChild<StepList *>();
    QVERIFY(steps);
    QCOMPARE(steps->list()->count(), 4);
    QCOMPARE(steps->list()->item(0)->text(), QStringLiteral("键入"));
    QCOMPARE(steps->list()->item(1)->text(), QStringLiteral("加粗"));
    // Pointing at the third marks three; the foot says so.
    const QPoint third = steps->list()->viewport()->mapToGlobal(steps->list()->visualItemRect(steps->list()->item(2)).center());
    xinput::moveTo(third);
    QTRY_COMPARE(steps->foot(), QStringLiteral("撤销 3 步操作"));
    xinput::shot(QStringLiteral("toolbars-undo"));
    xinput::clickAt(third);
    QTRY_VERIFY(!menu->isVisible());
    const auto &cells = m_editor.book().current().cells;
    QTRY_VERIFY(cells.input(CellRef{2, 3}).isEmpty());
    QVERIFY(cells.input(CellRef{1, 3}).isEmpty());
    QVERIFY(format("D1").isEmpty());
    QCOMPARE(cells.input(CellRef{0, 3}), QStringLiteral("一"));

    // And 恢复's list offers the three back.
    menu = openArrow("actionRedo");
    QVERIFY(menu);
    auto *redo = menu->findChild<StepList *>();
    QCOMPARE(redo->list()->count(), 3);
    xinput::key(XK_Escape);
    QTRY_VERIFY(!menu->isVisible());
}

void TestPersonSimToolbars::zoomBox()
{
    auto *zoom = m_window->findChild<QComboBox *>(QStringLiteral("zoomBox"));
    QVERIFY(zoom);
    QCOMPARE(zoom->currentText(), QStringLiteral("100%"));
    typeInto("zoomBox", QStringLiteral("75"));
    QTRY_COMPARE(m_editor.book().current().zoom, 75);
    QTRY_COMPARE(zoom->currentText(), QStringLiteral("75%"));
    chooseIn("zoomBox", QStringLiteral("200%"));
    QTRY_COMPARE(m_editor.book().current().zoom, 200);

    // 选定区域: A1:C4 just fills the sheet's room.
    m_window->runStep(QStringLiteral("zoom 100"));
    select("A1", "C4");
    chooseIn("zoomBox", QStringLiteral("选定区域"));
    QTRY_VERIFY(m_editor.book().current().zoom > 100);
    const int fitted = m_editor.book().current().zoom;
    QVERIFY(m_view->viewport()->width() >= 3 * SheetView::kColumnPixels * fitted / 100);
    QVERIFY(m_view->viewport()->height() >= 4 * SheetView::kRowPixels * fitted / 100);

    typeInto("zoomBox", QStringLiteral("5"));
    acceptMessage(QStringLiteral("10 和 400"));
    QCOMPARE(m_editor.book().current().zoom, fitted);
    xinput::key(XK_Escape);
}

QTEST_MAIN(TestPersonSimToolbars)
#include "test_person_sim_toolbars.moc"
