/*
 * Measures exam time against an injected millisecond clock. start records the origin once, stop
 * freezes the reading, and elapsedMs adds the time used before a crash. Minute values come from
 * integer division by the minute length, capped at the exam's minutes.
 */
#include "exam/logic/Countdown.h"

#include <QElapsedTimer>
#include <algorithm>
#include <memory>

namespace velmora::exam {

Countdown::Clock Countdown::monotonicClock()
{
    // The shared pointer lets every copy of the returned function read the same timer, whose
    // origin is the moment monotonicClock was called.
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return timer->elapsed(); };
}

Countdown::Countdown(int minutes, qint64 minuteMs, Clock clock)
    : m_minutes(minutes), m_minuteMs(std::max<qint64>(1, minuteMs)), m_clock(std::move(clock))
{
}

void Countdown::setAlreadyElapsed(qint64 ms)
{
    // Ignored once started; clamped to the whole exam, e.g. 50 minutes of 60000 ms caps it at
    // 3000000.
    if (!m_started)
        m_before = std::clamp<qint64>(ms, 0, m_minutes * m_minuteMs);
}

void Countdown::start()
{
    if (m_started)
        return;
    m_started = true;
    m_running = true;
    m_start = m_clock();
}

void Countdown::stop()
{
    if (!m_running)
        return;
    m_stoppedAt = m_clock();
    m_running = false;
}

qint64 Countdown::elapsedMs() const
{
    if (!m_started)
        return m_before;
    const qint64 now = m_running ? m_clock() : m_stoppedAt;
    // The max keeps a clock reading earlier than the start from reducing the time used.
    return m_before + std::max<qint64>(0, now - m_start);
}

int Countdown::elapsedMinutes() const
{
    const qint64 whole = elapsedMs() / m_minuteMs;
    // E.g. 150000 ms with 60000 ms minutes gives 2.
    return static_cast<int>(std::min<qint64>(whole, m_minutes));
}

qint64 Countdown::msToNextMinute() const
{
    if (expired())
        return 0;
    // E.g. 150000 ms used gives 60000 - 30000 = 30000; exactly on a minute boundary this gives a
    // full minute, not 0.
    return m_minuteMs - elapsedMs() % m_minuteMs;
}

} // namespace velmora::exam
