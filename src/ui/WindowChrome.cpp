/*
 * Gives frameless windows their movement and placement: an event filter turns presses on a chosen
 * widget into moves of its window, and free functions place, centre, re-show or minimise top-level
 * windows. Clamping to a screen goes through placeWithin. The filter is parented to the area it
 * watches, so it is deleted along with it.
 */
#include "ui/WindowChrome.h"

#include "platform/Platform.h"
#include "ui/logic/Placement.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace velmora::ui {

namespace {
class DragFilter : public QObject {
public:
    explicit DragFilter(QWidget *area)
        : QObject(area) {}

protected:
    // Events are swallowed only when they belong to a drag, so everything else still reaches the
    // area. A left press that the platform accepts as a system move leaves m_dragging false, so
    // the later move and release events pass through.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *area = static_cast<QWidget *>(watched);
        QWidget *window = area->window();
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // The window manager moves it where it can; otherwise we follow the
            // pointer. Its move ends on the left button's release only, so a
            // drag with another button is always ours.
            if (mouse->button() == Qt::LeftButton && window->windowHandle()
                && window->windowHandle()->startSystemMove()) {
                m_dragging = false;
                return true;
            }
            m_dragging = true;
            // This is the grab point relative to the frame's top-left. Pressed at (500, 300) with
            // the frame at (400, 250), the offset is (100, 50), and the pointer at (520, 310) then
            // moves the window to (420, 260).
            m_offset = mouse->globalPosition().toPoint() - window->frameGeometry().topLeft();
            return true;
        }
        case QEvent::MouseMove:
            if (m_dragging) {
                auto *mouse = static_cast<QMouseEvent *>(event);
                window->move(mouse->globalPosition().toPoint() - m_offset);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (m_dragging) {
                m_dragging = false;
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool m_dragging = false;
    QPoint m_offset;
};
} // namespace

void makeDragArea(QWidget *area)
{
    area->installEventFilter(new DragFilter(area));
}

void placeOnScreen(QWidget *window, const QPoint &wanted)
{
    const QRect place(wanted, window->size());
    // The screen holding the window's centre is preferred, then the one under its wanted corner,
    // then the primary. With no screen at all, the window goes to `wanted` unclamped.
    const QScreen *screen = QGuiApplication::screenAt(place.center());
    if (!screen)
        screen = QGuiApplication::screenAt(wanted);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    window->move(screen ? placeWithin(place, screen->availableGeometry()) : wanted);
}

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window->move(placeWithin(QRect(area.center() - window->rect().center(), window->size()), area));
}

void showAgain(QWidget *window)
{
    // Hidden while minimised, a window keeps that state and would be mapped
    // minimised again.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    if (window->internalWinId())
        platform::clearStartMinimized(window->internalWinId());
    window->show();
    window->raise();
    window->activateWindow();
}

void minimizeApplication()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible() && window->isWindow())
            window->showMinimized();
    }
}

} // namespace velmora::ui
