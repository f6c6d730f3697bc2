/*
 * Shared drawing helpers turn layout-pixel coordinates into pictures at the scale chosen by
 * setScale. canvas() multiplies sizes by that scale and records it as the device pixel ratio, so
 * painters keep drawing in layout pixels; blurred() multiplies blur radii by it too, so setScale
 * must run before a picture is drawn at a new scale. Shadows and glows are painted into a separate
 * padded canvas, blurred by repeated horizontal and vertical box passes, then drawn back over the
 * target. The composite pieces (band decoration, logo, pill, push button) build on these
 * primitives.
 */
#include "Kit.h"

#include "Icons.h"

#include <QFontMetricsF>
#include <algorithm>
#include <vector>

namespace art {

namespace {

// Read by canvas() and blurred(); stays 1 until setScale changes it, and keeps the last value set.
int g_scale = 1;

// The pixel size is rounded to a whole number, so 12.6 becomes 13.
QFont cjkFont(const QString &family, qreal px, bool bold)
{
    QFont f(family);
    f.setPixelSize(qRound(px));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferVerticalHinting);
    return f;
}

// One horizontal or vertical box-blur pass over premultiplied ARGB pixels.
void boxPass(std::vector<quint32> &px, int w, int h, int radius, bool horizontal)
{
    // A pass walks `lines` lines of `len` pixels: the h rows of width w when horizontal, otherwise
    // the w columns of height h, read with a stride of w.
    const int len = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    std::vector<quint32> out(len);
    std::vector<quint32> in(len);
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        // Each line is gathered into `in` first, so the running sum reads unblurred values while
        // results collect in `out`.
        for (int i = 0; i < len; ++i)
            in[i] = horizontal ? px[l * w + i] : px[i * w + l];
        int sum[4] = {0, 0, 0, 0};
        // Indices outside the line are skipped, so pixels beyond an edge count as transparent
        // black and edges fade out.
        auto add = [&](int idx, int sign) {
            if (idx < 0 || idx >= len)
                return;
            const quint32 v = in[idx];
            sum[0] += sign * int((v >> 24) & 0xff);
            sum[1] += sign * int((v >> 16) & 0xff);
            sum[2] += sign * int((v >> 8) & 0xff);
            sum[3] += sign * int(v & 0xff);
        };
        for (int i = -radius; i <= radius; ++i)
            add(i, 1);
        for (int i = 0; i < len; ++i) {
            // Each premultiplied channel is averaged on its own and truncated; an average of bytes
            // stays in 0..255, so no channel spills into its neighbour.
            out[i] = (quint32(sum[0] / window) << 24) | (quint32(sum[1] / window) << 16)
                     | (quint32(sum[2] / window) << 8) | quint32(sum[3] / window);
            add(i - radius, -1);
            add(i + radius + 1, 1);
        }
        for (int i = 0; i < len; ++i) {
            if (horizontal)
                px[l * w + i] = out[i];
            else
                px[i * w + l] = out[i];
        }
    }
}

// `radius` in layout pixels.
QImage blurred(const QImage &src, int radius)
{
    // A radius of zero or less returns the source as it is, without format conversion.
    if (radius <= 0)
        return src;
    // The radius is in layout pixels; scaling it keeps the blur the same visual width on 2x
    // pictures.
    radius *= g_scale;
    QImage img = src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(src.devicePixelRatio());
    const int w = img.width();
    const int h = img.height();
    std::vector<quint32> px(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const quint32 *>(img.constScanLine(y));
        std::copy(line, line + w, px.begin() + size_t(y) * w);
    }
    // Three box passes come close to a Gaussian.
    const int r = std::max(1, radius / 2);
    // Passes use half the scaled radius, at least 1: blur 3 at scale 2 becomes 6, then r = 3, a
    // 7-pixel window, applied three times in each direction.
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(px, w, h, r, true);
        boxPass(px, w, h, r, false);
    }
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<quint32 *>(img.scanLine(y));
        std::copy(px.begin() + size_t(y) * w, px.begin() + size_t(y + 1) * w, line);
    }
    return img;
}

}  // namespace

QFont sans(qreal px, bool bold) { return cjkFont(QStringLiteral("Noto Sans CJK SC"), px, bold); }
QFont serif(qreal px, bool bold) { return cjkFont(QStringLiteral("Noto Serif CJK SC"), px, bold); }

QColor mix(const QColor &a, const QColor &b, qreal t)
{
    // t is clamped to 0..1 and every channel, alpha included, moves linearly: mix(a, b, 0.25) lies
    // a quarter of the way from a to b.
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QColor alpha(QColor c, int a)
{
    c.setAlpha(a);
    return c;
}

void setScale(int scale) { g_scale = scale; }
int scale() { return g_scale; }

QImage canvas(QSize size, const QColor &fill)
{
    // The image holds size times scale pixels, e.g. {27, 22} at scale 2 gives 54 x 44, while the
    // pixel ratio lets painters address it as 27 x 22.
    QImage img(size * g_scale, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(g_scale);
    img.fill(fill);
    return img;
}

QLinearGradient vertical(qreal y0, qreal y1, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

QColor captionBand(qreal y)
{
    // Rows 0..34 run from captionTop to blue; y = 17 gives the midpoint, and rows past 34 clamp to
    // blue.
    return mix(pal::captionTop, pal::blue, y / 34.0);
}

void fillCaptionBand(QPainter &p, const QRectF &r)
{
    // The gradient is fixed to painter rows 0..34 whatever r is, so a caller must translate the
    // painter so the band's top sits at y 0.
    p.fillRect(r, vertical(0, 34, captionBand(0), captionBand(34)));
}

QPainterPath rounded(const QRectF &r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

void text(QPainter &p, const QRectF &box, const QString &s, const QFont &f, const QColor &c,
          int align)
{
    p.save();
    p.setFont(f);
    p.setPen(c);
    p.drawText(box, align, s);
    p.restore();
}

void shadowText(QPainter &p, const QRectF &box, const QString &s, const QFont &f, const QColor &c,
                const QColor &shadow, int align, QPointF offset)
{
    // The shadow copy goes first so the real text covers it.
    text(p, box.translated(offset), s, f, shadow, align);
    text(p, box, s, f, c, align);
}

qreal textWidth(const QString &s, const QFont &f)
{
    return QFontMetricsF(f).horizontalAdvance(s);
}

void softShadow(QPainter &p, const QPainterPath &path, const QColor &c, int blur, QPointF offset)
{
    // A margin of 2 * blur + 2 on every side lets the blur fade before the layer edge: a 115-pixel
    // square with blur 8 gets 18 pixels each side, a 151-pixel layer.
    const QRectF bounds = path.boundingRect().adjusted(-2 * blur - 2, -2 * blur - 2, 2 * blur + 2,
                                                       2 * blur + 2);
    const QRect area = bounds.toAlignedRect();
    QImage layer = canvas(area.size());
    {
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        // The path keeps its own coordinates; the translation maps the padded area's corner to the
        // layer's origin.
        lp.translate(-area.topLeft());
        lp.fillPath(path, c);
    }
    layer = blurred(layer, blur);
    // The blurred layer goes back at the padded corner plus the offset; the target's own bounds
    // trim whatever falls outside.
    p.drawImage(area.topLeft() + offset, layer);
}

void layerShadow(QPainter &p, const QImage &layer, const QColor &c, int blur, QPointF offset)
{
    QImage tinted = layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    tinted.setDevicePixelRatio(layer.devicePixelRatio());
    {
        QPainter tp(&tinted);
        // SourceIn keeps each pixel's coverage and replaces its colour with c, giving a flat
        // silhouette of the layer.
        tp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tp.fillRect(tinted.rect(), c);
    }
    // Placed at the painter's origin plus offset, so the layer must start at 0, 0 of the picture
    // it shadows.
    p.drawImage(offset, blurred(tinted, blur));
}

void gridPattern(QPainter &p, const QRectF &area, qreal cell, const QColor &c)
{
    p.save();
    p.setClipRect(area);
    p.setPen(QPen(c, 1));
    // Vertical lines every cell, horizontal lines every 0.4 cell (46 gives 18.4); the 0.5 shift
    // centres the 1-pixel pen on a pixel.
    for (qreal x = area.left(); x <= area.right(); x += cell)
        p.drawLine(QPointF(x + 0.5, area.top()), QPointF(x + 0.5, area.bottom()));
    for (qreal y = area.top(); y <= area.bottom(); y += cell * 0.4)
        p.drawLine(QPointF(area.left(), y + 0.5), QPointF(area.right(), y + 0.5));
    p.restore();
}

QImage crop(const QImage &src, const QRect &r)
{
    // The layout rectangle is multiplied by the source's ratio, truncated to an integer, and the
    // copy keeps that ratio.
    const int s = int(src.devicePixelRatio());
    QImage part = src.copy(QRect(r.topLeft() * s, r.size() * s));
    part.setDevicePixelRatio(s);
    return part;
}

// Soft circles and a fading spreadsheet grid: the decoration of every band.
void bandDecor(QPainter &p, const QRectF &area)
{
    // The grid is drawn on its own canvas so the fade thins only the grid, not what lies under the
    // band.
    QImage grid = canvas(area.size().toSize());
    {
        QPainter gp(&grid);
        gridPattern(gp, QRectF(QPointF(0, 0), area.size()), 46, QColor(255, 255, 255, 26));
        // DestinationIn keeps grid alpha times fade alpha: none at the left edge, about 59 percent
        // at 55 percent of the width, full at the right.
        gp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient fade(0, 0, area.width(), 0);
        fade.setColorAt(0, QColor(0, 0, 0, 0));
        fade.setColorAt(0.55, QColor(0, 0, 0, 150));
        fade.setColorAt(1, QColor(0, 0, 0, 255));
        gp.fillRect(grid.rect(), fade);
    }
    p.drawImage(area.topLeft(), grid);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(area);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 16));
    // The first circle is centred 20 pixels above the area, so the clip shows only its lower part.
    p.drawEllipse(QPointF(area.right() - 90, area.top() - 20), 170, 170);
    p.setBrush(QColor(255, 255, 255, 12));
    p.drawEllipse(QPointF(area.right() - 10, area.bottom() - 10), 110, 110);
    p.restore();
}

// The product mark: a white rounded square holding a small sheet.
void logo(QPainter &p, const QRectF &r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Shadow and face share one rounded square with a radius of 22 percent of the width; the sheet
    // insets below are also taken from the width.
    softShadow(p, rounded(r, r.width() * 0.22), QColor(0, 0, 0, 60), 3, {0, 1});
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(0xdd, 0xea, 0xf8));
    p.fillPath(rounded(r, r.width() * 0.22), g);
    icon::sheet(p, r.adjusted(r.width() * 0.12, r.width() * 0.1, -r.width() * 0.12,
                              -r.width() * 0.14),
                Qt::white, pal::chapter);
    p.restore();
}

void pill(QPainter &p, const QRectF &r, const QString &s)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1));
    p.setBrush(QColor(255, 255, 255, 34));
    // Inset half a pixel so the 1-pixel border lands on whole pixels; a radius of half the height
    // gives fully round ends.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), r.height() / 2, r.height() / 2);
    p.restore();
    text(p, r, s, sans(13), Qt::white);
}

// A rounded push button drawn over its own place in a background picture.
QImage pushButton(const QImage &bg, const QRect &at, const QString &caption, bool primary,
                  bool hover, int px)
{
    // With no background a paper canvas is used; otherwise the button starts from the part of bg
    // at `at`, so it blends with its place.
    QImage img = bg.isNull() ? canvas(at.size(), pal::paper) : crop(bg, at);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The face leaves 1 pixel at the top and sides and 2 at the bottom, room for the offset
    // shadow.
    const QRectF face(1, 1, at.width() - 2, at.height() - 3);
    const QPainterPath shape = rounded(face, 5);
    // Shadow, then any hover glow, then the face over their centres, so only their outer fringe
    // stays visible.
    softShadow(p, shape, QColor(0, 0, 0, hover ? 50 : 40), 2, {0, 1});
    if (primary) {
        if (hover)
            softShadow(p, shape, QColor(0x5c, 0xac, 0xff, 255), 4);
        p.fillPath(shape, vertical(1, face.bottom(),
                                   hover ? QColor(0x8a, 0xc4, 0xfa) : QColor(0x4d, 0x98, 0xe8),
                                   hover ? QColor(0x38, 0x82, 0xd6) : pal::blue));
        p.fillPath(rounded(QRectF(2, 2, face.width() - 2, face.height() / 2 - 1), 4),
                   QColor(255, 255, 255, hover ? 50 : 34));
        p.setPen(QPen(pal::blueDeep, 1));
        p.drawPath(rounded(face.adjusted(0.5, 0.5, -0.5, -0.5), 5));
        shadowText(p, face, caption, sans(px, true), Qt::white, QColor(0, 0, 0, 90));
    } else {
        if (hover)
            softShadow(p, shape, QColor(0x9c, 0xcc, 0xff, 230), 4);
        p.fillPath(shape, vertical(1, face.bottom(), Qt::white,
                                   hover ? QColor(0xf4, 0xf9, 0xff) : QColor(0xd3, 0xdc, 0xe7)));
        p.setPen(QPen(hover ? pal::blueLight : QColor(0xa5, 0xb3, 0xc4), 1));
        p.drawPath(rounded(face.adjusted(0.5, 0.5, -0.5, -0.5), 5));
        text(p, face, caption, sans(px, true), hover ? pal::blue : pal::ink);
    }
    p.end();
    return img;
}

}  // namespace art
