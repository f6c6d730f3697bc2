#include "host/QuestionHost.h"

#include "data/Bank.h"
#include "data/QuestionProgramData.h"
#include "platform/Platform.h"
#include "practice/logic/QuestionProgram.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace velmora::host {

namespace {

int g_defaultWaitBoundMs = QuestionHost::kDefaultWaitBoundMs;

namespace platform = velmora::platform;

bool anyAlive(qint64 a, qint64 b)
{
    return platform::isProcessAlive(a) || platform::isProcessAlive(b);
}

void killBoth(qint64 a, qint64 b)
{
    if (platform::isProcessAlive(a))
        platform::killProcess(a);
    if (b != a && platform::isProcessAlive(b))
        platform::killProcess(b);
}

// Ends programs we no longer wait for: gives them the grace period to close
// by themselves, then kills them. Lives on the application, not on the host,
// so that a closing window need not wait for its question program.
class ProgramReaper : public QObject {
public:
    ProgramReaper(qint64 pid, qint64 windowPid, int graceMs)
        : QObject(QCoreApplication::instance()), m_pid(pid), m_windowPid(windowPid), m_deadline(graceMs)
    {
        m_timer.setInterval(50);
        connect(&m_timer, &QTimer::timeout, this, &ProgramReaper::tick);
        m_timer.start();
    }

private:
    void tick()
    {
        if (!anyAlive(m_pid, m_windowPid)) {
            finish();
        } else if (!m_killed && m_deadline.hasExpired()) {
            killBoth(m_pid, m_windowPid);
            m_killed = true;
            m_deadline.setRemainingTime(2000);
        } else if (m_killed && m_deadline.hasExpired()) {
            finish();
        }
    }
    void finish()
    {
        m_timer.stop();
        deleteLater();
    }

    qint64 m_pid;
    qint64 m_windowPid;
    QDeadlineTimer m_deadline;
    QTimer m_timer;
    bool m_killed = false;
};

// True when `window` is one of our own windows or lies inside one.
bool isOwnWindow(quintptr window)
{
    const auto windows = QGuiApplication::allWindows();
    for (QWindow *own : windows) {
        if (!own->handle() || own->type() == Qt::ForeignWindow)
            continue;
        if (platform::isWindowInside(window, own->winId()))
            return true;
    }
    return false;
}

} // namespace

QuestionHost::QuestionHost(velmora::data::Bank &bank, QWidget *panel, QSize size, int showFlag, QObject *parent)
    : QObject(parent), m_bank(bank), m_panel(panel), m_size(size), m_showFlag(showFlag),
      m_waitBoundMs(g_defaultWaitBoundMs)
{
    m_poll.setInterval(kPollIntervalMs);
    connect(&m_poll, &QTimer::timeout, this, &QuestionHost::poll);
}

QuestionHost::~QuestionHost()
{
    m_poll.stop();
    if (m_aa) {
        platform::setFocusOnClick(m_aa, false);
        if (m_container)
            m_container->hide();
        platform::requestWindowClose(m_aa);
    }
    // Hidden above, so the window does not show up on the desktop by itself
    // while its program is still closing.
    delete m_container.data();
    if (anyAlive(m_programPid, m_windowPid))
        new ProgramReaper(m_programPid, m_windowPid, m_closeGraceMs);
}

void QuestionHost::setProgramFolder(const QString &folder)
{
    m_programFolder = folder;
}

void QuestionHost::setDefaultWaitBound(int ms)
{
    g_defaultWaitBoundMs = ms;
}

int QuestionHost::defaultWaitBound()
{
    return g_defaultWaitBoundMs;
}

bool QuestionHost::start(const QString &th)
{
    if (m_phase == Phase::Waiting || m_startPending) {
        m_lastMessage = tr("上一道试题还在打开中，请稍候。");
        return false;
    }
    m_lastMessage.clear();
    m_startPending = true;
    m_pendingTh = th;
    if (m_phase == Phase::Idle) {
        if (hasProgram())
            beginClose();
        else
            launchPending();
    }
    // While a close runs, the start follows it.
    return true;
}

void QuestionHost::closeCurrent()
{
    switch (m_phase) {
    case Phase::Waiting:
        m_poll.stop();
        abandon(Outcome::Cancelled, tr("已取消打开试题。"));
        break;
    case Phase::Closing:
        // The previous program goes on closing; nothing new starts after it.
        if (m_startPending) {
            m_startPending = false;
            m_pendingTh.clear();
            m_lastMessage = tr("已取消打开试题。");
            emit finished(Outcome::Cancelled);
        }
        break;
    case Phase::Idle:
        if (hasProgram())
            beginClose();
        break;
    }
}

void QuestionHost::beginClose()
{
    m_phase = Phase::Closing;
    m_killed = false;
    m_closingTh = m_th;
    if (m_aa) {
        platform::setFocusOnClick(m_aa, false);
        // The old question disappears at once, whatever its program does.
        if (m_container)
            m_container->hide();
        platform::requestWindowClose(m_aa);
    }
    m_deadline.setRemainingTime(m_closeGraceMs);
    // A program takes a close request in a few milliseconds; the next
    // question's start waits for that.
    m_poll.start(kClosePollIntervalMs);
    pollClose();
}

void QuestionHost::poll()
{
    if (m_phase == Phase::Closing)
        pollClose();
    else if (m_phase == Phase::Waiting)
        pollHandle();
    else
        m_poll.stop();
}

void QuestionHost::pollClose()
{
    const bool gone = (m_programPid || m_windowPid) ? !anyAlive(m_programPid, m_windowPid)
                                                    : !platform::windowExists(m_aa);
    if (gone) {
        closeDone();
    } else if (closeHandled() && m_startPending && m_pendingTh.trimmed() != m_closingTh) {
        // The program has handled the request; the next question's program
        // starts while this one ends (each writes only its own row). It is
        // still killed if it does not end within the grace period.
        if (!m_killed)
            new ProgramReaper(m_programPid, m_windowPid, int(std::max<qint64>(0, m_deadline.remainingTime())));
        closeDone();
    } else if (m_deadline.hasExpired() && !m_killed) {
        killBoth(m_programPid, m_windowPid);
        m_killed = true;
        // SIGKILL is delivered at once; the process may take a moment to go.
        m_deadline.setRemainingTime(2000);
    } else if (m_deadline.hasExpired()) {
        closeDone();
    }
}

// The program has taken the request and closed its window (as WM_CLOSE is
// handled by destroying it); what is left is its process ending.
bool QuestionHost::closeHandled() const
{
    return m_aa && !platform::windowExists(m_aa);
}

void QuestionHost::closeDone()
{
    m_poll.stop();
    forget();
    m_phase = Phase::Idle;
    if (m_startPending)
        launchPending();
    else
        emit closed();
}

void QuestionHost::launchPending()
{
    const QString th = std::exchange(m_pendingTh, QString());
    m_startPending = false;
    const QString program = practice::questionProgramPath(m_programFolder, th);
    if (program.isEmpty())
        return finish(Outcome::LaunchFailed, tr("调用试题失败！！！"));
    const QString number = th.trimmed();
    try {
        // A handle left by an earlier run must never be taken for the new one.
        velmora::data::clearHandle(m_bank, number);
    } catch (const velmora::data::DbError &error) {
        return finish(Outcome::DatabaseError, tr("读写题库失败：%1").arg(error.message()));
    }
    const platform::Launch launch = platform::startProgram(program.toStdString(), m_showFlag);
    if (!launch.ok())
        return finish(Outcome::LaunchFailed, tr("调用试题失败！！！"));
    m_programPid = launch.pid;
    m_th = number;
    m_phase = Phase::Waiting;
    m_deadline.setRemainingTime(m_waitBoundMs);
    m_poll.start(kPollIntervalMs);
    pollHandle();
}

void QuestionHost::pollHandle()
{
    QString jc;
    QString readError;
    bool programEnded = false;
    try {
        jc = velmora::data::readHandle(m_bank, m_th);
        if (jc.isEmpty() && !platform::isProcessAlive(m_programPid)) {
            // It may have written just before it went; one last read decides.
            programEnded = true;
            jc = velmora::data::readHandle(m_bank, m_th);
        }
    } catch (const velmora::data::DbError &error) {
        readError = error.message();
    }
    if (jc.isEmpty() && readError.isEmpty() && !programEnded && !m_deadline.hasExpired())
        return;
    m_poll.stop();

    if (!readError.isEmpty())
        return abandon(Outcome::DatabaseError, tr("读写题库失败：%1").arg(readError));
    if (jc.isEmpty()) {
        if (programEnded)
            return abandon(Outcome::NoHandle, tr("试题程序已退出，没有打开试题窗口。"));
        return abandon(Outcome::NoHandle,
                       tr("试题程序在%1秒内没有打开试题窗口，请重试。").arg((m_waitBoundMs + 999) / 1000));
    }
    embed(jc);
}

void QuestionHost::embed(const QString &jc)
{
    const std::optional<quint64> handle = practice::parseWindowHandle(jc);
    if (!handle || !platform::windowExists(*handle))
        return abandon(Outcome::BadHandle, tr("试题程序给出的窗口无效：%1").arg(jc.left(40)));

    const qint64 windowPid = platform::windowProcessId(*handle);
    // Window ids are reused: a number can name an unrelated window by now.
    if ((windowPid != 0 && !platform::isSameOrDescendant(windowPid, m_programPid)) || isOwnWindow(*handle))
        return abandon(Outcome::ForeignWindow, tr("试题程序给出的窗口不属于它，已拒绝：%1").arg(jc.left(40)));

    if (!m_panel)
        return abandon(Outcome::Cancelled, tr("已取消打开试题。"));
    QWindow *window = QWindow::fromWinId(WId(*handle));
    if (!window)
        return abandon(Outcome::BadHandle, tr("试题程序给出的窗口无法嵌入：%1").arg(jc.left(40)));
    QWidget *container = QWidget::createWindowContainer(window, m_panel);
    container->setObjectName(QStringLiteral("QuestionWindow"));
    container->setGeometry(0, 0, m_size.width(), m_size.height());
    // Native before it is shown: only then does the program's window go into
    // the container's own window instead of the top-level one.
    if (m_nativeContainer)
        container->winId();
    container->show();

    m_container = container;
    m_hwndnotepad = *handle;
    m_aa = *handle;
    m_windowPid = windowPid;
    platform::setFocusOnClick(m_aa, true);
    qApp->installEventFilter(this);
    // Reparented by the show above: the program learns where it lies now;
    // the place it read while it was still on its own is wrong.
    tellPlace();

    m_phase = Phase::Idle;
    m_lastMessage.clear();
    const QString th = m_th;
    QPointer<QuestionHost> self(this);
    emit embedded(th);
    if (self)
        emit finished(Outcome::Embedded);
    // After the callers have shown the change: a write waits for the disk.
    if (self && m_clearAfterEmbed) {
        try {
            velmora::data::clearHandle(m_bank, th);
        } catch (const velmora::data::DbError &) {
            // Harmless: the next launch empties it again before it waits.
        }
    }
}

void QuestionHost::finish(Outcome outcome, const QString &message)
{
    m_phase = Phase::Idle;
    m_lastMessage = message;
    emit finished(outcome);
}

void QuestionHost::abandon(Outcome outcome, const QString &message)
{
    killBoth(m_programPid, 0);
    m_programPid = 0;
    m_th.clear();
    finish(outcome, message);
}

void QuestionHost::forget()
{
    qApp->removeEventFilter(this);
    delete m_container.data();
    m_container = nullptr;
    m_hwndnotepad = 0;
    m_aa = 0;
    m_programPid = 0;
    m_windowPid = 0;
    m_questionHadKeyboard = false;
    m_th.clear();
}

void QuestionHost::tellPlace()
{
    if (!m_container || !m_aa)
        return;
    // The window system counts in device pixels.
    const qreal ratio = m_container->devicePixelRatioF();
    const QPoint at = m_container->mapToGlobal(QPoint(0, 0));
    platform::notifyEmbeddedPlace(m_aa, qRound(at.x() * ratio), qRound(at.y() * ratio),
                                  qRound(m_container->width() * ratio), qRound(m_container->height() * ratio));
}

bool QuestionHost::eventFilter(QObject *watched, QEvent *event)
{
    // The program is not told by the window system when a window it lies in
    // moves (the viewer dragged by its band, placed by the window manager).
    if (event->type() == QEvent::Move && m_container && m_aa
        && (watched == m_container.data() || watched == m_container->window()))
        tellPlace();

    // As an embedding host does: the keyboard goes back into the question when
    // the window it lies in becomes active again after the question had it
    // (a window manager gives it to our window when a box of the question's
    // closes, or after another program). The question takes it itself.
    if (m_container && m_aa && watched == m_container->window()) {
        if (event->type() == QEvent::WindowDeactivate) {
            // In its window, or in one of its boxes or dialogs.
            const platform::WindowHandle focus = platform::keyboardFocusWindow();
            const qint64 owner = focus ? platform::windowProcessId(focus) : 0;
            m_questionHadKeyboard = focus && (platform::isWindowInside(focus, m_aa)
                                              || (owner != 0 && (owner == m_windowPid || owner == m_programPid)));
        } else if (event->type() == QEvent::WindowActivate && m_questionHadKeyboard && m_container->isVisible()) {
            platform::offerKeyboardFocus(m_aa);
        }
    }

    // The window system does not take keyboard focus back from a window of
    // another program when the shell is clicked: do it by hand.
    if (event->type() == QEvent::MouseButtonPress && event->spontaneous() && m_aa && watched->isWidgetType()) {
        // Any of our windows: the exam's toolbar is a window of its own.
        QWidget *top = static_cast<QWidget *>(watched)->window();
        const platform::WindowHandle focus = platform::keyboardFocusWindow();
        if (focus && platform::isWindowInside(focus, m_aa))
            platform::giveKeyboardFocus(top->winId());
        m_questionHadKeyboard = false;
    }
    return QObject::eventFilter(watched, event);
}

bool QuestionHost::focusQuestion()
{
    return m_aa && platform::giveKeyboardFocus(m_aa);
}

} // namespace velmora::host
