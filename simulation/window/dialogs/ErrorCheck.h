#pragma once
// 错误检查: the box that walks the cells with the green triangle, one at a
// time, saying what is wrong and offering what can be done about it. It
// stays open beside the sheet; the window acts on its requests and tells
// it the next cell.
#include "Auditing.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace dialogs {

class ErrorCheck : public QDialog {
    Q_OBJECT
public:
    explicit ErrorCheck(QWidget *parent);
    // The cell shown now, its entry as the formula bar has it, and what is wrong.
    void showProblem(velmora::formula::CellRef cell, const QString &entry, const velmora::formula::CellProblem &problem);
    velmora::formula::CellRef cell() const { return m_cell; }

signals:
    void fixWanted(int fix); // the problem's fixes: 转换为数字, 从上部复制公式 …
    void stepsWanted();   // 显示计算步骤
    void optionsWanted(); // 选项
    void ignoreWanted();  // 忽略错误
    void editWanted();    // 在编辑栏中编辑
    void traceWanted();   // 追踪错误
    void previousWanted();
    void nextWanted();

private:
    velmora::formula::CellRef m_cell;
    QLabel *m_where;
    QLabel *m_entry;
    QLabel *m_title;
    QLabel *m_detail;
    QPushButton *m_fixes[2];
    QPushButton *m_steps;
    QPushButton *m_trace;
};

} // namespace dialogs
