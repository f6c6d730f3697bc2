#pragma once
// Start-up timing for the benchmarks: with VELMORA_REPORT_FIRST_PAINT set,
// prints "first-paint <microseconds since the epoch>" on stdout once the
// window's first paint has gone out. Header-only, so that the bare Qt program
// the benchmarks compare with measures itself with the very same code.
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace velmora {

inline void reportFirstPaint(QWidget *window)
{
    if (!qEnvironmentVariableIsSet("VELMORA_REPORT_FIRST_PAINT"))
        return;
    class Watch : public QObject {
    public:
        using QObject::QObject;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && !m_seen) {
                m_seen = true;
                // The paint is flushed to the window before the next event.
                QTimer::singleShot(0, this, [this] {
                    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::system_clock::now().time_since_epoch());
                    std::printf("first-paint %lld\n", static_cast<long long>(now.count()));
                    std::fflush(stdout);
                    deleteLater();
                });
            }
            return false;
        }

    private:
        bool m_seen = false;
    };
    window->installEventFilter(new Watch(window));
}

} // namespace velmora
