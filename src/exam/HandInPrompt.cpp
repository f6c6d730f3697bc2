/*
 * Shared base of the hand-in confirmations. The subclass builds its buttons and calls
 * wireButtons(), which fixes the size, frames the dialog and turns the two clicks into the handIn
 * and continueExam signals. Neither Escape nor reject() closes the dialog, so the exam window
 * decides what follows each signal.
 */
#include "exam/HandInPrompt.h"

#include "exam/DialogFrame.h"
#include "exam/logic/ExamLogic.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

HandInPrompt::HandInPrompt(QWidget *parent)
    : QDialog(parent)
{
    setWindowModality(Qt::ApplicationModal);
}

void HandInPrompt::wireButtons(QPushButton *handInButton, QPushButton *continueButton)
{
    // Fixes the current size before framing, because frameDialog() expects the dialog to be sized
    // already.
    setFixedSize(size());
    // A caption without a close box.
    velmora::exam::frameDialog(this, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Return presses the button that has the focus.
    handInButton->setAutoDefault(true);
    continueButton->setAutoDefault(true);
    m_continue = continueButton;
    connect(handInButton, &QPushButton::clicked, this, &HandInPrompt::handIn);
    connect(continueButton, &QPushButton::clicked, this, &HandInPrompt::continueExam);
}

void HandInPrompt::keyPressEvent(QKeyEvent *event)
{
    // Escape with no modifier clicks 继续答题. With modifiers, or before wireButtons(), it goes to
    // QDialog, whose reject() does nothing here.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_continue) {
        m_continue->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void HandInPrompt::showEvent(QShowEvent *event)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().topLeft() + velmora::exam::centred(screen->size(), size()));
    QDialog::showEvent(event);
}
