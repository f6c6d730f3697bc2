// 数据透视表's tools in the window: what a report shows while the active cell is in it.
#include "QuestionWindow.h"

#include "PivotToolbar.h"

void QuestionWindow::buildPivotTools()
{
    m_pivot = new PivotTools(this, m_view, m_commands,
                             {[this]() -> const velmora::formula::Workbook & { return m_editor.book(); },
                              [this](const QString &step) {
                                  if (runStep(step))
                                      return true;
                                  refuseEntry(m_stepError);
                                  return false;
                              }});
}
