/*
 * Sets up a read-only table for the question lists: one selected row at a time, fixed 20-px rows,
 * no row header and column headers that cannot be clicked. Column widths are applied whenever a
 * model is set or the text width changes. The mouse and key handlers turn presses, double clicks
 * and Enter into selection changes and the view's two signals.
 */
#include "study/QuestionListView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {
constexpr int kNumberWidth = 50;  // the default width of a report column
constexpr int kStatusWidth = 100;
constexpr int kRowHeight = 20;
} // namespace

QuestionListView::QuestionListView(QWidget *parent)
    : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Fixed row heights keep a list of any length as cheap as a short one.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionsClickable(false);
}

void QuestionListView::setModel(QAbstractItemModel *model)
{
    QTableView::setModel(model);
    applyWidths();
}

void QuestionListView::applyWidths()
{
    // A model with fewer than three columns keeps Qt's widths. A width set before any model is
    // kept in m_textWidth and applied by setModel.
    if (!model() || model()->columnCount() < 3)
        return;
    setColumnWidth(0, kNumberWidth);
    setColumnWidth(1, m_textWidth);
    setColumnWidth(2, kStatusWidth);
}

int QuestionListView::selectedRow() const
{
    if (!selectionModel())
        return -1;
    const QModelIndexList rows = selectionModel()->selectedRows();
    // Single selection leaves at most one selected row, so the first one is the only one.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void QuestionListView::mousePressEvent(QMouseEvent *event)
{
    // A press that hits no cell clears the selection and is not passed on, so the current index
    // does not move.
    if (!indexAt(event->position().toPoint()).isValid() && selectionModel()) {
        selectionModel()->clearSelection();
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void QuestionListView::keyPressEvent(QKeyEvent *event)
{
    // Enter with no selected row falls through to QTableView.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && selectedRow() >= 0) {
        emit openRequested();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void QuestionListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    // A left-button double click is reported wherever it lands, on a row or below the rows, after
    // the base class has handled it.
    if (event->button() == Qt::LeftButton)
        emit listDoubleClicked();
}
