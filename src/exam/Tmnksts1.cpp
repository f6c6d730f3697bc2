/*
 * Step 1 of the hand-in confirmation: its form's two buttons are handed to
 * HandInPrompt::wireButtons.
 */
#include "exam/Tmnksts1.h"

#include "ui_Tmnksts1.h"

QPointer<Tmnksts1> mnksts1;

Tmnksts1::Tmnksts1(QWidget *parent)
    : HandInPrompt(parent), ui(new Ui::Tmnksts1)
{
    ui->setupUi(this);
    wireButtons(ui->BitBtn1, ui->BitBtn2);
}

Tmnksts1::~Tmnksts1()
{
    delete ui;
}
