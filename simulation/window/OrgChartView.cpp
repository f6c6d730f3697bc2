#include "OrgChartView.h"

#include "OrgChart.h"

#include <QPainter>
#include <QPainterPath>

using velmora::formula::DrawingObject;

namespace orgchartview {

QRectF boxRect(const DrawingObject &o, const QSizeF &size, int j)
{
    const auto all = velmora::formula::orgBoxRects(o.boxes, o.orgLayout, size);
    return j >= 0 && j < int(all.size()) ? all[size_t(j)] : QRectF();
}

int boxAt(const DrawingObject &o, const QSizeF &size, const QPointF &at)
{
    const auto all = velmora::formula::orgBoxRects(o.boxes, o.orgLayout, size);
    for (int j = int(all.size()) - 1; j >= 0; --j) {
        if (all[size_t(j)].contains(at))
            return j;
    }
    return -1;
}

void paint(QPainter &p, const DrawingObject &o, const QRectF &box, int zoom, int selectedBox)
{
    p.save();
    p.translate(box.topLeft());
    const auto at = velmora::formula::orgBoxRects(o.boxes, o.orgLayout, box.size());
    const bool hanging = !o.orgLayout.isEmpty();
    // The lines first, so the boxes lie over their ends.
    p.setPen(QPen(Qt::black, std::max(1.0, zoom / 100.0)));
    for (size_t j = 0; j < at.size(); ++j) {
        const int up = o.boxes[j].parent;
        if (up < 0)
            continue;
        const QRectF &parent = at[size_t(up)], &child = at[j];
        const double px = parent.center().x();
        if (o.boxes[j].assistant || hanging) {
            // Down the line from the box above, across to the box's nearer side.
            const double side = child.center().x() < px ? child.right() : child.left();
            p.drawLine(QPointF(px, parent.bottom()), QPointF(px, child.center().y()));
            p.drawLine(QPointF(px, child.center().y()), QPointF(side, child.center().y()));
        } else {
            const double mid = (parent.bottom() + child.top()) / 2;
            p.drawPolyline(QPolygonF{QPointF(px, parent.bottom()), QPointF(px, mid), QPointF(child.center().x(), mid),
                                     QPointF(child.center().x(), child.top())});
        }
    }
    QFont font(o.font.isEmpty() ? QStringLiteral("宋体") : o.font);
    for (size_t j = 0; j < at.size(); ++j) {
        const QRectF r = at[j];
        p.setPen(QPen(QColor(o.line.isEmpty() || o.line == QLatin1String("none") ? QStringLiteral("#000000") : o.line), 1));
        p.setBrush(QColor(o.fill.isEmpty() || o.fill == QLatin1String("none") ? QStringLiteral("#ffffff") : o.fill));
        p.drawRect(r);
        const QString &text = o.boxes[j].text;
        // The text shrinks with a small box, as 适应文字 keeps it inside.
        font.setPixelSize(std::max(6, int(std::min(r.height() / 3.2, 12.0 * zoom / 100))));
        p.setFont(font);
        p.setPen(text.isEmpty() ? QColor(0x80, 0x80, 0x80) : QColor(o.color.isEmpty() ? QStringLiteral("#000000") : o.color));
        p.drawText(r.adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWordWrap, text.isEmpty() ? QStringLiteral("单击并添加文字") : text);
        if (int(j) == selectedBox) {
            // A selected box: a hatched frame with its round handles.
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DashLine));
            p.drawRect(r.adjusted(-2, -2, 2, 2));
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(QColor(0xd0, 0xd0, 0xd0));
            const QRectF h = r.adjusted(-2, -2, 2, 2);
            for (const QPointF c : {h.topLeft(), h.topRight(), h.bottomLeft(), h.bottomRight(), QPointF(h.center().x(), h.top()),
                                    QPointF(h.center().x(), h.bottom()), QPointF(h.left(), h.center().y()), QPointF(h.right(), h.center().y())})
                p.drawEllipse(c, 2.5, 2.5);
        }
    }
    p.restore();
}

} // namespace orgchartview
