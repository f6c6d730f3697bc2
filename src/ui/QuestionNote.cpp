/*
 * A label over a question panel for status text. opening() arms a one-shot timer that shows the
 * pending text after kOpeningDelayMs; say() shows text at once; settle() hides it. All three stop
 * or start the same timer, so the last call decides what is seen.
 */
#include "ui/QuestionNote.h"

namespace velmora::ui {

QuestionNote::QuestionNote(QWidget *panel)
    : QLabel(panel)
{
    setGeometry(panel->rect());
    setUp();
}

QuestionNote::QuestionNote(QWidget *parent, const QRect &place)
    : QLabel(parent)
{
    setGeometry(place);
    setUp();
}

void QuestionNote::setUp()
{
    setObjectName(QStringLiteral("questionNote"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setMargin(40);
    setStyleSheet(QStringLiteral("#questionNote { color: rgb(40,50,60); font-size: 16px; background: transparent; }"));
    setTextInteractionFlags(Qt::NoTextInteraction);
    m_delay.setSingleShot(true);
    m_delay.setInterval(kOpeningDelayMs);
    // The timer shows whatever m_pending holds when it fires, so a second opening() replaces the
    // text and restarts the wait.
    connect(&m_delay, &QTimer::timeout, this, [this] { say(m_pending); });
    hide();
    // Lowered under its siblings, so a question window added later covers it.
    lower();
}

void QuestionNote::opening(const QString &text)
{
    // Hidden at once, so an earlier message does not stay up during the new wait.
    hide();
    m_pending = text;
    m_delay.start();
}

void QuestionNote::say(const QString &text)
{
    // Stopped first, so a pending opening text cannot replace this one later.
    m_delay.stop();
    setText(text);
    setAccessibleName(text);
    show();
}

void QuestionNote::settle()
{
    m_delay.stop();
    hide();
}

} // namespace velmora::ui
