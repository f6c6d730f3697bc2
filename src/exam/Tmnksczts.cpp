/*
 * The operation tips dialog: fixed at 361 by 351, application-modal, closed by its one button, and
 * centred on the primary screen each time it is shown.
 */
#include "exam/Tmnksczts.h"

#include "exam/DialogFrame.h"
#include "exam/logic/ExamLogic.h"
#include "ui_Tmnksczts.h"

#include <QGuiApplication>
#include <QScreen>

QPointer<Tmnksczts> mnksczts;

Tmnksczts::Tmnksczts(QWidget *parent)
    : QDialog(parent), ui(new Ui::Tmnksczts)
{
    ui->setupUi(this);
    setFixedSize(361, 351);
    velmora::exam::frameDialog(this, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    connect(ui->BitBtn1, &QPushButton::clicked, this, &Tmnksczts::BitBtn1Click);
}

Tmnksczts::~Tmnksczts()
{
    delete ui;
}

void Tmnksczts::BitBtn1Click()
{
    close();
}

void Tmnksczts::showEvent(QShowEvent *event)
{
    // Placed before the base handler runs, relative to the screen's own top-left, so it stays
    // centred on a screen not at the origin.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().topLeft() + velmora::exam::centred(screen->size(), size()));
    QDialog::showEvent(event);
}
