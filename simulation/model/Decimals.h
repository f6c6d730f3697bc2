#pragma once
// 增加小数位数 and 减少小数位数 on the formatting toolbar.
#include "Value.h"

#include <QString>

namespace velmora::formula {

// The number format a cell gets when its decimals go up (`by` 1) or down
// (-1): counted from the number as the cell shows it, so 24.5 in 常规 goes to
// 0.00 and 0.125 to 0.0000; 0.00% to 0.000%, #,##0 to #,##0.0. Formats
// without decimals to change (dates, text) come back as they are.
QString steppedDecimals(const QString &format, const Value &value, int by);

// Whether `format` is one of the number formats cells take.
bool isKnownNumberFormat(const QString &format);

} // namespace velmora::formula
