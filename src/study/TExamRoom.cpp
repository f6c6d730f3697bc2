#include "study/TExamRoom.h"

#include "ui_TExamRoom.h"

TExamRoom::TExamRoom(QWidget *parent)
    : QWidget(parent), ui(new Ui::TExamRoom)
{
    ui->setupUi(this);
}

TExamRoom::~TExamRoom()
{
    delete ui;
}

void TExamRoom::MoNi_show() {}
