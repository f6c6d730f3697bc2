// Icons drawn from plain shapes. Each one draws into a square box laid out on
// a 100 x 100 grid; `ink` is the main colour (white on coloured faces),
// `accent` the colour of details.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace art::icon {

void sheet(QPainter &p, const QRectF &box, const QColor &ink, const QColor &accent);
void stopwatch(QPainter &p, const QRectF &box, const QColor &ink, const QColor &accent);
void star(QPainter &p, const QRectF &box, const QColor &outline);
void errorBook(QPainter &p, const QRectF &box, const QColor &ink, const QColor &accent,
               const QColor &badge);
void house(QPainter &p, const QRectF &box, const QColor &ink, const QColor &accent);
void refresh(QPainter &p, const QRectF &box, const QColor &ink);
void globe(QPainter &p, const QRectF &box, const QColor &ink);
void cart(QPainter &p, const QRectF &box, const QColor &ink);
void upArrow(QPainter &p, const QRectF &box, const QColor &ink);
void paperPencil(QPainter &p, const QRectF &box, const QColor &paper, const QColor &accent);
void dice(QPainter &p, const QRectF &box, const QColor &face, const QColor &pips);
void barChart(QPainter &p, const QRectF &box, const QColor &accent);
void question(QPainter &p, const QRectF &box, const QColor &disc);
void info(QPainter &p, const QRectF &box, const QColor &disc);
void person(QPainter &p, const QRectF &box, const QColor &ink);
void check(QPainter &p, const QRectF &box, const QColor &ink, qreal width);
void chat(QPainter &p, const QRectF &box, const QColor &ink);

}  // namespace art::icon
