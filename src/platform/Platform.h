#pragma once
// The operating-system services the shell needs, in plain C++ so that the
// Linux/X11 and the Win32 implementations share one set of declarations.
// Strings are UTF-8. Window and process calls that need a display return
// false / 0 when there is none (e.g. under the offscreen platform).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::platform {

// An X11 window id or a Win32 HWND.
using WindowHandle = std::uintptr_t;
// 0 means "no process".
using ProcessId = std::int64_t;

// ---------------------------------------------------------------- instance

// Holds the named single-instance token while it lives. A holder that died
// without releasing it (killed, crashed) does not block a new one.
class InstanceGuard {
public:
    explicit InstanceGuard(const std::string &name);
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard &) = delete;
    InstanceGuard &operator=(const InstanceGuard &) = delete;

    // False only when another live process holds the name. A failure to
    // create the token counts as "first": the program then runs as if alone.
    bool isFirst() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Name of the shell's own single-instance token.
inline constexpr const char *kInstanceName = "corvexcel";

// Takes the process-wide token `name` on the first call and keeps it until the
// process ends; later calls answer the same.
bool isOneInstance(const std::string &name = kInstanceName);

// A program built without a console window (Windows) writes to the terminal
// it was started from; elsewhere standard output already goes there.
void attachToTerminal();

// ---------------------------------------------------------------- processes

// Result codes in the style of the classic launcher call: above 31 is success.
inline constexpr int kLaunchOk = 33;
inline constexpr int kLaunchFileNotFound = 2;
inline constexpr int kLaunchPathNotFound = 3;
inline constexpr int kLaunchBadFormat = 11;

struct Launch {
    int result = 0;
    ProcessId pid = 0;
    bool ok() const { return result > 31; }
};

// Name of the variable that tells a started program which shell started it.
inline constexpr const char *kShellPidVariable = "VELMORA_SHELL_PID";

// Starts `program` (no arguments) with its own folder as working directory
// and kShellPidVariable set to our pid. `showFlag` is the show command for
// its first window (ignored where the system has none). A missing or
// non-executable file is a failure. On Windows a path without extension
// runs "<path>.exe".
Launch startProgram(const std::string &program, int showFlag);

ProcessId currentProcessId();
// True while the process runs (a finished but unreaped one counts as gone).
bool isProcessAlive(ProcessId pid);
// Ends the process at once. True when the request was delivered.
bool killProcess(ProcessId pid);
// True when `pid` is `ancestor` or one of its descendants.
bool isSameOrDescendant(ProcessId pid, ProcessId ancestor);

// ---------------------------------------------------------------- windows

bool windowExists(WindowHandle window);
// The process that owns `window` as the window announces it; 0 when unknown.
ProcessId windowProcessId(WindowHandle window);
// True when `window` is `ancestor` or lies inside it.
bool isWindowInside(WindowHandle window, WindowHandle ancestor);
// True when `window` has been put into another window (it is no longer a
// top-level window of the desktop).
bool hasParentWindow(WindowHandle window);
// Tells the program of an embedded `window` where it stands on the screen
// now (`x`, `y` in screen coordinates, and its size), as a window manager
// tells a top-level window that it moved. Its toolkit places menus and
// pop-ups by it: it is not told when a window it lies in moves, and a
// position it read before it was embedded is wrong. Nothing where the system
// keeps child windows' places itself.
void notifyEmbeddedPlace(WindowHandle window, int x, int y, int width, int height);
// Called by the program of an embedded `window` (one of its own top-level
// windows) once another program has taken it in: its toolkit then treats the
// window as the child it is, shows it without a window manager's hints and
// asks the window system where it stands whenever it places a menu or pop-up,
// and the host's notices (notifyEmbeddedPlace, for programs that do not know)
// are no longer taken. False while the window is still a top-level one, and
// where the system keeps child windows' places itself.
bool adoptEmbedding(WindowHandle window);
// Asks the window's program to close it (WM_DELETE_WINDOW / WM_CLOSE).
// Does not wait. False when the window does not exist.
bool requestWindowClose(WindowHandle window);
// Moves keyboard focus into `window`.
bool giveKeyboardFocus(WindowHandle window);
// Moves keyboard focus into `window` as of the last input this program saw
// (not "now"): a later request of its own toolkit, as for a dialog it shows
// next, then still wins. Needs watchKeyboardOffers on one of our windows.
bool giveKeyboardFocusAsOfLastInput(WindowHandle window);
// The window that has keyboard focus; 0 when none or unknown.
WindowHandle keyboardFocusWindow();
// True when no window holds the keyboard (none, or the root's: keys go to
// the window under the pointer), as after the window that had it closed
// without a window manager to pass it on.
bool keyboardAtRoot();
// While enabled, a mouse click into `window` first gives it keyboard focus
// (embedded windows do not get it from the window manager). The click itself
// still reaches the window. Needs a running event loop. On Windows the
// activation of the top-level window it lies in gives it the keyboard too
// (Windows gives it to the top-level window itself).
void setFocusOnClick(WindowHandle window, bool enabled);
// Host side: the window an embedded `window` lies in became the active one
// again, and the keyboard was in `window` before it left. Its program is told
// so and takes the keyboard back itself: only it knows whether one of its
// dialogs is about to have it. Nothing where the system does it (Windows).
void offerKeyboardFocus(WindowHandle window);
// Program side, under a window manager: asks it to activate the top-level
// window our embedded `window` lies in (the shell's), as when a box of ours
// closed and the manager parked the keyboard elsewhere; the shell then offers
// the keyboard back. Nothing without a manager, or where the system does it.
void activateHostWindow(WindowHandle window);
// Program side: `onOffer` runs (from the event loop) whenever a host offers
// the keyboard to our `window`. Nothing where no host sends offers.
void watchKeyboardOffers(WindowHandle window, std::function<void()> onOffer);
// Makes a hidden window of ours, once minimised, start normal at its next
// showing. (X11 keeps "start iconic" in the window's hints after a restore by
// the window manager, which obeys it at the next map.)
void clearStartMinimized(WindowHandle window);

// ---------------------------------------------------------------- input methods

// The installed input methods in the system's order, by display name; empty
// when the system's list cannot be read.
std::vector<std::string> inputMethods();
// Activates the named input method; an empty name activates the default
// (English) layout. False when that was not possible.
bool activateInputMethod(const std::string &name);

// ---------------------------------------------------------------- network, version

// False only when the system knows it has no network connection.
bool isOnline();

// The program's own version: from the executable's version resource where
// there is one, otherwise `compiledIn`.
std::string programVersion(const std::string &compiledIn);

} // namespace velmora::platform
