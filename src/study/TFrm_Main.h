#pragma once
// The study screen: one panel per study module and the toolbar between them.
#include "data/Bank.h"

#include <QWidget>
#include <memory>

namespace Ui { class TFrm_Main; }
class TExamRoom;

class TFrm_Main : public QWidget {
    Q_OBJECT
public:
    explicit TFrm_Main(QWidget *parent = nullptr);
    ~TFrm_Main() override;

    // FormCreate: connects the screen's own connection; throws DbError.
    void FormCreate();
    // Shows the screen; every showing runs FormShow.
    void showModule();

    int mnks_Flag = 0;      // the paper chosen for the next mock exam
    QString danyuan;        // title of the chapter being studied

    velmora::data::Bank &ADOConnection1() { return *m_bank; }

public slots:
    void Img_main_ChapterClick();
    void Img_MoNiKaosClick();
    void Img_main_MySCClick();
    void Img_Err_ProblemClick();
    void Img_HomePageClick();
    void imgMinClick();
    void imgCloseClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormShow();
    void bringForward(QWidget *panel, int module);

    Ui::TFrm_Main *ui;
    TExamRoom *m_examRoom = nullptr;
    std::unique_ptr<velmora::data::Bank> m_bank;
};

extern TFrm_Main *Frm_Main;
