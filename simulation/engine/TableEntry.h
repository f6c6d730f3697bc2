#pragma once
// 模拟运算表's cells hold {=TABLE(B1,A2)} (row and column input cell, either
// left out): entered by the table's dialog only, worked out by the sheet.
#include <QString>

namespace velmora::formula {

bool isDataTableEntry(const QString &input);

} // namespace velmora::formula
