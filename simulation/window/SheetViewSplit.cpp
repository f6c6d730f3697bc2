// Split panes as the imitated spreadsheet has them: unlike frozen panes, the
// pane above a split bar scrolls up and down on its own (its own vertical
// scroll bar), the pane left of a bar down scrolls sideways on its own, and
// the panes on the other side share the main scroll bars. A cell may then be
// shown twice; a line maps to the pane being painted, else to the active
// pane (the one last clicked) where it is shown there.
#include "SheetView.h"

#include <QScrollBar>

using velmora::formula::Worksheet;

void SheetView::setUpSplitBars()
{
    m_upperBar = new QScrollBar(Qt::Vertical, this);
    m_upperBar->setObjectName(QStringLiteral("upperPaneScrollBar"));
    m_leftBar = new QScrollBar(Qt::Horizontal, this);
    m_leftBar->setObjectName(QStringLiteral("leftPaneScrollBar"));
    for (QScrollBar *bar : {m_upperBar, m_leftBar}) {
        bar->setSingleStep(1);
        bar->hide();
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            viewport()->update();
            scrollContentsBy(0, 0);
        });
    }
    addScrollBarWidget(m_upperBar, Qt::AlignTop);
    addScrollBarWidget(m_leftBar, Qt::AlignLeft);
}

int SheetView::upperHeight() const
{
    if (!m_splitBars)
        return m_rows.position(frozenRows());
    return frozenRows() > 0 ? std::max(0, m_rows.position(frozenRows()) - m_rows.position(m_splitOrigin.y())) : 0;
}

int SheetView::leftWidth() const
{
    if (!m_splitBars)
        return m_columns.position(frozenColumns());
    return frozenColumns() > 0 ? std::max(0, m_columns.position(frozenColumns()) - m_columns.position(m_splitOrigin.x())) : 0;
}

int SheetView::upperFirst() const
{
    return m_splitBars && frozenRows() > 0 ? m_upperBar->value() : 0;
}

int SheetView::leftFirst() const
{
    return m_splitBars && frozenColumns() > 0 ? m_leftBar->value() : 0;
}

bool SheetView::inUpper(int row) const
{
    if (!m_splitBars)
        return row < frozenRows();
    const int room = upperHeight();
    const bool above = room > 0 && row >= upperFirst() && m_rows.position(row) - m_rows.position(upperFirst()) < room;
    const bool below = row >= topRow() && row <= lastVisibleRow();
    return above && below ? m_activeTop : above || (!below && room > 0 && m_activeTop);
}

bool SheetView::inLeft(int column) const
{
    if (!m_splitBars)
        return column < frozenColumns();
    const int room = leftWidth();
    const bool left = room > 0 && column >= leftFirst() && m_columns.position(column) - m_columns.position(leftFirst()) < room;
    const bool right = column >= leftColumn() && column <= lastVisibleColumn();
    return left && right ? m_activeLeft : left || (!right && room > 0 && m_activeLeft);
}

void SheetView::syncSplit()
{
    const Worksheet &ws = sheet();
    const QPoint split = m_splitBars ? QPoint(ws.split.column, ws.split.row) : QPoint();
    const bool sameSheet = m_lastSplitSheet == &ws;
    // A bar that appears keeps what was shown above it: the pane above
    // starts at the row shown at the top, the pane below at the bar's row.
    auto open = [&](int line, int last, int scrolled, QScrollBar *main, QScrollBar *own, int &origin, bool &active) {
        if (line == 0) {
            origin = 0;
            active = false;
            own->hide();
            return;
        }
        if (!sameSheet || last == 0) {
            origin = scrolled < line ? scrolled : 0;
            own->setValue(origin);
            main->setValue(std::max(scrolled, line));
            active = false;
        }
    };
    const int scrolledRow = verticalScrollBar()->value();
    const int scrolledColumn = horizontalScrollBar()->value();
    int originRow = m_splitOrigin.y();
    int originColumn = m_splitOrigin.x();
    m_upperBar->setRange(0, m_rows.count() - 1);
    m_leftBar->setRange(0, m_columns.count() - 1);
    updateScrollBars();
    open(split.y(), sameSheet ? m_lastSplit.y() : 0, scrolledRow, verticalScrollBar(), m_upperBar, originRow, m_activeTop);
    open(split.x(), sameSheet ? m_lastSplit.x() : 0, scrolledColumn, horizontalScrollBar(), m_leftBar, originColumn, m_activeLeft);
    m_splitOrigin = QPoint(originColumn, originRow);
    m_lastSplit = split;
    m_lastSplitSheet = &ws;
    // The panes' own bars span their panes; the split box is gone while its bar is out.
    if (QWidget *box = findChild<QWidget *>(QStringLiteral("splitBoxVertical")))
        box->setVisible(split.y() == 0);
    if (QWidget *box = findChild<QWidget *>(QStringLiteral("splitBoxHorizontal")))
        box->setVisible(split.x() == 0);
    if (split.y() > 0) {
        m_upperBar->setFixedHeight(std::max(8, upperHeight() + headerHeight()));
        m_upperBar->setPageStep(std::max(1, upperHeight() / std::max(1, m_rows.defaultSize())));
        m_upperBar->show();
    }
    if (split.x() > 0) {
        m_leftBar->setFixedWidth(std::max(8, leftWidth() + headerWidth()));
        m_leftBar->setPageStep(std::max(1, leftWidth() / std::max(1, m_columns.defaultSize())));
        m_leftBar->show();
    }
}

bool SheetView::ensureVisibleSplit(int row, int column)
{
    if (!m_splitBars)
        return false;
    // The first line that leaves room for the target's far edge.
    auto bring = [](const velmora::formula::GridAxis &axis, QScrollBar *bar, int index, int room) {
        const int first = bar->value();
        if (index < first) {
            bar->setValue(index);
            return;
        }
        const int far = axis.position(index + 1) - room;
        if (axis.position(index + 1) - axis.position(first) <= room)
            return;
        int at = axis.indexAt(std::max(0, far));
        if (at < axis.count() && axis.position(at) < far)
            ++at;
        bar->setValue(std::min(at, index));
    };
    const bool top = frozenRows() > 0 && m_activeTop;
    const bool left = frozenColumns() > 0 && m_activeLeft;
    bring(m_rows, top ? m_upperBar : verticalScrollBar(), row,
          top ? upperHeight() : viewport()->height() - headerHeight() - upperHeight());
    bring(m_columns, left ? m_leftBar : horizontalScrollBar(), column,
          left ? leftWidth() : viewport()->width() - headerWidth() - leftWidth());
    return true;
}

void SheetView::setActivePane(QPoint at)
{
    if (!m_splitBars)
        return;
    if (at.y() >= headerHeight())
        m_activeTop = frozenRows() > 0 && at.y() < headerHeight() + upperHeight();
    if (at.x() >= headerWidth())
        m_activeLeft = frozenColumns() > 0 && at.x() < headerWidth() + leftWidth();
}

int SheetView::splitLineAt(bool across, int pos) const
{
    // Bars lie on a line's edge: the nearer one, measured from the line the bar's pane starts at.
    const velmora::formula::GridAxis &axis = across ? m_rows : m_columns;
    const int origin = across ? m_splitOrigin.y() : m_splitOrigin.x();
    const int along = axis.position(origin) + pos - (across ? headerHeight() : headerWidth());
    if (along <= axis.position(origin))
        return 0;
    int line = std::clamp(axis.indexAt(along), 0, axis.count() - 1);
    if (along - axis.position(line) > axis.size(line) / 2)
        ++line;
    return line <= origin ? 0 : std::min(line, axis.count() - 1);
}

QScrollBar *SheetView::paneScrollBar(Qt::Orientation orientation) const
{
    return orientation == Qt::Vertical ? m_upperBar : m_leftBar;
}
