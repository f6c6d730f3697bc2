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

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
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

private:
    QPoint cell(int row, int column) const;
    QString fact(const QString &key) const { return m_editor.book().facts().value(key); }
    // Runs `presses` on the modal dialog called `name` once it is up, while
    // `open` (keys or clicks that open it) goes through the server.
    bool inDialog(const char *name, const std::function<void()> &open, const std::function<void(QDialog *)> &presses);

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
    xinput::clickAt(cell(0, 0));
    QTRY_COMPARE(m_view->currentIndex().row(), 0);
}

void TestPersonSimPivot::cleanupTestCase()
{
    m_window.reset();
}

QPoint TestPersonSimPivot::cell(int row, int column) const
{
    return m_view->viewport()->mapToGlobal(m_view->visualRect(m_window->model()->index(row, column)).center());
}

bool TestPersonSimPivot::inDialog(const char *name, const std::function<void()> &open, const std::function<void(QDialog *)> &presses)
{
    bool done = false;
    auto *poll = new QTimer(this);
    poll->setInterval(30);
    // The dialog runs its own loop: the presses start from inside it.
    connect(poll, &QTimer::timeout, this, [&, poll] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!d || d->objectName() != QLatin1String(name) || !d->isVisible())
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
    const bool ok = QTest::qWaitFor([&] {
        const QWidget *modal = QApplication::activeModalWidget();
        return done && (!modal || modal->objectName() != QLatin1String(name));
    }, 20000);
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
            QCOMPARE(d->findChild<QLineEdit *>(QStringLiteral("pivotRange"))->text(), QStringLiteral("Sheet1!A1:E7"));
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

QTEST_MAIN(TestPersonSimPivot)
#include "test_person_sim_pivot.moc"
