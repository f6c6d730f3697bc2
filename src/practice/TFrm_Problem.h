#pragma once
// The practice viewer: pages, one question at a time, through the list the
// study screen showed, with the question's simulation embedded beside its
// text, position and numbered grid. It frees itself when it closes and shows
// the study screen again.
#include "data/PracticeData.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

namespace Ui { class TFrm_Problem; }
namespace velmora::data { class Bank; }
namespace velmora::host { class QuestionHost; }
namespace velmora::ui { class QuestionNote; }
class QPushButton;

class TFrm_Problem : public QWidget {   // 1022x708 frameless window
    Q_OBJECT
public:
    // FormCreate: the viewer's own connection, CurrentPage 1, guard free.
    explicit TFrm_Problem(QWidget *parent = nullptr);
    ~TFrm_Problem() override;

    int Problem_type = 0;   // 1 chapter, 2 favourites, 3 error book
    int Problem_count = 0;  // N, the length of the list (set with the list)
    int CurrentPage = 1;    // position shown, 1-based
    int if_exit = 1;        // guard: 1 free, 0 a page change is running (mirrors the host)

    // The list the candidate saw (question numbers th, in view order), the
    // 1-based start position, the title for Label4.
    void setQuestionList(const QStringList &ths, int startPosition, const QString &title);
    const QStringList &questionList() const { return m_ths; }
    int startPosition() const { return m_start; }

    // Runs question programs into Pnl_Problem_Lx (tests set its bounds).
    velmora::host::QuestionHost *questionHost() const { return m_host.get(); }
    // The row of the question shown, as last read (none before the first page).
    const std::optional<velmora::data::PracticeQuestion> &currentQuestion() const { return m_question; }
    // What the question's place says while no question is in it.
    velmora::ui::QuestionNote *questionNote() const { return m_note; }

public slots:
    // Shows question n of the list: reads its row again, starts its program
    // and embeds the window; pageChanged() follows. Refused while another
    // page change runs.
    void gotoPage(int n);
    void BtnOnclick();       // a grid button
    void Btn_priorClick();   // 上一题
    void btn_nextClick();    // 下一题
    void Btn_Sc_ProblemClick();
    void Btn_ExitClick();    // 返回
    void imgCloseClick();
    void imgMinClick();

signals:
    // A page change has ended, whatever its outcome; `embedded` when the
    // question's window is in place.
    void pageChanged(int page, bool embedded);
    // The viewer closed: the screen it was opened from comes back.
    void left();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormShow();
    // The host has ended the page change's start.
    void pageLoaded(int outcome);
    // Marks the page, tells the candidate what went wrong, releases the guard.
    void endPage(int page, bool embedded, const QString &message, bool databaseError);
    void generalPanel(int count);
    void showFirstPage();
    // Step 12: every grid button plain, the current one green.
    void markCurrentButton();
    void showPosition(const QString &text, int page);
    void setPageNumber(const QString &page);
    // "第 n 题，共 N 题", evenly spaced whatever the numbers.
    void layOutPositionLine();

    Ui::TFrm_Problem *ui;
    std::unique_ptr<velmora::data::Bank> m_bank;   // ADOConnection1
    std::unique_ptr<velmora::host::QuestionHost> m_host;
    velmora::ui::QuestionNote *m_note = nullptr;
    QList<QPushButton *> m_grid;                    // Dy_panel1 .. Dy_panelN
    QStringList m_ths;
    int m_start = 1;
    std::optional<velmora::data::PracticeQuestion> m_question;   // Qry_Navigate_Problem
    bool m_shown = false;
    bool m_firstPageDone = false;
    bool m_closing = false;
    QString m_previousText;   // what the page change replaced, for a failed start
    QString m_previousPage;
};

extern QPointer<TFrm_Problem> Frm_Problem;
