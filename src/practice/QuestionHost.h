#pragma once
// Runs one question program at a time inside a panel of ours: start it, wait
// for the window handle it writes into its row, embed that window, and close
// the program again. Shared by the practice viewer and the exam window.
#include "practice/logic/PollingWait.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

class QWidget;

namespace velmora::data {
class Bank;
}

namespace velmora::practice {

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
        Busy,          // a load or close is already running; nothing was done
        Cancelled,     // closeCurrent() or destruction ended the wait
    };
    Q_ENUM(Outcome)

    static constexpr int kDefaultWaitBoundMs = 20000;
    static constexpr int kDefaultCloseGraceMs = 3000;
    static constexpr int kPollIntervalMs = 10;

    // `panel` receives the window at 0,0 with `size`; `showFlag` is passed to
    // the program's start (0 hidden in practice, 5 shown in the exam).
    QuestionHost(velmora::data::Bank &bank, QWidget *panel, QSize size, int showFlag, QObject *parent = nullptr);
    // Hides the window and asks its program to close; a program that has not
    // ended after the grace period is killed later, without blocking here.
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

    // Closes the current program, then starts question `th`'s and embeds its
    // window. Keeps the event loop running while it waits; a call while one
    // runs returns Busy at once.
    Outcome load(const QString &th);
    // Asks the current program to close, waits (event loop running) up to the
    // grace period, kills it if it is still there, then removes its window.
    // During a load's wait it cancels that load instead.
    void closeCurrent();
    // Gives keyboard focus to the embedded window. (A click into it does so too.)
    bool focusQuestion();

    bool busy() const { return m_busy; }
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
    void embedded(const QString &th);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Outcome fail(Outcome outcome, const QString &message);
    // Returns false when this object was destroyed during the wait.
    bool closeAndWait();
    void forget();

    velmora::data::Bank &m_bank;
    QPointer<QWidget> m_panel;
    QSize m_size;
    int m_showFlag;
    QString m_programFolder;
    int m_waitBoundMs;
    int m_closeGraceMs = kDefaultCloseGraceMs;
    bool m_clearAfterEmbed = false;

    bool m_busy = false;
    bool m_loading = false; // m_wait is waiting for a handle (not for a close)
    bool m_cancelRequested = false; // closeCurrent() arrived while a load was closing
    PollingWait m_wait;
    QPointer<QWidget> m_container;
    quintptr m_hwndnotepad = 0;
    quintptr m_aa = 0;
    qint64 m_programPid = 0; // the process we started
    qint64 m_windowPid = 0;  // the window's own process, when it says so
    QString m_th;
    QString m_lastMessage;
};

} // namespace velmora::practice
