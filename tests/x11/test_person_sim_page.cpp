// 页面设置, 自定义页眉, 打印, 打印预览 and 分页预览 worked as a candidate works
// them, through the X server: menus by their letters, controls clicked at
// their places, margin and break lines dragged with the mouse. The outcome
// is read off the workbook's facts.
#include "PrintPreview.h"
#include "QuestionWindow.h"
#include "SheetModel.h"
#include "SheetView.h"
#include "Workbook.h"
#include "SimWindow.h"
#include "XInput.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <X11/keysym.h>

#include <functional>

using velmora::formula::CellRef;
using velmora::formula::Editor;
namespace xinput = velmora::test::xinput;

namespace {

// Runs `work` on the next modal dialog named `name` once it is up (inside
// its own loop, where the presses must happen); true once it ran through.
class WhenDialog {
public:
    WhenDialog(const char *name, std::function<void(QDialog *)> work) : m_name(QLatin1String(name)), m_work(std::move(work))
    {
        m_timer.setInterval(30);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // 页面设置 is up without being modal (its range pickers select on the sheet): found by name.
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!d && w->objectName() == m_name && w->isVisible())
                    d = qobject_cast<QDialog *>(w);
            }
            if (!d || d->objectName() != m_name || !d->isVisible())
                return;
            m_timer.stop();
            m_work(d);
            m_done = true;
            if (d->isVisible() && QTest::currentTestFailed())
                d->reject(); // a failed press must not leave the dialog waiting
        });
        m_timer.start();
    }
    bool done() const { return m_done; }

private:
    QString m_name;
    std::function<void(QDialog *)> m_work;
    QTimer m_timer;
    bool m_done = false;
};

template <typename T>
T *child(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no %s", name);
    return found;
}

void clickChild(QWidget *parent, const char *name)
{
    if (auto *w = child<QWidget>(parent, name))
        xinput::click(w);
}

// Clicks into a spin box, selects what it holds and types `text`.
void typeInto(QWidget *parent, const char *name, const QString &text)
{
    auto *box = child<QAbstractSpinBox>(parent, name);
    if (!box)
        return;
    xinput::click(box, Qt::LeftButton, QPoint(box->width() / 3, box->height() / 2));
    QTRY_VERIFY(box->hasFocus());
    xinput::key(XK_a, Qt::ControlModifier);
    xinput::type(text);
    xinput::settle();
}

void openTab(QDialog *d, const QString &label)
{
    auto *tabs = child<QTabWidget>(d, "tabs");
    QTabBar *bar = tabs->tabBar();
    for (int i = 0; i < bar->count(); ++i) {
        if (bar->tabText(i) == label) {
            xinput::click(bar, Qt::LeftButton, bar->tabRect(i).center());
            QTRY_COMPARE(tabs->currentIndex(), i);
            return;
        }
    }
    QFAIL("no such tab");
}

void drag(QPoint from, QPoint to)
{
    xinput::moveTo(from);
    xinput::settle(30);
    xinput::press(Qt::LeftButton);
    for (int i = 1; i <= 6; ++i) {
        xinput::moveTo(from + (to - from) * i / 6);
        xinput::settle(15);
    }
    xinput::release(Qt::LeftButton);
    xinput::settle();
}

} // namespace

class TestPersonSimPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void pageSetupTabsAnswer();
    void customHeaderWithThePageButton();
    void customHeaderFontButtonWritesCodes();
    void previewTurnsPagesAndDragsAMargin();
    void breakPreviewDragsABreak();
    void printPagesTwoToThreeTwice();
    void insertMenuPutsAndRemovesABreak();
    void rangeBoxesCollapseToPickOnTheSheet_data();
    void rangeBoxesCollapseToPickOnTheSheet();

private:
    QPoint cell(int row, int column) const;
    QString fact(const QString &key) const { return m_editor.book().facts().value(key); }
    void menu(unsigned letter, unsigned item);

    Editor m_editor;
    std::unique_ptr<QuestionWindow> m_window;
    SheetView *m_view = nullptr;
};

void TestPersonSimPage::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    m_view = velmora::test::showSimWindow(m_window, m_editor, QStringLiteral("页面设置与打印"));
    QVERIFY(m_view);
    xinput::clickAt(m_view->viewport()->mapToGlobal(QPoint(300, 200)));
    QTRY_VERIFY(m_window->isActiveWindow());
}

void TestPersonSimPage::init()
{
    // 120 rows of a list: three pages of A4 at 100%.
    Editor fresh;
    fresh.run(QStringLiteral("enter A1 姓名"));
    fresh.run(QStringLiteral("enter B1 成绩"));
    for (int r = 2; r <= 120; ++r) {
        fresh.run(QStringLiteral("enter A%1 学生%1").arg(r));
        fresh.run(QStringLiteral("enter B%1 %2").arg(r).arg(50 + r % 50));
    }
    m_editor.reset(fresh.book());
    m_window->refresh();
    m_window->setCurrentCell(CellRef{0, 0});
    m_window->activateWindow();
    m_view->setFocus();
    QTRY_VERIFY(m_view->hasFocus());
}

void TestPersonSimPage::cleanupTestCase()
{
    m_window.reset();
}

void TestPersonSimPage::menu(unsigned letter, unsigned item)
{
    xinput::key(letter, Qt::AltModifier);
    xinput::settle(120);
    xinput::key(item);
}

void TestPersonSimPage::pageSetupTabsAnswer()
{
    WhenDialog setup("pageSetupDialog", [](QDialog *d) {
        QVERIFY(QTest::qWaitForWindowExposed(d));
        clickChild(d, "landscape");
        clickChild(d, "byFit");
        typeInto(d, "fitTall", QStringLiteral("2"));
        xinput::shot(QStringLiteral("page-setup-page"));
        openTab(d, QStringLiteral("页边距"));
        clickChild(d, "centerH");
        xinput::shot(QStringLiteral("page-setup-margins"));
        openTab(d, QStringLiteral("页眉/页脚"));
        xinput::shot(QStringLiteral("page-setup-header"));
        openTab(d, QStringLiteral("工作表"));
        clickChild(d, "gridlines");
        clickChild(d, "overThenDown");
        xinput::shot(QStringLiteral("page-setup-sheet"));
        clickChild(d, "ok");
    });
    menu(XK_f, XK_u); // 文件 → 页面设置
    QTRY_VERIFY_WITH_TIMEOUT(setup.done(), 15000);
    QTRY_COMPARE(fact(QStringLiteral("page 1 orientation")), QStringLiteral("landscape"));
    QCOMPARE(fact(QStringLiteral("page 1 fit")), QStringLiteral("1x2"));
    QCOMPARE(fact(QStringLiteral("page 1 center")), QStringLiteral("h"));
    QCOMPARE(fact(QStringLiteral("page 1 gridlines")), QStringLiteral("1"));
    QCOMPARE(fact(QStringLiteral("page 1 order")), QStringLiteral("over"));
    // Nothing else changed: the margins and the header stay as they were.
    QCOMPARE(fact(QStringLiteral("page 1 margins")), QString());
    QCOMPARE(fact(QStringLiteral("page 1 header")), QString());
}

void TestPersonSimPage::customHeaderWithThePageButton()
{
    WhenDialog custom("customHeader", [](QDialog *d) {
        QVERIFY(QTest::qWaitForWindowExposed(d));
        auto *left = child<QPlainTextEdit>(d, "left");
        xinput::click(left);
        QTRY_VERIFY(left->hasFocus());
        xinput::type(QStringLiteral("P"));
        clickChild(d, "pageNumber");
        auto *right = child<QPlainTextEdit>(d, "right");
        xinput::click(right);
        QTRY_VERIFY(right->hasFocus());
        clickChild(d, "sheetName");
        QTRY_COMPARE(left->toPlainText(), QStringLiteral("P&[页码]"));
        xinput::shot(QStringLiteral("page-custom-header"));
        clickChild(d, "ok");
    });
    WhenDialog setup("pageSetupDialog", [&custom](QDialog *d) {
        QVERIFY(QTest::qWaitForWindowExposed(d));
        openTab(d, QStringLiteral("页眉/页脚"));
        clickChild(d, "customHeader");
        QTRY_VERIFY_WITH_TIMEOUT(custom.done(), 10000);
        xinput::shot(QStringLiteral("page-header-preview"));
        clickChild(d, "ok");
    });
    menu(XK_f, XK_u);
    QTRY_VERIFY_WITH_TIMEOUT(setup.done(), 20000);
    QTRY_COMPARE(fact(QStringLiteral("page 1 header-left")), QStringLiteral("P&[页码]"));
    QCOMPARE(fact(QStringLiteral("page 1 header-right")), QStringLiteral("&[标签]"));
    QCOMPARE(fact(QStringLiteral("page 1 header")), QString());
}

void TestPersonSimPage::customHeaderFontButtonWritesCodes()
{
    // The centre section's word selected, then 字体: 加粗, 14 → codes before it.
    auto pickItem = [](QDialog *d, const char *list, const QString &text) {
        auto *l = child<QListWidget>(d, list);
        const auto found = l->findItems(text, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        l->scrollToItem(found.first());
        xinput::settle();
        xinput::click(l->viewport(), Qt::LeftButton, l->visualItemRect(found.first()).center());
        QTRY_COMPARE(l->currentItem()->text(), text);
    };
    WhenDialog font("headerFont", [&pickItem](QDialog *d) {
        QVERIFY(QTest::qWaitForWindowExposed(d));
        pickItem(d, "styles", QStringLiteral("加粗"));
        pickItem(d, "sizes", QStringLiteral("14"));
        xinput::shot(QStringLiteral("page-header-font"));
        clickChild(d, "ok");
    });
    WhenDialog custom("customHeader", [&font](QDialog *d) {
        QVERIFY(QTest::qWaitForWindowExposed(d));
        auto *centre = child<QPlainTextEdit>(d, "centre");
        xinput::click(centre);
        QTRY_VERIFY(centre->hasFocus());
        xinput::type(QStringLiteral("Q3"));
        xinput::key(XK_a, Qt::ControlModifier);
        clickChild(d, "font");
        QTRY_VERIFY_WITH_TIMEOUT(font.done(), 10000);
        QTRY_COMPARE(centre->toPlainText(), QStringLiteral("&\"宋体,加粗\"&14Q3"));
        clickChild(d, "ok");
    });
    WhenDialog setup("pageSetupDialog", [&custom](QDialog *d) {
        QVERIFY(QTest::qWaitForWindowExposed(d));
        openTab(d, QStringLiteral("页眉/页脚"));
        clickChild(d, "customHeader");
        QTRY_VERIFY_WITH_TIMEOUT(custom.done(), 15000);
        clickChild(d, "ok");
    });
    menu(XK_f, XK_u);
    QTRY_VERIFY_WITH_TIMEOUT(setup.done(), 25000);
    QTRY_COMPARE(fact(QStringLiteral("page 1 header")), QStringLiteral("&\"宋体,加粗\"&14Q3"));
}

void TestPersonSimPage::previewTurnsPagesAndDragsAMargin()
{
    menu(XK_f, XK_v); // 文件 → 打印预览
    PrintPreview *preview = nullptr;
    QTRY_VERIFY((preview = m_window->findChild<PrintPreview *>()) != nullptr && preview->isVisible());
    auto *status = m_window->findChild<QLabel *>(QStringLiteral("status"));
    QTRY_COMPARE(status->text(), QStringLiteral("预览: 第 1 页，共 3 页"));
    QVERIFY(!m_view->isVisible());
    xinput::shot(QStringLiteral("page-preview"));
    clickChild(preview, "next");
    QTRY_COMPARE(status->text(), QStringLiteral("预览: 第 2 页，共 3 页"));
    xinput::key(XK_Next); // Page Down
    QTRY_COMPARE(preview->page(), 2);
    QVERIFY(!preview->button("next")->isEnabled());
    clickChild(preview, "previous");
    QTRY_COMPARE(preview->page(), 1);

    // 页边距: the left margin line dragged right by about 1 cm.
    clickChild(preview, "margins");
    QTRY_VERIFY(preview->marginsShown());
    PreviewPage *page = preview->canvas();
    const double cm = page->pixelsPerCm();
    QVERIFY(cm > 5);
    const int x = page->marginLine(2);
    const int y = page->paperRect().center().y();
    xinput::shot(QStringLiteral("page-preview-margins"));
    drag(page->mapToGlobal(QPoint(x, y)), page->mapToGlobal(QPoint(x + int(cm + 0.5), y)));
    QTRY_VERIFY(!fact(QStringLiteral("page 1 margins")).isEmpty());
    const QStringList m = fact(QStringLiteral("page 1 margins")).split(u',');
    QCOMPARE(m.size(), 4);
    QCOMPARE(m[0], QStringLiteral("2.5"));
    QVERIFY2(std::abs(m[2].toDouble() - 2.9) <= 0.15, qPrintable(m[2]));
    QCOMPARE(m[3], QStringLiteral("1.9"));
    // The preview stays, on the same page, and the handles are at the new margin.
    QTRY_VERIFY(std::abs(page->marginLine(2) - (x + int(cm + 0.5))) <= 2);
    QCOMPARE(preview->page(), 1);

    // A click on the page toggles 缩放.
    clickChild(preview, "margins");
    QTRY_VERIFY(!preview->marginsShown());
    xinput::clickAt(page->mapToGlobal(page->paperRect().center()));
    QTRY_VERIFY(preview->zoomed());
    clickChild(preview, "zoom");
    QTRY_VERIFY(!preview->zoomed());

    clickChild(preview, "close");
    QTRY_VERIFY(m_window->findChild<PrintPreview *>() == nullptr);
    QTRY_VERIFY(m_view->isVisible());
}

void TestPersonSimPage::breakPreviewDragsABreak()
{
    WhenDialog welcome("breakPreviewWelcome", [](QDialog *d) {
        QVERIFY(QTest::qWaitForWindowExposed(d));
        xinput::shot(QStringLiteral("page-break-welcome"));
        clickChild(d, "ok");
    });
    menu(XK_v, XK_p); // 视图 → 分页预览
    QTRY_VERIFY_WITH_TIMEOUT(welcome.done(), 10000);
    QTRY_VERIFY(m_view->breakPreview());
    xinput::settle(100);
    xinput::shot(QStringLiteral("page-break-preview"));

    // The automatic break above row 50 (dashed) dragged up to row 42 becomes a manual one there.
    const auto layout = velmora::formula::layoutPages(m_editor.book().current());
    QCOMPARE(layout.rowStarts.at(1), 49);
    auto rowTop = [this](int row) {
        return m_view->viewport()->mapToGlobal(m_view->visualRect(m_window->model()->index(row, 1)).topLeft());
    };
    m_window->setCurrentCell(CellRef{55, 0}); // rows 42 to 50 in sight
    QTRY_VERIFY(m_view->viewport()->rect().contains(m_view->viewport()->mapFromGlobal(rowTop(41))));
    QTRY_VERIFY(m_view->viewport()->rect().contains(m_view->viewport()->mapFromGlobal(rowTop(49))));
    xinput::settle(100);
    drag(rowTop(49) + QPoint(20, 0), rowTop(41) + QPoint(20, 0));
    QTRY_COMPARE(fact(QStringLiteral("page 1 breaks")), QStringLiteral("42"));

    // Dragged again the manual break moves; 普通 ends the preview.
    drag(rowTop(41) + QPoint(20, 0), rowTop(45) + QPoint(20, 0));
    QTRY_COMPARE(fact(QStringLiteral("page 1 breaks")), QStringLiteral("46"));
    xinput::shot(QStringLiteral("page-break-moved"));
    menu(XK_v, XK_n); // 视图 → 普通
    QTRY_VERIFY(!m_view->breakPreview());
}

void TestPersonSimPage::printPagesTwoToThreeTwice()
{
    WhenDialog print("printDialog", [](QDialog *d) {
        QVERIFY(QTest::qWaitForWindowExposed(d));
        typeInto(d, "from", QStringLiteral("2"));
        typeInto(d, "to", QStringLiteral("3"));
        typeInto(d, "copies", QStringLiteral("2"));
        QTRY_VERIFY(child<QWidget>(d, "pages")->property("checked").toBool());
        xinput::shot(QStringLiteral("page-print"));
        clickChild(d, "ok");
    });
    menu(XK_f, XK_p); // 文件 → 打印
    QTRY_VERIFY_WITH_TIMEOUT(print.done(), 15000);
    QTRY_COMPARE(fact(QStringLiteral("print 1")), QStringLiteral("what=sheet;pages=2-3;copies=2;collate=1"));
}

void TestPersonSimPage::insertMenuPutsAndRemovesABreak()
{
    m_window->setCurrentCell(CellRef{29, 1}); // B30
    menu(XK_i, XK_b); // 插入 → 分页符
    QTRY_COMPARE(fact(QStringLiteral("page 1 breaks")), QStringLiteral("30"));
    QCOMPARE(fact(QStringLiteral("page 1 colbreaks")), QStringLiteral("B"));
    // Beside the break the same entry reads 删除分页符 and takes it away.
    xinput::key(XK_i, Qt::AltModifier);
    QMenu *insert = m_window->findChild<QMenu *>(QStringLiteral("menuInsert"));
    QTRY_VERIFY(insert && insert->isVisible());
    bool offered = false;
    for (QAction *a : insert->actions())
        offered = offered || a->text() == QStringLiteral("删除分页符(&B)");
    QVERIFY(offered);
    xinput::shot(QStringLiteral("page-insert-menu"));
    xinput::key(XK_b);
    QTRY_COMPARE(fact(QStringLiteral("page 1 breaks")), QString());
    QCOMPARE(fact(QStringLiteral("page 1 colbreaks")), QString());
}


QPoint TestPersonSimPage::cell(int row, int column) const
{
    return m_view->viewport()->mapToGlobal(m_view->visualRect(m_window->model()->index(row, column)).center());
}

void TestPersonSimPage::rangeBoxesCollapseToPickOnTheSheet_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QPoint>("from"); // column, row
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("outline");
    QTest::addColumn<bool>("byEnter"); // restored by Enter, else by the button
    QTest::addColumn<QString>("fact");
    QTest::addColumn<QString>("value");
    QTest::newRow("打印区域, a block") << "printArea" << "pickPrintArea" << QPoint(0, 1) << QPoint(1, 5) << "$A$2:$B$6"
                                   << QRect(0, 1, 2, 5) << true << "page 1 printarea" << "A2:B6";
    QTest::newRow("顶端标题行, whole rows") << "titleRows" << "pickTitleRows" << QPoint(1, 0) << QPoint(0, 1) << "$1:$2"
                                      << QRect(0, 0, 256, 2) << false << "page 1 titlerows" << "$1:$2";
    QTest::newRow("左端标题列, whole columns") << "titleColumns" << "pickTitleColumns" << QPoint(0, 2) << QPoint(0, 4) << "$A:$A"
                                       << QRect(0, 0, 1, 65536) << true << "page 1 titlecols" << "$A:$A";
}

void TestPersonSimPage::rangeBoxesCollapseToPickOnTheSheet()
{
    QFETCH(QString, box);
    QFETCH(QString, button);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QString, text);
    QFETCH(QRect, outline);
    QFETCH(bool, byEnter);
    QFETCH(QString, fact);
    QFETCH(QString, value);
    const QByteArray buttonName = button.toLatin1();
    WhenDialog setup("pageSetupDialog", [&](QDialog *d) {
        QVERIFY(QTest::qWaitForWindowExposed(d));
        openTab(d, QStringLiteral("工作表"));
        auto *tabs = child<QTabWidget>(d, "tabs");
        auto *edit = d->findChild<QLineEdit *>(box);
        const QRect full = d->geometry();
        clickChild(d, buttonName.constData());
        // Shrunk to its title bar and the box; the rest of the dialog is gone.
        QTRY_VERIFY(!tabs->isVisible());
        QVERIFY(edit->isVisible());
        QTRY_VERIFY(d->height() < 80);
        const QPoint a = cell(from.y(), from.x());
        const QPoint b = cell(to.y(), to.x());
        const QRect cells = QRect(a, b).normalized().adjusted(-30, -30, 30, 30);
        if (d->frameGeometry().intersects(cells)) {
            d->move(d->x(), cells.bottom() + 60); // moved off the cells, as a person would
            xinput::settle(150);
        }
        xinput::shot(QStringLiteral("page-setup-collapsed"));
        xinput::drag(a, b, Qt::LeftButton);
        QTRY_COMPARE(edit->text(), text);
        QTRY_COMPARE(m_view->marquee(), outline);
        // Nothing on the sheet was selected or typed into by the drag.
        QCOMPARE(m_view->selectionBlock(), QRect(0, 0, 1, 1));
        xinput::shot(QStringLiteral("page-setup-picked"));
        if (byEnter) {
            QTRY_VERIFY(edit->hasFocus());
            xinput::key(XK_Return);
        } else {
            clickChild(d, buttonName.constData());
        }
        QTRY_VERIFY(tabs->isVisible());
        QTRY_COMPARE(d->size(), full.size());
        QCOMPARE(edit->text(), text); // restored with the reference in its box
        clickChild(d, "ok");
    });
    menu(XK_f, XK_u); // 文件 → 页面设置
    QTRY_VERIFY_WITH_TIMEOUT(setup.done(), 15000);
    QTRY_COMPARE(this->fact(fact), value);
    QCOMPARE(m_view->marquee(), QRect());
}

QTEST_MAIN(TestPersonSimPage)
#include "test_person_sim_page.moc"
