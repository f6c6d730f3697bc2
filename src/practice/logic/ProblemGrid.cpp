/*
 * Computes the pixel layout of the viewer's jump buttons: gridSpacing picks two values from the
 * list length, and the positions and the height follow from them. For 25 questions, {25, 5} puts
 * the first row at 30 with rows 30 apart, so button 7 lands at (10, 60).
 */
#include "practice/logic/ProblemGrid.h"

#include <QtGlobal>

namespace velmora::practice {

GridSpacing gridSpacing(int count)
{
    if (count <= 20)
        return {16, 15};
    if (count <= 30)
        return {25, 5};
    if (count <= 50)
        return {30, 0};
    if (count <= 60)
        return {40, -20};
    if (count <= 70)
        return {60, -30};
    if (count <= 80)
        return {70, -40};
    if (count <= 90)
        return {90, -55};
    if (count <= 100)
        return {100, -60};
    if (count <= 110)
        return {100, -70};
    return {120, -90};
}

QPoint gridButtonPosition(int index, int count)
{
    const GridSpacing spacing = gridSpacing(count);
    const int row = (index - 1) / kGridColumns;
    const int column = (index - 1) % kGridColumns;
    return {10 + 30 * column, spacing.firstRowTop() + row * spacing.rowPitch(count)};
}

int gridHeight(int count)
{
    // For 25 buttons, the last one is at y 150, so the height is 150 + 27 + 10 = 187.
    if (count <= 0)
        return 0;
    // The last row and a small margin below it.
    return gridButtonPosition(count, count).y() + kGridButtonSize + 10;
}

} // namespace velmora::practice
