#pragma once
// Where a window goes so that the candidate can reach it: inside the screen's
// free area on every side when it fits; when it is larger than the area, its
// top-left corner at the area's, so its title band (drag area, close and
// minimise) stays on the screen.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace velmora::ui {

// The top-left corner for `window` (its wanted place and size) within `area`.
QPoint placeWithin(const QRect &window, const QRect &area);

// The largest window of fixed size (the practice viewer): every screen's
// window fits where this one does.
inline constexpr QSize kLargestWindow{1022, 708};

// The scale (screen pixels per layout pixel) for a desktop that asks for
// `wanted`: `wanted` when `window` (layout pixels) fits into `area` (screen
// pixels) at it; otherwise the largest quarter step that fits, never below 1,
// since windows of fixed size would otherwise leave the screen.
double scaleThatFits(double wanted, const QSize &area, const QSize &window);

} // namespace velmora::ui
