#pragma once
// The exam toolbar: the floating question box inside the exam window, with
// the moves through the paper, the countdown and the input-method menu.
#include "exam/logic/Countdown.h"

#include <QFrame>
#include <QPointer>

namespace Ui { class Tmnks4; }
class QMenu;
class QAction;
class QTimer;
class Tmnks3;

class Tmnks4 : public QFrame {
    Q_OBJECT
public:
    explicit Tmnks4(Tmnks3 *exam);
    ~Tmnks4() override;

    int dd = 1; // 1 = ready; 0 while a question switch runs
    int bs = 1; // 1 until the selection grid has been built

    void setCaption(int position); // "第n题"
    void setQuestionText(const QString &text);
    QString questionText() const;
    // Re-enables "上一题" and "下一题" (the exam window's one-second timer).
    void enableMoves();

    const velmora::exam::Countdown &countdown() const { return m_countdown; }
    void stopCountdown();
    bool isMinimized() const { return m_minimized; }

    QMenu *PopupMenu1 = nullptr;
    QTimer *Timer1 = nullptr; // the countdown's tick

    // The minute of the countdown and its clock (tests use short or fake ones).
    static void setMinuteMs(qint64 ms);
    static void setClock(velmora::exam::Countdown::Clock clock);
    static void resetTiming();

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
    void inputMethodChosen(QAction *entry);
    void minimizeClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void step(int delta);
    void scheduleTick();

    Ui::Tmnks4 *ui;
    Tmnks3 *m_exam;
    velmora::exam::Countdown m_countdown;
    bool m_minimized = false;
    QRect m_restoreGeometry;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

extern QPointer<Tmnks4> mnks4;
