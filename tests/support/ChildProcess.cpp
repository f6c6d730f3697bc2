/*
 * Runs the test executable again as a child under --child <role>, optionally through a wrapper
 * command, and collects the child's stdout as lines. Child keeps any partial line in m_pending
 * until a newline completes it, then hands back a ChildResult once the process ends or is killed.
 * On the child side, childRole reads the role and childSay prints lines. Message boxes cross the
 * pipe as tab-separated lines with escaped text, which childMessages splits and unescapes under
 * the most recent step line.
 */
#include "ChildProcess.h"

#include "platform/Platform.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace velmora::test {

namespace {
QString escaped(QString text)
{
    // Backslashes are doubled first; doing it later would double the backslashes added by the
    // other replacements. For example, a newline between a and b becomes a\nb on a single line.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return text;
}

QString unescaped(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\') || i + 1 == text.size()) {
            plain += text[i];
            continue;
        }
        const QChar next = text[++i];
        plain += next == QLatin1Char('n') ? QChar(u'\n')
                 : next == QLatin1Char('r') ? QChar(u'\r')
                 : next == QLatin1Char('t') ? QChar(u'\t')
                                            : next;
    }
    return plain;
}
} // namespace

bool childRole(int argc, char **argv, QString *role, QStringList *arguments)
{
    // Needs at least the program, --child and a role. The arguments are decoded from the local
    // 8-bit encoding.
    if (argc < 3 || qstrcmp(argv[1], "--child") != 0)
        return false;
    *role = QString::fromLocal8Bit(argv[2]);
    arguments->clear();
    for (int i = 3; i < argc; ++i)
        arguments->append(QString::fromLocal8Bit(argv[i]));
    return true;
}

void childSay(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    // Flushed at once, because stdout to a pipe is buffered and the parent reads it line by line.
    std::fflush(stdout);
}

void childReportMessages()
{
    using velmora::ui::MessageBox;
    MessageBox::setRecording(true);
    MessageBox::setRecordHook([](MessageBox::Kind kind, const QString &text) {
        const char *name = kind == MessageBox::Kind::Error     ? "error"
                           : kind == MessageBox::Kind::Warning ? "warning"
                                                               : "info";
        childSay(QStringLiteral("msg\t%1\t%2").arg(QLatin1String(name), escaped(text)));
        // The record is drained after each printed message, so it does not grow in a long-running
        // child.
        MessageBox::takeRecorded();
    });
}

QString ChildResult::describe() const
{
    QString text = QStringLiteral("started=%1 finished=%2 crashed=%3 exit=%4")
                       .arg(started)
                       .arg(finished)
                       .arg(crashed)
                       .arg(exitCode);
    if (!lines.isEmpty())
        text += QStringLiteral("\nstdout: ") + lines.join(QStringLiteral("\n        "));
    if (!errors.trimmed().isEmpty())
        text += QStringLiteral("\nstderr: ") + errors.trimmed().right(2000);
    return text;
}

Child::Child(const QString &role, const QStringList &arguments, const QStringList &wrapper)
    : m_role(role), m_arguments(arguments), m_wrapper(wrapper)
{
}

Child::~Child()
{
    // A child still running is killed, so no process outlives its Child.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool Child::start(int boundMs)
{
    QStringList arguments{QStringLiteral("--child"), m_role};
    arguments += m_arguments;
    QString program = QCoreApplication::applicationFilePath();
    // A wrapper {A, B} runs A with the arguments B <self> --child <role> <args...>.
    if (!m_wrapper.isEmpty()) {
        arguments.prepend(program);
        arguments = m_wrapper.mid(1) + arguments;
        program = m_wrapper.first();
    }
    m_process.start(program, arguments);
    return m_process.waitForStarted(boundMs);
}

void Child::readLines()
{
    // Bytes after the last newline stay in m_pending until the rest of their line arrives.
    m_pending += m_process.readAllStandardOutput();
    int at;
    while ((at = m_pending.indexOf('\n')) >= 0) {
        m_lines << QString::fromUtf8(m_pending.left(at));
        m_pending.remove(0, at + 1);
    }
}

bool Child::waitForLine(const QString &line, int boundMs)
{
    QDeadlineTimer deadline(boundMs);
    // seen starts at 0, so a matching line read before this call also satisfies the wait.
    int seen = 0;
    for (;;) {
        readLines();
        for (; seen < m_lines.size(); ++seen) {
            if (m_lines.at(seen) == line)
                return true;
        }
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
            return false;
        // Waits in slices of 1 to 100 ms so the deadline and process state are checked often. For
        // example, 250 ms left means a 100 ms wait.
        m_process.waitForReadyRead(int(std::clamp<qint64>(deadline.remainingTime(), 1, 100)));
    }
}

ChildResult Child::result(bool finished)
{
    readLines();
    // A last line without a newline is still kept.
    if (!m_pending.isEmpty())
        m_lines << QString::fromUtf8(m_pending);
    m_pending.clear();
    ChildResult r;
    r.started = true;
    r.finished = finished;
    r.crashed = m_process.exitStatus() == QProcess::CrashExit;
    r.exitCode = m_process.exitCode();
    r.lines = m_lines;
    r.errors = QString::fromLocal8Bit(m_process.readAllStandardError());
    return r;
}

ChildResult Child::finish(int boundMs)
{
    QDeadlineTimer deadline(boundMs);
    while (m_process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        // Waits in slices of up to 200 ms and reads lines in between, so they collect as they
        // come.
        m_process.waitForFinished(int(std::clamp<qint64>(deadline.remainingTime(), 1, 200)));
        readLines();
    }
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
        // finished=false marks a child that was killed at the bound.
        return result(false);
    }
    return result(true);
}

ChildResult Child::kill()
{
    if (m_process.state() != QProcess::NotRunning) {
        velmora::platform::killProcess(m_process.processId());
        m_process.waitForFinished(5000);
    }
    // Returns finished=false even when the child had already ended by itself.
    return result(false);
}

ChildResult runChild(const QString &role, const QStringList &arguments, int boundMs, const QStringList &wrapper)
{
    Child child(role, arguments, wrapper);
    // After a failed start the result keeps started=false and exitCode -1, with QProcess's error
    // text in errors.
    if (!child.start()) {
        ChildResult r;
        r.errors = child.process().errorString();
        return r;
    }
    return child.finish(boundMs);
}

QList<ChildMessage> childMessages(const QStringList &lines)
{
    QList<ChildMessage> messages;
    QString step;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("step\t"))) {
            step = line.mid(5);
        } else if (line.startsWith(QLatin1String("msg\t"))) {
            // The kind lies between the first two tabs. For example, "msg\twarning\tx" gives kind
            // warning and text x. Messages that come before any step line get an empty step.
            const int tab = line.indexOf(QLatin1Char('\t'), 4);
            messages.append(ChildMessage{step, line.mid(4, tab - 4), unescaped(line.mid(tab + 1))});
        }
    }
    return messages;
}

} // namespace velmora::test
