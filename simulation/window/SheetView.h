#pragma once
// The grid with the keyboard of a spreadsheet: typing replaces the cell,
// Enter moves down, Tab right, arrows move (and end an entry being typed),
// Delete empties the cell; the fill handle at the selection's corner drags
// out a fill.
#include <QStyledItemDelegate>
#include <QTableView>

class SheetView;

class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CellDelegate(SheetView *view);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The next editor starts empty instead of with the cell's entry.
    void startTyping() { m_typing = true; }
    void cancelTyping() { m_typing = false; }

signals:
    // The text in the open editor, for the formula bar.
    void editorTextChanged(const QString &text);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    SheetView *m_view;
    mutable bool m_typing = false;
};

class SheetView : public QTableView {
    Q_OBJECT
public:
    // Where a right click landed, for its context menu.
    enum class Area { Cells, RowHeader, ColumnHeader, Corner };

    explicit SheetView(QWidget *parent = nullptr);

    CellDelegate *cellDelegate() const { return m_delegate; }
    void moveBy(int rows, int columns);
    bool isEditing() const { return state() == EditingState; }
    // The drop-down button of an auto filter header cell, in viewport coordinates.
    QRect filterButton(const QModelIndex &index) const;

    // The selected block (the current cell when nothing more is selected),
    // as columns x rows.
    QRect selectionBlock() const;
    // The cell whose 有效性 list gets a drop-down button beside it (invalid: none).
    void setListCell(const QModelIndex &index);
    QRect listButton() const;

signals:
    // The drop-down button of the filter's column was pressed; `below` is where its list opens.
    void filterButtonPressed(int column, const QPoint &below);
    // The fill handle was dragged from the corner of `source` to make it
    // `target` (both as columns x rows); `series` when Ctrl was held.
    void fillDragged(const QRect &source, const QRect &target, bool series);
    // The list button beside the current cell (or Alt+Down) asks for its list; `below` is where it opens.
    void listButtonPressed(const QPoint &below);
    // A right click (or the menu key) on the cells, a header or the
    // select-all corner; `globalPos` is where its menu opens.
    void contextMenuWanted(SheetView::Area area, const QPoint &globalPos);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // The fill handle moves with the selection.
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The small square at the selection's lower right corner, in viewport coordinates.
    QRect fillHandle() const;
    bool onFillHandle(const QPoint &at) const;
    void openList();
    QRect cellsRect(const QRect &block) const;
    QRect fillTarget(const QPoint &at) const;

    CellDelegate *m_delegate;
    QPersistentModelIndex m_listCell;
    bool m_filling = false;
    QRect m_fillSource;
    QRect m_fillTarget;
};
