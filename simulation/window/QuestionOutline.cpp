// 数据→合并计算, 模拟运算表 and 组及分级显示: dialogs and the active cell turned into steps.
#include "QuestionWindow.h"

#include "Commands.h"
#include "DataTable.h"
#include "Outline.h"
#include "SheetView.h"
#include "dialogs/DataTableDialog.h"
#include "dialogs/OutlineDialogs.h"

using namespace velmora::formula;

void QuestionWindow::bindOutlineCommands()
{
    Commands &c = *m_commands;
    // 隐藏/显示明细数据 work on the group of the active cell: rows first, then columns.
    auto detail = [this](bool show) {
        const Worksheet &ws = m_editor.book().current();
        const CellRef at{std::max(0, m_view->currentIndex().row()), std::max(0, m_view->currentIndex().column())};
        const QString verb = show ? QStringLiteral("showdetail ") : QStringLiteral("hidedetail ");
        if (const auto g = groupAt(ws.rowLevels, at.row, ws.summaryBelow))
            runStep(verb + QString::number(g->summary + 1));
        else if (const auto h = groupAt(ws.columnLevels, at.column, ws.summaryRight))
            runStep(verb + columnName(h->summary));
        else
            runStep(verb + QString::number(at.row + 1)); // refused: says there is no detail
    };
    c.bind(QStringLiteral("actionHideDetail"), [detail] { detail(false); });
    c.bind(QStringLiteral("actionShowDetail"), [detail] { detail(true); });
    // 组合 / 取消组合: whole rows or columns go straight; any other block asks which.
    auto lines = [this](bool ungroup) {
        const auto r = parseRange(selectedRange());
        const Sheet &cells = m_editor.book().current().cells;
        QString axis;
        if (r->first.column == 0 && r->last.column == cells.columnCount() - 1)
            axis = QStringLiteral("rows");
        else if (r->first.row == 0 && r->last.row == cells.rowCount() - 1)
            axis = QStringLiteral("cols");
        else
            axis = dialogs::groupLinesChoice(this, ungroup);
        if (axis.isEmpty())
            return;
        const QString verb = ungroup ? QStringLiteral("outlineungroup ") : QStringLiteral("outlinegroup ");
        runStep(verb + (axis == QLatin1String("rows") ? selectedRows() : selectedColumns()));
    };
    c.bind(QStringLiteral("actionGroup"), [lines] { lines(false); });
    c.bind(QStringLiteral("actionUngroup"), [lines] { lines(true); });
    c.bind(QStringLiteral("actionAutoOutline"), [this] { runStep(QStringLiteral("autooutline")); });
    c.bind(QStringLiteral("actionClearOutline"), [this] { runStep(QStringLiteral("clearoutline")); });
    c.bind(QStringLiteral("actionOutlineSettings"), [this] {
        const Worksheet &ws = m_editor.book().current();
        const QString steps = dialogs::outlineSettings(this, ws.summaryBelow, ws.summaryRight);
        for (const QString &step : steps.split(u'\n', Qt::SkipEmptyParts)) {
            if (!runStep(step))
                return;
        }
    });
    c.bind(QStringLiteral("actionConsolidate"), [this] {
        const int sheet = m_editor.book().active();
        const QString dest = cellName(CellRef{std::max(0, m_view->currentIndex().row()), std::max(0, m_view->currentIndex().column())});
        const QString step = dialogs::consolidate(this, m_view, [this] { return sheetName(); }, dest, &m_consolidateReferences,
                                                  &m_editor.book().disk());
        if (step.isEmpty())
            return;
        // The result goes where the dialog was opened, whichever sheet was picked from last.
        if (m_editor.book().active() != sheet)
            runStep(QStringLiteral("activate ") + quoteWord(m_editor.book().sheet(sheet).name));
        if (!runStep(step))
            refuseEntry(m_stepError);
    });
    // 模拟运算表 over the selection: refused (as a box says) when the block or a cell is no good.
    c.bind(QStringLiteral("actionDataTable"), [this] {
        const QString step = dialogs::dataTable(this, m_view, selectedRange());
        if (!step.isEmpty() && !runStep(step) && m_stepError != dataTablePartMessage()) // that one runStep shows itself
            refuseEntry(m_stepError);
    });
}
