#pragma once
// 窗口→拆分 by the mouse: the split boxes at the scroll bars' ends dragged
// into the sheet leave a split bar where they are let go (a grey line
// follows the pointer meanwhile), and a double click on a split bar removes
// it; a bar dragged moves (to the sheet's edge: it goes). A click in a pane
// makes it the active one. The window turns each wish into a split or unsplit step.
#include "Workbook.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

class QWidget;
class SheetView;

class SplitPanes : public QObject {
    Q_OBJECT
public:
    explicit SplitPanes(SheetView *view);

signals:
    // A bar across above `line` (a row), or down left of it (a column); the other bar stays.
    void splitWanted(bool across, int line);
    // The bar across and/or the one down double-clicked away.
    void unsplitWanted(bool across, bool down);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int barAt(QPoint at) const; // 1: the bar across, 2: the bar down, 0: none
    bool barEvent(QEvent *event);

    SheetView *m_view;
    int m_barDrag = 0;
    QPoint m_barFrom;
    QWidget *m_rowBox = nullptr;    // at the top of the vertical scroll bar: a bar across
    QWidget *m_columnBox = nullptr; // at the right of the horizontal one: a bar down
    QPointer<QWidget> m_line;
    QObject *m_dragging = nullptr;
};
