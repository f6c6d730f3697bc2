#pragma once
// 公式审核 and 错误检查: the arrows traced between formulas and the cells they
// read, the red circles round entries their 有效性 refuses, and the rules
// that put the green triangle on a cell. A sheet keeps what is shown; the
// steps in steps/AuditSteps.cpp change it.
#include "Sheet.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <set>
#include <vector>

namespace velmora::formula {

class Workbook;
struct Worksheet;

// One arrow: from a cell or block (a block precedent is drawn as a blue box)
// to the formula that reads it. Another sheet at either end is named (drawn
// dashed, from or to a sheet icon); `to` is then the cell on this sheet.
struct AuditArrow {
    CellRef first;          // the block the arrow starts from
    CellRef last;
    QString fromSheet;      // empty: this sheet
    CellRef to;
    QString toSheet;        // a dependent on another sheet: the arrow ends at its icon
    bool dependent = false; // traced by 追踪从属单元格 (移去从属单元格追踪箭头 takes these)
    bool error = false;     // 追踪错误: red
    bool operator==(const AuditArrow &) const = default;
    // "B2>D2", "B2:B5>B6", "Sheet2!A1>B1", "B1>Sheet2"; an error arrow "error:B2>D2".
    QString text() const;
};

struct SheetAudit {
    std::vector<AuditArrow> arrows;
    bool circles = false;     // 圈释无效数据 pressed, till 清除无效数据标识圈
    std::set<CellRef> ignored; // 错误检查's 忽略错误
    bool operator==(const SheetAudit &) const = default;
};

// The arrows 追踪引用单元格 adds on sheet `sheet` for `cell`: the precedents of
// the cell, or where they are traced already, of the formulas they lead
// back to (one level further at each press). Empty: nothing more to trace.
std::vector<AuditArrow> precedentArrows(const Workbook &book, int sheet, CellRef cell);
// The same for 追踪从属单元格: the formulas that read the cell, then theirs.
std::vector<AuditArrow> dependentArrows(const Workbook &book, int sheet, CellRef cell);
// 追踪错误 from a cell showing an error: red arrows back along the cells
// showing errors to where the error starts, blue ones to what that reads.
// nullopt when the cell shows no error.
std::optional<std::vector<AuditArrow>> errorArrows(const Workbook &book, int sheet, CellRef cell);
// 移去引用单元格 / 从属单元格追踪箭头: the farthest level of the cell's arrows of that kind.
void removeLevel(std::vector<AuditArrow> &arrows, CellRef cell, bool dependents);

// Cells of the sheet whose entry its 有效性 refuses (row by row).
std::vector<CellRef> invalidCells(const Worksheet &ws);

// The 错误检查 rules a cell breaks; empty when none (or the error is ignored).
// What can be done about it, as the smart tag's menu and the dialog's first
// button offer it: the entry's text and the step it sends ("%1" the cells).
struct ProblemFix {
    QString text; // "从上部复制公式(&A)"
    QString step; // "copyformula %1"
};
struct CellProblem {
    // "error", "text-date", "text-number", "inconsistent", "omitted", "unlocked", "empty-reference"
    QString rule;
    QString title;  // as the dialog and the smart tag's first line name it
    QString detail; // the dialog's explanation
    std::vector<ProblemFix> fixes;
};
// `rules`: the 选项 of 错误检查 (null: every rule on as by default).
class Options;
std::optional<CellProblem> cellProblem(const Worksheet &ws, CellRef cell, const Options *rules = nullptr);
// Cells with the green triangle, row by row.
std::vector<CellRef> problemCells(const Worksheet &ws, const Options *rules = nullptr);
// 转换为数字: the entry a number stored as text becomes; nullopt for other cells.
std::optional<QString> convertedNumber(const Worksheet &ws, CellRef cell);
// What each rule's mending makes of the cell's entry; nullopt when the cell
// does not break that rule. 从上部/左侧复制公式: the neighbours' formula copied here.
std::optional<QString> consistentFormula(const Worksheet &ws, CellRef cell);
// 更新公式以包含单元格: the ranges widened over the numbers next to them.
std::optional<QString> widenedFormula(const Worksheet &ws, CellRef cell);
// 将 XX 转换为 19XX / 20XX: a text date with a two-digit year, `century` 19 or 20.
std::optional<QString> fullYearDate(const Worksheet &ws, CellRef cell, int century);

} // namespace velmora::formula
