#include "SheetView.h"
#include "CommentBoxes.h"
#include "ObjectLayer.h"

#include <qdrawutil.h>

#include "CellPainter.h"
#include "Input.h"
#include "Outline.h"

#include "SheetModel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>

#include <algorithm>
#include <map>
#include <cmath>
#include <utility>

using velmora::formula::BorderLine;
using velmora::formula::CellFormat;
using velmora::formula::CellRef;
using velmora::formula::HAlign;
using velmora::formula::Range;
using velmora::formula::Value;
using velmora::formula::Worksheet;

namespace {

const QColor kGrid(0xc0, 0xc0, 0xc0);
const QColor kHeaderLine(0xb8, 0xb7, 0xac);
const QColor kSelectionTint(0x31, 0x6a, 0xc5, 48);
// The colours of the references a formula being typed points at, in their order.
const QColor kReferenceColours[] = {QColor(0x00, 0x00, 0xff), QColor(0x00, 0x80, 0x00), QColor(0x99, 0x00, 0xcc),
                                    QColor(0x80, 0x00, 0x00), QColor(0x00, 0xcc, 0x33), QColor(0xff, 0x66, 0x00),
                                    QColor(0xcc, 0x00, 0x99)};

int rowPixelsOf(int points) { return std::max(2, points * 4 / 3); }
int columnPixelsOf(int chars) { return std::max(2, chars * 7 + 5); }

QRect normal(QPoint a, QPoint b)
{
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())), QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

// A cell's line on one side: its own edge, else the thin box of border=all|outline.
BorderLine edgeOf(const CellFormat &f, int side)
{
    const BorderLine &own = side == 0 ? f.borderLeft : side == 1 ? f.borderTop : side == 2 ? f.borderRight : f.borderBottom;
    if (!own.isNone())
        return own;
    if (!f.border.isEmpty())
        return BorderLine{QStringLiteral("thin"), QString()};
    return {};
}

// The characters after which a formula takes a reference by pointing.
bool takesReference(QChar c)
{
    return QStringLiteral("=+-*/^&(,<>:").contains(c);
}

} // namespace

SheetView::SheetView(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    setStyleSheet(QStringLiteral("SheetView { border: 1px solid #808080; background: white; }"));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_InputMethodEnabled);
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(1);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The split boxes at the scroll bars' ends (the command comes later).
    for (const auto &[bar, align] : {std::pair{Qt::Vertical, Qt::AlignTop}, std::pair{Qt::Horizontal, Qt::AlignRight}}) {
        auto *box = new QWidget(this);
        box->setObjectName(bar == Qt::Vertical ? QStringLiteral("splitBoxVertical") : QStringLiteral("splitBoxHorizontal"));
        box->setFixedSize(bar == Qt::Vertical ? QSize(16, 6) : QSize(6, 16));
        box->setStyleSheet(QStringLiteral("background: #d4d0c8; border: 1px solid #808080;"));
        box->setCursor(bar == Qt::Vertical ? Qt::SplitVCursor : Qt::SplitHCursor);
        addScrollBarWidget(box, align);
    }
    setUpSplitBars();
    m_ants.setInterval(160);
    connect(&m_ants, &QTimer::timeout, this, [this] {
        m_antsPhase = (m_antsPhase + 1) % 8;
        viewport()->update();
    });
}

QPoint SheetView::splitBars() const
{
    if (!m_splitBars)
        return QPoint(-1, -1);
    return QPoint(frozenColumns() > 0 ? headerWidth() + leftWidth() - 1 : -1, frozenRows() > 0 ? headerHeight() + upperHeight() - 1 : -1);
}

void SheetView::setModel(SheetModel *model)
{
    m_model = model;
    delete m_selection;
    m_selection = new QItemSelectionModel(model, this);
    auto sync = [this] {
        syncSheet();
        viewport()->update();
    };
    connect(model, &QAbstractItemModel::dataChanged, this, sync);
    connect(model, &QAbstractItemModel::modelReset, this, sync);
    connect(model, &QAbstractItemModel::headerDataChanged, this, sync);
    connect(m_selection, &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_publishing)
            adoptSelection();
    });
    connect(m_selection, &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (m_publishing || !current.isValid())
            return;
        m_row = current.row();
        m_column = current.column();
        m_anchor = QPoint(m_column, m_row);
        bool inside = false;
        for (const QRect &a : std::as_const(m_areas))
            inside = inside || a.contains(m_anchor);
        if (!inside)
            m_areas = {QRect(m_column, m_row, 1, 1)};
        viewport()->update();
    });
    syncSheet();
}

const Worksheet &SheetView::sheet() const
{
    return m_model->sheet();
}

void SheetView::syncSheet()
{
    if (!m_model)
        return;
    const Worksheet &ws = sheet();
    m_zoom = ws.zoom > 0 ? ws.zoom : 100;
    m_chartSheet = ws.chartSheet;
    m_rows.reset(ws.cells.rowCount(), zoomed(kRowPixels));
    m_columns.reset(ws.cells.columnCount(), zoomed(ws.standardWidth > 0 ? columnPixelsOf(ws.standardWidth) : kColumnPixels));
    for (const auto &[row, points] : ws.rowHeights)
        m_rows.setSize(row, zoomed(rowPixelsOf(points)));
    for (const auto &[column, chars] : ws.columnWidths)
        m_columns.setSize(column, zoomed(columnPixelsOf(chars)));
    for (int row : ws.hiddenRows)
        m_rows.setSize(row, 0);
    for (int column : ws.hiddenColumns)
        m_columns.setSize(column, 0);
    // Only the rows of a filtered list can be filtered out.
    for (const QString &list : {ws.filterRange, ws.advancedList}) {
        if (const auto r = velmora::formula::parseRange(list)) {
            for (int row = r->first.row; row <= r->last.row; ++row) {
                if (ws.filteredOut(row))
                    m_rows.setSize(row, 0);
            }
        }
    }
    widenForFormulas();
    m_frozen = QPoint(ws.freeze.column, ws.freeze.row);
    // A split without frozen panes shows its panes the same way, parted by split bars.
    m_splitBars = ws.freeze == CellRef{0, 0} && ws.split != CellRef{0, 0};
    if (m_splitBars)
        m_frozen = QPoint(ws.split.column, ws.split.row);
    syncSplit();
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(std::max(6, 12 * m_zoom / 100));
    setFont(f);
    updateScrollBars();
}

int SheetView::zoomed(int pixels) const
{
    return std::max(1, pixels * m_zoom / 100);
}

int SheetView::headerHeight() const
{
    if (m_model && !m_model->options().on(QStringLiteral("headings")))
        return outlineHeight();
    return m_chartSheet ? 0 : outlineHeight() + std::max(8, zoomed(19));
}

int SheetView::headerWidth() const
{
    if (m_chartSheet)
        return 0;
    // Wide enough for the largest row number shown (kept per scroll position:
    // every cell's place depends on it).
    const int digits = int(QString::number(std::max(1, lastVisibleRow() + 1)).size());
    if (digits != m_headerDigits || m_zoom != m_headerZoom) {
        m_headerDigits = digits;
        m_headerZoom = m_zoom;
        m_headerWidth = std::max(zoomed(32), fontMetrics().horizontalAdvance(QString(digits, u'9')) + 8);
    }
    if (m_model && !m_model->options().on(QStringLiteral("headings")))
        return outlineWidth();
    return outlineWidth() + m_headerWidth;
}

int SheetView::topRow() const
{
    // Split panes below a bar may scroll up to the first row too.
    return m_splitBars ? verticalScrollBar()->value() : std::max(frozenRows(), verticalScrollBar()->value());
}

int SheetView::leftColumn() const
{
    return m_splitBars ? horizontalScrollBar()->value() : std::max(frozenColumns(), horizontalScrollBar()->value());
}

void SheetView::updateScrollBars()
{
    if (!m_model)
        return;
    const int rowsShown = std::max(1, (viewport()->height() - headerHeight()) / std::max(1, m_rows.defaultSize()));
    const int columnsShown = std::max(1, (viewport()->width() - 40) / std::max(1, m_columns.defaultSize()));
    verticalScrollBar()->setRange(m_splitBars ? 0 : frozenRows(), m_rows.count() - 1);
    verticalScrollBar()->setPageStep(rowsShown);
    horizontalScrollBar()->setRange(m_splitBars ? 0 : frozenColumns(), m_columns.count() - 1);
    horizontalScrollBar()->setPageStep(columnsShown);
}

int SheetView::columnX(int column) const
{
    const int base = headerWidth();
    if (m_paneLeft ? *m_paneLeft : inLeft(column))
        return base + m_columns.position(column) - m_columns.position(leftFirst());
    return base + leftWidth() + m_columns.position(column) - m_columns.position(leftColumn());
}

int SheetView::rowY(int row) const
{
    const int base = headerHeight();
    if (m_paneTop ? *m_paneTop : inUpper(row))
        return base + m_rows.position(row) - m_rows.position(upperFirst());
    return base + upperHeight() + m_rows.position(row) - m_rows.position(topRow());
}

void SheetView::setBreakPreview(bool on)
{
    m_breakPreview = on;
    if (on)
        m_breaksShown = true;
    viewport()->update();
}

void SheetView::setPageBreaksShown(bool on)
{
    m_breaksShown = on;
    viewport()->update();
}

PageBreakView::Geometry SheetView::pageGeometry() const
{
    auto nearest = [](int at, int index, int start, int size) { return size > 0 && at - start > size / 2 ? index + 1 : index; };
    return {[this](int row) { return rowY(row); }, [this](int column) { return columnX(column); },
            [this, nearest](int y) {
                const int r = std::clamp(rowAtY(y), 0, m_rows.count() - 1);
                return nearest(y, r, rowY(r), m_rows.size(r));
            },
            [this, nearest](int x) {
                const int c = std::clamp(columnAtX(x), 0, m_columns.count() - 1);
                return nearest(x, c, columnX(c), m_columns.size(c));
            }};
}

int SheetView::columnAtX(int x) const
{
    const int inside = x - headerWidth();
    if (inside < 0)
        return -1;
    const int frozen = leftWidth();
    if (m_paneLeft ? *m_paneLeft : inside < frozen)
        return std::min(m_columns.count() - 1, m_columns.indexAt(m_columns.position(leftFirst()) + inside));
    return std::min(m_columns.count() - 1, m_columns.indexAt(m_columns.position(leftColumn()) + inside - frozen));
}

int SheetView::rowAtY(int y) const
{
    const int inside = y - headerHeight();
    if (inside < 0)
        return -1;
    const int frozen = upperHeight();
    if (m_paneTop ? *m_paneTop : inside < frozen)
        return std::min(m_rows.count() - 1, m_rows.indexAt(m_rows.position(upperFirst()) + inside));
    return std::min(m_rows.count() - 1, m_rows.indexAt(m_rows.position(topRow()) + inside - frozen));
}

QPointF SheetView::sheetPoint(velmora::formula::CellRef cell, double x, double y) const
{
    return QPointF(columnX(cell.column) + x * m_columns.size(cell.column), rowY(cell.row) + y * m_rows.size(cell.row));
}

std::tuple<velmora::formula::CellRef, double, double> SheetView::sheetSpot(QPointF at) const
{
    // Measured from the first scrolled line, so points above or left of the
    // shown cells (an object dragged part off the view) still land on the sheet.
    auto spot = [](const velmora::formula::GridAxis &axis, double pos, int first, int base) {
        const double along = std::max(0.0, axis.position(first) + pos - base);
        int index = std::clamp(axis.indexAt(int(along)), 0, axis.count() - 1);
        const int size = axis.size(index);
        const double into = size > 0 ? std::clamp((along - axis.position(index)) / size, 0.0, 0.999) : 0.0;
        return std::pair{index, into};
    };
    const auto [column, x] = spot(m_columns, at.x(), leftColumn(), columnX(leftColumn()));
    const auto [row, y] = spot(m_rows, at.y(), topRow(), rowY(topRow()));
    return {velmora::formula::CellRef{row, column}, x, y};
}

int SheetView::lastVisibleRow() const
{
    const int inside = viewport()->height() - headerHeight();
    const int frozen = upperHeight();
    return std::min(m_rows.count() - 1, m_rows.indexAt(m_rows.position(topRow()) + std::max(0, inside - frozen)));
}

int SheetView::lastVisibleColumn() const
{
    return std::max(0, columnAtX(viewport()->width() - 1));
}

QRect SheetView::cellRect(int row, int column) const
{
    return QRect(columnX(column), rowY(row), m_columns.size(column), m_rows.size(row));
}

QRect SheetView::blockRect(const QRect &block) const
{
    if (block.isEmpty())
        return QRect();
    const QRect a = cellRect(block.top(), block.left());
    const QRect b = cellRect(block.bottom(), block.right());
    return QRect(a.topLeft(), QPoint(b.left() + b.width() - 1, b.top() + b.height() - 1));
}

QRect SheetView::mergeAt(int row, int column) const
{
    for (const Range &m : sheet().merges) {
        if (m.contains(CellRef{row, column}))
            return QRect(m.first.column, m.first.row, m.columns(), m.rows());
    }
    return QRect(column, row, 1, 1);
}

QRect SheetView::visualRect(const QModelIndex &index) const
{
    if (!index.isValid() || !m_model)
        return QRect();
    return blockRect(mergeAt(index.row(), index.column()));
}

QModelIndex SheetView::indexAt(const QPoint &at) const
{
    const int row = rowAtY(at.y());
    const int column = columnAtX(at.x());
    if (!m_model || row < 0 || column < 0 || row >= m_rows.count() || column >= m_columns.count())
        return QModelIndex();
    return m_model->index(row, column);
}

QList<SheetView::Pane> SheetView::panes() const
{
    const int x0 = headerWidth();
    const int y0 = headerHeight();
    const int fx = x0 + leftWidth();
    const int fy = y0 + upperHeight();
    const int w = viewport()->width();
    const int h = viewport()->height();
    const int lastRow = lastVisibleRow();
    const int lastColumn = lastVisibleColumn();
    // The top and left panes' last lines: all frozen ones, or what a split pane's room holds.
    const int upperLast = m_splitBars ? std::min(m_rows.count() - 1, m_rows.indexAt(m_rows.position(upperFirst()) + std::max(0, upperHeight() - 1)))
                                      : frozenRows() - 1;
    const int leftLast = m_splitBars ? std::min(m_columns.count() - 1, m_columns.indexAt(m_columns.position(leftFirst()) + std::max(0, leftWidth() - 1)))
                                     : frozenColumns() - 1;
    QList<Pane> list;
    list.append(Pane{QRect(QPoint(fx, fy), QPoint(w - 1, h - 1)), topRow(), lastRow, leftColumn(), lastColumn});
    if (frozenRows() > 0)
        list.append(Pane{QRect(QPoint(fx, y0), QPoint(w - 1, fy - 1)), upperFirst(), upperLast, leftColumn(), lastColumn, true, false});
    if (frozenColumns() > 0)
        list.append(Pane{QRect(QPoint(x0, fy), QPoint(fx - 1, h - 1)), topRow(), lastRow, leftFirst(), leftLast, false, true});
    if (frozenRows() > 0 && frozenColumns() > 0)
        list.append(Pane{QRect(QPoint(x0, y0), QPoint(fx - 1, fy - 1)), upperFirst(), upperLast, leftFirst(), leftLast, true, true});
    return list;
}

// ---- painting ----

void SheetView::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Qt::white);
    if (!m_model || m_chartSheet)
        return;
    for (const Pane &pane : panes()) {
        if (pane.rect.isEmpty())
            continue;
        p.save();
        p.setClipRect(pane.rect);
        m_paneTop = pane.top;
        m_paneLeft = pane.left;
        paintPane(p, pane);
        m_paneTop.reset();
        m_paneLeft.reset();
        p.restore();
    }
    if (m_breakPreview)
        m_pageBreaks.paint(p, sheet(), pageGeometry(), viewport()->rect().adjusted(headerWidth(), headerHeight(), 0, 0));
    // The frozen panes' lines.
    p.setPen(Qt::black);
    if (m_splitBars) {
        const QPoint bars = splitBars();
        if (bars.y() >= 0)
            qDrawShadePanel(&p, QRect(0, bars.y() - 2, viewport()->width(), 5), palette(), false, 1, &m_splitBrush);
        if (bars.x() >= 0)
            qDrawShadePanel(&p, QRect(bars.x() - 2, 0, 5, viewport()->height()), palette(), false, 1, &m_splitBrush);
    } else if (frozenRows() > 0) {
        const int y = headerHeight() + upperHeight() - 1;
        p.drawLine(headerWidth(), y, viewport()->width(), y);
    }
    if (frozenColumns() > 0 && !m_splitBars) {
        const int x = headerWidth() + leftWidth() - 1;
        p.drawLine(x, headerHeight(), x, viewport()->height());
    }
    p.save();
    p.setClipRect(QRect(QPoint(headerWidth(), headerHeight()), viewport()->rect().bottomRight()));
    if (m_splitBars) {
        // Split panes may show the same cells twice: the selection in each.
        for (const Pane &pane : panes()) {
            p.save();
            p.setClipRect(pane.rect);
            m_paneTop = pane.top;
            m_paneLeft = pane.left;
            paintSelection(p);
            paintReferences(p);
            paintAudit(p);
            m_paneTop.reset();
            m_paneLeft.reset();
            p.restore();
        }
    } else {
        paintSelection(p);
        paintReferences(p);
        paintAudit(p);
    }
    paintObjects(p);
    paintCommentBoxes(p);
    p.restore();
    paintHeaders(p);
}

void SheetView::setBackgroundTile(const QPixmap &tile)
{
    if (tile.isNull() && m_backgroundTile.isNull())
        return;
    m_backgroundTile = tile;
    viewport()->update();
}

void SheetView::startDrawing(const QString &kind)
{
    m_drawKind = kind;
    viewport()->setCursor(Qt::CrossCursor);
}

std::pair<CellRef, QPoint> SheetView::anchorAt(QPoint at) const
{
    const int column = std::max(0, columnAtX(std::max(at.x(), headerWidth())));
    const int row = std::max(0, rowAtY(std::max(at.y(), headerHeight())));
    const QPoint offset((std::max(at.x(), headerWidth()) - columnX(column)) * 100 / m_zoom,
                        (std::max(at.y(), headerHeight()) - rowY(row)) * 100 / m_zoom);
    return {CellRef{row, column}, QPoint(std::max(0, offset.x()), std::max(0, offset.y()))};
}

void SheetView::paintObjects(QPainter &p)
{
    // The objects themselves are DrawingLayer's frames; here only the outline of one being drawn.
    if (m_objectDrag == ObjectDrag::Draw) {
        p.save();
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(QRect(m_objectStart, m_objectNow).normalized());
        p.restore();
    }
}

bool SheetView::objectPress(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (at.x() < headerWidth() || at.y() < headerHeight())
        return false;
    if (!m_drawKind.isEmpty()) {
        m_objectDrag = ObjectDrag::Draw;
        m_objectStart = m_objectNow = at;
        return true;
    }
    return false;
}

std::optional<CellRef> SheetView::commentBoxAt(QPoint at) const
{
    const Worksheet &ws = sheet();
    const bool all = m_model->book().allComments();
    std::optional<CellRef> found;
    for (const auto &[cell, text] : ws.comments) {
        const auto look = ws.commentLooks.find(cell);
        if (!all && (look == ws.commentLooks.end() || !look->second.shown))
            continue;
        if (m_rows.size(cell.row) <= 0 || m_columns.size(cell.column) <= 0)
            continue;
        const QRect rect = blockRect(mergeAt(cell.row, cell.column));
        // The last drawn lies on top.
        if (commentbox::boxFor(rect, look != ws.commentLooks.end() ? &look->second : nullptr, m_zoom).contains(at))
            found = cell;
    }
    return found;
}

void SheetView::paintCommentBoxes(QPainter &p)
{
    // Comments shown all the time (显示批注), or all of them (视图→批注), over the cells.
    const Worksheet &ws = sheet();
    const bool all = m_model->book().allComments();
    for (const auto &[at, text] : ws.comments) {
        const auto look = ws.commentLooks.find(at);
        const bool shown = look != ws.commentLooks.end() && look->second.shown;
        if (!all && !shown)
            continue;
        if (m_rows.size(at.row) <= 0 || m_columns.size(at.column) <= 0)
            continue;
        const QRect cell = blockRect(mergeAt(at.row, at.column));
        const velmora::formula::CommentLook *format = look != ws.commentLooks.end() ? &look->second : nullptr;
        commentbox::paint(p, cell, commentbox::boxFor(cell, format, m_zoom), text, format, m_zoom);
    }
}

void SheetView::paintPane(QPainter &p, const Pane &pane)
{
    const Worksheet &ws = sheet();
    // Gridlines on each cell's right and bottom pixels (选项: off, or in a colour).
    const velmora::formula::Options &options = m_model->options();
    const QString gridColour = options.value(QStringLiteral("gridcolor"));
    p.setPen(gridColour.isEmpty() ? kGrid : QColor(gridColour));
    const int left = pane.rect.left();
    const int right = pane.rect.right();
    const int top = pane.rect.top();
    const int bottom = pane.rect.bottom();
    m_blank = QBrush(Qt::white);
    if (!m_backgroundTile.isNull()) {
        // The tiles start at A1's corner and scroll with the cells.
        m_blank = QBrush(m_backgroundTile);
        QTransform at;
        at.translate(columnX(pane.firstColumn) - m_columns.position(pane.firstColumn), rowY(pane.firstRow) - m_rows.position(pane.firstRow));
        at.scale(m_zoom / 100.0, m_zoom / 100.0);
        m_blank.setTransform(at);
        p.fillRect(pane.rect, m_blank);
    }
    for (int r = pane.firstRow; r <= pane.lastRow && options.on(QStringLiteral("gridlines")); ++r) {
        const int h = m_rows.size(r);
        if (h > 0)
            p.drawLine(left, rowY(r) + h - 1, right, rowY(r) + h - 1);
    }
    for (int c = pane.firstColumn; c <= pane.lastColumn && options.on(QStringLiteral("gridlines")); ++c) {
        const int w = m_columns.size(c);
        if (w > 0)
            p.drawLine(columnX(c) + w - 1, top, columnX(c) + w - 1, bottom);
    }
    // Fills (covering the gridlines around the cell, as a filled cell shows), then merged areas.
    for (const CellRef at : formattedCells(pane, 0)) {
        const CellFormat shown = ws.shownFormat(at);
        if (!shown.fill.isEmpty())
            p.fillRect(cellRect(at.row, at.column).adjusted(-1, -1, 0, 0), QColor(shown.fill));
        if (!shown.pattern.isEmpty()) {
            // The pattern over the fill (or the white of the sheet), hiding the gridlines as a fill does.
            const QRect r = cellRect(at.row, at.column).adjusted(-1, -1, 0, 0);
            if (shown.fill.isEmpty())
                p.fillRect(r, m_blank);
            cellpaint::drawPattern(p, r, shown.pattern, shown.patternColor.isEmpty() ? QColor(Qt::black) : QColor(shown.patternColor));
        }
    }
    for (const auto &c : ws.conditions) {
        // Conditional fills on cells without a format of their own.
        if (c.format.fill.isEmpty())
            continue;
        for (int r = std::max(pane.firstRow, c.range.first.row); r <= std::min(pane.lastRow, c.range.last.row); ++r) {
            for (int col = std::max(pane.firstColumn, c.range.first.column); col <= std::min(pane.lastColumn, c.range.last.column); ++col) {
                const QString fill = ws.shownFormat(CellRef{r, col}).fill;
                if (!fill.isEmpty())
                    p.fillRect(cellRect(r, col).adjusted(-1, -1, 0, 0), QColor(fill));
            }
        }
    }
    for (const Range &m : ws.merges) {
        const QRect block(m.first.column, m.first.row, m.columns(), m.rows());
        if (block.bottom() < pane.firstRow || block.top() > pane.lastRow || block.right() < pane.firstColumn || block.left() > pane.lastColumn)
            continue;
        const CellFormat shown = ws.shownFormat(m.first);
        const QString &fill = shown.fill;
        const QRect r = blockRect(block);
        p.fillRect(fill.isEmpty() ? r.adjusted(0, 0, -1, -1) : r.adjusted(-1, -1, 0, 0), fill.isEmpty() ? m_blank : QBrush(QColor(fill)));
        if (!shown.pattern.isEmpty())
            cellpaint::drawPattern(p, r.adjusted(-1, -1, 0, 0), shown.pattern,
                                   shown.patternColor.isEmpty() ? QColor(Qt::black) : QColor(shown.patternColor));
    }
    paintText(p, pane);
    paintBorders(p, pane);

    // The red triangle of a comment, at the cell's top right.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0x00, 0x00));
    for (const auto &[at, text] : ws.comments) {
        if (at.row < pane.firstRow || at.row > pane.lastRow || at.column < pane.firstColumn || at.column > pane.lastColumn)
            continue;
        const QRect r = blockRect(mergeAt(at.row, at.column));
        const QPoint corner(r.left() + r.width() - 1, r.top());
        const QPoint triangle[] = {corner - QPoint(5, 0), corner, corner + QPoint(0, 5)};
        p.drawPolygon(triangle, 3);
    }
    p.setBrush(Qt::NoBrush);

    // Page breaks once the pages were laid out (or set up): manual ones
    // dashed, automatic ones dotted, where the printed pages end.
    if (!m_breakPreview && (m_breaksShown || ws.page != velmora::formula::PageSetup{})) {
        const velmora::formula::PageLayout pages = velmora::formula::layoutPages(ws);
        QPen manual(Qt::black);
        manual.setDashPattern({4, 2});
        QPen automatic(Qt::black);
        automatic.setDashPattern({1, 2});
        for (size_t i = 1; i < pages.rowStarts.size(); ++i) {
            const int row = pages.rowStarts[i];
            if (row < pane.firstRow || row > pane.lastRow + 1)
                continue;
            p.setPen(ws.page.breaks.count(row) && !ws.page.fits() ? manual : automatic);
            p.drawLine(left, rowY(row) - 1, right, rowY(row) - 1);
        }
        for (size_t i = 1; i < pages.columnStarts.size(); ++i) {
            const int column = pages.columnStarts[i];
            if (column < pane.firstColumn || column > pane.lastColumn + 1)
                continue;
            p.setPen(ws.page.columnBreaks.count(column) && !ws.page.fits() ? manual : automatic);
            p.drawLine(columnX(column) - 1, top, columnX(column) - 1, bottom);
        }
    }

    // The auto filter's drop-down buttons.
    if (const auto range = velmora::formula::parseRange(ws.filterRange)) {
        const int row = range->first.row;
        if (row >= pane.firstRow && row <= pane.lastRow) {
            for (int c = std::max(pane.firstColumn, range->first.column); c <= std::min(pane.lastColumn, range->last.column); ++c) {
                const QRect button = filterButton(m_model->index(row, c));
                p.fillRect(button, QColor(0xec, 0xe9, 0xd8));
                p.setPen(QColor(0x80, 0x80, 0x80));
                p.drawRect(button.adjusted(0, 0, -1, -1));
                const QPointF centre = QRectF(button).center();
                const QPointF triangle[] = {{centre.x() - 3.5, centre.y() - 1.5}, {centre.x() + 3.5, centre.y() - 1.5}, {centre.x(), centre.y() + 2.5}};
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::black);
                p.drawPolygon(triangle, 3);
                p.setBrush(Qt::NoBrush);
            }
        }
    }
}

void SheetView::paintText(QPainter &p, const Pane &pane)
{
    const Worksheet &ws = sheet();
    const auto &cells = ws.cells;
    const int lastColumn = m_columns.count() - 1;
    auto merged = [&](int row, int column) {
        for (const Range &m : ws.merges) {
            if (m.contains(CellRef{row, column}))
                return true;
        }
        return false;
    };
    auto fontOf = [&](const CellFormat &f) { return cellpaint::cellFont(f, this->font(), m_zoom); };
    std::map<QString, QFontMetrics> metricsOf;
    const velmora::formula::Options &options = m_model->options();
    // One cell's (or merged area's) text inside `box`, with the room it may run into.
    auto draw = [&](CellRef at, const QRect &box, bool mayOverflow) {
        Value v = cells.value(at);
        if (v.isEmpty())
            return;
        // 选项: 零值 off leaves zeros blank; 公式 shows what was typed.
        if (v.isNumber() && v.toDouble() == 0 && !options.on(QStringLiteral("zeros")))
            return;
        if (options.on(QStringLiteral("formulas")) && cells.isFormula(at))
            v = Value::text(cells.input(at));
        const CellFormat f = ws.shownFormat(at);
        const QFont font = fontOf(f);
        // One metrics per font of the paint: making them is the slow part.
        const QString key = QStringLiteral("%1/%2%3%4%5/%6").arg(font.pixelSize()).arg(f.bold).arg(f.italic).arg(f.underline).arg(f.strike).arg(f.font);
        auto known = metricsOf.find(key);
        if (known == metricsOf.end())
            known = metricsOf.emplace(key, QFontMetrics(font)).first;
        const QFontMetrics &metrics = known->second;
        const QString shown = velmora::formula::displayValue(v, f.numberFormat);
        const int room = box.width() - 4;
        const QString text = velmora::formula::fittedText(v, shown, f.numberFormat, room,
                                                          [&](const QString &t) { return metrics.horizontalAdvance(t); });
        HAlign align = v.isNumber() ? HAlign::Right : (v.isBoolean() || v.isError()) ? HAlign::Center : HAlign::Left;
        if (f.align == QLatin1String("left"))
            align = HAlign::Left;
        else if (f.align == QLatin1String("center"))
            align = HAlign::Center;
        else if (f.align == QLatin1String("right"))
            align = HAlign::Right;
        const Qt::Alignment qAlign = align == HAlign::Left ? Qt::AlignLeft : align == HAlign::Right ? Qt::AlignRight : Qt::AlignHCenter;
        if (cellpaint::needsLayout(f)) {
            // 跨列居中: over the empty cells on the right that are centred across too.
            QRect over = box;
            if (f.align == QLatin1String("center-across") && mayOverflow) {
                int last = at.column;
                while (last < lastColumn && cells.input(CellRef{at.row, last + 1}).isEmpty() && !merged(at.row, last + 1) &&
                       ws.format(CellRef{at.row, last + 1}).align == QLatin1String("center-across"))
                    ++last;
                over = blockRect(QRect(at.column, at.row, last - at.column + 1, 1));
            }
            p.save();
            p.setClipRect(over.intersected(pane.rect), Qt::IntersectClip);
            const bool fixedText = f.align == QLatin1String("fill") || f.shrink || f.rotation || f.vertical;
            cellpaint::drawText(p, over, fixedText ? shown : text, f, font, qAlign);
            p.restore();
            return;
        }
        p.setFont(font);
        p.setPen(f.color.isEmpty() ? QColor(Qt::black) : QColor(f.color));
        const QRect inner = box.adjusted(2, 0, -2, -1);
        if (f.wrap || text.contains(u'\n')) {
            // Wrapped: lines inside the cell, from its top when they do not fit.
            p.save();
            p.setClipRect(box.intersected(pane.rect), Qt::IntersectClip);
            const QRect needed = metrics.boundingRect(inner, int(qAlign) | Qt::TextWordWrap, text);
            const Qt::Alignment vertical = needed.height() > inner.height() ? Qt::AlignTop : Qt::AlignBottom;
            p.drawText(inner, int(qAlign | vertical) | (f.wrap ? Qt::TextWordWrap : 0), text);
            p.restore();
            return;
        }
        const int width = metrics.horizontalAdvance(text) + 4;
        QRect clip = box;
        if (mayOverflow && !v.isNumber() && width > box.width()) {
            const auto span = velmora::formula::overflowSpan(at.column, width, align, lastColumn,
                                                             [&](int c) { return m_columns.size(c); },
                                                             [&](int c) { return cells.input(CellRef{at.row, c}).isEmpty() && !merged(at.row, c); });
            clip = blockRect(QRect(span.first, at.row, span.last - span.first + 1, 1));
            // The gridlines the text runs over are not drawn.
            for (int c = span.first; c < span.last; ++c) {
                const int x = columnX(c) + m_columns.size(c) - 1;
                const QString fill = ws.shownFormat(CellRef{at.row, c}).fill;
                p.fillRect(QRect(x, clip.top(), 1, clip.height() - 1), fill.isEmpty() ? m_blank : QBrush(QColor(fill)));
            }
        }
        p.save();
        p.setClipRect(clip.intersected(pane.rect), Qt::IntersectClip);
        // Text wider than its room stays anchored where its alignment puts it.
        QRect textBox = inner;
        if (width - 4 > inner.width()) {
            const int extra = width - 4 - inner.width();
            textBox = align == HAlign::Left ? inner.adjusted(0, 0, extra, 0)
                      : align == HAlign::Right ? inner.adjusted(-extra, 0, 0, 0)
                                               : inner.adjusted(-extra / 2, 0, extra - extra / 2, 0);
        }
        p.setPen(f.color.isEmpty() ? QColor(Qt::black) : QColor(f.color));
        p.drawText(textBox, int(qAlign | Qt::AlignBottom) | Qt::TextSingleLine, text);
        p.restore();
    };
    // Cells left and right of the pane may run into it: looked for up to the next entry.
    constexpr int kReach = 24;
    for (int r = pane.firstRow; r <= pane.lastRow; ++r) {
        if (m_rows.size(r) == 0)
            continue;
        const int from = std::max(0, pane.firstColumn - kReach);
        const int to = std::min(lastColumn, pane.lastColumn + kReach);
        for (int c = from; c <= to; ++c) {
            const CellRef at{r, c};
            if (cells.input(at).isEmpty() || merged(r, c) || m_columns.size(c) == 0)
                continue;
            if (c < pane.firstColumn || c > pane.lastColumn) {
                // Only text that may reach into the pane.
                if (!cells.value(at).isText())
                    continue;
            }
            draw(at, cellRect(r, c), true);
        }
    }
    for (const Range &m : ws.merges) {
        const QRect block(m.first.column, m.first.row, m.columns(), m.rows());
        if (block.bottom() < pane.firstRow || block.top() > pane.lastRow || block.right() < pane.firstColumn || block.left() > pane.lastColumn)
            continue;
        draw(m.first, blockRect(block), false);
    }
}

std::vector<CellRef> SheetView::formattedCells(const Pane &pane, int margin) const
{
    const Worksheet &ws = sheet();
    const int top = std::max(0, pane.firstRow - margin);
    const int bottom = pane.lastRow + margin;
    const int left = pane.firstColumn - margin;
    const int right = pane.lastColumn + margin;
    std::vector<CellRef> cells;
    if (ws.columnFormats.empty() && ws.rowFormats.empty()) {
        for (auto it = ws.formats.lower_bound(CellRef{top, 0}); it != ws.formats.end() && it->first.row <= bottom; ++it) {
            if (it->first.column >= left && it->first.column <= right)
                cells.push_back(it->first);
        }
        return cells;
    }
    // Formatted columns or rows: every cell in sight may have a format.
    for (int row = top; row <= std::min(bottom, velmora::formula::kMaxRows - 1); ++row)
        for (int column = std::max(0, left); column <= std::min(right, velmora::formula::kMaxColumns - 1); ++column)
            if (!ws.format(CellRef{row, column}).isDefault()) cells.push_back(CellRef{row, column});
    return cells;
}

void SheetView::paintBorders(QPainter &p, const Pane &pane)
{
    const Worksheet &ws = sheet();
    auto formatAt = [&](int row, int column) { return ws.format(CellRef{row, column}); };
    auto inMerge = [&](int r1, int c1, int r2, int c2) {
        for (const Range &m : ws.merges) {
            if (m.contains(CellRef{r1, c1}) && m.contains(CellRef{r2, c2}))
                return true;
        }
        return false;
    };
    // A vertical edge left of `column` / a horizontal one above `row`, decided between both cells.
    auto drawEdge = [&](const BorderLine &line, QPoint from, QPoint to, bool vertical) {
        cellpaint::drawBorderLine(p, line, from, to, vertical);
    };
    std::set<std::pair<CellRef, int>> done; // edges drawn: (the cell right of / below it, 0 vertical 1 horizontal)
    auto edge = [&](int row, int column, bool vertical) {
        // The edge on the left (vertical) or top of (row, column).
        if (!done.insert({CellRef{row, column}, vertical ? 0 : 1}).second)
            return;
        const int pr = vertical ? row : row - 1;
        const int pc = vertical ? column - 1 : column;
        if (pr >= 0 && pc >= 0 && inMerge(pr, pc, row, column))
            return;
        const BorderLine before = pr >= 0 && pc >= 0 ? edgeOf(formatAt(pr, pc), vertical ? 2 : 3) : BorderLine{};
        const BorderLine after = row < m_rows.count() && column < m_columns.count() ? edgeOf(formatAt(row, column), vertical ? 0 : 1) : BorderLine{};
        const BorderLine line = velmora::formula::sharedEdge(before, after);
        if (line.isNone())
            return;
        if (vertical) {
            const int x = columnX(column) - 1;
            const int y = rowY(row);
            drawEdge(line, QPoint(x, y - 1), QPoint(x, y + m_rows.size(row) - 1), true);
        } else {
            const int y = rowY(row) - 1;
            const int x = columnX(column);
            drawEdge(line, QPoint(x - 1, y), QPoint(x + m_columns.size(column) - 1, y), false);
        }
    };
    for (const CellRef at : formattedCells(pane, 1)) {
        if (m_rows.size(at.row) == 0 || m_columns.size(at.column) == 0)
            continue;
        edge(at.row, at.column, true);
        edge(at.row, at.column, false);
        edge(at.row, at.column + 1, true);
        edge(at.row + 1, at.column, false);
        const CellFormat f = ws.format(at);
        if (!f.diagonalDown.isNone() || !f.diagonalUp.isNone()) {
            const QRect area = blockRect(mergeAt(at.row, at.column));
            p.save();
            p.setClipRect(pane.rect, Qt::IntersectClip);
            cellpaint::drawDiagonals(p, area, f);
            p.restore();
        }
    }
}

void SheetView::paintHeaders(QPainter &p)
{
    if (m_chartSheet)
        return;
    const int hw = headerWidth();
    const int hh = headerHeight();
    QLinearGradient plain(0, 0, 0, hh);
    plain.setColorAt(0, QColor(0xfb, 0xfb, 0xf8));
    plain.setColorAt(1, QColor(0xe4, 0xe2, 0xd6));
    QLinearGradient lit(0, 0, 0, hh);
    lit.setColorAt(0, QColor(0xfc, 0xdc, 0xa4));
    lit.setColorAt(1, QColor(0xf9, 0xc3, 0x6e));
    const QRect block = selectionBlock();
    auto columnLit = [&](int c) {
        for (const QRect &a : m_areas) {
            if (c >= a.left() && c <= a.right())
                return true;
        }
        return false;
    };
    auto rowLit = [&](int r) {
        for (const QRect &a : m_areas) {
            if (r >= a.top() && r <= a.bottom())
                return true;
        }
        return false;
    };
    Q_UNUSED(block);
    p.setFont(font());
    // Column letters.
    const int oh = outlineHeight();
    p.save();
    p.setClipRect(QRect(hw, oh, viewport()->width() - hw, hh - oh));
    p.fillRect(QRect(hw, oh, viewport()->width() - hw, hh - oh), plain);
    auto columnHeader = [&](int c) {
        const int w = m_columns.size(c);
        if (w == 0)
            return;
        const QRect r(columnX(c), oh, w, hh - oh);
        if (columnLit(c))
            p.fillRect(r, lit);
        p.setPen(kHeaderLine);
        p.drawLine(r.right(), oh, r.right(), hh - 1);
        p.setPen(Qt::black);
        p.drawText(r.adjusted(0, 0, -1, -1), Qt::AlignCenter, velmora::formula::columnName(c));
    };
    if (frozenColumns() > 0) {
        p.setClipRect(QRect(hw, oh, leftWidth(), hh - oh));
        m_paneLeft = true;
        for (int c = leftFirst(); c < m_columns.count() && columnX(c) < hw + leftWidth(); ++c)
            columnHeader(c);
    }
    m_paneLeft = false;
    p.setClipRect(QRect(hw + leftWidth(), oh, viewport()->width(), hh - oh));
    for (int c = leftColumn(); c <= lastVisibleColumn(); ++c)
        columnHeader(c);
    m_paneLeft.reset();
    p.restore();
    p.setPen(kHeaderLine);
    p.drawLine(0, hh - 1, viewport()->width(), hh - 1);
    // Row numbers, right of the outline's strip.
    const int ox = outlineWidth();
    p.save();
    p.setClipRect(QRect(ox, hh, hw - ox, viewport()->height() - hh));
    p.fillRect(QRect(ox, hh, hw - ox, viewport()->height() - hh), QColor(0xf6, 0xf5, 0xf0));
    auto rowHeader = [&](int r) {
        const int h = m_rows.size(r);
        if (h == 0)
            return;
        const QRect rr(ox, rowY(r), hw - ox, h);
        if (rowLit(r)) {
            QLinearGradient rowGradient(0, rr.top(), 0, rr.bottom());
            rowGradient.setColorAt(0, QColor(0xfc, 0xdc, 0xa4));
            rowGradient.setColorAt(1, QColor(0xf9, 0xc3, 0x6e));
            p.fillRect(rr, rowGradient);
        }
        p.setPen(kHeaderLine);
        p.drawLine(ox, rr.bottom(), hw - 1, rr.bottom());
        p.setPen(Qt::black);
        p.drawText(rr.adjusted(0, 0, -1, -1), Qt::AlignCenter, QString::number(r + 1));
    };
    if (frozenRows() > 0) {
        p.setClipRect(QRect(ox, hh, hw - ox, upperHeight()));
        m_paneTop = true;
        for (int r = upperFirst(); r < m_rows.count() && rowY(r) < hh + upperHeight(); ++r)
            rowHeader(r);
    }
    m_paneTop = false;
    p.setClipRect(QRect(ox, hh + upperHeight(), hw - ox, viewport()->height()));
    for (int r = topRow(); r <= lastVisibleRow(); ++r)
        rowHeader(r);
    m_paneTop.reset();
    p.restore();
    p.setPen(kHeaderLine);
    p.drawLine(hw - 1, 0, hw - 1, viewport()->height());
    // The select-all corner.
    p.fillRect(QRect(ox, oh, hw - 1 - ox, hh - 1 - oh), plain);
    p.setPen(kHeaderLine);
    p.drawLine(ox, hh - 1, hw - 1, hh - 1);
    if (oh > 0)
        paintColumnOutline(p);
    if (ox > 0)
        paintOutline(p);
}

// ---- the outline (分类汇总) ----

namespace {
// One column of the outline's strip per level button.
constexpr int kOutlineColumn = 16;
constexpr int kOutlineButton = 11;
} // namespace

int SheetView::outlineWidth() const
{
    // 分级显示符号 off: the groups stay, their strip and buttons are not drawn.
    if (!m_model || m_chartSheet || !m_model->options().on(QStringLiteral("outline")))
        return 0;
    const int buttons = velmora::formula::outlineButtons(sheet().rowLevels);
    return buttons ? buttons * kOutlineColumn + 4 : 0;
}

QRect SheetView::outlineLevelButton(int button) const
{
    if (button < 1 || button > velmora::formula::outlineButtons(sheet().rowLevels))
        return QRect();
    const int x = 2 + (button - 1) * kOutlineColumn + (kOutlineColumn - kOutlineButton) / 2;
    return QRect(x, outlineHeight() + (headerHeight() - outlineHeight() - kOutlineButton) / 2, kOutlineButton, kOutlineButton);
}

QRect SheetView::outlineDetailButton(int summaryRow) const
{
    const auto group = velmora::formula::groupAbove(sheet().rowLevels, summaryRow, sheet().summaryBelow);
    return group ? detailButton(summaryRow, group->level) : QRect();
}

QRect SheetView::detailButton(int summaryRow, int level) const
{
    if (summaryRow < 0 || summaryRow >= m_rows.count() || m_rows.size(summaryRow) == 0)
        return QRect();
    const int y = rowY(summaryRow);
    if (summaryRow >= frozenRows() && summaryRow < topRow())
        return QRect();
    const int h = m_rows.size(summaryRow);
    const int x = 2 + (level - 1) * kOutlineColumn + (kOutlineColumn - kOutlineButton) / 2;
    const QRect r(x, y + (h - kOutlineButton) / 2, kOutlineButton, kOutlineButton);
    return r.bottom() < headerHeight() || r.top() > viewport()->height() ? QRect() : r;
}

void SheetView::paintOutline(QPainter &p)
{
    const Worksheet &ws = sheet();
    const int ox = outlineWidth();
    const int hh = headerHeight();
    const QColor strip(0xec, 0xe9, 0xd8);
    p.fillRect(QRect(0, 0, ox, viewport()->height()), strip);
    p.setPen(kHeaderLine);
    p.drawLine(ox - 1, 0, ox - 1, viewport()->height());
    p.drawLine(0, hh - 1, ox - 1, hh - 1);
    QFont small = font();
    small.setPixelSize(9);
    p.setFont(small);
    auto button = [&](const QRect &r, const QString &label) {
        p.fillRect(r, Qt::white);
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        if (label == QLatin1String("-") || label == QLatin1String("+")) {
            const QPoint c = r.center();
            p.drawLine(c.x() - 2, c.y(), c.x() + 2, c.y());
            if (label == QLatin1String("+"))
                p.drawLine(c.x(), c.y() - 2, c.x(), c.y() + 2);
        } else {
            p.drawText(r, Qt::AlignCenter, label);
        }
    };
    for (int b = 1; b <= velmora::formula::outlineButtons(ws.rowLevels); ++b)
        button(outlineLevelButton(b), QString::number(b));
    p.save();
    p.setClipRect(QRect(0, hh, ox - 1, viewport()->height() - hh));
    const int deepest = velmora::formula::outlineButtons(ws.rowLevels) - 1;
    auto shown = [&](int row) { return row < m_rows.count() && m_rows.size(row) > 0 && (row < frozenRows() || row >= topRow()); };
    const int last = lastVisibleRow();
    for (const auto &g : velmora::formula::outlineGroups(ws.rowLevels, ws.summaryBelow)) {
        if (ws.summaryBelow && g.summary < topRow() && g.summary >= frozenRows())
            continue;
        if (g.first > last)
            continue;
        int firstShown = -1;
        for (int r = g.first; r <= g.last && firstShown < 0; ++r) {
            if (shown(r))
                firstShown = r;
        }
        const QRect b = detailButton(g.summary, g.level);
        const int x = 2 + (g.level - 1) * kOutlineColumn + kOutlineColumn / 2 - 1;
        // The bracket: from the group's first row shown down to its button, a tick at the
        // top (from the button down to its last row shown, the tick there, with summaries above).
        if (firstShown >= 0 && ws.summaryBelow) {
            const int top = rowY(firstShown) + 2;
            const int bottom = b.isEmpty() ? viewport()->height() : b.top();
            p.setPen(QPen(Qt::black, 1));
            p.drawLine(x, top, x, bottom);
            p.drawLine(x, top, x + 5, top);
        } else if (firstShown >= 0) {
            int lastShown = firstShown;
            for (int r = g.last; r > firstShown; --r) {
                if (shown(r)) {
                    lastShown = r;
                    break;
                }
            }
            const int top = b.isEmpty() ? hh : b.bottom();
            const int bottom = rowY(lastShown) + m_rows.size(lastShown) - 3;
            p.setPen(QPen(Qt::black, 1));
            p.drawLine(x, top, x, bottom);
            p.drawLine(x, bottom, x + 5, bottom);
        }
        if (!b.isEmpty())
            button(b, firstShown >= 0 ? QStringLiteral("-") : QStringLiteral("+"));
    }
    // The detail rows' dots under the last level button.
    p.setPen(Qt::black);
    for (const auto &[row, level] : ws.rowLevels) {
        if (level != deepest || !shown(row) || row > last)
            continue;
        const int x = 2 + deepest * kOutlineColumn + kOutlineColumn / 2 - 1;
        const int y = rowY(row) + m_rows.size(row) / 2;
        p.fillRect(QRect(x, y, 2, 2), Qt::black);
    }
    p.restore();
}

bool SheetView::outlinePress(const QPoint &at)
{
    if (columnOutlinePress(at))
        return true;
    if (at.x() >= outlineWidth())
        return false;
    const int buttons = velmora::formula::outlineButtons(sheet().rowLevels);
    for (int b = 1; b <= buttons; ++b) {
        if (outlineLevelButton(b).adjusted(-2, -2, 2, 2).contains(at)) {
            emit outlineLevelPressed(b);
            return true;
        }
    }
    const int row = rowAtY(at.y());
    const QRect b = row >= 0 ? outlineDetailButton(row) : QRect();
    if (!b.isEmpty() && b.adjusted(-2, -2, 2, 2).contains(at)) {
        bool collapsed = true;
        if (const auto g = velmora::formula::groupAbove(sheet().rowLevels, row, sheet().summaryBelow)) {
            for (int r = g->first; r <= g->last; ++r)
                collapsed = collapsed && m_rows.size(r) == 0;
        }
        emit outlineDetailPressed(row, collapsed);
    }
    return true; // the strip itself selects nothing
}

void SheetView::paintSelection(QPainter &p)
{
    const QRect fillOutline = m_drag == Drag::Fill ? blockRect(m_fillTarget) : QRect();
    const bool single = m_areas.size() == 1;
    // The areas tinted, the active cell left white.
    const QRect active = blockRect(mergeAt(m_row, m_column));
    for (const QRect &a : std::as_const(m_areas)) {
        if (a.width() * a.height() == 1 && mergeAt(a.top(), a.left()).size() == QSize(1, 1) && single)
            continue;
        const QRect r = blockRect(a);
        if (!single || a.width() > 1 || a.height() > 1) {
            p.save();
            QRegion tinted(r.adjusted(0, 0, -1, -1));
            tinted -= QRegion(active);
            p.setClipRegion(tinted, Qt::IntersectClip);
            p.fillRect(r, kSelectionTint);
            p.restore();
        }
    }
    if (single && !m_editor) {
        // The thick border with its fill handle.
        const QRect r = blockRect(m_areas.first().united(mergeAt(m_row, m_column)));
        QPen pen(Qt::black, 2);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(r.left(), r.top(), r.width() - 1, r.height() - 1));
        const QRect handle = fillHandle();
        if (!handle.isEmpty()) {
            p.fillRect(handle.adjusted(-1, -1, 1, 1), Qt::white);
            p.fillRect(handle, Qt::black);
        }
    } else if (!single) {
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(active.adjusted(0, 0, -2, -2));
    }
    if (!m_marquee.isEmpty()) {
        // The marching ants: a dashed line that runs round the copied block.
        const QRect r = blockRect(m_marquee).adjusted(0, 0, -1, -1);
        QPen white(Qt::white, 2);
        p.setPen(white);
        p.drawRect(r);
        QPen ants(Qt::black, 2);
        ants.setDashPattern({2, 2});
        ants.setDashOffset(m_antsPhase);
        p.setPen(ants);
        p.drawRect(r);
    }
    if (!fillOutline.isEmpty()) {
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), 2, Qt::DashLine));
        p.drawRect(fillOutline.adjusted(1, 1, -1, -1));
    }
    if (m_drag == Drag::Move && m_moveTo.x() >= 0 && m_insertMove) {
        // The I-beam: the grid line the block goes in at, as long as the block, with end bars.
        const QRect source = m_areas.first();
        const QRect r = blockRect(QRect(m_moveTo, m_insertMove == 1 ? QSize(source.width(), 1) : QSize(1, source.height())));
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), 3));
        if (m_insertMove == 1) {
            p.drawLine(r.left() + 1, r.top(), r.right() - 1, r.top());
            p.drawLine(r.left() + 1, r.top() - 4, r.left() + 1, r.top() + 4);
            p.drawLine(r.right() - 1, r.top() - 4, r.right() - 1, r.top() + 4);
        } else {
            p.drawLine(r.left(), r.top() + 1, r.left(), r.bottom() - 1);
            p.drawLine(r.left() - 4, r.top() + 1, r.left() + 4, r.top() + 1);
            p.drawLine(r.left() - 4, r.bottom() - 1, r.left() + 4, r.bottom() - 1);
        }
    } else if (m_drag == Drag::Move && m_moveTo.x() >= 0) {
        // Where the dragged block would go.
        const QRect source = m_areas.first();
        const QRect target(m_moveTo, source.size());
        p.setPen(QPen(QColor(0x60, 0x60, 0x60), 3));
        p.drawRect(blockRect(target).adjusted(1, 1, -1, -1));
    }
    const QRect options = fillOptionsButton();
    if (!options.isEmpty()) {
        // A raised button with a small filled block and a drop-down arrow.
        p.fillRect(options, QColor(0xec, 0xe9, 0xd8));
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(options.adjusted(0, 0, -1, -1));
        const QRect block(options.left() + 3, options.top() + 3, 8, 10);
        p.fillRect(block, Qt::white);
        p.setPen(QColor(0x40, 0x40, 0x40));
        p.drawRect(block);
        p.drawLine(block.left(), block.top() + 5, block.right(), block.top() + 5);
        p.fillRect(QRect(block.left() + 1, block.top() + 6, block.width() - 1, block.height() - 6), QColor(0x31, 0x6a, 0xc5));
        const QPointF c(options.right() - 4.5, options.center().y() + 0.5);
        const QPointF arrow[] = {{c.x() - 2.5, c.y() - 1.5}, {c.x() + 2.5, c.y() - 1.5}, {c.x(), c.y() + 1.5}};
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPolygon(arrow, 3);
        p.setBrush(Qt::NoBrush);
    }
    const QRect list = listButton();
    if (!list.isEmpty()) {
        p.fillRect(list, QColor(0xec, 0xe9, 0xd8));
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(list.adjusted(0, 0, -1, -1));
        const QPointF c = QRectF(list).center();
        const QPointF triangle[] = {{c.x() - 3.5, c.y() - 1.5}, {c.x() + 3.5, c.y() - 1.5}, {c.x(), c.y() + 2.5}};
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPolygon(triangle, 3);
        p.setBrush(Qt::NoBrush);
    }
}

// While a formula is typed, the cells it refers to are framed in the colour
// its references have.
void SheetView::paintReferences(QPainter &p)
{
    if (!m_editor)
        return;
    const QString text = m_editor->toPlainText();
    if (!text.startsWith(u'='))
        return;
    if (m_sheetPrefixStart >= 0 && m_sheetPrefixLength > 0) {
        // Pointing on another sheet: only the cells pointed at there, in moving dashes.
        if (!m_pointBlock.isEmpty()) {
            QPen ants(Qt::black, 2, Qt::DashLine);
            ants.setDashOffset(m_antsPhase);
            p.setPen(ants);
            p.setBrush(Qt::NoBrush);
            p.drawRect(blockRect(m_pointBlock).adjusted(0, 0, -1, -1));
        }
        return;
    }
    static const QRegularExpression reference(QStringLiteral(R"((?<![A-Za-z0-9_!.])(\$?[A-Za-z]{1,2}\$?\d+(?::\$?[A-Za-z]{1,2}\$?\d+)?)(?![A-Za-z0-9_(!]))"));
    int n = 0;
    auto matches = reference.globalMatch(text);
    while (matches.hasNext()) {
        const auto m = matches.next();
        const auto range = velmora::formula::parseRange(m.captured(1));
        if (!range)
            continue;
        const QColor colour = kReferenceColours[n++ % std::size(kReferenceColours)];
        const QRect r = blockRect(QRect(range->first.column, range->first.row, range->columns(), range->rows())).adjusted(0, 0, -1, -1);
        p.setPen(QPen(colour, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        p.fillRect(QRect(r.right() - 2, r.bottom() - 2, 4, 4), colour);
    }
}

// ---- selection ----

QModelIndex SheetView::currentIndex() const
{
    return m_model ? m_model->index(m_row, m_column) : QModelIndex();
}

void SheetView::setCurrentIndex(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    m_row = index.row();
    m_column = index.column();
    m_anchor = QPoint(m_column, m_row);
    m_areas = {mergeAt(m_row, m_column)};
    publish();
}

void SheetView::selectBlock(const QRect &block, QPoint active)
{
    m_areas = {block};
    m_row = active.y();
    m_column = active.x();
    m_anchor = active;
    publish();
}

QRect SheetView::selectionBlock() const
{
    QRect block;
    for (const QRect &a : m_areas)
        block |= a;
    if (block.isEmpty())
        block = QRect(m_column, m_row, 1, 1);
    return block;
}

void SheetView::publish()
{
    if (!m_selection) {
        viewport()->update();
        return;
    }
    m_publishing = true;
    QItemSelection selection;
    for (const QRect &a : std::as_const(m_areas))
        selection.select(m_model->index(a.top(), a.left()), m_model->index(a.bottom(), a.right()));
    const QModelIndex current = currentIndex();
    const bool moved = m_selection->currentIndex() != current;
    if (moved)
        m_selection->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    m_selection->select(selection, QItemSelectionModel::ClearAndSelect);
    m_publishing = false;
    viewport()->update();
}

void SheetView::adoptSelection()
{
    // Someone selected through the selection model (the name box, a step).
    QList<QRect> areas;
    for (const QItemSelectionRange &r : m_selection->selection())
        areas.append(QRect(r.left(), r.top(), r.width(), r.height()));
    // Ranges inside another one are one area.
    QList<QRect> kept;
    for (int i = 0; i < areas.size(); ++i) {
        bool inside = false;
        for (int j = 0; j < areas.size() && !inside; ++j)
            inside = j != i && areas[j].contains(areas[i]) && (areas[j] != areas[i] || j < i);
        if (!inside)
            kept.append(areas[i]);
    }
    if (kept.isEmpty())
        kept.append(QRect(m_column, m_row, 1, 1));
    m_areas = kept;
    viewport()->update();
}

void SheetView::setActive(int row, int column, bool extend, bool add)
{
    row = std::clamp(row, 0, m_rows.count() - 1);
    column = std::clamp(column, 0, m_columns.count() - 1);
    if (extend) {
        extendTo(row, column);
        return;
    }
    m_row = row;
    m_column = column;
    m_anchor = QPoint(column, row);
    const QRect cell = mergeAt(row, column);
    if (m_addMode && !add) {
        // 添加: the first cell gone to starts an area beside the others, the next moves it.
        if (std::exchange(m_addPending, false))
            m_areas.append(cell);
        else
            m_areas.last() = cell;
    } else if (add) {
        m_areas.append(cell);
        m_addPending = false;
    } else {
        m_areas = {cell};
    }
    publish();
}

void SheetView::setAddMode(bool on)
{
    if (m_addMode == on)
        return;
    m_addMode = on;
    m_addPending = on;
    emit addModeChanged(on);
}

// The last area reaches from the anchor (the active cell stays) to (row, column).
void SheetView::extendTo(int row, int column)
{
    row = std::clamp(row, 0, m_rows.count() - 1);
    column = std::clamp(column, 0, m_columns.count() - 1);
    QRect block = normal(m_anchor, QPoint(column, row));
    // Merged cells it touches come whole.
    for (bool grown = true; grown;) {
        grown = false;
        for (const Range &m : sheet().merges) {
            const QRect mr(m.first.column, m.first.row, m.columns(), m.rows());
            if (block.intersects(mr) && !block.contains(mr)) {
                block |= mr;
                grown = true;
            }
        }
    }
    if (m_areas.isEmpty())
        m_areas.append(block);
    else
        m_areas.last() = block;
    publish();
}

void SheetView::ensureVisible(int row, int column)
{
    // The first row (column) that leaves room for the target's far edge.
    auto first = [](const velmora::formula::GridAxis &axis, int index, int room) {
        const int far = axis.position(index + 1) - room;
        int at = axis.indexAt(std::max(0, far));
        if (at < axis.count() && axis.position(at) < far)
            ++at;
        return std::min(at, index);
    };
    if (ensureVisibleSplit(row, column))
        return;
    if (row >= frozenRows()) {
        const int room = viewport()->height() - headerHeight() - m_rows.position(frozenRows());
        if (row < topRow())
            verticalScrollBar()->setValue(row);
        else if (m_rows.position(row + 1) - m_rows.position(topRow()) > room)
            verticalScrollBar()->setValue(std::max(frozenRows(), first(m_rows, row, room)));
    }
    if (column >= frozenColumns()) {
        const int room = viewport()->width() - headerWidth() - m_columns.position(frozenColumns());
        if (column < leftColumn())
            horizontalScrollBar()->setValue(column);
        else if (m_columns.position(column + 1) - m_columns.position(leftColumn()) > room)
            horizontalScrollBar()->setValue(std::max(frozenColumns(), first(m_columns, column, room)));
    }
}

void SheetView::scrollTo(const QModelIndex &index)
{
    if (index.isValid())
        ensureVisible(index.row(), index.column());
}

void SheetView::moveBy(int rows, int columns)
{
    if (!m_model)
        return;
    int row = m_row;
    int column = m_column;
    // Past hidden rows and columns, and over a merged cell as one.
    const QRect here = mergeAt(row, column);
    if (rows > 0)
        row = m_rows.shown(here.bottom() + rows, 1);
    else if (rows < 0)
        row = m_rows.shown(here.top() + rows, -1);
    if (columns > 0)
        column = m_columns.shown(here.right() + columns, 1);
    else if (columns < 0)
        column = m_columns.shown(here.left() + columns, -1);
    row = std::clamp(row, 0, m_rows.count() - 1);
    column = std::clamp(column, 0, m_columns.count() - 1);
    const QRect target = mergeAt(row, column);
    setActive(target.top(), target.left(), false, false);
    ensureVisible(row, column);
}

// Ctrl+arrow: to the edge of the block of entries, or to the next entry, or to the sheet's end.
QPoint SheetView::dataEdge(int row, int column, int dRow, int dColumn) const
{
    const auto &cells = sheet().cells;
    auto filled = [&](int r, int c) { return !cells.input(CellRef{r, c}).isEmpty(); };
    auto inside = [&](int r, int c) { return r >= 0 && c >= 0 && r < m_rows.count() && c < m_columns.count(); };
    int r = row + dRow;
    int c = column + dColumn;
    if (!inside(r, c))
        return QPoint(column, row);
    if (filled(row, column) && filled(r, c)) {
        while (inside(r + dRow, c + dColumn) && filled(r + dRow, c + dColumn)) {
            r += dRow;
            c += dColumn;
        }
        return QPoint(c, r);
    }
    // To the next entry: only the used cells are looked at.
    int best = -1;
    for (const CellRef at : cells.usedCells()) {
        if (dRow != 0 && at.column == column && (dRow > 0 ? at.row > row : at.row < row))
            best = best < 0 ? at.row : (dRow > 0 ? std::min(best, at.row) : std::max(best, at.row));
        if (dColumn != 0 && at.row == row && (dColumn > 0 ? at.column > column : at.column < column))
            best = best < 0 ? at.column : (dColumn > 0 ? std::min(best, at.column) : std::max(best, at.column));
    }
    if (best < 0)
        best = dRow > 0 ? m_rows.count() - 1 : dColumn > 0 ? m_columns.count() - 1 : 0;
    return dRow != 0 ? QPoint(column, best) : QPoint(best, row);
}

QPoint SheetView::lastUsedCell() const
{
    const Worksheet &ws = sheet();
    QPoint last(0, 0);
    for (const CellRef at : ws.cells.usedCells())
        last = QPoint(std::max(last.x(), at.column), std::max(last.y(), at.row));
    for (const auto &[at, format] : ws.formats)
        last = QPoint(std::max(last.x(), at.column), std::max(last.y(), at.row));
    return last;
}

QRect SheetView::fillHandle() const
{
    if (m_areas.size() != 1 || m_editor)
        return QRect();
    const QRect cells = blockRect(m_areas.first().united(mergeAt(m_row, m_column)));
    if (cells.isEmpty())
        return QRect();
    return QRect(cells.right() - 2, cells.bottom() - 2, 5, 5);
}

// A little more than the square itself, so the pointer need not hit it exactly.
bool SheetView::onFillHandle(const QPoint &at) const
{
    const QRect handle = fillHandle();
    return !handle.isEmpty() && handle.adjusted(-2, -2, 2, 2).contains(at);
}

bool SheetView::onSelectionBorder(const QPoint &at) const
{
    if (m_areas.size() != 1 || m_editor || onFillHandle(at))
        return false;
    const QRect r = blockRect(m_areas.first());
    const QRect outer = r.adjusted(-2, -2, 2, 2);
    const QRect inner = r.adjusted(2, 2, -3, -3);
    return outer.contains(at) && !inner.contains(at);
}

QPoint SheetView::cellUnder(const QPoint &at) const
{
    int row = rowAtY(std::max(at.y(), headerHeight()));
    int column = columnAtX(std::max(at.x(), headerWidth()));
    if (row < 0)
        row = 0;
    if (column < 0)
        column = 0;
    return QPoint(std::min(column, m_columns.count() - 1), std::min(row, m_rows.count() - 1));
}

// Past the source in the direction the pointer went furthest, in cells; back
// inside it, the part up to the pointer.
QRect SheetView::fillTarget(const QPoint &at) const
{
    const QRect s = m_fillSource;
    const QPoint cell = cellUnder(at);
    const int row = cell.y();
    const int column = cell.x();
    const int dr = row > s.bottom() ? row - s.bottom() : row < s.top() ? s.top() - row : 0;
    const int dc = column > s.right() ? column - s.right() : column < s.left() ? s.left() - column : 0;
    QRect t = s;
    if (dr == 0 && dc == 0) {
        if (row < s.bottom())
            t.setBottom(row);
        else if (column < s.right())
            t.setRight(column);
    } else if (dr >= dc) {
        if (row > s.bottom())
            t.setBottom(row);
        else
            t.setTop(row);
    } else {
        if (column > s.right())
            t.setRight(column);
        else
            t.setLeft(column);
    }
    return t;
}

// Double-click on the fill handle: down as far as the column beside has entries.
void SheetView::fillDownFromHandle()
{
    const QRect source = m_areas.first();
    const auto &cells = sheet().cells;
    auto filled = [&](int r, int c) { return c >= 0 && c < m_columns.count() && !cells.input(CellRef{r, c}).isEmpty(); };
    int last = source.bottom();
    for (int side : {source.left() - 1, source.right() + 1}) {
        if (!filled(source.bottom() + 1, side))
            continue;
        int r = source.bottom() + 1;
        while (r + 1 < m_rows.count() && filled(r + 1, side))
            ++r;
        last = r;
        break;
    }
    if (last == source.bottom())
        return;
    QRect target = source;
    target.setBottom(last);
    emit fillDragged(source, target, false);
}

void SheetView::setListCell(const QModelIndex &index)
{
    if (index == m_listCell)
        return;
    m_listCell = index;
    viewport()->update();
}

// Just right of the cell, as high as it, the way the spreadsheet draws it.
QRect SheetView::listButton() const
{
    if (!m_listCell.isValid() || m_editor)
        return QRect();
    const QRect cell = visualRect(m_listCell);
    if (cell.isEmpty())
        return QRect();
    const int size = std::min(16, cell.height());
    return QRect(cell.right() + 2, cell.top(), size, size);
}

void SheetView::showFillOptions(const QRect &filled)
{
    m_fillOptions = filled;
    viewport()->update();
}

QRect SheetView::fillOptionsButton() const
{
    if (m_fillOptions.isEmpty() || m_editor)
        return QRect();
    const QRect r = blockRect(m_fillOptions);
    if (r.isEmpty())
        return QRect();
    return QRect(r.right() + 3, r.bottom() + 3, 20, 17);
}

QRect SheetView::filterButton(const QModelIndex &index) const
{
    const QRect cell = cellRect(index.row(), index.column());
    const int size = std::min(16, cell.height() - 2);
    return QRect(cell.right() - size, cell.top() + 1, size, cell.height() - 2);
}

// The list opens under the cell, at its left edge.
void SheetView::openList()
{
    const QRect cell = visualRect(m_listCell);
    emit listButtonPressed(viewport()->mapToGlobal(QPoint(cell.left(), listButton().bottom() + 1)));
}

void SheetView::setMarquee(const QRect &block)
{
    m_marquee = block;
    if (block.isEmpty())
        m_ants.stop();
    else
        m_ants.start();
    viewport()->update();
}

int SheetView::headerEdgeAt(const QPoint &at, Qt::Orientation orientation) const
{
    // The column (row) whose right (bottom) edge is within 3 pixels of the pointer.
    if (orientation == Qt::Horizontal) {
        const int c = columnAtX(at.x());
        if (c < 0)
            return -1;
        for (int k : {c - 1, c}) {
            if (k >= 0 && std::abs(columnX(k) + m_columns.size(k) - at.x()) <= 3)
                return k;
        }
    } else {
        const int r = rowAtY(at.y());
        if (r < 0)
            return -1;
        for (int k : {r - 1, r}) {
            if (k >= 0 && std::abs(rowY(k) + m_rows.size(k) - at.y()) <= 2)
                return k;
        }
    }
    return -1;
}

// ---- mouse ----

bool SheetView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && m_model) {
        // A comment shows beside its cell while the pointer is on it.
        const QPoint at = static_cast<QHelpEvent *>(event)->pos();
        const QModelIndex index = indexAt(at);
        if (index.isValid()) {
            const QRect merged = mergeAt(index.row(), index.column());
            const auto &ws = sheet();
            const auto comment = ws.comments.find(CellRef{merged.top(), merged.left()});
            const auto link = ws.links.find(CellRef{merged.top(), merged.left()});
            QString text;
            if (comment != ws.comments.end())
                text = comment->second;
            else if (link != ws.links.end())
                // Where it leads (or its 屏幕提示), and how to select the cell instead.
                text = (link->second.tip.isEmpty() ? link->second.address.isEmpty() ? link->second.sub
                                                                                   : link->second.address
                                                   : link->second.tip)
                     + QStringLiteral(" - 单击一次可跟踪超链接。\n单击并按住不放可选择此单元格。");
            else
                text = ws.cells.formulaError(CellRef{index.row(), index.column()});
            if (!text.isEmpty()) {
                const QRect cell = visualRect(index);
                QToolTip::showText(viewport()->mapToGlobal(QPoint(cell.right() + 8, cell.top())), text, viewport(), cell);
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void SheetView::mousePressEvent(QMouseEvent *event)
{
    if (!m_model || m_chartSheet)
        return;
    const QPoint at = event->position().toPoint();
    // A press a chart over the sheet passed on is the chart's, not a cell's.
    if (QWidget *child = viewport()->childAt(at); child && child != m_editor) {
        event->ignore();
        return;
    }
    if (m_breakPreview && event->button() == Qt::LeftButton && m_pageBreaks.press(sheet(), pageGeometry(), at))
        return;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // In 添加 every click adds an area, as Ctrl+click does.
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) || m_addMode;
    const bool inColumnHeader = at.y() < headerHeight() && at.x() >= headerWidth();
    const bool inRowHeader = at.x() < headerWidth() && at.y() >= headerHeight();
    const bool inCorner = at.x() < headerWidth() && at.y() < headerHeight();
    const QPoint cell = cellUnder(at);
    m_pressAt = at;
    setFocus();
    if (event->button() == Qt::LeftButton && !m_editor && outlinePress(at))
        return;
    if (event->button() == Qt::LeftButton && !m_editor && objectPress(event))
        return;
    if (!m_fillOptions.isEmpty()) {
        const QRect options = fillOptionsButton();
        if (event->button() == Qt::LeftButton && options.contains(at)) {
            emit fillOptionsPressed(viewport()->mapToGlobal(options.bottomLeft() + QPoint(0, 1)));
            return;
        }
        showFillOptions(QRect());
    }

    if (event->button() == Qt::RightButton) {
        if (m_editor)
            return;
        // A press outside the selection selects the cell (or the row, the column) first.
        Area area = inCorner ? Area::Corner : inColumnHeader ? Area::ColumnHeader : inRowHeader ? Area::RowHeader : Area::Cells;
        bool inside = false;
        for (const QRect &a : std::as_const(m_areas)) {
            if (area == Area::Cells && a.contains(cell))
                inside = true;
            if (area == Area::ColumnHeader && a.top() == 0 && a.height() == m_rows.count() && cell.x() >= a.left() && cell.x() <= a.right())
                inside = true;
            if (area == Area::RowHeader && a.left() == 0 && a.width() == m_columns.count() && cell.y() >= a.top() && cell.y() <= a.bottom())
                inside = true;
        }
        if (!inside && area == Area::Cells)
            setActive(cell.y(), cell.x(), false, false);
        else if (!inside && area == Area::ColumnHeader)
            selectBlock(QRect(cell.x(), 0, 1, m_rows.count()), QPoint(cell.x(), topRow()));
        else if (!inside && area == Area::RowHeader)
            selectBlock(QRect(0, cell.y(), m_columns.count(), 1), QPoint(leftColumn(), cell.y()));
        emit contextMenuWanted(area, event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;

    if (m_editor) {
        if (!inColumnHeader && !inRowHeader && !inCorner && canPoint()) {
            // Point mode: the click puts the cell's reference into the formula.
            m_drag = Drag::Point;
            m_pointAnchor = cell;
            pointAt(mergeAt(cell.y(), cell.x()));
            return;
        }
        commitEdit(0, 0);
        if (m_editor)
            return; // refused: it stays open
    }
    if (listButton().contains(at)) {
        openList();
        return;
    }
    if (inCorner) {
        selectBlock(QRect(0, 0, m_columns.count(), m_rows.count()), QPoint(leftColumn(), topRow()));
        return;
    }
    if (inColumnHeader) {
        const int edge = headerEdgeAt(at, Qt::Horizontal);
        if (edge >= 0) {
            m_drag = Drag::ColumnEdge;
            m_edgeIndex = edge;
            m_edgeStart = at.x();
            m_edgeSize = m_columns.size(edge);
            return;
        }
        m_drag = Drag::Columns;
        if (shift) {
            m_areas.last() = QRect(QPoint(std::min(m_anchor.x(), cell.x()), 0), QPoint(std::max(m_anchor.x(), cell.x()), m_rows.count() - 1));
            publish();
        } else {
            m_row = topRow();
            m_column = cell.x();
            m_anchor = QPoint(m_column, m_row);
            const QRect column(cell.x(), 0, 1, m_rows.count());
            if (ctrl)
                m_areas.append(column);
            else
                m_areas = {column};
            publish();
        }
        return;
    }
    if (inRowHeader) {
        const int edge = headerEdgeAt(at, Qt::Vertical);
        if (edge >= 0) {
            m_drag = Drag::RowEdge;
            m_edgeIndex = edge;
            m_edgeStart = at.y();
            m_edgeSize = m_rows.size(edge);
            return;
        }
        m_drag = Drag::Rows;
        if (shift) {
            m_areas.last() = QRect(QPoint(0, std::min(m_anchor.y(), cell.y())), QPoint(m_columns.count() - 1, std::max(m_anchor.y(), cell.y())));
            publish();
        } else {
            m_row = cell.y();
            m_column = leftColumn();
            m_anchor = QPoint(m_column, m_row);
            const QRect row(0, cell.y(), m_columns.count(), 1);
            if (ctrl)
                m_areas.append(row);
            else
                m_areas = {row};
            publish();
        }
        return;
    }
    if (onFillHandle(at)) {
        m_drag = Drag::Fill;
        m_fillSource = m_areas.first();
        m_fillTarget = m_fillSource;
        viewport()->update();
        return;
    }
    if (onSelectionBorder(at)) {
        m_drag = Drag::Move;
        m_dragOffset = cell - m_areas.first().topLeft();
        m_moveTo = QPoint(-1, -1);
        return;
    }
    const QModelIndex index = indexAt(at);
    if (index.isValid() && sheet().filterRange.size() && filterButton(index).contains(at)
        && index.data(SheetModel::FilterButtonRole).toBool()) {
        const QRect button = filterButton(index);
        emit filterButtonPressed(index.column(), viewport()->mapToGlobal(QPoint(cellRect(index.row(), index.column()).left(), button.bottom() + 1)));
        return;
    }
    m_drag = Drag::Select;
    m_clickedCell = cell;
    setActive(cell.y(), cell.x(), shift, ctrl && !shift);
    ensureVisible(cell.y(), cell.x());
}

void SheetView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (!m_model)
        return;
    if (m_pageBreaks.dragging()) {
        m_pageBreaks.move(at);
        viewport()->update();
        return;
    }
    if (m_breakPreview && m_drag == Drag::None) {
        if (const int line = m_pageBreaks.lineAt(sheet(), pageGeometry(), at)) {
            viewport()->setCursor(line == 1 ? Qt::SizeVerCursor : Qt::SizeHorCursor);
            return;
        }
    }
    if (m_objectDrag != ObjectDrag::None) {
        m_objectNow = at;
        if (m_objectDrag == ObjectDrag::Draw && (event->modifiers() & Qt::ShiftModifier)) {
            // Shift keeps the shape's proportions: as wide as it is high.
            const QPoint d = at - m_objectStart;
            const int side = std::max(std::abs(d.x()), std::abs(d.y()));
            m_objectNow = m_objectStart + QPoint(d.x() < 0 ? -side : side, d.y() < 0 ? -side : side);
        }
        viewport()->update();
        return;
    }
    if (m_drag == Drag::None) {
        if (!m_drawKind.isEmpty()) {
            viewport()->setCursor(Qt::CrossCursor);
            return;
        }
        // The pointer shows what a press would do.
        Qt::CursorShape shape = Qt::ArrowCursor;
        if (at.y() < headerHeight() && at.x() >= headerWidth())
            shape = headerEdgeAt(at, Qt::Horizontal) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor;
        else if (at.x() < headerWidth() && at.y() >= headerHeight())
            shape = headerEdgeAt(at, Qt::Vertical) >= 0 ? Qt::SplitVCursor : Qt::ArrowCursor;
        else if (onFillHandle(at))
            shape = Qt::CrossCursor;
        else if (onSelectionBorder(at))
            shape = Qt::SizeAllCursor;
        else if (const QPoint cell = cellUnder(at); at.x() >= headerWidth() && at.y() >= headerHeight() && cell.x() >= 0
                 && sheet().links.count(CellRef{cell.y(), cell.x()}))
            shape = Qt::PointingHandCursor; // a link is followed by a click
        viewport()->setCursor(shape);
        return;
    }
    // Dragged beyond the view: it scrolls.
    if (m_drag == Drag::Select || m_drag == Drag::Fill || m_drag == Drag::Move || m_drag == Drag::Point || m_drag == Drag::Rows
        || m_drag == Drag::Columns) {
        if (at.y() >= viewport()->height())
            verticalScrollBar()->setValue(verticalScrollBar()->value() + 1);
        else if (at.y() < headerHeight() && m_drag != Drag::Columns && topRow() > frozenRows())
            verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
        if (at.x() >= viewport()->width())
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + 1);
        else if (at.x() < headerWidth() && m_drag != Drag::Rows && leftColumn() > frozenColumns())
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() - 1);
    }
    const QPoint cell = cellUnder(at);
    switch (m_drag) {
    case Drag::Select:
        extendTo(cell.y(), cell.x());
        break;
    case Drag::Columns:
        m_areas.last() = QRect(QPoint(std::min(m_anchor.x(), cell.x()), 0), QPoint(std::max(m_anchor.x(), cell.x()), m_rows.count() - 1));
        publish();
        break;
    case Drag::Rows:
        m_areas.last() = QRect(QPoint(0, std::min(m_anchor.y(), cell.y())), QPoint(m_columns.count() - 1, std::max(m_anchor.y(), cell.y())));
        publish();
        break;
    case Drag::Fill: {
        const QRect target = fillTarget(at);
        if (target != m_fillTarget) {
            m_fillTarget = target;
            viewport()->update();
        }
        break;
    }
    case Drag::Move: {
        const QRect source = m_areas.first();
        QPoint to = cell - m_dragOffset;
        int insert = 0;
        if (event->modifiers() & Qt::ShiftModifier) {
            // In between cells: along the grid line nearest the pointer (the I-beam).
            const QRect under = cellRect(cell.y(), cell.x());
            const int dy = std::min(at.y() - under.top(), under.bottom() - at.y());
            const int dx = std::min(at.x() - under.left(), under.right() - at.x());
            if (dy * under.width() <= dx * under.height()) {
                insert = 1;
                to.setY(at.y() - under.top() < under.bottom() - at.y() ? cell.y() : cell.y() + 1);
            } else {
                insert = 2;
                to.setX(at.x() - under.left() < under.right() - at.x() ? cell.x() : cell.x() + 1);
            }
        }
        to.setX(std::clamp(to.x(), 0, m_columns.count() - source.width()));
        to.setY(std::clamp(to.y(), 0, m_rows.count() - source.height()));
        if (to != m_moveTo || insert != m_insertMove) {
            m_moveTo = to;
            m_insertMove = insert;
            viewport()->update();
        }
        break;
    }
    case Drag::ColumnEdge:
        viewport()->update();
        break;
    case Drag::RowEdge:
        viewport()->update();
        break;
    case Drag::Point:
        pointAt(normal(m_pointAnchor, cell));
        break;
    case Drag::None:
        break;
    }
}

void SheetView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (m_pageBreaks.dragging() && event->button() == Qt::LeftButton) {
        const QString step = m_pageBreaks.release(sheet(), pageGeometry(), at);
        viewport()->update();
        if (!step.isEmpty())
            emit pageStepWanted(step);
        return;
    }
    const Drag drag = m_drag;
    m_drag = Drag::None;
    if (event->button() != Qt::LeftButton || !m_model)
        return;
    if (const ObjectDrag objectDrag = std::exchange(m_objectDrag, ObjectDrag::None); objectDrag != ObjectDrag::None) {
        viewport()->update();
        if (objectDrag == ObjectDrag::Draw) {
            const QString kind = std::exchange(m_drawKind, QString());
            viewport()->setCursor(Qt::ArrowCursor);
            QRect box = QRect(m_objectStart, m_objectNow).normalized();
            // A click alone: the shape at its standard size, about an inch.
            if (box.width() < 4 && box.height() < 4)
                box = QRect(m_objectStart, QSize(96 * m_zoom / 100, 96 * m_zoom / 100));
            const auto [cell, offset] = anchorAt(box.topLeft());
            emit objectDrawn(kind, cell.row, cell.column, offset, QSize(box.width() * 100 / m_zoom, box.height() * 100 / m_zoom));
        }
        return;
    }
    switch (drag) {
    case Drag::Fill: {
        const QRect target = fillTarget(at);
        viewport()->update();
        if (target != m_fillSource)
            emit fillDragged(m_fillSource, target, event->modifiers() & Qt::ControlModifier);
        break;
    }
    case Drag::Move: {
        const QRect source = m_areas.first();
        const QPoint to = m_moveTo;
        const int insert = std::exchange(m_insertMove, 0);
        m_moveTo = QPoint(-1, -1);
        viewport()->update();
        if (to.x() >= 0 && insert)
            emit blockInserted(source, to, insert == 1, event->modifiers() & Qt::ControlModifier);
        else if (to.x() >= 0 && to != source.topLeft())
            emit blockDragged(source, to, event->modifiers() & Qt::ControlModifier, false);
        break;
    }
    case Drag::ColumnEdge:
        emit columnResized(m_edgeIndex, std::max(0, m_edgeSize + at.x() - m_edgeStart));
        break;
    case Drag::RowEdge:
        emit rowResized(m_edgeIndex, std::max(0, m_edgeSize + at.y() - m_edgeStart));
        break;
    case Drag::Select: {
        const QPoint cell = cellUnder(at);
        if (cell == m_clickedCell)
            emit clicked(m_model->index(cell.y(), cell.x()));
        break;
    }
    default:
        break;
    }
}

void SheetView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !m_model || m_editor)
        return;
    m_drag = Drag::None;
    if (onFillHandle(at)) {
        fillDownFromHandle();
        return;
    }
    // A header's border: 最适合的列宽 (行高) of the column (row) before it.
    if (at.y() < headerHeight() && at.x() >= headerWidth()) {
        if (const int column = headerEdgeAt(at, Qt::Horizontal); column >= 0)
            return emit autoFitWanted(Qt::Horizontal, column);
    } else if (at.x() < headerWidth() && at.y() >= headerHeight()) {
        if (const int row = headerEdgeAt(at, Qt::Vertical); row >= 0)
            return emit autoFitWanted(Qt::Vertical, row);
}
    if (const auto box = commentBoxAt(at)) {
        emit commentBoxDoubleClicked(box->row, box->column);
        return;
    }
    const QModelIndex index = indexAt(at);
    if (index.isValid() && at.x() >= headerWidth() && at.y() >= headerHeight()) {
        const CellRef cell{m_row, m_column};
        startEdit(sheet().cells.input(cell), false);
    }
}

void SheetView::scrollContentsBy(int, int)
{
    viewport()->update();
    if (m_editor)
        m_editor->setGeometry(blockRect(mergeAt(m_editRow, m_editColumn)).adjusted(0, 0, -1, -1));
}

void SheetView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void SheetView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    if (m_editor)
        m_editor->setFocus();
}

// ---- keyboard ----

void SheetView::keyPressEvent(QKeyEvent *event)
{
    if (!m_model || m_chartSheet) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // Esc lets the drawing of an object go (a selected object's frame takes its own keys).
    if (!m_drawKind.isEmpty() && !m_editor && event->key() == Qt::Key_Escape) {
        m_drawKind.clear();
        viewport()->setCursor(Qt::ArrowCursor);
        return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool alt = event->modifiers() & Qt::AltModifier;
    const int key = event->key();
    if (!event->text().isEmpty() || key < Qt::Key_Shift || key > Qt::Key_Alt)
        showFillOptions(QRect());
    if (key == Qt::Key_Down && alt) {
        if (!listButton().isEmpty())
            openList();
        return;
    }
    // Shift+F8: 添加 on or off; Esc leaves it too.
    if (key == Qt::Key_F8 && shift && !ctrl && !alt) {
        setAddMode(!m_addMode);
        return;
    }
    if (key == Qt::Key_Escape)
        setAddMode(false);
    // The far corner of the last area moves with Shift, the active cell stays.
    auto corner = [&]() {
        const QRect a = m_areas.last();
        return QPoint(a.left() == m_anchor.x() ? a.right() : a.left(), a.top() == m_anchor.y() ? a.bottom() : a.top());
    };
    int dRow = 0;
    int dColumn = 0;
    switch (key) {
    case Qt::Key_Up: dRow = -1; break;
    case Qt::Key_Down: dRow = 1; break;
    case Qt::Key_Left: dColumn = -1; break;
    case Qt::Key_Right: dColumn = 1; break;
    default: break;
    }
    if (dRow || dColumn) {
        const QPoint from = shift ? corner() : QPoint(m_column, m_row);
        QPoint to;
        if (ctrl) {
            to = dataEdge(from.y(), from.x(), dRow, dColumn);
        } else {
            to = from + QPoint(dColumn, dRow);
            if (!shift) {
                moveBy(dRow, dColumn);
                return;
            }
        }
        to.setX(std::clamp(to.x(), 0, m_columns.count() - 1));
        to.setY(std::clamp(to.y(), 0, m_rows.count() - 1));
        if (shift)
            extendTo(to.y(), to.x());
        else
            setActive(to.y(), to.x(), false, false);
        ensureVisible(to.y(), to.x());
        return;
    }
    const int page = std::max(1, lastVisibleRow() - topRow());
    const int pageColumns = std::max(1, lastVisibleColumn() - leftColumn());
    switch (key) {
    case Qt::Key_Home: {
        // Ctrl+Home: the first cell below and right of frozen panes; Home: the row's first.
        const QPoint to = ctrl ? QPoint(frozenColumns(), frozenRows()) : QPoint(m_column >= frozenColumns() ? frozenColumns() : 0, m_row);
        if (shift)
            extendTo(to.y(), to.x());
        else
            setActive(to.y(), to.x(), false, false);
        ensureVisible(to.y(), to.x());
        return;
    }
    case Qt::Key_End:
        if (ctrl) {
            const QPoint to = lastUsedCell();
            if (shift)
                extendTo(to.y(), to.x());
            else
                setActive(to.y(), to.x(), false, false);
            ensureVisible(to.y(), to.x());
            return;
        }
        break;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp: {
        const int sign = key == Qt::Key_PageDown ? 1 : -1;
        if (ctrl) {
            emit sheetStepWanted(sign); // between sheets: the window's
            return;
        }
        if (alt) {
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + sign * pageColumns);
            setActive(m_row, std::clamp(m_column + sign * pageColumns, 0, m_columns.count() - 1), shift, false);
        } else {
            verticalScrollBar()->setValue(verticalScrollBar()->value() + sign * page);
            setActive(std::clamp(m_row + sign * page, 0, m_rows.count() - 1), m_column, shift, false);
        }
        return;
    }
    case Qt::Key_A:
        if (ctrl && !alt) {
            selectBlock(QRect(0, 0, m_columns.count(), m_rows.count()), QPoint(m_column, m_row));
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter) {
            const QPoint by = enterStep(shift ? -1 : 1);
            if (by.y())
                advance(true, by.y());
            else if (by.x())
                advance(false, by.x());
            return;
        }
        advance(false, key == Qt::Key_Backtab ? -1 : 1);
        return;
    }
    case Qt::Key_Delete:
        emit clearRequested(m_areas);
        return;
    case Qt::Key_Backspace:
        startEdit(QString(), true);
        return;
    case Qt::Key_F2:
        startEdit(sheet().cells.input(CellRef{m_row, m_column}), false);
        return;
    case Qt::Key_Escape:
        if (!m_marquee.isEmpty()) {
            setMarquee(QRect());
            emit marqueeCleared();
        }
        return;
    default:
        break;
    }
    const QString text = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!command && !text.isEmpty() && text.at(0).isPrint()) {
        startEdit(text, true);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// Enter and Tab: inside a selected block the active cell goes round it, else it moves on.
// Where Enter moves (选项→编辑: 按 Enter 键后移动 and its 方向), as rows
// and columns; Shift+Enter (`sign` -1) the other way.
QPoint SheetView::enterStep(int sign) const
{
    const velmora::formula::Options &options = m_model->options();
    if (!options.on(QStringLiteral("moveafter")))
        return {};
    const QString way = options.value(QStringLiteral("direction"));
    if (way == QLatin1String("right"))
        return QPoint(sign, 0);
    if (way == QLatin1String("left"))
        return QPoint(-sign, 0);
    if (way == QLatin1String("up"))
        return QPoint(0, -sign);
    return QPoint(0, sign);
}

void SheetView::advance(bool down, int step)
{
    const QRect a = m_areas.last();
    if (m_areas.size() == 1 && (a.width() > 1 || a.height() > 1) && a.width() * qint64(a.height()) < 1000000) {
        int r = m_row;
        int c = m_column;
        if (down) {
            r += step;
            if (r > a.bottom()) { r = a.top(); c = c + 1 > a.right() ? a.left() : c + 1; }
            if (r < a.top()) { r = a.bottom(); c = c - 1 < a.left() ? a.right() : c - 1; }
        } else {
            c += step;
            if (c > a.right()) { c = a.left(); r = r + 1 > a.bottom() ? a.top() : r + 1; }
            if (c < a.left()) { c = a.right(); r = r - 1 < a.top() ? a.bottom() : r - 1; }
        }
        m_row = r;
        m_column = c;
        publish();
        ensureVisible(r, c);
    } else {
        moveBy(down ? step : 0, down ? 0 : step);
    }
}

// ---- editing ----

void SheetView::startEdit(const QString &text, bool typed)
{
    if (m_editor || !m_model)
        return;
    const QRect merged = mergeAt(m_row, m_column);
    // A cell the protected sheet keeps opens no editor: the window says why.
    if (velmora::formula::cellLocked(sheet(), CellRef{merged.top(), merged.left()})) {
        emit protectedCellEdited(merged.top(), merged.left());
        return;
    }
    m_editRow = merged.top();
    m_editColumn = merged.left();
    ensureVisible(m_editRow, m_editColumn);
    m_typed = typed;
    m_original = sheet().cells.input(CellRef{m_editRow, m_editColumn});
    m_pointStart = -1;
    m_sheetPrefixStart = -1;
    m_editor = new QPlainTextEdit(viewport());
    m_editor->setObjectName(QStringLiteral("cellEditor"));
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editor->setTabChangesFocus(false);
    m_editor->document()->setDocumentMargin(1);
    m_editor->setStyleSheet(QStringLiteral("QPlainTextEdit { border: none; background: white; padding: 0; }"));
    m_editor->setFont(font());
    const QRect cell = blockRect(merged);
    m_editor->setGeometry(QRect(cell.left(), cell.top(), std::max(cell.width() - 1, 40), std::max(cell.height() - 1, 8)));
    m_editor->setPlainText(text);
    m_editor->moveCursor(QTextCursor::End);
    if (typed && !text.isEmpty())
        proposeCompletion();
    m_editor->installEventFilter(this);
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_editor)
            return;
        const QString now = m_editor->toPlainText();
        // Grows to the right while the entry is longer than the cell.
        const QRect cell = blockRect(mergeAt(m_editRow, m_editColumn));
        const int lines = int(now.count(u'\n')) + 1;
        const int wide = std::max(cell.width() - 1, QFontMetrics(m_editor->font()).horizontalAdvance(now) + 12);
        m_editor->resize(std::min(wide, viewport()->width() - cell.left()), std::max(cell.height() - 1, lines * QFontMetrics(m_editor->font()).height() + 4));
        viewport()->update();
        emit editorTextChanged(now);
    });
    m_editor->show();
    m_editor->setFocus();
    viewport()->update();
    emit editorTextChanged(m_editor->toPlainText());
    emit editingChanged(true);
}

void SheetView::replaceEditorText(const QString &text, qsizetype caret)
{
    if (!m_editor)
        return;
    m_editor->setPlainText(text);
    QTextCursor cursor = m_editor->textCursor();
    cursor.setPosition(int(std::clamp<qsizetype>(caret, 0, text.size())));
    m_editor->setTextCursor(cursor);
    m_pointStart = -1;
}

QString SheetView::editorText() const
{
    return m_editor ? m_editor->toPlainText() : QString();
}

void SheetView::proposeFormula(const QString &text, qsizetype pointStart, const QRect &block)
{
    if (m_editor)
        return;
    startEdit(text, true);
    if (!m_editor)
        return;
    if (block.isEmpty()) {
        QTextCursor cursor = m_editor->textCursor();
        cursor.setPosition(int(pointStart));
        m_editor->setTextCursor(cursor);
        return;
    }
    m_proposing = true;
    m_pointAnchor = block.topLeft();
    QTextCursor cursor = m_editor->textCursor();
    const qsizetype length = velmora::formula::rangeName(Range{CellRef{block.top(), block.left()}, CellRef{block.bottom(), block.right()}}).size();
    cursor.setPosition(int(pointStart));
    cursor.setPosition(int(pointStart + length), QTextCursor::KeepAnchor);
    m_editor->setTextCursor(cursor);
    m_pointStart = pointStart;
    m_pointLength = length;
    m_pointBlock = block;
    setMarquee(block);
}

void SheetView::closeEditorWidget()
{
    if (!m_editor)
        return;
    if (m_proposing) {
        m_proposing = false;
        setMarquee(QRect());
    }
    QPlainTextEdit *editor = m_editor;
    m_editor = nullptr;
    editor->removeEventFilter(this);
    editor->hide();
    editor->deleteLater();
    m_pointStart = -1;
    setFocus();
    viewport()->update();
    emit editingChanged(false);
}

void SheetView::commitEdit(int rows, int columns, bool allCells)
{
    if (!m_editor)
        return;
    const QString text = m_editor->toPlainText();
    const int row = m_editRow;
    const int column = m_editColumn;
    closeEditorWidget();
    m_refused = false;
    setMarquee(QRect());
    m_committing = true;
    if (allCells)
        emit selectionFilled(m_areas, text);
    else
        m_model->setData(m_model->index(row, column), text, Qt::EditRole);
    m_committing = false;
    if (m_refused)
        return; // keepEditing opened it again
    if (rows)
        advance(true, rows);
    else if (columns)
        advance(false, columns);
}

QString SheetView::takeEntry(int *caret)
{
    if (!m_editor)
        return {};
    const QString text = m_editor->toPlainText();
    *caret = m_editor->textCursor().position();
    closeEditorWidget();
    return text;
}

void SheetView::insertText(const QString &text)
{
    if (m_editor) {
        m_editor->insertPlainText(text);
        m_editor->setFocus();
        return;
    }
    startEdit(text, true);
}

void SheetView::keepEditing(const QString &text)
{
    m_refused = true;
    startEdit(text, false);
}

void SheetView::cancelEdit()
{
    if (!m_editor)
        return;
    closeEditorWidget();
    emit editorTextChanged(m_original);
    emit editCancelled();
}

bool SheetView::canPoint() const
{
    if (!m_editor)
        return false;
    const QString text = m_editor->toPlainText();
    if (!text.startsWith(u'='))
        return false;
    const qsizetype caret = m_editor->textCursor().position();
    if (m_pointStart >= 0 && caret == m_pointStart + m_pointLength)
        return true; // the reference pointed at last is replaced
    return caret > 0 && takesReference(text.at(caret - 1));
}

// Puts the reference of `block` at the caret, in place of the one pointed at before.
void SheetView::pointAt(const QRect &block)
{
    if (!m_editor)
        return;
    QString reference = velmora::formula::rangeName(Range{CellRef{block.top(), block.left()}, CellRef{block.bottom(), block.right()}});
    QTextCursor cursor = m_editor->textCursor();
    if (m_pointStart >= 0 && cursor.position() == m_pointStart + m_pointLength) {
        cursor.setPosition(int(m_pointStart));
        cursor.setPosition(int(m_pointStart + m_pointLength), QTextCursor::KeepAnchor);
    }
    const qsizetype start = cursor.selectionStart();
    m_pointStart = -1;
    cursor.insertText(reference);
    m_editor->setTextCursor(cursor);
    m_pointStart = start;
    m_pointLength = reference.size();
    m_pointBlock = block;
    if (m_proposing)
        setMarquee(block);
    viewport()->update();
}

bool SheetView::pointToSheet(const QString &prefix)
{
    if (!canPoint())
        return false;
    QTextCursor cursor = m_editor->textCursor();
    const qsizetype caret = cursor.position();
    if (m_pointStart >= 0 && caret == m_pointStart + m_pointLength) {
        // What was pointed at before goes, with the sheet put in before it.
        const qsizetype from = m_sheetPrefixStart >= 0 && m_sheetPrefixStart + m_sheetPrefixLength == m_pointStart ? m_sheetPrefixStart : m_pointStart;
        cursor.setPosition(int(from));
        cursor.setPosition(int(caret), QTextCursor::KeepAnchor);
    }
    const qsizetype start = cursor.selectionStart();
    m_pointStart = -1;
    cursor.insertText(prefix);
    m_editor->setTextCursor(cursor);
    m_sheetPrefixStart = start;
    m_sheetPrefixLength = prefix.size();
    m_pointStart = start + prefix.size();
    m_pointLength = 0;
    m_pointBlock = QRect();
    // The cell being edited is on the formula's own sheet: the entry goes on in the formula bar.
    if (!prefix.isEmpty())
        m_editor->move(-10000, -10000);
    else
        m_editor->move(blockRect(mergeAt(m_editRow, m_editColumn)).topLeft());
    viewport()->update();
    return true;
}

void SheetView::movePoint(int dRow, int dColumn, bool extend)
{
    QPoint from;
    if (m_pointStart >= 0 && m_editor->textCursor().position() == m_pointStart + m_pointLength) {
        from = extend ? (m_pointBlock.topLeft() == m_pointAnchor ? m_pointBlock.bottomRight() : m_pointBlock.topLeft()) : m_pointAnchor;
    } else {
        m_pointAnchor = QPoint(m_editColumn, m_editRow);
        from = m_pointAnchor;
        extend = false;
    }
    QPoint to = from + QPoint(dColumn, dRow);
    to.setX(std::clamp(to.x(), 0, m_columns.count() - 1));
    to.setY(std::clamp(to.y(), 0, m_rows.count() - 1));
    if (!extend)
        m_pointAnchor = to;
    pointAt(extend ? normal(m_pointAnchor, to) : QRect(to, QSize(1, 1)));
    ensureVisible(to.y(), to.x());
}

bool SheetView::eventFilter(QObject *watched, QEvent *event)
{
    if (m_editor && watched == m_editor && event->type() == QEvent::KeyPress)
        return editorKey(static_cast<QKeyEvent *>(event));
    if (m_editor && watched == m_editor && event->type() == QEvent::ShortcutOverride) {
        // The editor's own keys, before the window's shortcuts take them.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_F4
            || (key->modifiers() & Qt::ControlModifier && (key->key() == Qt::Key_A || key->key() == Qt::Key_C || key->key() == Qt::Key_V
                                                          || key->key() == Qt::Key_X || key->key() == Qt::Key_Z))) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

bool SheetView::editorKey(QKeyEvent *event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool alt = event->modifiers() & Qt::AltModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (alt) {
            m_editor->insertPlainText(QStringLiteral("\n")); // a line break inside the cell
            return true;
        }
        if (ctrl) {
            commitEdit(0, 0, true);
            return true;
        }
        {
            const QPoint by = enterStep(shift ? -1 : 1);
            commitEdit(by.y(), by.x());
        }
        return true;
    case Qt::Key_Tab:
        commitEdit(0, 1);
        return true;
    case Qt::Key_Backtab:
        commitEdit(0, -1);
        return true;
    case Qt::Key_Escape:
        cancelEdit();
        return true;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        // Ctrl+Page Down/Up while a formula takes a reference: pointing on the next sheet.
        if (ctrl && canPoint()) {
            emit sheetStepWanted(event->key() == Qt::Key_PageDown ? 1 : -1);
            return true;
        }
        return ctrl;
    case Qt::Key_F4:
    {
        // F4 cycles the reference at the caret: A1, $A$1, A$1, $A1.
        const auto cycled = velmora::formula::cycleReference(m_editor->toPlainText(), m_editor->textCursor().position());
        replaceEditorText(cycled.text, cycled.caret);
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int dRow = event->key() == Qt::Key_Up ? -1 : event->key() == Qt::Key_Down ? 1 : 0;
        const int dColumn = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
        if (m_typed && canPoint()) {
            movePoint(dRow, dColumn, shift);
            return true;
        }
        if (m_typed) {
            commitEdit(0, 0);
            if (!m_editor)
                moveBy(dRow, dColumn);
            return true;
        }
        return false; // editing in the cell: the caret moves
    }
    default:
        // Anything typed ends pointing: the next arrow moves the caret or ends the entry.
        if (!event->text().isEmpty())
            m_pointStart = -1;
        return typeWithCompletion(event);
    }
}

bool SheetView::typeWithCompletion(QKeyEvent *event)
{
    // 记忆式键入: a character typed at the end of a text entry is completed from
    // the column's block, the completion selected so the next key replaces it.
    const QString typedChar = event->text();
    if (typedChar.isEmpty() || !typedChar.at(0).isPrint() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    QTextCursor cursor = m_editor->textCursor();
    const int end = int(m_editor->toPlainText().size());
    if (std::max(cursor.position(), cursor.anchor()) != end)
        return false;
    cursor.insertText(typedChar);
    proposeCompletion();
    return true;
}

void SheetView::proposeCompletion()
{
    const QString typed = m_editor->toPlainText();
    if (typed.startsWith(u'=') || typed.contains(u'\n'))
        return;
    const QString completion = velmora::formula::completeFromColumn(sheet().cells, m_editColumn, m_editRow, typed);
    if (completion.size() <= typed.size())
        return;
    m_editor->setPlainText(completion);
    QTextCursor cursor = m_editor->textCursor();
    cursor.setPosition(int(typed.size()));
    cursor.setPosition(int(completion.size()), QTextCursor::KeepAnchor);
    m_editor->setTextCursor(cursor);
}
