/*
 * The floating exam toolbar: its buttons only emit requests (move, redo, flag, grid, hand-in,
 * input method) for the exam window to act on, while the box itself keeps the countdown. The
 * countdown starts on the first show; a single-shot timer then wakes just after each minute turns,
 * updates the labels and progress bar, and on the last minute hides the box, stops and emits
 * timeUp. Minute length and clock sit in one process-wide Timing that a toolbar reads only when it
 * is constructed, so setMinuteMs and setClock must come first. The caption is dragged through an
 * event filter, kept inside the exam window, and can shrink the box to a strip at the bottom.
 */
#include "exam/Tmnks4.h"

#include "exam/InputMethods.h"
#include "exam/Tmnksczts.h"
#include "exam/Tmnksksxx.h"
#include "exam/logic/ExamLogic.h"
#include "ui/PictureButton.h"
#include "ui_Tmnks4.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

QPointer<Tmnks4> mnks4;

using namespace velmora;
using velmora::exam::Countdown;

namespace {
// Shared by every toolbar: a minute of 60000 ms by default, and an empty clock, which means the
// monotonic one.
struct Timing {
    qint64 minuteMs = 60000;
    Countdown::Clock clock;
};

Timing &timing()
{
    // A function-local static, built on first use, so the setters work before any toolbar exists.
    static Timing t;
    return t;
}

Countdown makeCountdown()
{
    const Timing &t = timing();
    // The countdown always runs exam::kExamMinutes; without a clock set, the monotonic clock is
    // used.
    return Countdown(exam::kExamMinutes, t.minuteMs, t.clock ? t.clock : Countdown::monotonicClock());
}

const QString kEnglish = QStringLiteral("英文");
constexpr int kCaptionHeight = 24;
} // namespace

void Tmnks4::setMinuteMs(qint64 ms)
{
    timing().minuteMs = ms;
}

qint64 Tmnks4::minuteMs()
{
    return timing().minuteMs;
}

void Tmnks4::setClock(Countdown::Clock clock)
{
    timing().clock = std::move(clock);
}

void Tmnks4::resetTiming()
{
    // Back to the defaults; a toolbar already built keeps the countdown it was made with.
    timing() = Timing();
}

Tmnks4::Tmnks4(QWidget *exam)
    : QFrame(exam), ui(new Ui::Tmnks4), m_countdown(makeCountdown())
{
    ui->setupUi(this);
    // mnks4 follows the newest toolbar.
    mnks4 = this;
    // Shows the number the form put in Label4 before the countdown starts; a non-numeric text
    // would show 0.
    showRemaining(ui->Label4->text().toInt());
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_StyledBackground);
    setFixedSize(293, 224);
    setCaption(1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Single-shot: scheduleTick re-arms it after each tick, so each wait can differ.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &Tmnks4::Timer1Timer);

    connect(ui->BitBtn1, &QPushButton::clicked, this, &Tmnks4::BitBtn1Click);
    connect(ui->BitBtn2, &QPushButton::clicked, this, &Tmnks4::BitBtn2Click);
    connect(ui->BitBtn3, &QPushButton::clicked, this, &Tmnks4::BitBtn3Click);
    connect(ui->BitBtn4, &QPushButton::clicked, this, &Tmnks4::BitBtn4Click);
    connect(ui->BitBtn5, &QPushButton::clicked, this, &Tmnks4::BitBtn5Click);
    connect(ui->BitBtn6, &QPushButton::clicked, this, &Tmnks4::BitBtn6Click);
    connect(ui->BitBtn7, &QPushButton::clicked, this, &Tmnks4::BitBtn7Click);
    connect(ui->BitBtn8, &QPushButton::clicked, this, &Tmnks4::BitBtn8Click);
    connect(ui->btnMinimize, &QToolButton::clicked, this, &Tmnks4::minimizeClick);
    // The close box is there, as on every window, but the toolbar never closes.
    connect(ui->btnClose, &QToolButton::clicked, this, &Tmnks4::close);

    ui->captionBar->installEventFilter(this);
    ui->lblCaption->installEventFilter(this);
    connect(ui->Label3, &PictureButton::clicked, this, &Tmnks4::Label3Click);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(kEnglish);
    // English comes first, then each name from the input method source, in its order.
    for (const QString &name : exam::inputMethodSource().list())
        PopupMenu1->addAction(name);
    connect(PopupMenu1, &QMenu::triggered, this, &Tmnks4::PopupMenu1Click);
}

Tmnks4::~Tmnks4()
{
    delete ui;
}

void Tmnks4::setCaption(int position)
{
    // For example, position 3 gives "第3题" in both the window title and the caption label.
    const QString caption = QStringLiteral("第%1题").arg(position);
    setWindowTitle(caption);
    ui->lblCaption->setText(caption);
}

void Tmnks4::setQuestionText(const QString &text)
{
    ui->RichEdit1->setPlainText(text);
}

QString Tmnks4::questionText() const
{
    return ui->RichEdit1->toPlainText();
}

void Tmnks4::enableMoves()
{
    ui->BitBtn1->setEnabled(true);
    ui->BitBtn2->setEnabled(true);
}

void Tmnks4::appendFlagLine()
{
    // The flag line goes after the question text, so questionText() includes it from then on.
    ui->RichEdit1->append(exam::flagLine());
}

// Any positive delta switches 下一题; zero or a negative one switches 上一题.
void Tmnks4::setMoveEnabled(int delta, bool enabled)
{
    (delta > 0 ? ui->BitBtn2 : ui->BitBtn1)->setEnabled(enabled);
}

// ---------------------------------------------------------------- requests

void Tmnks4::BitBtn1Click()
{
    emit moveRequested(-1);
}

void Tmnks4::BitBtn2Click()
{
    emit moveRequested(+1);
}

void Tmnks4::BitBtn3Click()
{
    emit redoRequested();
}

void Tmnks4::BitBtn4Click()
{
    emit flagRequested();
}

void Tmnks4::BitBtn5Click()
{
    emit gridRequested();
}

void Tmnks4::BitBtn6Click()
{
    hide();
    // Hidden before the request, so the box is off screen while the hand-in runs.
    emit handInRequested();
}

// Nothing happens unless the candidate card exists; it is shown at the toolbar's top-left, in
// screen coordinates.
void Tmnks4::BitBtn7Click()
{
    if (mnksksxx)
        mnksksxx->showOver(parentWidget(), mapToGlobal(QPoint(0, 0)));
}

void Tmnks4::BitBtn8Click()
{
    // A new dialog on every click, deleted when it closes; mnksczts points at the latest.
    mnksczts = new Tmnksczts(parentWidget());
    mnksczts->setAttribute(Qt::WA_DeleteOnClose);
    mnksczts->show();
}

// ---------------------------------------------------------------- input method

void Tmnks4::Label3Click()
{
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    // The menu opens level with Label3 and 175 pixels below the toolbar's top edge.
    PopupMenu1->popup(QPoint(origin.x() + ui->Label3->x(), origin.y() + 175));
}

void Tmnks4::PopupMenu1Click(QAction *entry)
{
    const QString caption = entry->text();
    const bool english = caption == kEnglish;
    // English activates an empty name and is reported as "英文输入法"; any other entry is activated and
    // reported by its caption.
    exam::inputMethodSource().activate(english ? QString() : caption);
    emit inputMethodChosen(english ? QStringLiteral("英文输入法") : caption);
}

// ---------------------------------------------------------------- countdown

void Tmnks4::showRemaining(int minutes)
{
    // For example, 45 shows "45", and both labels are named "剩余45分钟" for screen readers.
    ui->Label4->setText(QString::number(minutes));
    const QString name = QStringLiteral("剩余%1分钟").arg(minutes);
    ui->Label1tovrik->setAccessibleName(name);
    ui->Label4->setAccessibleName(name);
}

void Tmnks4::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // Only the first show starts the countdown; showing the box again after a hide does not
    // restart it.
    if (!m_countdown.started()) {
        m_countdown.start();
        scheduleTick();
    }
}

void Tmnks4::scheduleTick()
{
    // A stopped or unstarted countdown is not rescheduled, which ends the tick chain; the wait is
    // capped at one hour.
    if (!m_countdown.running())
        return;
    // Wake just after the minute turns; the clock, not the tick count, decides.
    Timer1->start(static_cast<int>(qMin<qint64>(m_countdown.msToNextMinute() + 1, 60 * 60 * 1000)));
}

void Tmnks4::Timer1Timer()
{
    if (!m_countdown.running())
        return;
    // One reading of the clock for the labels and the verdict.
    const int elapsed = m_countdown.elapsedMinutes();
    // One elapsed reading drives the label, the bar and the test below, so they cannot disagree;
    // with a 90-minute countdown and 30 elapsed, 60 is shown.
    showRemaining(m_countdown.minutes() - elapsed);
    ui->ProgressBar1->setValue(elapsed);
    // The countdown is stopped before timeUp is emitted, so handlers see it stopped and no further
    // tick arrives.
    if (elapsed >= m_countdown.minutes()) {
        hide();
        stopCountdown();
        emit timeUp();
        return;
    }
    scheduleTick();
}

void Tmnks4::resumeCountdown(qint64 elapsedMs)
{
    // The labels and the bar show the used time at once, without waiting for the next tick.
    m_countdown.setAlreadyElapsed(elapsedMs);
    showRemaining(m_countdown.remainingMinutes());
    ui->ProgressBar1->setValue(m_countdown.elapsedMinutes());
}

void Tmnks4::stopCountdown()
{
    m_countdown.stop();
    // Stopping the timer too drops a wake-up already pending.
    Timer1->stop();
}

// ---------------------------------------------------------------- window

void Tmnks4::closeEvent(QCloseEvent *event)
{
    // Every close is refused, so neither the close box nor close() removes the toolbar.
    event->ignore();
}

void Tmnks4::minimizeClick()
{
    QWidget *host = parentWidget();
    if (!m_minimized) {
        // The full geometry is kept so the restore puts back both size and place.
        m_restoreGeometry = geometry();
        ui->client->hide();
        setFixedSize(160, kCaptionHeight);
        ui->captionBar->setFixedWidth(158);
        ui->btnMinimize->move(114, 2);
        ui->btnClose->move(136, 2);
        ui->btnMinimize->setText(QStringLiteral("□"));
        // Docked at the host's bottom-left; in a 768-pixel-high host the strip sits at y 744.
        move(0, host ? host->height() - height() : 0);
        m_minimized = true;
    } else {
        // Restores the size saved on minimizing and the full-width caption button positions.
        setFixedSize(m_restoreGeometry.size());
        ui->captionBar->setFixedWidth(291);
        ui->btnMinimize->move(247, 2);
        ui->btnClose->move(269, 2);
        ui->btnMinimize->setText(QStringLiteral("_"));
        ui->client->show();
        move(m_restoreGeometry.topLeft());
        m_minimized = false;
    }
    // Raised in both directions so the box stays above its siblings.
    raise();
}

bool Tmnks4::eventFilter(QObject *watched, QEvent *event)
{
    // Dragging the caption moves the box, kept inside the exam window.
    auto *mouse = static_cast<QMouseEvent *>(event);
    const auto hostPoint = [this](QMouseEvent *m) {
        const QPoint global = m->globalPosition().toPoint();
        return parentWidget() ? parentWidget()->mapFromGlobal(global) : global;
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) {
            m_dragging = true;
            // The press point's offset from the box's corner is kept, so the box does not jump
            // under the cursor.
            m_dragOffset = hostPoint(mouse) - pos();
            raise();
            return true;
        }
        break;
    case QEvent::MouseMove:
        if (m_dragging) {
            QPoint target = hostPoint(mouse) - m_dragOffset;
            if (QWidget *host = parentWidget()) {
                // With a 1024-pixel host and the 293-pixel box, x stays within 0 to 731; qMax
                // keeps the range valid when the host is the narrower one.
                target.setX(qBound(0, target.x(), qMax(0, host->width() - width())));
                target.setY(qBound(0, target.y(), qMax(0, host->height() - height())));
            }
            move(target);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragging) {
            m_dragging = false;
            return true;
        }
        break;
    // A double-click on the caption restores a minimized box; it is swallowed either way.
    case QEvent::MouseButtonDblClick:
        if (m_minimized)
            minimizeClick();
        return true;
    default:
        break;
    }
    // Every other event goes on to the watched caption widgets.
    return QFrame::eventFilter(watched, event);
}
