#pragma once
// 编辑→查找 over the workbook: which cells match what was typed with the
// options of 查找和替换, in the order 查找下一个 visits them.
#include "Workbook.h"

#include <QString>
#include <optional>
#include <vector>

namespace velmora::formula {

struct FindOptions {
    QString what;              // * and ? are wildcards, ~ takes the next one literally
    bool workbook = false;     // 范围: 工作簿 (else 工作表)
    bool byColumns = false;    // 搜索: 按列 (else 按行)
    QString lookIn = QStringLiteral("formulas"); // 查找范围: formulas, values, comments
    bool matchCase = false;    // 区分大小写
    bool wholeCell = false;    // 单元格匹配
    bool matchWidth = false;   // 区分全/半角
    QString format;            // 格式…: "bold=1;fill=#ffff00", what a cell's format must have
};

struct FoundCell {
    int sheet = 0; // index in the book
    CellRef at;
    bool operator==(const FoundCell &) const = default;
};

// Whether `text` (a cell's formula, value or comment) matches.
bool findMatches(const QString &text, const FindOptions &options);
// Every matching cell of the active sheet (or every sheet), in visiting order.
std::vector<FoundCell> findAll(const Workbook &book, const FindOptions &options);
// The match after (`sheet`, `from`) in visiting order, round to the start; nullopt when none.
std::optional<FoundCell> findNext(const Workbook &book, const FindOptions &options, int sheet, CellRef from);
// `input` with every match of `options.what` replaced by `with` (the whole entry under 单元格匹配).
QString replaceMatches(const QString &input, const FindOptions &options, const QString &with);

} // namespace velmora::formula
