#pragma once
// Where a window goes so that the candidate can reach it: inside the screen's
// free area on every side when it fits; when it is larger than the area, its
// top-left corner at the area's, so its title band (drag area, close and
// minimise) stays on the screen.
#include <QPoint>
#include <QRect>

namespace velmora::ui {

// The top-left corner for `window` (its wanted place and size) within `area`.
QPoint placeWithin(const QRect &window, const QRect &area);

} // namespace velmora::ui
