#pragma once
// The result screen ("错题训练"): one button per question of the paper just
// scored, blue correct, red wrong and visited, money green never visited,
// with the totals line. Either answer ends the exam.
#include "exam/logic/ExamLogic.h"

#include <QPointer>
#include <QWidget>

namespace Ui { class Tmnksts4; }
class QPushButton;

class Tmnksts4 : public QWidget {
    Q_OBJECT
public:
    explicit Tmnksts4(QWidget *parent = nullptr);
    ~Tmnksts4() override;

    // Lays out the result of the paper just scored: a button for every
    // position (made anew), its colour and the totals line.
    void setResult(const velmora::exam::Score &score);

    int bs = 1; // 1 until the grid has been built
    QPushButton *gridButton(int position) const;

signals:
    // "是" (true) or "否" (false).
    void answered(bool practise);

public slots:
    void RzBitBtn2Click();
    void RzBitBtn3Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Ui::Tmnksts4 *ui;
    QList<QPushButton *> m_grid;
    bool m_answered = false;
};

extern QPointer<Tmnksts4> mnksts4;
