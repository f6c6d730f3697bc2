// The window's own views and 工具's looking aids as a candidate works them,
// through the X server: split panes that scroll apart (the split box
// dragged in, each pane's scroll bar pressed, a bar dragged and dragged
// away), 公式求值 stepped through by its buttons and 监视窗口 with a watch
// added from the cell's menu and deleted, 显示公式 by Ctrl+` widening the
// columns and giving them back, 选项's 对象 (全部不显示 taking the chart and
// the picture off the screen, 只显示占位符 leaving grey boxes) and 分级显示符号
// off taking the outline's strip away. Each ends in what the window
// shows and the workbook's facts; under openbox too.
#include "ChartView.h"
#include "QuestionWindow.h"
#include "SheetModel.h"
#include "SheetView.h"
#include "Workbook.h"
#include "SimWindow.h"
#include "XInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

#include <X11/keysym.h>

using velmora::formula::CellRef;
using velmora::formula::Editor;
namespace xinput = velmora::test::xinput;

class TestPersonSimViewTools : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void panesAboveAndBelowScrollApart();
    void panesLeftAndRightScrollApart();
    void barDraggedAndDraggedAway();
    void evaluateStepByStepAndInto();
    void watchAddedFollowedAndDeleted();
    void showFormulasWidensColumns();
    void objectsHiddenShownAsBoxesAndOutlineSymbolsOff();

private:
    // `presses` works the modal dialog `name` from inside its own loop once `open` brought it up.
    void withDialog(const char *name, const std::function<void()> &open, const std::function<void(QDialog *)> &presses);
    QWidget *topLevel(const char *name) const;
    QPoint cell(int row, int column) const;
    QString fact(const QString &key) const { return m_editor.book().facts().value(key); }
    // The row shown just above the bar across / just below it; the column just left / right of the bar down.
    int rowAbove() const { return m_view->indexAt(QPoint(m_view->viewport()->width() - 40, m_view->splitBars().y() - 4)).row(); }
    int rowBelow() const { return m_view->indexAt(QPoint(m_view->viewport()->width() - 40, m_view->splitBars().y() + 6)).row(); }
    int columnLeft() const { return m_view->indexAt(QPoint(m_view->splitBars().x() - 4, m_view->viewport()->height() - 30)).column(); }
    int columnRight() const { return m_view->indexAt(QPoint(m_view->splitBars().x() + 6, m_view->viewport()->height() - 30)).column(); }
    // A press on a scroll bar's far arrow (down, right).
    void stepOn(QScrollBar *bar, int times);

    Editor m_editor;
    std::unique_ptr<QuestionWindow> m_window;
    SheetView *m_view = nullptr;
};

void TestPersonSimViewTools::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    m_view = velmora::test::showSimWindow(m_window, m_editor, QStringLiteral("视图与审核工具"));
    QVERIFY(m_view);
    xinput::clickAt(cell(14, 6));
    QTRY_VERIFY(m_window->isActiveWindow());
}

void TestPersonSimViewTools::init()
{
    Editor fresh;
    for (const char *step : {"enter A1 1", "enter B2 20", "enter C3 =A1+B2*2", "enter D4 text"})
        fresh.run(QString::fromUtf8(step));
    m_editor.reset(fresh.book());
    m_window->refresh();
    m_view->verticalScrollBar()->setValue(0);
    m_view->horizontalScrollBar()->setValue(0);
    m_window->setCurrentCell(CellRef{0, 0});
    m_window->activateWindow();
    m_view->setFocus();
    QTRY_VERIFY(m_view->hasFocus());
}

void TestPersonSimViewTools::cleanupTestCase()
{
    m_window.reset();
}

QPoint TestPersonSimViewTools::cell(int row, int column) const
{
    return m_view->viewport()->mapToGlobal(m_view->visualRect(m_window->model()->index(row, column)).center());
}

void TestPersonSimViewTools::stepOn(QScrollBar *bar, int times)
{
    QTRY_VERIFY(bar->isVisible() && bar->width() > 8 && bar->height() > 8);
    const QPoint arrow = bar->orientation() == Qt::Vertical ? QPoint(bar->width() / 2, bar->height() - 5)
                                                            : QPoint(bar->width() - 5, bar->height() / 2);
    for (int i = 0; i < times; ++i) {
        const int before = bar->value();
        xinput::clickAt(bar->mapToGlobal(arrow));
        QTRY_COMPARE(bar->value(), before + 1);
    }
}

void TestPersonSimViewTools::panesAboveAndBelowScrollApart()
{
    auto *box = m_view->findChild<QWidget *>(QStringLiteral("splitBoxVertical"));
    QVERIFY(box);
    xinput::drag(box->mapToGlobal(box->rect().center()), cell(4, 2), Qt::LeftButton);
    QTRY_COMPARE(fact(QStringLiteral("view 1 split")), QStringLiteral("A5"));
    QTRY_VERIFY(m_view->splitBars().y() > 0);
    QCOMPARE(rowAbove(), 3);
    QCOMPARE(rowBelow(), 4);
    // The main bar scrolls the pane below alone; the pane above keeps rows 1-4.
    stepOn(m_view->verticalScrollBar(), 3);
    QTRY_COMPARE(rowBelow(), 7);
    QCOMPARE(rowAbove(), 3);
    // The pane above has its own bar; it scrolls that pane alone, even down past the bar's row.
    QScrollBar *upper = m_view->paneScrollBar(Qt::Vertical);
    QVERIFY(upper);
    stepOn(upper, 2);
    QTRY_COMPARE(rowAbove(), 5);
    QCOMPARE(rowBelow(), 7);
    // The bar is where it was, and the split it stands for too.
    QCOMPARE(fact(QStringLiteral("view 1 split")), QStringLiteral("A5"));
    xinput::shot(QStringLiteral("viewtools-split-across"));
    // A click in the pane above makes it the one the keyboard scrolls: Up from its top row scrolls it back.
    const int y = m_view->splitBars().y();
    const QPoint top = m_view->viewport()->mapToGlobal(QPoint(m_view->viewport()->width() - 40, y - 4));
    xinput::clickAt(top);
    QTRY_COMPARE(m_view->currentIndex().row(), 5);
    for (int i = 0; i < 4; ++i)
        xinput::key(XK_Up);
    QTRY_COMPARE(m_view->currentIndex().row(), 1);
    QTRY_COMPARE(upper->value(), 1);
    QCOMPARE(rowBelow(), 7);
}

void TestPersonSimViewTools::panesLeftAndRightScrollApart()
{
    auto *box = m_view->findChild<QWidget *>(QStringLiteral("splitBoxHorizontal"));
    QVERIFY(box);
    xinput::drag(box->mapToGlobal(box->rect().center()), cell(1, 3), Qt::LeftButton);
    QTRY_COMPARE(fact(QStringLiteral("view 1 split")), QStringLiteral("D1"));
    QTRY_VERIFY(m_view->splitBars().x() > 0);
    QCOMPARE(m_view->splitBars().y(), -1);
    QCOMPARE(columnLeft(), 2);
    QCOMPARE(columnRight(), 3);
    stepOn(m_view->horizontalScrollBar(), 2);
    QTRY_COMPARE(columnRight(), 5);
    QCOMPARE(columnLeft(), 2);
    QScrollBar *left = m_view->paneScrollBar(Qt::Horizontal);
    QVERIFY(left);
    stepOn(left, 1);
    QTRY_COMPARE(columnLeft(), 3);
    QCOMPARE(columnRight(), 5);
    xinput::shot(QStringLiteral("viewtools-split-down"));
}

void TestPersonSimViewTools::barDraggedAndDraggedAway()
{
    m_editor.run(QStringLiteral("split C4"));
    m_window->refresh();
    QTRY_VERIFY(m_view->splitBars().y() > 0 && m_view->splitBars().x() > 0);
    // The bar across taken down to row 8's top edge: the split moves with it, the bar down stays.
    QPoint bars = m_view->splitBars();
    const QRect row8 = m_view->visualRect(m_window->model()->index(7, 5));
    xinput::drag(m_view->viewport()->mapToGlobal(QPoint(bars.x() + 60, bars.y())),
                 m_view->viewport()->mapToGlobal(QPoint(bars.x() + 60, row8.top() + 2)), Qt::LeftButton);
    QTRY_COMPARE(fact(QStringLiteral("view 1 split")), QStringLiteral("C8"));
    // The bar down dragged off to the row numbers: it goes, the bar across stays.
    bars = m_view->splitBars();
    xinput::drag(m_view->viewport()->mapToGlobal(QPoint(bars.x(), bars.y() + 40)),
                 m_view->viewport()->mapToGlobal(QPoint(4, bars.y() + 40)), Qt::LeftButton);
    QTRY_COMPARE(fact(QStringLiteral("view 1 split")), QStringLiteral("A8"));
    QCOMPARE(m_view->splitBars().x(), -1);
    m_editor.run(QStringLiteral("unsplit"));
    m_window->refresh();
}

void TestPersonSimViewTools::withDialog(const char *name, const std::function<void()> &open,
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

QWidget *TestPersonSimViewTools::topLevel(const char *name) const
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    }
    return nullptr;
}

void TestPersonSimViewTools::evaluateStepByStepAndInto()
{
    // C3 =A1+B2*2 with A1 1 and B2 20; E5 =C3+1.
    m_editor.run(QStringLiteral("enter E5 =C3+1"));
    m_window->refresh();
    xinput::clickAt(cell(2, 2));
    QTRY_COMPARE(m_view->currentIndex().row(), 2);
    // 工具→公式审核→公式求值 by its keys.
    xinput::key(XK_t, Qt::AltModifier);
    xinput::key(XK_u);
    xinput::key(XK_f);
    QDialog *d = nullptr;
    QTRY_VERIFY((d = qobject_cast<QDialog *>(topLevel("evaluateFormulaDialog"))) && d->isActiveWindow());
    auto *box = d->findChild<QTextEdit *>(QStringLiteral("evaluation"));
    auto *evaluate = d->findChild<QPushButton *>(QStringLiteral("evaluate"));
    QVERIFY(box && evaluate);
    QCOMPARE(d->findChild<QLabel *>(QStringLiteral("reference"))->text(), QStringLiteral("Sheet1!$C$3"));
    QCOMPARE(box->toPlainText(), QStringLiteral("=A1+B2*2"));
    QVERIFY(box->toHtml().contains(QStringLiteral("underline")));
    // 求值 four times: A1, B2, 20*2, 1+40; the last leaves the value and 重新启动.
    const QStringList after{"=1+B2*2", "=1+20*2", "=1+40", "41"};
    for (const QString &text : after) {
        xinput::click(evaluate);
        QTRY_COMPARE(box->toPlainText(), text);
    }
    QCOMPARE(evaluate->text(), QStringLiteral("重新启动(&E)"));
    QTRY_COMPARE(fact(QStringLiteral("view evaluated")), QStringLiteral("Sheet1!C3"));
    xinput::shot(QStringLiteral("viewtools-evaluate"));
    xinput::click(d->findChild<QPushButton *>(QStringLiteral("close")));
    QTRY_VERIFY(!topLevel("evaluateFormulaDialog"));

    // From E5: 步入 opens C3's formula under it, 步出 brings its value back.
    xinput::clickAt(cell(4, 4));
    QTRY_COMPARE(m_view->currentIndex().row(), 4);
    xinput::key(XK_t, Qt::AltModifier);
    xinput::key(XK_u);
    xinput::key(XK_f);
    QTRY_VERIFY((d = qobject_cast<QDialog *>(topLevel("evaluateFormulaDialog"))) && d->isActiveWindow());
    box = d->findChild<QTextEdit *>(QStringLiteral("evaluation"));
    auto *stepIn = d->findChild<QPushButton *>(QStringLiteral("stepIn"));
    auto *stepOut = d->findChild<QPushButton *>(QStringLiteral("stepOut"));
    QVERIFY(stepIn->isEnabled());
    QVERIFY(!stepOut->isEnabled());
    xinput::click(stepIn);
    QTRY_COMPARE(box->toPlainText(), QStringLiteral("=C3+1\n=A1+B2*2"));
    QCOMPARE(d->findChild<QLabel *>(QStringLiteral("reference"))->text(), QStringLiteral("Sheet1!$E$5\nSheet1!$C$3"));
    xinput::shot(QStringLiteral("viewtools-evaluate-stepin"));
    QTRY_VERIFY(stepOut->isEnabled());
    xinput::click(stepOut);
    QTRY_COMPARE(box->toPlainText(), QStringLiteral("=41+1"));
    // Escape closes it, as 关闭 does; the fact stays the first cell's, E5 was not worked to its end.
    xinput::key(XK_Escape);
    QTRY_VERIFY(!topLevel("evaluateFormulaDialog"));
    QCOMPARE(fact(QStringLiteral("view evaluated")), QStringLiteral("Sheet1!C3"));
}

void TestPersonSimViewTools::watchAddedFollowedAndDeleted()
{
    // 添加监视点 from B2's menu: the cell offered; C3 typed instead.
    xinput::clickAt(cell(1, 1));
    QTRY_COMPARE(m_view->currentIndex().row(), 1);
    withDialog(
        "addWatchDialog",
        [&] {
            xinput::clickAt(cell(1, 1), Qt::RightButton);
            QMenu *menu = nullptr;
            QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
            QAction *add = nullptr;
            for (QAction *a : menu->actions()) {
                if (a->text().startsWith(QStringLiteral("添加监视点")))
                    add = a;
            }
            QVERIFY(add && add->isEnabled());
            xinput::clickAt(menu->mapToGlobal(menu->actionGeometry(add).center()));
        },
        [&](QDialog *d) {
            auto *edit = d->findChild<QLineEdit *>(QStringLiteral("watchRange"));
            QCOMPARE(edit->text(), QStringLiteral("=Sheet1!B2"));
            // A reference to no cells is refused and the box stays.
            xinput::type(QStringLiteral("=Sheet9!A1"));
            xinput::key(XK_Return);
            QTRY_VERIFY(d->findChild<QLabel *>(QStringLiteral("message"))->isVisible());
            QVERIFY(d->isVisible());
            xinput::key(XK_a, Qt::ControlModifier);
            xinput::type(QStringLiteral("=Sheet1!$C$3"));
            xinput::key(XK_Return);
            QTRY_VERIFY(!d->isVisible());
        });
    QTRY_COMPARE(fact(QStringLiteral("view watches")), QStringLiteral("Sheet1!C3"));
    QWidget *watch = nullptr;
    QTRY_VERIFY((watch = topLevel("watchWindow")));
    auto *list = watch->findChild<QTreeWidget *>(QStringLiteral("watchList"));
    QTRY_COMPARE(list->topLevelItemCount(), 1);
    const QStringList line{list->topLevelItem(0)->text(1), list->topLevelItem(0)->text(3), list->topLevelItem(0)->text(4),
                           list->topLevelItem(0)->text(5)};
    QCOMPARE(line, (QStringList{"Sheet1", "C3", "41", "=A1+B2*2"}));
    // The value follows the book: A1 typed over.
    m_window->activateWindow();
    xinput::clickAt(cell(0, 0));
    QTRY_COMPARE(m_view->currentIndex().row(), 0);
    xinput::type(QStringLiteral("5"));
    xinput::key(XK_Return);
    QTRY_COMPARE(list->topLevelItem(0)->text(4), QStringLiteral("45"));
    xinput::shot(QStringLiteral("viewtools-watch"));
    // 删除监视 with the line selected.
    xinput::clickAt(list->viewport()->mapToGlobal(list->visualItemRect(list->topLevelItem(0)).center()));
    auto *remove = watch->findChild<QPushButton *>(QStringLiteral("removeWatch"));
    QTRY_VERIFY(remove->isEnabled());
    xinput::click(remove);
    QTRY_VERIFY(!m_editor.book().facts().contains(QStringLiteral("view watches")));
    QTRY_COMPARE(list->topLevelItemCount(), 0);
    watch->close();
}

void TestPersonSimViewTools::showFormulasWidensColumns()
{
    m_editor.run(QStringLiteral("colwidth B 12"));
    m_window->refresh();
    auto width = [this](int column) { return m_view->visualRect(m_window->model()->index(0, column)).width(); };
    const int a = width(0);
    const int b = width(1);
    QVERIFY(b > a);
    const auto widths = m_editor.book().current().columnWidths;
    xinput::key(XK_grave, Qt::ControlModifier);
    QTRY_COMPARE(fact(QStringLiteral("option formulas")), QStringLiteral("1"));
    // About twice as wide, each column from its own width; the widths kept stay.
    QTRY_COMPARE(width(0), 2 * a);
    QCOMPARE(width(1), 2 * b);
    QCOMPARE(m_editor.book().current().columnWidths, widths);
    xinput::shot(QStringLiteral("viewtools-formulas"));
    xinput::key(XK_grave, Qt::ControlModifier);
    QTRY_VERIFY(fact(QStringLiteral("option formulas")).isEmpty());
    QTRY_COMPARE(width(0), a);
    QCOMPARE(width(1), b);
}

void TestPersonSimViewTools::objectsHiddenShownAsBoxesAndOutlineSymbolsOff()
{
    for (const char *step : {"enter A2 2", "enter A3 3", "chart A1:B4 type=column", "chartset 1 from=D2 to=H12",
                             "object new kind=clipart cell=B8 size=60x60", "object new kind=rect cell=B13 size=60x30",
                             "outlinegroup 2:3"})
        QVERIFY2(m_editor.run(QString::fromUtf8(step)), step);
    m_window->refresh();
    auto shownCharts = [this] {
        QList<ChartView *> shown;
        for (ChartView *v : m_view->findChildren<ChartView *>()) {
            if (v->isVisible())
                shown << v;
        }
        return shown;
    };
    auto shownObjects = [this] {
        int n = 0;
        for (QWidget *w : m_view->findChildren<QWidget *>(QStringLiteral("drawingFrame")))
            n += w->isVisible() ? 1 : 0;
        return n;
    };
    // What the X server shows at a point of the screen.
    auto screenColour = [](const QPoint &at) {
        return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
    };
    QTRY_COMPARE(shownCharts().size(), 1);
    QTRY_COMPARE(shownObjects(), 2);
    // The middle of the cell under an object's middle: white cells (off the gridlines) once it is gone.
    auto cellMiddle = [this](QWidget *object) {
        const QPoint at = m_view->viewport()->mapFromGlobal(object->mapToGlobal(object->rect().center()));
        return m_view->viewport()->mapToGlobal(m_view->visualRect(m_view->indexAt(at)).center());
    };
    const QPoint chartMiddle = cellMiddle(shownCharts().front());
    const QPoint clipArtMiddle = cellMiddle(m_view->findChildren<QWidget *>(QStringLiteral("drawingFrame")).front());
    const QRect columnA = m_view->visualRect(m_window->model()->index(0, 0));
    const QColor grey(0xc0, 0xc0, 0xc0);

    // 工具→选项: 全部不显示 pressed where it is, then 确定.
    withDialog(
        "optionsDialog",
        [] {
            xinput::key(XK_t, Qt::AltModifier);
            xinput::key(XK_o);
        },
        [&](QDialog *d) {
            auto *none = d->findChild<QRadioButton *>(QStringLiteral("objects-none"));
            QVERIFY(none && none->isVisible() && !none->isChecked());
            xinput::click(none);
            QTRY_VERIFY(none->isChecked());
            xinput::click(d->findChild<QPushButton *>(QStringLiteral("ok")));
            QTRY_VERIFY(!d->isVisible());
        });
    QTRY_COMPARE(fact(QStringLiteral("option objects")), QStringLiteral("none"));
    QTRY_VERIFY(shownCharts().isEmpty());
    QCOMPARE(shownObjects(), 0);
    // On the screen: the cells behind them (white), the chart and the picture still in the book.
    QTRY_COMPARE(screenColour(chartMiddle), QColor(Qt::white));
    QCOMPARE(screenColour(clipArtMiddle), QColor(Qt::white));
    QCOMPARE(m_editor.book().current().charts.size(), size_t(1));
    xinput::shot(QStringLiteral("viewtools-objects-hidden"));
    // Back on the sheet (without a window manager the keys follow the pointer).
    xinput::clickAt(cell(0, 0));
    QTRY_VERIFY(m_view->hasFocus());

    // Again by the keys: 只显示占位符 (Alt+P) and 分级显示符号 off (Alt+O), Enter for 确定.
    withDialog(
        "optionsDialog",
        [] {
            xinput::key(XK_t, Qt::AltModifier);
            xinput::key(XK_o);
        },
        [&](QDialog *d) {
            auto *boxes = d->findChild<QRadioButton *>(QStringLiteral("objects-placeholders"));
            auto *outline = d->findChild<QCheckBox *>(QStringLiteral("outline"));
            QVERIFY(boxes && outline && outline->isChecked());
            xinput::key(XK_p, Qt::AltModifier);
            QTRY_VERIFY(boxes->isChecked());
            xinput::key(XK_o, Qt::AltModifier);
            QTRY_VERIFY(!outline->isChecked());
            xinput::shot(QStringLiteral("viewtools-options-view"));
            xinput::key(XK_Return);
            QTRY_VERIFY(!d->isVisible());
        });
    QTRY_COMPARE(fact(QStringLiteral("option objects")), QStringLiteral("placeholders"));
    QCOMPARE(fact(QStringLiteral("option outline")), QStringLiteral("0"));
    // The chart and the picture as grey boxes where they were; the rectangle drawn as it is.
    QTRY_COMPARE(shownCharts().size(), 1);
    QVERIFY(shownCharts().front()->placeholder());
    QTRY_COMPARE(shownObjects(), 2);
    QTRY_COMPARE(screenColour(chartMiddle), grey);
    QTRY_COMPARE(screenColour(clipArtMiddle), grey);
    // No outline strip: the row numbers and the cells move left into its room; the group stays.
    QTRY_VERIFY(m_view->visualRect(m_window->model()->index(0, 0)).left() < columnA.left());
    QVERIFY(m_editor.book().facts().contains(QStringLiteral("outline 1 2:3")));
    xinput::shot(QStringLiteral("viewtools-objects-placeholders"));
    m_editor.run(QStringLiteral("option objects all"));
    m_editor.run(QStringLiteral("option outline 1"));
    m_window->refresh();
}

QTEST_MAIN(TestPersonSimViewTools)
#include "test_person_sim_viewtools.moc"
