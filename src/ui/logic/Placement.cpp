#include "ui/logic/Placement.h"

#include <algorithm>

namespace velmora::ui {

namespace {
// One axis: the far edge is pulled in first, then the near edge wins.
int within(int start, int length, int areaStart, int areaLength)
{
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

} // namespace velmora::ui
