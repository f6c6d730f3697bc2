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

private:
    Ui::TExamRoom *ui;
};
