#pragma once
// The practice viewer: pages, one question at a time, through the list the
// study screen showed. It frees itself when it closes and shows the study
// screen again.
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace Ui { class TFrm_Problem; }

class TFrm_Problem : public QWidget {   // 1022x708 frameless window
    Q_OBJECT
public:
    explicit TFrm_Problem(QWidget *parent = nullptr);
    ~TFrm_Problem() override;

    int Problem_type = 0;   // 1 chapter, 2 favourites, 3 error book
    int Problem_count = 0;

    // The list the candidate saw (question numbers th, in view order), the
    // 1-based start position, the title for Label4.
    void setQuestionList(const QStringList &ths, int startPosition, const QString &title);
    const QStringList &questionList() const { return m_ths; }
    int startPosition() const { return m_start; }

public slots:
    void Btn_ExitClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Ui::TFrm_Problem *ui;
    QStringList m_ths;
    int m_start = 1;
};

extern QPointer<TFrm_Problem> Frm_Problem;
