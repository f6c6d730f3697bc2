#pragma once
// Runs one question program at a time inside a panel of ours: start it, wait
// for the window handle it writes into its row, embed that window, and close
// the program again. Shared by the practice viewer and the exam window.
// Nothing here blocks: start() and closeCurrent() return at once, a timer
// polls the program and the bank, and finished() reports how a start ended.
#include <QDeadlineTimer>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QTimer>

class QWidget;

namespace velmora::data {
class Bank;
}

namespace velmora::host {

class QuestionHost : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Embedded,      // the program's window is in the panel
        LaunchFailed,  // no program file, or it could not be started
        NoHandle,      // the bound passed, or the program ended, before a handle came
        BadHandle,     // `jc` held no number, or no window of that number exists
        ForeignWindow, // the window belongs to another process (or to us)
        DatabaseError, // the row could not be read or written
        Busy,          // start() refused: another start runs (never sent by finished())
        Cancelled,     // closeCurrent() ended the start
    };
    Q_ENUM(Outcome)

    static constexpr int kDefaultWaitBoundMs = 20000;
    static constexpr int kDefaultCloseGraceMs = 3000;
    static constexpr int kPollIntervalMs = 5;
    static constexpr int kClosePollIntervalMs = 2;

    // `panel` receives the window at 0,0 with `size`; `showFlag` is passed to
    // the program's start (0 hidden in practice, 5 shown in the exam).
    QuestionHost(velmora::data::Bank &bank, QWidget *panel, QSize size, int showFlag, QObject *parent = nullptr);
    // Hides the window and asks its program to close; a program that has not
    // ended after the grace period is killed later. Emits nothing.
    ~QuestionHost() override;

    // The folder that holds crvq/ (the program folder).
    void setProgramFolder(const QString &folder);
    QString programFolder() const { return m_programFolder; }

    static void setDefaultWaitBound(int ms);
    static int defaultWaitBound();
    void setWaitBound(int ms) { m_waitBoundMs = ms; }
    int waitBound() const { return m_waitBoundMs; }
    void setCloseGrace(int ms) { m_closeGraceMs = ms; }
    int closeGrace() const { return m_closeGraceMs; }
    // Empty the row's `jc` again once the window is embedded (practice does,
    // the exam leaves it). Off by default.
    void setClearHandleAfterEmbed(bool clear) { m_clearAfterEmbed = clear; }
    // Give the window's container a native window of its own before the
    // program's window goes in: the window is then clipped to the panel and
    // stays below native siblings of the panel (the exam's toolbar). Off by
    // default.
    void setNativeContainer(bool native) { m_nativeContainer = native; }

    // Closes the current program, then starts question `th`'s and embeds its
    // window; finished() follows (possibly before this returns, when the
    // start fails at once). False, with nothing done, while another start runs.
    bool start(const QString &th);
    // Asks the current program to close and kills it if it is still there
    // after the grace period; busy() until it has gone. During a start it
    // cancels the start instead (finished(Cancelled)).
    void closeCurrent();
    // Gives keyboard focus to the embedded window. (A click into it does so too.)
    bool focusQuestion();

    // A start or a close is running. The one guard of a question switch.
    bool busy() const { return m_phase != Phase::Idle; }
    bool hasQuestion() const { return m_container != nullptr; }
    // The embedded window, kept twice as the callers name it: to embed / to close.
    quintptr hwndnotepad() const { return m_hwndnotepad; }
    quintptr aa() const { return m_aa; }
    qint64 programPid() const { return m_programPid; }
    QString currentQuestion() const { return m_th; }
    QWidget *container() const { return m_container; }
    // Readable reason of the last failure (empty after success).
    QString lastMessage() const { return m_lastMessage; }

signals:
    // A start has ended, whatever its outcome.
    void finished(velmora::host::QuestionHost::Outcome outcome);
    void embedded(const QString &th);
    // A close has ended: no program of ours is left.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Phase { Idle, Closing, Waiting };

    bool hasProgram() const { return m_container || m_programPid || m_aa; }
    void beginClose();
    bool closeHandled() const;
    void closeDone();
    void launchPending();
    void poll();
    void pollClose();
    void pollHandle();
    void embed(const QString &jc);
    void finish(Outcome outcome, const QString &message = {});
    // A failure after the program started: nothing will ever embed it.
    void abandon(Outcome outcome, const QString &message);
    // Tells the embedded program its place on the screen.
    void tellPlace();
    void forget();

    velmora::data::Bank &m_bank;
    QPointer<QWidget> m_panel;
    QSize m_size;
    int m_showFlag;
    QString m_programFolder;
    int m_waitBoundMs;
    int m_closeGraceMs = kDefaultCloseGraceMs;
    bool m_clearAfterEmbed = false;
    bool m_nativeContainer = false;

    Phase m_phase = Phase::Idle;
    bool m_startPending = false; // a start waits for the close to end
    QString m_pendingTh;
    QTimer m_poll;
    QDeadlineTimer m_deadline;
    bool m_killed = false;       // the closing program was killed
    QString m_closingTh;         // the question whose program is closing

    QPointer<QWidget> m_container;
    quintptr m_hwndnotepad = 0;
    quintptr m_aa = 0;
    qint64 m_programPid = 0; // the process we started
    qint64 m_windowPid = 0;  // the window's own process, when it says so
    bool m_questionHadKeyboard = false; // when our window was last left
    QString m_th;
    QString m_lastMessage;
};

} // namespace velmora::host
