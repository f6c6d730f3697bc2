// The columns' outline: a strip above the column letters with the level
// buttons at its left (above the row numbers), a bracket over each group's
// columns and the -/+ button above its summary column, as the rows' strip
// beside the row numbers has them.
#include "SheetView.h"

#include "Outline.h"
#include "SheetModel.h"

#include <QPainter>

using namespace velmora::formula;

namespace {
// As the rows' strip: one band per level button.
constexpr int kBand = 16;
constexpr int kButton = 11;
const QColor kStripLine(0xb8, 0xb7, 0xac);
} // namespace

int SheetView::outlineHeight() const
{
    if (!m_model || m_chartSheet || !m_model->options().on(QStringLiteral("outline")))
        return 0;
    const int buttons = outlineButtons(sheet().columnLevels);
    return buttons ? buttons * kBand + 4 : 0;
}

QRect SheetView::columnLevelButton(int button) const
{
    if (button < 1 || button > outlineButtons(sheet().columnLevels))
        return QRect();
    const int hw = headerWidth();
    const int x = std::max(outlineWidth(), hw - kBand) + (kBand - kButton) / 2;
    return QRect(x, 2 + (button - 1) * kBand + (kBand - kButton) / 2, kButton, kButton);
}

QRect SheetView::columnDetailButton(int summaryColumn) const
{
    const Worksheet &ws = sheet();
    const auto group = groupAbove(ws.columnLevels, summaryColumn, ws.summaryRight);
    if (!group || summaryColumn < 0 || summaryColumn >= m_columns.count() || m_columns.size(summaryColumn) == 0)
        return QRect();
    if (summaryColumn >= frozenColumns() && summaryColumn < leftColumn())
        return QRect();
    const int x = columnX(summaryColumn) + (m_columns.size(summaryColumn) - kButton) / 2;
    const QRect r(x, 2 + (group->level - 1) * kBand + (kBand - kButton) / 2, kButton, kButton);
    return r.right() < headerWidth() || r.left() > viewport()->width() ? QRect() : r;
}

void SheetView::paintColumnOutline(QPainter &p)
{
    const Worksheet &ws = sheet();
    const int oh = outlineHeight();
    const int hw = headerWidth();
    p.save();
    p.fillRect(QRect(0, 0, viewport()->width(), oh), QColor(0xec, 0xe9, 0xd8));
    p.setPen(kStripLine);
    p.drawLine(0, oh - 1, viewport()->width(), oh - 1);
    QFont small = font();
    small.setPixelSize(9);
    p.setFont(small);
    auto button = [&](const QRect &r, const QString &label) {
        p.fillRect(r, Qt::white);
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        const QPoint c = r.center();
        if (label == QLatin1String("-") || label == QLatin1String("+")) {
            p.drawLine(c.x() - 2, c.y(), c.x() + 2, c.y());
            if (label == QLatin1String("+"))
                p.drawLine(c.x(), c.y() - 2, c.x(), c.y() + 2);
        } else {
            p.drawText(r, Qt::AlignCenter, label);
        }
    };
    const int buttons = outlineButtons(ws.columnLevels);
    for (int b = 1; b <= buttons; ++b)
        button(columnLevelButton(b), QString::number(b));
    p.setClipRect(QRect(hw, 0, viewport()->width() - hw, oh - 1));
    auto shown = [&](int c) { return c < m_columns.count() && m_columns.size(c) > 0 && (c < frozenColumns() || c >= leftColumn()); };
    const int last = lastVisibleColumn();
    for (const OutlineGroup &g : outlineGroups(ws.columnLevels, ws.summaryRight)) {
        if (g.first > last)
            continue;
        int firstShown = -1, lastShown = -1;
        for (int c = g.first; c <= g.last; ++c) {
            if (shown(c)) {
                if (firstShown < 0)
                    firstShown = c;
                lastShown = c;
            }
        }
        const QRect b = columnDetailButton(g.summary);
        const int y = 2 + (g.level - 1) * kBand + kBand / 2 - 1;
        p.setPen(QPen(Qt::black, 1));
        if (firstShown >= 0 && ws.summaryRight) {
            const int left = columnX(firstShown) + 2;
            const int right = b.isEmpty() ? viewport()->width() : b.left();
            p.drawLine(left, y, right, y);
            p.drawLine(left, y, left, y + 5);
        } else if (firstShown >= 0) {
            const int left = b.isEmpty() ? hw : b.right();
            const int right = columnX(lastShown) + m_columns.size(lastShown) - 3;
            p.drawLine(left, y, right, y);
            p.drawLine(right, y, right, y + 5);
        }
        if (!b.isEmpty())
            button(b, firstShown >= 0 ? QStringLiteral("-") : QStringLiteral("+"));
    }
    // The detail columns' dots in the last band.
    const int deepest = buttons - 1;
    for (const auto &[c, level] : ws.columnLevels) {
        if (level != deepest || !shown(c) || c > last)
            continue;
        p.fillRect(QRect(columnX(c) + m_columns.size(c) / 2, 2 + deepest * kBand + kBand / 2 - 1, 2, 2), Qt::black);
    }
    p.restore();
}

bool SheetView::columnOutlinePress(const QPoint &at)
{
    if (at.y() >= outlineHeight())
        return false;
    const Worksheet &ws = sheet();
    for (int b = 1; b <= outlineButtons(ws.columnLevels); ++b) {
        if (columnLevelButton(b).adjusted(-2, -2, 2, 2).contains(at)) {
            emit columnLevelPressed(b);
            return true;
        }
    }
    const int column = at.x() >= headerWidth() ? columnAtX(at.x()) : -1;
    const QRect b = column >= 0 ? columnDetailButton(column) : QRect();
    if (!b.isEmpty() && b.adjusted(-2, -2, 2, 2).contains(at)) {
        bool collapsed = true;
        if (const auto g = groupAbove(ws.columnLevels, column, ws.summaryRight)) {
            for (int c = g->first; c <= g->last; ++c)
                collapsed = collapsed && m_columns.size(c) == 0;
        }
        emit columnDetailPressed(column, collapsed);
    }
    return true; // the strip itself selects nothing
}
