#include "app/FormSet.h"

#include "app/logic/ProgramFolder.h"
#include "data/TDm_Sqlite.h"
#include "exam/ExamForms.h"
#include "exam/InterruptedExam.h"
#include "exam/Tmnks3.h"
#include "exam/TmnksLogin.h"
#include "home/TFrm_Navigation.h"
#include "practice/TFrm_Problem.h"
#include "study/TExamRoom.h"
#include "study/THistory.h"
#include "study/TFrm_Main.h"
#include "ui/FocusMark.h"
#include "ui/MessageBox.h"
#include "ui/Ttcrj.h"
#include "ui/WindowChrome.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>

namespace velmora {

namespace {
// The program's icon as the desktop's launcher shows it (the icon theme's,
// where the package installed it; otherwise our picture), in the sizes a
// window's icon is drawn at. One of 256 pixels alone exceeds what an X
// server takes in one request, and the window would carry none.
QIcon programIcon()
{
    const QIcon theme = QIcon::fromTheme(QStringLiteral("velmora"));
    const QPixmap picture(programFile(QStringLiteral("images/velmora_icon.png")));
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128}) {
        QPixmap pixmap = theme.isNull() ? QPixmap() : theme.pixmap(size);
        if (pixmap.width() != size && !picture.isNull())
            pixmap = picture.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (!pixmap.isNull())
            icon.addPixmap(pixmap);
    }
    return icon;
}

void openViewer(const QPoint &at, int problemType, const QStringList &ths, int start, const QString &title)
{
    Frm_Problem = new TFrm_Problem;
    ui::placeOnScreen(Frm_Problem, at);
    Frm_Problem->Problem_type = problemType;
    Frm_Problem->setQuestionList(ths, start, title);
    QObject::connect(Frm_Problem, &TFrm_Problem::left, Frm_Main, [] { ui::showAgain(Frm_Main); });
    // Active, so that the keyboard is there and not with the hidden study screen.
    ui::showAgain(Frm_Problem);
}

void openExamLogin(int paper)
{
    TExamRoom *room = Frm_Main->examRoom();
    if (exam::raiseOpenLogin() || !room->prepareStart(paper))
        return;
    Frm_Main->mnks_Flag = paper;
    QObject::connect(exam::openLogin(paper), &TmnksLogin::examFinished, room, &TExamRoom::MoNi_show);
}

void openHistory()
{
    if (Frm_History) {
        Frm_History->reload();
        ui::showAgain(Frm_History);
        return;
    }
    Frm_History = new THistory;
    Frm_History->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(Frm_History, &THistory::chapterPracticeRequested, Frm_Main, [](const QString &chapter) {
        Frm_History->close();
        Frm_Main->showChapter(chapter);
    });
    ui::centreOnScreen(Frm_History);
    ui::showAgain(Frm_History);
}

// The forms never call each other: each says what the candidate asked for,
// and the answer is wired here.
void connectForms()
{
    QObject::connect(Frm_Main, &TFrm_Main::moduleShown, Frm_Navigation,
                     [](int module) { Frm_Navigation->Main_Module = module; });
    QObject::connect(Frm_Main, &TFrm_Main::homeRequested, Frm_Navigation, [] {
        if (!Frm_Navigation->isVisible())
            ui::showAgain(Frm_Navigation);
    });
    QObject::connect(Frm_Main, &TFrm_Main::viewerRequested, Frm_Main, &openViewer);
    QObject::connect(Frm_Main->examRoom(), &TExamRoom::examRequested, Frm_Main, &openExamLogin);
    QObject::connect(Frm_Main->examRoom(), &TExamRoom::historyRequested, Frm_Main, &openHistory);
}
} // namespace

void createFormSet()
{
    createHomeScreen();
    completeFormSet();
}

void createHomeScreen()
{
    // Every window carries the program's icon (task bar, window switcher).
    QGuiApplication::setWindowIcon(programIcon());
    ui::installFocusMark();
    Frm_Navigation = new TFrm_Navigation;
    Ttcrj::setMainWindow(Frm_Navigation);
    QObject::connect(Frm_Navigation, &TFrm_Navigation::moduleChosen, Frm_Navigation, [](int module) {
        completeFormSet();
        Frm_Main->showModule(module);
    });
}

void completeFormSet()
{
    if (Frm_Main)
        return;
    Frm_Main = new TFrm_Main;
    ui::guarded(nullptr, [] { Frm_Main->FormCreate(); });
    Dm_Sqlite = new TDm_Sqlite(programFolder());
    ui::guarded(nullptr, [] { Dm_Sqlite->DataModuleCreate(); });
    exam::createPermanentForms();
    tcrj = new Ttcrj(Frm_Navigation);
    connectForms();
}

void showHomeScreen()
{
    ui::centreOnScreen(Frm_Navigation);
    Frm_Navigation->show();
}

void takeUpInterruptedExam()
{
    exam::takeUpInterruptedExam([](Tmnks3 *exam) {
        QObject::connect(exam, &Tmnks3::finished, exam, [exam] {
            exam->deleteLater();
            if (Frm_Main)
                Frm_Main->examRoom()->MoNi_show();
        });
    });
}

void destroyFormSet()
{
    delete Frm_History.data();
    delete tcrj;
    exam::destroyPermanentForms();
    delete Dm_Sqlite;
    Dm_Sqlite = nullptr;
    delete Frm_Main;
    Frm_Main = nullptr;
    delete Frm_Navigation;
    Frm_Navigation = nullptr;
}

} // namespace velmora
