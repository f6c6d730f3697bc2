#pragma once
// The paper transfer screen: the candidate's card and the tips while the
// bar fills; then it opens the exam window and stays behind it.
#include <QPointer>
#include <QWidget>

namespace Ui { class Tmnks2; }
class QTimer;
class Tmnks3;

class Tmnks2 : public QWidget {
    Q_OBJECT
public:
    Tmnks2(int paper, const QString &seat, const QString &id, QWidget *parent = nullptr);
    ~Tmnks2() override;

    QTimer *Timer1 = nullptr;
    Tmnks3 *examWindow() const;

    // The transfer's pauses: first tick, each of the two pauses in the bar,
    // the pause after it (1000, 500, 1000 ms; tests shorten them).
    static void setTiming(int firstTickMs, int pauseMs, int lastPauseMs);
    static void resetTiming();

signals:
    // The exam is over, or could not start; the screen has closed.
    void finished();

public slots:
    void Timer1Timer();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void fillFirstHalf();
    void fillSecondHalf();
    void openExam();
    void examFinished();

    Ui::Tmnks2 *ui;
    int m_paper;
    QString m_seat;
    QString m_id;
    bool m_started = false;
    bool m_done = false;
    QPointer<Tmnks3> m_exam;
};

extern QPointer<Tmnks2> mnks2;
