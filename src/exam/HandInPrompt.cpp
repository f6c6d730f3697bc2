#include "exam/HandInPrompt.h"

#include "exam/logic/ExamLogic.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

HandInPrompt::HandInPrompt(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
}

void HandInPrompt::wireButtons(QPushButton *handInButton, QPushButton *continueButton)
{
    setFixedSize(size());
    handInButton->setAutoDefault(false);
    continueButton->setAutoDefault(false);
    connect(handInButton, &QPushButton::clicked, this, &HandInPrompt::handIn);
    connect(continueButton, &QPushButton::clicked, this, &HandInPrompt::continueExam);
}

void HandInPrompt::showEvent(QShowEvent *event)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().topLeft() + velmora::exam::centred(screen->size(), size()));
    QDialog::showEvent(event);
}
