#include "DataTable.h"

#include <set>

namespace velmora::formula {

std::vector<Range> dataTables(const Worksheet &ws)
{
    const Sheet &cells = ws.cells;
    std::vector<Range> out;
    std::set<CellRef> taken;
    for (const CellRef &at : cells.usedCells()) {
        if (taken.count(at))
            continue;
        const QString entry = cells.input(at);
        if (!isDataTableEntry(entry))
            continue;
        // The block grows right along the first row, then down while whole rows match.
        Range block{at, at};
        while (block.last.column + 1 < cells.columnCount() && cells.input(CellRef{at.row, block.last.column + 1}) == entry)
            ++block.last.column;
        for (bool whole = true; whole && block.last.row + 1 < cells.rowCount();) {
            for (int c = block.first.column; c <= block.last.column && whole; ++c)
                whole = cells.input(CellRef{block.last.row + 1, c}) == entry;
            if (whole)
                ++block.last.row;
        }
        for (int r = block.first.row; r <= block.last.row; ++r) {
            for (int c = block.first.column; c <= block.last.column; ++c)
                taken.insert(CellRef{r, c});
        }
        out.push_back(block);
    }
    return out;
}

QString dataTableEntry(const std::optional<CellRef> &rowInput, const std::optional<CellRef> &columnInput)
{
    return QStringLiteral("{=TABLE(%1,%2)}").arg(rowInput ? cellName(*rowInput) : QString(),
                                                 columnInput ? cellName(*columnInput) : QString());
}

QString dataTablePartMessage()
{
    return QStringLiteral("不能更改模拟运算表的某一部分。");
}

QString dataTableRefusal(const Workbook &before, const Workbook &after)
{
    for (int i = 0; i < before.sheetCount(); ++i) {
        const Worksheet &was = before.sheet(i);
        const int at = after.indexOf(was.name);
        if (at < 0)
            continue;
        const Sheet &now = after.sheet(at).cells;
        for (const Range &table : dataTables(was)) {
            int changed = 0;
            for (int r = table.first.row; r <= table.last.row; ++r) {
                for (int c = table.first.column; c <= table.last.column; ++c)
                    changed += was.cells.input(CellRef{r, c}) != now.input(CellRef{r, c});
            }
            if (changed > 0 && changed < table.rows() * table.columns())
                return dataTablePartMessage();
        }
    }
    return {};
}

} // namespace velmora::formula
