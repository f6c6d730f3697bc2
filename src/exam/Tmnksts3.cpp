/*
 * Builds the step-three hand-in prompt from its form and passes both its buttons to wireButtons.
 */
#include "exam/Tmnksts3.h"

#include "ui_Tmnksts3.h"

QPointer<Tmnksts3> mnksts3;

Tmnksts3::Tmnksts3(QWidget *parent)
    : HandInPrompt(parent), ui(new Ui::Tmnksts3)
{
    ui->setupUi(this);
    wireButtons(ui->BitBtn1, ui->BitBtn2);
}

Tmnksts3::~Tmnksts3()
{
    delete ui;
}
