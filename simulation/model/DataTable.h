#pragma once
// 数据→模拟运算表: the result blocks of {=TABLE(row,column)} cells a sheet
// holds, and the rule that a table changes as a whole or not at all.
#include "TableEntry.h"
#include "Workbook.h"

#include <QString>
#include <vector>

namespace velmora::formula {

// Each table's result block (the cells holding one {=TABLE()} entry), row by row.
std::vector<Range> dataTables(const Worksheet &ws);
// The entry the table's dialog writes over its result block; either cell may be left out.
QString dataTableEntry(const std::optional<CellRef> &rowInput, const std::optional<CellRef> &columnInput);
// Why a step may not leave `after` so: it changed some cells of a table of
// `before` but not all of them. Empty when it may.
QString dataTableRefusal(const Workbook &before, const Workbook &after);
QString dataTablePartMessage();

} // namespace velmora::formula
