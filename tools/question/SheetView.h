#pragma once
// The grid with the keyboard of a spreadsheet: typing replaces the cell,
// Enter moves down, Tab right, arrows move (and end an entry being typed),
// Delete empties the cell.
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
    explicit SheetView(QWidget *parent = nullptr);

    CellDelegate *cellDelegate() const { return m_delegate; }
    void moveBy(int rows, int columns);
    bool isEditing() const { return state() == EditingState; }
    // The drop-down button of an auto filter header cell, in viewport coordinates.
    QRect filterButton(const QModelIndex &index) const;

signals:
    // The drop-down button of the filter's column was pressed; `below` is where its list opens.
    void filterButtonPressed(int column, const QPoint &below);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    CellDelegate *m_delegate;
};
