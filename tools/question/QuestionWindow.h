#pragma once
// The question's window: the task on top, then a small workbook window with
// menu, name box and formula bar, the grid, sheet tabs and a status line.
#include "Sheet.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QModelIndex;
class SheetModel;
class SheetView;

class QuestionWindow : public QWidget {
    Q_OBJECT
public:
    explicit QuestionWindow(velmora::formula::Sheet &sheet, QWidget *parent = nullptr);

    SheetModel *model() const { return m_model; }
    void setTaskText(const QString &text);
    // Something is wrong with the question (file, bank): shown above the sheet.
    void setProblem(const QString &text);
    QString problem() const;
    // The practice mode's sign that the answer is right.
    void setDone(bool done);
    void setCurrentCell(velmora::formula::CellRef ref);
    // Makes an entry in a cell as the candidate would.
    void enter(velmora::formula::CellRef ref, const QString &input);

signals:
    void closing();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void currentChanged(const QModelIndex &current);
    void commitFormulaBar();
    void goToNamedCell();

    velmora::formula::Sheet &m_sheet;
    SheetModel *m_model;
    SheetView *m_view;
    QLabel *m_task;
    QLabel *m_problem;
    QLabel *m_done;
    QLabel *m_status;
    QLineEdit *m_nameBox;
    QLineEdit *m_formulaBar;
    int m_barRow = -1;
    int m_barColumn = -1;
};
