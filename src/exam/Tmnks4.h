#pragma once
// The exam toolbar: the floating question box inside the exam window. A view:
// it shows the caption, the question text and the countdown, and asks the
// exam window for every move through the paper; the window does the work.
#include "exam/logic/Countdown.h"

#include <QFrame>
#include <QPointer>

namespace Ui { class Tmnks4; }
class QMenu;
class QAction;
class QTimer;

class Tmnks4 : public QFrame {
    Q_OBJECT
public:
    // `exam` is the exam window the box floats in.
    explicit Tmnks4(QWidget *exam);
    ~Tmnks4() override;

    void setCaption(int position); // "第n题"
    void setQuestionText(const QString &text);
    void appendFlagLine();
    QString questionText() const;
    // Re-enables "上一题" and "下一题" (the exam window's one-second timer).
    void enableMoves();
    // "上一题" (delta -1) or "下一题" (+1) on or off.
    void setMoveEnabled(int delta, bool enabled);

    const velmora::exam::Countdown &countdown() const { return m_countdown; }
    void stopCountdown();
    // An exam going on after a crash: `elapsedMs` of its time already used.
    void resumeCountdown(qint64 elapsedMs);
    bool isMinimized() const { return m_minimized; }

    QMenu *PopupMenu1 = nullptr;
    QTimer *Timer1 = nullptr; // the countdown's tick

    // The minute of the countdown and its clock (tests use short or fake ones).
    static void setMinuteMs(qint64 ms);
    static qint64 minuteMs();
    static void setClock(velmora::exam::Countdown::Clock clock);
    static void resetTiming();

signals:
    void moveRequested(int delta); // -1 上一题, +1 下一题
    void redoRequested();
    void flagRequested();
    void gridRequested();
    void handInRequested();
    // The input method the candidate chose, as the bank stores it.
    void inputMethodChosen(const QString &stored);
    // The countdown ran out (the box has hidden itself).
    void timeUp();

public slots:
    void BitBtn1Click(); // 上一题
    void BitBtn2Click(); // 下一题
    void BitBtn3Click(); // 重做本题
    void BitBtn4Click(); // 标识本题
    void BitBtn5Click(); // 选题
    void BitBtn6Click(); // 结束考试
    void BitBtn7Click(); // 考生信息
    void BitBtn8Click(); // 操作提示
    void Label3Click();  // 输入法
    void Timer1Timer();
    void PopupMenu1Click(QAction *entry);
    void minimizeClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scheduleTick();
    // The minutes left, shown red between "剩余" and "分钟" and named as one.
    void showRemaining(int minutes);

    Ui::Tmnks4 *ui;
    velmora::exam::Countdown m_countdown;
    bool m_minimized = false;
    QRect m_restoreGeometry;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

extern QPointer<Tmnks4> mnks4;
