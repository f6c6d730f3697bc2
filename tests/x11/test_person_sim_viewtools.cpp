// The window's own views and 工具's looking aids as a candidate works them,
// through the X server: split panes that scroll apart (the split box
// dragged in, each pane's scroll bar pressed, a bar dragged and dragged
// away). Each ends in what the panes show and the workbook's facts; under
// openbox too.
#include "QuestionWindow.h"
#include "SheetModel.h"
#include "SheetView.h"
#include "Workbook.h"
#include "SimWindow.h"
#include "XInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QScrollBar>
#include <QtTest>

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

private:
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

QTEST_MAIN(TestPersonSimViewTools)
#include "test_person_sim_viewtools.moc"
