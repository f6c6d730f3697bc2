#pragma once
// Input as a person gives it: the pointer moved to a control's place on the
// screen, buttons and keys pressed there, all through the X server (XTest).
// The events then take the way a real mouse's and keyboard's take (window
// stacking, grabs, modality, the window manager) instead of being handed to
// a widget directly as QTest's are. Every call returns once the server has
// taken the input and the event loop has run a little; check outcomes with
// QTRY_*.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <Qt>

class QColor;

class QWidget;

namespace velmora::test::xinput {

// False without an X display that has the XTest extension.
bool available();

// Screen position of `where` in `widget` (its centre when not given).
QPoint screenPoint(const QWidget *widget, QPoint where = QPoint(-1, -1));

void moveTo(QPoint global);
void press(Qt::MouseButton button);
void release(Qt::MouseButton button);
// Moves to the point, presses and releases there.
void clickAt(QPoint global, Qt::MouseButton button = Qt::LeftButton);
// At the control's place on the screen (its centre by default).
void click(const QWidget *widget, Qt::MouseButton button = Qt::LeftButton, QPoint where = QPoint(-1, -1));
// Press at `from`, move in steps to `to`, release there; Control or Shift
// held throughout when asked.
void drag(QPoint from, QPoint to, Qt::MouseButton button, Qt::KeyboardModifiers held = Qt::NoModifier);

// One key by its X keysym (XK_Tab, XK_Return, ...), with Shift, Control or
// Alt held when asked.
void key(unsigned keysym, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Printable text, key by key; characters no key has (汉字) through a spare key.
void type(const QString &text);

// True when `window` is mapped and all its ancestors are: on the screen,
// not minimised (a window manager unmaps what it minimises).
bool isViewable(quintptr window);
// The pop-ups on the screen now (menus, drop-down lists, tooltips: mapped
// windows that bypass the window manager), in screen coordinates, of every
// program.
QList<QRect> popupsOnScreen();
// The first pop-up of popupsOnScreen() big enough for a menu that is not in
// `before`; an empty rectangle when there is none.
QRect newMenu(const QList<QRect> &before);
// Brings a minimised window back as a person would: through the window
// manager's activation where one runs, else by mapping it.
void restore(quintptr window);

// Lets the event loop run `ms` milliseconds (events from the server arrive).
void settle(int ms = 60);

// Waits until the keyboard is in neither `window` nor a window inside it,
// as when a program shown there opens a dialog; false when it stays.
bool waitForKeyboardToLeave(quintptr window, int timeoutMs = 5000);

// With VELMORA_SHOTS=<folder>, saves the screen as it is now as <name>.png there.
void shot(const QString &name);

} // namespace velmora::test::xinput

namespace velmora::test {

// True when this test runs under a window manager (the `_openbox` runs).
bool windowManagerRunning();
// The frame a window manager drew round top-level `window` (left, right,
// top, bottom: _NET_FRAME_EXTENTS); empty while it has said nothing.
QList<int> frameExtents(quintptr window);
// Where `window`'s top-left corner is on the screen, as the X server says
// (Qt learns of a manager's move a little later).
QPoint screenOrigin(quintptr window);
// True when the screen shows `colour` at `global` now (whatever program drew it).
bool isDrawnAs(QPoint global, const QColor &colour);

} // namespace velmora::test

// A helper's failure ends the test function too (for the person tests'
// steps, which check as they go).
#define STEP(call)                      \
    do {                                \
        call;                           \
        if (QTest::currentTestFailed()) \
            return;                     \
    } while (false)
