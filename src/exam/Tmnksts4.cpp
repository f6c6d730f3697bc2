/*
 * Shows the result screen as a frameless, application-modal window. setResult rebuilds one button
 * per scored position on Panel3, colours it by outcome and fills the totals line. showEvent
 * stretches the window over the primary screen and places Panel3. The two answer buttons emit
 * answered at most once between them, and closeEvent refuses every close until one of them has.
 */
#include "exam/Tmnksts4.h"

#include "exam/GridButtons.h"
#include "ui_Tmnksts4.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

QPointer<Tmnksts4> mnksts4;

using namespace velmora::exam;

Tmnksts4::Tmnksts4(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), ui(new Ui::Tmnksts4)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    setWindowModality(Qt::ApplicationModal);
    connect(ui->RzBitBtn2, &QPushButton::clicked, this, &Tmnksts4::RzBitBtn2Click);
    connect(ui->RzBitBtn3, &QPushButton::clicked, this, &Tmnksts4::RzBitBtn3Click);
}

Tmnksts4::~Tmnksts4()
{
    delete ui;
}

void Tmnksts4::setResult(const Score &score)
{
    // Buttons from an earlier result are deleted first, so a second setResult does not stack
    // grids.
    qDeleteAll(m_grid);
    m_grid.clear();
    for (int k = 0; k < score.outcomes.size(); ++k) {
        QPushButton *button = makeGridButton(ui->Panel3, k);
        switch (score.outcomes.at(k)) {
        case Outcome::Correct: setButtonState(button, kCorrectBlue, QStringLiteral("正确")); break;
        case Outcome::WrongVisited: setButtonState(button, kFlagRed, QStringLiteral("错误"), true); break;
        case Outcome::WrongNotVisited: break; // stays 未做
        }
        m_grid << button;
    }
    bs = 0;
    ui->Label1->setText(score.totalsLine());
}

QPushButton *Tmnksts4::gridButton(int position) const
{
    // Finds only a direct child of Panel3 whose object name is "a" followed by the number; returns
    // nullptr when there is none.
    return ui->Panel3->findChild<QPushButton *>(QStringLiteral("a%1").arg(position), Qt::FindDirectChildrenOnly);
}

void Tmnksts4::showEvent(QShowEvent *event)
{
    // With no primary screen the window and panel keep their current geometry.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        setGeometry(screen->geometry());
        const ExamGeometry places(screen->size().width(), screen->size().height());
        ui->Panel3->setGeometry(places.resultPanel);
    }
    QWidget::showEvent(event);
}

void Tmnksts4::RzBitBtn2Click()
{
    // The shared flag makes the first press of either button the only answer, so a double click
    // cannot emit twice or emit both answers.
    if (m_answered)
        return;
    m_answered = true;
    emit answered(true);
}

void Tmnksts4::RzBitBtn3Click()
{
    if (m_answered)
        return;
    m_answered = true;
    emit answered(false);
}

void Tmnksts4::closeEvent(QCloseEvent *event)
{
    // No close box: only "是" or "否" end the exam.
    if (!m_answered) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}
