#include "ShellFixture.h"

#include "app/FormSet.h"
#include "app/logic/ProgramFolder.h"
#include "exam/InputMethods.h"
#include "exam/QuestionLoader.h"
#include "exam/Tmnks2.h"
#include "exam/Tmnks3.h"
#include "exam/Tmnks4.h"
#include "exam/TmnksLogin.h"
#include "exam/TmnksResume.h"
#include "host/QuestionHost.h"
#include "practice/TFrm_Problem.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QPointer>

ShellFixture::ShellFixture(const QString &programFolder)
{
    velmora::setProgramFolder(programFolder);
    velmora::ui::MessageBox::setRecording(true);
    velmora::createFormSet();
}

ShellFixture::~ShellFixture()
{
    delete Frm_Problem.data();
    delete mnksResume.data();
    // The exam chain's windows, outermost first (each owns the next).
    QList<QPointer<QWidget>> chain;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<TmnksLogin *>(window) || qobject_cast<Tmnks2 *>(window) || qobject_cast<Tmnks3 *>(window))
            chain << window;
    }
    for (const QPointer<QWidget> &window : chain)
        delete window.data();
    velmora::destroyFormSet();

    velmora::ui::MessageBox::setRecording(false);
    velmora::ui::MessageBox::setRecordHook({});
    velmora::exam::setLoaderFactory({});
    velmora::exam::setInputMethodSource({});
    Tmnks2::resetTiming();
    Tmnks3::setRandomSeed(std::nullopt);
    Tmnks4::resetTiming();
    velmora::host::QuestionHost::setDefaultWaitBound(velmora::host::QuestionHost::kDefaultWaitBoundMs);
    velmora::setProgramFolder(QString());
}
