#include "ObjectLayer.h"
#include "OrgChartView.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QtMath>

#include <algorithm>

using velmora::formula::DrawingObject;

namespace objectlayer {

namespace {

// A polygon given in a 0..1 square, stretched over `box`.
QPainterPath polygon(const QRectF &box, std::initializer_list<QPointF> unit)
{
    QPolygonF points;
    for (const QPointF &u : unit)
        points << QPointF(box.left() + u.x() * box.width(), box.top() + u.y() * box.height());
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    return path;
}

QPainterPath star(const QRectF &box, int points, double inner)
{
    QPolygonF poly;
    const QPointF c = box.center();
    for (int i = 0; i < points * 2; ++i) {
        const double a = -M_PI / 2 + i * M_PI / points;
        const double r = i % 2 ? inner : 1.0;
        poly << QPointF(c.x() + std::cos(a) * r * box.width() / 2, c.y() + std::sin(a) * r * box.height() / 2);
    }
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    return path;
}

QPainterPath regular(const QRectF &box, int sides, double turn)
{
    QPolygonF poly;
    const QPointF c = box.center();
    for (int i = 0; i < sides; ++i) {
        const double a = turn + i * 2 * M_PI / sides;
        poly << QPointF(c.x() + std::cos(a) * box.width() / 2, c.y() + std::sin(a) * box.height() / 2);
    }
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    return path;
}

struct WordArtStyle {
    QColor fill;
    QColor fill2; // a second colour: a gradient from top to bottom
    QColor line;
    int warp;     // 0 straight, 1 arch, 2 wave, 3 slant, 4 vertical, 5 widening, 6 shadowed
};

// Five rows of six, as the 艺术字库 shows them.
const WordArtStyle kStyles[30] = {
    {QColor(0, 0, 0, 0), {}, Qt::black, 0},        {QColor(0xc0, 0xc0, 0xc0), {}, Qt::black, 6}, {Qt::white, {}, Qt::black, 3},
    {QColor(0x99, 0x99, 0xff), {}, Qt::black, 5}, {QColor(0xc0, 0xc0, 0xc0), {}, Qt::black, 1}, {Qt::black, {}, Qt::black, 4},
    {QColor(0xff, 0xcc, 0x00), QColor(0xff, 0x66, 0x00), QColor(0x99, 0x33, 0x00), 0},
    {QColor(0x33, 0x99, 0xff), QColor(0x00, 0x00, 0x80), Qt::black, 6},
    {QColor(0xc0, 0xc0, 0xc0), QColor(0x66, 0x66, 0x66), Qt::black, 1},
    {QColor(0xff, 0xff, 0x99), QColor(0xff, 0x99, 0x00), QColor(0xcc, 0x66, 0x00), 2},
    {QColor(0xcc, 0x99, 0xff), QColor(0x66, 0x33, 0x99), Qt::black, 5},
    {QColor(0xff, 0x66, 0x66), QColor(0x99, 0x00, 0x00), Qt::black, 3},
    {QColor(0x66, 0xcc, 0x66), {}, QColor(0x00, 0x66, 0x00), 0},   {QColor(0x99, 0xcc, 0xff), {}, QColor(0x00, 0x33, 0x99), 2},
    {QColor(0xff, 0xcc, 0x99), {}, QColor(0x99, 0x33, 0x00), 1},   {QColor(0x80, 0x80, 0x80), {}, Qt::black, 6},
    {QColor(0x00, 0x99, 0x99), {}, Qt::black, 5},                  {QColor(0xff, 0x99, 0xcc), {}, QColor(0x99, 0x00, 0x66), 4},
    {QColor(0xff, 0xd7, 0x00), QColor(0xb8, 0x86, 0x0b), QColor(0x80, 0x50, 0x00), 6},
    {QColor(0x00, 0xcc, 0xff), QColor(0x00, 0x66, 0xcc), QColor(0x00, 0x33, 0x66), 1},
    {QColor(0xff, 0x00, 0x00), QColor(0xff, 0xff, 0x00), QColor(0x80, 0x00, 0x00), 2},
    {QColor(0x99, 0xff, 0x99), QColor(0x00, 0x80, 0x00), Qt::black, 3},
    {QColor(0xe0, 0xe0, 0xe0), QColor(0x40, 0x40, 0x40), Qt::black, 5},
    {QColor(0x66, 0x00, 0x99), QColor(0xcc, 0x66, 0xff), Qt::black, 0},
    {QColor(0x00, 0x00, 0x99), {}, QColor(0x00, 0x00, 0x99), 1},   {QColor(0x99, 0x00, 0x00), {}, QColor(0x99, 0x00, 0x00), 2},
    {QColor(0x00, 0x66, 0x00), {}, QColor(0x00, 0x66, 0x00), 6},   {QColor(0xcc, 0x99, 0x00), {}, QColor(0x66, 0x33, 0x00), 3},
    {QColor(0x33, 0x33, 0x99), QColor(0x99, 0x99, 0xff), Qt::black, 5},
    {QColor(0xff, 0x66, 0x00), QColor(0xff, 0xcc, 0x00), QColor(0x99, 0x33, 0x00), 4},
};

} // namespace

const std::vector<Palette> &autoShapePalettes()
{
    static const std::vector<Palette> palettes = [] {
        std::vector<Palette> out{
            {"线条", {}}, {"连接符", {}}, {"基本形状", {}}, {"箭头总汇", {}}, {"流程图", {}}, {"星与旗帜", {}}, {"标注", {}},
        };
        for (const QString &kind : velmora::formula::drawingKinds()) {
            int at = -1;
            if (kind.endsWith(QLatin1String("connector")))
                at = 1;
            else if (velmora::formula::isLineKind(kind))
                at = 0;
            else if (kind.startsWith(QLatin1String("flow-")))
                at = 4;
            else if (kind.startsWith(QLatin1String("callout-")))
                at = 6;
            else if (kind.startsWith(QLatin1String("star")) || kind.startsWith(QLatin1String("explosion")) || kind.startsWith(QLatin1String("ribbon"))
                     || kind.contains(QLatin1String("wave")))
                at = 5;
            else if (kind.endsWith(QLatin1String("arrow")) && kind != QLatin1String("arrow") && kind != QLatin1String("doublearrow"))
                at = 3;
            else if (kind == QLatin1String("chevron"))
                at = 3;
            else if (kind != QLatin1String("textbox") && kind != QLatin1String("vtextbox") && kind != QLatin1String("wordart")
                     && kind != QLatin1String("picture") && kind != QLatin1String("clipart"))
                at = 2;
            if (at >= 0)
                out[size_t(at)].kinds << kind;
        }
        return out;
    }();
    return palettes;
}

QString kindName(const QString &kind)
{
    static const std::map<QString, const char *> names{
        {"line", "直线"}, {"arrow", "箭头"}, {"doublearrow", "双箭头"}, {"curve", "曲线"}, {"connector", "直接连接符"},
        {"elbowconnector", "肘形连接符"}, {"curvedconnector", "曲线连接符"}, {"rect", "矩形"}, {"parallelogram", "平行四边形"},
        {"trapezoid", "梯形"}, {"diamond", "菱形"}, {"roundrect", "圆角矩形"}, {"octagon", "八边形"}, {"triangle", "等腰三角形"},
        {"righttriangle", "直角三角形"}, {"oval", "椭圆"}, {"hexagon", "六边形"}, {"cross", "十字形"}, {"pentagon", "正五边形"},
        {"can", "圆柱形"}, {"cube", "立方体"}, {"foldedcorner", "折角形"}, {"smiley", "笑脸"}, {"donut", "同心圆"},
        {"nosymbol", "禁止符"}, {"heart", "心形"}, {"lightning", "闪电形"}, {"sun", "太阳形"}, {"moon", "新月形"},
        {"bracketpair", "双括号"}, {"bracepair", "双大括号"}, {"rightarrow", "右箭头"}, {"leftarrow", "左箭头"},
        {"uparrow", "上箭头"}, {"downarrow", "下箭头"}, {"leftrightarrow", "左右箭头"}, {"updownarrow", "上下箭头"},
        {"quadarrow", "十字箭头"}, {"notchedrightarrow", "燕尾形箭头"}, {"pentagonarrow", "五边形"}, {"chevron", "燕尾形"},
        {"flow-process", "流程图: 过程"}, {"flow-alternate", "流程图: 可选过程"}, {"flow-decision", "流程图: 决策"},
        {"flow-data", "流程图: 数据"}, {"flow-predefined", "流程图: 预定义过程"}, {"flow-document", "流程图: 文档"},
        {"flow-terminator", "流程图: 终止"}, {"flow-preparation", "流程图: 准备"}, {"flow-manualinput", "流程图: 手动输入"},
        {"flow-connector", "流程图: 接点"}, {"flow-offpage", "流程图: 离页连接符"}, {"flow-merge", "流程图: 合并"},
        {"flow-extract", "流程图: 摘录"}, {"flow-delay", "流程图: 延期"}, {"flow-magneticdisk", "流程图: 磁盘"},
        {"explosion1", "爆炸形 1"}, {"explosion2", "爆炸形 2"}, {"star4", "四角星"}, {"star5", "五角星"}, {"star8", "八角星"},
        {"star16", "十六角星"}, {"star24", "二十四角星"}, {"star32", "三十二角星"}, {"ribbonup", "上凸带形"},
        {"ribbondown", "下凸带形"}, {"wave", "波形"}, {"doublewave", "双波形"}, {"callout-rect", "矩形标注"},
        {"callout-roundrect", "圆角矩形标注"}, {"callout-oval", "椭圆形标注"}, {"callout-cloud", "云形标注"},
        {"callout-line", "线形标注 1"}, {"textbox", "文本框"}, {"vtextbox", "竖排文本框"}, {"wordart", "艺术字"},
        {"picture", "图片"}, {"clipart", "剪贴画"}, {"orgchart", "组织结构图"},
    };
    const auto found = names.find(kind);
    return found == names.end() ? kind : QString::fromUtf8(found->second);
}

QPainterPath shapePath(const QString &kind, const QRectF &b)
{
    QPainterPath path;
    if (velmora::formula::isLineKind(kind)) {
        path.moveTo(b.topLeft());
        if (kind == QLatin1String("curve") || kind == QLatin1String("curvedconnector"))
            path.cubicTo(QPointF(b.center().x(), b.top()), QPointF(b.center().x(), b.bottom()), b.bottomRight());
        else if (kind == QLatin1String("elbowconnector")) {
            path.lineTo(b.center().x(), b.top());
            path.lineTo(b.center().x(), b.bottom());
            path.lineTo(b.bottomRight());
        } else
            path.lineTo(b.bottomRight());
        return path;
    }
    const QString &k = kind;
    if (k == QLatin1String("oval") || k == QLatin1String("flow-connector") || k == QLatin1String("callout-oval")) {
        path.addEllipse(b);
        if (k == QLatin1String("callout-oval"))
            path = path.united(polygon(b, {{0.3, 0.8}, {0.1, 1.25}, {0.45, 0.9}}));
    } else if (k == QLatin1String("roundrect") || k == QLatin1String("flow-alternate") || k == QLatin1String("callout-roundrect")) {
        path.addRoundedRect(b, std::min(b.width(), b.height()) / 6, std::min(b.width(), b.height()) / 6);
        if (k == QLatin1String("callout-roundrect"))
            path = path.united(polygon(b, {{0.2, 0.9}, {0.1, 1.25}, {0.35, 0.95}}));
    } else if (k == QLatin1String("flow-terminator")) {
        path.addRoundedRect(b, b.height() / 2, b.height() / 2);
    } else if (k == QLatin1String("parallelogram") || k == QLatin1String("flow-data")) {
        path = polygon(b, {{0.25, 0}, {1, 0}, {0.75, 1}, {0, 1}});
    } else if (k == QLatin1String("trapezoid") || k == QLatin1String("flow-manualinput")) {
        path = k == QLatin1String("trapezoid") ? polygon(b, {{0.25, 0}, {0.75, 0}, {1, 1}, {0, 1}}) : polygon(b, {{0, 0.25}, {1, 0}, {1, 1}, {0, 1}});
    } else if (k == QLatin1String("diamond") || k == QLatin1String("flow-decision")) {
        path = polygon(b, {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}});
    } else if (k == QLatin1String("octagon")) {
        path = polygon(b, {{0.3, 0}, {0.7, 0}, {1, 0.3}, {1, 0.7}, {0.7, 1}, {0.3, 1}, {0, 0.7}, {0, 0.3}});
    } else if (k == QLatin1String("triangle") || k == QLatin1String("flow-extract")) {
        path = polygon(b, {{0.5, 0}, {1, 1}, {0, 1}});
    } else if (k == QLatin1String("flow-merge")) {
        path = polygon(b, {{0, 0}, {1, 0}, {0.5, 1}});
    } else if (k == QLatin1String("righttriangle")) {
        path = polygon(b, {{0, 0}, {1, 1}, {0, 1}});
    } else if (k == QLatin1String("hexagon") || k == QLatin1String("flow-preparation")) {
        path = polygon(b, {{0.25, 0}, {0.75, 0}, {1, 0.5}, {0.75, 1}, {0.25, 1}, {0, 0.5}});
    } else if (k == QLatin1String("cross")) {
        path = polygon(b, {{0.25, 0}, {0.75, 0}, {0.75, 0.25}, {1, 0.25}, {1, 0.75}, {0.75, 0.75}, {0.75, 1}, {0.25, 1}, {0.25, 0.75},
                           {0, 0.75}, {0, 0.25}, {0.25, 0.25}});
    } else if (k == QLatin1String("pentagon")) {
        path = regular(b, 5, -M_PI / 2);
    } else if (k == QLatin1String("can") || k == QLatin1String("flow-magneticdisk")) {
        const double e = b.height() / 6;
        path.moveTo(b.left(), b.top() + e / 2);
        path.lineTo(b.left(), b.bottom() - e / 2);
        path.arcTo(QRectF(b.left(), b.bottom() - e, b.width(), e), 180, 180);
        path.lineTo(b.right(), b.top() + e / 2);
        path.arcTo(QRectF(b.left(), b.top(), b.width(), e), 0, 180);
        path.addEllipse(QRectF(b.left(), b.top(), b.width(), e));
    } else if (k == QLatin1String("cube")) {
        path = polygon(b, {{0, 0.25}, {0.25, 0}, {1, 0}, {1, 0.75}, {0.75, 1}, {0, 1}});
        path.moveTo(b.left(), b.top() + b.height() * 0.25);
        path.lineTo(b.left() + b.width() * 0.75, b.top() + b.height() * 0.25);
        path.lineTo(b.right(), b.top());
        path.moveTo(b.left() + b.width() * 0.75, b.top() + b.height() * 0.25);
        path.lineTo(b.left() + b.width() * 0.75, b.bottom());
    } else if (k == QLatin1String("foldedcorner")) {
        path = polygon(b, {{0, 0}, {1, 0}, {1, 0.8}, {0.8, 1}, {0, 1}});
    } else if (k == QLatin1String("smiley")) {
        path.addEllipse(b);
        path.addEllipse(QRectF(b.left() + b.width() * 0.3, b.top() + b.height() * 0.3, b.width() * 0.1, b.height() * 0.1));
        path.addEllipse(QRectF(b.left() + b.width() * 0.6, b.top() + b.height() * 0.3, b.width() * 0.1, b.height() * 0.1));
        path.moveTo(b.left() + b.width() * 0.28, b.top() + b.height() * 0.65);
        path.quadTo(b.center().x(), b.top() + b.height() * 0.85, b.left() + b.width() * 0.72, b.top() + b.height() * 0.65);
    } else if (k == QLatin1String("donut") || k == QLatin1String("nosymbol")) {
        path.addEllipse(b);
        path.addEllipse(b.adjusted(b.width() / 5, b.height() / 5, -b.width() / 5, -b.height() / 5));
        if (k == QLatin1String("nosymbol"))
            path = path.united(polygon(b, {{0.22, 0.3}, {0.3, 0.22}, {0.78, 0.7}, {0.7, 0.78}}));
    } else if (k == QLatin1String("heart")) {
        path.moveTo(b.center().x(), b.bottom());
        path.cubicTo(b.left() - b.width() * 0.1, b.top() + b.height() * 0.55, b.left() + b.width() * 0.1, b.top() - b.height() * 0.1,
                     b.center().x(), b.top() + b.height() * 0.25);
        path.cubicTo(b.right() - b.width() * 0.1, b.top() - b.height() * 0.1, b.right() + b.width() * 0.1, b.top() + b.height() * 0.55,
                     b.center().x(), b.bottom());
    } else if (k == QLatin1String("lightning")) {
        path = polygon(b, {{0.4, 0}, {0.7, 0.35}, {0.55, 0.42}, {0.9, 0.75}, {0.75, 0.8}, {1, 1}, {0.5, 0.85}, {0.62, 0.8}, {0.2, 0.55},
                           {0.38, 0.48}, {0, 0.15}});
    } else if (k == QLatin1String("sun")) {
        path = star(b, 8, 0.6);
        path.addEllipse(b.adjusted(b.width() * 0.3, b.height() * 0.3, -b.width() * 0.3, -b.height() * 0.3));
    } else if (k == QLatin1String("moon")) {
        path.moveTo(b.right(), b.top());
        path.arcTo(QRectF(b.left(), b.top(), b.width() * 2, b.height()), 90, 180);
        path.arcTo(QRectF(b.left() + b.width() * 0.5, b.top(), b.width() * 1.0, b.height()), 270, -180);
    } else if (k == QLatin1String("bracketpair") || k == QLatin1String("bracepair")) {
        const double w = b.width() / 8;
        path.moveTo(b.left() + w, b.top());
        path.quadTo(b.left(), b.top(), b.left(), b.top() + w);
        path.lineTo(b.left(), b.bottom() - w);
        path.quadTo(b.left(), b.bottom(), b.left() + w, b.bottom());
        path.moveTo(b.right() - w, b.top());
        path.quadTo(b.right(), b.top(), b.right(), b.top() + w);
        path.lineTo(b.right(), b.bottom() - w);
        path.quadTo(b.right(), b.bottom(), b.right() - w, b.bottom());
    } else if (k == QLatin1String("rightarrow")) {
        path = polygon(b, {{0, 0.25}, {0.6, 0.25}, {0.6, 0}, {1, 0.5}, {0.6, 1}, {0.6, 0.75}, {0, 0.75}});
    } else if (k == QLatin1String("leftarrow")) {
        path = polygon(b, {{1, 0.25}, {0.4, 0.25}, {0.4, 0}, {0, 0.5}, {0.4, 1}, {0.4, 0.75}, {1, 0.75}});
    } else if (k == QLatin1String("uparrow")) {
        path = polygon(b, {{0.25, 1}, {0.25, 0.4}, {0, 0.4}, {0.5, 0}, {1, 0.4}, {0.75, 0.4}, {0.75, 1}});
    } else if (k == QLatin1String("downarrow")) {
        path = polygon(b, {{0.25, 0}, {0.25, 0.6}, {0, 0.6}, {0.5, 1}, {1, 0.6}, {0.75, 0.6}, {0.75, 0}});
    } else if (k == QLatin1String("leftrightarrow")) {
        path = polygon(b, {{0, 0.5}, {0.25, 0}, {0.25, 0.25}, {0.75, 0.25}, {0.75, 0}, {1, 0.5}, {0.75, 1}, {0.75, 0.75}, {0.25, 0.75},
                           {0.25, 1}});
    } else if (k == QLatin1String("updownarrow")) {
        path = polygon(b, {{0.5, 0}, {1, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {1, 0.75}, {0.5, 1}, {0, 0.75}, {0.25, 0.75}, {0.25, 0.25},
                           {0, 0.25}});
    } else if (k == QLatin1String("quadarrow")) {
        path = polygon(b, {{0.5, 0}, {0.65, 0.15}, {0.58, 0.15}, {0.58, 0.42}, {0.85, 0.42}, {0.85, 0.35}, {1, 0.5}, {0.85, 0.65},
                           {0.85, 0.58}, {0.58, 0.58}, {0.58, 0.85}, {0.65, 0.85}, {0.5, 1}, {0.35, 0.85}, {0.42, 0.85}, {0.42, 0.58},
                           {0.15, 0.58}, {0.15, 0.65}, {0, 0.5}, {0.15, 0.35}, {0.15, 0.42}, {0.42, 0.42}, {0.42, 0.15}, {0.35, 0.15}});
    } else if (k == QLatin1String("notchedrightarrow")) {
        path = polygon(b, {{0, 0.25}, {0.6, 0.25}, {0.6, 0}, {1, 0.5}, {0.6, 1}, {0.6, 0.75}, {0, 0.75}, {0.15, 0.5}});
    } else if (k == QLatin1String("pentagonarrow") || k == QLatin1String("flow-offpage")) {
        path = k == QLatin1String("pentagonarrow") ? polygon(b, {{0, 0}, {0.75, 0}, {1, 0.5}, {0.75, 1}, {0, 1}})
                                                   : polygon(b, {{0, 0}, {1, 0}, {1, 0.75}, {0.5, 1}, {0, 0.75}});
    } else if (k == QLatin1String("chevron")) {
        path = polygon(b, {{0, 0}, {0.75, 0}, {1, 0.5}, {0.75, 1}, {0, 1}, {0.25, 0.5}});
    } else if (k == QLatin1String("flow-predefined")) {
        path.addRect(b);
        path.moveTo(b.left() + b.width() / 8, b.top());
        path.lineTo(b.left() + b.width() / 8, b.bottom());
        path.moveTo(b.right() - b.width() / 8, b.top());
        path.lineTo(b.right() - b.width() / 8, b.bottom());
    } else if (k == QLatin1String("flow-document")) {
        path.moveTo(b.topLeft());
        path.lineTo(b.topRight());
        path.lineTo(b.right(), b.top() + b.height() * 0.85);
        path.cubicTo(b.left() + b.width() * 0.7, b.top() + b.height() * 0.65, b.left() + b.width() * 0.4, b.bottom() + b.height() * 0.1,
                     b.left(), b.top() + b.height() * 0.9);
        path.closeSubpath();
    } else if (k == QLatin1String("flow-delay")) {
        path.moveTo(b.topLeft());
        path.lineTo(b.center().x(), b.top());
        path.arcTo(QRectF(b.left(), b.top(), b.width(), b.height()), 90, -180);
        path.lineTo(b.bottomLeft());
        path.closeSubpath();
    } else if (k == QLatin1String("explosion1") || k == QLatin1String("explosion2")) {
        path = star(b, k == QLatin1String("explosion1") ? 12 : 14, 0.62);
    } else if (k.startsWith(QLatin1String("star"))) {
        const int n = k.mid(4).toInt();
        path = star(b, n, n == 4 ? 0.38 : n == 5 ? 0.38 : n == 8 ? 0.55 : 0.8);
    } else if (k == QLatin1String("ribbonup") || k == QLatin1String("ribbondown")) {
        path = k == QLatin1String("ribbonup")
                   ? polygon(b, {{0, 0.3}, {0.2, 0.3}, {0.2, 0}, {0.8, 0}, {0.8, 0.3}, {1, 0.3}, {0.9, 0.65}, {1, 1}, {0.8, 1}, {0.8, 0.7},
                                 {0.2, 0.7}, {0.2, 1}, {0, 1}, {0.1, 0.65}})
                   : polygon(b, {{0, 0}, {0.2, 0}, {0.2, 0.3}, {0.8, 0.3}, {0.8, 0}, {1, 0}, {0.9, 0.35}, {1, 0.7}, {0.8, 0.7}, {0.8, 1},
                                 {0.2, 1}, {0.2, 0.7}, {0, 0.7}, {0.1, 0.35}});
    } else if (k == QLatin1String("wave") || k == QLatin1String("doublewave")) {
        const int waves = k == QLatin1String("wave") ? 1 : 2;
        const double a = b.height() / 8;
        path.moveTo(b.left(), b.top() + a);
        for (int i = 0; i < waves; ++i) {
            const double x0 = b.left() + b.width() * i / waves;
            const double x1 = b.left() + b.width() * (i + 1) / waves;
            path.cubicTo((2 * x0 + x1) / 3, b.top() - a, (x0 + 2 * x1) / 3, b.top() + 3 * a, x1, b.top() + a);
        }
        path.lineTo(b.right(), b.bottom() - a);
        for (int i = waves; i > 0; --i) {
            const double x0 = b.left() + b.width() * i / waves;
            const double x1 = b.left() + b.width() * (i - 1) / waves;
            path.cubicTo((2 * x0 + x1) / 3, b.bottom() + a, (x0 + 2 * x1) / 3, b.bottom() - 3 * a, x1, b.bottom() - a);
        }
        path.closeSubpath();
    } else if (k == QLatin1String("callout-rect") || k == QLatin1String("callout-line")) {
        path = polygon(b, {{0, 0}, {1, 0}, {1, 0.8}, {0.45, 0.8}, {0.2, 1.25}, {0.25, 0.8}, {0, 0.8}});
    } else if (k == QLatin1String("callout-cloud")) {
        const QRectF body(b.left(), b.top(), b.width(), b.height() * 0.8);
        for (int i = 0; i < 10; ++i) {
            const double a = i * 2 * M_PI / 10;
            const QPointF c(body.center().x() + std::cos(a) * body.width() * 0.35, body.center().y() + std::sin(a) * body.height() * 0.32);
            QPainterPath puff;
            puff.addEllipse(c, body.width() * 0.18, body.height() * 0.22);
            path = path.united(puff);
        }
        path.addEllipse(QPointF(b.left() + b.width() * 0.2, b.top() + b.height() * 0.95), b.width() * 0.04, b.height() * 0.04);
    } else {
        path.addRect(b); // rect, flow-process, 文本框, pictures
    }
    return path;
}

void paintWordArt(QPainter &p, int style, const QString &text, const QRectF &box, const QFont &font)
{
    if (text.isEmpty() || box.width() < 2 || box.height() < 2)
        return;
    const WordArtStyle &s = kStyles[std::clamp(style, 1, 30) - 1];
    QPainterPath glyphs;
    if (s.warp == 4) {
        // Vertical: one character under the other.
        const QFontMetricsF m(font);
        double y = m.ascent();
        for (const QChar c : text) {
            glyphs.addText(0, y, font, QString(c));
            y += m.height();
        }
    } else {
        glyphs.addText(0, 0, font, text);
    }
    const QRectF from = glyphs.boundingRect();
    if (from.isEmpty())
        return;
    // Stretched to fill the box, then bent as the style bends it.
    QPainterPath bent;
    for (int i = 0; i < glyphs.elementCount(); ++i) {
        const QPainterPath::Element e = glyphs.elementAt(i);
        const double u = (e.x - from.left()) / from.width();
        const double v = (e.y - from.top()) / from.height();
        double x = box.left() + u * box.width();
        double y = box.top() + v * box.height();
        switch (s.warp) {
        case 1: y = box.top() + v * box.height() * 0.75 + (1 - std::sin(M_PI * u)) * box.height() * 0.25; break;
        case 2: y = box.top() + v * box.height() * 0.8 + (1 + std::sin(2 * M_PI * u)) * box.height() * 0.1; break;
        case 3: x += (1 - v) * box.width() * 0.12 - box.width() * 0.06; break;
        case 5: y = box.center().y() + (v - 0.5) * box.height() * (0.45 + 0.55 * u); break;
        default: break;
        }
        if (e.isMoveTo())
            bent.moveTo(x, y);
        else if (e.isLineTo())
            bent.lineTo(x, y);
        else if (e.isCurveTo()) {
            const QPainterPath::Element c2 = glyphs.elementAt(i + 1);
            const QPainterPath::Element c3 = glyphs.elementAt(i + 2);
            auto map = [&](const QPainterPath::Element &el) {
                const double uu = (el.x - from.left()) / from.width();
                const double vv = (el.y - from.top()) / from.height();
                double xx = box.left() + uu * box.width();
                double yy = box.top() + vv * box.height();
                switch (s.warp) {
                case 1: yy = box.top() + vv * box.height() * 0.75 + (1 - std::sin(M_PI * uu)) * box.height() * 0.25; break;
                case 2: yy = box.top() + vv * box.height() * 0.8 + (1 + std::sin(2 * M_PI * uu)) * box.height() * 0.1; break;
                case 3: xx += (1 - vv) * box.width() * 0.12 - box.width() * 0.06; break;
                case 5: yy = box.center().y() + (vv - 0.5) * box.height() * (0.45 + 0.55 * uu); break;
                default: break;
                }
                return QPointF(xx, yy);
            };
            bent.cubicTo(QPointF(x, y), map(c2), map(c3));
            i += 2;
        }
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (s.warp == 6) {
        // A shadow behind, down and to the right.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x80, 0x80, 0x80));
        p.drawPath(bent.translated(box.width() * 0.02 + 2, box.height() * 0.04 + 2));
    }
    if (s.fill2.isValid()) {
        QLinearGradient g(box.topLeft(), box.bottomLeft());
        g.setColorAt(0, s.fill);
        g.setColorAt(1, s.fill2);
        p.setBrush(g);
    } else {
        p.setBrush(s.fill);
    }
    p.setPen(QPen(s.line, 1));
    p.drawPath(bent);
    p.restore();
}

QStringList clipArtNames()
{
    return {QStringLiteral("计算机"), QStringLiteral("书本"), QStringLiteral("奖杯"), QStringLiteral("房屋"), QStringLiteral("树木"),
            QStringLiteral("太阳"), QStringLiteral("电话"), QStringLiteral("地球")};
}

void paintClipArt(QPainter &p, const QString &name, const QRectF &b)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    auto at = [&](double x, double y) { return QPointF(b.left() + x * b.width(), b.top() + y * b.height()); };
    auto rect = [&](double x, double y, double w, double h) { return QRectF(at(x, y), QSizeF(w * b.width(), h * b.height())); };
    const int which = int(clipArtNames().indexOf(name));
    switch (which) {
    case 0: // a computer
        p.setBrush(QColor(0xd8, 0xd4, 0xc8));
        p.drawRoundedRect(rect(0.15, 0.05, 0.7, 0.55), 4, 4);
        p.setBrush(QColor(0x2a, 0x6f, 0xd6));
        p.drawRect(rect(0.22, 0.11, 0.56, 0.4));
        p.setBrush(QColor(0xd8, 0xd4, 0xc8));
        p.drawRect(rect(0.4, 0.6, 0.2, 0.1));
        p.drawRoundedRect(rect(0.1, 0.72, 0.8, 0.2), 3, 3);
        break;
    case 1: // a book
        p.setBrush(QColor(0xb2, 0x22, 0x22));
        p.drawRect(rect(0.15, 0.1, 0.65, 0.8));
        p.setBrush(Qt::white);
        p.drawRect(rect(0.8, 0.14, 0.06, 0.72));
        p.setBrush(QColor(0xff, 0xd7, 0x00));
        p.drawRect(rect(0.3, 0.3, 0.35, 0.08));
        break;
    case 2: // a cup
        p.setBrush(QColor(0xff, 0xc8, 0x1e));
        p.drawChord(rect(0.2, -0.3, 0.6, 0.9), 180 * 16, 180 * 16);
        p.drawRect(rect(0.45, 0.6, 0.1, 0.18));
        p.setBrush(QColor(0x8b, 0x45, 0x13));
        p.drawRect(rect(0.3, 0.78, 0.4, 0.12));
        break;
    case 3: // a house
        p.setBrush(QColor(0xc0, 0x39, 0x2b));
        p.drawPolygon(QPolygonF{at(0.1, 0.45), at(0.5, 0.08), at(0.9, 0.45)});
        p.setBrush(QColor(0xf5, 0xde, 0xb3));
        p.drawRect(rect(0.2, 0.45, 0.6, 0.45));
        p.setBrush(QColor(0x8b, 0x45, 0x13));
        p.drawRect(rect(0.42, 0.62, 0.16, 0.28));
        break;
    case 4: // a tree
        p.setBrush(QColor(0x8b, 0x45, 0x13));
        p.drawRect(rect(0.44, 0.6, 0.12, 0.32));
        p.setBrush(QColor(0x22, 0x8b, 0x22));
        p.drawEllipse(rect(0.18, 0.08, 0.64, 0.6));
        break;
    case 5: // the sun
        p.setBrush(QColor(0xff, 0xc0, 0x00));
        p.drawPath(shapePath(QStringLiteral("sun"), b.adjusted(b.width() * 0.05, b.height() * 0.05, -b.width() * 0.05, -b.height() * 0.05)));
        break;
    case 6: // a telephone
        p.setBrush(QColor(0x20, 0x20, 0x20));
        p.drawRoundedRect(rect(0.15, 0.15, 0.7, 0.18), 6, 6);
        p.setBrush(QColor(0xc0, 0x20, 0x20));
        p.drawPolygon(QPolygonF{at(0.25, 0.33), at(0.75, 0.33), at(0.88, 0.88), at(0.12, 0.88)});
        p.setBrush(Qt::white);
        p.drawEllipse(rect(0.38, 0.5, 0.24, 0.24));
        break;
    default: // the earth
        p.setBrush(QColor(0x1e, 0x90, 0xff));
        p.drawEllipse(rect(0.1, 0.1, 0.8, 0.8));
        p.setBrush(QColor(0x2e, 0x8b, 0x57));
        p.drawEllipse(rect(0.25, 0.25, 0.25, 0.3));
        p.drawEllipse(rect(0.55, 0.45, 0.2, 0.25));
        break;
    }
    p.restore();
}

namespace {

// 颜色 灰度 / 黑白 / 冲蚀 and 亮度 / 对比度 (50 each unchanged) applied to one colour of a picture.
QColor adjusted(const DrawingObject &o, QColor c)
{
    if (o.image == QLatin1String("gray") || o.image == QLatin1String("bw")) {
        const int grey = qGray(c.rgb());
        c = o.image == QLatin1String("bw") ? (grey < 128 ? QColor(Qt::black) : QColor(Qt::white)) : QColor(grey, grey, grey);
    } else if (o.image == QLatin1String("washout")) {
        c = QColor(255 - (255 - c.red()) / 4, 255 - (255 - c.green()) / 4, 255 - (255 - c.blue()) / 4);
    }
    auto channel = [&](int v) {
        const double contrast = o.contrast / 50.0;
        const double brightness = (o.brightness - 50) * 255 / 50.0;
        return std::clamp(int((v - 128) * contrast + 128 + brightness), 0, 255);
    };
    return QColor(channel(c.red()), channel(c.green()), channel(c.blue()));
}

// A picture from a file: a small landscape in the file's colour, as we have no image of it.
// Its four colours: the sky (the file's), two hills and the sun.
const QColor kHill(0x33, 0x99, 0x33), kFarHill(0x22, 0x77, 0x22), kSun(0xff, 0xcc, 0x00);

void paintPicture(QPainter &p, const DrawingObject &o, const QRectF &box, const QColor &colour, int zoom)
{
    p.save();
    p.setClipRect(box);
    // Cropped sides (and those 压缩图片 deleted) are cut off the picture: the rest fills the box.
    const double z = zoom / 100.0;
    const QRectF whole = box.adjusted(-(o.cropLeft + o.trimLeft) * z, -(o.cropTop + o.trimTop) * z, (o.cropRight + o.trimRight) * z,
                                      (o.cropBottom + o.trimBottom) * z);
    const QColor sky = colour.isValid() ? colour : QColor(0x99, 0xcc, 0xff);
    // 设置透明色: the parts of that colour are not drawn, so the cells show through.
    const QColor clear = o.transparent.isEmpty() ? QColor() : QColor(o.transparent);
    auto brush = [&](const QColor &c) { return c == clear ? QBrush(Qt::NoBrush) : QBrush(adjusted(o, c)); };
    if (sky != clear)
        p.fillRect(whole, adjusted(o, sky));
    p.setPen(Qt::NoPen);
    p.setBrush(brush(kHill));
    p.drawEllipse(QRectF(whole.left() - whole.width() * 0.2, whole.top() + whole.height() * 0.6, whole.width() * 0.9, whole.height() * 0.8));
    p.setBrush(brush(kFarHill));
    p.drawEllipse(QRectF(whole.left() + whole.width() * 0.4, whole.top() + whole.height() * 0.7, whole.width() * 0.9, whole.height() * 0.7));
    p.setBrush(brush(kSun));
    p.drawEllipse(QRectF(whole.left() + whole.width() * 0.7, whole.top() + whole.height() * 0.12, whole.width() * 0.14, whole.width() * 0.14));
    p.restore();
}

Qt::PenStyle dashPen(QPen &pen, const QString &dash)
{
    if (dash == QLatin1String("round-dot")) {
        pen.setCapStyle(Qt::RoundCap);
        pen.setDashPattern({0.01, 2});
    } else if (dash == QLatin1String("square-dot")) {
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern({1, 1});
    } else if (dash == QLatin1String("dash")) {
        pen.setDashPattern({4, 3});
    } else if (dash == QLatin1String("dash-dot")) {
        pen.setDashPattern({4, 3, 1, 3});
    } else if (dash == QLatin1String("long-dash")) {
        pen.setDashPattern({8, 3});
    } else if (dash == QLatin1String("long-dash-dot")) {
        pen.setDashPattern({8, 3, 1, 3});
    } else if (dash == QLatin1String("long-dash-dot-dot")) {
        pen.setDashPattern({8, 3, 1, 3, 1, 3});
    }
    return pen.style();
}

// One arrowhead of `kind` (箭头样式's heads) at `tip`, pointing away from `from`.
void arrowHead(QPainter &p, const QString &kind, QPointF tip, QPointF from, double size)
{
    if (kind.isEmpty() || kind == QLatin1String("none"))
        return;
    QLineF back(tip, from);
    back.setLength(size);
    QLineF l = back, r = back;
    l.setAngle(back.angle() + 22);
    r.setAngle(back.angle() - 22);
    p.save();
    p.setBrush(p.pen().color());
    QPen solid = p.pen();
    solid.setStyle(Qt::SolidLine);
    p.setPen(solid);
    if (kind == QLatin1String("open")) {
        p.drawLine(tip, l.p2());
        p.drawLine(tip, r.p2());
    } else if (kind == QLatin1String("stealth")) {
        QLineF notch = back;
        notch.setLength(size * 0.6);
        p.drawPolygon(QPolygonF{tip, l.p2(), notch.p2(), r.p2()});
    } else if (kind == QLatin1String("diamond") || kind == QLatin1String("oval")) {
        const double half = size / 2.5;
        if (kind == QLatin1String("oval"))
            p.drawEllipse(tip, half, half);
        else
            p.drawPolygon(QPolygonF{tip + QPointF(half, 0), tip + QPointF(0, half), tip - QPointF(half, 0), tip - QPointF(0, half)});
    } else {
        p.drawPolygon(QPolygonF{tip, l.p2(), r.p2()});
    }
    p.restore();
}

} // namespace

void paint(QPainter &p, const DrawingObject &o, const QRectF &box, int zoom)
{
    paint(p, o, box, zoom, QColor());
}

void paint(QPainter &p, const DrawingObject &o, const QRectF &box, int zoom, const QColor &picture)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (o.rotation) {
        p.translate(box.center());
        p.rotate(o.rotation);
        p.translate(-box.center());
    }
    // 水平翻转 / 垂直翻转 mirror the drawing about its middle.
    if (o.flipH || o.flipV) {
        p.translate(box.center());
        p.scale(o.flipH ? -1 : 1, o.flipV ? -1 : 1);
        p.translate(-box.center());
    }
    const QString &kind = o.kind;
    if (kind == QLatin1String("orgchart")) {
        orgchartview::paint(p, o, box, zoom);
        p.restore();
        return;
    }
    if (kind == QLatin1String("wordart")) {
        QFont font(o.font.isEmpty() ? QStringLiteral("宋体") : o.font);
        font.setPixelSize(std::max(8, (o.size ? o.size : 36) * 4 / 3));
        font.setBold(o.bold);
        font.setItalic(o.italic);
        paintWordArt(p, o.style ? o.style : 1, o.text, box, font);
        p.restore();
        return;
    }
    const QString line = o.line.isEmpty() ? QStringLiteral("#000000") : o.line;
    const double weight = (o.weight.isEmpty() ? 0.75 : o.weight.toDouble()) * 4 / 3 * zoom / 100.0;
    QPen pen(line == QLatin1String("none") ? QColor() : QColor(line), std::max(1.0, weight));
    dashPen(pen, o.dash);
    if (line == QLatin1String("none"))
        pen = QPen(Qt::NoPen);
    const QPainterPath path = kind == QLatin1String("clipart") || kind == QLatin1String("picture") ? [&] {
        QPainterPath r;
        r.addRect(box);
        return r;
    }() : shapePath(kind, box);
    // 阴影样式: a grey copy behind, off to the side its style says; 三维效果样式: the shape drawn back in depth.
    const int way = o.shadow ? (o.shadow - 1) % 4 : o.threeD ? (o.threeD - 1) % 4 : 0;
    const QPointF towards(way == 1 || way == 3 ? -1 : 1, way >= 2 ? -1 : 1);
    if (o.threeD) {
        const int depth = (6 + (o.threeD - 1) / 4 * 3) * zoom / 100;
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), 0.5));
        const QColor side = QColor(o.fill.isEmpty() || o.fill == QLatin1String("none") ? QStringLiteral("#c0c0c0") : o.fill).darker(140);
        p.setBrush(side);
        for (int i = depth; i > 0; --i)
            p.drawPath(path.translated(towards * i));
    } else if (o.shadow) {
        const double by = (3 + (o.shadow - 1) / 4) * zoom / 100.0;
        p.setPen(Qt::NoPen);
        p.setBrush(velmora::formula::isLineKind(kind) ? QBrush(Qt::NoBrush) : QBrush(QColor(0x80, 0x80, 0x80)));
        if (velmora::formula::isLineKind(kind))
            p.setPen(QPen(QColor(0x80, 0x80, 0x80), pen.widthF()));
        p.drawPath(path.translated(towards * by));
    }
    if (kind == QLatin1String("clipart") || kind == QLatin1String("picture")) {
        if (!o.fill.isEmpty() && o.fill != QLatin1String("none"))
            p.fillRect(box, QColor(o.fill));
        if (kind == QLatin1String("clipart"))
            paintClipArt(p, o.text, box);
        else
            paintPicture(p, o, box, picture, zoom);
        if (!o.line.isEmpty() && o.line != QLatin1String("none")) {
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(box);
        }
        p.restore();
        return;
    }
    const QString fill = o.fill.isEmpty() ? velmora::formula::defaultFill(kind) : o.fill;
    p.setBrush(fill.isEmpty() || fill == QLatin1String("none") || velmora::formula::isLineKind(kind) ? QBrush(Qt::NoBrush)
                                                                                                     : QBrush(QColor(fill)));
    p.setPen(pen);
    p.drawPath(path);
    // Arrowheads at the line's ends: the kind's own unless 箭头样式 set them.
    if (velmora::formula::isLineKind(kind) && line != QLatin1String("none")) {
        const QString end = !o.arrowEnd.isEmpty() ? o.arrowEnd
                            : kind == QLatin1String("arrow") || kind == QLatin1String("doublearrow") ? QStringLiteral("arrow")
                                                                                                     : QString();
        const QString begin = !o.arrowBegin.isEmpty() ? o.arrowBegin : kind == QLatin1String("doublearrow") ? QStringLiteral("arrow") : QString();
        const double size = std::max(8.0 * zoom / 100.0, weight * 4);
        arrowHead(p, end, box.bottomRight(), box.topLeft(), size);
        arrowHead(p, begin, box.topLeft(), box.bottomRight(), size);
    }
    // Text in a 文本框 or added to a shape, centred in shapes, from the top left in boxes.
    if (!o.text.isEmpty() && !velmora::formula::isLineKind(kind)) {
        QFont font(o.font.isEmpty() ? QStringLiteral("宋体") : o.font);
        font.setPixelSize(std::max(6, (o.size ? o.size : 12) * zoom / 100));
        font.setBold(o.bold);
        font.setItalic(o.italic);
        p.setFont(font);
        p.setPen(QColor(o.color.isEmpty() ? QStringLiteral("#000000") : o.color));
        const QRectF inner = box.adjusted(4, 3, -4, -3);
        if (kind == QLatin1String("vtextbox")) {
            // 竖排: the characters one under the other, the columns from the right.
            const QFontMetricsF m(font);
            double x = inner.right() - m.height();
            double y = inner.top();
            for (const QChar c : o.text) {
                if (y + m.height() > inner.bottom() || c == u'\n') {
                    x -= m.height();
                    y = inner.top();
                    if (c == u'\n')
                        continue;
                }
                p.drawText(QRectF(x, y, m.height(), m.height()), Qt::AlignCenter, QString(c));
                y += m.height();
            }
        } else {
            const int align = kind == QLatin1String("textbox") ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignCenter;
            p.drawText(inner, align | Qt::TextWordWrap, o.text);
        }
    }
    p.restore();
}

QColor pictureColourAt(const DrawingObject &o, const QColor &file, QPointF at)
{
    const QSize size(std::max(1, o.width), std::max(1, o.height));
    if (!QRectF(QPointF(0, 0), QSizeF(size)).contains(at))
        return {};
    // A mirrored picture shows its other side under the point.
    if (o.flipH)
        at.setX(size.width() - at.x());
    if (o.flipV)
        at.setY(size.height() - at.y());
    // Its own colours: drawn as they are, sharp edged, with nothing made transparent yet.
    DrawingObject plain = o;
    plain.image.clear();
    plain.brightness = plain.contrast = 50;
    plain.transparent.clear();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paintPicture(p, plain, QRectF(QPointF(0, 0), QSizeF(size)), file, 100);
    p.end();
    const QPoint pixel(std::clamp(int(at.x()), 0, size.width() - 1), std::clamp(int(at.y()), 0, size.height() - 1));
    return QColor(image.pixel(pixel));
}

QPixmap pictureImage(const velmora::formula::StoredFile &file, QSize size)
{
    QPixmap pm(size.expandedTo(QSize(1, 1)));
    pm.fill(Qt::white);
    QPainter p(&pm);
    DrawingObject picture;
    picture.kind = QStringLiteral("picture");
    paintPicture(p, picture, QRectF(QPointF(0, 0), QSizeF(pm.size())), QColor(file.colour), 100);
    return pm;
}

} // namespace objectlayer
