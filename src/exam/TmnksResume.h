#pragma once
// The start-up question after a crash during a mock exam: go on with it
// (继续考试) or hand it in as it stands (交卷). Asked once; the window is
// application-modal, so nothing else is used before it is answered.
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

class TmnksResume : public QWidget {
    Q_OBJECT
public:
    explicit TmnksResume(const QString &question, QWidget *parent = nullptr);

    QPushButton *resumeButton() const { return m_resume; }
    QPushButton *handInButton() const { return m_handIn; }
    QString question() const;

signals:
    // Once: true for 继续考试, false for 交卷. The window has closed.
    void answered(bool resume);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void answer(bool resume);

    QLabel *m_question = nullptr;
    QPushButton *m_resume = nullptr;
    QPushButton *m_handIn = nullptr;
    bool m_answered = false;
};

extern QPointer<TmnksResume> mnksResume;
