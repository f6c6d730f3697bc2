/*
 * Gives a QTableView the keyboard of a spreadsheet. A printable key first calls the delegate's
 * startTyping, so the next editor is marked with a dynamic property and opens empty. For a marked
 * editor, the delegate's event filter turns arrow keys into commit, close and move. Enter and Tab
 * are turned into moveBy calls both outside editing, in keyPressEvent, and when an editor closes,
 * through its end hint. The delegate paints the current cell's black border in place of the
 * selection fill, and draws the filter button in the same rectangle that mouse presses are tested
 * against.
 */
#include "SheetView.h"

#include "SheetModel.h"
#include <QMouseEvent>

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace {
// Dynamic property name that marks an editor opened by typing, as opposed to a double-click or the
// edit key.
const char kTypedEntry[] = "velmoraTypedEntry";
}

QRect SheetView::filterButton(const QModelIndex &index) const
{
    const QRect cell = visualRect(index);
    // The button is at most 16 px wide and narrower on short rows. On a 19 px row it is min(16,
    // 17) = 16 wide and 17 tall, flush with the right edge inside 1 px margins.
    const int size = std::min(16, cell.height() - 2);
    return QRect(cell.right() - size, cell.top() + 1, size, cell.height() - 2);
}

void SheetView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Only a left click inside the button of a cell whose FilterButtonRole is true opens the list.
    // Any other press falls through to normal selection.
    if (event->button() == Qt::LeftButton && index.isValid() && index.data(SheetModel::FilterButtonRole).toBool()
        && filterButton(index).contains(event->position().toPoint())) {
        const QRect button = filterButton(index);
        // The list is anchored at the cell's left edge, just below the button, in global
        // coordinates.
        emit filterButtonPressed(index.column(), viewport()->mapToGlobal(QPoint(visualRect(index).left(), button.bottom() + 1)));
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

CellDelegate::CellDelegate(SheetView *view) : QStyledItemDelegate(view), m_view(view) {}

QWidget *CellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setStyleSheet(QStringLiteral("QLineEdit { border: 2px solid black; padding: 0 1px; background: white; }"));
    connect(editor, &QLineEdit::textEdited, this, &CellDelegate::editorTextChanged);
    // m_typing is mutable because createEditor is const. It is cleared here so that only the one
    // editor requested by startTyping is marked.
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
    // Selection and focus are stripped so the style does not fill the cell. The current cell is
    // shown only by the border drawn next.
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QStyledItemDelegate::paint(painter, plain, index);
    if (index == m_view->currentIndex()) {
        painter->save();
        painter->setPen(QPen(Qt::black, 2));
        // The rectangle is inset by one pixel so the 2 px pen stays inside the cell.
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
        // A downward triangle 7 px wide and 4 px tall around the button's centre.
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
    // Only typed entries react here. An editor opened by a double-click or the edit key keeps the
    // arrows for moving its text cursor.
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
            // The data is committed before the editor closes, so the entry reaches setData. The
            // view then takes the focus so the next key navigates.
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
    // For printable keys, keyPressEvent starts the edit itself while a current cell exists, so
    // that the delegate can mark the editor first.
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
}

void SheetView::moveBy(int rows, int columns)
{
    if (!model())
        return;
    // With no current cell, movement starts from the top-left cell.
    const QModelIndex current = currentIndex().isValid() ? currentIndex() : model()->index(0, 0);
    // Clamping keeps moves inside the grid: Up from row 0 stays on row 0, Right from the last
    // column stays put.
    const int row = std::clamp(current.row() + rows, 0, model()->rowCount() - 1);
    const int column = std::clamp(current.column() + columns, 0, model()->columnCount() - 1);
    const QModelIndex next = model()->index(row, column);
    setCurrentIndex(next);
    scrollTo(next);
}

void SheetView::keyPressEvent(QKeyEvent *event)
{
    if (state() != EditingState) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Shift with Enter moves up instead of down.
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
        // Keys combined with Ctrl, Alt or Meta are shortcuts, not text, and go to the base class.
        const bool command = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (!command && !text.isEmpty() && text.at(0).isPrint() && currentIndex().isValid()) {
            m_delegate->startTyping();
            // The event is passed to edit, so the key that started the entry reaches the new
            // editor. If no editor opens, the flag is cleared so that a later double-click editor
            // is not blanked.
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
    // The base class gets NoHint so that its own navigation does not run, and moveBy moves
    // instead: down for Enter, right for Tab, left for Backtab.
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
        // Other hints, such as reverting with Escape, pass through unchanged and skip the refocus.
        QTableView::closeEditor(editor, hint);
        return;
    }
    // The focus goes back to the grid, so the next key navigates or starts a new typed entry.
    setFocus();
}
