// Pictures as a candidate works them, through the X server: 插入→图片→来自文件
// by the keyboard's menu path, 我的电脑 on the places bar and the folders
// opened in the list, 视图→缩略图, the picture double-clicked; then the 图片
// toolbar's 增加亮度 and 颜色→灰度; and 格式→工作表→背景 with the same
// dialog, after which the menu offers 删除背景. Every outcome is read off the
// workbook's facts.
#include "DrawingLayer.h"
#include "ObjectFrame.h"
#include "OrgChartView.h"
#include "QuestionWindow.h"
#include "SheetModel.h"
#include "SheetView.h"
#include "SimWindow.h"
#include "Workbook.h"
#include "XInput.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <X11/keysym.h>

#include <functional>
#include <memory>

using velmora::formula::CellRef;
using velmora::formula::Editor;
namespace xinput = velmora::test::xinput;

namespace {

// Presses made in a dialog once it is up and active: looked for from a timer,
// since the test's own code waits while the dialog runs its loop.
void whenShown(const QString &name, const std::function<void(QWidget *)> &presses, int triesLeft = 250)
{
    QTimer::singleShot(40, [=] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w->objectName() != name || !w->isVisible()) {
            if (triesLeft > 0)
                whenShown(name, presses, triesLeft - 1);
            return;
        }
        // A press that missed leaves the dialog open: it is closed in the end, and the test sees why.
        if (auto *d = qobject_cast<QDialog *>(w))
            QTimer::singleShot(20000, d, [d] { d->reject(); });
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            return;
        xinput::settle(150); // mapped and placed before the first press
        presses(w);
    });
}

template <typename T>
T *child(QWidget *d, const char *name)
{
    T *found = d->findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no %s in %s", name, qPrintable(d->objectName()));
    return found;
}

// An entry of the dialog's file list double-clicked, as a folder is opened or a file taken.
void openItem(QWidget *d, const QString &text)
{
    auto *list = child<QListWidget>(d, "files");
    if (!QTest::qWaitFor([&] { return !list->findItems(text, Qt::MatchStartsWith).isEmpty(); }))
        return;
    QListWidgetItem *item = list->findItems(text, Qt::MatchStartsWith).first();
    const QPoint at = list->visualItemRect(item).center();
    xinput::moveTo(xinput::screenPoint(list->viewport(), at));
    xinput::press(Qt::LeftButton);
    xinput::release(Qt::LeftButton);
    xinput::press(Qt::LeftButton);
    xinput::release(Qt::LeftButton);
}

// 我的电脑, then 本地磁盘 (D:) and 图片 opened from the list.
void toPictures(QWidget *d)
{
    xinput::click(child<QToolButton>(d, "place3"));
    openItem(d, QStringLiteral("本地磁盘 (D:)"));
    openItem(d, QStringLiteral("图片"));
    QTRY_COMPARE(child<QComboBox>(d, "location")->currentData().toString(), QStringLiteral("D:\\图片"));
}

} // namespace

class TestPersonSimPictures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void pictureInsertedFromTheDialogAndChangedByItsToolbar();
    void backgroundSetAndDeleted();
    void formatDialogsPictureAndSizeTabs();
    void clipArtFromTheTaskPane();
    void linkToAFileOfTheDisk();
    void croppedByItsHandlesThenTransparentAndCompressed();
    void orgChartFromTheGalleryGrownAndTypedInto();
    void shapeLookMadeTheDefault();

private:
    QString fact(const QString &key) const { return m_editor.book().facts().value(key); }
    bool dialogDone() const
    {
        return QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 15000);
    }

    Editor m_editor;
    std::unique_ptr<QuestionWindow> m_window;
    SheetView *m_view = nullptr;
};

void TestPersonSimPictures::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    m_view = velmora::test::showSimWindow(m_window, m_editor, QStringLiteral("图片"));
    QVERIFY(m_view);
    xinput::clickAt(m_view->viewport()->mapToGlobal(m_view->visualRect(m_window->model()->index(14, 6)).center()));
    QTRY_VERIFY(m_window->isActiveWindow());
}

void TestPersonSimPictures::init()
{
    Editor fresh;
    for (const QString &step : {QStringLiteral("folder D:\\图片"), QStringLiteral("file D:\\图片\\花.jpg picture #ff8080 96x72"),
                                QStringLiteral("file D:\\图片\\草.bmp picture #66cc66 64x64"),
                                QStringLiteral("file D:\\图片\\说明.txt text abc")})
        QVERIFY(fresh.run(step));
    m_editor.reset(fresh.book());
    m_window->refresh();
    m_window->setCurrentCell(CellRef{1, 1});
    m_window->activateWindow();
    m_view->setFocus();
    QTRY_VERIFY(m_view->hasFocus());
}

void TestPersonSimPictures::cleanupTestCase()
{
    m_window.reset();
}

void TestPersonSimPictures::pictureInsertedFromTheDialogAndChangedByItsToolbar()
{
    bool pressed = false;
    whenShown(QStringLiteral("insertPictureDialog"), [&](QWidget *d) {
        toPictures(d);
        // 视图→缩略图: the pictures drawn in the list.
        xinput::click(child<QToolButton>(d, "views"));
        QMenu *views = child<QMenu>(d, "viewsMenu");
        QTRY_VERIFY(views->isVisible());
        xinput::click(views, Qt::LeftButton, views->actionGeometry(views->findChild<QAction *>(QStringLiteral("thumbnails"))).center());
        QTRY_COMPARE(child<QListWidget>(d, "files")->viewMode(), QListView::IconMode);
        xinput::settle(150);
        xinput::shot(QStringLiteral("pictures-insert-dialog"));
        pressed = true;
        openItem(d, QStringLiteral("花.jpg"));
    });
    // 插入(I) → 图片(P) → 来自文件(F).
    xinput::key(XK_i, Qt::AltModifier);
    xinput::settle(150);
    xinput::key(XK_p);
    xinput::settle(150);
    xinput::key(XK_f);
    QTRY_VERIFY_WITH_TIMEOUT(pressed, 10000);
    QVERIFY(dialogDone());
    QTRY_COMPARE(fact(QStringLiteral("object 1 1")), QStringLiteral("kind=picture;text=D:\\图片\\花.jpg;cell=B2;size=96x72"));

    // The new picture is selected, so its toolbar floats over the sheet.
    auto *bar = m_window->findChild<QToolBar *>(QStringLiteral("pictureToolbar"));
    QVERIFY(bar);
    QTRY_VERIFY(bar->isVisible());
    xinput::settle(150);
    xinput::shot(QStringLiteral("pictures-toolbar"));
    auto button = [bar](const char *name) { return bar->widgetForAction(bar->findChild<QAction *>(QLatin1String(name))); };
    xinput::click(button("pictureMoreBrightness"));
    QTRY_VERIFY(fact(QStringLiteral("object 1 1")).endsWith(QStringLiteral(";brightness=53")));
    xinput::click(button("pictureColour"));
    auto *colours = m_window->findChild<QMenu *>(QStringLiteral("pictureColourMenu"));
    QTRY_VERIFY(colours && colours->isVisible());
    xinput::click(colours, Qt::LeftButton,
                  colours->actionGeometry(colours->findChild<QAction *>(QStringLiteral("pictureColour_gray"))).center());
    QTRY_COMPARE(fact(QStringLiteral("object 1 1")),
                 QStringLiteral("kind=picture;text=D:\\图片\\花.jpg;cell=B2;size=96x72;image=gray;brightness=53"));
    // 重设图片 takes both back; the picture stays where it is.
    QTRY_VERIFY(bar->isVisible());
    xinput::click(button("pictureReset"));
    QTRY_COMPARE(fact(QStringLiteral("object 1 1")), QStringLiteral("kind=picture;text=D:\\图片\\花.jpg;cell=B2;size=96x72"));
}

void TestPersonSimPictures::backgroundSetAndDeleted()
{
    bool pressed = false;
    whenShown(QStringLiteral("backgroundDialog"), [&](QWidget *d) {
        toPictures(d);
        // 所有图片 leaves the text file out.
        auto *list = child<QListWidget>(d, "files");
        QVERIFY(list->findItems(QStringLiteral("说明.txt"), Qt::MatchExactly).isEmpty());
        xinput::settle(100);
        xinput::shot(QStringLiteral("pictures-background-dialog"));
        pressed = true;
        openItem(d, QStringLiteral("草.bmp"));
    });
    // 格式(O) → 工作表(H) → 背景(B).
    xinput::key(XK_o, Qt::AltModifier);
    xinput::settle(150);
    xinput::key(XK_h);
    xinput::settle(150);
    xinput::key(XK_b);
    QTRY_VERIFY_WITH_TIMEOUT(pressed, 10000);
    QVERIFY(dialogDone());
    QTRY_COMPARE(fact(QStringLiteral("background 1")), QStringLiteral("D:\\图片\\草.bmp"));
    // Drawn behind the cells: an empty cell shows the picture's green, not white.
    const QPoint empty = m_view->viewport()->mapToGlobal(m_view->visualRect(m_window->model()->index(3, 3)).topLeft() + QPoint(10, 8));
    QTRY_VERIFY(!velmora::test::isDrawnAs(empty, Qt::white));
    xinput::shot(QStringLiteral("pictures-background"));

    // The same place of the menu now says 删除背景 and takes it away (the sheet clicked for the keyboard first).
    xinput::clickAt(m_view->viewport()->mapToGlobal(m_view->visualRect(m_window->model()->index(6, 6)).center()));
    QTRY_VERIFY(m_view->hasFocus());
    xinput::key(XK_o, Qt::AltModifier);
    xinput::settle(150);
    xinput::key(XK_h);
    xinput::settle(150);
    QAction *item = m_window->findChild<QAction *>(QStringLiteral("sheetBackground"));
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("删除背景(&B)"));
    xinput::key(XK_b);
    QTRY_VERIFY(!m_editor.book().facts().contains(QStringLiteral("background 1")));
    QTRY_VERIFY(velmora::test::isDrawnAs(empty, Qt::white));
}

void TestPersonSimPictures::formatDialogsPictureAndSizeTabs()
{
    QVERIFY(m_editor.run(QStringLiteral("object new kind=picture \"text=D:\\图片\\花.jpg\" cell=C3 size=96x72")));
    m_window->refresh();
    ObjectFrame *frame = nullptr;
    QTRY_VERIFY((frame = m_view->viewport()->findChild<ObjectFrame *>(QStringLiteral("drawingFrame"))) != nullptr);
    bool pressed = false;
    whenShown(QStringLiteral("objectFormatDialog"), [&](QWidget *d) {
        auto *tabs = child<QTabWidget>(d, "tabs");
        QCOMPARE(tabs->tabText(2), QStringLiteral("图片"));
        xinput::click(tabs->tabBar(), Qt::LeftButton, tabs->tabBar()->tabRect(2).center());
        QTRY_COMPARE(tabs->currentIndex(), 2);
        // 亮度 typed; 颜色 灰度 from its list by the keyboard.
        auto *brightness = child<QSpinBox>(d, "brightness");
        xinput::click(brightness);
        xinput::key(XK_a, Qt::ControlModifier);
        xinput::type(QStringLiteral("70"));
        QTRY_COMPARE(brightness->value(), 70);
        xinput::settle(100);
        xinput::shot(QStringLiteral("pictures-format-picture-tab"));
        // 大小: half as wide by 比例; 锁定纵横比 takes the height along.
        xinput::click(tabs->tabBar(), Qt::LeftButton, tabs->tabBar()->tabRect(1).center());
        QTRY_COMPARE(tabs->currentIndex(), 1);
        auto *scaleWidth = child<QSpinBox>(d, "scaleWidth");
        QCOMPARE(scaleWidth->value(), 100);
        xinput::click(scaleWidth);
        xinput::key(XK_a, Qt::ControlModifier);
        xinput::type(QStringLiteral("50"));
        QTRY_COMPARE(child<QSpinBox>(d, "scaleHeight")->value(), 50);
        xinput::settle(100);
        xinput::shot(QStringLiteral("pictures-format-size-tab"));
        pressed = true;
        xinput::click(child<QPushButton>(d, "ok"));
    });
    // A double-click on the picture opens its 设置图片格式.
    const QPoint at = frame->mapToGlobal(frame->rect().center());
    xinput::moveTo(at);
    xinput::press(Qt::LeftButton);
    xinput::release(Qt::LeftButton);
    xinput::press(Qt::LeftButton);
    xinput::release(Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(pressed, 10000);
    QVERIFY(dialogDone());
    QTRY_COMPARE(fact(QStringLiteral("object 1 1")), QStringLiteral("kind=picture;text=D:\\图片\\花.jpg;cell=C3;size=48x36;brightness=70"));
}

void TestPersonSimPictures::clipArtFromTheTaskPane()
{
    // 插入(I) → 图片(P) → 剪贴画(C): the 任务窗格 opens at its 剪贴画 page.
    xinput::key(XK_i, Qt::AltModifier);
    xinput::settle(150);
    xinput::key(XK_p);
    xinput::settle(150);
    xinput::key(XK_c);
    QTRY_COMPARE(fact(QStringLiteral("view taskpane")), QStringLiteral("clipart"));
    auto *words = m_window->findChild<QLineEdit *>(QStringLiteral("clipSearchText"));
    auto *gallery = m_window->findChild<QListWidget *>(QStringLiteral("clipGallery"));
    QVERIFY(words && gallery);
    QTRY_VERIFY(words->isVisible());
    xinput::click(words);
    xinput::type(QStringLiteral("太阳"));
    QTRY_COMPARE(words->text(), QStringLiteral("太阳"));
    xinput::click(m_window->findChild<QPushButton *>(QStringLiteral("clipSearch")));
    QTRY_COMPARE(gallery->count(), 1);
    xinput::settle(100);
    xinput::shot(QStringLiteral("pictures-clipart-pane"));
    xinput::click(gallery->viewport(), Qt::LeftButton, gallery->visualItemRect(gallery->item(0)).center());
    QTRY_COMPARE(fact(QStringLiteral("object 1 1")), QStringLiteral("kind=clipart;text=太阳;cell=B2;size=120x120"));
    QVERIFY(m_editor.run(QStringLiteral("taskpane off")));
    m_window->refresh();
}

void TestPersonSimPictures::linkToAFileOfTheDisk()
{
    bool pressed = false;
    whenShown(QStringLiteral("hyperlinkDialog"), [&](QWidget *d) {
        // 原有文件或网页: 查找范围 D:\图片, its pictures listed; 花.jpg clicked puts its path in 地址.
        auto *folder = child<QComboBox>(d, "folder");
        xinput::click(folder);
        QTRY_VERIFY(folder->view()->isVisible());
        const int at = folder->findData(QStringLiteral("D:\\图片"));
        QVERIFY(at >= 0);
        xinput::click(folder->view()->viewport(), Qt::LeftButton, folder->view()->visualRect(folder->model()->index(at, 0)).center());
        QTRY_COMPARE(folder->currentIndex(), at);
        auto *files = child<QListWidget>(d, "files");
        QTRY_VERIFY(!files->findItems(QStringLiteral("花.jpg"), Qt::MatchExactly).isEmpty());
        xinput::click(files->viewport(), Qt::LeftButton,
                      files->visualItemRect(files->findItems(QStringLiteral("花.jpg"), Qt::MatchExactly).first()).center());
        QTRY_COMPARE(child<QLineEdit>(d, "address")->text(), QStringLiteral("D:\\图片\\花.jpg"));
        xinput::settle(100);
        xinput::shot(QStringLiteral("pictures-hyperlink-dialog"));
        pressed = true;
        xinput::click(child<QPushButton>(d, "ok"));
    });
    xinput::key(XK_k, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(pressed, 10000);
    QVERIFY(dialogDone());
    QTRY_COMPARE(fact(QStringLiteral("link 1!B2")), QStringLiteral("address=D:\\图片\\花.jpg;text=D:\\图片\\花.jpg"));
    // A click on the link says which file would open; none is opened in practice.
    auto *status = m_window->findChild<QLabel *>(QStringLiteral("status"));
    QVERIFY(status);
    xinput::clickAt(m_view->viewport()->mapToGlobal(m_view->visualRect(m_window->model()->index(1, 1)).center()));
    QTRY_VERIFY2(status->text().contains(QStringLiteral("D:\\图片\\花.jpg")), qPrintable(status->text()));
}

void TestPersonSimPictures::croppedByItsHandlesThenTransparentAndCompressed()
{
    QVERIFY(m_editor.run(QStringLiteral("object new kind=picture \"text=D:\\图片\\花.jpg\" cell=C3 size=96x72")));
    m_window->refresh();
    ObjectFrame *frame = nullptr;
    QTRY_VERIFY((frame = m_view->viewport()->findChild<ObjectFrame *>(QStringLiteral("drawingFrame"))) != nullptr);
    QTRY_VERIFY(frame->isVisible());
    // A click selects the picture and brings its toolbar.
    xinput::clickAt(frame->mapToGlobal(frame->objectTransform().map(QPointF(48, 50)).toPoint()));
    auto *bar = m_window->findChild<QToolBar *>(QStringLiteral("pictureToolbar"));
    QVERIFY(bar);
    QTRY_VERIFY(bar->isVisible());
    auto button = [bar](const char *name) { return bar->widgetForAction(bar->findChild<QAction *>(QLatin1String(name))); };

    // 裁剪: the handles become crop bars; the right one dragged 20 pixels in cuts the right side.
    xinput::click(button("pictureCrop"));
    QTRY_VERIFY(frame->isCropping());
    xinput::settle(150);
    xinput::shot(QStringLiteral("pictures-crop-handles"));
    const auto handle = [frame](ObjectFrame::Handle h) { return frame->mapToGlobal(frame->handleRect(h).center()); };
    QPoint from = handle(ObjectFrame::Handle::Right);
    xinput::drag(from, from - QPoint(20, 0), Qt::LeftButton);
    QTRY_COMPARE(fact(QStringLiteral("object 1 1")), QStringLiteral("kind=picture;text=D:\\图片\\花.jpg;cell=C3;size=76x72;crop=0,0,20,0"));
    // Still cropping: the top one dragged 10 down cuts the top, and the picture's corner comes down with it.
    QTRY_VERIFY(frame->isCropping());
    from = handle(ObjectFrame::Handle::Top);
    xinput::drag(from, from + QPoint(0, 10), Qt::LeftButton);
    QTRY_COMPARE(fact(QStringLiteral("object 1 1")),
                 QStringLiteral("kind=picture;text=D:\\图片\\花.jpg;cell=C3;offset=0,10;size=76x62;crop=0,10,20,0"));
    // Dragged back out past where it began, the right side gives back only what it had cut.
    from = handle(ObjectFrame::Handle::Right);
    xinput::drag(from, from + QPoint(40, 0), Qt::LeftButton);
    QTRY_COMPARE(fact(QStringLiteral("object 1 1")),
                 QStringLiteral("kind=picture;text=D:\\图片\\花.jpg;cell=C3;offset=0,10;size=96x62;crop=0,10,0,0"));
    // The button again ends it; the handles size the picture once more.
    xinput::click(button("pictureCrop"));
    QTRY_VERIFY(!frame->isCropping());

    // 设置透明色: the pen clicked on the sky leaves the sky's colour out, and the cells show through.
    const QPoint sky = frame->mapToGlobal(frame->objectTransform().map(QPointF(8, 6)).toPoint());
    QTRY_VERIFY(velmora::test::isDrawnAs(sky, QColor(0xff, 0x80, 0x80)));
    xinput::click(button("pictureTransparent"));
    QTRY_VERIFY(frame->isPicking());
    xinput::clickAt(sky);
    QTRY_VERIFY(fact(QStringLiteral("object 1 1")).endsWith(QStringLiteral(";crop=0,10,0,0;transparent=#ff8080")));
    QTRY_VERIFY(!frame->isPicking());
    QTRY_VERIFY(!velmora::test::isDrawnAs(sky, QColor(0xff, 0x80, 0x80)));
    xinput::settle(100);
    xinput::shot(QStringLiteral("pictures-transparent"));

    // 压缩图片: Web/屏幕, both options left ticked, then 应用 in the question that follows.
    bool pressed = false;
    whenShown(QStringLiteral("compressPicturesDialog"), [&](QWidget *d) {
        QVERIFY(child<QRadioButton>(d, "selectedPictures")->isChecked());
        xinput::click(child<QRadioButton>(d, "resolution_web"));
        QTRY_VERIFY(child<QRadioButton>(d, "resolution_web")->isChecked());
        xinput::settle(100);
        xinput::shot(QStringLiteral("pictures-compress-dialog"));
        whenShown(QStringLiteral("compressConfirm"), [&](QWidget *ask) {
            pressed = true;
            xinput::click(child<QPushButton>(ask, "ok"));
        });
        xinput::click(child<QPushButton>(d, "ok"));
    });
    QTRY_VERIFY(bar->isVisible());
    xinput::click(button("pictureCompress"));
    QTRY_VERIFY_WITH_TIMEOUT(pressed, 10000);
    QVERIFY(dialogDone());
    QTRY_COMPARE(fact(QStringLiteral("object 1 1")),
                 QStringLiteral("kind=picture;text=D:\\图片\\花.jpg;cell=C3;offset=0,10;size=96x62;transparent=#ff8080;trimmed=0,10,0,0;"
                                "resolution=web;compressed=1"));
}

namespace {

QToolButton *toolButton(QWidget *window, const char *id)
{
    return window->findChild<QToolButton *>(QLatin1String(id) + QStringLiteral("Button"));
}

bool drawingToolbarShown(QWidget *window)
{
    auto *bar = window->findChild<QToolBar *>(QStringLiteral("drawingToolbar"));
    if (!bar)
        return false;
    if (!bar->isVisible())
        xinput::click(toolButton(window, "toolDrawing"));
    return QTest::qWaitFor([bar] { return bar->isVisible(); });
}

} // namespace

void TestPersonSimPictures::orgChartFromTheGalleryGrownAndTypedInto()
{
    QVERIFY(drawingToolbarShown(m_window.get()));
    // 绘图 toolbar → 插入组织结构图或其他图示 → 图示库: 组织结构图 is chosen already.
    bool pressed = false;
    whenShown(QStringLiteral("diagramGallery"), [&](QWidget *d) {
        QCOMPARE(child<QLabel>(d, "diagramName")->text(), QStringLiteral("组织结构图"));
        xinput::settle(100);
        xinput::shot(QStringLiteral("pictures-diagram-gallery"));
        pressed = true;
        xinput::click(child<QPushButton>(d, "ok"));
    });
    xinput::click(toolButton(m_window.get(), "orgChart"));
    QTRY_VERIFY_WITH_TIMEOUT(pressed, 10000);
    QVERIFY(dialogDone());
    QTRY_COMPARE(fact(QStringLiteral("object 1 1")), QStringLiteral("kind=orgchart;cell=B2;size=320x200"));
    QCOMPARE(fact(QStringLiteral("orgbox 1 1 4")), QStringLiteral("level=2;parent=1"));
    ObjectFrame *frame = nullptr;
    QTRY_VERIFY((frame = m_view->viewport()->findChild<ObjectFrame *>(QStringLiteral("drawingFrame"))) != nullptr);
    auto *layer = m_view->findChild<DrawingLayer *>();
    QVERIFY(layer);
    auto *bar = m_window->findChild<QToolBar *>(QStringLiteral("orgChartToolbar"));
    QVERIFY(bar);
    QTRY_VERIFY(bar->isVisible());
    const auto boxAt = [&](int j) {
        const auto &o = m_editor.book().current().objects.front();
        const QRectF r = orgchartview::boxRect(o, QSizeF(frame->objectGeometry().size()), j);
        return frame->mapToGlobal(frame->objectTransform().map(r.center()).toPoint());
    };

    // The second box clicked, then 插入形状 (the button, not its arrow): a 下属 below it.
    xinput::clickAt(boxAt(1));
    QTRY_COMPARE(layer->orgBox(), 1);
    auto *insertShape = bar->findChild<QToolButton *>(QStringLiteral("orgInsertShape"));
    QTRY_VERIFY(insertShape->isEnabled());
    xinput::click(insertShape);
    QTRY_COMPARE(fact(QStringLiteral("orgbox 1 1 5")), QStringLiteral("level=3;parent=2"));
    // Its arrow: 助手 of the top box.
    xinput::clickAt(boxAt(0));
    QTRY_COMPARE(layer->orgBox(), 0);
    xinput::click(bar->findChild<QToolButton *>(QStringLiteral("orgInsertShapeArrow")));
    auto *shapes = m_window->findChild<QMenu *>(QStringLiteral("orgShapeMenu"));
    QTRY_VERIFY(shapes && shapes->isVisible());
    xinput::click(shapes, Qt::LeftButton, shapes->actionGeometry(shapes->findChild<QAction *>(QStringLiteral("orgAdd_assistant"))).center());
    QTRY_COMPARE(fact(QStringLiteral("orgbox 1 1 6")), QStringLiteral("level=2;parent=1;assistant=1"));

    // Typed into the top box; Enter keeps the text.
    xinput::clickAt(boxAt(0));
    QTRY_COMPARE(layer->orgBox(), 0);
    xinput::type(QStringLiteral("总经理"));
    auto *editor = m_view->viewport()->findChild<QLineEdit *>(QStringLiteral("orgBoxEditor"));
    QTRY_VERIFY(editor && editor->text() == QStringLiteral("总经理"));
    xinput::key(XK_Return);
    QTRY_COMPARE(fact(QStringLiteral("orgbox 1 1 1")), QStringLiteral("level=1;text=总经理"));
    // 版式 → 右悬挂.
    QTRY_VERIFY(bar->isVisible());
    xinput::click(bar->findChild<QToolButton *>(QStringLiteral("orgLayout")));
    auto *layouts = m_window->findChild<QMenu *>(QStringLiteral("orgLayoutMenu"));
    QTRY_VERIFY(layouts && layouts->isVisible());
    xinput::click(layouts, Qt::LeftButton, layouts->actionGeometry(layouts->findChild<QAction *>(QStringLiteral("orgLayout_right"))).center());
    QTRY_COMPARE(fact(QStringLiteral("object 1 1")), QStringLiteral("kind=orgchart;cell=B2;size=320x200;layout=right"));
    xinput::settle(150);
    xinput::shot(QStringLiteral("pictures-org-chart"));
    // Delete on a selected box takes the box, not the chart.
    xinput::clickAt(boxAt(4));
    QTRY_COMPARE(layer->orgBox(), 4);
    xinput::key(XK_Delete);
    QTRY_VERIFY(!m_editor.book().facts().contains(QStringLiteral("orgbox 1 1 6")));
    QCOMPARE(fact(QStringLiteral("object 1 1")), QStringLiteral("kind=orgchart;cell=B2;size=320x200;layout=right"));
}

void TestPersonSimPictures::shapeLookMadeTheDefault()
{
    QVERIFY(m_editor.run(QStringLiteral("object new kind=rect cell=C3 size=80x40 fill=#ff0000 line=#0000ff")));
    m_window->refresh();
    ObjectFrame *frame = nullptr;
    QTRY_VERIFY((frame = m_view->viewport()->findChild<ObjectFrame *>(QStringLiteral("drawingFrame"))) != nullptr);
    QTRY_VERIFY(frame->isVisible());
    QVERIFY(drawingToolbarShown(m_window.get()));
    xinput::clickAt(frame->mapToGlobal(frame->objectTransform().map(QPointF(40, 20)).toPoint()));
    QTRY_VERIFY(frame->isSelected());
    // 绘图 → 设置自选图形的默认效果, by its letter.
    xinput::click(toolButton(m_window.get(), "drawingMenu"));
    auto *menu = m_window->findChild<QMenu *>(QStringLiteral("drawingMenuPopup"));
    QTRY_VERIFY(menu && menu->isVisible());
    xinput::key(XK_i);
    QTRY_VERIFY(!menu->isVisible());
    // An oval drawn afterwards looks like the rectangle.
    xinput::click(toolButton(m_window.get(), "drawOval"));
    const auto cell = [this](int row, int column) {
        return m_view->viewport()->mapToGlobal(m_view->visualRect(m_window->model()->index(row, column)).center());
    };
    xinput::drag(cell(8, 2), cell(10, 4), Qt::LeftButton);
    QTRY_VERIFY(m_editor.book().facts().contains(QStringLiteral("object 1 2")));
    const QString oval = fact(QStringLiteral("object 1 2"));
    QVERIFY2(oval.startsWith(QStringLiteral("kind=oval;")) && oval.endsWith(QStringLiteral(";fill=#ff0000;line=#0000ff")), qPrintable(oval));
}

QTEST_MAIN(TestPersonSimPictures)
#include "test_person_sim_pictures.moc"
