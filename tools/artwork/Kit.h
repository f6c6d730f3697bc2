// Drawing helpers shared by every picture: palette, fonts, gradients, text,
// soft shadows and glows. Everything here is deterministic: no clock, no
// random numbers, so two runs write the same bytes.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

namespace art {

// The exam-blue family every window shares.
namespace pal {
inline const QColor captionTop{0x1a, 0x52, 0x94};  // top row of every title band
inline const QColor blue{0x1f, 0x5f, 0xa8};        // title band, frames
inline const QColor blueLight{0x3d, 0x8b, 0xe0};   // lower end of large bands
inline const QColor blueDeep{0x15, 0x47, 0x80};    // bottom strips, pressed
inline const QColor sky{0x8c, 0xc4, 0xf5};         // highlights on blue
inline const QColor paper{0xf5, 0xf8, 0xfc};       // light faces
inline const QColor paperShade{0xe2, 0xec, 0xf7};
inline const QColor ink{0x22, 0x2d, 0x3b};         // body text on light faces
inline const QColor inkSoft{0x5a, 0x67, 0x78};
inline const QColor line{0xb9, 0xcb, 0xe0};        // hairlines on light faces
inline const QColor red{0xd9, 0x3a, 0x32};
inline const QColor gold{0xff, 0xc8, 0x2e};

// Module colours: the same on the home tiles and the study toolbar.
inline const QColor chapter{0x25, 0x9b, 0x58};     // spreadsheet green
inline const QColor exam{0xf0, 0x86, 0x1c};        // stopwatch orange
inline const QColor favourite{0x7e, 0x57, 0xc9};   // star on violet
inline const QColor errorBook{0xdb, 0x4b, 0x43};   // error-book red
}  // namespace pal

enum class State { Normal, Hover, Pressed };

// Pixels per layout pixel of the pictures drawn now: 1, or 2 for the
// name@2x files of screens scaled by the desktop. Every size and position
// below stays in layout pixels.
void setScale(int scale);
int scale();

QFont sans(qreal px, bool bold = false);
QFont serif(qreal px, bool bold = false);

QColor mix(const QColor &a, const QColor &b, qreal t);
QColor alpha(QColor c, int a);

// A picture of `size` layout pixels at the current scale.
QImage canvas(QSize size, const QColor &fill = Qt::transparent);
QLinearGradient vertical(qreal y0, qreal y1, const QColor &top, const QColor &bottom);

// The colour of a title band at row y; the top 34 rows are identical on the
// home screen, the study screen and the practice viewer, so the window
// buttons fit all three.
QColor captionBand(qreal y);
void fillCaptionBand(QPainter &p, const QRectF &r);

QPainterPath rounded(const QRectF &r, qreal radius);

// Text in a box, with an optional 1-pixel drop shadow.
void text(QPainter &p, const QRectF &box, const QString &s, const QFont &f,
          const QColor &c, int align = Qt::AlignCenter);
void shadowText(QPainter &p, const QRectF &box, const QString &s, const QFont &f,
                const QColor &c, const QColor &shadow, int align = Qt::AlignCenter,
                QPointF offset = {0, 1});
qreal textWidth(const QString &s, const QFont &f);

// Blurred copy of a path: drop shadows (with offset) and glows (without).
void softShadow(QPainter &p, const QPainterPath &path, const QColor &c, int blur,
                QPointF offset = {0, 0});

// Blurred, tinted copy of a drawn layer (the shadow of an icon).
void layerShadow(QPainter &p, const QImage &layer, const QColor &c, int blur,
                 QPointF offset = {0, 0});

// Faint spreadsheet grid used as decoration on large bands.
void gridPattern(QPainter &p, const QRectF &area, qreal cell, const QColor &c);

// The part `r` (layout pixels) of a picture drawn at the current scale.
QImage crop(const QImage &src, const QRect &r);

// Soft circles and a fading spreadsheet grid: the decoration of every band.
void bandDecor(QPainter &p, const QRectF &area);
// The product mark: a white rounded square holding a small sheet.
void logo(QPainter &p, const QRectF &r);
// A text in a translucent rounded pill, for tags on blue bands.
void pill(QPainter &p, const QRectF &r, const QString &s);
// A rounded push button drawn over its own place `at` in the background `bg`.
QImage pushButton(const QImage &bg, const QRect &at, const QString &caption, bool primary,
                  bool hover, int px = 16);

}  // namespace art
