#pragma once
// The auto filter's conditions on one column, as the drop-down and
// 自定义自动筛选方式 set them. A condition is kept as text, its parts
// separated by tabs:
//   ">=60", "销售部", "=张*", "<>*部"      one comparison (wildcards * ? ~)
//   ">=60\tand\t<90", "=张*\tor\t=李*"     two, both or either
//   "top\t10", "bottom\t5", "top\t20%"     (前10个…): items or per cent
#include "Workbook.h"

#include <QString>

namespace velmora::formula {

// Whether row `row` of the filter range `range` shows under `condition` on `column`.
bool filterAccepts(const Worksheet &ws, const Range &range, int column, int row, const QString &condition);

// One comparison as the auto filter reads it: numbers against numbers, text
// ignoring case with wildcards for 等于/不等于, an empty operand for blank cells.
bool filterComparison(const Value &value, const QString &comparison);

// Whether `condition` reads as a condition; `why` says what is wrong when not.
bool validFilterCondition(const QString &condition, QString *why);

// The condition as the facts write it: the tabs as spaces.
QString filterConditionText(const QString &condition);

} // namespace velmora::formula
