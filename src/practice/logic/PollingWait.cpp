/*
 * Polls a caller's check from a local event loop driven by a precise timer, and ends on success,
 * an expired deadline or cancel(). The loop pointer and the cancel flag live in a shared State
 * that run() also holds. The destructor can therefore quit a running loop, and run() can still
 * finish after its PollingWait is gone.
 */
#include "practice/logic/PollingWait.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

namespace velmora::practice {

struct PollingWait::State {
    QPointer<QEventLoop> loop;
    bool cancelled = false;
};

PollingWait::PollingWait() : m_state(std::make_shared<State>()) {}

PollingWait::~PollingWait()
{
    cancel();
}

bool PollingWait::isRunning() const
{
    return !m_state->loop.isNull();
}

void PollingWait::cancel()
{
    m_state->cancelled = true;
    if (m_state->loop)
        m_state->loop->quit();
}

PollingWait::Result PollingWait::run(const std::function<bool()> &check, int boundMs, int intervalMs)
{
    // Our own reference: the owner may go away while the loop runs.
    const std::shared_ptr<State> state = m_state;
    state->cancelled = false;
    if (check())
        return Result::Done;

    // A negative bound becomes 0, a deadline that has already expired: one failed check on the
    // first tick then gives TimedOut.
    const QDeadlineTimer deadline(boundMs < 0 ? 0 : boundMs);
    Result result = Result::TimedOut;
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(intervalMs < 1 ? 1 : intervalMs);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (state->cancelled)
            return;
        // The deadline is tested only after a failed check, so a check that succeeds on a tick
        // past the bound still gives Done.
        if (check()) {
            result = Result::Done;
            loop.quit();
        } else if (deadline.hasExpired()) {
            result = Result::TimedOut;
            loop.quit();
        }
    });
    state->loop = &loop;
    timer.start();
    // A cancel() made during the first check has already set the flag. exec() is then skipped and
    // Cancelled returned.
    if (!state->cancelled)
        loop.exec();
    timer.stop();
    state->loop = nullptr;
    return state->cancelled ? Result::Cancelled : result;
}

} // namespace velmora::practice
