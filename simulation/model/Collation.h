#pragma once
// The order of text as a Chinese spreadsheet sorts it: Chinese by pinyin
// (characters of one reading by strokes, as the system's zh_CN collation
// has them), letters without regard to case, and letters, digits and signs
// before Chinese characters.
#include "Value.h"

#include <QString>

namespace velmora::formula {

// <0, 0 or >0 as `a` sorts before, with or after `b`.
int compareText(const QString &a, const QString &b);

// Ascending order of two cell values as 排序, 数据透视表 and the filter lists
// have it: numbers, then text, then the rest; empty last.
int compareCells(const Value &a, const Value &b);

// Whether this system's collation orders Chinese by pinyin. Where it does
// not (seen under Wine), compareText falls back to the GBK code order,
// whose common characters are ordered by pinyin, and says so once on
// standard error.
bool systemCollatesPinyin();

} // namespace velmora::formula
