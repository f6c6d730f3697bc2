// What 公式审核 and 错误检查 lay over the cells: tracer arrows (blue from
// what a formula reads, a blue box round a block it reads, dashed black to
// and from a sheet icon for other sheets, red along an error), red circles
// round entries their 有效性 refuses, and the green triangle in the top-left
// corner of a cell breaking an error rule.
#include "SheetView.h"

#include "Auditing.h"
#include "SheetModel.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

using velmora::formula::AuditArrow;
using velmora::formula::CellRef;

namespace {

const QColor kArrowBlue(0, 0, 255);
const QColor kErrorRed(255, 0, 0);
const QColor kTriangleGreen(0, 128, 0);

void arrowHead(QPainter &p, QPointF from, QPointF to, const QColor &colour)
{
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    const double length = 8;
    const QPointF a = to - QPointF(length * std::cos(angle - 0.35), length * std::sin(angle - 0.35));
    const QPointF b = to - QPointF(length * std::cos(angle + 0.35), length * std::sin(angle + 0.35));
    QPainterPath head;
    head.moveTo(to);
    head.lineTo(a);
    head.lineTo(b);
    head.closeSubpath();
    p.fillPath(head, colour);
}

// The small worksheet picture an arrow to or from another sheet ends at.
void sheetIcon(QPainter &p, const QRectF &r)
{
    p.save();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(QPen(Qt::gray, 1));
    for (double y = r.top() + 4; y < r.bottom(); y += 4)
        p.drawLine(QPointF(r.left() + 1, y), QPointF(r.right() - 1, y));
    for (double x = r.left() + 5; x < r.right(); x += 5)
        p.drawLine(QPointF(x, r.top() + 1), QPointF(x, r.bottom() - 1));
    p.restore();
}

} // namespace

void SheetView::paintAudit(QPainter &p)
{
    const velmora::formula::Worksheet &ws = sheet();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    auto cellBox = [this](CellRef ref) { return blockRect(mergeAt(ref.row, ref.column)); };
    auto visible = [this](CellRef ref) { return m_rows.size(ref.row) > 0 && m_columns.size(ref.column) > 0; };

    // 错误检查: the green triangle (选项: in a colour of its own, or none without background checking), on the cells in view only.
    const velmora::formula::Options &rules = m_model->options();
    const QString triangleColour = rules.value(QStringLiteral("errorcolor"));
    for (const Pane &pane : panes()) {
        if (pane.rect.isEmpty() || !rules.on(QStringLiteral("errorcheck")))
            continue;
        for (const CellRef &ref : ws.cells.usedCellsIn(CellRef{pane.firstRow, pane.firstColumn}, CellRef{pane.lastRow, pane.lastColumn})) {
            if (!visible(ref) || !velmora::formula::cellProblem(ws, ref, &rules))
                continue;
            const QRectF r = cellBox(ref);
            const double side = std::max(4, zoomed(6));
            QPainterPath corner;
            corner.moveTo(r.topLeft() + QPointF(1, 1));
            corner.lineTo(r.topLeft() + QPointF(1 + side, 1));
            corner.lineTo(r.topLeft() + QPointF(1, 1 + side));
            corner.closeSubpath();
            p.fillPath(corner, triangleColour.isEmpty() ? kTriangleGreen : QColor(triangleColour));
        }
    }

    // 圈释无效数据.
    if (ws.audit.circles) {
        p.setPen(QPen(kErrorRed, 1.5));
        p.setBrush(Qt::NoBrush);
        for (const CellRef &ref : velmora::formula::invalidCells(ws)) {
            if (visible(ref))
                p.drawEllipse(QRectF(cellBox(ref)).adjusted(-5, -3, 5, 3));
        }
    }

    for (const AuditArrow &a : ws.audit.arrows) {
        const QRectF to = cellBox(a.to);
        const QPointF end = to.center() + QPointF(-to.width() / 4, 0);
        const QColor colour = a.error ? kErrorRed : kArrowBlue;
        if (!a.fromSheet.isEmpty() || !a.toSheet.isEmpty()) {
            // Another sheet: a dashed black line between the cell and a sheet icon above left of it.
            const QRectF icon(to.left() - 40, to.top() - 30, 16, 13);
            p.setPen(QPen(Qt::black, 1, Qt::DashLine));
            const QPointF iconPoint = icon.center();
            p.drawLine(a.toSheet.isEmpty() ? iconPoint : end, a.toSheet.isEmpty() ? end : iconPoint);
            sheetIcon(p, icon);
            if (a.toSheet.isEmpty())
                arrowHead(p, iconPoint, end, Qt::black);
            else
                arrowHead(p, end, iconPoint, Qt::black);
            continue;
        }
        const QRectF from = blockRect(QRect(a.first.column, a.first.row, a.last.column - a.first.column + 1,
                                            a.last.row - a.first.row + 1));
        QPointF start = from.center();
        if (a.first != a.last) {
            // A block: a box round it, the arrow from its first cell.
            p.setPen(QPen(colour, 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRect(from.adjusted(1, 1, -1, -1));
            start = QRectF(cellBox(a.first)).center();
        }
        start += QPointF(-QRectF(cellBox(a.first)).width() / 4, 0);
        p.setPen(QPen(colour, 1.2));
        p.drawLine(start, end);
        p.setBrush(colour);
        p.drawEllipse(start, 2.5, 2.5);
        arrowHead(p, start, end, colour);
    }
    p.restore();
}
