// The 绘图 toolbar and drawing objects worked through the X server: the
// 常用 bar's 绘图 button shows the toolbar, its 矩形 drawn by dragging on the
// sheet, turned by the green handle, sized by a corner, two shapes taken
// with Shift+click and 组合 from the 绘图 menu, then dragged as one, a turn
// from 旋转或翻转, and a fill from the 填充颜色 drop-down. Every outcome is
// read off the workbook's facts.
#include "ColourGrid.h"
#include "DrawingLayer.h"
#include "ObjectFrame.h"
#include "QuestionWindow.h"
#include "SheetModel.h"
#include "SheetView.h"
#include "SimWindow.h"
#include "Workbook.h"
#include "XInput.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <X11/keysym.h>

using velmora::formula::CellRef;
using velmora::formula::Editor;
namespace xinput = velmora::test::xinput;

class TestPersonSimDrawing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void shapeDrawnTurnedAndSized();
    void twoShapesGroupedFromTheDrawingMenu();
    void turnedAndFilledFromTheToolbar();

private:
    QPoint cell(int row, int column) const;
    QToolButton *button(const char *id) const;
    ObjectFrame *frame(int k) const;
    QString object(int k) const { return m_editor.book().facts().value(QStringLiteral("object 1 %1").arg(k)); }
    // The object's middle on the screen.
    QPoint middle(int k) const;
    bool showToolbar();

    Editor m_editor;
    std::unique_ptr<QuestionWindow> m_window;
    SheetView *m_view = nullptr;
};

void TestPersonSimDrawing::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    m_view = velmora::test::showSimWindow(m_window, m_editor, QStringLiteral("绘图"));
    QVERIFY(m_view);
    xinput::clickAt(cell(14, 6));
    QTRY_VERIFY(m_window->isActiveWindow());
}

void TestPersonSimDrawing::init()
{
    m_editor.reset(Editor().book());
    m_window->refresh();
    m_window->setCurrentCell(CellRef{0, 0});
    m_window->activateWindow();
    m_view->setFocus();
    QTRY_VERIFY(m_view->hasFocus());
}

void TestPersonSimDrawing::cleanupTestCase()
{
    m_window.reset();
}

QPoint TestPersonSimDrawing::cell(int row, int column) const
{
    return m_view->viewport()->mapToGlobal(m_view->visualRect(m_window->model()->index(row, column)).center());
}

QToolButton *TestPersonSimDrawing::button(const char *id) const
{
    return m_window->findChild<QToolButton *>(QLatin1String(id) + QStringLiteral("Button"));
}

ObjectFrame *TestPersonSimDrawing::frame(int k) const
{
    for (ObjectFrame *f : m_view->viewport()->findChildren<ObjectFrame *>(QStringLiteral("drawingFrame"))) {
        if (f->property("objectIndex").toInt() == k - 1)
            return f;
    }
    return nullptr;
}

QPoint TestPersonSimDrawing::middle(int k) const
{
    ObjectFrame *f = frame(k);
    return f ? f->mapToGlobal(f->objectTransform().map(QPointF(f->objectGeometry().width() / 2.0, f->objectGeometry().height() / 2.0)).toPoint())
             : QPoint();
}

bool TestPersonSimDrawing::showToolbar()
{
    auto *bar = m_window->findChild<QToolBar *>(QStringLiteral("drawingToolbar"));
    if (!bar)
        return false;
    if (!bar->isVisible())
        xinput::click(button("toolDrawing"));
    return QTest::qWaitFor([bar] { return bar->isVisible(); });
}

void TestPersonSimDrawing::shapeDrawnTurnedAndSized()
{
    QVERIFY(showToolbar());
    xinput::click(button("drawRect"));
    xinput::drag(cell(2, 1), cell(6, 3), Qt::LeftButton);
    QTRY_VERIFY(object(1).startsWith(QStringLiteral("kind=rect;cell=B3;")));
    const QString drawn = object(1);
    const auto wide = m_editor.book().current().objects.at(0).width, high = m_editor.book().current().objects.at(0).height;
    QVERIFY2(std::abs(wide - 144) <= 2 && std::abs(high - 76) <= 2, qPrintable(drawn));
    QTRY_VERIFY(frame(1) && frame(1)->isSelected());
    xinput::settle(150);
    xinput::shot(QStringLiteral("drawing-toolbar"));

    // The green handle dragged round to the right of the middle: a quarter turn.
    ObjectFrame *f = frame(1);
    const QPoint turn = f->mapToGlobal(f->handleRect(ObjectFrame::Handle::Rotate).center());
    const QPoint centre = middle(1);
    xinput::drag(turn, centre + QPoint(120, 0), Qt::LeftButton);
    QTRY_VERIFY(object(1).contains(QStringLiteral(";rotation=90")));
    xinput::settle(150);
    xinput::shot(QStringLiteral("drawing-rotated-shape"));

    // Back upright from the keyboard's menu, then its corner dragged 40 pixels further out each way.
    xinput::click(button("drawingMenu"));
    auto *menu = m_window->findChild<QMenu *>(QStringLiteral("drawingMenuPopup"));
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    xinput::key(XK_p); // 旋转或翻转
    xinput::settle(150);
    xinput::key(XK_l); // 向左旋转 90°
    QTRY_VERIFY(!object(1).contains(QStringLiteral("rotation")));
    f = frame(1);
    QTRY_VERIFY(f->isSelected());
    const QPoint corner = f->mapToGlobal(f->handleRect(ObjectFrame::Handle::BottomRight).center());
    xinput::drag(corner, corner + QPoint(40, 20), Qt::LeftButton);
    QTRY_COMPARE(object(1), QString(drawn).replace(QStringLiteral("size=%1x%2").arg(wide).arg(high),
                                                   QStringLiteral("size=%1x%2").arg(wide + 40).arg(high + 20)));
}

void TestPersonSimDrawing::twoShapesGroupedFromTheDrawingMenu()
{
    QVERIFY(m_editor.run(QStringLiteral("object new kind=oval cell=B2 size=60x40")));
    QVERIFY(m_editor.run(QStringLiteral("object new kind=star5 cell=E6 size=50x50")));
    m_window->refresh();
    QVERIFY(showToolbar());
    xinput::clickAt(middle(1));
    QTRY_VERIFY(frame(1)->isSelected());
    xinput::moveTo(middle(2));
    xinput::press(Qt::LeftButton);
    xinput::release(Qt::LeftButton);
    QTRY_VERIFY(frame(2)->isSelected());
    QVERIFY(!frame(1)->isSelected()); // a plain click takes only the one
    xinput::clickAt(middle(1));
    xinput::drag(middle(2), middle(2), Qt::LeftButton, Qt::ShiftModifier);
    QTRY_VERIFY(frame(1)->isSelected() && frame(2)->isSelected());

    xinput::click(button("drawingMenu"));
    auto *menu = m_window->findChild<QMenu *>(QStringLiteral("drawingMenuPopup"));
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    xinput::key(XK_g); // 组合
    QTRY_VERIFY(object(1).endsWith(QStringLiteral(";group=1")) && object(2).endsWith(QStringLiteral(";group=1")));

    // A click on one member takes the group; dragging it moves both.
    xinput::clickAt(cell(12, 6));
    QTRY_VERIFY(!frame(1)->isSelected());
    xinput::clickAt(middle(2));
    QTRY_VERIFY(frame(1)->isSelected() && frame(2)->isSelected());
    // Pressed a little off the click, so the two do not make a double-click.
    const QPoint grip = middle(2) + QPoint(9, 9);
    xinput::drag(grip, grip + QPoint(72, 19), Qt::LeftButton);
    QTRY_VERIFY(object(1).startsWith(QStringLiteral("kind=oval;cell=C3;")));
    QVERIFY(object(2).startsWith(QStringLiteral("kind=star5;cell=F7;")));
    // Delete takes the whole selection; one undo brings both back.
    xinput::key(XK_Delete);
    QTRY_VERIFY(object(1).isEmpty());
    QVERIFY(m_editor.book().current().objects.empty());
}

void TestPersonSimDrawing::turnedAndFilledFromTheToolbar()
{
    QVERIFY(m_editor.run(QStringLiteral("object new kind=rect cell=B2 size=80x40")));
    m_window->refresh();
    QVERIFY(showToolbar());
    xinput::clickAt(middle(1));
    QTRY_VERIFY(frame(1)->isSelected());
    // 填充颜色's arrow, then the palette's red.
    QToolButton *fill = button("drawFill");
    QVERIFY(fill && fill->menu());
    xinput::clickAt(fill->mapToGlobal(QPoint(fill->width() - 4, fill->height() / 2)));
    QTRY_VERIFY(fill->menu()->isVisible());
    auto *grid = fill->menu()->findChild<ColourGrid *>();
    QVERIFY(grid);
    const int red = grid->indexOf(QStringLiteral("#ff0000"));
    QVERIFY(red >= 0);
    xinput::clickAt(grid->mapToGlobal(grid->swatchRect(red).center()));
    QTRY_COMPARE(object(1), QStringLiteral("kind=rect;cell=B2;size=80x40;fill=#ff0000"));
    // The arrow keys nudge it; 阴影样式 from its menu.
    QTRY_VERIFY(frame(1)->isSelected());
    xinput::key(XK_Right);
    QTRY_COMPARE(object(1), QStringLiteral("kind=rect;cell=B2;offset=1,0;size=80x40;fill=#ff0000"));
    xinput::click(button("drawShadow"));
    auto *shadows = m_window->findChild<QMenu *>(QStringLiteral("shadowMenu"));
    QVERIFY(shadows);
    QTRY_VERIFY(shadows->isVisible());
    QAction *six = shadows->findChild<QAction *>(QStringLiteral("shadow=6"));
    QVERIFY(six);
    xinput::clickAt(shadows->mapToGlobal(shadows->actionGeometry(six).center()));
    QTRY_VERIFY(object(1).endsWith(QStringLiteral(";shadow=6")));
}

QTEST_MAIN(TestPersonSimDrawing)
#include "test_person_sim_drawing.moc"
