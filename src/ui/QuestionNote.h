#pragma once
// Words in a question panel while no question window is in it: after a
// second of waiting, that the question is opening; after a failure, what
// happened and what to do. It lies under the question's window, which
// covers it once it arrives.
#include <QLabel>
#include <QTimer>

namespace velmora::ui {

class QuestionNote : public QLabel {
    Q_OBJECT
public:
    static constexpr int kOpeningDelayMs = 1000;

    // Fills `panel`, behind what is put in it later.
    explicit QuestionNote(QWidget *panel);
    // At `place` in `parent` (under a panel that hides while it waits).
    QuestionNote(QWidget *parent, const QRect &place);

    // `text` shows after the delay, unless say() or settle() comes first.
    void opening(const QString &text);
    // `text` shows at once.
    void say(const QString &text);
    // Nothing to say: the question's window is there, or nothing was asked.
    void settle();
    // Something will be said once the delay has passed.
    bool waiting() const { return m_delay.isActive(); }

private:
    void setUp();

    QTimer m_delay;
    QString m_pending;
};

} // namespace velmora::ui
