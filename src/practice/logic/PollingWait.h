#pragma once
// Waiting for something outside our process without blocking the event loop:
// a check is called at a short interval while a local event loop keeps the
// windows painting and timers running, until it succeeds, a bound passes, or
// the wait is cancelled.
#include <functional>
#include <memory>

namespace velmora::practice {

class PollingWait {
public:
    enum class Result { Done, TimedOut, Cancelled };

    PollingWait();
    // Cancels a wait still running; that run() returns Cancelled.
    ~PollingWait();
    PollingWait(const PollingWait &) = delete;
    PollingWait &operator=(const PollingWait &) = delete;

    // Calls `check` at once, then every `intervalMs`, until it returns true
    // (Done), `boundMs` have passed (TimedOut) or cancel() is called.
    // The object may be destroyed while run() is waiting.
    Result run(const std::function<bool()> &check, int boundMs, int intervalMs = 10);
    void cancel();
    bool isRunning() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace velmora::practice
