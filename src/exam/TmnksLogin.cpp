/*
 * Full-screen login: the seat number and ID are checked, and on a pass the login hides and opens
 * the transfer screen Tmnks2 with the paper and both entries. When that screen finishes, the login
 * deletes it, emits examFinished and closes itself.
 */
#include "exam/TmnksLogin.h"

#include "exam/Tmnks2.h"
#include "exam/logic/ExamLogic.h"
#include "ui/MessageBox.h"
#include "ui/PictureButton.h"
#include "ui_TmnksLogin.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

QPointer<TmnksLogin> mnksLogin;

using namespace velmora;

TmnksLogin::TmnksLogin(int paper, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), ui(new Ui::TmnksLogin), m_paper(paper)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    setWindowState(Qt::WindowMaximized);
    // Without a primary screen the window keeps the form's geometry and the panel stays where the
    // form put it.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        setGeometry(screen->geometry());
        const exam::ExamGeometry places(screen->size().width(), screen->size().height());
        ui->Panel1->move(places.loginPanel);
    }
    connect(ui->Image2, &PictureButton::clicked, this, &TmnksLogin::Image2Click);
    connect(ui->Image3, &PictureButton::clicked, this, &TmnksLogin::Image3Click);
    // Enter in the seat number only moves on; Enter in the ID logs in.
    connect(ui->Edit1, &QLineEdit::returnPressed, ui->Edit2, [this] { ui->Edit2->setFocus(); });
    connect(ui->Edit2, &QLineEdit::returnPressed, this, &TmnksLogin::Image2Click);
}

TmnksLogin::~TmnksLogin()
{
    delete ui;
}

void TmnksLogin::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ui->Edit1->setFocus();
}

void TmnksLogin::Image2Click()
{
    const exam::LoginCheck check = exam::checkLogin(ui->Edit1->text(), ui->Edit2->text());
    // Each failure warns and returns; a missing seat or ID selects and focuses that field, a wrong
    // ID length only warns.
    switch (check) {
    case exam::LoginCheck::Pass:
        break;
    case exam::LoginCheck::NeedSeat:
        ui::MessageBox::warning(this, exam::loginWarning(check));
        ui->Edit1->selectAll();
        ui->Edit1->setFocus();
        return;
    case exam::LoginCheck::NeedId:
        ui::MessageBox::warning(this, exam::loginWarning(check));
        ui->Edit2->selectAll();
        ui->Edit2->setFocus();
        return;
    case exam::LoginCheck::WrongIdLength:
        ui::MessageBox::warning(this, exam::loginWarning(check));
        return;
    }
    // A second login while a transfer screen exists is ignored, as the click and Enter in the ID
    // both arrive here.
    if (m_transfer)
        return;
    hide();
    // The transfer screen has no parent; the QPointer clears itself when that screen is deleted.
    m_transfer = mnks2 = new Tmnks2(m_paper, ui->Edit1->text(), ui->Edit2->text());
    connect(m_transfer, &Tmnks2::finished, this, &TmnksLogin::transferFinished);
    m_transfer->show();
}

void TmnksLogin::transferFinished()
{
    // deleteLater, because this runs inside the transfer screen's own finished signal.
    if (m_transfer)
        m_transfer->deleteLater();
    emit examFinished();
    close();
}

void TmnksLogin::Image3Click()
{
    close();
}
