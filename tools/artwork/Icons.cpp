/*
 * Vector icons drawn in a private 100 x 100 grid, so each shape is written once and scales to
 * whatever box the caller passes. Every public function opens a `Grid`, which saves the painter,
 * turns on antialiasing and maps the grid onto the box; its destructor restores the painter when
 * the function returns. Pen widths are in grid units too, so they grow and shrink with the box.
 * Angles in `polar` run clockwise from twelve o'clock, while the `drawArc` calls use Qt's
 * counter-clockwise sixteenths of a degree from three o'clock. Fixed palette colours such as
 * `pal::gold` and `pal::chapter` appear next to the caller's colours.
 */
#include "Icons.h"

#include "Kit.h"

#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace art::icon {

namespace {

// Scoped 100 x 100 coordinate system inside `box`.
class Grid
{
public:
    // The translate must come before the scale, so grid (0, 0) lands on the box's top-left and
    // grid (100, 100) on its bottom-right. A non-square box stretches the shapes.
    Grid(QPainter &p, const QRectF &box) : m_p(p)
    {
        m_p.save();
        m_p.setRenderHint(QPainter::Antialiasing);
        m_p.translate(box.topLeft());
        m_p.scale(box.width() / 100.0, box.height() / 100.0);
    }
    // Restoring here undoes the transform, the antialiasing and any pen or brush the icon set. The
    // calling code gets its painter back unchanged.
    ~Grid() { m_p.restore(); }

private:
    QPainter &m_p;
};

QPen stroke(const QColor &c, qreal w)
{
    // Round caps and joins keep short strokes and polyline corners soft when the icon is drawn at
    // 16 px.
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPointF polar(QPointF centre, qreal radius, qreal degrees)
{
    const qreal a = degrees * M_PI / 180.0;
    // Zero degrees points up and angles grow clockwise, because y grows downward. For example,
    // polar((50,56), 38, 42) gives about (75.4, 27.8).
    return {centre.x() + radius * std::sin(a), centre.y() - radius * std::cos(a)};
}

}  // namespace

void sheet(QPainter &p, const QRectF &box, const QColor &ink, const QColor &accent)
{
    Grid g(p, box);
    const QRectF page(10, 14, 80, 72);
    const QPainterPath body = rounded(page, 7);
    p.fillPath(body, ink);
    p.save();
    // The header band, the row header and the grid lines are clipped to the rounded page, so they
    // do not square off its corners.
    p.setClipPath(body);
    p.fillRect(QRectF(10, 14, 80, 15), accent);                    // column header
    p.fillRect(QRectF(10, 29, 14, 57), alpha(accent, 70));         // row header
    p.fillRect(QRectF(46, 43, 22, 14), alpha(accent, 90));         // selected cell
    p.setPen(QPen(alpha(accent, 170), 2.2));
    for (qreal x : {24.0, 46.0, 68.0})
        p.drawLine(QPointF(x, 29), QPointF(x, 86));
    for (qreal y : {43.0, 57.0, 71.0})
        p.drawLine(QPointF(10, y), QPointF(90, y));
    // The cursor is drawn after the grid lines, so it sits on top of them around the selected
    // cell.
    p.setPen(QPen(accent.darker(130), 3.2));
    p.drawRect(QRectF(46, 43, 22, 14));                            // cell cursor
    p.restore();
    // fx mark in the header, like the formula bar
    p.setPen(stroke(ink, 3));
    p.drawLine(QPointF(18, 21), QPointF(26, 21));
    p.drawLine(QPointF(34, 21), QPointF(80, 21));
}

void stopwatch(QPainter &p, const QRectF &box, const QColor &ink, const QColor &accent)
{
    Grid g(p, box);
    const QPointF c(50, 56);
    p.setPen(Qt::NoPen);
    // The crown, stem and side button are drawn before the dial, so the dial's outer ring covers
    // their lower ends.
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(41, 4, 18, 9), 3, 3);                 // crown
    p.drawRect(QRectF(46.5, 11, 7, 8));
    p.setPen(stroke(ink, 7));
    p.drawLine(polar(c, 38, 42), polar(c, 45, 42));                // side button
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(c, 38, 38);
    QRadialGradient face(c + QPointF(-8, -10), 40);
    face.setColorAt(0, accent.lighter(112));
    face.setColorAt(1, accent.darker(118));
    p.setBrush(face);
    p.drawEllipse(c, 31, 31);
    // There are twelve ticks, 30° apart. Every third one (0°, 90°, 180°, 270°) is thicker and
    // starts further in, at radius 22 instead of 25.
    for (int i = 0; i < 12; ++i) {
        const bool major = i % 3 == 0;
        p.setPen(stroke(ink, major ? 3.6 : 2));
        p.drawLine(polar(c, major ? 22 : 25, i * 30), polar(c, 28, i * 30));
    }
    p.setPen(stroke(ink, 4.5));
    // The ink hand points straight up (0°). The gold hand, at 75°, is longer and is drawn after,
    // so it lies on top.
    p.drawLine(c, polar(c, 20, 0));
    p.setPen(stroke(pal::gold, 3));
    p.drawLine(c, polar(c, 24, 75));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(c, 4.5, 4.5);
}

void star(QPainter &p, const QRectF &box, const QColor &outline)
{
    Grid g(p, box);
    const QPointF c(50, 54);
    QPolygonF poly;
    for (int i = 0; i < 10; ++i)
        poly << polar(c, i % 2 ? 19.5 : 45, i * 36);
    QLinearGradient fill(0, 10, 0, 95);
    fill.setColorAt(0, QColor(0xff, 0xe8, 0x8a));
    fill.setColorAt(0.55, QColor(0xff, 0xc4, 0x23));
    fill.setColorAt(1, QColor(0xf0, 0x9a, 0x0c));
    p.setPen(stroke(outline, 5));
    p.setBrush(fill);
    p.drawPolygon(poly);
    // gloss on the upper arms
    QPainterPath gloss;
    gloss.addPolygon(poly);
    QPainterPath upper;
    upper.addRect(QRectF(0, 0, 100, 50));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 60));
    // Only the part of the star above grid y 50 gets the translucent white, which lightens the
    // upper arms.
    p.drawPath(gloss.intersected(upper));
}

void errorBook(QPainter &p, const QRectF &box, const QColor &ink, const QColor &accent,
               const QColor &badge)
{
    Grid g(p, box);
    // pages behind the cover
    p.setPen(Qt::NoPen);
    // The back pages are drawn first, offset down and to the right, so the cover drawn next leaves
    // them showing on two sides.
    p.setBrush(mix(ink, accent, 0.25));
    p.drawRoundedRect(QRectF(22, 12, 62, 78), 5, 5);
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(16, 8, 62, 80), 6, 6);
    p.setBrush(alpha(accent, 110));
    p.drawRect(QRectF(16 + 6, 8, 8, 80));                           // spine band
    p.setPen(stroke(alpha(accent, 150), 4));
    for (qreal y : {28.0, 40.0, 52.0})
        p.drawLine(QPointF(38, y), QPointF(66, y));
    // bookmark ribbon
    p.setPen(Qt::NoPen);
    p.setBrush(pal::gold);
    QPolygonF ribbon;
    ribbon << QPointF(56, 8) << QPointF(66, 8) << QPointF(66, 24) << QPointF(61, 20)
           << QPointF(56, 24);
    p.drawPolygon(ribbon);
    // the error badge
    const QPointF b(72, 72);
    p.setBrush(ink);
    // The ink disc is 4.5 units larger than the badge disc, which gives the badge a ring. The
    // cross's ends are ±7.5 from the centre.
    p.drawEllipse(b, 22, 22);
    p.setBrush(badge);
    p.drawEllipse(b, 17.5, 17.5);
    p.setPen(stroke(ink, 5.5));
    p.drawLine(b + QPointF(-7.5, -7.5), b + QPointF(7.5, 7.5));
    p.drawLine(b + QPointF(7.5, -7.5), b + QPointF(-7.5, 7.5));
}

void house(QPainter &p, const QRectF &box, const QColor &ink, const QColor &accent)
{
    Grid g(p, box);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The chimney is drawn first, so the wall and the 9-unit roof stroke cover its lower end.
    p.drawRect(QRectF(67, 14, 10, 22));                             // chimney
    QPolygonF body;
    body << QPointF(50, 22) << QPointF(80, 48) << QPointF(80, 88) << QPointF(20, 88)
         << QPointF(20, 48);
    p.drawPolygon(body);
    p.setPen(stroke(ink, 9));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF() << QPointF(10, 50) << QPointF(50, 14) << QPointF(90, 50));
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawRoundedRect(QRectF(41, 60, 18, 28), 2.5, 2.5);            // door
    p.setBrush(alpha(accent, 150));
    p.drawRect(QRectF(45, 38, 10, 10));                             // attic window
}

void refresh(QPainter &p, const QRectF &box, const QColor &ink)
{
    Grid g(p, box);
    const QRectF ring(18, 18, 64, 64);
    p.setPen(stroke(ink, 8));
    p.setBrush(Qt::NoBrush);
    // Qt measures arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // two 130° arcs, 30°–160° and 210°–340°, leave two 50° gaps.
    p.drawArc(ring, 30 * 16, 130 * 16);
    p.drawArc(ring, 210 * 16, 130 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // arrow heads at the ends of both arcs, pointing along the turn
    auto head = [&](qreal deg, qreal dir) {
        const QPointF c(50, 50);
        const qreal a = deg * M_PI / 180.0;
        // Unlike `polar`, this uses maths angles, counter-clockwise from three o'clock, so the tip
        // lands where `drawArc` ends. The radius 32 is half the 64-unit ring.
        const QPointF tip(c.x() + 32 * std::cos(a), c.y() - 32 * std::sin(a));
        // This is the counter-clockwise direction of travel at angle a on screen. At 160° it is
        // about (-0.34, 0.94), pointing down and to the left, past the end of the arc.
        const QPointF tangent(-std::sin(a) * dir, -std::cos(a) * dir);
        const QPointF normal(std::cos(a), -std::sin(a));
        QPolygonF tri;
        // The point is 12 units ahead along the turn. The base is 22 units wide across the ring,
        // along the radius.
        tri << tip + tangent * 12 << tip + normal * 11 << tip - normal * 11;
        p.drawPolygon(tri);
    };
    head(160, 1);
    head(340, 1);
    // small up arrow in the middle
    QPolygonF arrow;
    arrow << QPointF(50, 33) << QPointF(62, 47) << QPointF(55, 47) << QPointF(55, 64)
          << QPointF(45, 64) << QPointF(45, 47) << QPointF(38, 47);
    p.drawPolygon(arrow);
}

void globe(QPainter &p, const QRectF &box, const QColor &ink)
{
    Grid g(p, box);
    p.setBrush(Qt::NoBrush);
    p.setPen(stroke(ink, 6));
    p.drawEllipse(QPointF(50, 50), 36, 36);
    p.setPen(stroke(ink, 4.5));
    p.drawEllipse(QPointF(50, 50), 15, 36);
    p.drawLine(QPointF(50, 14), QPointF(50, 86));
    p.drawLine(QPointF(14, 50), QPointF(86, 50));
    // Only the lower part of this ellipse is drawn. Its centre is at y 18 and the arc dips to y
    // 40. The next arc mirrors it upward from a centre at y 82 to y 60.
    p.drawArc(QRectF(14, -4, 72, 44), 200 * 16, 140 * 16);
    p.drawArc(QRectF(14, 60, 72, 44), 20 * 16, 140 * 16);
}

void cart(QPainter &p, const QRectF &box, const QColor &ink)
{
    Grid g(p, box);
    p.setPen(stroke(ink, 7));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF() << QPointF(8, 20) << QPointF(20, 20) << QPointF(32, 66)
                               << QPointF(78, 66));
    QPolygonF basket;
    basket << QPointF(24, 32) << QPointF(90, 32) << QPointF(82, 56) << QPointF(30, 56);
    // The basket is filled with a translucent ink and then outlined by the 7-unit pen that is
    // still set.
    p.setBrush(alpha(ink, 80));
    p.drawPolygon(basket);
    p.setPen(stroke(ink, 4));
    p.drawLine(QPointF(46, 34), QPointF(48, 54));
    p.drawLine(QPointF(66, 34), QPointF(64, 54));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(QPointF(38, 80), 7, 7);
    p.drawEllipse(QPointF(72, 80), 7, 7);
}

void upArrow(QPainter &p, const QRectF &box, const QColor &ink)
{
    Grid g(p, box);
    QPolygonF arrow;
    arrow << QPointF(50, 10) << QPointF(84, 48) << QPointF(63, 48) << QPointF(63, 90)
          << QPointF(37, 90) << QPointF(37, 48) << QPointF(16, 48);
    p.setPen(stroke(ink, 3));
    p.setBrush(ink);
    p.drawPolygon(arrow);
}

void paperPencil(QPainter &p, const QRectF &box, const QColor &paper, const QColor &accent)
{
    Grid g(p, box);
    p.setPen(QPen(accent, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(paper);
    QPolygonF sheet;
    sheet << QPointF(12, 6) << QPointF(60, 6) << QPointF(76, 22) << QPointF(76, 94)
          << QPointF(12, 94);
    p.drawPolygon(sheet);
    p.setPen(stroke(accent, 5));
    for (qreal y : {34.0, 50.0, 66.0})
        p.drawLine(QPointF(24, y), QPointF(58, y));
    // pencil across the corner
    p.save();
    // The pencil is drawn in its own frame, turned 40° around (72, 62). Its body runs from -34 to
    // 12, the wood tip to 28, the lead from 22, and the pink end from -42 to -34.
    p.translate(72, 62);
    p.rotate(40);
    p.setPen(Qt::NoPen);
    p.setBrush(pal::exam);
    p.drawRect(QRectF(-8, -34, 16, 46));
    p.setBrush(QColor(0xf6, 0xd7, 0xa6));
    p.drawPolygon(QPolygonF() << QPointF(-8, 12) << QPointF(8, 12) << QPointF(0, 28));
    p.setBrush(pal::ink);
    p.drawPolygon(QPolygonF() << QPointF(-3, 22) << QPointF(3, 22) << QPointF(0, 28));
    p.setBrush(QColor(0xf3, 0x8b, 0xa0));
    p.drawRect(QRectF(-8, -42, 16, 8));
    p.restore();
}

void dice(QPainter &p, const QRectF &box, const QColor &face, const QColor &pips)
{
    Grid g(p, box);
    p.setPen(QPen(face.darker(135), 4));
    QLinearGradient fill(0, 8, 0, 92);
    fill.setColorAt(0, face.lighter(118));
    fill.setColorAt(1, face);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(8, 8, 84, 84), 18, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(pips);
    // The five pips show the face of five, and each has radius 9.
    for (QPointF c : {QPointF(30, 30), QPointF(70, 30), QPointF(50, 50), QPointF(30, 70),
                      QPointF(70, 70)})
        p.drawEllipse(c, 9, 9);
}

void barChart(QPainter &p, const QRectF &box, const QColor &accent)
{
    Grid g(p, box);
    p.setPen(Qt::NoPen);
    const QColor bars[3] = {accent.lighter(150), accent.lighter(120), accent};
    const qreal heights[3] = {28, 46, 66};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(bars[i]);
        // The bars sit at x 14, 40 and 66, 18 units wide, and all end at y 88, just above the axis
        // at 92. Each bar is lighter than the next.
        p.drawRoundedRect(QRectF(14 + i * 26, 88 - heights[i], 18, heights[i]), 3, 3);
    }
    p.setPen(stroke(pal::ink, 5));
    p.drawLine(QPointF(6, 92), QPointF(94, 92));
    p.setPen(stroke(pal::chapter, 6));
    p.drawPolyline(QPolygonF() << QPointF(12, 44) << QPointF(36, 30) << QPointF(54, 36)
                               << QPointF(84, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(pal::chapter);
    // The arrowhead is placed by hand near the end of the trend line, at (84, 10).
    p.drawPolygon(QPolygonF() << QPointF(90, 4) << QPointF(88, 22) << QPointF(72, 10));
}

void question(QPainter &p, const QRectF &box, const QColor &disc)
{
    Grid g(p, box);
    QLinearGradient fill(0, 4, 0, 96);
    fill.setColorAt(0, disc.lighter(135));
    fill.setColorAt(1, disc);
    p.setPen(QPen(disc.darker(120), 2));
    p.setBrush(fill);
    p.drawEllipse(QPointF(50, 50), 46, 46);
    p.setPen(stroke(Qt::white, 10));
    p.setBrush(Qt::NoBrush);
    // The 250° open arc forms the hook of the question mark. The quadratic tail then brings the
    // stroke down to the centre line at y 62, above the dot at 77.
    p.drawArc(QRectF(32, 20, 36, 32), -70 * 16, 250 * 16);
    QPainterPath tail;
    tail.moveTo(61, 47);
    tail.quadTo(50, 52, 50, 62);
    p.drawPath(tail);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(50, 77), 6.5, 6.5);
}

void info(QPainter &p, const QRectF &box, const QColor &disc)
{
    Grid g(p, box);
    QLinearGradient fill(0, 4, 0, 96);
    fill.setColorAt(0, disc.lighter(135));
    fill.setColorAt(1, disc);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QPointF(50, 50), 46, 46);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(50, 27), 7.5, 7.5);
    // The dot and the bar are both centred on x 50, and the bar is 14 units wide.
    p.drawRoundedRect(QRectF(43, 42, 14, 38), 4, 4);
}

void person(QPainter &p, const QRectF &box, const QColor &ink)
{
    Grid g(p, box);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(QPointF(50, 36), 19, 22);
    QPainterPath body;
    body.moveTo(10, 100);
    body.cubicTo(12, 70, 30, 62, 50, 62);
    // The shoulders curve down to y 100, the bottom edge of the box. In `photoBox` this makes the
    // silhouette meet the bottom of the frame.
    body.cubicTo(70, 62, 88, 70, 90, 100);
    body.closeSubpath();
    p.drawPath(body);
}

void check(QPainter &p, const QRectF &box, const QColor &ink, qreal width)
{
    Grid g(p, box);
    p.setPen(stroke(ink, width));
    p.setBrush(Qt::NoBrush);
    // `width` is in grid units, so the 14 passed by the random exam panel gives a stroke 14 % of
    // the box width.
    p.drawPolyline(QPolygonF() << QPointF(14, 52) << QPointF(40, 76) << QPointF(86, 24));
}

void chat(QPainter &p, const QRectF &box, const QColor &ink)
{
    Grid g(p, box);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(6, 12, 88, 60), 20, 20);
    QPolygonF tail;
    tail << QPointF(24, 66) << QPointF(18, 92) << QPointF(46, 70);
    bubble.addPolygon(tail);
    // Simplifying joins the tail and the rounded rectangle into one outline, so the fill has no
    // seam or overlap where they meet.
    bubble = bubble.simplified();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(bubble);
    // The three dots always use `pal::blue`, whatever `ink` the caller passes.
    p.setBrush(pal::blue);
    for (qreal x : {30.0, 50.0, 70.0})
        p.drawEllipse(QPointF(x, 42), 6, 6);
}

}  // namespace art::icon
