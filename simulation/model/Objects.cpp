#include "Objects.h"
#include "OrgChart.h"
#include "Workbook.h"

#include <QRegularExpression>

namespace velmora::formula {

namespace {

bool isHex(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^#[0-9a-f]{6}$"));
    return pattern.match(text).hasMatch();
}

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

std::optional<int> number(const QString &text, int minimum, int maximum)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n < minimum || n > maximum)
        return std::nullopt;
    return n;
}

} // namespace

QString Hyperlink::toText(const QString &text) const
{
    QStringList parts;
    if (!address.isEmpty())
        parts << QStringLiteral("address=") + address;
    if (!sub.isEmpty())
        parts << QStringLiteral("sub=") + sub;
    if (!text.isEmpty())
        parts << QStringLiteral("text=") + text;
    if (!tip.isEmpty())
        parts << QStringLiteral("tip=") + tip;
    return parts.join(u';');
}

QString CommentLook::formatText() const
{
    QStringList parts;
    for (const auto &[key, value] : format)
        parts << key + u'=' + value;
    return parts.join(u';');
}

bool CommentLook::set(const QString &key, const QString &value, QString *error)
{
    auto bad = [&] { return fail(error, QStringLiteral("批注格式“%1=%2”有误").arg(key, value)); };
    if (key == QLatin1String("bold") || key == QLatin1String("italic")) {
        if (value != QLatin1String("1") && value != QLatin1String("0") && !value.isEmpty())
            return bad();
    } else if (key == QLatin1String("size")) {
        if (!value.isEmpty() && !number(value, 1, 409))
            return bad();
    } else if (key == QLatin1String("width") || key == QLatin1String("height")) {
        if (!value.isEmpty() && !number(value, 10, 2000))
            return bad();
    } else if (key == QLatin1String("color") || key == QLatin1String("fill") || key == QLatin1String("line")) {
        if (!value.isEmpty() && !isHex(value) && !(key != QLatin1String("color") && value == QLatin1String("none")))
            return bad();
    } else if (key == QLatin1String("align")) {
        if (!value.isEmpty() && value != QLatin1String("left") && value != QLatin1String("center") && value != QLatin1String("right")
            && value != QLatin1String("distributed"))
            return bad();
    } else if (key != QLatin1String("font")) {
        return fail(error, QStringLiteral("批注没有格式“%1”").arg(key));
    }
    if (value.isEmpty() || value == QLatin1String("0"))
        format.erase(key);
    else
        format[key] = value;
    return true;
}

const QStringList &drawingKinds()
{
    static const QStringList kinds{
        // 线条 and 连接符
        QStringLiteral("line"), QStringLiteral("arrow"), QStringLiteral("doublearrow"), QStringLiteral("curve"),
        QStringLiteral("connector"), QStringLiteral("elbowconnector"), QStringLiteral("curvedconnector"),
        // 基本形状
        QStringLiteral("rect"), QStringLiteral("parallelogram"), QStringLiteral("trapezoid"), QStringLiteral("diamond"),
        QStringLiteral("roundrect"), QStringLiteral("octagon"), QStringLiteral("triangle"), QStringLiteral("righttriangle"),
        QStringLiteral("oval"), QStringLiteral("hexagon"), QStringLiteral("cross"), QStringLiteral("pentagon"),
        QStringLiteral("can"), QStringLiteral("cube"), QStringLiteral("foldedcorner"), QStringLiteral("smiley"),
        QStringLiteral("donut"), QStringLiteral("nosymbol"), QStringLiteral("heart"), QStringLiteral("lightning"),
        QStringLiteral("sun"), QStringLiteral("moon"), QStringLiteral("bracketpair"), QStringLiteral("bracepair"),
        // 箭头总汇
        QStringLiteral("rightarrow"), QStringLiteral("leftarrow"), QStringLiteral("uparrow"), QStringLiteral("downarrow"),
        QStringLiteral("leftrightarrow"), QStringLiteral("updownarrow"), QStringLiteral("quadarrow"),
        QStringLiteral("notchedrightarrow"), QStringLiteral("pentagonarrow"), QStringLiteral("chevron"),
        // 流程图
        QStringLiteral("flow-process"), QStringLiteral("flow-alternate"), QStringLiteral("flow-decision"),
        QStringLiteral("flow-data"), QStringLiteral("flow-predefined"), QStringLiteral("flow-document"),
        QStringLiteral("flow-terminator"), QStringLiteral("flow-preparation"), QStringLiteral("flow-manualinput"),
        QStringLiteral("flow-connector"), QStringLiteral("flow-offpage"), QStringLiteral("flow-merge"),
        QStringLiteral("flow-extract"), QStringLiteral("flow-delay"), QStringLiteral("flow-magneticdisk"),
        // 星与旗帜
        QStringLiteral("explosion1"), QStringLiteral("explosion2"), QStringLiteral("star4"), QStringLiteral("star5"),
        QStringLiteral("star8"), QStringLiteral("star16"), QStringLiteral("star24"), QStringLiteral("star32"),
        QStringLiteral("ribbonup"), QStringLiteral("ribbondown"), QStringLiteral("wave"), QStringLiteral("doublewave"),
        // 标注
        QStringLiteral("callout-rect"), QStringLiteral("callout-roundrect"), QStringLiteral("callout-oval"),
        QStringLiteral("callout-cloud"), QStringLiteral("callout-line"),
        // 文本框, 艺术字, pictures
        QStringLiteral("textbox"), QStringLiteral("vtextbox"), QStringLiteral("wordart"), QStringLiteral("picture"),
        QStringLiteral("clipart"),
        // 组织结构图
        QStringLiteral("orgchart"),
    };
    return kinds;
}

const QStringList &drawingFactKeys()
{
    static const QStringList keys{
        QStringLiteral("kind"),       QStringLiteral("text"),     QStringLiteral("cell"),        QStringLiteral("offset"),
        QStringLiteral("size"),       QStringLiteral("rotation"), QStringLiteral("fill"),        QStringLiteral("line"),
        QStringLiteral("color"),      QStringLiteral("font"),     QStringLiteral("fontsize"),    QStringLiteral("bold"),
        QStringLiteral("italic"),     QStringLiteral("style"),    QStringLiteral("group"),       QStringLiteral("flip"),
        QStringLiteral("shadow"),     QStringLiteral("3d"),       QStringLiteral("weight"),      QStringLiteral("dash"),
        QStringLiteral("arrowbegin"), QStringLiteral("arrowend"), QStringLiteral("image"),       QStringLiteral("brightness"),
        QStringLiteral("contrast"),   QStringLiteral("crop"),     QStringLiteral("transparent"), QStringLiteral("trimmed"),
        QStringLiteral("resolution"), QStringLiteral("compressed"), QStringLiteral("layout"),
    };
    return keys;
}

bool isLineKind(const QString &kind)
{
    return kind == QLatin1String("line") || kind == QLatin1String("arrow") || kind == QLatin1String("doublearrow")
        || kind == QLatin1String("curve") || kind.endsWith(QLatin1String("connector"));
}

const QStringList &dashStyles()
{
    static const QStringList dashes{QStringLiteral("round-dot"), QStringLiteral("square-dot"), QStringLiteral("dash"),
                                    QStringLiteral("dash-dot"),  QStringLiteral("long-dash"),  QStringLiteral("long-dash-dot"),
                                    QStringLiteral("long-dash-dot-dot")};
    return dashes;
}

const QStringList &arrowHeads()
{
    static const QStringList heads{QStringLiteral("none"), QStringLiteral("arrow"), QStringLiteral("open"),
                                   QStringLiteral("stealth"), QStringLiteral("diamond"), QStringLiteral("oval")};
    return heads;
}

const QStringList &lineWeights()
{
    static const QStringList weights{QStringLiteral("0.25"), QStringLiteral("0.5"), QStringLiteral("0.75"), QStringLiteral("1"),
                                     QStringLiteral("1.5"),  QStringLiteral("2.25"), QStringLiteral("3"),   QStringLiteral("4.5"),
                                     QStringLiteral("6")};
    return weights;
}

QString defaultFill(const QString &kind)
{
    if (isLineKind(kind) || kind == QLatin1String("wordart") || kind == QLatin1String("picture") || kind == QLatin1String("clipart")
        || kind == QLatin1String("orgchart"))
        return QString();
    return QStringLiteral("#ffffff");
}

QString DrawingObject::toText() const
{
    QStringList parts{QStringLiteral("kind=") + kind};
    if (!text.isEmpty())
        parts << QStringLiteral("text=") + text;
    parts << QStringLiteral("cell=") + cellName(cell);
    if (x || y)
        parts << QStringLiteral("offset=%1,%2").arg(x).arg(y);
    parts << QStringLiteral("size=%1x%2").arg(width).arg(height);
    if (rotation)
        parts << QStringLiteral("rotation=%1").arg(rotation);
    if (!fill.isEmpty())
        parts << QStringLiteral("fill=") + fill;
    if (!line.isEmpty())
        parts << QStringLiteral("line=") + line;
    if (!color.isEmpty())
        parts << QStringLiteral("color=") + color;
    if (!font.isEmpty())
        parts << QStringLiteral("font=") + font;
    if (size)
        parts << QStringLiteral("fontsize=%1").arg(size);
    if (bold)
        parts << QStringLiteral("bold=1");
    if (italic)
        parts << QStringLiteral("italic=1");
    if (style)
        parts << QStringLiteral("style=%1").arg(style);
    if (group)
        parts << QStringLiteral("group=%1").arg(group);
    if (flipH || flipV)
        parts << QStringLiteral("flip=") + (flipH ? QStringLiteral("h") : QString()) + (flipV ? QStringLiteral("v") : QString());
    if (shadow)
        parts << QStringLiteral("shadow=%1").arg(shadow);
    if (threeD)
        parts << QStringLiteral("3d=%1").arg(threeD);
    if (!weight.isEmpty())
        parts << QStringLiteral("weight=") + weight;
    if (!dash.isEmpty())
        parts << QStringLiteral("dash=") + dash;
    if (!arrowBegin.isEmpty())
        parts << QStringLiteral("arrowbegin=") + arrowBegin;
    if (!arrowEnd.isEmpty())
        parts << QStringLiteral("arrowend=") + arrowEnd;
    if (!image.isEmpty())
        parts << QStringLiteral("image=") + image;
    if (brightness != 50)
        parts << QStringLiteral("brightness=%1").arg(brightness);
    if (contrast != 50)
        parts << QStringLiteral("contrast=%1").arg(contrast);
    if (cropLeft || cropTop || cropRight || cropBottom)
        parts << QStringLiteral("crop=%1,%2,%3,%4").arg(cropLeft).arg(cropTop).arg(cropRight).arg(cropBottom);
    if (!transparent.isEmpty())
        parts << QStringLiteral("transparent=") + transparent;
    if (trimLeft || trimTop || trimRight || trimBottom)
        parts << QStringLiteral("trimmed=%1,%2,%3,%4").arg(trimLeft).arg(trimTop).arg(trimRight).arg(trimBottom);
    if (!resolution.isEmpty())
        parts << QStringLiteral("resolution=") + resolution;
    if (compressed)
        parts << QStringLiteral("compressed=1");
    if (!orgLayout.isEmpty())
        parts << QStringLiteral("layout=") + orgLayout;
    return parts.join(u';');
}

bool DrawingObject::set(const QString &key, const QString &value, QString *error)
{
    auto bad = [&] { return fail(error, QStringLiteral("对象的“%1=%2”有误").arg(key, value)); };
    if (key == QLatin1String("kind")) {
        if (!drawingKinds().contains(value))
            return fail(error, QStringLiteral("没有这种图形“%1”").arg(value));
        kind = value;
    } else if (key == QLatin1String("text")) {
        text = value;
    } else if (key == QLatin1String("cell")) {
        const auto at = parseCellRef(value);
        if (!at)
            return bad();
        cell = *at;
    } else if (key == QLatin1String("offset")) {
        const QStringList xy = value.split(u',');
        const auto a = xy.size() == 2 ? number(xy[0], 0, 2000) : std::nullopt;
        const auto b = xy.size() == 2 ? number(xy[1], 0, 2000) : std::nullopt;
        if (!a || !b)
            return bad();
        x = *a;
        y = *b;
    } else if (key == QLatin1String("size")) {
        const QStringList wh = value.split(u'x');
        const auto a = wh.size() == 2 ? number(wh[0], 0, 4000) : std::nullopt;
        const auto b = wh.size() == 2 ? number(wh[1], 0, 4000) : std::nullopt;
        if (!a || !b)
            return bad();
        width = *a;
        height = *b;
    } else if (key == QLatin1String("rotation")) {
        const auto r = number(value, -3600, 3600);
        if (!r)
            return bad();
        rotation = ((*r % 360) + 360) % 360;
    } else if (key == QLatin1String("fill") || key == QLatin1String("line") || key == QLatin1String("color")) {
        if (!value.isEmpty() && !isHex(value) && !(key != QLatin1String("color") && value == QLatin1String("none")))
            return bad();
        (key == QLatin1String("fill") ? fill : key == QLatin1String("line") ? line : color) = value;
    } else if (key == QLatin1String("font")) {
        font = value;
    } else if (key == QLatin1String("fontsize")) {
        const auto s = value.isEmpty() ? std::optional<int>(0) : number(value, 1, 409);
        if (!s)
            return bad();
        size = *s;
    } else if (key == QLatin1String("bold") || key == QLatin1String("italic")) {
        if (value != QLatin1String("1") && value != QLatin1String("0") && !value.isEmpty())
            return bad();
        (key == QLatin1String("bold") ? bold : italic) = value == QLatin1String("1");
    } else if (key == QLatin1String("style")) {
        const auto s = number(value, 1, 30);
        if (!s)
            return bad();
        style = *s;
    } else if (key == QLatin1String("turn")) {
        // 向左旋转 90° / 向右旋转 90°: from where it stands.
        const auto r = number(value, -360, 360);
        if (!r)
            return bad();
        rotation = (((rotation + *r) % 360) + 360) % 360;
    } else if (key == QLatin1String("mirror")) {
        // 水平翻转 / 垂直翻转: a turned object turns the other way once mirrored.
        if (value != QLatin1String("h") && value != QLatin1String("v"))
            return bad();
        (value == QLatin1String("h") ? flipH : flipV) ^= true;
        rotation = (360 - rotation) % 360;
    } else if (key == QLatin1String("flip")) {
        if (value != QLatin1String("h") && value != QLatin1String("v") && value != QLatin1String("hv") && !value.isEmpty())
            return bad();
        flipH = value.contains(u'h');
        flipV = value.contains(u'v');
    } else if (key == QLatin1String("shadow") || key == QLatin1String("3d")) {
        const auto s = value.isEmpty() ? std::optional<int>(0) : number(value, 0, 20);
        if (!s)
            return bad();
        (key == QLatin1String("shadow") ? shadow : threeD) = *s;
    } else if (key == QLatin1String("weight")) {
        if (!value.isEmpty() && !lineWeights().contains(value))
            return bad();
        weight = value == QLatin1String("0.75") ? QString() : value;
    } else if (key == QLatin1String("dash")) {
        if (!value.isEmpty() && value != QLatin1String("solid") && !dashStyles().contains(value))
            return bad();
        dash = value == QLatin1String("solid") ? QString() : value;
    } else if (key == QLatin1String("arrowbegin") || key == QLatin1String("arrowend")) {
        if (!value.isEmpty() && !arrowHeads().contains(value))
            return bad();
        if (!value.isEmpty() && !isLineKind(kind))
            return fail(error, QStringLiteral("只有线条才有箭头"));
        (key == QLatin1String("arrowbegin") ? arrowBegin : arrowEnd) = value;
    } else if (key == QLatin1String("image")) {
        if (!value.isEmpty() && value != QLatin1String("auto") && value != QLatin1String("gray") && value != QLatin1String("bw")
            && value != QLatin1String("washout"))
            return bad();
        image = value == QLatin1String("auto") ? QString() : value;
    } else if (key == QLatin1String("brightness") || key == QLatin1String("contrast")) {
        const auto s = number(value, 0, 100);
        if (!s)
            return bad();
        (key == QLatin1String("brightness") ? brightness : contrast) = *s;
    } else if (key == QLatin1String("crop")) {
        const QStringList sides = value.split(u',');
        std::optional<int> c[4];
        for (int i = 0; i < 4 && sides.size() == 4; ++i)
            c[i] = number(sides[i], 0, 4000);
        if (!c[0] || !c[1] || !c[2] || !c[3])
            return bad();
        cropLeft = *c[0];
        cropTop = *c[1];
        cropRight = *c[2];
        cropBottom = *c[3];
    } else if (key == QLatin1String("transparent")) {
        // Only a picture from a file has colours of its own to leave out.
        if (!value.isEmpty() && !isHex(value))
            return bad();
        if (!value.isEmpty() && kind != QLatin1String("picture"))
            return fail(error, QStringLiteral("只有图片才能设置透明色"));
        transparent = value;
    } else if (key == QLatin1String("layout")) {
        // 组织结构图's 版式.
        const QString layout = value == QLatin1String("standard") ? QString() : value;
        if (kind != QLatin1String("orgchart"))
            return fail(error, QStringLiteral("只有组织结构图才有版式"));
        if (!isOrgLayout(layout))
            return bad();
        orgLayout = layout;
    } else {
        return fail(error, QStringLiteral("对象没有“%1”这一项").arg(key));
    }
    return true;
}

void objectFacts(QMap<QString, QString> &facts, const Worksheet &ws, const QString &n)
{
    for (const auto &[at, link] : ws.links)
        facts.insert(QStringLiteral("link %1!%2").arg(n, cellName(at)), link.toText(ws.cells.input(at)));
    // A look outlives no comment: 删除批注 takes the box with it.
    for (const auto &[at, look] : ws.commentLooks) {
        if (!ws.comments.count(at))
            continue;
        if (look.shown)
            facts.insert(QStringLiteral("commentshow %1!%2").arg(n, cellName(at)), QStringLiteral("1"));
        if (!look.format.empty())
            facts.insert(QStringLiteral("commentformat %1!%2").arg(n, cellName(at)), look.formatText());
    }
    for (size_t k = 0; k < ws.objects.size(); ++k) {
        facts.insert(QStringLiteral("object %1 %2").arg(n).arg(k + 1), ws.objects[k].toText());
        if (ws.objects[k].kind == QLatin1String("orgchart"))
            orgFacts(facts, ws.objects[k], n, int(k + 1));
    }
    if (!ws.background.isEmpty())
        facts.insert(QStringLiteral("background %1").arg(n), ws.background);
}

} // namespace velmora::formula
