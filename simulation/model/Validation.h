#pragma once
// 数据→有效性: the rule over a cell, whether an entry meets it, its list's
// items and the texts its messages show.
#include "Workbook.h"

#include <QString>
#include <QStringList>

namespace velmora::formula {

// The rule that holds at `at`: the last one set over it; null when none.
const Validation *validationAt(const Worksheet &ws, CellRef at);

// A 序列 rule's items: the typed list, or the values of the range or defined
// name its source gives (empty cells left out).
QStringList validationItems(const Workbook &book, const Worksheet &ws, const Validation &rule);

// Whether `entry` (a constant as the cell keeps it, e.g. "2006-1-5", or a
// formula, never checked) meets the rule in cell `at` of sheet `ws`.
bool validationAllows(const Workbook &book, const Worksheet &ws, const Validation &rule, CellRef at, const QString &entry);

// Whether `entry` may go into `at` without the candidate being asked: no rule,
// the rule is met, or the rule's 出错警告 is switched off.
bool entryMeetsRule(const Workbook &book, const Worksheet &ws, CellRef at, const QString &entry);

// What a step of the rule's text ("type=whole;op=…") reads: the rule over
// `range`, or why it cannot be one. `settings` are the step's key=value words.
std::optional<Validation> readValidation(const Workbook &book, const Range &range, const QStringList &settings, QString *error);

// The 出错警告 box's text: the rule's own message, or the standard one.
QString validationErrorText(const Validation &rule);
// What a 停止 refusal says when the rule has no message of its own.
QString invalidEntryMessage();

} // namespace velmora::formula
