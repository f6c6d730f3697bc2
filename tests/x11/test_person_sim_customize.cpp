// 视图→工具栏 and 工具→自定义 as a candidate works them, through the X
// server: a bar ticked in the 工具栏 tab, a command dragged from the 命令 tab
// onto 常用, a new bar made by 新建 and given a command, a button dragged off
// 格式 while the dialog is open, 大图标 in 选项, and 视图→工具栏→绘图 by
// keyboard. Each ends in what the window shows and the workbook's facts;
// under openbox too.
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
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <functional>

#include <X11/keysym.h>

using velmora::formula::CellRef;
using velmora::formula::Editor;
namespace xinput = velmora::test::xinput;

class TestPersonSimCustomize : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void barTickedInTheToolbarTab();
    void commandDraggedOntoStandard();
    void newBarGetsACommand();
    void buttonDraggedOffFormatting();
    void largeIconsFromTheOptionsTab();
    void drawingBarByKeyboard();
    void toolbarMenuOpensCustomize();

private:
    // 工具→自定义 by its keys, open beside the window with the keyboard.
    QDialog *openCustomize();
    void showTab(QDialog *d, int index);
    QListWidgetItem *item(QListWidget *list, const QString &text) const;
    QPoint onScreen(QListWidget *list, QListWidgetItem *item, int x = -1) const;
    QString fact(const QString &key) const { return m_editor.book().facts().value(key); }
    QToolBar *bar(const char *name) const { return m_window->findChild<QToolBar *>(QString::fromUtf8(name)); }

    Editor m_editor;
    std::unique_ptr<QuestionWindow> m_window;
    SheetView *m_view = nullptr;
};

void TestPersonSimCustomize::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    m_view = velmora::test::showSimWindow(m_window, m_editor, QStringLiteral("工具栏与自定义"));
    QVERIFY(m_view);
    xinput::clickAt(velmora::test::simCellOnScreen(*m_window, m_view, 14, 6));
    QTRY_VERIFY(m_window->isActiveWindow());
}

void TestPersonSimCustomize::init()
{
    if (auto *d = m_window->findChild<QDialog *>(QStringLiteral("customizeDialog")))
        d->close();
    QVERIFY(velmora::test::restartSimWindow(*m_window, m_editor, m_view, {QStringLiteral("enter A1 姓名")}));
}

void TestPersonSimCustomize::cleanupTestCase()
{
    m_window.reset();
}

QDialog *TestPersonSimCustomize::openCustomize()
{
    xinput::key(XK_t, Qt::AltModifier);
    xinput::key(XK_c);
    QDialog *d = nullptr;
    if (!QTest::qWaitFor([&] {
            d = m_window->findChild<QDialog *>(QStringLiteral("customizeDialog"));
            return d && d->isVisible() && d->isActiveWindow();
        }))
        return nullptr;
    if (!QTest::qWaitForWindowExposed(d))
        return nullptr;
    xinput::settle();
    return d;
}

void TestPersonSimCustomize::showTab(QDialog *d, int index)
{
    auto *tabs = d->findChild<QTabWidget *>(QStringLiteral("customizeTabs"));
    xinput::clickAt(tabs->tabBar()->mapToGlobal(tabs->tabBar()->tabRect(index).center()));
    QTRY_COMPARE(tabs->currentIndex(), index);
}

QListWidgetItem *TestPersonSimCustomize::item(QListWidget *list, const QString &text) const
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

QPoint TestPersonSimCustomize::onScreen(QListWidget *list, QListWidgetItem *it, int x) const
{
    list->scrollToItem(it);
    const QRect r = list->visualItemRect(it);
    return list->viewport()->mapToGlobal(QPoint(x < 0 ? r.center().x() : r.left() + x, r.center().y()));
}

void TestPersonSimCustomize::barTickedInTheToolbarTab()
{
    QDialog *d = openCustomize();
    QVERIFY(d);
    xinput::shot(QStringLiteral("customize-toolbars"));
    auto *bars = d->findChild<QListWidget *>(QStringLiteral("customizeBars"));
    QListWidgetItem *drawing = item(bars, QStringLiteral("绘图"));
    QVERIFY(drawing);
    QCOMPARE(drawing->checkState(), Qt::Unchecked);
    // The box at the line's left.
    xinput::clickAt(onScreen(bars, drawing, 9));
    QTRY_COMPARE(fact(QStringLiteral("view bar 绘图")), QStringLiteral("shown"));
    QTRY_VERIFY(bar("drawingToolbar")->isVisible());
    QVERIFY(m_window->findChild<QAction *>(QStringLiteral("toolbarDrawing"))->isChecked());
    // And off again by the keyboard (a second click there would be a double click): nothing left to say.
    xinput::clickAt(onScreen(bars, item(bars, QStringLiteral("绘图")), 60));
    QTRY_COMPARE(bars->currentItem(), item(bars, QStringLiteral("绘图")));
    xinput::key(XK_space);
    QTRY_VERIFY(!bar("drawingToolbar")->isVisible());
    QCOMPARE(fact(QStringLiteral("view bar 绘图")), QString());
    // 保护, a small bar of its own, floats over the sheet.
    QListWidgetItem *protection = item(bars, QStringLiteral("保护"));
    xinput::clickAt(onScreen(bars, protection, 9));
    QTRY_COMPARE(fact(QStringLiteral("view bar 保护")), QStringLiteral("shown"));
    QToolBar *floating = bar("bar_保护");
    QVERIFY(floating);
    QTRY_VERIFY(floating->isVisible());
    QVERIFY(floating->findChild<QToolButton *>(QStringLiteral("actionProtectSheetButton")));
}

void TestPersonSimCustomize::commandDraggedOntoStandard()
{
    QDialog *d = openCustomize();
    QVERIFY(d);
    showTab(d, 1);
    auto *categories = d->findChild<QListWidget *>(QStringLiteral("customizeCategories"));
    auto *commands = d->findChild<QListWidget *>(QStringLiteral("customizeCommands"));
    xinput::clickAt(onScreen(categories, item(categories, QStringLiteral("数据"))));
    QListWidgetItem *sort = nullptr;
    QTRY_VERIFY((sort = item(commands, QStringLiteral("排序"))));
    xinput::shot(QStringLiteral("customize-commands"));
    // Let go on 复制's left half: 排序 goes before it.
    QToolButton *copy = m_window->findChild<QToolButton *>(QStringLiteral("actionCopyButton"));
    QVERIFY(copy);
    xinput::drag(onScreen(commands, sort), copy->mapToGlobal(QPoint(3, copy->height() / 2)), Qt::LeftButton);
    QTRY_COMPARE(fact(QStringLiteral("view bar 常用 added")), QStringLiteral("actionSort"));
    QToolButton *added = nullptr;
    QTRY_VERIFY((added = m_window->findChild<QToolButton *>(QStringLiteral("actionSortButton"))));
    QTRY_VERIFY(added->isVisible());
    QVERIFY(added->x() < copy->x());
    QCOMPARE(added->parentWidget(), bar("standardToolbar"));
    // Dropped on the sheet: no bar there, nothing changes.
    QListWidgetItem *filter = item(commands, QStringLiteral("排序"));
    xinput::drag(onScreen(commands, filter), velmora::test::simCellOnScreen(*m_window, m_view, 6, 3), Qt::LeftButton);
    xinput::settle(200);
    QCOMPARE(fact(QStringLiteral("view bar 常用 added")), QStringLiteral("actionSort"));
}

void TestPersonSimCustomize::newBarGetsACommand()
{
    QDialog *d = openCustomize();
    QVERIFY(d);
    // The dialog comes back on the page it was left at.
    showTab(d, 0);
    // 新建 asks the name in a box of its own, 自定义 1 offered.
    bool named = false;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *ask = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (named || !ask || ask->objectName() != QLatin1String("textDialog") || !ask->isActiveWindow())
            return;
        poll.stop();
        named = true;
        auto *name = ask->findChild<QLineEdit *>(QStringLiteral("value"));
        QCOMPARE(name->text(), QStringLiteral("自定义 1"));
        xinput::settle();
        xinput::type(QStringLiteral("mine"));
        QTRY_COMPARE(name->text(), QStringLiteral("mine"));
        xinput::key(XK_Return);
    });
    poll.start();
    xinput::click(d->findChild<QPushButton *>(QStringLiteral("customizeNew")));
    QTRY_VERIFY(named);
    QTRY_COMPARE(fact(QStringLiteral("view bar mine new")), QStringLiteral("1"));
    QToolBar *mine = nullptr;
    QTRY_VERIFY((mine = bar("bar_mine")) && mine->isVisible());
    auto *bars = d->findChild<QListWidget *>(QStringLiteral("customizeBars"));
    QTRY_VERIFY(item(bars, QStringLiteral("mine")) && item(bars, QStringLiteral("mine"))->checkState() == Qt::Checked);
    // 复制 from 编辑 onto the empty bar.
    showTab(d, 1);
    auto *categories = d->findChild<QListWidget *>(QStringLiteral("customizeCategories"));
    auto *commands = d->findChild<QListWidget *>(QStringLiteral("customizeCommands"));
    xinput::clickAt(onScreen(categories, item(categories, QStringLiteral("编辑"))));
    QListWidgetItem *copy = nullptr;
    QTRY_VERIFY((copy = item(commands, QStringLiteral("复制"))));
    xinput::drag(onScreen(commands, copy), mine->mapToGlobal(mine->rect().center()), Qt::LeftButton);
    QTRY_COMPARE(fact(QStringLiteral("view bar mine added")), QStringLiteral("actionCopy"));
    QTRY_VERIFY(mine->findChild<QToolButton *>(QStringLiteral("actionCopyButton")));
    xinput::shot(QStringLiteral("customize-new-bar"));
}

void TestPersonSimCustomize::buttonDraggedOffFormatting()
{
    QToolButton *merge = m_window->findChild<QToolButton *>(QStringLiteral("toolMergeButton"));
    QVERIFY(merge);
    QDialog *d = openCustomize();
    QVERIFY(d);
    // Dragged onto the sheet: taken off its bar, and the cells stay unmerged.
    xinput::drag(merge->mapToGlobal(merge->rect().center()), velmora::test::simCellOnScreen(*m_window, m_view, 8, 2),
                 Qt::LeftButton);
    QTRY_COMPARE(fact(QStringLiteral("view bar 格式 removed")), QStringLiteral("toolMerge"));
    QTRY_VERIFY(!m_window->findChild<QToolButton *>(QStringLiteral("toolMergeButton")));
    QCOMPARE(fact(QStringLiteral("merge 1!A1")), QString());
    // 重新设置 brings it back, after its question.
    showTab(d, 0);
    auto *bars = d->findChild<QListWidget *>(QStringLiteral("customizeBars"));
    xinput::clickAt(onScreen(bars, item(bars, QStringLiteral("格式"))));
    bool asked = false;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (asked || !box || box->objectName() != QLatin1String("customizeConfirm") || !box->isActiveWindow())
            return;
        poll.stop();
        asked = true;
        xinput::settle();
        xinput::key(XK_Return);
    });
    poll.start();
    xinput::click(d->findChild<QPushButton *>(QStringLiteral("customizeReset")));
    QTRY_VERIFY(asked);
    QTRY_COMPARE(fact(QStringLiteral("view bar 格式 removed")), QString());
    QTRY_VERIFY(m_window->findChild<QToolButton *>(QStringLiteral("toolMergeButton")));
    // With the dialog closed the button works again, and is not picked up.
    xinput::click(d->findChild<QPushButton *>(QStringLiteral("customizeClose")));
    QTRY_VERIFY(!d->isVisible());
}

void TestPersonSimCustomize::largeIconsFromTheOptionsTab()
{
    QDialog *d = openCustomize();
    QVERIFY(d);
    showTab(d, 2);
    xinput::shot(QStringLiteral("customize-options"));
    auto *large = d->findChild<QAbstractButton *>(QStringLiteral("option_largeicons"));
    QVERIFY(large);
    xinput::click(large, Qt::LeftButton, QPoint(8, large->height() / 2));
    QTRY_COMPARE(fact(QStringLiteral("option largeicons")), QStringLiteral("1"));
    QTRY_COMPARE(bar("standardToolbar")->iconSize(), QSize(24, 24));
    auto *rows = d->findChild<QAbstractButton *>(QStringLiteral("option_tworows"));
    QVERIFY(rows->isChecked());
    xinput::click(rows, Qt::LeftButton, QPoint(8, rows->height() / 2));
    QTRY_COMPARE(fact(QStringLiteral("option tworows")), QStringLiteral("0"));
    // One row: 格式 beside 常用.
    QTRY_COMPARE(bar("formattingToolbar")->y(), bar("standardToolbar")->y());
    xinput::shot(QStringLiteral("customize-one-row"));
}

void TestPersonSimCustomize::drawingBarByKeyboard()
{
    // Alt, V opens 视图; T its 工具栏; D 绘图.
    xinput::key(XK_v, Qt::AltModifier);
    xinput::key(XK_t);
    QMenu *list = nullptr;
    QTRY_VERIFY((list = m_window->findChild<QMenu *>(QStringLiteral("menuToolbars"))) && list->isVisible());
    xinput::shot(QStringLiteral("customize-view-toolbars"));
    xinput::key(XK_d);
    QTRY_COMPARE(fact(QStringLiteral("view bar 绘图")), QStringLiteral("shown"));
    QTRY_VERIFY(bar("drawingToolbar")->isVisible());
    // The 常用 bar's 绘图 button shows it pressed, and takes it away.
    QToolButton *button = m_window->findChild<QToolButton *>(QStringLiteral("toolDrawingButton"));
    QVERIFY(button && button->isChecked());
    xinput::click(button);
    QTRY_VERIFY(!bar("drawingToolbar")->isVisible());
    QCOMPARE(fact(QStringLiteral("view bar 绘图")), QString());
}

void TestPersonSimCustomize::toolbarMenuOpensCustomize()
{
    // A right click on the 格式 bar past its last button: the list of toolbars, 自定义... at its foot.
    QToolBar *formatting = bar("formattingToolbar");
    xinput::clickAt(formatting->mapToGlobal(QPoint(formatting->width() - 6, formatting->height() / 2)), Qt::RightButton);
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = m_window->findChild<QMenu *>(QStringLiteral("toolbarMenu"))) && menu->isVisible());
    QAction *customize = nullptr;
    for (QAction *a : menu->actions()) {
        if (a->objectName() == QLatin1String("customizeToolbars"))
            customize = a;
    }
    QVERIFY(customize);
    QVERIFY(menu->actions().constFirst()->isChecked()); // 常用
    xinput::clickAt(menu->mapToGlobal(menu->actionGeometry(customize).center()));
    QDialog *d = nullptr;
    QTRY_VERIFY((d = m_window->findChild<QDialog *>(QStringLiteral("customizeDialog"))) && d->isVisible());
}

QTEST_MAIN(TestPersonSimCustomize)
#include "test_person_sim_customize.moc"
