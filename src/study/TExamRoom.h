#pragma once
// The mock exam room: the ten fixed papers, the random paper and their last results.
#include <QWidget>

namespace Ui { class TExamRoom; }

class TExamRoom : public QWidget {
    Q_OBJECT
public:
    explicit TExamRoom(QWidget *parent = nullptr);
    ~TExamRoom() override;

    // Fills the time and score labels from the papers' last results.
    void MoNi_show();
    // Asks for a mock exam on paper MoNi_Type (1..10 fixed, 99 random).
    void MoNiKaoShi(int MoNi_Type);
    // Before the login opens: false, with the candidate told, when the paper
    // holds no question; otherwise notes the paper as the one started.
    // (The study screen keeps it too, in mnks_Flag: the form set writes it.)
    bool prepareStart(int MoNi_Type);

    // The paper of the last start (also kept in the study screen's mnks_Flag).
    int lastPaper() const { return m_lastPaper; }

signals:
    // The login of paper MoNi_Type is asked for (the form set opens it).
    void examRequested(int MoNi_Type);
    // 成绩记录 (the form set opens the history window).
    void historyRequested();

public slots:
    void dxImageListBox1Click();
    void W7SpeedButton19Click(); // shared with W7SpeedButton17

private:
    Ui::TExamRoom *ui;
    int m_lastPaper = 0;
};
