#include "practice/TFrm_Problem.h"

#include "study/TFrm_Main.h"
#include "ui_TFrm_Problem.h"

#include <QCloseEvent>

QPointer<TFrm_Problem> Frm_Problem;

TFrm_Problem::TFrm_Problem(QWidget *parent)
    : QWidget(parent), ui(new Ui::TFrm_Problem)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(1022, 708);
    connect(ui->Btn_Exit, &QPushButton::clicked, this, &TFrm_Problem::Btn_ExitClick);
}

TFrm_Problem::~TFrm_Problem()
{
    delete ui;
}

void TFrm_Problem::setQuestionList(const QStringList &ths, int startPosition, const QString &title)
{
    m_ths = ths;
    m_start = startPosition;
    ui->Label4->setText(title);
}

void TFrm_Problem::Btn_ExitClick()
{
    close();
}

void TFrm_Problem::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (Frm_Main)
        Frm_Main->show();
}
