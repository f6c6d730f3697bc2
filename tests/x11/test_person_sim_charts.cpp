// Charts worked as a candidate works them, through the X server: 图表向导
// pressed through its four steps with options, a chart object clicked,
// dragged by its body and by its handles, deleted with the Delete key, and a
// double-click on the value axis opening 坐标轴格式 to set 最大值. The
// question window is built here so every outcome is read off the workbook's
// facts; the presses go to the places on the screen where things are drawn.
#include "ChartLayer.h"
#include "ChartView.h"
#include "ObjectFrame.h"
#include "QuestionWindow.h"
#include "SheetModel.h"
#include "SheetView.h"
#include "Workbook.h"
#include "SimWindow.h"
#include "XInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QLineEdit>
#include <QListWidget>
#include <QStyleHints>
#include <QtTest>

#include <X11/keysym.h>

#include <functional>

using velmora::formula::CellRef;
using velmora::formula::Editor;
namespace xinput = velmora::test::xinput;

namespace {

// A check box or radio button of the dialog, pressed on its box (left end), not its middle.
QWidget *box(QDialog *d, const char *name)
{
    return d->findChild<QWidget *>(QLatin1String(name));
}

} // namespace

class TestPersonSimCharts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void wizardMakesAChartWithOptions();
    void dragMovesAndHandlesResize();
    void deleteKeyRemovesTheChart();
    void doubleClickOnTheValueAxisSetsItsMaximum();
    void firstClickInTheFormatDialogCounts();
    void chartMenuStandsForDataWhileSelected();
    void threeDViewTurnsTheChart();
    void slantButtonsTurnTheSelectedAxisLabels();
    void sourceDataAddsASeriesPickedOnTheSheet();
    void wizardTakesCtrlSelectedAreas();
    void addDataPickedOnTheSheet();
    void addDataAsksHowToReadABlock();
    void trendlineFromTheSeriesMenuWithItsEquation();
    void cellsDroppedOnTheChartAreAdded();

private:
    // Drags from cell to cell on the sheet while `d` is collapsed to its box
    // (moved off the cells first when it lies over them, as a person would).
    void pickOnSheet(QDialog *d, CellRef from, CellRef to);
    QPoint cell(int row, int column) const;
    QString fact(const QString &key) const { return m_editor.book().facts().value(key); }
    // Runs `presses` on the modal dialog called `name` once it is up, while
    // `open` (keys or clicks that open it) goes through the server.
    bool inDialog(const char *name, const std::function<void()> &open, const std::function<void(QDialog *)> &presses);
    void addChart();
    ObjectFrame *frame() const { return m_window->findChild<ObjectFrame *>(QStringLiteral("objectFrame")); }
    void clickTab(QDialog *d, const char *tabs, const QString &label);

    Editor m_editor;
    std::unique_ptr<QuestionWindow> m_window;
    SheetView *m_view = nullptr;
};

void TestPersonSimCharts::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    m_view = velmora::test::showSimWindow(m_window, m_editor, QStringLiteral("图表"));
    QVERIFY(m_view);
    xinput::clickAt(cell(14, 2));
    QTRY_VERIFY(m_window->isActiveWindow());
}

void TestPersonSimCharts::init()
{
    // Sales of four people over three months in A1:D5, A1 active.
    Editor fresh;
    const char *rows[][4] = {{"姓名", "一月", "二月", "三月"}, {"陈静", "2420", "5990", "2380"}, {"王芳", "7100", "4790", "1700"},
                             {"朱红", "3360", "1660", "4530"}, {"张伟", "5570", "5370", "3300"}};
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 4; ++c)
            fresh.run(QStringLiteral("enter %1 %2").arg(velmora::formula::cellName(CellRef{r, c}), QString::fromUtf8(rows[r][c])));
    }
    m_editor.reset(fresh.book());
    m_window->refresh();
    m_window->setCurrentCell(CellRef{0, 0});
    m_window->activateWindow();
    // Not a double click with the last test's final click on A1.
    xinput::settle(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    xinput::clickAt(cell(0, 0));
    QTRY_COMPARE(m_view->currentIndex().row(), 0);
}

void TestPersonSimCharts::cleanupTestCase()
{
    m_window.reset();
}

QPoint TestPersonSimCharts::cell(int row, int column) const
{
    return m_view->viewport()->mapToGlobal(m_view->visualRect(m_window->model()->index(row, column)).center());
}

bool TestPersonSimCharts::inDialog(const char *name, const std::function<void()> &open, const std::function<void(QDialog *)> &presses)
{
    bool done = false;
    QTimer poll;
    poll.setInterval(30);
    // The dialog runs its own loop: the presses start from inside it.
    connect(&poll, &QTimer::timeout, this, [&] {
        // Dialogs with range pickers are up without being modal: found by name.
        QDialog *d = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String(name) && w->isVisible())
                d = qobject_cast<QDialog *>(w);
        }
        if (!d)
            return;
        poll.stop();
        // A failed press leaves the dialog up: it is given up so the test goes on.
        QTimer::singleShot(15000, d, [d] { d->reject(); });
        if (QTest::qWaitForWindowExposed(d))
            xinput::settle(150); // mapped and placed before the first press
        presses(d);
        done = true;
    });
    poll.start();
    open();
    // A bool function cannot QTRY: the same wait, said by the result.
    return QTest::qWaitFor([&] {
        if (!done || QApplication::activeModalWidget())
            return false;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String(name) && w->isVisible())
                return false;
        }
        return true;
    }, 15000);
}

void TestPersonSimCharts::clickTab(QDialog *d, const char *tabs, const QString &label)
{
    auto *widget = d->findChild<QTabWidget *>(QLatin1String(tabs));
    QVERIFY(widget);
    QTabBar *bar = widget->tabBar();
    for (int i = 0; i < bar->count(); ++i) {
        if (bar->tabText(i) == label) {
            xinput::click(bar, Qt::LeftButton, bar->tabRect(i).center());
            QTRY_COMPARE(widget->currentIndex(), i);
            return;
        }
    }
    QFAIL(qPrintable(label));
}

void TestPersonSimCharts::addChart()
{
    QVERIFY(m_editor.run(QStringLiteral("chart A1:D5")));
    m_window->refresh();
    QTRY_VERIFY(frame() && frame()->isVisible());
}

void TestPersonSimCharts::wizardMakesAChartWithOptions()
{
    const bool done = inDialog("chartWizard", [] {
        xinput::key(XK_i, Qt::AltModifier); // 插入
        xinput::settle(200);
        xinput::key(XK_h); // 图表
    }, [this](QDialog *d) {
        auto *pages = d->findChild<QWidget *>(QStringLiteral("pages"));
        xinput::shot(QStringLiteral("chart-wizard-1"));
        xinput::key(XK_Down); // 条形图
        xinput::key(XK_Up);   // back to 柱形图
        xinput::key(XK_Tab);  // to the subtype pictures
        xinput::key(XK_Right); // 堆积柱形图
        xinput::settle(100);
        xinput::click(d->findChild<QWidget *>(QStringLiteral("next")));
        QTRY_VERIFY(d->windowTitle().contains(QStringLiteral("步骤之 2")));
        // A range taller than wide: the series come from the columns.
        QVERIFY(d->findChild<QRadioButton *>(QStringLiteral("seriesCols"))->isChecked());
        xinput::shot(QStringLiteral("chart-wizard-2"));
        xinput::click(d->findChild<QWidget *>(QStringLiteral("next")));
        QTRY_VERIFY(d->windowTitle().contains(QStringLiteral("步骤之 3")));
        xinput::key(XK_t, Qt::AltModifier); // 图表标题
        xinput::type(QStringLiteral("sales"));
        xinput::key(XK_c, Qt::AltModifier); // 分类(X)轴
        xinput::type(QStringLiteral("name"));
        clickTab(d, "chartOptionTabs", QStringLiteral("图例"));
        xinput::click(box(d, "legend-bottom"), Qt::LeftButton, QPoint(8, box(d, "legend-bottom")->height() / 2));
        QTRY_VERIFY(d->findChild<QRadioButton *>(QStringLiteral("legend-bottom"))->isChecked());
        clickTab(d, "chartOptionTabs", QStringLiteral("数据表"));
        xinput::click(box(d, "dataTable"), Qt::LeftButton, QPoint(8, box(d, "dataTable")->height() / 2));
        xinput::settle(150);
        xinput::shot(QStringLiteral("chart-wizard-3"));
        xinput::key(XK_n, Qt::AltModifier); // 下一步
        QTRY_VERIFY(d->windowTitle().contains(QStringLiteral("步骤之 4")));
        xinput::shot(QStringLiteral("chart-wizard-4"));
        xinput::key(XK_f, Qt::AltModifier); // 完成
        Q_UNUSED(pages);
    });
    QVERIFY(done);
    QTRY_COMPARE(fact(QStringLiteral("chart 1 1")),
                 QStringLiteral("type=column;range=A1:D5;series=cols;title=sales;legend=1;sheet=0;subtype=stacked"));
    QCOMPARE(fact(QStringLiteral("chart 1 1 xtitle")), QStringLiteral("name"));
    QCOMPARE(fact(QStringLiteral("chart 1 1 legendpos")), QStringLiteral("bottom"));
    QCOMPARE(fact(QStringLiteral("chart 1 1 datatable")), QStringLiteral("1"));
    QTRY_VERIFY(frame() && frame()->isVisible());
    xinput::settle(200);
    xinput::shot(QStringLiteral("chart-column-stacked"));
}

void TestPersonSimCharts::dragMovesAndHandlesResize()
{
    addChart();
    ObjectFrame *f = frame();
    const QPoint body = f->mapToGlobal(f->rect().center());
    // The body dragged (the press selects it; a click first would make the
    // press a double-click): its top-left corner from F1 into A4.
    const QPoint corner = f->mapToGlobal(QPoint(ObjectFrame::kMargin, ObjectFrame::kMargin));
    const QPoint a4 = m_view->viewport()->mapToGlobal(m_view->visualRect(m_window->model()->index(3, 0)).topLeft()) + QPoint(6, 4);
    xinput::drag(body, body + (a4 - corner), Qt::LeftButton);
    QTRY_COMPARE(fact(QStringLiteral("chart 1 1 from")).left(2), QStringLiteral("A4"));
    const QString farCorner = fact(QStringLiteral("chart 1 1 to"));
    // The bottom-right handle dragged into E15: the far corner moves, the near one stays.
    QTRY_VERIFY(frame() && frame()->isSelected());
    f = frame();
    const QPoint handle = f->mapToGlobal(f->handleRect(ObjectFrame::Handle::BottomRight).center());
    xinput::drag(handle, cell(14, 4), Qt::LeftButton);
    QTRY_COMPARE(fact(QStringLiteral("chart 1 1 to")).left(3), QStringLiteral("E15"));
    QCOMPARE(fact(QStringLiteral("chart 1 1 from")).left(2), QStringLiteral("A4"));
    QVERIFY(farCorner != fact(QStringLiteral("chart 1 1 to")));
    // The left handle dragged a column right: only the near corner's column moves.
    f = frame();
    const QPoint left = f->mapToGlobal(f->handleRect(ObjectFrame::Handle::Left).center());
    const int columnWidth = m_view->visualRect(m_window->model()->index(3, 0)).width();
    xinput::drag(left, left + QPoint(columnWidth, 0), Qt::LeftButton);
    QTRY_COMPARE(fact(QStringLiteral("chart 1 1 from")).left(2), QStringLiteral("B4"));
    QCOMPARE(fact(QStringLiteral("chart 1 1 to")).left(3), QStringLiteral("E15"));
    // The chart's type and data are untouched by all of it.
    QCOMPARE(fact(QStringLiteral("chart 1 1")), QStringLiteral("type=column;range=A1:D5;series=cols;title=;legend=1;sheet=0"));
}

void TestPersonSimCharts::deleteKeyRemovesTheChart()
{
    addChart();
    xinput::clickAt(frame()->mapToGlobal(frame()->rect().center()));
    QTRY_VERIFY(frame()->isSelected());
    xinput::key(XK_Delete);
    QTRY_VERIFY(!m_editor.book().facts().contains(QStringLiteral("chart 1 1")));
    QTRY_VERIFY(!frame());
    // The cells keep their data.
    QCOMPARE(fact(QStringLiteral("cell 1!B2")), QStringLiteral("2420"));
}

void TestPersonSimCharts::doubleClickOnTheValueAxisSetsItsMaximum()
{
    addChart();
    auto *chart = frame()->findChild<ChartView *>();
    QVERIFY(chart);
    QTRY_VERIFY(!chart->partRect(QStringLiteral("yaxis")).isEmpty());
    const QPoint axis = chart->mapToGlobal(chart->partRect(QStringLiteral("yaxis")).center());
    const bool done = inDialog("chartFormat", [axis] {
        xinput::clickAt(axis);
        xinput::clickAt(axis);
    }, [this](QDialog *d) {
        QCOMPARE(d->windowTitle(), QStringLiteral("坐标轴格式"));
        xinput::shot(QStringLiteral("chart-axis-format-open"));
        // The keyboard to the 刻度 tab.
        xinput::key(XK_Next, Qt::ControlModifier); // Ctrl+PgDn
        QTRY_COMPARE(d->findChild<QTabWidget *>(QStringLiteral("formatTabs"))->currentIndex(), 1);
        auto *max = d->findChild<QLineEdit *>(QStringLiteral("scale-max"));
        xinput::key(XK_x, Qt::AltModifier); // 最大值: off 自动
        xinput::key(XK_Tab);                // to its box
        QTRY_VERIFY(max->hasFocus());
        xinput::type(QStringLiteral("10000"));
        xinput::shot(QStringLiteral("chart-axis-format"));
        xinput::key(XK_Return);
    });
    QVERIFY(done);
    QTRY_COMPARE(fact(QStringLiteral("chart 1 1 fmt yaxis")), QStringLiteral("max=10000"));
}

void TestPersonSimCharts::firstClickInTheFormatDialogCounts()
{
    // The double-click's last release must not leave the chart holding the
    // mouse: one click on the 刻度 tab turns to it, one on 最大值's box takes
    // the typing.
    addChart();
    auto *chart = frame()->findChild<ChartView *>();
    QVERIFY(chart);
    QTRY_VERIFY(!chart->partRect(QStringLiteral("yaxis")).isEmpty());
    const QPoint axis = chart->mapToGlobal(chart->partRect(QStringLiteral("yaxis")).center());
    bool tabTurned = false;
    const bool done = inDialog("chartFormat", [axis] {
        xinput::clickAt(axis);
        xinput::clickAt(axis);
    }, [this, &tabTurned](QDialog *d) {
        auto *tabs = d->findChild<QTabWidget *>(QStringLiteral("formatTabs"));
        QTabBar *bar = tabs->tabBar();
        int scale = -1;
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->tabText(i).startsWith(QStringLiteral("刻度")))
                scale = i;
        }
        QVERIFY(scale > 0);
        xinput::click(bar, Qt::LeftButton, bar->tabRect(scale).center());
        tabTurned = QTest::qWaitFor([&] { return tabs->currentIndex() == scale; }, 3000);
        if (!tabTurned) {
            xinput::key(XK_Escape);
            return;
        }
        // Typing a bound takes it off 自动.
        auto *max = d->findChild<QLineEdit *>(QStringLiteral("scale-max"));
        xinput::click(max);
        QTRY_VERIFY(max->hasFocus());
        xinput::type(QStringLiteral("8000"));
        xinput::key(XK_Return);
    });
    QVERIFY(done);
    QVERIFY2(tabTurned, "the first click in the dialog was lost");
    QTRY_COMPARE(fact(QStringLiteral("chart 1 1 fmt yaxis")), QStringLiteral("max=8000"));
}

void TestPersonSimCharts::chartMenuStandsForDataWhileSelected()
{
    addChart();
    QMenu *data = m_window->findChild<QMenu *>(QStringLiteral("menuData"));
    QMenu *chartMenu = m_window->findChild<QMenu *>(QStringLiteral("menuChart"));
    QVERIFY(data && chartMenu);
    QVERIFY(data->menuAction()->isVisible() && !chartMenu->menuAction()->isVisible());
    xinput::clickAt(frame()->mapToGlobal(frame()->rect().center()));
    QTRY_VERIFY(chartMenu->menuAction()->isVisible());
    QVERIFY(!data->menuAction()->isVisible());
    // 图表 → 图表选项 by the keyboard: the legend hidden there.
    const bool done = inDialog("chartOptionsDialog", [] {
        xinput::key(XK_c, Qt::AltModifier);
        xinput::settle(200);
        xinput::key(XK_o);
    }, [this](QDialog *d) {
        clickTab(d, "chartOptionTabs", QStringLiteral("图例"));
        xinput::key(XK_s, Qt::AltModifier); // 显示图例 off
        xinput::settle(150);
        xinput::key(XK_Return);
    });
    QVERIFY(done);
    QTRY_COMPARE(fact(QStringLiteral("chart 1 1")), QStringLiteral("type=column;range=A1:D5;series=cols;title=;legend=0;sheet=0"));
    // A click on the cells lets the chart go and 数据 comes back.
    xinput::clickAt(cell(2, 0));
    QTRY_VERIFY(data->menuAction()->isVisible());
    QVERIFY(!chartMenu->menuAction()->isVisible());
}

void TestPersonSimCharts::threeDViewTurnsTheChart()
{
    QVERIFY(m_editor.run(QStringLiteral("chart A1:D5 subtype=3d-clustered")));
    m_window->refresh();
    QTRY_VERIFY(frame() && frame()->isVisible());
    xinput::clickAt(frame()->mapToGlobal(frame()->rect().center()));
    QTRY_VERIFY(frame()->isSelected());
    // 图表 → 设置三维视图格式: the arrows turn it, the boxes take the rest.
    const bool done = inDialog("chart3DView", [] {
        xinput::key(XK_c, Qt::AltModifier);
        xinput::settle(200);
        xinput::key(XK_v);
    }, [this](QDialog *d) {
        auto *elevation = d->findChild<QSpinBox *>(QStringLiteral("elevation"));
        auto *rotation = d->findChild<QSpinBox *>(QStringLiteral("rotation"));
        xinput::click(d->findChild<QWidget *>(QStringLiteral("elevationUp")));
        QTRY_COMPARE(elevation->value(), 20);
        xinput::click(d->findChild<QWidget *>(QStringLiteral("rotateLeft")));
        xinput::click(d->findChild<QWidget *>(QStringLiteral("rotateLeft")));
        QTRY_COMPARE(rotation->value(), 40);
        // 直角坐标轴 off lets 透视系数 count; 自动缩放 off lets 高度 count.
        auto *perspective = d->findChild<QSpinBox *>(QStringLiteral("perspective"));
        QVERIFY(!perspective->isEnabled());
        xinput::click(box(d, "rightangle"), Qt::LeftButton, QPoint(8, box(d, "rightangle")->height() / 2));
        QTRY_VERIFY(perspective->isEnabled());
        xinput::click(box(d, "autoscale"), Qt::LeftButton, QPoint(8, box(d, "autoscale")->height() / 2));
        auto *height = d->findChild<QSpinBox *>(QStringLiteral("height"));
        QTRY_VERIFY(height->isEnabled());
        xinput::click(height);
        QTRY_VERIFY(height->hasFocus());
        xinput::key(XK_a, Qt::ControlModifier);
        xinput::type(QStringLiteral("60"));
        QTRY_COMPARE(height->value(), 60);
        xinput::settle(100);
        xinput::shot(QStringLiteral("chart-3d-view"));
        xinput::key(XK_Return);
    });
    QVERIFY(done);
    QTRY_COMPARE(fact(QStringLiteral("chart 1 1 elevation")), QStringLiteral("20"));
    QCOMPARE(fact(QStringLiteral("chart 1 1 rotation")), QStringLiteral("40"));
    QCOMPARE(fact(QStringLiteral("chart 1 1 rightangle")), QStringLiteral("0"));
    QCOMPARE(fact(QStringLiteral("chart 1 1 autoscale")), QStringLiteral("0"));
    QCOMPARE(fact(QStringLiteral("chart 1 1 height")), QStringLiteral("60"));
    QCOMPARE(fact(QStringLiteral("chart 1 1 perspective")), QString());
    xinput::settle(200);
    xinput::shot(QStringLiteral("chart-3d-turned"));
}

void TestPersonSimCharts::slantButtonsTurnTheSelectedAxisLabels()
{
    addChart();
    auto *chart = frame()->findChild<ChartView *>();
    QTRY_VERIFY(!chart->partRect(QStringLiteral("xaxis")).isEmpty());
    // A click selects the chart, a second one (apart from a double-click) the axis.
    xinput::clickAt(frame()->mapToGlobal(frame()->rect().center()));
    QTRY_VERIFY(frame()->isSelected());
    xinput::settle(QApplication::doubleClickInterval() + 50);
    xinput::clickAt(chart->mapToGlobal(chart->partRect(QStringLiteral("xaxis")).center()));
    QTRY_COMPARE(chart->selectedPart(), QStringLiteral("xaxis"));
    auto *bar = m_window->findChild<QToolBar *>(QStringLiteral("chartToolbar"));
    QVERIFY(bar && bar->isVisible());
    xinput::click(bar->findChild<QWidget *>(QStringLiteral("chartToolSlantDown")));
    QTRY_COMPARE(fact(QStringLiteral("chart 1 1 fmt xaxis")), QStringLiteral("orient=-45"));
    xinput::settle(200);
    xinput::shot(QStringLiteral("chart-axis-slanted-down"));
    xinput::click(bar->findChild<QWidget *>(QStringLiteral("chartToolSlantUp")));
    QTRY_COMPARE(fact(QStringLiteral("chart 1 1 fmt xaxis")), QStringLiteral("orient=45"));
}


void TestPersonSimCharts::pickOnSheet(QDialog *d, CellRef from, CellRef to)
{
    const QPoint a = cell(from.row, from.column);
    const QPoint b = cell(to.row, to.column);
    const QRect cells = QRect(a, b).normalized().adjusted(-30, -30, 30, 30);
    if (d->frameGeometry().intersects(cells)) {
        d->move(d->x(), cells.bottom() + 60);
        xinput::settle(150);
    }
    xinput::drag(a, b, Qt::LeftButton);
}

void TestPersonSimCharts::sourceDataAddsASeriesPickedOnTheSheet()
{
    // Two months charted; 三月 in D is added through 源数据's 系列 tab.
    QVERIFY(m_editor.run(QStringLiteral("chart A1:C5")));
    m_window->refresh();
    QTRY_VERIFY(frame() && frame()->isVisible());
    xinput::clickAt(frame()->mapToGlobal(frame()->rect().center()));
    QTRY_VERIFY(frame()->isSelected());
    const QString sheet = m_editor.book().current().name;
    const bool done = inDialog("chartSourceData", [] {
        xinput::key(XK_c, Qt::AltModifier); // 图表
        xinput::settle(200);
        xinput::key(XK_s); // 源数据
    }, [&](QDialog *d) {
        clickTab(d, "sourceTabs", QStringLiteral("系列"));
        auto *list = d->findChild<QListWidget *>(QStringLiteral("seriesList"));
        QCOMPARE(list->count(), 2);
        xinput::click(d->findChild<QWidget *>(QStringLiteral("addSeries")));
        QTRY_COMPARE(list->count(), 3);
        QCOMPARE(list->currentItem()->text(), QStringLiteral("系列3"));
        // 值: collapsed, D2:D5 dragged on the sheet, Enter restores.
        auto *tabs = d->findChild<QTabWidget *>(QStringLiteral("sourceTabs"));
        auto *values = d->findChild<QLineEdit *>(QStringLiteral("seriesValues"));
        xinput::click(d->findChild<QWidget *>(QStringLiteral("pickSeriesValues")));
        QTRY_VERIFY(!tabs->isVisible());
        QVERIFY(values->isVisible());
        QTRY_VERIFY(d->height() < 80);
        pickOnSheet(d, CellRef{1, 3}, CellRef{4, 3});
        QTRY_COMPARE(values->text(), QStringLiteral("=%1!$D$2:$D$5").arg(sheet));
        QTRY_COMPARE(m_view->marquee(), QRect(3, 1, 1, 4));
        xinput::shot(QStringLiteral("chart-source-picking"));
        QTRY_VERIFY(values->hasFocus());
        xinput::key(XK_Return);
        QTRY_VERIFY(tabs->isVisible());
        QTRY_VERIFY(d->height() > 200);
        // 名称: collapsed by its button, D1 clicked, restored by the button.
        auto *name = d->findChild<QLineEdit *>(QStringLiteral("seriesName"));
        xinput::click(d->findChild<QWidget *>(QStringLiteral("pickSeriesName")));
        QTRY_VERIFY(!tabs->isVisible());
        pickOnSheet(d, CellRef{0, 3}, CellRef{0, 3});
        QTRY_COMPARE(name->text(), QStringLiteral("=%1!$D$1").arg(sheet));
        xinput::click(d->findChild<QWidget *>(QStringLiteral("pickSeriesName")));
        QTRY_VERIFY(tabs->isVisible());
        QTRY_COMPARE(list->item(2)->text(), QStringLiteral("三月"));
        xinput::shot(QStringLiteral("chart-source-series"));
        xinput::click(d->findChild<QWidget *>(QStringLiteral("ok")));
    });
    QVERIFY(done);
    QTRY_COMPARE(fact(QStringLiteral("chart 1 1 serieslist")), QStringLiteral("=B1|B2:B5,=C1|C2:C5,=D1|D2:D5"));
    QCOMPARE(fact(QStringLiteral("chart 1 1 categories")), QStringLiteral("A2:A5"));
    // The outline round the picked cells goes with the dialog.
    QCOMPARE(m_view->marquee(), QRect());
}

void TestPersonSimCharts::wizardTakesCtrlSelectedAreas()
{
    // 姓名 and 二月: A5:A1 dragged (not from A1, which init clicked: that would be a double-click), C1:C5 added with Ctrl held.
    xinput::drag(cell(4, 0), cell(0, 0), Qt::LeftButton);
    xinput::drag(cell(0, 2), cell(4, 2), Qt::LeftButton, Qt::ControlModifier);
    QTRY_COMPARE(m_view->areas().size(), 2);
    const bool done = inDialog("chartWizard", [] {
        xinput::key(XK_i, Qt::AltModifier); // 插入
        xinput::settle(200);
        xinput::key(XK_h); // 图表
    }, [this](QDialog *d) {
        xinput::click(d->findChild<QWidget *>(QStringLiteral("next")));
        QTRY_VERIFY(d->windowTitle().contains(QStringLiteral("步骤之 2")));
        QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("dataRange"))->text(),
                 QStringLiteral("=%1!$A$1:$A$5,%1!$C$1:$C$5").arg(m_editor.book().current().name));
        clickTab(d, "sourceTabs", QStringLiteral("系列"));
        auto *list = d->findChild<QListWidget *>(QStringLiteral("seriesList"));
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QStringLiteral("二月"));
        xinput::shot(QStringLiteral("chart-wizard-areas"));
        xinput::key(XK_f, Qt::AltModifier); // 完成
    });
    QVERIFY(done);
    QTRY_VERIFY(fact(QStringLiteral("chart 1 1")).startsWith(QStringLiteral("type=column;range=A1:A5,C1:C5;series=cols;")));
    QCOMPARE(fact(QStringLiteral("chart 1 1 serieslist")), QStringLiteral("=C1|C2:C5"));
    QCOMPARE(fact(QStringLiteral("chart 1 1 categories")), QStringLiteral("A2:A5"));
}

void TestPersonSimCharts::addDataPickedOnTheSheet()
{
    // 一月 and 二月 charted; 图表 → 添加数据, 三月 with its name dragged on the sheet.
    QVERIFY(m_editor.run(QStringLiteral("chart A1:C5")));
    m_window->refresh();
    QTRY_VERIFY(frame() && frame()->isVisible());
    xinput::clickAt(frame()->mapToGlobal(frame()->rect().center()));
    QTRY_VERIFY(frame()->isSelected());
    const QString sheet = m_editor.book().current().name;
    const bool done = inDialog("chartAddData", [] {
        xinput::key(XK_c, Qt::AltModifier); // 图表
        xinput::settle(200);
        xinput::key(XK_a); // 添加数据
    }, [&](QDialog *d) {
        xinput::shot(QStringLiteral("chart-add-data"));
        auto *range = d->findChild<QLineEdit *>(QStringLiteral("addDataRange"));
        xinput::click(d->findChild<QWidget *>(QStringLiteral("pickAddDataRange")));
        QTRY_VERIFY(d->height() < 80);
        pickOnSheet(d, CellRef{0, 3}, CellRef{4, 3});
        QTRY_COMPARE(range->text(), QStringLiteral("=%1!$D$1:$D$5").arg(sheet));
        QTRY_VERIFY(range->hasFocus());
        xinput::key(XK_Return); // restores the dialog
        QTRY_VERIFY(d->height() > 80);
        xinput::key(XK_Return); // 确定
    });
    QVERIFY(done);
    // The next column with its name: the chart's block takes it in.
    QTRY_COMPARE(fact(QStringLiteral("chart 1 1")), QStringLiteral("type=column;range=A1:D5;series=cols;title=;legend=1;sheet=0"));
}

void TestPersonSimCharts::addDataAsksHowToReadABlock()
{
    // A block below the table that lines up with nothing: the 选择性粘贴 box asks, rows are taken as series.
    for (const char *step : {"enter B7 1", "enter C7 2", "enter D7 3", "enter B8 4", "enter C8 5", "enter D8 6", "chart A1:C5"})
        QVERIFY(m_editor.run(QString::fromUtf8(step)));
    m_window->refresh();
    QTRY_VERIFY(frame() && frame()->isVisible());
    xinput::clickAt(frame()->mapToGlobal(frame()->rect().center()));
    QTRY_VERIFY(frame()->isSelected());
    bool asked = false;
    const bool done = inDialog("chartAddData", [] {
        xinput::key(XK_c, Qt::AltModifier);
        xinput::settle(200);
        xinput::key(XK_a);
    }, [&](QDialog *d) {
        auto *range = d->findChild<QLineEdit *>(QStringLiteral("addDataRange"));
        QTRY_VERIFY(range->hasFocus());
        xinput::type(QStringLiteral("B7:D8"));
        // The box comes up from 确定, with its own loop: its presses start from a poll inside it.
        auto *poll = new QTimer(d);
        poll->setInterval(30);
        connect(poll, &QTimer::timeout, this, [&, poll] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box || box->objectName() != QLatin1String("chartPasteSpecial"))
                return;
            poll->stop();
            QTimer::singleShot(15000, box, [box] { qobject_cast<QDialog *>(box)->reject(); });
            if (QTest::qWaitForWindowExposed(box))
                xinput::settle(150);
            xinput::shot(QStringLiteral("chart-paste-special"));
            QWidget *rows = box->findChild<QWidget *>(QStringLiteral("byRows"));
            xinput::click(rows, Qt::LeftButton, QPoint(8, rows->height() / 2));
            QTRY_VERIFY(box->findChild<QRadioButton *>(QStringLiteral("byRows"))->isChecked());
            QCOMPARE(box->findChild<QCheckBox *>(QStringLiteral("namesFirst"))->text(), QStringLiteral("首列为系列名称(&S)"));
            asked = true;
            xinput::key(XK_Return);
        });
        poll->start();
        xinput::click(d->findChild<QWidget *>(QStringLiteral("ok")));
    });
    QVERIFY(done);
    QTRY_VERIFY(asked);
    QTRY_COMPARE(fact(QStringLiteral("chart 1 1 serieslist")), QStringLiteral("=B1|B2:B5,=C1|C2:C5,|B7:D7,|B8:D8"));
}

void TestPersonSimCharts::trendlineFromTheSeriesMenuWithItsEquation()
{
    QVERIFY(m_editor.run(QStringLiteral("chart A1:C5 type=line")));
    m_window->refresh();
    QTRY_VERIFY(frame() && frame()->isVisible());
    auto *chart = frame()->findChild<ChartView *>();
    QTRY_VERIFY(!chart->partRect(QStringLiteral("series2")).isEmpty());
    // The second series' line: clicked twice (the chart, then the series), then its context menu.
    const QRect line = chart->partRect(QStringLiteral("series2"));
    const QPoint at = chart->mapToGlobal(line.topLeft() + QPoint(3, 3));
    xinput::clickAt(frame()->mapToGlobal(frame()->rect().center()));
    QTRY_VERIFY(frame()->isSelected());
    xinput::clickAt(at);
    QTRY_COMPARE(chart->selectedPart(), QStringLiteral("series2"));
    const bool done = inDialog("chartTrendline", [at] {
        xinput::clickAt(at, Qt::RightButton);
        QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
        xinput::key(XK_r); // 添加趋势线
    }, [&](QDialog *d) {
        QCOMPARE(d->findChild<QListWidget *>(QStringLiteral("trendSeries"))->currentRow(), 1);
        xinput::click(d->findChild<QWidget *>(QStringLiteral("trend_poly")));
        QTRY_VERIFY(d->findChild<QSpinBox *>(QStringLiteral("trendOrder"))->isEnabled());
        xinput::shot(QStringLiteral("chart-trendline-type"));
        clickTab(d, "trendTabs", QStringLiteral("选项"));
        xinput::key(XK_e, Qt::AltModifier); // 显示公式
        QTRY_VERIFY(d->findChild<QCheckBox *>(QStringLiteral("trendEquation"))->isChecked());
        QWidget *r2 = d->findChild<QWidget *>(QStringLiteral("trendRSquared"));
        xinput::click(r2, Qt::LeftButton, QPoint(8, r2->height() / 2)); // on its box

        QTRY_VERIFY(d->findChild<QCheckBox *>(QStringLiteral("trendRSquared"))->isChecked());
        xinput::shot(QStringLiteral("chart-trendline-options"));
        xinput::key(XK_Return);
    });
    QVERIFY(done);
    QTRY_COMPARE(fact(QStringLiteral("chart 1 1 trendline")), QStringLiteral("2:poly:2;equation=1;rsquared=1"));
    QTRY_VERIFY(chart->isVisible());
    xinput::settle(200);
    xinput::shot(QStringLiteral("chart-trendline-drawn"));
}

void TestPersonSimCharts::cellsDroppedOnTheChartAreAdded()
{
    // 三月 (D1:D5) selected, dragged by its border onto the chart of 一月 and 二月: added, not moved.
    QVERIFY(m_editor.run(QStringLiteral("chart A1:C5")));
    m_window->refresh();
    QTRY_VERIFY(frame() && frame()->isVisible());
    xinput::drag(cell(0, 3), cell(4, 3), Qt::LeftButton);
    QTRY_COMPARE(m_view->areas().value(0), QRect(3, 0, 1, 5));
    const QRect d3 = m_view->visualRect(m_window->model()->index(2, 3));
    const QPoint edge = m_view->viewport()->mapToGlobal(QPoint(d3.left(), d3.center().y()));
    xinput::drag(edge, frame()->mapToGlobal(frame()->rect().center()), Qt::LeftButton);
    QTRY_COMPARE(fact(QStringLiteral("chart 1 1")), QStringLiteral("type=column;range=A1:D5;series=cols;title=;legend=1;sheet=0"));
    QCOMPARE(fact(QStringLiteral("cell 1!D1")), QStringLiteral("三月"));
}

QTEST_MAIN(TestPersonSimCharts)
#include "test_person_sim_charts.moc"
