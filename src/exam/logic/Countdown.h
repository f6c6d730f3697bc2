#pragma once
// The exam's countdown in whole minutes, computed from a monotonic clock
// taken at the start: a stalled user interface cannot stretch the exam.
#include <QtGlobal>
#include <functional>

namespace velmora::exam {

class Countdown {
public:
    // Milliseconds from any fixed origin; never goes back.
    using Clock = std::function<qint64()>;
    static Clock monotonicClock();

    Countdown(int minutes, qint64 minuteMs, Clock clock = monotonicClock());

    // An exam that goes on after a crash starts with this much time used.
    void setAlreadyElapsed(qint64 ms);
    // Starting a running countdown does not restart its minute.
    void start();
    // Stopped for good: no further minutes pass.
    void stop();
    bool running() const { return m_running; }
    bool started() const { return m_started; }

    // Whole minutes passed since start (frozen once stopped), at most `minutes`.
    int elapsedMinutes() const;
    int remainingMinutes() const { return m_minutes - elapsedMinutes(); }
    bool expired() const { return elapsedMinutes() >= m_minutes; }
    // Milliseconds until the next whole minute is reached (0 when expired).
    qint64 msToNextMinute() const;
    // Time used, including what was used before a crash (frozen once stopped).
    qint64 elapsedMs() const;

    int minutes() const { return m_minutes; }
    qint64 minuteMs() const { return m_minuteMs; }

private:
    int m_minutes;
    qint64 m_minuteMs;
    Clock m_clock;
    qint64 m_start = 0;
    qint64 m_before = 0;
    qint64 m_stoppedAt = 0;
    bool m_started = false;
    bool m_running = false;
};

} // namespace velmora::exam
