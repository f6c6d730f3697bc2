#include "DataForm.h"

#include "AutoFilter.h"

namespace velmora::formula {

bool meetsFormCriteria(const Worksheet &ws, int row, const FormCriteria &criteria)
{
    for (const auto &[column, typed] : criteria) {
        const QString text = typed.trimmed();
        if (text.isEmpty())
            continue;
        const Value value = ws.cells.value(CellRef{row, column});
        const bool compares = text.startsWith(u'<') || text.startsWith(u'>') || text.startsWith(u'=');
        if (compares || parseNumber(text)) {
            if (!filterComparison(value, text))
                return false;
        } else if (!filterComparison(value, QStringLiteral("=") + text + QStringLiteral("*"))) {
            return false;
        }
    }
    return true;
}

std::optional<int> findRecord(const Worksheet &ws, const Range &list, int from, bool forward, const FormCriteria &criteria)
{
    for (int row = from + (forward ? 1 : -1); row > list.first.row && row <= list.last.row; row += forward ? 1 : -1) {
        if (meetsFormCriteria(ws, row, criteria))
            return row;
    }
    return std::nullopt;
}

std::optional<QStringList> newRecordSteps(const Worksheet &ws, const Range &list, const std::map<int, QString> &fields, QString *why)
{
    const int row = list.last.row + 1;
    bool free = ws.cells.contains(CellRef{row, list.first.column});
    for (int c = list.first.column; c <= list.last.column && free; ++c)
        free = ws.cells.input(CellRef{row, c}).isEmpty();
    if (!free) {
        if (why)
            *why = QStringLiteral("不能扩展列表或数据库。");
        return std::nullopt;
    }
    QStringList steps;
    for (const auto &[column, text] : fields) {
        if (column >= list.first.column && column <= list.last.column && !text.isEmpty())
            steps << QStringLiteral("enter %1 %2").arg(cellName(CellRef{row, column}), text);
    }
    return steps;
}

} // namespace velmora::formula
