#pragma once
// 分页预览 on the sheet: the printed pages white with their "第 N 页" marks,
// the rest grey, the print area's edge and the manual breaks as solid blue
// lines and the automatic ones dashed; a line dragged moves the break (an
// automatic one becomes manual; dragged off the area it is gone) or the
// print area's edge.
#include "PageLayout.h"

#include <QPoint>
#include <QString>
#include <functional>

class QPainter;
class QRect;

class PageBreakView {
public:
    // Where rows and columns are on the viewport (their top or left edge).
    struct Geometry {
        std::function<int(int)> rowY;
        std::function<int(int)> columnX;
        std::function<int(int)> rowAt;    // the row whose top edge is nearest y
        std::function<int(int)> columnAt; // the column whose left edge is nearest x
    };

    void paint(QPainter &p, const velmora::formula::Worksheet &ws, const Geometry &g, const QRect &clip) const;
    // A press near a blue line starts dragging it; true when it did.
    bool press(const velmora::formula::Worksheet &ws, const Geometry &g, QPoint at);
    bool dragging() const { return m_line != Line::None; }
    // Where the dragged line would go now, for drawing; the cursor shape near a line.
    void move(QPoint at) { m_at = at; }
    // The step the drag makes (empty for none), and the drag ends.
    QString release(const velmora::formula::Worksheet &ws, const Geometry &g, QPoint at);
    // The line under `at`: 1 for a row break or edge (drag up/down), 2 for a column one, 0 for none.
    int lineAt(const velmora::formula::Worksheet &ws, const Geometry &g, QPoint at) const;

private:
    enum class Line { None, RowBreak, ColumnBreak, AreaBottom, AreaRight };
    struct Hit {
        Line line = Line::None;
        int index = -1;     // the row or column the break is above / left of
        bool manual = false;
    };
    Hit hitAt(const velmora::formula::Worksheet &ws, const Geometry &g, QPoint at) const;
    Line m_line = Line::None;
    int m_index = -1;
    bool m_manual = false;
    QPoint m_at;
};
