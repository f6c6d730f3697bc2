// 显示公式 (Ctrl+`): formulas are longer than what they show, so the columns
// are drawn about twice as wide while formulas are shown, and at their own
// widths again after. Only the drawing changes: the widths the book keeps
// (and its facts) stay.
#include "SheetModel.h"
#include "SheetView.h"

void SheetView::widenForFormulas()
{
    if (!m_model || !m_model->options().on(QStringLiteral("formulas")))
        return;
    for (int column = 0; column < m_columns.count(); ++column) {
        if (m_columns.size(column) > 0)
            m_columns.setSize(column, m_columns.size(column) * 2);
    }
}
