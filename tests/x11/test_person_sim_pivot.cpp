// 数据透视表 as a candidate makes it, through the X server: the wizard's three
// steps pressed with the mouse, the fields dragged onto 页, 行, 列 and 数据 in
// 布局 (one dragged off again), a data field double-clicked for its 汇总方式,
// the report put on an existing sheet; then a report refreshed from the 数据
// menu's 刷新数据 after its list was typed over. The window is built here so
// every outcome is read off the workbook's facts.
#include "PivotFieldList.h"
#include "PivotLayout.h"
#include "PivotToolbar.h"
#include "QuestionWindow.h"
#include "SheetModel.h"
#include "SheetView.h"
#include "SimWindow.h"
#include "Workbook.h"
#include "XInput.h"
#include "dialogs/RangePicker.h"

#include <QApplication>
#include <QDialog>
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QStyleHints>
#include <QTimer>
#include <QtTest>

#include <X11/keysym.h>

#include <functional>

using velmora::formula::CellRef;
using velmora::formula::Editor;
namespace xinput = velmora::test::xinput;

class TestPersonSimPivot : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void wizardBuildsTheReportLaidOut();
    void refreshDataShowsTheListsChange();
    void emptyReportLaidOutFromTheFieldList();
    void toolbarRefreshesTheReport();
    void importAsksForTheDataSource();
    void finishAtStepOneMakesAnEmptyReport();
    void stepTwoPicksOnTheSheetAndOptionsName();
    void toolbarHidesAndShowsDetail();
    void reportFormatFromTheGallery();
    void wizardAgainFromTheReportsMenu();
    void chartFromTheToolbar();
    void selectLabelsFromTheMenu();
    void calculatedFieldFromTheMenu();

private:
    QPoint cell(int row, int column) const;
    QString fact(const QString &key) const { return m_editor.book().facts().value(key); }
    // Runs `presses` on the modal dialog called `name` once it is up, while
    // `open` (keys or clicks that open it) goes through the server.
    bool inDialog(const char *name, const std::function<void()> &open, const std::function<void(QDialog *)> &presses);
    static QDialog *shown(const char *name);

    Editor m_editor;
    std::unique_ptr<QuestionWindow> m_window;
    SheetView *m_view = nullptr;
};

void TestPersonSimPivot::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    m_view = velmora::test::showSimWindow(m_window, m_editor, QStringLiteral("数据透视表"));
    QVERIFY(m_view);
    xinput::clickAt(cell(14, 2));
    QTRY_VERIFY(m_window->isActiveWindow());
}

void TestPersonSimPivot::init()
{
    // Sheet1 A1:E7: 地区 季度 产品 销售额 数量, A1 active.
    Editor fresh;
    const char *rows[] = {"地区,季度,产品,销售额,数量", "北京,一,甲,100,3", "上海,二,乙,200,5", "北京,二,甲,50,2",
                          "广州,一,乙,80,4",           "上海,一,甲,120,1", "北京,一,乙,30,6"};
    for (int r = 0; r < 7; ++r) {
        const QStringList cells = QString::fromUtf8(rows[r]).split(u',');
        for (int c = 0; c < cells.size(); ++c)
            fresh.run(QStringLiteral("enter %1 %2").arg(velmora::formula::cellName(CellRef{r, c}), cells[c]));
    }
    m_editor.reset(fresh.book());
    m_window->refresh();
    m_window->setCurrentCell(CellRef{0, 0});
    m_window->activateWindow();
    // A test without clicks of its own ends within a double-click of its
    // start: this click would then open A1's editor for the next test.
    xinput::settle(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    xinput::clickAt(cell(0, 0));
    QTRY_COMPARE(m_view->currentIndex().row(), 0);
    QVERIFY(!m_view->isEditing());
}

void TestPersonSimPivot::cleanupTestCase()
{
    m_window.reset();
}

QPoint TestPersonSimPivot::cell(int row, int column) const
{
    return m_view->viewport()->mapToGlobal(m_view->visualRect(m_window->model()->index(row, column)).center());
}

QDialog *TestPersonSimPivot::shown(const char *name)
{
    // The wizard runs without a modal loop of its own (its range box picks on the sheet): found by name.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *d = qobject_cast<QDialog *>(w);
        if (d && d->objectName() == QLatin1String(name) && d->isVisible())
            return d;
    }
    return nullptr;
}

bool TestPersonSimPivot::inDialog(const char *name, const std::function<void()> &open, const std::function<void(QDialog *)> &presses)
{
    bool done = false;
    auto *poll = new QTimer(this);
    poll->setInterval(30);
    // The dialog runs its own loop: the presses start from inside it.
    connect(poll, &QTimer::timeout, this, [&, poll] {
        QDialog *d = shown(name);
        if (!d)
            return;
        poll->stop();
        // A failed press leaves the dialog up: it is given up so the test goes on.
        QTimer::singleShot(20000, d, [d] { d->reject(); });
        if (QTest::qWaitForWindowExposed(d))
            xinput::settle(150); // mapped and placed before the first press
        presses(d);
        done = true;
    });
    poll->start();
    open();
    const bool ok = QTest::qWaitFor([&] { return done && !shown(name); }, 20000);
    poll->stop();
    poll->deleteLater();
    return ok;
}

void TestPersonSimPivot::wizardBuildsTheReportLaidOut()
{
    auto button = [](QDialog *d, const char *name) { return d->findChild<QPushButton *>(QLatin1String(name)); };
    const bool made = inDialog(
        "pivotDialog",
        [] {
            xinput::key(XK_d, Qt::AltModifier); // 数据
            xinput::key(XK_p);                  // 数据透视表和数据透视图
        },
        [&](QDialog *d) {
            QVERIFY(d->windowTitle().endsWith(QStringLiteral("3 步骤之 1")));
            xinput::click(button(d, "pivotNext"));
            QTRY_VERIFY(d->windowTitle().endsWith(QStringLiteral("3 步骤之 2")));
            // The list around the active cell is proposed.
            QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("pivotRange"))->text(), QStringLiteral("Sheet1!$A$1:$E$7"));
            xinput::click(button(d, "pivotNext"));
            QTRY_VERIFY(d->windowTitle().endsWith(QStringLiteral("3 步骤之 3")));
            QVERIFY(button(d, "pivotLayout")->isDefault()); // nothing on 数据 yet: 布局 is proposed
            const bool laidOut = inDialog(
                "pivotLayoutDialog", [&] { xinput::click(button(d, "pivotLayout")); },
                [&](QDialog *l) {
                    auto *board = l->findChild<PivotLayoutBoard *>();
                    QVERIFY(board);
                    auto at = [board](QRect r) { return board->mapToGlobal(r.center()); };
                    auto area = [&](PivotLayoutBoard::Area a) { return at(board->areaRect(a)); };
                    xinput::drag(at(board->fieldButton(0)), area(PivotLayoutBoard::Row), Qt::LeftButton);    // 地区
                    xinput::drag(at(board->fieldButton(1)), area(PivotLayoutBoard::Column), Qt::LeftButton); // 季度
                    xinput::drag(at(board->fieldButton(2)), area(PivotLayoutBoard::Data), Qt::LeftButton);  // 产品, by mistake
                    QTRY_COMPARE(board->pivot().data.size(), size_t(1));
                    QCOMPARE(board->pivot().data[0].func, QStringLiteral("count")); // text is counted
                    // Dragged off the report, it is gone; then where it belongs.
                    xinput::drag(at(board->placedButton(PivotLayoutBoard::Data, 0)), at(board->fieldButton(4)), Qt::LeftButton);
                    QTRY_VERIFY(board->pivot().data.empty());
                    xinput::drag(at(board->fieldButton(2)), area(PivotLayoutBoard::Page), Qt::LeftButton);
                    xinput::drag(at(board->fieldButton(3)), area(PivotLayoutBoard::Data), Qt::LeftButton); // 销售额
                    QTRY_COMPARE(board->pivot().data.size(), size_t(1));
                    QCOMPARE(board->pivot().rows, std::vector<int>{0});
                    QCOMPARE(board->pivot().columns, std::vector<int>{1});
                    QCOMPARE(board->pivot().pages, std::vector<int>{2});
                    QCOMPARE(board->pivot().data[0].func, QStringLiteral("sum"));
                    // Double-clicked, the data field asks for its 汇总方式.
                    const bool set = inDialog(
                        "pivotFieldDialog",
                        [&] {
                            const QPoint p = at(board->placedButton(PivotLayoutBoard::Data, 0));
                            xinput::clickAt(p);
                            xinput::clickAt(p);
                        },
                        [](QDialog *f) {
                            auto *list = f->findChild<QListWidget *>(QStringLiteral("pivotSummary"));
                            QCOMPARE(list->currentItem()->text(), QStringLiteral("求和"));
                            xinput::shot(QStringLiteral("pivot-field"));
                            xinput::click(list->viewport(), Qt::LeftButton, list->visualItemRect(list->item(2)).center());
                            QTRY_COMPARE(f->findChild<QLineEdit *>(QStringLiteral("pivotFieldName"))->text(),
                                         QStringLiteral("平均值项:销售额"));
                            xinput::click(f->findChild<QWidget *>(QStringLiteral("ok")));
                        });
                    QVERIFY(set);
                    QTRY_COMPARE(board->pivot().data[0].func, QStringLiteral("average"));
                    xinput::settle(100);
                    xinput::shot(QStringLiteral("pivot-layout"));
                    xinput::click(l->findChild<QWidget *>(QStringLiteral("ok")));
                });
            QVERIFY(laidOut);
            QTRY_VERIFY(button(d, "pivotFinish")->isEnabled());
            auto *existing = d->findChild<QWidget *>(QStringLiteral("pivotExisting"));
            xinput::click(existing, Qt::LeftButton, QPoint(8, existing->height() / 2));
            auto *location = d->findChild<QLineEdit *>(QStringLiteral("pivotLocation"));
            QTRY_VERIFY(location->hasFocus());
            xinput::type(QStringLiteral("Sheet2!B2"));
            QTRY_COMPARE(location->text(), QStringLiteral("Sheet2!B2"));
            xinput::click(button(d, "pivotFinish"));
        });
    QVERIFY(made);
    QTRY_COMPARE(fact(QStringLiteral("pivot 2 1")), QStringLiteral("source=Sheet1!A1:E7;page=C;row=A;col=B;data=D:average;at=B2"));
    QCOMPARE(fact(QStringLiteral("sheets")), QStringLiteral("3"));
    const std::pair<const char *, const char *> cells[] = {
        {"B2", "产品"}, {"C2", "(全部)"}, {"B4", "平均值项:销售额"}, {"C4", "季度"}, {"B5", "地区"}, {"C5", "二"},
        {"D5", "一"},   {"E5", "总计"},   {"B6", "北京"},           {"C6", "50"},   {"D6", "65"},   {"E9", "96.6666666666667"}};
    for (const auto &[at, text] : cells)
        QCOMPARE(fact(QStringLiteral("cell 2!") + QLatin1String(at)), QString::fromUtf8(text));
}

void TestPersonSimPivot::refreshDataShowsTheListsChange()
{
    QVERIFY(m_editor.run(QStringLiteral("pivot A1:E7 row=A data=D at=H1")));
    m_window->refresh();
    // 北京's 100 typed over with 1000: the report keeps 180 until refreshed.
    xinput::clickAt(cell(1, 3));
    QTRY_COMPARE(m_view->currentIndex().column(), 3);
    xinput::type(QStringLiteral("1000"));
    xinput::key(XK_Return);
    QTRY_COMPARE(fact(QStringLiteral("cell 1!D2")), QStringLiteral("1000"));
    QCOMPARE(fact(QStringLiteral("cell 1!I3")), QStringLiteral("180"));
    xinput::clickAt(cell(3, 8));
    QTRY_COMPARE(m_view->currentIndex().column(), 8);
    xinput::key(XK_d, Qt::AltModifier); // 数据
    xinput::key(XK_r);                  // 刷新数据
    QTRY_COMPARE(fact(QStringLiteral("cell 1!I3")), QStringLiteral("1080"));
    QCOMPARE(fact(QStringLiteral("cell 1!I6")), QStringLiteral("1480"));
    xinput::settle(150);
    xinput::shot(QStringLiteral("pivot-table"));
}

void TestPersonSimPivot::emptyReportLaidOutFromTheFieldList()
{
    using velmora::formula::PivotArea;
    // 完成 without 布局: the empty report with its drop areas on a new sheet.
    auto button = [](QDialog *d, const char *name) { return d->findChild<QPushButton *>(QLatin1String(name)); };
    const bool made = inDialog(
        "pivotDialog",
        [] {
            xinput::key(XK_d, Qt::AltModifier);
            xinput::key(XK_p);
        },
        [&](QDialog *d) {
            xinput::click(button(d, "pivotNext"));
            QTRY_VERIFY(d->windowTitle().endsWith(QStringLiteral("3 步骤之 2")));
            xinput::click(button(d, "pivotNext"));
            QTRY_VERIFY(button(d, "pivotFinish")->isEnabled());
            xinput::click(button(d, "pivotFinish"));
        });
    QVERIFY(made);
    QTRY_COMPARE(fact(QStringLiteral("pivot 1 1")), QStringLiteral("source=Sheet1!A1:E7;at=A3"));
    auto *tools = m_window->findChild<PivotTools *>();
    auto *fields = m_window->findChild<PivotFieldList *>();
    QVERIFY(tools && fields);
    QTRY_VERIFY(fields->isVisible());
    QVERIFY(tools->toolbar()->isVisible());
    QCOMPARE(fields->list()->count(), 5);
    xinput::settle(150);
    xinput::shot(QStringLiteral("pivot-empty-report"));

    // Each field dragged from the list onto its area on the sheet.
    auto field = [&](int column) { return fields->list()->viewport()->mapToGlobal(fields->fieldRect(column).center()); };
    const struct {
        int column;
        PivotArea area;
        const char *fact;
    } drops[] = {{0, PivotArea::Row, "source=Sheet1!A1:E7;row=A;at=A3"},
                 {1, PivotArea::Column, "source=Sheet1!A1:E7;row=A;col=B;at=A3"},
                 {2, PivotArea::Page, "source=Sheet1!A1:E7;page=C;row=A;col=B;at=A1"},
                 {3, PivotArea::Data, "source=Sheet1!A1:E7;page=C;row=A;col=B;data=D:sum;at=A1"}};
    for (const auto &d : drops) {
        const QPoint to = tools->zoneCentre(d.area);
        QVERIFY2(!to.isNull(), d.fact);
        xinput::drag(field(d.column), to, Qt::LeftButton);
        QTRY_COMPARE(fact(QStringLiteral("pivot 1 1")), QString::fromUtf8(d.fact));
    }
    const std::pair<const char *, const char *> cells[] = {{"A1", "产品"}, {"B1", "(全部)"}, {"A3", "求和项:销售额"}, {"B3", "季度"},
                                                           {"A4", "地区"}, {"A5", "北京"},   {"B5", "50"},             {"D8", "580"}};
    for (const auto &[at, text] : cells)
        QCOMPARE(fact(QStringLiteral("cell 1!") + QLatin1String(at)), QString::fromUtf8(text));
    xinput::settle(150);
    xinput::shot(QStringLiteral("pivot-field-list"));

    // The 季度 button dragged off the report takes the field away.
    xinput::drag(cell(2, 1), cell(12, 7), Qt::LeftButton);
    QTRY_COMPARE(fact(QStringLiteral("pivot 1 1")), QStringLiteral("source=Sheet1!A1:E7;page=C;row=A;data=D:sum;at=A1"));
    QCOMPARE(fact(QStringLiteral("cell 1!B3")), QString());
    // 添加到 puts the selected field on the area chosen beside it (行区域 first).
    xinput::click(fields->list()->viewport(), Qt::LeftButton, fields->fieldRect(4).center());
    QTRY_COMPARE(fields->list()->currentRow(), 4);
    xinput::click(fields->findChild<QPushButton *>(QStringLiteral("pivotAddTo")));
    QTRY_COMPARE(fact(QStringLiteral("pivot 1 1")), QStringLiteral("source=Sheet1!A1:E7;page=C;row=A,E;data=D:sum;at=A1"));
    // Closed, the field list stays away until the toolbar shows it again.
    xinput::click(fields->findChild<QWidget *>(QStringLiteral("pivotFieldListClose")));
    QTRY_VERIFY(!fields->isVisible());
    xinput::click(tools->toolbar()->findChild<QWidget *>(QStringLiteral("pivotFieldListButton")));
    QTRY_VERIFY(fields->isVisible());
}

void TestPersonSimPivot::toolbarRefreshesTheReport()
{
    QVERIFY(m_editor.run(QStringLiteral("pivot A1:E7 row=A data=D at=H1")));
    m_window->refresh();
    auto *tools = m_window->findChild<PivotTools *>();
    xinput::clickAt(cell(2, 8));
    QTRY_VERIFY(tools->toolbar()->isVisible());
    xinput::clickAt(cell(1, 3));
    QTRY_COMPARE(m_view->currentIndex().column(), 3);
    xinput::type(QStringLiteral("1000"));
    xinput::key(XK_Return);
    QTRY_COMPARE(fact(QStringLiteral("cell 1!D2")), QStringLiteral("1000"));
    QVERIFY(tools->toolbar()->isVisible()); // it stays when the active cell leaves the report
    xinput::clickAt(cell(2, 8));
    QTRY_COMPARE(m_view->currentIndex().column(), 8);
    QCOMPARE(fact(QStringLiteral("cell 1!I3")), QStringLiteral("180"));
    xinput::settle(150);
    xinput::shot(QStringLiteral("pivot-toolbar"));
    xinput::click(tools->toolbar()->findChild<QWidget *>(QStringLiteral("actionRefreshDataButton")));
    QTRY_COMPARE(fact(QStringLiteral("cell 1!I3")), QStringLiteral("1080"));
    QCOMPARE(fact(QStringLiteral("cell 1!I6")), QStringLiteral("1480"));
}

void TestPersonSimPivot::importAsksForTheDataSource()
{
    QString title;
    const bool asked = inDialog(
        "openDialog",
        [] {
            xinput::key(XK_d, Qt::AltModifier); // 数据
            xinput::key(XK_d);                  // 导入外部数据
            xinput::key(XK_d);                  // 导入数据
        },
        [&](QDialog *d) {
            title = d->windowTitle();
            xinput::key(XK_Escape);
        });
    QVERIFY(asked);
    QCOMPARE(title, QStringLiteral("选取数据源"));
}

void TestPersonSimPivot::finishAtStepOneMakesAnEmptyReport()
{
    // 完成 at once: the current region as an empty report on a new sheet.
    const bool made = inDialog(
        "pivotDialog",
        [] {
            xinput::key(XK_d, Qt::AltModifier);
            xinput::key(XK_p);
        },
        [&](QDialog *d) {
            QVERIFY(d->windowTitle().endsWith(QStringLiteral("3 步骤之 1")));
            auto *finish = d->findChild<QPushButton *>(QStringLiteral("pivotFinish"));
            QVERIFY(finish->isEnabled());
            xinput::click(finish);
        });
    QVERIFY(made);
    QTRY_COMPARE(fact(QStringLiteral("pivot 1 1")), QStringLiteral("source=Sheet1!A1:E7;at=A3"));
    QCOMPARE(fact(QStringLiteral("sheets")), QStringLiteral("4"));
}

void TestPersonSimPivot::stepTwoPicksOnTheSheetAndOptionsName()
{
    auto button = [](QDialog *d, const char *name) { return d->findChild<QPushButton *>(QLatin1String(name)); };
    const bool made = inDialog(
        "pivotDialog",
        [] {
            xinput::key(XK_d, Qt::AltModifier);
            xinput::key(XK_p);
        },
        [&](QDialog *d) {
            xinput::click(button(d, "pivotNext"));
            QTRY_VERIFY(d->windowTitle().endsWith(QStringLiteral("3 步骤之 2")));
            auto *picker = d->findChild<dialogs::RangePicker *>(QStringLiteral("pivotRangePicker"));
            QVERIFY(picker);
            QCOMPARE(picker->edit()->text(), QStringLiteral("Sheet1!$A$1:$E$7"));
            xinput::settle(150);
            xinput::shot(QStringLiteral("pivot-wizard-step2"));
            // Collapsed, the list is dragged on the sheet: 地区 … 销售额 only.
            xinput::click(picker->button());
            QTRY_VERIFY(picker->isCollapsed());
            xinput::settle(150);
            xinput::drag(cell(0, 0), cell(6, 3), Qt::LeftButton);
            QTRY_COMPARE(picker->edit()->text(), QStringLiteral("Sheet1!$A$1:$D$7"));
            xinput::click(picker->button());
            QTRY_VERIFY(!picker->isCollapsed());
            QTRY_VERIFY(button(d, "pivotNext")->isVisible());
            xinput::settle(150);
            xinput::click(button(d, "pivotNext"));
            QTRY_VERIFY(d->windowTitle().endsWith(QStringLiteral("3 步骤之 3")));
            // 选项: a name of its own, no 总计 line.
            const bool set = inDialog(
                "pivotOptionsDialog", [&] { xinput::click(button(d, "pivotOptions")); },
                [](QDialog *o) {
                    auto *name = o->findChild<QLineEdit *>(QStringLiteral("pivotOptionName"));
                    QCOMPARE(name->text(), QStringLiteral("数据透视表1"));
                    QTRY_VERIFY(name->hasFocus());
                    xinput::type(QStringLiteral("sales"));
                    QTRY_COMPARE(name->text(), QStringLiteral("sales"));
                    auto *columnTotals = o->findChild<QCheckBox *>(QStringLiteral("pivotColumnTotals"));
                    xinput::click(columnTotals, Qt::LeftButton, QPoint(8, columnTotals->height() / 2));
                    QTRY_VERIFY(!columnTotals->isChecked());
                    xinput::settle(100);
                    xinput::shot(QStringLiteral("pivot-options"));
                    xinput::click(o->findChild<QWidget *>(QStringLiteral("ok")));
                });
            QVERIFY(set);
            xinput::click(button(d, "pivotFinish"));
        });
    QVERIFY(made);
    QTRY_COMPARE(fact(QStringLiteral("pivot 1 1")), QStringLiteral("source=Sheet1!A1:D7;at=A3;name=sales;coltotals=0"));
}

void TestPersonSimPivot::toolbarHidesAndShowsDetail()
{
    // 地区 outside 产品 at H1: H3 is 北京, an outer item.
    QVERIFY(m_editor.run(QStringLiteral("pivot A1:E7 row=A,C data=D at=H1")));
    m_window->refresh();
    auto *tools = m_window->findChild<PivotTools *>();
    xinput::clickAt(cell(2, 7));
    QTRY_VERIFY(tools->toolbar()->isVisible());
    auto *hide = tools->toolbar()->findChild<QWidget *>(QStringLiteral("pivotHideDetailButton"));
    auto *show = tools->toolbar()->findChild<QWidget *>(QStringLiteral("pivotShowDetailButton"));
    QTRY_VERIFY(hide->isEnabled());
    xinput::click(hide);
    QTRY_COMPARE(fact(QStringLiteral("pivot 1 1")), QStringLiteral("source=Sheet1!A1:E7;row=A,C;data=D:sum;at=H1;collapsed=A:北京"));
    QCOMPARE(fact(QStringLiteral("cell 1!J3")), QStringLiteral("180"));
    QCOMPARE(fact(QStringLiteral("cell 1!H4")), QStringLiteral("广州"));
    xinput::settle(150);
    xinput::shot(QStringLiteral("pivot-detail-hidden"));
    xinput::click(show);
    QTRY_COMPARE(fact(QStringLiteral("pivot 1 1")), QStringLiteral("source=Sheet1!A1:E7;row=A,C;data=D:sum;at=H1"));
    QCOMPARE(fact(QStringLiteral("cell 1!I3")), QStringLiteral("甲"));
    // On an inner item (甲) there is no detail to hide.
    xinput::clickAt(cell(2, 8));
    QTRY_COMPARE(m_view->currentIndex().column(), 8);
    QTRY_VERIFY(!hide->isEnabled());
}

void TestPersonSimPivot::reportFormatFromTheGallery()
{
    QVERIFY(m_editor.run(QStringLiteral("pivot A1:E7 row=A col=B data=D at=H1")));
    m_window->refresh();
    auto *tools = m_window->findChild<PivotTools *>();
    xinput::clickAt(cell(3, 7));
    QTRY_VERIFY(tools->toolbar()->isVisible());
    const bool chosen = inDialog(
        "pivotFormatDialog", [&] { xinput::click(tools->toolbar()->findChild<QWidget *>(QStringLiteral("pivotFormatReportButton"))); },
        [](QDialog *g) {
            auto *list = g->findChild<QListWidget *>(QStringLiteral("pivotFormatGallery"));
            QCOMPARE(list->count(), 21);
            QCOMPARE(list->item(12)->text(), QStringLiteral("表3"));
            xinput::settle(150);
            xinput::shot(QStringLiteral("pivot-format-gallery"));
            list->scrollToItem(list->item(12));
            QTRY_VERIFY(list->viewport()->rect().contains(list->visualItemRect(list->item(12)).center()));
            xinput::click(list->viewport(), Qt::LeftButton, list->visualItemRect(list->item(12)).center());
            QTRY_COMPARE(list->currentRow(), 12);
            xinput::click(g->findChild<QWidget *>(QStringLiteral("ok")));
        });
    QVERIFY(chosen);
    QTRY_VERIFY(fact(QStringLiteral("pivot 1 1")).endsWith(QStringLiteral(";format=表3")));
    QVERIFY(m_editor.book().current().format(CellRef{1, 7}).bold); // the head row
    xinput::settle(150);
    xinput::shot(QStringLiteral("pivot-formatted"));
}

void TestPersonSimPivot::wizardAgainFromTheReportsMenu()
{
    QVERIFY(m_editor.run(QStringLiteral("pivot A1:E7 row=A data=D at=H1")));
    m_window->refresh();
    auto *tools = m_window->findChild<PivotTools *>();
    xinput::clickAt(cell(3, 7));
    QTRY_VERIFY(tools->toolbar()->isVisible());
    auto *menuButton = tools->toolbar()->findChild<QToolButton *>(QStringLiteral("pivotMenuButton"));
    auto *menu = menuButton->menu();
    QAction *wizard = nullptr;
    for (QAction *a : menu->actions())
        wizard = a->text().startsWith(QStringLiteral("数据透视表向导")) ? a : wizard;
    QVERIFY(wizard && wizard->isEnabled());
    const bool changed = inDialog(
        "pivotDialog",
        [&] {
            // The menu runs its own loop once the button is pressed: its entry is pressed from inside it.
            auto *poll = new QTimer(this);
            poll->setInterval(30);
            connect(poll, &QTimer::timeout, this, [&, poll] {
                if (!menu->isVisible())
                    return;
                poll->stop();
                poll->deleteLater();
                xinput::settle(100);
                xinput::clickAt(menu->mapToGlobal(menu->actionGeometry(wizard).center()));
            });
            poll->start();
            xinput::click(menuButton);
        },
        [&](QDialog *d) {
            // Step 3 at once, the report's place fixed.
            QVERIFY(d->windowTitle().endsWith(QStringLiteral("3 步骤之 3")));
            QVERIFY(!d->findChild<QWidget *>(QStringLiteral("pivotBack"))->isEnabled());
            QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("pivotLocation"))->text(), QStringLiteral("Sheet1!$H$1"));
            const bool laidOut = inDialog(
                "pivotLayoutDialog", [&] { xinput::click(d->findChild<QPushButton *>(QStringLiteral("pivotLayout"))); },
                [&](QDialog *l) {
                    auto *board = l->findChild<PivotLayoutBoard *>();
                    auto at = [board](QRect r) { return board->mapToGlobal(r.center()); };
                    QCOMPARE(board->pivot().rows, std::vector<int>{0});
                    xinput::drag(at(board->fieldButton(1)), at(board->areaRect(PivotLayoutBoard::Column)), Qt::LeftButton); // 季度
                    QTRY_COMPARE(board->pivot().columns, std::vector<int>{1});
                    xinput::click(l->findChild<QWidget *>(QStringLiteral("ok")));
                });
            QVERIFY(laidOut);
            xinput::click(d->findChild<QPushButton *>(QStringLiteral("pivotFinish")));
        });
    QVERIFY(changed);
    QTRY_COMPARE(fact(QStringLiteral("pivot 1 1")), QStringLiteral("source=Sheet1!A1:E7;row=A;col=B;data=D:sum;at=H1"));
    QCOMPARE(fact(QStringLiteral("cell 1!I1")), QStringLiteral("季度"));
}

void TestPersonSimPivot::chartFromTheToolbar()
{
    QVERIFY(m_editor.run(QStringLiteral("pivot A1:E7 row=A col=B data=D at=H1")));
    m_window->refresh();
    auto *tools = m_window->findChild<PivotTools *>();
    xinput::clickAt(cell(3, 8));
    QTRY_VERIFY(tools->toolbar()->isVisible());
    xinput::click(tools->toolbar()->findChild<QWidget *>(QStringLiteral("pivotChartButton")));
    QTRY_COMPARE(m_editor.book().current().name, QStringLiteral("Chart1"));
    QVERIFY(m_editor.book().current().chartSheet);
    QVERIFY(fact(QStringLiteral("chart 1 1")).contains(QStringLiteral("range=H2:J5")));
    xinput::settle(200);
    xinput::shot(QStringLiteral("pivot-chart"));
}

void TestPersonSimPivot::selectLabelsFromTheMenu()
{
    // Report at H1: 地区's items H3:H5 and 季度's I2:J2 are its labels (标志).
    QVERIFY(m_editor.run(QStringLiteral("pivot A1:E7 row=A col=B data=D at=H1")));
    m_window->refresh();
    auto *tools = m_window->findChild<PivotTools *>();
    xinput::clickAt(cell(3, 9));
    QTRY_VERIFY(tools->toolbar()->isVisible());
    auto *menuButton = tools->toolbar()->findChild<QToolButton *>(QStringLiteral("pivotMenuButton"));
    auto *menu = menuButton->menu();
    auto *select = menu->findChild<QMenu *>(QStringLiteral("pivotSelectMenu"));
    QVERIFY(select);
    // 选定 ▸ 标志 by the keyboard once the menu is up (it runs its own loop).
    auto *poll = new QTimer(this);
    poll->setInterval(30);
    int stage = 0;
    connect(poll, &QTimer::timeout, this, [&, poll] {
        if (stage == 0 && menu->isVisible()) {
            stage = 1;
            xinput::settle(100);
            xinput::key(XK_s);
        } else if (stage == 1 && select->isVisible()) {
            stage = 2;
            poll->stop();
            xinput::settle(100);
            xinput::key(XK_l);
        }
    });
    poll->start();
    xinput::click(menuButton);
    QTRY_COMPARE(stage, 2);
    QTRY_COMPARE(m_view->areas(), (QList<QRect>{QRect(QPoint(7, 2), QPoint(7, 5)), QRect(QPoint(8, 1), QPoint(10, 1))}));
    poll->deleteLater();
}

void TestPersonSimPivot::calculatedFieldFromTheMenu()
{
    QVERIFY(m_editor.run(QStringLiteral("pivot A1:E7 row=A data=D at=H1")));
    m_window->refresh();
    auto *tools = m_window->findChild<PivotTools *>();
    xinput::clickAt(cell(3, 8));
    QTRY_VERIFY(tools->toolbar()->isVisible());
    auto *menuButton = tools->toolbar()->findChild<QToolButton *>(QStringLiteral("pivotMenuButton"));
    auto *menu = menuButton->menu();
    auto *formulas = menu->findChild<QMenu *>(QStringLiteral("pivotFormulasMenu"));
    QVERIFY(formulas);
    const bool added = inDialog(
        "pivotCalcDialog",
        [&] {
            // 公式 ▸ 计算字段 by the keys once the menu is up (it runs its own loop). The dialog
            // then opens while the button's press is still held here, so it is answered by keys too.
            auto *poll = new QTimer(this);
            poll->setInterval(30);
            connect(poll, &QTimer::timeout, this, [this, poll, menu, formulas, stage = 0]() mutable {
                if (stage == 0 && menu->isVisible()) {
                    stage = 1;
                    xinput::settle(100);
                    xinput::key(XK_m);
                } else if (stage == 1 && formulas->isVisible()) {
                    poll->stop();
                    poll->deleteLater();
                    xinput::settle(100);
                    xinput::key(XK_f);
                }
            });
            poll->start();
            xinput::click(menuButton);
        },
        [](QDialog *c) {
            auto *formula = c->findChild<QLineEdit *>(QStringLiteral("pivotCalcFormula"));
            QTRY_VERIFY(formula->hasFocus());
            xinput::type(QStringLiteral("="));
            QTRY_COMPARE(formula->text(), QStringLiteral("="));
            // 销售额 from the field list (Alt+F, the arrows, 插入字段 Alt+E), then the rate typed.
            auto *fields = c->findChild<QListWidget *>(QStringLiteral("pivotCalcFields"));
            xinput::key(XK_f, Qt::AltModifier);
            QTRY_VERIFY(fields->hasFocus());
            while (fields->currentRow() < 3) {
                const int was = fields->currentRow();
                xinput::key(XK_Down);
                QTRY_VERIFY(fields->currentRow() != was);
            }
            QCOMPARE(fields->currentItem()->text(), QStringLiteral("销售额"));
            xinput::key(XK_e, Qt::AltModifier);
            QTRY_COMPARE(formula->text(), QStringLiteral("=销售额"));
            QTRY_VERIFY(formula->hasFocus());
            xinput::type(QStringLiteral("*0.1"));
            QTRY_COMPARE(formula->text(), QStringLiteral("=销售额*0.1"));
            xinput::settle(100);
            xinput::shot(QStringLiteral("pivot-calc-field"));
            xinput::key(XK_a, Qt::AltModifier); // 添加
            QTRY_VERIFY(c->findChild<QPushButton *>(QStringLiteral("pivotCalcDelete"))->isEnabled());
            xinput::key(XK_Return); // 确定
        });
    QVERIFY(added);
    QTRY_COMPARE(fact(QStringLiteral("pivot 1 1")), QStringLiteral("source=Sheet1!A1:E7;row=A;data=D:sum,字段1:sum;at=H1;calc=字段1:=销售额*0.1"));
    QCOMPARE(fact(QStringLiteral("cell 1!J4")), QStringLiteral("18")); // 北京's 180 at 0.1
}

QTEST_MAIN(TestPersonSimPivot)
#include "test_person_sim_pivot.moc"
