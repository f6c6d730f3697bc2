#include "XInput.h"

#include "platform/Platform.h"

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>

namespace velmora::test::xinput {

using velmora::test::windowManagerRunning;

// A connection of our own: the test's input does not queue behind Qt's requests.
struct Server {
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = 0;
    xcb_key_symbols_t *symbols = nullptr;
    bool ok = false;

    Server()
    {
        connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection))
            return;
        const xcb_query_extension_reply_t *ext = xcb_get_extension_data(connection, &xcb_test_id);
        if (!ext || !ext->present)
            return;
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        symbols = xcb_key_symbols_alloc(connection);
        ok = symbols != nullptr;
    }
    ~Server()
    {
        if (symbols)
            xcb_key_symbols_free(symbols);
        if (connection)
            xcb_disconnect(connection);
    }

    void fake(uint8_t type, uint8_t detail, int x = 0, int y = 0)
    {
        if (!ok)
            qFatal("no X server with XTest for real input");
        xcb_test_fake_input(connection, type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? root : XCB_NONE,
                            int16_t(x), int16_t(y), 0);
        // A round trip: the server has taken the input when it answers.
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }

    // The key code of `keysym` and whether Shift is needed for it.
    std::pair<xcb_keycode_t, bool> keyOf(unsigned keysym)
    {
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, keysym);
        if (!codes || codes[0] == XCB_NO_SYMBOL) {
            free(codes);
            qFatal("no key for keysym 0x%x", keysym);
        }
        const xcb_keycode_t code = codes[0];
        free(codes);
        const bool shifted = xcb_key_symbols_get_keysym(symbols, code, 0) != keysym
                             && xcb_key_symbols_get_keysym(symbols, code, 1) == keysym;
        return {code, shifted};
    }
};

Server &server()
{
    static Server s;
    return s;
}

namespace {
uint8_t buttonNumber(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton: return 3;
    case Qt::MiddleButton: return 2;
    default: return 1;
    }
}
} // namespace

bool available()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") && server().ok;
}

void settle(int ms)
{
    QTest::qWait(ms);
}

bool waitForKeyboardToLeave(quintptr window, int timeoutMs)
{
    const bool left = QTest::qWaitFor([window] {
        return !platform::isWindowInside(platform::keyboardFocusWindow(), platform::WindowHandle(window));
    }, timeoutMs);
    // The new window has the keyboard; its first paint is let through too.
    settle(100);
    return left;
}

QPoint screenPoint(const QWidget *widget, QPoint where)
{
    if (where == QPoint(-1, -1))
        where = widget->rect().center();
    // Where the server shows the window, as a person sees it: Qt hears of a
    // window manager's placement late, and a frameless window under openbox
    // can stay at 0,0 in Qt's view while it is shown elsewhere.
    const QWidget *top = widget->window();
    if (server().ok && top->internalWinId() && top->devicePixelRatio() == 1.0)
        return velmora::test::screenOrigin(top->internalWinId()) + widget->mapTo(top, where);
    return widget->mapToGlobal(where);
}

void moveTo(QPoint global)
{
    server().fake(XCB_MOTION_NOTIFY, 0, global.x(), global.y());
    settle(30);
}

void press(Qt::MouseButton button)
{
    server().fake(XCB_BUTTON_PRESS, buttonNumber(button));
    settle(30);
}

void release(Qt::MouseButton button)
{
    server().fake(XCB_BUTTON_RELEASE, buttonNumber(button));
    settle();
}

void clickAt(QPoint global, Qt::MouseButton button)
{
    moveTo(global);
    press(button);
    release(button);
}

void click(const QWidget *widget, Qt::MouseButton button, QPoint where)
{
    clickAt(screenPoint(widget, where), button);
}

void drag(QPoint from, QPoint to, Qt::MouseButton button, Qt::KeyboardModifiers held)
{
    QList<xcb_keycode_t> keys;
    if (held & Qt::ControlModifier)
        keys << server().keyOf(XK_Control_L).first;
    if (held & Qt::ShiftModifier)
        keys << server().keyOf(XK_Shift_L).first;
    moveTo(from);
    for (xcb_keycode_t k : keys)
        server().fake(XCB_KEY_PRESS, k);
    press(button);
    const int steps = 8;
    for (int i = 1; i <= steps; ++i)
        moveTo(from + (to - from) * i / steps);
    release(button);
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
        server().fake(XCB_KEY_RELEASE, *it);
}

void key(unsigned keysym, Qt::KeyboardModifiers modifiers)
{
    const auto [code, needsShift] = server().keyOf(keysym);
    QList<xcb_keycode_t> held;
    if (modifiers & Qt::ControlModifier)
        held << server().keyOf(XK_Control_L).first;
    if ((modifiers & Qt::ShiftModifier) || needsShift)
        held << server().keyOf(XK_Shift_L).first;
    if (modifiers & Qt::AltModifier)
        held << server().keyOf(XK_Alt_L).first;
    for (xcb_keycode_t modifier : held)
        server().fake(XCB_KEY_PRESS, modifier);
    server().fake(XCB_KEY_PRESS, code);
    server().fake(XCB_KEY_RELEASE, code);
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        server().fake(XCB_KEY_RELEASE, *it);
    settle(30);
}

namespace {
// A key code the keyboard map leaves empty, for characters no key has.
xcb_keycode_t spareKeycode()
{
    static xcb_keycode_t spare = [] {
        const xcb_setup_t *setup = xcb_get_setup(server().connection);
        for (int code = setup->max_keycode; code >= setup->min_keycode; --code) {
            if (xcb_key_symbols_get_keysym(server().symbols, xcb_keycode_t(code), 0) == XCB_NO_SYMBOL
                && xcb_key_symbols_get_keysym(server().symbols, xcb_keycode_t(code), 1) == XCB_NO_SYMBOL)
                return xcb_keycode_t(code);
        }
        qFatal("no spare key code for typing");
        return xcb_keycode_t(0);
    }();
    return spare;
}

// A character no key has (汉字): the spare key given its Unicode keysym, then pressed.
void typeUnicode(char32_t c)
{
    const xcb_keycode_t code = spareKeycode();
    const xcb_keysym_t syms[2] = {xcb_keysym_t(0x01000000u | c), xcb_keysym_t(0x01000000u | c)};
    xcb_change_keyboard_mapping(server().connection, 1, code, 2, syms);
    free(xcb_get_input_focus_reply(server().connection, xcb_get_input_focus(server().connection), nullptr));
    settle(120); // every client reads the new map before the key comes
    server().fake(XCB_KEY_PRESS, code);
    server().fake(XCB_KEY_RELEASE, code);
    settle(120);
}
} // namespace

void type(const QString &text)
{
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x20 || c == 0x7f)
            qFatal("type() takes printable characters only");
        // Printable Latin-1 keysyms are the characters' own codes.
        if (c <= 0x7e)
            key(unsigned(c));
        else
            typeUnicode(c);
    }
    settle();
}

void shot(const QString &name)
{
    const QString folder = qEnvironmentVariable("VELMORA_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

bool isViewable(quintptr window)
{
    xcb_connection_t *c = server().connection;
    xcb_get_window_attributes_reply_t *reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, xcb_window_t(window)), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    free(reply);
    return viewable;
}

QList<QRect> popupsOnScreen()
{
    xcb_connection_t *c = server().connection;
    QList<QRect> popups;
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, server().root), nullptr);
    if (!tree)
        return popups;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        xcb_get_window_attributes_reply_t *attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
        const bool popup = attributes && attributes->override_redirect && attributes->map_state == XCB_MAP_STATE_VIEWABLE
                           && attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
        free(attributes);
        if (!popup)
            continue;
        xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr);
        if (geometry && geometry->width > 1 && geometry->height > 1)
            popups << QRect(geometry->x, geometry->y, geometry->width, geometry->height);
        free(geometry);
    }
    free(tree);
    return popups;
}

QRect newMenu(const QList<QRect> &before)
{
    for (const QRect &r : popupsOnScreen()) {
        if (!before.contains(r) && r.width() > 40 && r.height() > 40)
            return r;
    }
    return QRect();
}

void restore(quintptr window)
{
    const QString id = QString::number(window);
    const QStringList arguments = windowManagerRunning() ? QStringList{QStringLiteral("windowactivate"), id}
                                                         : QStringList{QStringLiteral("windowmap"), id};
    QProcess::execute(QStringLiteral("xdotool"), arguments);
    settle(200);
}

} // namespace velmora::test::xinput

namespace velmora::test {

bool windowManagerRunning()
{
    xinput::Server &s = xinput::server();
    if (!s.ok)
        return false;
    static const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(s.connection, xcb_intern_atom(s.connection, 1, sizeof name - 1, name), nullptr);
    if (!atom)
        return false;
    xcb_get_property_reply_t *property = xcb_get_property_reply(
        s.connection, xcb_get_property(s.connection, 0, s.root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool running = property && xcb_get_property_value_length(property) == 4;
    free(property);
    free(atom);
    return running;
}

QPoint screenOrigin(quintptr window)
{
    xinput::Server &s = xinput::server();
    if (!s.ok)
        return {};
    xcb_translate_coordinates_reply_t *reply = xcb_translate_coordinates_reply(
        s.connection, xcb_translate_coordinates(s.connection, xcb_window_t(window), s.root, 0, 0), nullptr);
    const QPoint origin = reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint();
    free(reply);
    return origin;
}

QList<int> frameExtents(quintptr window)
{
    xinput::Server &s = xinput::server();
    QList<int> extents;
    if (!s.ok)
        return extents;
    static const char name[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(s.connection, xcb_intern_atom(s.connection, 1, sizeof name - 1, name), nullptr);
    if (!atom || atom->atom == XCB_ATOM_NONE) {
        free(atom);
        return extents;
    }
    xcb_get_property_reply_t *property = xcb_get_property_reply(
        s.connection, xcb_get_property(s.connection, 0, xcb_window_t(window), atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    if (property && xcb_get_property_value_length(property) == 16) {
        const auto *values = static_cast<const quint32 *>(xcb_get_property_value(property));
        for (int i = 0; i < 4; ++i)
            extents << int(values[i]);
    }
    free(property);
    free(atom);
    return extents;
}

bool isDrawnAs(QPoint global, const QColor &colour)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    // The root window's pixels: what is on the screen, of every program.
    const QImage image = screen->grabWindow(0, global.x(), global.y(), 1, 1).toImage();
    return !image.isNull() && image.pixelColor(0, 0).rgb() == colour.rgb();
}

} // namespace velmora::test
