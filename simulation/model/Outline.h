#pragma once
// 分类汇总's functions and the outline it leaves beside the rows.
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <set>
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

// A group of the outline: lines first..last, each of `level` or deeper, summed
// up by the line below them (`summary`, shallower; the line above when the
// sheet's summaries stand above/left of their details, `after` false). Its
// +/- button stands in the summary line under level button `level`, its
// bracket beside the lines. The same for rows and for columns.
struct OutlineGroup {
    int first, last, summary, level;
    bool operator==(const OutlineGroup &) const = default;
};
// Every group, outermost first for each summary row.
std::vector<OutlineGroup> outlineGroups(const std::map<int, int> &rowLevels, bool after = true);
// The outermost group summed up by row `summary`; nullopt when the row sums none.
std::optional<OutlineGroup> groupAbove(const std::map<int, int> &rowLevels, int summary, bool after = true);
// The group 隐藏/显示明细数据 works on for the active line: the one whose
// summary it is, else the innermost group holding it; nullopt outside any.
std::optional<OutlineGroup> groupAt(const std::map<int, int> &levels, int line, bool after = true);

// The deepest level an outline has (Excel's eight buttons: seven levels).
constexpr int kOutlineDeepest = 7;
// Lines first..last one level deeper (组合); false when one is at the deepest already.
bool groupLines(std::map<int, int> &levels, int first, int last);
// Lines first..last one level shallower (取消组合); false when none was grouped.
bool ungroupLines(std::map<int, int> &levels, int first, int last);

// The hidden rows once level button `button` is pressed: rows of that level
// or deeper hidden, shallower ones shown; rows outside the outline keep theirs.
std::set<int> hiddenAtLevel(const std::map<int, int> &rowLevels, std::set<int> hidden, int button);
// The hidden rows once a group's - (collapse) or + (expand) button is pressed.
// Expanding shows the group's own level; a group inside it that was collapsed
// (all its rows hidden) stays so.
std::set<int> hiddenAfterToggle(const std::map<int, int> &rowLevels, std::set<int> hidden,
                                const OutlineGroup &group, bool expand);

} // namespace velmora::formula
