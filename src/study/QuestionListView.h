#pragma once
// The look and behaviour of the study screen's question lists: report view
// with grid lines, whole-row selection, read-only, 13-px Tahoma, columns
// "题号", "要求", "状态". As in a report list, a press below the rows clears the
// selection, and a double click anywhere in the list is reported.
#include <QTableView>

class QuestionListView : public QTableView {
    Q_OBJECT
public:
    explicit QuestionListView(QWidget *parent = nullptr);

    // Column widths once a model is set: 题号 keeps the default width.
    void setTextColumnWidth(int width) { m_textWidth = width; applyWidths(); }
    void setModel(QAbstractItemModel *model) override;

    // The selected row, or -1.
    int selectedRow() const;

signals:
    // A double click on a row or on the empty part of the list.
    void listDoubleClicked();
    // Enter or Return on a selected row: open it, as its screen's button does.
    void openRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void applyWidths();
    int m_textWidth = 613;
};
