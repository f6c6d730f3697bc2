/*
 * Builds the step-two hand-in prompt from its form and passes both its buttons to wireButtons.
 */
#include "exam/Tmnksts2.h"

#include "ui_Tmnksts2.h"

QPointer<Tmnksts2> mnksts2;

Tmnksts2::Tmnksts2(QWidget *parent)
    : HandInPrompt(parent), ui(new Ui::Tmnksts2)
{
    ui->setupUi(this);
    wireButtons(ui->BitBtn1, ui->BitBtn2);
}

Tmnksts2::~Tmnksts2()
{
    delete ui;
}
