#pragma once
// 分类汇总's functions and the outline it leaves beside the rows.
#include <QString>
#include <QStringList>

#include <map>
#include <tuple>
#include <vector>

namespace velmora::formula {

// SUBTOTAL's function number for a 汇总方式 as a step names it (sum 9,
// count 3, average 1, max 4, min 5, product 6, countnums 2, stdev 7,
// stdevp 8, var 10, varp 11); 0 for an unknown name.
int subtotalFunction(const QString &name);
// The step names in the order of the dialog's 汇总方式 list.
const QStringList &subtotalFunctionNames();

// Runs of neighbouring rows with the same outline level: first, last, level.
std::vector<std::tuple<int, int, int>> outlineRuns(const std::map<int, int> &rowLevels);

// The number of level buttons the outline shows (0 without an outline).
int outlineButtons(const std::map<int, int> &rowLevels);

} // namespace velmora::formula
