#pragma once
// A visible mark around the control that has the keyboard focus, for every
// button and list of the program (picture buttons included). Shown once a key
// pressed by the person moved the focus (Tab, Shift+Tab, arrows, a shortcut),
// and gone with the next mouse press, so a mouse user sees the screens as they
// are drawn.
class QWidget;

namespace velmora::ui {

// Installs the mark for the whole application; once is enough.
void installFocusMark();
// The control the mark is around now; nullptr when it is not shown.
QWidget *focusMarkTarget();

} // namespace velmora::ui
