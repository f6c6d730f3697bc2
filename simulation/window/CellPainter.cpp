#include "CellPainter.h"

#include "CellDisplay.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <numbers>

using velmora::formula::BorderLine;
using velmora::formula::CellFormat;

namespace cellpaint {

QStringList facesFor(const QString &face)
{
    // Installed faces that stand in for a Chinese Windows' own: serif for
    // the brush faces (宋体, 仿宋, 楷体, 隶书), sans for 黑体 and 幼圆, the metric
    // twins for the Latin ones.
    static const QStringList serifCjk{QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN"),
                                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Droid Sans Fallback")};
    static const QStringList sansCjk{QStringLiteral("SimHei"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei"),
                                     QStringLiteral("Droid Sans Fallback")};
    const QString name = face.isEmpty() ? QStringLiteral("宋体") : face;
    QStringList faces{name};
    auto cjkAfter = [&](const QStringList &latin) {
        faces << latin << sansCjk;
        return faces;
    };
    if (name == QLatin1String("黑体") || name.contains(QStringLiteral("幼圆")) || name.contains(QStringLiteral("黑")))
        return faces << sansCjk;
    if (name == QLatin1String("Arial") || name == QLatin1String("Tahoma") || name == QLatin1String("Verdana") ||
        name == QLatin1String("Arial Black") || name == QLatin1String("Century Gothic"))
        return cjkAfter({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Nimbus Sans")});
    if (name == QLatin1String("Times New Roman") || name == QLatin1String("Georgia") || name == QLatin1String("Garamond"))
        return cjkAfter({QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif"), QStringLiteral("Nimbus Roman")});
    if (name == QLatin1String("Courier New") || name == QLatin1String("Courier"))
        return cjkAfter({QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Nimbus Mono PS")});
    return faces << serifCjk;
}

QFont cellFont(const CellFormat &f, const QFont &base, int zoom)
{
    QFont font = base;
    if (!f.font.isEmpty())
        font.setFamilies(facesFor(f.font));
    if (f.size)
        font.setPixelSize(std::max(6, int(f.size * 4 / 3) * zoom / 100));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    // Single underline is the font's own; the other kinds are drawn.
    font.setUnderline(f.underline == QLatin1String("single"));
    font.setStrikeOut(f.strike);
    return font;
}

bool needsLayout(const CellFormat &f)
{
    return f.rotation != 0 || f.vertical || f.shrink || f.indent > 0 || !f.valign.isEmpty() || !f.script.isEmpty() ||
           (!f.underline.isEmpty() && f.underline != QLatin1String("single")) ||
           (!f.align.isEmpty() && f.align != QLatin1String("left") && f.align != QLatin1String("center") && f.align != QLatin1String("right"));
}

namespace {

// The underline kinds the font does not draw, under a run of text from x0 to x1.
void drawUnderline(QPainter &p, const QString &kind, int x0, int x1, int baseline, const QFontMetrics &fm, const QColor &colour)
{
    if (kind.isEmpty() || kind == QLatin1String("single"))
        return;
    const bool accounting = kind.endsWith(QLatin1String("accounting"));
    const bool twice = kind.startsWith(QLatin1String("double"));
    // Accounting lines sit lower, clear of the descenders.
    const int first = baseline + (accounting ? std::max(2, fm.descent() - (twice ? 2 : 0)) : 2);
    p.save();
    p.setPen(QPen(colour, 1));
    p.drawLine(x0, first, x1, first);
    if (twice)
        p.drawLine(x0, first + 2, x1, first + 2);
    p.restore();
}

} // namespace

void drawText(QPainter &p, const QRect &box, const QString &text, const CellFormat &f, const QFont &cellFontIn, Qt::Alignment align)
{
    QFont font = cellFontIn;
    const QColor colour = f.color.isEmpty() ? QColor(Qt::black) : QColor(f.color);
    QRect inner = box.adjusted(2, 1, -2, -1);
    const int indent = f.indent * QFontMetrics(font).horizontalAdvance(QChar(0x4e2d)); // a character's width each
    if (f.script == QLatin1String("super") || f.script == QLatin1String("sub"))
        font.setPixelSize(std::max(4, font.pixelSize() * 2 / 3));
    // 缩小字体填充: the font made smaller until the line fits its cell.
    if (f.shrink && !f.wrap && !f.vertical && f.rotation == 0) {
        const int room = inner.width() - indent;
        const int wide = QFontMetrics(font).horizontalAdvance(text);
        if (wide > room && room > 0)
            font.setPixelSize(std::max(1, int(font.pixelSize() * double(room) / wide)));
    }
    const QFontMetrics fm(font);
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    p.setFont(font);
    p.setPen(colour);

    const QString &h = f.align;
    const Qt::Alignment hAlign = h == QLatin1String("left") || h == QLatin1String("fill") || h == QLatin1String("justify") ? Qt::AlignLeft
                                 : h == QLatin1String("right")                                                           ? Qt::AlignRight
                                 : h == QLatin1String("center") || h == QLatin1String("center-across") ||
                                           h == QLatin1String("distributed")
                                     ? Qt::AlignHCenter
                                     : align;
    if (h == QLatin1String("left") || (h.isEmpty() && align == Qt::AlignLeft))
        inner.setLeft(inner.left() + indent);
    else if (h == QLatin1String("right") || (h.isEmpty() && align == Qt::AlignRight))
        inner.setRight(inner.right() - indent);
    else if (h == QLatin1String("distributed"))
        inner.adjust(indent, 0, -indent, 0);
    const QString &v = f.valign;
    const Qt::Alignment vAlign = v == QLatin1String("top") ? Qt::AlignTop
                                 : v == QLatin1String("center") || v == QLatin1String("justify") || v == QLatin1String("distributed")
                                     ? Qt::AlignVCenter
                                     : Qt::AlignBottom;

    if (f.vertical) {
        // One character under the other, the column placed as the alignment says.
        const int lines = int(text.size());
        const int tall = lines * fm.height();
        const int wide = [&] {
            int w = 0;
            for (QChar c : text)
                w = std::max(w, fm.horizontalAdvance(c));
            return w;
        }();
        const int x = hAlign == Qt::AlignLeft ? inner.left() : hAlign == Qt::AlignRight ? inner.right() + 1 - wide : inner.center().x() + 1 - wide / 2;
        int y = vAlign == Qt::AlignTop ? inner.top() : vAlign == Qt::AlignVCenter ? inner.top() + (inner.height() - tall) / 2 : inner.bottom() + 1 - tall;
        for (QChar c : text) {
            p.drawText(QRect(x, y, wide, fm.height()), Qt::AlignHCenter | Qt::AlignTop, QString(c));
            y += fm.height();
        }
        p.restore();
        return;
    }
    if (f.rotation != 0) {
        // Turned about its middle, the turned line's bounding box placed by the alignment.
        const double a = f.rotation * std::numbers::pi / 180.0;
        const int w = fm.horizontalAdvance(text);
        const int t = fm.height();
        const double bw = std::abs(w * std::cos(a)) + std::abs(t * std::sin(a));
        const double bh = std::abs(w * std::sin(a)) + std::abs(t * std::cos(a));
        const double cx = hAlign == Qt::AlignLeft ? inner.left() + bw / 2 : hAlign == Qt::AlignRight ? inner.right() + 1 - bw / 2 : inner.left() + inner.width() / 2.0;
        const double cy = vAlign == Qt::AlignTop ? inner.top() + bh / 2 : vAlign == Qt::AlignVCenter ? inner.top() + inner.height() / 2.0 : inner.bottom() + 1 - bh / 2;
        p.translate(cx, cy);
        p.rotate(-f.rotation);
        p.drawText(QRectF(-w / 2.0, -t / 2.0, w, t), Qt::AlignCenter | Qt::TextSingleLine, text);
        drawUnderline(p, f.underline, -w / 2, w / 2, int(-t / 2.0 + fm.ascent()), fm, colour);
        p.restore();
        return;
    }
    const bool wraps = f.wrap || text.contains(u'\n') ||
                       ((h == QLatin1String("justify") || h == QLatin1String("distributed") || v == QLatin1String("justify") ||
                         v == QLatin1String("distributed")) &&
                        fm.horizontalAdvance(text) > inner.width());
    if (wraps) {
        const Qt::Alignment flow = h == QLatin1String("justify") || h == QLatin1String("distributed") ? Qt::AlignJustify : hAlign;
        const QRect needed = fm.boundingRect(inner, int(flow) | Qt::TextWordWrap, text);
        const Qt::Alignment vertical = needed.height() > inner.height() ? Qt::AlignTop : vAlign;
        p.drawText(inner, int(flow | vertical) | Qt::TextWordWrap, text);
        p.restore();
        return;
    }

    QString line = text;
    int w = fm.horizontalAdvance(line);
    if (h == QLatin1String("fill") && w > 0) {
        // 填充: the text repeated across the cell, as often as it fits whole.
        line = text.repeated(std::max(1, inner.width() / w));
        w = fm.horizontalAdvance(line);
    }
    int baseline = vAlign == Qt::AlignTop ? inner.top() + fm.ascent()
                   : vAlign == Qt::AlignVCenter ? inner.top() + (inner.height() - fm.height()) / 2 + fm.ascent()
                                                : inner.bottom() + 1 - fm.descent();
    if (f.script == QLatin1String("super"))
        baseline -= fm.ascent() / 2;
    else if (f.script == QLatin1String("sub"))
        baseline += std::max(1, fm.descent() / 2);
    int x0 = hAlign == Qt::AlignLeft ? inner.left() : hAlign == Qt::AlignRight ? inner.right() + 1 - w : inner.left() + (inner.width() - w) / 2;
    if (h == QLatin1String("distributed") && line.size() > 1 && w < inner.width()) {
        // 分散对齐: the characters spread evenly from edge to edge.
        const double gap = double(inner.width() - w) / double(line.size() - 1);
        double x = inner.left();
        for (QChar c : line) {
            p.drawText(QPointF(x, baseline), QString(c));
            x += fm.horizontalAdvance(c) + gap;
        }
        x0 = inner.left();
        w = inner.width();
    } else {
        p.drawText(QPoint(x0, baseline), line);
    }
    drawUnderline(p, f.underline, x0, x0 + w - 1, baseline, fm, colour);
    p.restore();
}

namespace {

QPen linePen(const BorderLine &line, int width)
{
    QPen pen(line.color.isEmpty() ? QColor(Qt::black) : QColor(line.color));
    pen.setWidth(width);
    pen.setCapStyle(Qt::FlatCap);
    const QString &s = line.style;
    // Dash lengths are in line widths: the medium kinds draw the same pattern twice as long.
    if (s == QLatin1String("hair"))
        pen.setDashPattern({1, 1});
    else if (s == QLatin1String("dotted"))
        pen.setDashPattern({2, 2});
    else if (s == QLatin1String("dashed"))
        pen.setDashPattern({4, 2});
    else if (s == QLatin1String("dashdot"))
        pen.setDashPattern({8, 2, 2, 2});
    else if (s == QLatin1String("dashdotdot"))
        pen.setDashPattern({8, 2, 2, 2, 2, 2});
    else if (s == QLatin1String("mediumdashed"))
        pen.setDashPattern({4.5, 1.5});
    else if (s == QLatin1String("mediumdashdot"))
        pen.setDashPattern({4.5, 1.5, 1.5, 1.5});
    else if (s == QLatin1String("mediumdashdotdot"))
        pen.setDashPattern({4.5, 1.5, 1.5, 1.5, 1.5, 1.5});
    else if (s == QLatin1String("slantdashdot"))
        pen.setDashPattern({5, 1, 2, 1});
    return pen;
}

} // namespace

void drawBorderLine(QPainter &p, const BorderLine &line, QPoint from, QPoint to, bool vertical)
{
    if (line.isNone())
        return;
    const int weight = velmora::formula::borderWeight(line.style);
    if (line.style == QLatin1String("double")) {
        p.setPen(linePen(BorderLine{QStringLiteral("thin"), line.color}, 1));
        const QPoint off = vertical ? QPoint(1, 0) : QPoint(0, 1);
        const QPoint grow = vertical ? QPoint(0, 1) : QPoint(1, 0);
        p.drawLine(from - off - grow, to - off + grow);
        p.drawLine(from + off - grow, to + off + grow);
        return;
    }
    p.setPen(linePen(line, weight));
    // Lines reach over the corners so that neighbouring edges meet.
    const QPoint grow = vertical ? QPoint(0, weight / 2) : QPoint(weight / 2, 0);
    p.drawLine(from - grow, to + grow);
    if (line.style == QLatin1String("slantdashdot")) {
        // The slanted kind: the dashes' ends cut at an angle, drawn as a second, offset pass.
        QPen pen = linePen(line, 1);
        pen.setDashOffset(1);
        p.setPen(pen);
        const QPoint side = vertical ? QPoint(1, 0) : QPoint(0, 1);
        p.drawLine(from + side, to + side);
    }
}

void drawDiagonals(QPainter &p, const QRect &cell, const CellFormat &f)
{
    const QRect r = cell.adjusted(0, 0, -1, -1);
    auto diagonal = [&](const BorderLine &line, QPoint a, QPoint b) {
        if (line.isNone())
            return;
        p.save();
        p.setClipRect(cell, Qt::IntersectClip);
        if (line.style == QLatin1String("double")) {
            p.setPen(linePen(BorderLine{QStringLiteral("thin"), line.color}, 1));
            p.drawLine(a + QPoint(2, 0), b - QPoint(0, a.y() < b.y() ? 2 : -2));
            p.drawLine(a + QPoint(0, a.y() < b.y() ? 2 : -2), b - QPoint(2, 0));
        } else {
            p.setPen(linePen(line, velmora::formula::borderWeight(line.style)));
            p.drawLine(a, b);
        }
        p.restore();
    };
    diagonal(f.diagonalDown, r.topLeft(), r.bottomRight());
    diagonal(f.diagonalUp, r.bottomLeft(), r.topRight());
}

namespace {

// Whether the pattern sets the pixel (x, y) of its 4x4 (or 8x8) tile.
bool patternBit(const QString &name, int x, int y)
{
    const int d = ((x + y) % 4 + 4) % 4;      // "/" runs
    const int u = ((x - y) % 4 + 4) % 4;      // "\" runs
    if (name == QLatin1String("solid")) return true;
    if (name == QLatin1String("gray75")) return !(x % 2 == 0 && y % 2 == 0);
    if (name == QLatin1String("gray50")) return (x + y) % 2 == 0;
    if (name == QLatin1String("gray25")) return (y % 2 == 0 && x % 4 == 0) || (y % 2 == 1 && x % 4 == 2);
    if (name == QLatin1String("gray125")) return (y % 4 == 0 && x % 4 == 0) || (y % 4 == 2 && x % 4 == 2);
    if (name == QLatin1String("gray0625")) return (y % 8 == 0 && x % 8 == 0) || (y % 8 == 4 && x % 8 == 4);
    if (name == QLatin1String("horizontal")) return y % 4 < 2;
    if (name == QLatin1String("vertical")) return x % 4 < 2;
    if (name == QLatin1String("reverse-diagonal")) return u < 2;
    if (name == QLatin1String("diagonal")) return d < 2;
    if (name == QLatin1String("diagonal-crosshatch")) return (x / 2 + y / 2) % 2 == 0;
    if (name == QLatin1String("thick-diagonal-crosshatch")) return d < 2 || u < 2;
    if (name == QLatin1String("thin-horizontal")) return y % 4 == 0;
    if (name == QLatin1String("thin-vertical")) return x % 4 == 0;
    if (name == QLatin1String("thin-reverse-diagonal")) return u == 0;
    if (name == QLatin1String("thin-diagonal")) return d == 0;
    if (name == QLatin1String("thin-horizontal-crosshatch")) return x % 4 == 0 || y % 4 == 0;
    if (name == QLatin1String("thin-diagonal-crosshatch")) return d == 0 || u == 0;
    return false;
}

} // namespace

void drawPattern(QPainter &p, const QRect &rect, const QString &name, const QColor &colour)
{
    if (name.isEmpty())
        return;
    static QHash<QString, QImage> tiles;
    const QString key = name + colour.name();
    auto it = tiles.find(key);
    if (it == tiles.end()) {
        QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
        tile.fill(Qt::transparent);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                if (patternBit(name, x, y))
                    tile.setPixelColor(x, y, colour);
            }
        }
        it = tiles.insert(key, tile);
    }
    // The tiles line up from the sheet's corner, so neighbouring cells join.
    p.fillRect(rect, QBrush(*it));
}

} // namespace cellpaint
