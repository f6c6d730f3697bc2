// The 绘图 toolbar: its 绘图 menu (组合, 叠放次序, 对齐或分布, 旋转或翻转), 选择对象,
// the buttons that draw, and the colour, line, arrow, shadow and 3-D drop-downs,
// each working on the selected drawing objects as one step.
#include "QuestionWindow.h"

#include "ColourGrid.h"
#include "CommandTable.h"
#include "Commands.h"
#include "DrawingLayer.h"
#include "ObjectLayer.h"
#include "SheetView.h"
#include "ToolDropDowns.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

#include <functional>

using velmora::formula::DrawingObject;

namespace {

QIcon drawn(const std::function<void(QPainter &)> &draw)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return QIcon(pm);
}

// A small object showing one look (a weight, a dash, an arrow, a shadow or 3-D style), for the drop-downs.
QIcon lookIcon(const QString &kind, const std::function<void(DrawingObject &)> &set, QSize size = QSize(60, 16))
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    DrawingObject o;
    o.kind = kind;
    set(o);
    const bool line = velmora::formula::isLineKind(kind);
    objectlayer::paint(p, o, line ? QRectF(2, size.height() / 2.0, size.width() - 4, 0) : QRectF(1.5, 1.5, size.width() - 6, size.height() - 6),
                       100);
    return QIcon(pm);
}

QIcon colourBarIcon(const std::function<void(QPainter &)> &draw, const QColor &bar)
{
    return drawn([&](QPainter &p) {
        draw(p);
        p.fillRect(1, 13, 14, 3, bar.isValid() ? bar : QColor(Qt::transparent));
    });
}

} // namespace

bool QuestionWindow::stepOnObjects(const QString &what)
{
    if (m_drawings->selected().empty()) {
        status(QStringLiteral("请先选定图形对象"));
        return false;
    }
    return runStep(QStringLiteral("object %1 %2").arg(m_drawings->selectedList(), what));
}

// The pictures of the 绘图 toolbar's buttons.
void QuestionWindow::paintDrawingIcons()
{
    Commands &c = *m_commands;
    auto icon = [&](const char *id, const QIcon &i) { c.action(QLatin1String(id))->setIcon(i); };
    icon("selectObjects", drawn([](QPainter &p) {
        p.setBrush(Qt::white);
        p.setPen(Qt::black);
        p.drawPolygon(QPolygonF{{4, 1}, {4, 13}, {7, 10}, {10, 15}, {12, 14}, {9, 9}, {13, 9}});
    }));
    icon("drawLine", drawn([](QPainter &p) { p.drawLine(2, 14, 14, 2); }));
    icon("drawArrow", drawn([](QPainter &p) {
        p.drawLine(2, 14, 13, 3);
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygonF{{14, 2}, {8, 4}, {12, 8}});
    }));
    icon("drawRect", drawn([](QPainter &p) { p.drawRect(2, 4, 12, 9); }));
    icon("drawOval", drawn([](QPainter &p) { p.drawEllipse(1, 3, 14, 10); }));
    icon("textboxHorizontal", drawn([](QPainter &p) {
        p.drawRect(1, 1, 14, 14);
        p.drawText(QRect(1, 1, 14, 14), Qt::AlignCenter, QStringLiteral("A"));
    }));
    icon("textboxVertical", drawn([](QPainter &p) {
        p.drawRect(1, 1, 14, 14);
        p.drawLine(10, 3, 10, 13);
        p.drawLine(6, 3, 6, 10);
    }));
    icon("insertWordArt", drawn([](QPainter &p) {
        QFont f;
        f.setPixelSize(13);
        f.setBold(true);
        f.setItalic(true);
        p.setFont(f);
        p.setPen(QColor(0x00, 0x66, 0xcc));
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("A"));
    }));
    icon("insertClipArt", drawn([](QPainter &p) { objectlayer::paintClipArt(p, objectlayer::clipArtNames().value(0), QRectF(1, 1, 14, 14)); }));
    icon("insertPictureFile", drawn([](QPainter &p) {
        p.setBrush(QColor(0xcc, 0xee, 0xff));
        p.drawRect(1, 2, 14, 12);
        p.setBrush(QColor(0x33, 0x99, 0x33));
        p.drawPolygon(QPolygonF{{2, 13}, {7, 7}, {11, 13}});
        p.setBrush(QColor(0xff, 0xcc, 0x00));
        p.drawEllipse(10, 4, 3, 3);
    }));
    icon("orgChart", drawn([](QPainter &p) {
        p.drawRect(5, 1, 6, 4);
        p.drawRect(1, 10, 5, 4);
        p.drawRect(10, 10, 5, 4);
        p.drawLine(8, 5, 8, 8);
        p.drawLine(3, 8, 12, 8);
    }));
    icon("insertAutoShape", drawn([](QPainter &p) {
        p.setBrush(QColor(0xff, 0xcc, 0x00));
        p.drawPath(objectlayer::shapePath(QStringLiteral("star5"), QRectF(1, 1, 14, 14)));
    }));
    const auto bucket = [](QPainter &p) {
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF{{3, 6}, {8, 1}, {13, 6}, {8, 11}});
    };
    const auto pen = [](QPainter &p) {
        p.drawLine(3, 11, 12, 2);
        p.drawLine(2, 12, 3, 11);
    };
    const auto letter = [](QPainter &p) {
        QFont f;
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(0, 0, 16, 12), Qt::AlignCenter, QStringLiteral("A"));
    };
    icon("drawFill", colourBarIcon(bucket, QColor(0xff, 0xff, 0x00)));
    icon("drawLineColour", colourBarIcon(pen, Qt::black));
    icon("drawFontColour", colourBarIcon(letter, Qt::red));
    icon("drawLineStyle", drawn([](QPainter &p) {
        for (int i = 0; i < 4; ++i)
            p.fillRect(2, 2 + i * 4, 12, 1 + i / 2, Qt::black);
    }));
    icon("drawDashStyle", drawn([](QPainter &p) {
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        for (int i = 0; i < 3; ++i)
            p.drawLine(2, 3 + i * 5, 14, 3 + i * 5);
    }));
    icon("drawArrowStyle", drawn([](QPainter &p) {
        for (int i = 0; i < 3; ++i) {
            p.drawLine(2, 3 + i * 5, 13, 3 + i * 5);
            p.drawLine(13, 3 + i * 5, 10, 1 + i * 5);
            p.drawLine(13, 3 + i * 5, 10, 5 + i * 5);
        }
    }));
    icon("drawShadow", drawn([](QPainter &p) {
        p.fillRect(5, 5, 10, 10, Qt::gray);
        p.setBrush(Qt::white);
        p.drawRect(1, 1, 10, 10);
    }));
    icon("draw3D", drawn([](QPainter &p) {
        p.setBrush(QColor(0xc0, 0xc0, 0xc0));
        p.drawPolygon(QPolygonF{{1, 5}, {5, 1}, {15, 1}, {11, 5}});
        p.drawPolygon(QPolygonF{{11, 5}, {15, 1}, {15, 11}, {11, 15}});
        p.setBrush(Qt::white);
        p.drawRect(1, 5, 10, 10);
    }));

}

void QuestionWindow::buildDrawingToolbar()
{
    Commands &c = *m_commands;
    auto *bar = new QToolBar(QStringLiteral("绘图"), m_frame);
    bar->setObjectName(QStringLiteral("drawingToolbar"));
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);

    paintDrawingIcons();

    c.fill(bar, commands::drawingToolbar());
    auto button = [this, bar](const char *id) {
        return qobject_cast<QToolButton *>(bar->widgetForAction(m_commands->action(QLatin1String(id))));
    };

    // 绘图(R): its text and a menu of its own, popped up without a loop of its own under the button.
    auto *menu = new QMenu(bar);
    menu->setObjectName(QStringLiteral("drawingMenuPopup"));
    c.fill(menu, commands::drawingMenu());
    if (QToolButton *b = button("drawingMenu"))
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto popUnder = [button](const char *id, QMenu *m) {
        if (QToolButton *b = button(id))
            m->popup(b->mapToGlobal(QPoint(0, b->height())));
    };
    c.bind(QStringLiteral("drawingMenu"), [popUnder, menu] { popUnder("drawingMenu", menu); });

    // Shown and hidden from 视图→工具栏 and the 常用 bar's 绘图 button; the two stay in step.
    bar->hide();
    auto *frameLayout = qobject_cast<QBoxLayout *>(m_frame->layout());
    if (frameLayout)
        frameLayout->insertWidget(frameLayout->indexOf(m_status), bar);
    auto showBar = [this, bar](bool on) {
        bar->setVisible(on);
        for (const char *id : {"toolbarDrawing", "toolDrawing"}) {
            QAction *a = m_commands->action(QLatin1String(id));
            if (a->isChecked() != on) {
                const QSignalBlocker quiet(a);
                a->setChecked(on);
            }
        }
    };
    c.bindToggle(QStringLiteral("toolbarDrawing"), showBar);
    c.bindToggle(QStringLiteral("toolDrawing"), showBar);

    // 选择对象: dragging on the sheet picks the objects inside the outline.
    c.bindToggle(QStringLiteral("selectObjects"), [this](bool on) {
        if (on) {
            m_view->startDrawing(QStringLiteral("select"));
            m_drawings->setDrawing(true);
            status(QStringLiteral("拖动鼠标以选定对象"));
        } else if (m_view->drawingKind() == QLatin1String("select")) {
            m_view->startDrawing(QString());
            m_drawings->setDrawing(false);
        }
    });

    bindDrawingArrange();
    bindDrawingLooks(bar);
}

// 组合, 对齐或分布 and 旋转或翻转, from the 绘图 menu.
void QuestionWindow::bindDrawingArrange()
{
    Commands &c = *m_commands;
    // 组合, 取消组合, 重新组合.
    c.bind(QStringLiteral("objGroup"), [this] {
        const auto &picked = m_drawings->selected();
        if (picked.size() < 2)
            return status(QStringLiteral("组合至少需要两个对象"));
        QStringList numbers;
        for (const int k : picked)
            numbers << QString::number(k + 1);
        const int first = picked.front();
        if (runStep(QStringLiteral("objgroup ") + numbers.join(u' ')))
            m_drawings->select(first);
    });
    c.bind(QStringLiteral("objUngroup"), [this] {
        const auto &picked = m_drawings->selected();
        const auto &objects = m_editor.book().current().objects;
        if (picked.empty() || !objects[size_t(picked.front())].group)
            return status(QStringLiteral("所选对象不是组合"));
        const std::vector<int> members = picked;
        if (runStep(QStringLiteral("objungroup %1").arg(picked.front() + 1))) {
            m_drawings->ungrouped = members;
            for (const int k : members)
                m_drawings->select(k, true);
        }
    });
    c.bind(QStringLiteral("objRegroup"), [this] {
        const std::vector<int> members = m_drawings->ungrouped;
        const int count = int(m_editor.book().current().objects.size());
        QStringList numbers;
        for (const int k : members) {
            if (k < count)
                numbers << QString::number(k + 1);
        }
        if (numbers.size() < 2)
            return status(QStringLiteral("没有可以重新组合的对象"));
        if (runStep(QStringLiteral("objgroup ") + numbers.join(u' ')))
            m_drawings->select(members.front());
    });

    // 对齐或分布.
    const std::pair<const char *, const char *> aligns[] = {
        {"alignLeft", "left"},     {"alignCentre", "centre"}, {"alignRight", "right"},           {"alignTop", "top"},
        {"alignMiddle", "middle"}, {"alignBottom", "bottom"}, {"distributeAcross", "across"}, {"distributeDown", "down"}};
    for (const auto &[id, how] : aligns) {
        c.bind(QLatin1String(id), [this, how = QLatin1String(how)] {
            if (m_drawings->selected().empty())
                return status(QStringLiteral("请先选定图形对象"));
            const std::vector<int> picked = m_drawings->selected();
            if (runStep(QStringLiteral("objalign %1 %2").arg(m_drawings->selectedList(), how)))
                for (const int k : picked)
                    m_drawings->select(k, true);
        });
    }

    // 旋转或翻转: the selection stays selected for the next turn.
    auto keepSelected = [this](const QString &what) {
        const std::vector<int> picked = m_drawings->selected();
        if (stepOnObjects(what))
            for (const int k : picked)
                m_drawings->select(k, true);
    };
    c.bind(QStringLiteral("rotateFree"), [this] {
        status(m_drawings->selected().empty() ? QStringLiteral("请先选定图形对象")
                                              : QStringLiteral("拖动绿色的旋转控点以旋转对象，按住 Shift 每次转 15°"));
    });
    c.bind(QStringLiteral("rotateLeft"), [keepSelected] { keepSelected(QStringLiteral("turn=-90")); });
    c.bind(QStringLiteral("rotateRight"), [keepSelected] { keepSelected(QStringLiteral("turn=90")); });
    c.bind(QStringLiteral("flipHorizontal"), [keepSelected] { keepSelected(QStringLiteral("mirror=h")); });
    c.bind(QStringLiteral("flipVertical"), [keepSelected] { keepSelected(QStringLiteral("mirror=v")); });

}

// 填充颜色, 线条颜色, 字体颜色 and the 线型, 虚线线型, 箭头样式, 阴影 and 三维 menus of `bar`.
void QuestionWindow::bindDrawingLooks(QToolBar *bar)
{
    Commands &c = *m_commands;
    auto button = [this, bar](const char *id) {
        return qobject_cast<QToolButton *>(bar->widgetForAction(m_commands->action(QLatin1String(id))));
    };
    auto popUnder = [button](const char *id, QMenu *m) {
        if (QToolButton *b = button(id))
            m->popup(b->mapToGlobal(QPoint(0, b->height())));
    };
    auto keepSelected = [this](const QString &what) {
        const std::vector<int> picked = m_drawings->selected();
        if (stepOnObjects(what))
            for (const int k : picked)
                m_drawings->select(k, true);
    };
    // 填充颜色, 线条颜色, 字体颜色: the button repeats the last colour, its arrow offers the others.
    struct ColourButton {
        const char *id;
        const char *key;
        ColourGrid::Top top;
        QColor last;
    };
    const ColourButton colours[] = {{"drawFill", "fill", ColourGrid::Top::NoFill, QColor(0xff, 0xff, 0x00)},
                                    {"drawLineColour", "line", ColourGrid::Top::NoFill, Qt::black},
                                    {"drawFontColour", "color", ColourGrid::Top::Automatic, Qt::red}};
    for (const ColourButton &colour : colours) {
        QAction *a = c.action(QLatin1String(colour.id));
        a->setData(colour.last.name());
        const QString key = QLatin1String(colour.key);
        c.bind(QLatin1String(colour.id), [a, key, keepSelected] { keepSelected(key + u'=' + a->data().toString()); });
        auto *grid = new ColourGrid(colour.top);
        grid->setObjectName(QLatin1String(colour.id) + QStringLiteral("Colours"));
        QMenu *drop = dropDown(button(colour.id), grid);
        connect(grid, &ColourGrid::chosen, this, [this, drop, a, key](const QString &hex) {
            drop->hide();
            // 无填充颜色 / 无线条颜色 is the top button; 自动 for the text is its default.
            const QString value = hex.isEmpty() ? (key == QLatin1String("color") ? QString() : QStringLiteral("none")) : hex;
            a->setData(value);
            const std::vector<int> picked = m_drawings->selected();
            if (stepOnObjects(key + u'=' + value))
                for (const int k : picked)
                    m_drawings->select(k, true);
        });
        connect(grid, &ColourGrid::cancelled, drop, &QMenu::hide);
    }

    // 线型, 虚线线型, 箭头样式, 阴影样式, 三维效果样式: menus of the looks, each drawn and named.
    struct Look {
        QString what;
        QString text;
        QIcon icon;
    };
    auto looks = [this, popUnder, keepSelected](const char *id, const QString &name, const std::vector<Look> &choices, const QString &more) {
        auto *m = new QMenu(this);
        m->setObjectName(name);
        for (const Look &look : choices) {
            QAction *a = m->addAction(look.icon, look.text);
            a->setObjectName(look.what);
            connect(a, &QAction::triggered, this, [keepSelected, what = look.what] { keepSelected(what); });
        }
        if (!more.isEmpty()) {
            m->addSeparator();
            connect(m->addAction(more), &QAction::triggered, this, [this] {
                if (!m_drawings->selected().empty())
                    formatObject(m_drawings->selected().front());
            });
        }
        m_commands->bind(QLatin1String(id), [popUnder, id, m] { popUnder(id, m); });
    };
    const QStringList weightNames{"¼ 磅", "½ 磅", "¾ 磅", "1 磅", "1½ 磅", "2¼ 磅", "3 磅", "4½ 磅", "6 磅"};
    std::vector<Look> weights;
    for (qsizetype i = 0; i < velmora::formula::lineWeights().size(); ++i) {
        const QString w = velmora::formula::lineWeights()[i];
        weights.push_back({QStringLiteral("weight=") + w, weightNames.value(i),
                           lookIcon(QStringLiteral("line"), [w](DrawingObject &o) { o.weight = w; }, QSize(16, 16))});
    }
    looks("drawLineStyle", QStringLiteral("lineStyleMenu"), weights, QStringLiteral("其他线条(&M)..."));
    const QStringList dashNames{"圆点", "方点", "短划线", "点划线", "长划线", "长划线-点", "长划线-点-点"};
    std::vector<Look> dashes{{QStringLiteral("dash=solid"), QStringLiteral("实线"), lookIcon(QStringLiteral("line"), [](DrawingObject &) {}, QSize(16, 16))}};
    for (qsizetype i = 0; i < velmora::formula::dashStyles().size(); ++i) {
        const QString d = velmora::formula::dashStyles()[i];
        dashes.push_back({QStringLiteral("dash=") + d, dashNames.value(i),
                          lookIcon(QStringLiteral("line"), [d](DrawingObject &o) { o.dash = d; }, QSize(16, 16))});
    }
    looks("drawDashStyle", QStringLiteral("dashStyleMenu"), dashes, QString());
    const std::pair<const char *, const char *> heads[] = {{"none", "none"}, {"none", "arrow"},   {"arrow", "none"},
                                                           {"arrow", "arrow"}, {"none", "open"},   {"none", "stealth"},
                                                           {"none", "diamond"}, {"none", "oval"}, {"oval", "oval"},
                                                           {"diamond", "diamond"}, {"oval", "arrow"}};
    std::vector<Look> arrows;
    int n = 0;
    for (const auto &[begin, end] : heads) {
        const QString b = QLatin1String(begin), e = QLatin1String(end);
        arrows.push_back({QStringLiteral("arrowbegin=%1 arrowend=%2").arg(b, e), QStringLiteral("箭头样式 %1").arg(++n),
                          lookIcon(QStringLiteral("line"), [b, e](DrawingObject &o) {
                              o.arrowBegin = b;
                              o.arrowEnd = e;
                          }, QSize(16, 16))});
    }
    looks("drawArrowStyle", QStringLiteral("arrowStyleMenu"), arrows, QStringLiteral("其他箭头(&M)..."));
    std::vector<Look> shadows{{QStringLiteral("shadow=0"), QStringLiteral("无阴影"), QIcon()}};
    std::vector<Look> solids{{QStringLiteral("3d=0"), QStringLiteral("无三维效果"), QIcon()}};
    for (int k = 1; k <= 20; ++k) {
        shadows.push_back({QStringLiteral("shadow=%1").arg(k), QStringLiteral("阴影样式 %1").arg(k),
                           lookIcon(QStringLiteral("rect"), [k](DrawingObject &o) { o.shadow = k; }, QSize(16, 16))});
        solids.push_back({QStringLiteral("3d=%1").arg(k), QStringLiteral("三维样式 %1").arg(k),
                          lookIcon(QStringLiteral("rect"), [k](DrawingObject &o) { o.threeD = k; }, QSize(16, 16))});
    }
    looks("drawShadow", QStringLiteral("shadowMenu"), shadows, QStringLiteral("阴影设置(&S)..."));
    looks("draw3D", QStringLiteral("threeDMenu"), solids, QStringLiteral("三维设置(&S)..."));
}
