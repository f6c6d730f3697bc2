#pragma once
// What 插入函数, 函数参数 and 自动求和 work out without a window: which
// functions a search finds, the recently used list, a formula taken apart
// into its function's argument boxes and put together again, the value an
// argument box shows, and the totals 自动求和 proposes.
#include "Functions.h"
#include "Workbook.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace velmora::formula {

// 搜索函数: the functions whose name or description holds every word of
// `query` (any case), names matching first; empty for an empty query.
std::vector<const FunctionInfo *> searchFunctions(const QString &query);

// "=SUM(B2:B7,D2)" as the 函数参数 boxes hold it; nullopt when the formula is
// not one call of a known function (then 插入函数 opens instead).
struct FunctionCall {
    QString name;          // upper case
    QStringList arguments; // as typed, without the commas between them
};
std::optional<FunctionCall> splitCall(const QString &formula);
// "=NAME(a,b)": empty boxes at the end are left out, those between kept.
QString joinCall(const QString &name, const QStringList &arguments);

// fx pressed while a formula is being typed: the call the caret is in (or
// the function name just before the caret), as the characters start..end of
// `text` and its arguments so far; nullopt when there is none.
struct CallAtCaret {
    qsizetype start = 0; // the function's name
    qsizetype end = 0;   // past its ')' (or the end of the text when not closed yet)
    FunctionCall call;
};
std::optional<CallAtCaret> callAtCaret(const QString &text, qsizetype caret);

// What an empty argument box shows beside it: the kind of value the argument
// takes ("= 数值", "= 引用", "= 逻辑值", "= 文本", "= 数组", "= 任意").
QString argumentHint(const FunctionInfo &info, int index);

// The labels of the argument boxes when `filled` boxes hold something: a
// function whose last argument repeats (Number1, Number2 …) offers one more
// box after the last filled one, up to its maximum.
QStringList argumentLabels(const FunctionInfo &info, int filled);
// The description of box `index` (the repeating one's for those past it).
QString argumentDescription(const FunctionInfo &info, int index);

// What an argument box shows beside it: "= 12", "= \"abc\"", "= {1;2;3}" for
// a range (rows ';', columns ','), empty for an empty box. `at` is the cell
// the formula is for; `cells` are the sheet's.
QString argumentValue(const Sheet &cells, CellRef at, const QString &argument);
// A box's text as the formula takes it: a plain word that is no formula
// ("及格") is put in quotes, as the dialog does when the box is left.
QString settledArgument(const Sheet &cells, CellRef at, const QString &argument);
// The 计算结果 of the whole formula; empty when it cannot be read yet.
QString formulaResult(const Sheet &cells, CellRef at, const QString &formula);

// 常用函数: the ten used last, the latest first.
class RecentFunctions {
public:
    RecentFunctions();
    // `names` (upper case) were used, in the order written.
    void use(const QStringList &names);
    QStringList names() const { return m_names; }
    void setNames(const QStringList &names);

private:
    QStringList m_names;
};

// What 自动求和 does with the selection `block`: either one range proposed
// for the active cell (`proposal`, the candidate confirms it), or totals
// written at once into the empty last row and/or column of a block.
struct AutoSumPlan {
    std::optional<Range> proposal;
    std::vector<std::pair<CellRef, Range>> totals;
};
AutoSumPlan planAutoSum(const Sheet &cells, const Range &block, CellRef active);

} // namespace velmora::formula
