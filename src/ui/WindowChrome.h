#pragma once
// Frameless windows: drag areas that move their window, and the minimise
// that always minimises the whole application.
class QPoint;
class QWidget;

namespace velmora::ui {

// A press with any mouse button on `area` moves `area`'s window.
void makeDragArea(QWidget *area);

// Moves `window` to `wanted` (its top-left corner), or as near as keeps it
// within the free area of the screen there; a window larger than that area
// keeps its title band on the screen.
void placeOnScreen(QWidget *window, const QPoint &wanted);
// Centred in the free area of the primary screen, the same way.
void centreOnScreen(QWidget *window);

// Shows a window that the program had hidden: normal, in front, active.
void showAgain(QWidget *window);

// Minimises every visible top-level window of the application.
void minimizeApplication();

} // namespace velmora::ui
