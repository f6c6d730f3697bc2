#include "SheetView.h"

#include "SheetModel.h"
#include <QMouseEvent>

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace {
const char kTypedEntry[] = "velmoraTypedEntry";
}

QRect SheetView::filterButton(const QModelIndex &index) const
{
    const QRect cell = visualRect(index);
    const int size = std::min(16, cell.height() - 2);
    return QRect(cell.right() - size, cell.top() + 1, size, cell.height() - 2);
}

QRect SheetView::selectionBlock() const
{
    QRect block;
    if (selectionModel()) {
        for (const QModelIndex &i : selectionModel()->selectedIndexes())
            block |= QRect(i.column(), i.row(), 1, 1);
    }
    const QModelIndex current = currentIndex();
    if (current.isValid() && !block.contains(current.column(), current.row()))
        block = QRect(current.column(), current.row(), 1, 1);
    return block;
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
    if (!m_listCell.isValid() || isEditing())
        return QRect();
    const QRect cell = visualRect(m_listCell);
    if (cell.isEmpty())
        return QRect();
    const int size = std::min(16, cell.height());
    return QRect(cell.right() + 2, cell.top(), size, size);
}

QRect SheetView::cellsRect(const QRect &block) const
{
    if (!model() || block.isEmpty())
        return QRect();
    return visualRect(model()->index(block.top(), block.left())) | visualRect(model()->index(block.bottom(), block.right()));
}

QRect SheetView::fillHandle() const
{
    const QRect cells = cellsRect(selectionBlock());
    if (cells.isEmpty() || isEditing())
        return QRect();
    return QRect(cells.right() - 2, cells.bottom() - 2, 6, 6);
}

// A little more than the square itself, so the pointer need not hit it exactly.
bool SheetView::onFillHandle(const QPoint &at) const
{
    const QRect handle = fillHandle();
    return !handle.isEmpty() && handle.adjusted(-2, -2, 2, 2).contains(at);
}

// The list opens under the cell, at its left edge.
void SheetView::openList()
{
    const QRect cell = visualRect(m_listCell);
    emit listButtonPressed(viewport()->mapToGlobal(QPoint(cell.left(), listButton().bottom() + 1)));
}

// Past the source in the direction the pointer went furthest, in cells; back
// inside it, the part up to the pointer.
QRect SheetView::fillTarget(const QPoint &at) const
{
    const QRect s = m_fillSource;
    const int row = std::clamp(rowAt(at.y()) < 0 ? (at.y() < 0 ? 0 : model()->rowCount() - 1) : rowAt(at.y()), 0, model()->rowCount() - 1);
    const int column = std::clamp(columnAt(at.x()) < 0 ? (at.x() < 0 ? 0 : model()->columnCount() - 1) : columnAt(at.x()), 0,
                                  model()->columnCount() - 1);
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

void SheetView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && listButton().contains(event->position().toPoint())) {
        openList();
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && onFillHandle(event->position().toPoint())) {
        m_filling = true;
        m_fillSource = selectionBlock();
        m_fillTarget = m_fillSource;
        viewport()->update();
        event->accept();
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid() && index.data(SheetModel::FilterButtonRole).toBool()
        && filterButton(index).contains(event->position().toPoint())) {
        const QRect button = filterButton(index);
        emit filterButtonPressed(index.column(), viewport()->mapToGlobal(QPoint(visualRect(index).left(), button.bottom() + 1)));
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void SheetView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (m_filling) {
        const QRect target = fillTarget(at);
        if (target != m_fillTarget) {
            m_fillTarget = target;
            viewport()->update();
        }
        event->accept();
        return;
    }
    // The thin black cross over the fill handle.
    if (event->buttons() == Qt::NoButton)
        viewport()->setCursor(onFillHandle(at) ? Qt::CrossCursor : Qt::ArrowCursor);
    QTableView::mouseMoveEvent(event);
}

void SheetView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_filling && event->button() == Qt::LeftButton) {
        m_filling = false;
        const QRect target = fillTarget(event->position().toPoint());
        viewport()->update();
        if (target != m_fillSource)
            emit fillDragged(m_fillSource, target, event->modifiers() & Qt::ControlModifier);
        event->accept();
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void SheetView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    QPainter painter(viewport());
    if (m_filling) {
        // The grey outline of what the fill will cover.
        painter.setPen(QPen(QColor(0x60, 0x60, 0x60), 2, Qt::DashLine));
        painter.drawRect(cellsRect(m_fillTarget).adjusted(1, 1, -1, -1));
        return;
    }
    const QRect list = listButton();
    if (!list.isEmpty()) {
        // The grey button with a black triangle, as the filter's.
        painter.fillRect(list, QColor(0xec, 0xe9, 0xd8));
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawRect(list.adjusted(0, 0, -1, -1));
        const QPointF c = QRectF(list).center();
        const QPointF triangle[] = {{c.x() - 3.5, c.y() - 1.5}, {c.x() + 3.5, c.y() - 1.5}, {c.x(), c.y() + 2.5}};
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPolygon(triangle, 3);
    }
    const QRect handle = fillHandle();
    if (handle.isEmpty())
        return;
    painter.fillRect(handle.adjusted(-1, -1, 1, 1), Qt::white);
    painter.fillRect(handle, Qt::black);
}

void SheetView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTableView::selectionChanged(selected, deselected);
    viewport()->update();
}

void SheetView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    viewport()->update();
}

CellDelegate::CellDelegate(SheetView *view) : QStyledItemDelegate(view), m_view(view) {}

QWidget *CellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid black; padding: 0 1px; background: white; }"));
    connect(editor, &QLineEdit::textEdited, this, &CellDelegate::editorTextChanged);
    if (m_typing) {
        // Typing over a cell replaces its entry; arrows then end the entry.
        m_typing = false;
        editor->setProperty(kTypedEntry, true);
    }
    return editor;
}

void CellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        return;
    // A typed entry starts empty; the key that started it is then given to the editor.
    if (line->property(kTypedEntry).toBool())
        line->clear();
    else
        line->setText(index.data(Qt::EditRole).toString());
}

void CellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem plain(option);
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QStyledItemDelegate::paint(painter, plain, index);
    if (index == m_view->currentIndex()) {
        painter->save();
        painter->setPen(QPen(Qt::black, 2));
        painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
        painter->restore();
    }
    if (index.data(SheetModel::FilterButtonRole).toBool()) {
        // The grey button with a black triangle of the auto filter.
        const QRect button = m_view->filterButton(index);
        painter->save();
        painter->fillRect(button, QColor(0xec, 0xe9, 0xd8));
        painter->setPen(QColor(0x80, 0x80, 0x80));
        painter->drawRect(button.adjusted(0, 0, -1, -1));
        const QPointF c = QRectF(button).center();
        const QPointF triangle[] = {{c.x() - 3.5, c.y() - 1.5}, {c.x() + 3.5, c.y() - 1.5}, {c.x(), c.y() + 2.5}};
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::black);
        painter->drawPolygon(triangle, 3);
        painter->restore();
    }
}

bool CellDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QLineEdit *>(object);
    if (editor && event->type() == QEvent::KeyPress && editor->property(kTypedEntry).toBool()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        int rows = 0;
        int columns = 0;
        switch (key->key()) {
        case Qt::Key_Up: rows = -1; break;
        case Qt::Key_Down: rows = 1; break;
        case Qt::Key_Left: columns = -1; break;
        case Qt::Key_Right: columns = 1; break;
        default: break;
        }
        if (rows || columns) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            m_view->moveBy(rows, columns);
            m_view->setFocus();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

SheetView::SheetView(QWidget *parent) : QTableView(parent), m_delegate(new CellDelegate(this))
{
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    horizontalHeader()->setHighlightSections(true);
    verticalHeader()->setHighlightSections(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultSectionSize(72);
    verticalHeader()->setDefaultSectionSize(19);
    verticalHeader()->setMinimumWidth(32);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    viewport()->setMouseTracking(true);
    // Right clicks ask the window for the menu of what was clicked.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { emit contextMenuWanted(Area::Cells, viewport()->mapToGlobal(at)); });
    for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
        header->setContextMenuPolicy(Qt::CustomContextMenu);
        const Area area = header == verticalHeader() ? Area::RowHeader : Area::ColumnHeader;
        connect(header, &QWidget::customContextMenuRequested, this,
                [this, header, area](const QPoint &at) { emit contextMenuWanted(area, header->viewport()->mapToGlobal(at)); });
    }
    // The corner button is disabled (it does not select); its right click still counts.
    for (QAbstractButton *corner : findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
        corner->installEventFilter(this);
}

bool SheetView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ContextMenu && qobject_cast<QAbstractButton *>(watched)) {
        emit contextMenuWanted(Area::Corner, static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void SheetView::moveBy(int rows, int columns)
{
    if (!model())
        return;
    const QModelIndex current = currentIndex().isValid() ? currentIndex() : model()->index(0, 0);
    const int row = std::clamp(current.row() + rows, 0, model()->rowCount() - 1);
    const int column = std::clamp(current.column() + columns, 0, model()->columnCount() - 1);
    const QModelIndex next = model()->index(row, column);
    setCurrentIndex(next);
    scrollTo(next);
}

void SheetView::keyPressEvent(QKeyEvent *event)
{
    if (state() != EditingState && event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
        if (!listButton().isEmpty())
            openList();
        return;
    }
    if (state() != EditingState) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            moveBy(event->modifiers() & Qt::ShiftModifier ? -1 : 1, 0);
            return;
        case Qt::Key_Tab:
            moveBy(0, 1);
            return;
        case Qt::Key_Backtab:
            moveBy(0, -1);
            return;
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            if (currentIndex().isValid())
                model()->setData(currentIndex(), QString(), Qt::EditRole);
            return;
        default:
            break;
        }
        const QString text = event->text();
        const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (!command && !text.isEmpty() && text.at(0).isPrint() && currentIndex().isValid()) {
            m_delegate->startTyping();
            if (!edit(currentIndex(), QAbstractItemView::AnyKeyPressed, event))
                m_delegate->cancelTyping();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void SheetView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    switch (hint) {
    case QAbstractItemDelegate::SubmitModelCache: // Enter
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        moveBy(1, 0);
        break;
    case QAbstractItemDelegate::EditNextItem: // Tab
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        moveBy(0, 1);
        break;
    case QAbstractItemDelegate::EditPreviousItem:
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        moveBy(0, -1);
        break;
    default:
        QTableView::closeEditor(editor, hint);
        return;
    }
    setFocus();
}
