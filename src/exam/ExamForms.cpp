/*
 * Creates the six permanent exam dialogs at start-up, deletes them at shutdown, and opens or
 * raises the single login window. The globals name the current forms. permanent() keeps the
 * start-up instances, so destroyPermanentForms() deletes those even after a global has been
 * pointed elsewhere.
 */
#include "exam/ExamForms.h"

#include "exam/Tmnksczts.h"
#include "exam/TmnksLogin.h"
#include "exam/Tmnksksxx.h"
#include "exam/Tmnksts1.h"
#include "exam/Tmnksts2.h"
#include "exam/Tmnksts3.h"
#include "exam/Tmnksts4.h"

#include <QList>
#include <QPointer>

namespace velmora::exam {

namespace {
// The start-up instances; the globals may later name newer ones.
QList<QPointer<QWidget>> &permanent()
{
    static QList<QPointer<QWidget>> forms;
    return forms;
}
} // namespace

void createPermanentForms()
{
    mnksts1 = new Tmnksts1;
    mnksts2 = new Tmnksts2;
    mnksts3 = new Tmnksts3;
    mnksts4 = new Tmnksts4;
    mnksksxx = new Tmnksksxx;
    mnksczts = new Tmnksczts;
    // Held as QPointer: a form already deleted reads as null, and deleting null does nothing.
    permanent() = {mnksts1.data(), mnksts2.data(), mnksts3.data(), mnksts4.data(), mnksksxx.data(), mnksczts.data()};
}

bool raiseOpenLogin()
{
    if (!mnksLogin || !mnksLogin->isVisible())
        return false;
    mnksLogin->raise();
    mnksLogin->activateWindow();
    return true;
}

TmnksLogin *openLogin(int paper)
{
    // Replaces the global without touching an earlier login; WA_DeleteOnClose frees each login
    // when it closes.
    mnksLogin = new TmnksLogin(paper);
    mnksLogin->setAttribute(Qt::WA_DeleteOnClose);
    mnksLogin->show();
    mnksLogin->raise();
    mnksLogin->activateWindow();
    return mnksLogin;
}

void destroyPermanentForms()
{
    for (const QPointer<QWidget> &form : permanent())
        delete form.data();
    permanent().clear();
}

} // namespace velmora::exam
