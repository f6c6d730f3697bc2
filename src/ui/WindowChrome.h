#pragma once
// Frameless windows: drag areas that move their window, and the minimise
// that always minimises the whole application.
class QWidget;

namespace velmora::ui {

// A press with any mouse button on `area` moves `area`'s window.
void makeDragArea(QWidget *area);

// Shows a window that the program had hidden: normal, in front, active.
void showAgain(QWidget *window);

// Minimises every visible top-level window of the application.
void minimizeApplication();

} // namespace velmora::ui
