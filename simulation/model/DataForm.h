#pragma once
// 记录单: the list seen one record at a time. Its 条件 are typed in the
// fields; 上一条/下一条 then go to the records that meet every filled field.
#include "Workbook.h"

#include <QString>
#include <map>
#include <optional>

namespace velmora::formula {

// Field criteria of the form: column -> what was typed (">=60", "张", "技术部").
using FormCriteria = std::map<int, QString>;

// Whether data row `row` meets the criteria: numbers compared (a bare number
// is 等于), text from its start as 记录单 matches it ("张" finds 张三; * and ?
// stand for any run and any one character; "=技术部" only that text).
bool meetsFormCriteria(const Worksheet &ws, int row, const FormCriteria &criteria);

// The next (or previous) record of `list` after row `from` meeting the
// criteria; nullopt when there is none that way. `from` may be the header
// row (before the first) or the row below the list (after the last).
std::optional<int> findRecord(const Worksheet &ws, const Range &list, int from, bool forward, const FormCriteria &criteria);

// The steps that put a new record below `list`: nullopt with `why` when the row
// below is not free (the list cannot grow there).
std::optional<QStringList> newRecordSteps(const Worksheet &ws, const Range &list, const std::map<int, QString> &fields, QString *why);

} // namespace velmora::formula
