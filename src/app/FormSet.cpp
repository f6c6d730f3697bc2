#include "app/FormSet.h"

#include "app/logic/ProgramFolder.h"
#include "data/TDm_Sqlite.h"
#include "exam/ExamForms.h"
#include "home/TFrm_Navigation.h"
#include "study/TFrm_Main.h"
#include "ui/MessageBox.h"
#include "ui/Ttcrj.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

namespace velmora {

void createFormSet()
{
    // Every window carries the program's icon (task bar, window switcher).
    QGuiApplication::setWindowIcon(QIcon(programFile(QStringLiteral("images/velmora_icon.png"))));
    Frm_Navigation = new TFrm_Navigation;
    Frm_Main = new TFrm_Main;
    ui::guarded(nullptr, [] { Frm_Main->FormCreate(); });
    Dm_Sqlite = new TDm_Sqlite(programFolder());
    ui::guarded(nullptr, [] { Dm_Sqlite->DataModuleCreate(); });
    exam::createPermanentForms();
    tcrj = new Ttcrj(Frm_Navigation);
}

void showHomeScreen()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        Frm_Navigation->move(screen->availableGeometry().center() - Frm_Navigation->rect().center());
    Frm_Navigation->show();
}

void destroyFormSet()
{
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
