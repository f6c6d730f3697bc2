/*
 * Polls platform::isProcessAlive every 250 ms for the followed pid and emits ended() once when it
 * is gone.
 */
#include "host/ProgramWatch.h"

#include "platform/Platform.h"

namespace velmora::host {

ProgramWatch::ProgramWatch(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &ProgramWatch::check);
}

void ProgramWatch::follow(qint64 pid)
{
    m_pid = pid;
    if (m_pid)
        m_timer.start();
    else
        m_timer.stop();
}

void ProgramWatch::stop()
{
    follow(0);
}

void ProgramWatch::check()
{
    if (!m_pid || platform::isProcessAlive(m_pid))
        return;
    // Stopped before the signal, so a slot that calls follow() for a new pid keeps its timer
    // running.
    stop();
    emit ended();
}

} // namespace velmora::host
