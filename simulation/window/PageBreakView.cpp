#include "PageBreakView.h"

#include <QPainter>
#include <QRect>

using namespace velmora::formula;

namespace {

const QColor kBlue(0x00, 0x00, 0xff);
constexpr int kNear = 3;

} // namespace

void PageBreakView::paint(QPainter &p, const Worksheet &ws, const Geometry &g, const QRect &clip) const
{
    const PageLayout layout = layoutPages(ws);
    p.save();
    p.setClipRect(clip);
    if (layout.empty) {
        p.fillRect(clip, QColor(0x80, 0x80, 0x80, 150));
        p.restore();
        return;
    }
    const QRect area(QPoint(g.columnX(layout.area.first.column), g.rowY(layout.area.first.row)),
                     QPoint(g.columnX(layout.area.last.column + 1) - 1, g.rowY(layout.area.last.row + 1) - 1));
    // Outside the printed area: grey over the cells.
    const QRegion outside = QRegion(clip).subtracted(QRegion(area));
    for (const QRect &r : outside)
        p.fillRect(r, QColor(0x80, 0x80, 0x80, 150));
    // Each page's mark, large and pale, in its middle.
    for (const PrintedPage &page : layout.pages) {
        const QRect r(QPoint(g.columnX(page.cells.first.column), g.rowY(page.cells.first.row)),
                      QPoint(g.columnX(page.cells.last.column + 1) - 1, g.rowY(page.cells.last.row + 1) - 1));
        if (!r.intersects(clip))
            continue;
        QFont f(QStringLiteral("宋体"));
        f.setBold(true);
        f.setPixelSize(std::clamp(std::min(r.width() / 4, r.height() / 3), 10, 72));
        p.setFont(f);
        p.setPen(QColor(0xa0, 0xa0, 0xa0, 160));
        p.drawText(r, Qt::AlignCenter, QStringLiteral("第 %1 页").arg(page.number));
    }
    // The breaks: manual ones (and the area's edge) solid, automatic ones dashed.
    QPen solid(kBlue, 3);
    QPen dashed(kBlue, 2, Qt::DashLine);
    for (size_t i = 1; i < layout.rowStarts.size(); ++i) {
        const int row = layout.rowStarts[i];
        p.setPen(ws.page.breaks.count(row) && !ws.page.fits() ? solid : dashed);
        const int y = g.rowY(row) - 1;
        p.drawLine(area.left(), y, area.right(), y);
    }
    for (size_t i = 1; i < layout.columnStarts.size(); ++i) {
        const int column = layout.columnStarts[i];
        p.setPen(ws.page.columnBreaks.count(column) && !ws.page.fits() ? solid : dashed);
        const int x = g.columnX(column) - 1;
        p.drawLine(x, area.top(), x, area.bottom());
    }
    p.setPen(solid);
    p.setBrush(Qt::NoBrush);
    p.drawRect(area.adjusted(0, 0, -1, -1));
    if (m_line != Line::None) {
        // Where the line being dragged would go.
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 2, Qt::DotLine));
        if (m_line == Line::RowBreak || m_line == Line::AreaBottom)
            p.drawLine(area.left(), m_at.y(), area.right(), m_at.y());
        else
            p.drawLine(m_at.x(), area.top(), m_at.x(), area.bottom());
    }
    p.restore();
}

PageBreakView::Hit PageBreakView::hitAt(const Worksheet &ws, const Geometry &g, QPoint at) const
{
    Hit hit;
    const PageLayout layout = layoutPages(ws);
    if (layout.empty)
        return hit;
    const int top = g.rowY(layout.area.first.row), bottom = g.rowY(layout.area.last.row + 1);
    const int left = g.columnX(layout.area.first.column), right = g.columnX(layout.area.last.column + 1);
    if (at.x() < left - kNear || at.x() > right + kNear || at.y() < top - kNear || at.y() > bottom + kNear)
        return hit;
    for (size_t i = 1; i < layout.rowStarts.size(); ++i) {
        if (std::abs(at.y() - g.rowY(layout.rowStarts[i])) <= kNear)
            return {Line::RowBreak, layout.rowStarts[i], ws.page.breaks.count(layout.rowStarts[i]) > 0};
    }
    for (size_t i = 1; i < layout.columnStarts.size(); ++i) {
        if (std::abs(at.x() - g.columnX(layout.columnStarts[i])) <= kNear)
            return {Line::ColumnBreak, layout.columnStarts[i], ws.page.columnBreaks.count(layout.columnStarts[i]) > 0};
    }
    if (std::abs(at.y() - bottom) <= kNear)
        return {Line::AreaBottom, layout.area.last.row + 1, true};
    if (std::abs(at.x() - right) <= kNear)
        return {Line::AreaRight, layout.area.last.column + 1, true};
    return hit;
}

int PageBreakView::lineAt(const Worksheet &ws, const Geometry &g, QPoint at) const
{
    const Hit hit = hitAt(ws, g, at);
    if (hit.line == Line::RowBreak || hit.line == Line::AreaBottom)
        return 1;
    if (hit.line == Line::ColumnBreak || hit.line == Line::AreaRight)
        return 2;
    return 0;
}

bool PageBreakView::press(const Worksheet &ws, const Geometry &g, QPoint at)
{
    const Hit hit = hitAt(ws, g, at);
    m_line = hit.line;
    m_index = hit.index;
    m_manual = hit.manual;
    m_at = at;
    return m_line != Line::None;
}

QString PageBreakView::release(const Worksheet &ws, const Geometry &g, QPoint at)
{
    const Line line = std::exchange(m_line, Line::None);
    if (line == Line::None)
        return {};
    const PageLayout layout = layoutPages(ws);
    const bool rows = line == Line::RowBreak || line == Line::AreaBottom;
    const int to = rows ? g.rowAt(at.y()) : g.columnAt(at.x());
    const QString name = rows ? QString::number(to + 1) : columnName(to);
    const QString from = rows ? QString::number(m_index + 1) : columnName(m_index);
    if (to == m_index || to < 0)
        return {};
    if (line == Line::AreaBottom || line == Line::AreaRight) {
        // The print area's far edge: the area grows or shrinks to it.
        Range area = layout.area;
        (rows ? area.last.row : area.last.column) = std::max(rows ? area.first.row : area.first.column, to - 1);
        return QStringLiteral("page printarea=%1").arg(rangeName(area));
    }
    const int first = rows ? layout.area.first.row : layout.area.first.column;
    const int last = rows ? layout.area.last.row : layout.area.last.column;
    // Dragged off the area (or onto its first line) the break is gone; an automatic one
    // dragged there simply stays automatic.
    if (to <= first || to > last)
        return m_manual ? QStringLiteral("removebreak %1").arg(from) : QString();
    return m_manual ? QStringLiteral("movebreak %1 %2").arg(from, name) : QStringLiteral("pagebreak %1").arg(name);
}
