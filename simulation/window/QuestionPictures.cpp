// Pictures: 插入→图片→来自文件 over the question's disk, the 图片 toolbar
// shown while a picture is selected, and 格式→工作表→背景 / 删除背景.
#include "QuestionWindow.h"

#include "Commands.h"
#include "DrawingLayer.h"
#include "ObjectFrame.h"
#include "ObjectLayer.h"
#include "SheetView.h"
#include "dialogs/Dialogs.h"
#include "dialogs/FileDialogs.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

using velmora::formula::cellName;
using velmora::formula::DrawingObject;
using velmora::formula::FileStore;
using velmora::formula::quoteWord;
using velmora::formula::StoredFile;

namespace {

// 增加/降低对比度 and 亮度 move by this many percent a press.
constexpr int kPictureStep = 3;

QIcon drawnIcon(const std::function<void(QPainter &)> &draw)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return QIcon(pm);
}

// The little picture of 插入图片: a landscape in a frame.
void landscape(QPainter &p)
{
    p.setPen(Qt::black);
    p.setBrush(QColor(0xcc, 0xee, 0xff));
    p.drawRect(1, 2, 14, 12);
    p.setBrush(QColor(0x33, 0x99, 0x33));
    p.drawPolygon(QPolygonF{{2, 13}, {7, 7}, {11, 13}});
    p.setBrush(QColor(0xff, 0xcc, 0x00));
    p.drawEllipse(10, 4, 3, 3);
}

// 对比度: a half dark, half light circle; 亮度: a sun. With its + or −.
void contrastOrBrightness(QPainter &p, bool contrast, bool more)
{
    p.setPen(Qt::black);
    if (contrast) {
        p.setBrush(Qt::white);
        p.drawEllipse(1, 3, 10, 10);
        p.setBrush(Qt::black);
        p.drawPie(1, 3, 10, 10, 90 * 16, 180 * 16);
    } else {
        p.setBrush(QColor(0xff, 0xcc, 0x00));
        p.drawEllipse(3, 5, 6, 6);
        for (int k = 0; k < 8; ++k) {
            const double a = k * std::numbers::pi / 4;
            p.drawLine(QPointF(6 + 4.5 * std::cos(a), 8 + 4.5 * std::sin(a)), QPointF(6 + 6 * std::cos(a), 8 + 6 * std::sin(a)));
        }
    }
    p.drawLine(11, 3, 15, 3);
    if (more)
        p.drawLine(13, 1, 13, 5);
}

} // namespace

// The selected picture when exactly one object is selected and it is a picture from a file; -1 otherwise.
int QuestionWindow::selectedPicture() const
{
    const auto &picked = m_drawings->selected();
    const auto &objects = m_editor.book().current().objects;
    if (picked.size() != 1 || picked.front() >= int(objects.size()))
        return -1;
    return objects[size_t(picked.front())].kind == QLatin1String("picture") ? picked.front() : -1;
}

void QuestionWindow::bindPictureCommands()
{
    Commands &c = *m_commands;
    // The folder the last picture came from: the dialog opens there again.
    auto lastFolder = std::make_shared<QString>(QStringLiteral("我的文档"));

    c.bind(QStringLiteral("insertPictureFile"), [this, lastFolder] {
        const auto &disk = m_editor.book().disk();
        const QString path = dialogs::openPicture(this, disk, *lastFolder, QStringLiteral("插入图片"), "insertPictureDialog");
        if (path.isEmpty())
            return;
        *lastFolder = FileStore::folderOf(path);
        const StoredFile *file = disk.find(path);
        // At its own size, its corner at the active cell.
        const QString step = QStringLiteral("object new kind=picture %1 cell=%2 size=%3x%4")
                                 .arg(quoteWord(QStringLiteral("text=") + path), cellName(activeCell()))
                                 .arg(std::max(1, file ? file->width : 64))
                                 .arg(std::max(1, file ? file->height : 48));
        if (runStep(step))
            m_drawings->select(int(m_editor.book().current().objects.size()) - 1);
    });

    // 背景 while the sheet has none; 删除背景 in its place once it has.
    c.bind(QStringLiteral("sheetBackground"), [this, lastFolder] {
        if (!m_editor.book().current().background.isEmpty()) {
            runStep(QStringLiteral("background"));
            return;
        }
        const QString path = dialogs::openPicture(this, m_editor.book().disk(), *lastFolder, QStringLiteral("工作表背景"), "backgroundDialog");
        if (path.isEmpty())
            return;
        *lastFolder = FileStore::folderOf(path);
        runStep(QStringLiteral("background ") + quoteWord(path));
    });
    auto nameBackground = [this] {
        if (QAction *a = m_commands->action(QStringLiteral("sheetBackground")))
            a->setText(m_editor.book().current().background.isEmpty() ? QStringLiteral("背景(&B)...") : QStringLiteral("删除背景(&B)"));
    };
    connect(this, &QuestionWindow::changed, this, nameBackground);
    if (auto *format = findChild<QMenu *>(QStringLiteral("menuFormat")))
        connect(format, &QMenu::aboutToShow, this, nameBackground);

    buildPictureToolbar();
    buildClipArtPage();
    bindOrgChartCommands();
}

void QuestionWindow::buildPictureToolbar()
{
    // Floating over the sheet while a picture is selected, as the 审阅 bar floats.
    auto *bar = new QToolBar(QStringLiteral("图片"), m_view->parentWidget());
    bar->setObjectName(QStringLiteral("pictureToolbar"));
    bar->setIconSize(QSize(16, 16));
    bar->setStyleSheet(QStringLiteral("QToolBar#pictureToolbar { background: #ece9d8; border: 2px solid #0a246a; padding: 1px; }"));
    // A change of the selected picture, which stays selected for the next press.
    auto onPicture = [this](const QString &what) {
        const int k = selectedPicture();
        if (k < 0)
            return status(QStringLiteral("请先选定图片"));
        if (runStep(QStringLiteral("object %1 %2").arg(k + 1).arg(what)))
            m_drawings->select(k);
    };
    auto current = [this]() -> const DrawingObject * {
        const int k = selectedPicture();
        return k < 0 ? nullptr : &m_editor.book().current().objects[size_t(k)];
    };
    auto add = [bar](const char *name, const QString &tip, const QIcon &icon) {
        QAction *a = bar->addAction(icon, tip);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(tip);
        return a;
    };
    auto popUnder = [bar](QAction *a, QMenu *menu) {
        if (QWidget *b = bar->widgetForAction(a))
            menu->popup(b->mapToGlobal(QPoint(0, b->height())));
    };

    connect(add("pictureInsert", QStringLiteral("插入图片"), drawnIcon(landscape)), &QAction::triggered, this,
            [this] { m_commands->action(QStringLiteral("insertPictureFile"))->trigger(); });

    // 颜色: 自动, 灰度, 黑白, 冲蚀.
    QAction *colour = add("pictureColour", QStringLiteral("颜色"), drawnIcon([](QPainter &p) {
                              for (int k = 0; k < 4; ++k)
                                  p.fillRect(1 + k * 4, 2, 3, 12, QColor::fromHsv(k * 80, k == 3 ? 0 : 200, 230));
                          }));
    auto *colours = new QMenu(bar);
    colours->setObjectName(QStringLiteral("pictureColourMenu"));
    const std::pair<const char *, const char *> colourChoices[] = {
        {"auto", "自动(&A)"}, {"gray", "灰度(&G)"}, {"bw", "黑白(&B)"}, {"washout", "冲蚀(&W)"}};
    for (const auto &[value, text] : colourChoices) {
        QAction *a = colours->addAction(QString::fromUtf8(text));
        a->setObjectName(QStringLiteral("pictureColour_") + QLatin1String(value));
        connect(a, &QAction::triggered, this, [onPicture, value = QLatin1String(value)] { onPicture(QStringLiteral("image=") + value); });
    }
    connect(colour, &QAction::triggered, this, [popUnder, colour, colours] { popUnder(colour, colours); });

    // 增加/降低对比度, 增加/降低亮度: from where the picture stands, within 0..100.
    struct Nudge {
        const char *name;
        const char *tip;
        const char *key;
        int by;
    };
    const Nudge nudges[] = {{"pictureMoreContrast", "增加对比度", "contrast", kPictureStep},
                            {"pictureLessContrast", "降低对比度", "contrast", -kPictureStep},
                            {"pictureMoreBrightness", "增加亮度", "brightness", kPictureStep},
                            {"pictureLessBrightness", "降低亮度", "brightness", -kPictureStep}};
    for (const Nudge &n : nudges) {
        const bool contrast = QLatin1String(n.key) == QLatin1String("contrast");
        const bool more = n.by > 0;
        QAction *a = add(n.name, QString::fromUtf8(n.tip), drawnIcon([contrast, more](QPainter &p) { contrastOrBrightness(p, contrast, more); }));
        connect(a, &QAction::triggered, this, [onPicture, current, contrast, key = QLatin1String(n.key), by = n.by] {
            const DrawingObject *o = current();
            const int now = o ? (contrast ? o->contrast : o->brightness) : 50;
            onPicture(QStringLiteral("%1=%2").arg(key).arg(std::clamp(now + by, 0, 100)));
        });
    }

    // 裁剪: the selected picture's handles become crop bars until it is let go or the button is pressed again.
    QAction *crop = add("pictureCrop", QStringLiteral("裁剪"), drawnIcon([](QPainter &p) {
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(4, 1, 4, 12);
        p.drawLine(4, 12, 15, 12);
        p.drawLine(1, 4, 12, 4);
        p.drawLine(12, 4, 12, 15);
    }));
    crop->setCheckable(true);
    connect(crop, &QAction::triggered, this, [this](bool on) {
        const int k = selectedPicture();
        if (k < 0)
            return status(QStringLiteral("请先选定图片"));
        m_drawings->setCropping(on ? k : -1);
        if (on)
            m_drawings->frame(k)->setFocus(Qt::OtherFocusReason);
    });
    connect(add("pictureRotateLeft", QStringLiteral("向左旋转 90°"), drawnIcon([](QPainter &p) {
                p.drawArc(3, 3, 10, 10, 0, 270 * 16);
                p.setBrush(Qt::black);
                p.drawPolygon(QPolygonF{{13, 8}, {10, 5}, {16, 5}});
            })),
            &QAction::triggered, this, [onPicture] { onPicture(QStringLiteral("turn=-90")); });

    // 线型: the picture's frame.
    QAction *lineStyle = add("pictureLineStyle", QStringLiteral("线型"), drawnIcon([](QPainter &p) {
                                 for (int i = 0; i < 4; ++i)
                                     p.fillRect(2, 2 + i * 4, 12, 1 + i / 2, Qt::black);
                             }));
    auto *weights = new QMenu(bar);
    weights->setObjectName(QStringLiteral("pictureLineMenu"));
    const QStringList weightNames{"¼ 磅", "½ 磅", "¾ 磅", "1 磅", "1½ 磅", "2¼ 磅", "3 磅", "4½ 磅", "6 磅"};
    for (qsizetype i = 0; i < velmora::formula::lineWeights().size(); ++i) {
        const QString w = velmora::formula::lineWeights()[i];
        QAction *a = weights->addAction(weightNames.value(i));
        a->setObjectName(QStringLiteral("pictureWeight_") + w);
        // A picture has no frame until given one: the weight brings a black line with it.
        connect(a, &QAction::triggered, this, [onPicture, current, w] {
            const DrawingObject *o = current();
            onPicture(QStringLiteral("weight=%1").arg(w) + (o && o->line.isEmpty() ? QStringLiteral(" line=#000000") : QString()));
        });
    }
    connect(lineStyle, &QAction::triggered, this, [popUnder, lineStyle, weights] { popUnder(lineStyle, weights); });

    connect(add("pictureCompress", QStringLiteral("压缩图片"), drawnIcon([](QPainter &p) {
                landscape(p);
                p.setPen(QPen(Qt::red, 2));
                p.drawLine(1, 8, 5, 8);
                p.drawLine(11, 8, 15, 8);
            })),
            &QAction::triggered, this, [this] {
                const int k = selectedPicture();
                const QString step = dialogs::compressPictures(this, k < 0 ? QString() : QString::number(k + 1));
                if (!step.isEmpty() && runStep(step) && k >= 0)
                    m_drawings->select(k);
            });
    connect(add("pictureFormat", QStringLiteral("设置图片格式"), drawnIcon([](QPainter &p) {
                landscape(p);
                p.fillRect(9, 9, 7, 7, QColor(0x0a, 0x24, 0x6a));
            })),
            &QAction::triggered, this, [this] {
                if (selectedPicture() >= 0)
                    formatObject(selectedPicture(), 2);
            });
    // 设置透明色: the pen's next click on the picture leaves out the colour under it.
    QAction *transparent = add("pictureTransparent", QStringLiteral("设置透明色"), drawnIcon([](QPainter &p) {
                                   p.drawLine(3, 14, 11, 6);
                                   p.setBrush(Qt::white);
                                   p.drawRect(10, 2, 4, 6);
                               }));
    transparent->setCheckable(true);
    connect(transparent, &QAction::triggered, this, [this](bool on) {
        const int k = selectedPicture();
        if (k < 0)
            return status(QStringLiteral("请先选定图片"));
        m_drawings->setPicking(on ? k : -1);
    });
    // The buttons stay pressed while their mode lasts.
    connect(m_drawings, &DrawingLayer::modeChanged, bar, [this, crop, transparent] {
        crop->setChecked(m_drawings->cropping() >= 0);
        transparent->setChecked(m_drawings->picking() >= 0);
    });
    connect(add("pictureReset", QStringLiteral("重设图片"), drawnIcon([](QPainter &p) {
                landscape(p);
                p.setPen(QPen(QColor(0x00, 0x66, 0xcc), 2));
                p.drawArc(6, 6, 9, 9, 90 * 16, 270 * 16);
            })),
            &QAction::triggered, this, [onPicture] { onPicture(QStringLiteral("image=auto brightness=50 contrast=50 crop=0,0,0,0 transparent=")); });

    bar->adjustSize();
    bar->hide();
    auto place = [this, bar] {
        const bool shown = selectedPicture() >= 0;
        bar->setVisible(shown);
        if (shown) {
            const QRect view = m_view->geometry();
            bar->move(view.right() - bar->width() - 24, view.top() + 30);
            bar->raise();
        }
    };
    connect(m_drawings, &DrawingLayer::selectionChanged, bar, place);
    connect(this, &QuestionWindow::changed, bar, place);
}
