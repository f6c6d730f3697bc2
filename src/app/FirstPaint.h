#pragma once
// What happens once a window's first paint has gone out: the rest of the
// start-up, and (with VELMORA_REPORT_FIRST_PAINT set) a line
// "first-paint <microseconds since the epoch>" on stdout for the benchmarks.
// Header-only, so that the bare Qt program the benchmarks compare with
// measures itself with the very same code.
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <functional>
#include <utility>

namespace velmora {

// Runs `then` once, in the event loop's turn right after `window` first
// painted (the paint is on screen by then). Calls made in turn run in order.
inline void afterFirstPaint(QWidget *window, std::function<void()> then)
{
    class Watch : public QObject {
    public:
        Watch(QWidget *window, std::function<void()> then) : QObject(window), m_then(std::move(then)) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && !m_seen) {
                m_seen = true;
                QTimer::singleShot(0, this, [this] {
                    m_then();
                    deleteLater();
                });
            }
            return false;
        }

    private:
        std::function<void()> m_then;
        bool m_seen = false;
    };
    window->installEventFilter(new Watch(window, std::move(then)));
}

inline void reportFirstPaint(QWidget *window)
{
    if (!qEnvironmentVariableIsSet("VELMORA_REPORT_FIRST_PAINT"))
        return;
    afterFirstPaint(window, [] {
        const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::system_clock::now().time_since_epoch());
        std::printf("first-paint %lld\n", static_cast<long long>(now.count()));
        std::fflush(stdout);
    });
}

} // namespace velmora
