#pragma once
// What the sheet makes of text as a candidate types it: the pure helpers of
// the cell editor (F4, 记忆式键入) and the reading of a typed entry.
#include "Sheet.h"

#include <QString>

namespace velmora::formula {

struct ReferenceCycle { QString text; qsizetype caret; };
// F4 in a formula being edited: the reference at (or just before) the caret cycles
// A1 -> $A$1 -> A$1 -> $A1 -> A1 (ranges: both ends); caret placed after it.
ReferenceCycle cycleReference(const QString &text, qsizetype caret);
// 记忆式键入: the text entry of the same column (searching up and down from `row` through
// the contiguous block) that `typed` begins (case-insensitive, at least one character,
// unique match), or an empty string.
QString completeFromColumn(const Sheet &sheet, int column, int row, const QString &typed);

} // namespace velmora::formula
