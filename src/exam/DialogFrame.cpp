/*
 * Frames the exam's dialogs by platform: on Windows the caller's flags stand; elsewhere the dialog
 * goes frameless and gets a drawn border.
 */
#include "exam/DialogFrame.h"

#include <QDialog>
#include <QFrame>
#include <QGuiApplication>

namespace velmora::exam {

namespace {
// True where the system's caption would bring buttons of its own.
bool drawsOwnBorder()
{
    return QGuiApplication::platformName() != QLatin1String("windows");
}
} // namespace

void frameDialog(QDialog *dialog, Qt::WindowFlags titled)
{
    if (!drawsOwnBorder()) {
        dialog->setWindowFlags(titled);
        return;
    }
    dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // A child frame the size of the dialog, raised on top, that lets mouse and focus through, so
    // it draws the outline without covering the controls. It is sized once and does not follow
    // later resizes.
    auto *border = new QFrame(dialog);
    border->setObjectName(QStringLiteral("dialogBorder"));
    border->setStyleSheet(QStringLiteral("#dialogBorder { border: 1px solid rgb(0,60,140); background: transparent; }"));
    border->setAttribute(Qt::WA_TransparentForMouseEvents);
    border->setFocusPolicy(Qt::NoFocus);
    border->setGeometry(dialog->rect());
    border->raise();
}

} // namespace velmora::exam
