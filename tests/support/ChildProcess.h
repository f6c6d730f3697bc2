#pragma once
// A test executable that runs itself again as a separate process in a named
// role: `<self> --child <role> <args...>`. Faults then hit a real process,
// one that can be killed at any moment, run as another user, or die on its
// own, while the test itself stays alive to look at what it left behind.
//
// A child talks to its test through stdout, one line per fact:
//   "begin"  the interesting part starts now
//   "done"   it finished
//   "msg\t<kind>\t<text>"  a message box the screens showed (recorded)
//   "step\t<name>"          a named step of a tour begins
// Every wait on a child is bounded; a child that outlives it is killed.
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace velmora::test {

// When this process was started as a child: true, with its role and arguments.
bool childRole(int argc, char **argv, QString *role, QStringList *arguments);

// Prints one line to stdout at once (children only).
void childSay(const QString &line);
// Records every message box from now on and prints it as a "msg" line.
void childReportMessages();

struct ChildResult {
    bool started = false;
    bool finished = false; // ended by itself within the bound
    bool crashed = false;  // ended by a signal
    int exitCode = -1;
    QStringList lines;     // stdout
    QString errors;        // stderr
    QString describe() const;
};

class Child {
public:
    // `wrapper` runs the child through another program (e.g. setpriv ...).
    explicit Child(const QString &role, const QStringList &arguments = {}, const QStringList &wrapper = {});
    ~Child();

    bool start(int boundMs = 10000);
    // Reads stdout until a line equal to `line` came, within `boundMs`.
    bool waitForLine(const QString &line, int boundMs);
    // Waits for the end, within `boundMs`; kills the child when it is exceeded.
    ChildResult finish(int boundMs);
    // SIGKILL now, then reaps it.
    ChildResult kill();
    QProcess &process() { return m_process; }

private:
    void readLines();
    ChildResult result(bool finished);

    QString m_role;
    QStringList m_arguments;
    QStringList m_wrapper;
    QProcess m_process;
    QStringList m_lines;
    QByteArray m_pending;
};

// Runs a child to its end (bounded).
ChildResult runChild(const QString &role, const QStringList &arguments, int boundMs,
                     const QStringList &wrapper = {});

// A message box a child showed, under the tour step it came in.
struct ChildMessage {
    QString step;
    QString kind; // info, warning, error
    QString text;
};
QList<ChildMessage> childMessages(const QStringList &lines);

} // namespace velmora::test
