#include "home/TFrm_Navigation.h"

#include "home/logic/WebLinks.h"
#include "study/TFrm_Main.h"
#include "ui/PictureButton.h"
#include "ui/Ttcrj.h"
#include "ui/WindowChrome.h"
#include "ui_TFrm_Navigation.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

TFrm_Navigation *Frm_Navigation = nullptr;

namespace {
std::function<void(const QString &)> &urlOpener()
{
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
}

TFrm_Navigation::~TFrm_Navigation()
{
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
    hide();
    Main_Module = module;
    Frm_Main->showModule();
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
    tcrj = new Ttcrj(this);
    tcrj->setAttribute(Qt::WA_DeleteOnClose);
    tcrj->exec();
}

void TFrm_Navigation::closeEvent(QCloseEvent *event)
{
    // Closed by the system: the program ends without asking.
    event->accept();
    QCoreApplication::exit(0);
}
