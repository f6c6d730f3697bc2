/*
 * The start-up question after a crash, built in code: the question text over 继续考试 and 交卷, sized to
 * its contents and centred. Either button answers once: the window closes and answered carries the
 * choice; any other close is refused.
 */
#include "exam/TmnksResume.h"

#include "ui/WindowChrome.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<TmnksResume> mnksResume;

namespace {
// One style shared by both buttons.
const QString kButtonStyle = QStringLiteral(
    "QPushButton { background-color: rgb(66,133,214); color: white; border: none; border-radius: 3px;"
    " font: 14px; min-width: 96px; min-height: 30px; }"
    " QPushButton:hover { background-color: rgb(90,160,235); }"
    " QPushButton:pressed { background-color: rgb(40,100,180); }");
}

TmnksResume::TmnksResume(const QString &question, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("TmnksResume"));
    setWindowTitle(QStringLiteral("Velmora"));
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#TmnksResume { background-color: rgb(238,243,250); border: 1px solid rgb(66,133,214); }"));

    m_question = new QLabel(question, this);
    m_question->setObjectName(QStringLiteral("lblQuestion"));
    m_question->setWordWrap(true);
    m_question->setStyleSheet(QStringLiteral("font: 15px; color: rgb(20,60,120);"));
    m_question->setMinimumWidth(500);

    m_resume = new QPushButton(QStringLiteral("继续考试"), this);
    m_resume->setObjectName(QStringLiteral("btnResume"));
    m_handIn = new QPushButton(QStringLiteral("交卷"), this);
    m_handIn->setObjectName(QStringLiteral("btnHandIn"));
    for (QPushButton *button : {m_resume, m_handIn}) {
        button->setStyleSheet(kButtonStyle);
        // autoDefault lets the focused button take Enter when the widget does not catch it.
        button->setAutoDefault(true);
    }
    connect(m_resume, &QPushButton::clicked, this, [this] { answer(true); });
    connect(m_handIn, &QPushButton::clicked, this, [this] { answer(false); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_resume);
    buttons->addSpacing(12);
    buttons->addWidget(m_handIn);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 18);
    layout->setSpacing(20);
    layout->addWidget(m_question);
    layout->addLayout(buttons);
    setAccessibleName(QStringLiteral("继续考试提示"));
    setAccessibleDescription(question);
    adjustSize();
    // Fixed to the size its layout asks for, so the window cannot be resized.
    setFixedSize(sizeHint());
    velmora::ui::centreOnScreen(this);
    // 继续考试 has the focus, so Enter on its own resumes.
    m_resume->setFocus();
}

QString TmnksResume::question() const
{
    return m_question->text();
}

void TmnksResume::answer(bool resume)
{
    // exchange sets the flag and returns the old value: a second answer is dropped, and closeEvent
    // below already sees it answered.
    if (std::exchange(m_answered, true))
        return;
    close();
    // Closed before the signal, so listeners find the window gone.
    emit answered(resume);
}

void TmnksResume::closeEvent(QCloseEvent *event)
{
    // Only an answer closes it: the exam is either resumed or handed in.
    if (!m_answered) {
        // Before an answer every close, such as from the system, is refused.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TmnksResume::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter clicks whichever button has the focus; anything else goes to the default handling.
        if (auto *button = qobject_cast<QPushButton *>(focusWidget())) {
            button->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}
