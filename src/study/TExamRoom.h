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
    // Starts a mock exam on paper MoNi_Type (1..10 fixed, 99 random).
    void MoNiKaoShi(int MoNi_Type);

    // The paper of the last start (also kept in the study screen's mnks_Flag).
    int lastPaper() const { return m_lastPaper; }

public slots:
    void dxImageListBox1Click();
    void W7SpeedButton19Click(); // shared with W7SpeedButton17

private:
    Ui::TExamRoom *ui;
    int m_lastPaper = 0;
};
