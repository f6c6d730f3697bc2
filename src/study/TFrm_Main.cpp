#include "study/TFrm_Main.h"

#include "study/TExamRoom.h"

#include "app/logic/ProgramFolder.h"
#include "data/StudyData.h"
#include "data/TDm_Sqlite.h"
#include "home/TFrm_Navigation.h"
#include "ui/MessageBox.h"
#include "ui/PictureButton.h"
#include "ui/Ttcrj.h"
#include "ui/WindowChrome.h"
#include "ui_TFrm_Main.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

TFrm_Main *Frm_Main = nullptr;

using velmora::ui::guarded;

TFrm_Main::TFrm_Main(QWidget *parent)
    : QWidget(parent), ui(new Ui::TFrm_Main),
      m_bank(std::make_unique<velmora::data::Bank>(velmora::data::Bank::pathIn(velmora::programFolder())))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setFixedSize(1000, 660);
    ui->imgTop->setAttribute(Qt::WA_TransparentForMouseEvents);
    velmora::ui::makeDragArea(ui->rzpnlTop);
    velmora::ui::makeDragArea(ui->Image2);

    m_examRoom = new TExamRoom(ui->pnlMoNiKaoChang);
    m_examRoom->setGeometry(ui->pnlMoNiKaoChang->rect());

    connect(ui->Img_HomePage, &PictureButton::clicked, this, &TFrm_Main::Img_HomePageClick);
    connect(ui->Img_main_Chapter, &PictureButton::clicked, this, &TFrm_Main::Img_main_ChapterClick);
    connect(ui->Img_MoNiKaos, &PictureButton::clicked, this, &TFrm_Main::Img_MoNiKaosClick);
    connect(ui->Img_main_MySC, &PictureButton::clicked, this, &TFrm_Main::Img_main_MySCClick);
    connect(ui->Img_Err_Problem, &PictureButton::clicked, this, &TFrm_Main::Img_Err_ProblemClick);
    connect(ui->imgMin, &PictureButton::clicked, this, &TFrm_Main::imgMinClick);
    connect(ui->imgClose, &PictureButton::clicked, this, &TFrm_Main::imgCloseClick);
}

TFrm_Main::~TFrm_Main()
{
    delete ui;
}

void TFrm_Main::FormCreate()
{
    m_bank->open();
}

void TFrm_Main::showModule()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen(); screen && !isVisible())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void TFrm_Main::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFrm_Main::FormShow()
{
    // Handles left by question programs are stale once this screen shows.
    if (!guarded(this, [] { velmora::data::clearAllHandles(Dm_Sqlite->UniConnection_Crv()); }))
        return;
    switch (Frm_Navigation ? Frm_Navigation->Main_Module : 0) {
    case 1: Img_main_ChapterClick(); break;
    case 2: Img_MoNiKaosClick(); break;
    case 3: Img_main_MySCClick(); break;
    case 4: Img_Err_ProblemClick(); break;
    default: break;
    }
}

void TFrm_Main::bringForward(QWidget *panel, int module)
{
    if (Frm_Navigation)
        Frm_Navigation->Main_Module = module;
    panel->setVisible(true);
    panel->raise();
}

void TFrm_Main::Img_main_ChapterClick() { bringForward(ui->rzpnlChapter, 1); }
void TFrm_Main::Img_MoNiKaosClick()
{
    bringForward(ui->pnlMoNiKaoChang, 2);
    m_examRoom->MoNi_show();
}
void TFrm_Main::Img_main_MySCClick() { bringForward(ui->PnlShouCang, 3); }
void TFrm_Main::Img_Err_ProblemClick() { bringForward(ui->pnlErrorProblem, 4); }

void TFrm_Main::Img_HomePageClick()
{
    Frm_Navigation->show();
    close();
}

void TFrm_Main::imgMinClick()
{
    velmora::ui::minimizeApplication();
}

void TFrm_Main::imgCloseClick()
{
    tcrj = new Ttcrj(this);
    tcrj->setAttribute(Qt::WA_DeleteOnClose);
    tcrj->exec();
}

void TFrm_Main::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Closed by the system (not by the home button): without the home screen
    // the program would go on running with no window at all.
    if (Frm_Navigation && !Frm_Navigation->isVisible())
        Frm_Navigation->show();
}
