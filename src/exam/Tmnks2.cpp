#include "exam/Tmnks2.h"

#include "exam/Tmnks3.h"
#include "exam/logic/ExamLogic.h"
#include "ui_Tmnks2.h"

#include <QCloseEvent>
#include <QDate>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QTimer>

QPointer<Tmnks2> mnks2;

using namespace velmora;

namespace {
struct Timing {
    int firstTick = 1000;
    int pause = 500;
    int lastPause = 1000;
};

Timing &timing()
{
    static Timing t;
    return t;
}
} // namespace

void Tmnks2::setTiming(int firstTickMs, int pauseMs, int lastPauseMs)
{
    timing() = Timing{firstTickMs, pauseMs, lastPauseMs};
}

void Tmnks2::resetTiming()
{
    timing() = Timing();
}

Tmnks2::Tmnks2(int paper, const QString &seat, const QString &id, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), ui(new Ui::Tmnks2), m_paper(paper), m_seat(seat), m_id(id)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    setWindowModality(Qt::ApplicationModal);
    setWindowState(Qt::WindowMaximized);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &Tmnks2::Timer1Timer);
}

Tmnks3 *Tmnks2::examWindow() const
{
    return m_exam;
}

Tmnks2::~Tmnks2()
{
    delete ui;
}

void Tmnks2::showEvent(QShowEvent *event)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        setGeometry(screen->geometry());
        const exam::ExamGeometry places(screen->size().width(), screen->size().height());
        ui->Panel1->move(places.transferPanel);
    }
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    ui->ProgressBar1->setValue(1);
    // A machine without a locale (the C locale) gets the candidate's own format.
    QLocale locale = QLocale::system();
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::Chinese, QLocale::China);
    ui->Label3->setText(locale.toString(QDate::currentDate(), QLocale::ShortFormat));
    ui->Label5->setText(m_seat);
    ui->Label4->setText(m_id);
    Timer1->start(timing().firstTick);
}

// The bar fills in 1001 steps with a pause before step 0 and before step
// 500, then a last pause; timers instead of sleeps keep the screen painting.
void Tmnks2::Timer1Timer()
{
    Timer1->stop();
    QTimer::singleShot(timing().pause, this, &Tmnks2::fillFirstHalf);
}

void Tmnks2::fillFirstHalf()
{
    ui->ProgressBar1->setValue(ui->ProgressBar1->value() + 500);
    QTimer::singleShot(timing().pause, this, &Tmnks2::fillSecondHalf);
}

void Tmnks2::fillSecondHalf()
{
    ui->ProgressBar1->setValue(qMin(ui->ProgressBar1->maximum(), ui->ProgressBar1->value() + 501));
    QTimer::singleShot(timing().lastPause, this, &Tmnks2::openExam);
}

void Tmnks2::openExam()
{
    // A window of this screen's: the exam's native child windows (question
    // panel, toolbar) are made while this screen is modal, and Qt blocks a
    // window made under a modal window that is not its ancestor, and never
    // unblocks it when the exam window itself turns modal. The toolbar would
    // then ignore every real click.
    m_exam = mnks3 = new Tmnks3(m_paper, this);
    m_exam->setCandidate(m_seat, m_id);
    if (!m_exam->FormCreate()) {
        delete m_exam;
        m_done = true;
        close();
        emit finished();
        return;
    }
    connect(m_exam, &Tmnks3::finished, this, &Tmnks2::examFinished);
    m_exam->setWindowState(Qt::WindowMaximized);
    m_exam->show();
    m_exam->raise();
    m_exam->activateWindow();
}

void Tmnks2::examFinished()
{
    if (m_exam)
        m_exam->deleteLater();
    m_done = true;
    close();
    emit finished();
}

void Tmnks2::closeEvent(QCloseEvent *event)
{
    // Only the end of the exam closes this screen.
    if (!m_done) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
