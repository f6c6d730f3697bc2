// Linux / X11 implementation of the platform layer.
#include "platform/Platform.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QLockFile>
#include <QNetworkInformation>
#include <QProcess>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <utility>
#include <cstring>
#include <csignal>
#include <cerrno>
#include <sys/types.h>
#include <unistd.h>

namespace velmora::platform {

namespace {

// Converts the UTF-8 bytes that the platform interface passes as std::string into a QString, so
// names and paths with non-ASCII characters arrive intact.
QString fromUtf8(const std::string &text)
{
    return QString::fromStdString(text);
}

// ---------------------------------------------------------------- X11 helpers

// Qt's own connection: requests stay ordered with Qt's, and events for the
// click-to-focus grab arrive in Qt's event loop.
xcb_connection_t *xConnection()
{
    // Returns null when the running application is not a QGuiApplication, or when Qt is not on the
    // xcb platform (for example offscreen); every caller then gives up with false or 0, as the
    // header promises.
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return nullptr;
    auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    // Only successful lookups are cached, so a name that failed to intern is asked for again on
    // the next call; the cache is keyed by name alone and is filled through xConnection(), the one
    // connection every caller passes.
    static QHash<QByteArray, xcb_atom_t> cache;
    const QByteArray key(name);
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    // With only_if_exists 0 the server creates a missing atom, so a null reply (a connection
    // error) is the usual way to get XCB_ATOM_NONE here.
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(key.size()), name), nullptr);
    xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    if (result != XCB_ATOM_NONE)
        cache.insert(key, result);
    return result;
}

// X ids are 29-bit; anything larger cannot name a window.
bool plausibleWindow(WindowHandle window)
{
    // For example 0x1FFFFFFF passes and 0x20000000 fails; 0 is None and is rejected as well.
    return window != 0 && window <= 0x1FFFFFFFu;
}

// Parent of `window`, or 0 at the root / on error.
xcb_window_t parentOf(xcb_connection_t *c, xcb_window_t window)
{
    xcb_generic_error_t *error = nullptr;
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), &error);
    // The error is freed whether or not one came (free(nullptr) does nothing); a null tree means
    // the window is gone.
    free(error);
    if (!tree)
        return 0;
    // The root's parent is XCB_NONE (0), which ends the upward walks in isWindowInside.
    const xcb_window_t parent = tree->parent;
    free(tree);
    return parent;
}

// Gives focus to a clicked embedded window, then lets the click through.
class FocusOnClickFilter : public QAbstractNativeEventFilter {
public:
    // Holds windows whose synchronous button grab setFocusOnClick installed successfully; presses
    // on any other window pass through.
    QSet<xcb_window_t> watched;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        // Masking with 0x7f clears the "sent by another client" bit, so synthetic presses are
        // handled like real ones.
        if ((event->response_type & 0x7f) != XCB_BUTTON_PRESS)
            return false;
        auto *press = reinterpret_cast<xcb_button_press_event_t *>(event);
        // For a passive grab the press is reported on the grab window, so this is the watched
        // window itself and not a child under the pointer.
        if (!watched.contains(press->event))
            return false;
        xcb_connection_t *c = xConnection();
        if (!c)
            return false;
        // The grab is synchronous: the pointer stays frozen until we replay.
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, press->event, press->time);
        // ALLOW_REPLAY_POINTER unfreezes the pointer and redelivers the press as if the grab were
        // absent, so the window still gets its click; returning true keeps Qt from seeing the
        // grabbed copy.
        xcb_allow_events(c, XCB_ALLOW_REPLAY_POINTER, press->time);
        xcb_flush(c);
        return true;
    }
};

FocusOnClickFilter *focusFilter()
{
    // Created and installed once, on first use, and never removed; its callers only reach it after
    // xConnection() found an application.
    static FocusOnClickFilter *filter = [] {
        auto *f = new FocusOnClickFilter;
        QCoreApplication::instance()->installNativeEventFilter(f);
        return f;
    }();
    return filter;
}

// The host's offer of the keyboard (offerKeyboardFocus), taken by the program
// of the embedded window.
constexpr const char *kKeyboardOffer = "_VELMORA_KEYBOARD_OFFER";

class KeyboardOfferFilter : public QAbstractNativeEventFilter {
public:
    // Maps each window registered by watchKeyboardOffers to the callback to run when an offer
    // arrives for it.
    QHash<xcb_window_t, std::function<void()>> watched;
    // Until the first key or button is seen this is XCB_CURRENT_TIME (0), so
    // giveKeyboardFocusAsOfLastInput then asks for the focus as of "now".
    xcb_timestamp_t lastInput = XCB_CURRENT_TIME; // of the last key or button

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        // Input events only refresh the timestamp and return false, so they still reach Qt
        // unchanged.
        switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE:
            // The four share their layout up to the time.
            lastInput = reinterpret_cast<xcb_key_press_event_t *>(event)->time;
            return false;
        default:
            break;
        }
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        auto *client = reinterpret_cast<xcb_client_message_event_t *>(event);
        const auto found = watched.constFind(client->window);
        xcb_connection_t *c = xConnection();
        // Client messages to windows that are not watched, or of any other type, are left to Qt.
        if (found == watched.constEnd() || !c || client->type != atom(c, kKeyboardOffer))
            return false;
        // Run from the event loop: the filter sits inside Qt's event reading.
        QTimer::singleShot(0, QCoreApplication::instance(), *found);
        return true;
    }
};

KeyboardOfferFilter *keyboardOfferFilter()
{
    static KeyboardOfferFilter *filter = [] {
        auto *f = new KeyboardOfferFilter;
        QCoreApplication::instance()->installNativeEventFilter(f);
        return f;
    }();
    return filter;
}

// Drops the place notices a host sends to windows of ours that know their
// parent: Qt would take their screen coordinates for a place inside it.
class PlaceNoticeFilter : public QAbstractNativeEventFilter {
public:
    // Filled by adoptEmbedding with windows that Qt now treats as children of the host's window.
    QSet<xcb_window_t> adopted;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        // Sent by another client (the high bit), not the server's own.
        if (event->response_type != (XCB_CONFIGURE_NOTIFY | 0x80))
            return false;
        return adopted.contains(reinterpret_cast<xcb_configure_notify_event_t *>(event)->window);
    }
};

PlaceNoticeFilter *placeNoticeFilter()
{
    static PlaceNoticeFilter *filter = [] {
        auto *f = new PlaceNoticeFilter;
        QCoreApplication::instance()->installNativeEventFilter(f);
        return f;
    }();
    return filter;
}

// ---------------------------------------------------------------- /proc helpers

struct ProcStat {
    // Stays false unless both the state and the parent pid parsed.
    bool valid = false;
    char state = '?';
    ProcessId parent = 0;
};

ProcStat readStat(ProcessId pid)
{
    ProcStat result;
    // Pid 0 and negative pids have no /proc entry of their own; they come back invalid.
    if (pid <= 0)
        return result;
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return result;
    const QByteArray line = file.readAll();
    // The command name may hold blanks and parentheses: fields follow the last ')'.
    const int close = line.lastIndexOf(')');
    if (close < 0)
        return result;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (fields.size() < 2 || fields.at(0).isEmpty())
        return result;
    result.state = fields.at(0).at(0);
    bool ok = false;
    result.parent = fields.at(1).toLongLong(&ok);
    result.valid = ok;
    return result;
}

// ---------------------------------------------------------------- input methods

QString fcitx5Profile()
{
    // An unset XDG_CONFIG_HOME falls back to ~/.config, giving for example
    // ~/.config/fcitx5/profile.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/fcitx5/profile");
}

} // namespace

// ---------------------------------------------------------------- instance

struct InstanceGuard::State {
    // The QLockFile lives as long as the guard, and QLockFile's destructor releases a lock it
    // acquired.
    std::unique_ptr<QLockFile> lock;
    // Starts true, so any failure other than "held by another" leaves the program running as the
    // first instance.
    bool first = true;
};

InstanceGuard::InstanceGuard(const std::string &name) : m_state(std::make_unique<State>())
{
    // Per user: in the user's runtime folder, or a temp-folder name carrying the uid.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString file;
    // For the name "corvexcel" this is $XDG_RUNTIME_DIR/corvexcel.lock, or, without a usable
    // runtime folder, corvexcel-1000.lock in the temp folder for uid 1000.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        file = QDir(folder).filePath(fromUtf8(name) + QStringLiteral(".lock"));
    else
        file = QDir(QDir::tempPath()).filePath(QStringLiteral("%1-%2.lock").arg(fromUtf8(name)).arg(getuid()));
    m_state->lock = std::make_unique<QLockFile>(file);
    // Never stale by age; a dead holder is detected by its pid.
    m_state->lock->setStaleLockTime(0);
    // tryLock(0) does not wait; only LockFailedError, a lock held by a live process, makes this
    // not the first instance, while permission or unknown errors keep first true.
    if (!m_state->lock->tryLock(0))
        m_state->first = m_state->lock->error() != QLockFile::LockFailedError;
}

InstanceGuard::~InstanceGuard() = default;

bool InstanceGuard::isFirst() const
{
    return m_state->first;
}

bool isOneInstance(const std::string &name)
{
    // The guard is built on the first call and kept until exit; a later call with a different name
    // still answers for the first name.
    static std::unique_ptr<InstanceGuard> guard;
    if (!guard)
        guard = std::make_unique<InstanceGuard>(name);
    return guard->isFirst();
}

// ---------------------------------------------------------------- processes

Launch startProgram(const std::string &program, int showFlag)
{
    // No show command exists for an X11 process, so the flag has no effect here.
    Q_UNUSED(showFlag) // X11 has no show command for a process's first window.
    Launch launch;
    const QFileInfo info(fromUtf8(program));
    // Checked in this order: a missing folder gives kLaunchPathNotFound, a missing file
    // kLaunchFileNotFound, and a directory or non-executable file kLaunchBadFormat.
    if (!info.absoluteDir().exists()) {
        launch.result = kLaunchPathNotFound;
        return launch;
    }
    if (!info.exists()) {
        launch.result = kLaunchFileNotFound;
        return launch;
    }
    if (!info.isFile() || !info.isExecutable()) {
        launch.result = kLaunchBadFormat;
        return launch;
    }
    // startDetached gives the program a life of its own; the local QProcess can go out of scope
    // while the program keeps running.
    QProcess process;
    process.setProgram(info.absoluteFilePath());
    process.setWorkingDirectory(info.absolutePath());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kShellPidVariable), QString::number(QCoreApplication::applicationPid()));
    process.setProcessEnvironment(environment);
    qint64 pid = 0;
    // A failed start, or a start that reports no pid, is also reported as kLaunchBadFormat.
    if (!process.startDetached(&pid) || pid <= 0) {
        launch.result = kLaunchBadFormat;
        return launch;
    }
    // kLaunchOk is 33, above 31, so Launch::ok() is true.
    launch.result = kLaunchOk;
    launch.pid = pid;
    return launch;
}

ProcessId currentProcessId()
{
    return ProcessId(getpid());
}

bool isProcessAlive(ProcessId pid)
{
    if (pid <= 0)
        return false;
    const ProcStat stat = readStat(pid);
    // A zombie ('Z') or dead ('X') process still has a /proc entry but counts as gone, as the
    // header specifies.
    if (stat.valid)
        return stat.state != 'Z' && stat.state != 'X';
    // Used when /proc cannot be read: signal 0 only probes, and EPERM means the process exists but
    // belongs to another user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

bool killProcess(ProcessId pid)
{
    // Pid 0 and negative pids are refused because kill() would then target process groups; our own
    // pid is refused so the shell never kills itself.
    if (pid <= 0 || pid == currentProcessId())
        return false;
    // SIGKILL cannot be caught; true only says the signal was delivered, not that the process has
    // ended yet.
    return ::kill(pid_t(pid), SIGKILL) == 0;
}

bool isSameOrDescendant(ProcessId pid, ProcessId ancestor)
{
    if (pid <= 0 || ancestor <= 0)
        return false;
    // Bounded walk: a process tree is never this deep, a corrupt read might loop.
    for (int depth = 0; depth < 256 && pid > 0; ++depth) {
        if (pid == ancestor)
            return true;
        const ProcStat stat = readStat(pid);
        if (!stat.valid || stat.parent == pid)
            return false;
        pid = stat.parent;
    }
    return false;
}

// ---------------------------------------------------------------- windows

bool windowExists(WindowHandle window)
{
    xcb_connection_t *c = xConnection();
    if (!c || !plausibleWindow(window))
        return false;
    xcb_generic_error_t *error = nullptr;
    xcb_get_window_attributes_reply_t *reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, xcb_window_t(window)), &error);
    free(error);
    // A reply means the window exists; a BadWindow error leaves the reply null and is freed
    // unseen.
    const bool exists = reply != nullptr;
    free(reply);
    return exists;
}

ProcessId windowProcessId(WindowHandle window)
{
    xcb_connection_t *c = xConnection();
    if (!c || !plausibleWindow(window))
        return 0;
    // _NET_WM_PID is set by the window's own client, so this is only what the window announces;
    // without it the answer is 0.
    const xcb_atom_t pidAtom = atom(c, "_NET_WM_PID");
    if (pidAtom == XCB_ATOM_NONE)
        return 0;
    xcb_generic_error_t *error = nullptr;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(window), pidAtom, XCB_ATOM_CARDINAL, 0, 1), &error);
    free(error);
    ProcessId pid = 0;
    // The value is read only when it is a 32-bit item with at least 4 bytes, so a malformed
    // property yields 0.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        pid = *static_cast<const uint32_t *>(xcb_get_property_value(reply));
    free(reply);
    return pid;
}

bool isWindowInside(WindowHandle window, WindowHandle ancestor)
{
    xcb_connection_t *c = xConnection();
    if (!c || !plausibleWindow(window) || !plausibleWindow(ancestor))
        return false;
    xcb_window_t current = xcb_window_t(window);
    // Climbs one parent per step until the ancestor matches, or the walk passes the root (parent
    // 0) or hits an error (also 0); the depth limit bounds it.
    for (int depth = 0; depth < 256 && current != 0; ++depth) {
        if (current == ancestor)
            return true;
        current = parentOf(c, current);
    }
    return false;
}

bool hasParentWindow(WindowHandle window)
{
    xcb_connection_t *c = xConnection();
    if (!c || !plausibleWindow(window))
        return false;
    xcb_query_tree_reply_t *reply = xcb_query_tree_reply(c, xcb_query_tree(c, xcb_window_t(window)), nullptr);
    if (!reply)
        return false;
    // True only when the parent is neither None nor the root, that is, when the window is not a
    // direct child of the root.
    const bool inside = reply->parent != XCB_NONE && reply->parent != reply->root;
    free(reply);
    return inside;
}

void notifyEmbeddedPlace(WindowHandle window, int x, int y, int width, int height)
{
    xcb_connection_t *c = xConnection();
    if (!c || !plausibleWindow(window))
        return;
    // A synthetic ConfigureNotify in root coordinates, as the window manager
    // sends a top-level window it moved (ICCCM 4.1.5).
    xcb_configure_notify_event_t event = {};
    event.response_type = XCB_CONFIGURE_NOTIFY;
    event.event = xcb_window_t(window);
    event.window = xcb_window_t(window);
    event.above_sibling = XCB_NONE;
    event.x = int16_t(x);
    event.y = int16_t(y);
    // Width and height are clamped to at least 1, so a size of 0 is sent as 1; x and y are
    // truncated to 16 bits.
    event.width = uint16_t(std::max(1, width));
    event.height = uint16_t(std::max(1, height));
    event.border_width = 0;
    event.override_redirect = 0;
    // Sent only to the window itself with StructureNotify, like a window manager's notice; the
    // checked reply is fetched and freed so an error for a window that has gone is dropped
    // quietly.
    free(xcb_request_check(c, xcb_send_event_checked(c, 0, xcb_window_t(window), XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                                                     reinterpret_cast<const char *>(&event))));
}

bool adoptEmbedding(WindowHandle window)
{
    xcb_connection_t *c = xConnection();
    if (!c || !plausibleWindow(window))
        return false;
    xcb_query_tree_reply_t *reply = xcb_query_tree_reply(c, xcb_query_tree(c, xcb_window_t(window)), nullptr);
    if (!reply)
        return false;
    // None when the window is still a child of the root, that is, still top-level.
    const xcb_window_t parent = reply->parent != reply->root ? reply->parent : XCB_NONE;
    free(reply);
    QWindow *own = nullptr;
    // Only Qt windows that already have a native handle are compared, so the search creates no new
    // native windows; no match means the window is not ours.
    for (QWindow *w : QGuiApplication::allWindows()) {
        if (w->handle() && WindowHandle(w->winId()) == window)
            own = w;
    }
    if (parent == XCB_NONE || !own)
        return false;
    // Already a child of this very parent in Qt's view: nothing to do, and repeated calls stay
    // harmless.
    if (own->parent() && WindowHandle(own->parent()->winId()) == parent)
        return true;
    // Qt reparents it there again at its own idea of its place: it is told
    // first where the host put it.
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_window_t(window)), nullptr);
    if (!geometry)
        return false;
    const QPoint at(geometry->x, geometry->y);
    free(geometry);
    // Registered before the reparenting so that synthetic place notices the host sends from now on
    // are dropped by PlaceNoticeFilter.
    placeNoticeFilter()->adopted.insert(xcb_window_t(window));
    // A foreign window for the parent, kept for the program's life.
    QWindow *host = QWindow::fromWinId(WId(parent));
    // The position is set before setParent so that Qt reparents the window at the host's place,
    // and set again afterwards, now relative to the new parent.
    own->setPosition(at);
    own->setParent(host);
    own->setPosition(at);
    return true;
}

bool requestWindowClose(WindowHandle window)
{
    xcb_connection_t *c = xConnection();
    // windowExists also rejects implausible ids, so a closed window yields false without sending
    // anything.
    if (!c || !windowExists(window))
        return false;
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window);
    event.type = atom(c, "WM_PROTOCOLS");
    event.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask, X delivers the event to the client that created the window, that
    // is, to its program.
    xcb_generic_error_t *error = xcb_request_check(
        c, xcb_send_event_checked(c, 0, xcb_window_t(window), XCB_EVENT_MASK_NO_EVENT,
                                  reinterpret_cast<const char *>(&event)));
    // True means the server accepted the event; the program may still ignore it or ask first.
    const bool sent = error == nullptr;
    free(error);
    return sent;
}

bool giveKeyboardFocus(WindowHandle window)
{
    xcb_connection_t *c = xConnection();
    if (!c || !plausibleWindow(window))
        return false;
    // Checked: an unmapped window answers BadMatch, which must not reach Qt's log.
    xcb_generic_error_t *error = xcb_request_check(
        c, xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window), XCB_CURRENT_TIME));
    const bool done = error == nullptr;
    free(error);
    return done;
}

WindowHandle keyboardFocusWindow()
{
    xcb_connection_t *c = xConnection();
    if (!c)
        return 0;
    xcb_get_input_focus_reply_t *reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    WindowHandle focus = 0;
    // PointerRoot and None both map to 0, the header's "none or unknown".
    if (reply && reply->focus != XCB_INPUT_FOCUS_POINTER_ROOT && reply->focus != XCB_NONE)
        focus = reply->focus;
    free(reply);
    return focus;
}

bool giveKeyboardFocusAsOfLastInput(WindowHandle window)
{
    xcb_connection_t *c = xConnection();
    if (!c || !plausibleWindow(window))
        return false;
    xcb_generic_error_t *error = xcb_request_check(
        c, xcb_set_input_focus_checked(c, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window), keyboardOfferFilter()->lastInput));
    const bool done = error == nullptr;
    free(error);
    return done;
}

bool keyboardAtRoot()
{
    xcb_connection_t *c = xConnection();
    if (!c)
        return false;
    xcb_get_input_focus_reply_t *reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    if (!reply)
        return false;
    const xcb_window_t focus = reply->focus;
    free(reply);
    // None and PointerRoot both leave keystrokes to the window under the pointer.
    if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT)
        return true;
    // A focus set on the root of any screen also counts as "at root".
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it)) {
        if (it.data->root == focus)
            return true;
    }
    return false;
}

void setFocusOnClick(WindowHandle window, bool enabled)
{
    xcb_connection_t *c = xConnection();
    if (!c || !plausibleWindow(window))
        return;
    FocusOnClickFilter *filter = focusFilter();
    const xcb_window_t id = xcb_window_t(window);
    xcb_generic_error_t *error = nullptr;
    if (enabled) {
        // Synchronous, as a window manager does it: we see the press first,
        // move focus, then replay it to the window.
        error = xcb_request_check(
            c, xcb_grab_button_checked(c, 0, id, XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_SYNC,
                                       XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_BUTTON_INDEX_ANY,
                                       XCB_MOD_MASK_ANY));
        if (!error)
            filter->watched.insert(id);
    } else {
        // The window is removed from the watched set before the ungrab, so a press that is still
        // queued is no longer consumed.
        filter->watched.remove(id);
        error = xcb_request_check(c, xcb_ungrab_button_checked(c, XCB_BUTTON_INDEX_ANY, id, XCB_MOD_MASK_ANY));
    }
    free(error);
}

void offerKeyboardFocus(WindowHandle window)
{
    xcb_connection_t *c = xConnection();
    if (!c || !plausibleWindow(window))
        return;
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(window);
    event.type = atom(c, kKeyboardOffer);
    // The receiving KeyboardOfferFilter matches on the window and the message type only; the
    // timestamp is not read there.
    event.data.data32[0] = XCB_CURRENT_TIME;
    // Checked: the window may have gone with its program.
    xcb_generic_error_t *error = xcb_request_check(
        c, xcb_send_event_checked(c, 0, xcb_window_t(window), XCB_EVENT_MASK_NO_EVENT,
                                  reinterpret_cast<const char *>(&event)));
    free(error);
}

void activateHostWindow(WindowHandle window)
{
    xcb_connection_t *c = xConnection();
    if (!c || !plausibleWindow(window))
        return;
    // The managed window we lie in: the first ancestor the manager marked with WM_STATE.
    const xcb_atom_t wmState = atom(c, "WM_STATE");
    xcb_window_t client = XCB_NONE;
    xcb_window_t root = XCB_NONE;
    // Starts at the window and climbs; the window itself is never tested, so the search stops at
    // the first ancestor carrying WM_STATE or after the last child of the root.
    for (xcb_window_t at = xcb_window_t(window); at != XCB_NONE && client == XCB_NONE;) {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, at), nullptr);
        if (!tree)
            return;
        root = tree->root;
        const xcb_window_t parent = tree->parent;
        free(tree);
        if (at != xcb_window_t(window)) {
            xcb_get_property_reply_t *state = xcb_get_property_reply(
                c, xcb_get_property(c, 0, at, wmState, XCB_ATOM_ANY, 0, 0), nullptr);
            if (state && state->type != XCB_ATOM_NONE)
                client = at;
            free(state);
        }
        // The child of the root is tested in the same pass in which the walk then stops.
        at = parent == root ? XCB_NONE : parent;
    }
    if (client == XCB_NONE)
        return;
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    // Per EWMH, the activation request names the managed client and goes to the root with
    // substructure masks, where the window manager listens for it.
    event.window = client;
    event.type = atom(c, "_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 2; // the person's own doing: the box they closed
    // The timestamp of the last input lets the manager judge the request against that input.
    event.data.data32[1] = keyboardOfferFilter()->lastInput;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(c);
}

void watchKeyboardOffers(WindowHandle window, std::function<void()> onOffer)
{
    if (!xConnection() || !plausibleWindow(window))
        return;
    // An empty callback unregisters the window instead of storing an empty function.
    if (onOffer)
        keyboardOfferFilter()->watched.insert(xcb_window_t(window), std::move(onOffer));
    else
        keyboardOfferFilter()->watched.remove(xcb_window_t(window));
}

void clearStartMinimized(WindowHandle window)
{
    xcb_connection_t *c = xConnection();
    if (!c || !plausibleWindow(window))
        return;
    const xcb_window_t id = xcb_window_t(window);
    // WM_HINTS: flags, input, initial_state, ... (nine 32-bit fields).
    constexpr uint32_t kStateHint = 1u << 1;
    constexpr uint32_t kNormalState = 1;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9), nullptr);
    if (!reply)
        return;
    // At least three fields (flags, input, initial_state) are needed; up to nine are copied. For
    // example, a full 36-byte property is written back as 9 items.
    if (reply->format == 32 && xcb_get_property_value_length(reply) >= 3 * 4) {
        uint32_t hints[9] = {};
        const int length = qMin(xcb_get_property_value_length(reply), int(sizeof hints));
        std::memcpy(hints, xcb_get_property_value(reply), size_t(length));
        // Rewritten only when the state hint is set and the initial state is not normal; every
        // other field is written back as it was read.
        if ((hints[0] & kStateHint) && hints[2] != kNormalState) {
            hints[2] = kNormalState;
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                                uint32_t(length / 4), hints);
            xcb_flush(c);
        }
    }
    free(reply);
}

// Nothing to do on Linux: standard output already goes to the starting terminal.
void attachToTerminal()
{
}

// ---------------------------------------------------------------- input methods

std::vector<std::string> inputMethods()
{
    // fcitx5 keeps its list in a readable profile; other frameworks keep
    // theirs where a plain program cannot read it, so they offer none.
    std::vector<std::string> names;
    const QString path = fcitx5Profile();
    if (!QFileInfo::exists(path))
        return names;
    QSettings profile(path, QSettings::IniFormat);
    // contains() misses keys of a section that also has subsections; allKeys() does not.
    const QStringList keyList = profile.allKeys();
    const QSet<QString> keys(keyList.cbegin(), keyList.cend());
    // Groups are read as 0, 1, … until a group without a Name key, and items the same way, so a
    // gap in the numbering ends that scan early.
    for (int group = 0; keys.contains(QStringLiteral("Groups/%1/Name").arg(group)); ++group) {
        for (int item = 0;; ++item) {
            const QString key = QStringLiteral("Groups/%1/Items/%2/Name").arg(group).arg(item);
            if (!keys.contains(key))
                break;
            const QString name = profile.value(key).toString().trimmed();
            // Plain keyboard layouts are what "English" already stands for.
            if (name.isEmpty() || name.startsWith(QLatin1String("keyboard-")))
                continue;
            const std::string utf8 = name.toStdString();
            // A method listed in several groups is kept once, at its first place.
            if (std::find(names.begin(), names.end(), utf8) == names.end())
                names.push_back(utf8);
        }
    }
    return names;
}

bool activateInputMethod(const std::string &name)
{
    // Without fcitx5-remote on the PATH, no method can be switched.
    const QString remote = QStandardPaths::findExecutable(QStringLiteral("fcitx5-remote"));
    if (remote.isEmpty())
        return false;
    // An empty name sends -c, which turns the input method off (back to the layout); otherwise -s
    // selects the method by name.
    const QStringList arguments = name.empty() ? QStringList{QStringLiteral("-c")}
                                               : QStringList{QStringLiteral("-s"), fromUtf8(name)};
    // True means only that the tool started; whether the switch worked is not checked.
    return QProcess::startDetached(remote, arguments);
}

// ---------------------------------------------------------------- network, version

bool isOnline()
{
    // Without an application instance the answer is "online", the header's "false only when
    // known".
    if (!QCoreApplication::instance())
        return true;
    // A backend is loaded only on the first call; later calls reuse the instance.
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    const QNetworkInformation *info = QNetworkInformation::instance();
    // Without a backend we cannot know: let the caller try and fail on its own.
    if (!info)
        return true;
    const auto reachability = info->reachability();
    // Disconnected and Local count as offline; Unknown, Site and Online count as online.
    return reachability != QNetworkInformation::Reachability::Disconnected
        && reachability != QNetworkInformation::Reachability::Local;
}

std::string programVersion(const std::string &compiledIn)
{
    // No version resource is read on Linux, so the compiled-in version is returned as given.
    return compiledIn;
}

} // namespace velmora::platform
