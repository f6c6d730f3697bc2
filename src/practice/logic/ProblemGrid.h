#pragma once
// Where the practice viewer puts its numbered jump buttons: six to a row,
// with a first-row offset and a row pitch that depend on the number of
// questions in the list.
#include <QPoint>

namespace velmora::practice {

constexpr int kGridButtonSize = 27;
constexpr int kGridColumns = 6;

// The two values the layout is built from for a list of `count` questions:
// the first row lies at a + b, and rows are count + b apart.
struct GridSpacing {
    int a = 0;
    int b = 0;
    int firstRowTop() const { return a + b; }
    int rowPitch(int count) const { return count + b; }
};

GridSpacing gridSpacing(int count);

// Top-left corner of button `index` (1-based) in a grid of `count` buttons,
// relative to the grid's area.
QPoint gridButtonPosition(int index, int count);

// Height the grid's area needs to show all `count` buttons (0 for none).
int gridHeight(int count);

} // namespace velmora::practice
