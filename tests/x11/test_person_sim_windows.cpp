// 窗口 and the files a candidate reopens, through the X server: 新建窗口
// (Book1:1 and Book1:2, an entry typed in one shown in the other), 重排窗口's
// 平铺 placing the two side by side on the screen, 隐藏 and 取消隐藏 from the
// menu, a file opened from the recently used list at 文件's foot (its
// 修改权限密码 answered with 只读, so 保存 says the book is read-only), and
// 移动或复制工作表 into another open book. Under openbox too.
#include "QuestionWindow.h"
#include "SheetModel.h"
#include "SheetTabs.h"
#include "SheetView.h"
#include "SimWindow.h"
#include "Workbook.h"
#include "XInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <X11/keysym.h>

#include <functional>

using velmora::formula::CellRef;
using velmora::formula::Editor;
namespace xinput = velmora::test::xinput;

class TestPersonSimWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void newWindowThenTiled();
    void hideAndUnhide();
    void recentFileOpenedReadOnly();
    void moveSheetToAnotherBook();

private:
    // The window's menu `menu` opened by a click on its title, and `item` clicked.
    void choose(QuestionWindow *window, const char *menu, const char *item);
    // The dialogs run their own loop: `presses` works the dialog `name` from
    // inside it once `open` has brought it up; it is closed afterwards.
    void withDialog(const char *name, const std::function<void()> &open, const std::function<void(QWidget *)> &presses);
    QuestionWindow *other() const;
    QString fact(const QString &key) const { return m_editor.book().facts().value(key); }

    Editor m_editor;
    std::unique_ptr<QuestionWindow> m_window;
    SheetView *m_view = nullptr;
};

void TestPersonSimWindows::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    m_view = velmora::test::showSimWindow(m_window, m_editor, QStringLiteral("窗口的操作"));
    QVERIFY(m_view);
    m_window->activateWindow();
    QTRY_VERIFY(m_window->isActiveWindow());
}

void TestPersonSimWindows::init()
{
    Editor fresh;
    for (const char *step : {"enter A1 姓名", "enter B1 成绩", "folder D:\\成绩", "file D:\\成绩\\期末.xls workbook modify=k1",
                             "infile D:\\成绩\\期末.xls enter A1 期末", "recent D:\\成绩\\期中.xls",
                             "recent D:\\成绩\\期末.xls"})
        QVERIFY2(fresh.run(QString::fromUtf8(step)), step);
    m_editor.reset(fresh.book());
    m_window->refresh();
    m_window->setGeometry(QRect(QPoint(0, 0), QSize(817, 639)));
    m_window->activateWindow();
    m_view->setFocus();
    QTRY_VERIFY(m_window->isActiveWindow());
}

void TestPersonSimWindows::cleanup()
{
    // The other windows go; the question's stays for the next row.
    for (QuestionWindow *w : QuestionWindow::openWindows()) {
        if (w != m_window.get())
            w->close();
    }
    QTRY_COMPARE(QuestionWindow::openWindows().size(), 1);
}

void TestPersonSimWindows::cleanupTestCase()
{
    m_window.reset();
}

QuestionWindow *TestPersonSimWindows::other() const
{
    for (QuestionWindow *w : QuestionWindow::openWindows()) {
        if (w != m_window.get())
            return w;
    }
    return nullptr;
}

void TestPersonSimWindows::choose(QuestionWindow *window, const char *menuName, const char *item)
{
    auto *bar = window->findChild<QMenuBar *>();
    auto *menu = window->findChild<QMenu *>(QLatin1String(menuName));
    QVERIFY(bar && menu);
    // Brought to the front, as a click on its title bar would.
    window->raise();
    window->activateWindow();
    QTRY_VERIFY(window->isActiveWindow());
    // A window manager may still be giving the window the keyboard: the click waits for it.
    xinput::settle(200);
    xinput::click(bar, Qt::LeftButton, bar->actionGeometry(menu->menuAction()).center());
    QTRY_VERIFY(menu->isVisible());
    QAction *chosen = nullptr;
    QTRY_VERIFY([&] {
        for (QAction *a : menu->actions()) {
            if (a->objectName() == QLatin1String(item))
                chosen = a;
        }
        return chosen != nullptr;
    }());
    QVERIFY2(chosen->isEnabled(), item);
    xinput::settle();
    xinput::clickAt(menu->mapToGlobal(menu->actionGeometry(chosen).center()));
    QTRY_VERIFY(!menu->isVisible());
}

void TestPersonSimWindows::withDialog(const char *name, const std::function<void()> &open,
                                      const std::function<void(QWidget *)> &presses)
{
    bool ran = false;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        QWidget *d = QApplication::activeModalWidget();
        if (ran || !d || d->objectName() != QLatin1String(name) || !d->isActiveWindow())
            return;
        poll.stop();
        ran = true;
        xinput::settle();
        presses(d);
        if (auto *dialog = qobject_cast<QDialog *>(d); dialog && dialog->isVisible())
            dialog->reject();
    });
    poll.start();
    open();
    QTRY_VERIFY2(ran, name);
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void TestPersonSimWindows::newWindowThenTiled()
{
    choose(m_window.get(), "menuWindow", "actionNewWindow");
    QTRY_COMPARE(QuestionWindow::openWindows().size(), 2);
    QuestionWindow *second = other();
    QTRY_VERIFY(second->isVisible());
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Book1:1"));
    QCOMPARE(second->windowTitle(), QStringLiteral("Book1:2"));
    QCOMPARE(fact("view windows"), QStringLiteral("2"));
    // An entry typed in the second window is the book's, shown in the first too.
    auto *view2 = second->findChild<SheetView *>(QStringLiteral("sheet"));
    second->activateWindow();
    QTRY_VERIFY(second->isActiveWindow());
    xinput::clickAt(view2->viewport()->mapToGlobal(view2->visualRect(second->model()->index(2, 0)).center()));
    xinput::type(QStringLiteral("张伟"));
    xinput::key(XK_Return);
    QTRY_COMPARE(m_editor.book().current().cells.input(CellRef{2, 0}), QStringLiteral("张伟"));
    QCOMPARE(m_window->model()->index(2, 0).data().toString(), QStringLiteral("张伟"));
    // The window list names both, the active one checked.
    auto *menu = second->findChild<QMenu *>(QStringLiteral("menuWindow"));
    emit menu->aboutToShow();
    QAction *first = menu->findChild<QAction *>(QStringLiteral("windowEntry1"));
    QAction *secondEntry = menu->findChild<QAction *>(QStringLiteral("windowEntry2"));
    QVERIFY(first && secondEntry);
    QCOMPARE(first->text(), QStringLiteral("&1 Book1:1"));
    QVERIFY(secondEntry->isChecked() && !first->isChecked());

    withDialog("arrangeDialog", [&] { choose(second, "menuWindow", "actionArrange"); }, [](QWidget *d) {
        auto *tiled = d->findChild<QRadioButton *>(QStringLiteral("tiled"));
        xinput::click(tiled, Qt::LeftButton, QPoint(8, tiled->height() / 2));
        QTRY_VERIFY(tiled->isChecked());
        xinput::shot(QStringLiteral("windows-arrange"));
        xinput::key(XK_Return);
    });
    QTRY_COMPARE(fact("view arrange"), QStringLiteral("tiled"));
    // Side by side over the screen, the active window at the left.
    const QRect area = m_window->screen()->availableGeometry();
    QTRY_VERIFY(std::abs(second->frameGeometry().left() - area.left()) <= 2);
    QTRY_VERIFY(std::abs(m_window->frameGeometry().right() - area.right()) <= 2);
    QVERIFY(second->frameGeometry().right() < m_window->frameGeometry().left() + 2);
    QVERIFY(std::abs(second->frameGeometry().top() - area.top()) <= 2);
    QVERIFY(std::abs(m_window->frameGeometry().bottom() - area.bottom()) <= 2);
    // Drawn in their new places before the picture is taken.
    second->repaint();
    m_window->repaint();
    xinput::shot(QStringLiteral("windows-tiled"));
    // Closing the second window leaves one.
    second->close();
    QTRY_COMPARE(QuestionWindow::openWindows().size(), 1);
    QCOMPARE(fact("view windows"), QString());
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Book1"));
}

void TestPersonSimWindows::hideAndUnhide()
{
    choose(m_window.get(), "menuWindow", "actionNewWindow");
    QTRY_COMPARE(QuestionWindow::openWindows().size(), 2);
    QuestionWindow *second = other();
    QTRY_VERIFY(second->isVisible());
    choose(second, "menuWindow", "actionHideWindow");
    QTRY_VERIFY(!second->isVisible());
    QCOMPARE(fact("view hiddenwindows"), QStringLiteral("2"));
    // 取消隐藏 lists the hidden window; Enter shows it again.
    withDialog("unhideWindowDialog", [&] { choose(m_window.get(), "menuWindow", "actionUnhideWindow"); }, [](QWidget *d) {
        auto *list = d->findChild<QListWidget *>(QStringLiteral("windows"));
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Book1:2"));
        xinput::key(XK_Return);
    });
    QTRY_VERIFY(second->isVisible());
    QCOMPARE(fact("view hiddenwindows"), QString());
    // The question's own window hidden keeps its menus: the book goes, a grey frame stays.
    second->close();
    QTRY_COMPARE(QuestionWindow::openWindows().size(), 1);
    choose(m_window.get(), "menuWindow", "actionHideWindow");
    QTRY_COMPARE(fact("view hiddenwindows"), QStringLiteral("1"));
    auto *grey = m_window->findChild<QWidget *>(QStringLiteral("noBook"));
    QTRY_VERIFY(grey && grey->isVisible());
    QVERIFY(!m_view->isEnabled());
    withDialog("unhideWindowDialog", [&] { choose(m_window.get(), "menuWindow", "actionUnhideWindow"); }, [](QWidget *d) {
        auto *list = d->findChild<QListWidget *>(QStringLiteral("windows"));
        QCOMPARE(list->item(0)->text(), QStringLiteral("Book1"));
        xinput::click(d->findChild<QPushButton *>(QStringLiteral("ok")));
    });
    QTRY_VERIFY(!grey->isVisible());
    QVERIFY(m_view->isEnabled());
    QCOMPARE(fact("view hiddenwindows"), QString());
}

void TestPersonSimWindows::recentFileOpenedReadOnly()
{
    auto *fileMenu = m_window->findChild<QMenu *>(QStringLiteral("menuFile"));
    // 最近使用的文件列表: one entry when the option says one.
    QVERIFY(m_editor.run(QStringLiteral("option recentcount 1")));
    emit fileMenu->aboutToShow();
    QVERIFY(fileMenu->findChild<QAction *>(QStringLiteral("recentFile1")));
    QVERIFY(!fileMenu->findChild<QAction *>(QStringLiteral("recentFile2")));
    QVERIFY(m_editor.run(QStringLiteral("option recentcount 4")));
    // The newest first, numbered.
    emit fileMenu->aboutToShow();
    QCOMPARE(fileMenu->findChild<QAction *>(QStringLiteral("recentFile1"))->text(), QStringLiteral("&1 D:\\成绩\\期末.xls"));
    QCOMPARE(fileMenu->findChild<QAction *>(QStringLiteral("recentFile2"))->text(), QStringLiteral("&2 D:\\成绩\\期中.xls"));
    // Above the line over 退出, as Excel lists them.
    const QList<QAction *> entries = fileMenu->actions();
    QCOMPARE(entries.last()->objectName(), QStringLiteral("fileExit"));
    QVERIFY(entries.at(entries.size() - 2)->isSeparator());
    QCOMPARE(entries.at(entries.size() - 3)->objectName(), QStringLiteral("recentFile2"));
    withDialog("writePasswordDialog", [&] { choose(m_window.get(), "menuFile", "recentFile1"); }, [](QWidget *d) {
        xinput::shot(QStringLiteral("windows-write-password"));
        xinput::click(d->findChild<QPushButton *>(QStringLiteral("readOnly")));
    });
    QTRY_COMPARE(QuestionWindow::openWindows().size(), 2);
    QuestionWindow *opened = other();
    QTRY_VERIFY(opened->isVisible());
    QCOMPARE(opened->windowTitle(), QStringLiteral("期末.xls  [只读]"));
    QCOMPARE(opened->model()->index(0, 0).data().toString(), QStringLiteral("期末"));
    // 保存 says it is read-only; 取消 leaves the file as it was.
    withDialog("readOnlyMessage", [&] {
        opened->activateWindow();
        QTRY_VERIFY(opened->isActiveWindow());
        xinput::key(XK_s, Qt::ControlModifier);
    }, [](QWidget *box) {
        QVERIFY(qobject_cast<QMessageBox *>(box)->text().contains(QStringLiteral("只读文件")));
        xinput::key(XK_Escape);
    });
    QCOMPARE(fact("file D:\\成绩\\期末.xls cell 1!A1"), QStringLiteral("期末"));
    // The list now has the file at its top once.
    QCOMPARE(m_editor.book().disk().recent().first(), QStringLiteral("D:\\成绩\\期末.xls"));
    QCOMPARE(m_editor.book().disk().recent().size(), 2);
}

void TestPersonSimWindows::moveSheetToAnotherBook()
{
    choose(m_window.get(), "menuFile", "actionNew");
    QTRY_COMPARE(QuestionWindow::openWindows().size(), 2);
    QuestionWindow *book2 = other();
    QTRY_VERIFY(book2->isVisible());
    auto *tabs2 = book2->findChild<SheetTabs *>();
    // A copy of Sheet1 into Book2, before its Sheet1: the name there is taken, so "Sheet1 (2)".
    withDialog("moveCopyDialog", [&] { choose(m_window.get(), "menuEdit", "actionMoveSheet"); }, [](QWidget *d) {
        auto *combo = d->findChild<QComboBox *>(QStringLiteral("book"));
        QCOMPARE(combo->currentText(), QStringLiteral("Book1"));
        xinput::key(XK_t, Qt::AltModifier);
        QTRY_VERIFY(combo->hasFocus());
        xinput::key(XK_Down);
        QTRY_COMPARE(combo->currentText(), QStringLiteral("Book2"));
        auto *list = d->findChild<QListWidget *>(QStringLiteral("before"));
        QTRY_COMPARE(list->count(), 4);
        auto *copy = d->findChild<QCheckBox *>(QStringLiteral("copy"));
        xinput::click(copy, Qt::LeftButton, QPoint(8, copy->height() / 2));
        QTRY_VERIFY(copy->isChecked());
        xinput::shot(QStringLiteral("windows-move-copy"));
        xinput::key(XK_Return);
    });
    QTRY_COMPARE(tabs2->count(), 4);
    QCOMPARE(tabs2->tabText(0), QStringLiteral("Sheet1 (2)"));
    QCOMPARE(book2->model()->index(0, 0).data().toString(), QStringLiteral("姓名"));
    QCOMPARE(m_editor.book().sheetCount(), 3);
    // Sheet2 moved to (新工作簿): a Book3 of that sheet alone, and Book1 without it.
    QVERIFY(m_editor.run(QStringLiteral("activate Sheet2")));
    m_window->refresh();
    withDialog("moveCopyDialog", [&] { choose(m_window.get(), "menuEdit", "actionMoveSheet"); }, [](QWidget *d) {
        xinput::key(XK_t, Qt::AltModifier);
        auto *combo = d->findChild<QComboBox *>(QStringLiteral("book"));
        QTRY_VERIFY(combo->hasFocus());
        xinput::key(XK_End);
        QTRY_COMPARE(combo->currentText(), QStringLiteral("(新工作簿)"));
        xinput::key(XK_Return);
    });
    QTRY_COMPARE(QuestionWindow::openWindows().size(), 3);
    QuestionWindow *book3 = QuestionWindow::openWindows().last();
    QTRY_COMPARE(book3->windowTitle(), QStringLiteral("Book3"));
    auto *tabs3 = book3->findChild<SheetTabs *>();
    QCOMPARE(tabs3->count(), 1);
    QCOMPARE(tabs3->tabText(0), QStringLiteral("Sheet2"));
    QCOMPARE(m_editor.book().sheetCount(), 2);
    QCOMPARE(m_editor.book().indexOf(QStringLiteral("Sheet2")), -1);
}

QTEST_MAIN(TestPersonSimWindows)
#include "test_person_sim_windows.moc"
