/*
 * Clamps a window rectangle into an area axis by axis, and picks a display scale that still lets a
 * fixed-size window fit.
 */
#include "ui/logic/Placement.h"

#include <algorithm>
#include <cmath>

namespace velmora::ui {

namespace {
// One axis: the far edge is pulled in first, then the near edge wins.
int within(int start, int length, int areaStart, int areaLength)
{
    // When the window is longer than the area, farthest drops below areaStart and the max returns
    // areaStart. For example, start 50, length 300 and area 0 to 200 give min(50, -100), then max
    // with 0, so 0.
    const int farthest = areaStart + areaLength - length;
    return std::max(std::min(start, farthest), areaStart);
}
} // namespace

QPoint placeWithin(const QRect &window, const QRect &area)
{
    if (area.isEmpty())
        return window.topLeft();
    return {within(window.x(), window.width(), area.x(), area.width()),
            within(window.y(), window.height(), area.y(), area.height())};
}

double scaleThatFits(double wanted, const QSize &area, const QSize &window)
{
    if (wanted <= 1.0 || area.isEmpty() || window.isEmpty())
        return wanted;
    const double fits = std::min(double(area.width()) / window.width(), double(area.height()) / window.height());
    if (fits >= wanted)
        return wanted;
    // For example, a fit of 1.6 gives 1.5, and a fit of 0.8 gives 1.
    return std::max(1.0, std::floor(fits * 4.0) / 4.0);
}

} // namespace velmora::ui
