#pragma once
// Tells when the program of an embedded question has ended by itself
// (crashed, or closed on its own): its window is then gone from our panel
// and nothing else would say so.
#include <QObject>
#include <QTimer>

namespace velmora::host {

class ProgramWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 250;

    explicit ProgramWatch(QObject *parent = nullptr);

    // Follows `pid` (0: nothing to follow) until it ends or stop() is called.
    void follow(qint64 pid);
    void stop();

signals:
    // Once per follow(): the program is gone.
    void ended();

private:
    void check();

    qint64 m_pid = 0;
    QTimer m_timer;
};

} // namespace velmora::host
