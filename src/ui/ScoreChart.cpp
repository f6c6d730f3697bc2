/*
 * Draws exam scores as a line over a 0–100 grid with a dashed pass line, one marker per point
 * (circle for fixed papers, square for random ones), and shows a point's tip when the pointer
 * rests near it. setPoints and setPassScore only store and repaint. Each paint derives its
 * geometry from plotArea, and pointPosition serves both painting and hit-testing, so a tooltip
 * always belongs to the marker drawn there.
 */
#include "ui/ScoreChart.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

namespace velmora::ui {

namespace {
const QColor kAxis(90, 100, 115);
const QColor kGrid(225, 231, 240);
const QColor kLine(120, 150, 190);
const QColor kFixed(40, 100, 190);
const QColor kRandom(230, 120, 20);
const QColor kPass(200, 40, 40);
constexpr qreal kReach = 9;  // pointer distance that still finds a point
// Half the marker size: squares are 9 px wide, circles have radius 5.
constexpr qreal kDot = 4.5;
} // namespace

ScoreChart::ScoreChart(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    // paintEvent fills the whole rect white first, so Qt need not clear the background beneath it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("成绩走势图"));
}

void ScoreChart::setPoints(const QList<ChartPoint> &points)
{
    m_points = points;
    update();
}

void ScoreChart::setPassScore(double score)
{
    m_pass = score;
    update();
}

// For a 400×300 widget the area spans x 44 to 382 and y 28 to 266; qMax keeps it at least 10 px
// each way when the widget is tiny.
QRectF ScoreChart::plotArea() const
{
    // Room for the score labels on the left, the dates below, the legend above.
    return QRectF(44, 28, qMax(10, width() - 44 - 18), qMax(10, height() - 28 - 34));
}

qreal ScoreChart::yOf(double score) const
{
    const QRectF area = plotArea();
    // Scores are clamped to 0..100 and mapped linearly from the bottom up: in the area above, 60
    // lands at 266 − 0.6×238 = 123.2.
    return area.bottom() - qBound(0.0, score, 100.0) / 100.0 * area.height();
}

qreal ScoreChart::passLineY() const
{
    // Goes through yOf, so a pass score outside 0..100 is drawn on the top or bottom border.
    return yOf(m_pass);
}

QPointF ScoreChart::pointPosition(int index) const
{
    const QRectF area = plotArea();
    const int n = int(m_points.size());
    // An out-of-range index gives the origin point.
    if (index < 0 || index >= n)
        return {};
    // Evenly spaced: one exam a step, however far apart in time.
    const qreal x = n == 1 ? area.center().x() : area.left() + 12 + (area.width() - 24) * index / (n - 1);
    // With 5 points on a 338-px-wide area, points sit 12 px in from each side, 78.5 px apart: x =
    // 56, 134.5, … 370. A single point sits at the centre.
    return {x, yOf(m_points.at(index).score)};
}

int ScoreChart::pointAt(const QPoint &pos) const
{
    int best = -1;
    // Starting at kReach means only points within 9 px qualify. The <= lets a later point at equal
    // distance win, and later markers are drawn on top, so the visible one is picked.
    qreal bestDistance = kReach;
    for (int i = 0; i < m_points.size(); ++i) {
        const QPointF d = pointPosition(i) - QPointF(pos);
        const qreal distance = std::hypot(d.x(), d.y());
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

bool ScoreChart::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int index = pointAt(help->pos());
        if (index >= 0)
            QToolTip::showText(help->globalPos(), m_points.at(index).tip, this);
        else
            QToolTip::hideText();
        // The event is consumed either way, so the widget's own tooltip never shows, and leaving
        // the points hides a stale tip.
        return true;
    }
    return QWidget::event(event);
}

void ScoreChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Required by the opaque-paint attribute: nothing else clears the widget.
    p.fillRect(rect(), Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = plotArea();
    QFont small = font();
    small.setPixelSize(11);
    p.setFont(small);

    // Grid and score axis.
    for (int score = 0; score <= 100; score += 20) {
        const qreal y = yOf(score);
        p.setPen(QPen(kGrid, 1));
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        p.setPen(kAxis);
        // Score labels are right-aligned in the left margin, ending 6 px before the axis.
        p.drawText(QRectF(0, y - 8, area.left() - 6, 16), Qt::AlignRight | Qt::AlignVCenter, QString::number(score));
    }
    p.setPen(QPen(kAxis, 1.2));
    p.drawLine(area.bottomLeft(), area.topLeft());
    p.drawLine(area.bottomLeft(), area.bottomRight());

    // The pass line, dashed, named at its right end.
    const qreal pass = passLineY();
    p.setPen(QPen(kPass, 1.4, Qt::DashLine));
    p.drawLine(QPointF(area.left(), pass), QPointF(area.right(), pass));
    p.setPen(kPass);
    // arg of a double prints 60 as 60 and 62.5 as 62.5.
    p.drawText(QRectF(area.right() - 80, pass - 17, 78, 15), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("及格线 %1").arg(m_pass));

    // Legend.
    const auto marker = [&](const QPointF &c, bool random) {
        p.setPen(QPen(Qt::white, 1.2));
        p.setBrush(random ? kRandom : kFixed);
        if (random)
            p.drawRect(QRectF(c.x() - kDot, c.y() - kDot, 2 * kDot, 2 * kDot));
        else
            p.drawEllipse(c, kDot + 0.5, kDot + 0.5);
    };
    // The legend sits above the plot at y 12, with its two entries 90 px apart.
    qreal lx = area.left();
    marker(QPointF(lx + 6, 12), false);
    p.setPen(kAxis);
    p.drawText(QPointF(lx + 16, 16), QStringLiteral("固定试卷"));
    lx += 90;
    marker(QPointF(lx + 6, 12), true);
    p.setPen(kAxis);
    p.drawText(QPointF(lx + 16, 16), QStringLiteral("随机试卷"));

    // Grid, axes, pass line and legend are still drawn; only the line and markers give way to the
    // centred message.
    if (m_points.isEmpty()) {
        p.setPen(kAxis);
        p.drawText(area, Qt::AlignCenter, QStringLiteral("还没有考试记录"));
        return;
    }
    // The line, then the points over it.
    QPainterPath line;
    for (int i = 0; i < m_points.size(); ++i) {
        const QPointF at = pointPosition(i);
        if (i == 0)
            line.moveTo(at);
        else
            line.lineTo(at);
    }
    p.setPen(QPen(kLine, 2));
    // The marker lambda leaves a fill brush set, which would fill the path's enclosed area without
    // this.
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
    for (int i = 0; i < m_points.size(); ++i)
        marker(pointPosition(i), m_points.at(i).random);

    // Dates under the axis, thinned out where they would overlap.
    p.setPen(kAxis);
    const int n = int(m_points.size());
    // Keeps about 48 px per shown date: 20 points on a 338-px area give ceil(960/338) = 3, so the
    // dates of points 0, 3, 6, … are drawn, each centred in a 52-px box.
    const int every = qMax(1, int(std::ceil(n * 48.0 / qMax(1.0, area.width()))));
    for (int i = 0; i < n; i += every) {
        const QPointF at = pointPosition(i);
        p.drawText(QRectF(at.x() - 26, area.bottom() + 6, 52, 16), Qt::AlignCenter, m_points.at(i).label);
    }
}

} // namespace velmora::ui
