/*
 * Runs the home window, a frameless 900 x 600 launcher. Module tiles hide it, record Main_Module
 * and emit moduleChosen. Link tiles go through one replaceable opener. Timer1 drives a single
 * automatic update check, armed at start-up and fired once, 1 s after a programmatic show; Image6
 * runs a manual one under a busy cursor. updateChecked reports the outcome by the finished run's
 * mode, and closing the window ends the program.
 */
#include "home/TFrm_Navigation.h"

#include "home/logic/WebLinks.h"
#include "app/logic/ProgramFolder.h"
#include "ui/MessageBox.h"
#include "ui/PictureButton.h"
#include "ui/Ttcrj.h"
#include "ui/WindowChrome.h"
#include "ui_TFrm_Navigation.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>

TFrm_Navigation *Frm_Navigation = nullptr;

namespace {
std::function<void(const QString &)> &urlOpener()
{
    // A static local, so every instance shares one opener until setUrlOpener replaces it.
    static std::function<void(const QString &)> opener = [](const QString &url) {
        // A browser that fails to start is not reported.
        QDesktopServices::openUrl(QUrl(url));
    };
    return opener;
}
} // namespace

TFrm_Navigation::TFrm_Navigation(QWidget *parent)
    : QWidget(parent), ui(new Ui::TFrm_Navigation)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setFixedSize(900, 600);
    // Mouse events on imgTop pass through to the widgets beneath it.
    ui->imgTop->setAttribute(Qt::WA_TransparentForMouseEvents);
    velmora::ui::makeDragArea(ui->rzpnlTop);

    connect(ui->Img_Chapter, &PictureButton::clicked, this, &TFrm_Navigation::Img_ChapterClick);
    connect(ui->Img_mnkc, &PictureButton::clicked, this, &TFrm_Navigation::Img_mnkcClick);
    connect(ui->Img_shoucang, &PictureButton::clicked, this, &TFrm_Navigation::Img_shoucangClick);
    connect(ui->Img_Error_Problem, &PictureButton::clicked, this, &TFrm_Navigation::Img_Error_ProblemClick);
    connect(ui->imgMin, &PictureButton::clicked, this, &TFrm_Navigation::imgMinClick);
    connect(ui->imgClose, &PictureButton::clicked, this, &TFrm_Navigation::imgCloseClick);
    connect(ui->Image2, &PictureButton::clicked, this, [this] { openLink(velmora::links::makerSite()); });
    connect(ui->Image3, &PictureButton::clicked, this, [this] { openLink(velmora::links::supportChat()); });
    connect(ui->Image8, &PictureButton::clicked, this, [this] { openLink(velmora::links::secondSite()); });
    connect(ui->Image9, &PictureButton::clicked, this, [this] { openLink(velmora::links::shopPage()); });
    connect(ui->Image6, &PictureButton::clicked, this, &TFrm_Navigation::Image6Click);

    // Parented to the window, so it is deleted with it.
    m_update = new velmora::update::UpdateCheck(this);
    connect(m_update, &velmora::update::UpdateCheck::finished, this, &TFrm_Navigation::updateChecked);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    // Single-shot: each arming yields at most one automatic run.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TFrm_Navigation::Timer1Timer);
}

TFrm_Navigation::~TFrm_Navigation()
{
    // Releases the busy cursor if a manual check is still pending, keeping the override-cursor
    // stack balanced.
    setBusy(false);
    delete ui;
}

void TFrm_Navigation::setUrlOpener(std::function<void(const QString &)> opener)
{
    urlOpener() = std::move(opener);
}

void TFrm_Navigation::openLink(const QString &url)
{
    urlOpener()(url);
}

void TFrm_Navigation::openModule(int module)
{
    // Main_Module is set before the signal so receivers can read it.
    hide();
    Main_Module = module;
    emit moduleChosen(module);
}

void TFrm_Navigation::Img_ChapterClick() { openModule(1); }
void TFrm_Navigation::Img_mnkcClick() { openModule(2); }
void TFrm_Navigation::Img_shoucangClick() { openModule(3); }
void TFrm_Navigation::Img_Error_ProblemClick() { openModule(4); }

void TFrm_Navigation::imgMinClick()
{
    velmora::ui::minimizeApplication();
}

void TFrm_Navigation::imgCloseClick()
{
    // exec blocks until the dialog closes; WA_DeleteOnClose then frees it.
    tcrj = new Ttcrj(this);
    tcrj->setAttribute(Qt::WA_DeleteOnClose);
    tcrj->exec();
}

void TFrm_Navigation::armAutomaticCheck()
{
    // When hidden, the flag stays set and showEvent starts the timer on the next programmatic
    // show.
    m_automaticArmed = true;
    if (isVisible()) {
        m_automaticArmed = false;
        Timer1->start();
    }
}

void TFrm_Navigation::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows from the window system, such as a restore, do not start it; clearing the
    // flag limits it to one run.
    if (m_automaticArmed && !event->spontaneous()) {
        m_automaticArmed = false;
        Timer1->start();
    }
}

void TFrm_Navigation::Image6Click()
{
    // One manual check at a time; it replaces an automatic one still pending.
    if (m_busy)
        return;
    // Stopping Timer1 cancels an automatic check that has not fired yet.
    Timer1->stop();
    setBusy(true);
    m_update->start(velmora::update::UpdateCheck::Mode::Manual);
}

void TFrm_Navigation::Timer1Timer()
{
    Timer1->stop();
    // An automatic tick that finds a check running is dropped, not retried.
    if (m_update->isRunning())
        return;
    m_update->start(velmora::update::UpdateCheck::Mode::Automatic);
}

void TFrm_Navigation::updateChecked(velmora::update::UpdateCheck::Outcome outcome)
{
    using Outcome = velmora::update::UpdateCheck::Outcome;
    using velmora::ui::MessageBox;
    setBusy(false);
    // The mode is that of the run that just finished, so a manual run is reported even if it
    // replaced an automatic one.
    if (m_update->mode() == velmora::update::UpdateCheck::Mode::Automatic) {
        // Silent unless there is something to upgrade to.
        if (outcome == Outcome::NewVersion)
            MessageBox::information(this, QStringLiteral("发现新版本，请立即升级!"));
        return;
    }
    switch (outcome) {
    case Outcome::NoConnection:
    case Outcome::Unreachable:
        MessageBox::information(this, QStringLiteral("请检查网络连接!"));
        break;
    case Outcome::NewVersion:
        MessageBox::information(this, QStringLiteral("发现新版本，请立即升级!"));
        // The updater is on its own; a missing one is not reported.
        velmora::update::startUpdater(velmora::programFolder());
        ImageDown(QStringLiteral("shengji.png"), ui->Image8);
        break;
    case Outcome::Current:
        MessageBox::information(this, QStringLiteral("已经是最新版本!"));
        break;
    }
}

void TFrm_Navigation::setBusy(bool busy)
{
    // The guard pairs each setOverrideCursor with exactly one restoreOverrideCursor.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void TFrm_Navigation::closeEvent(QCloseEvent *event)
{
    // Closed by the system: the program ends without asking.
    event->accept();
    // Ends the event loop regardless of other open windows.
    QCoreApplication::exit(0);
}
