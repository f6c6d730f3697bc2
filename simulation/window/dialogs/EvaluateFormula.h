#pragma once
// 公式求值: the active cell's formula worked out one part at a time. 求值
// turns the underlined part into its value (shown in italics), 步入 opens
// the formula of the cell the underlined reference names and 步出 goes
// back with its value; at the end 求值 becomes 重新启动. Window-modal, run
// from the window's own loop.
#include "Evaluation.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class QTextEdit;

namespace dialogs {

class EvaluateFormula : public QDialog {
    Q_OBJECT
public:
    EvaluateFormula(QWidget *parent, const velmora::formula::Workbook &book, int sheet, velmora::formula::CellRef cell);

signals:
    // The formula was worked out to its value (the window records it once).
    void workedOut();

private:
    void show_();

    std::unique_ptr<velmora::formula::EvaluationStack> m_stack;
    QLabel *m_reference;
    QTextEdit *m_box;
    QLabel *m_hint;
    QPushButton *m_evaluate;
    QPushButton *m_stepIn;
    QPushButton *m_stepOut;
    bool m_told = false;
};

} // namespace dialogs
