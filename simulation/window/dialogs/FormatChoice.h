#pragma once
// What the candidate set in 单元格格式. An attribute the dialog's controls
// were not touched for stays unset, and each selected cell keeps its own:
// changing only the fill of A1:D1 leaves B1 bold. No widgets: the step the
// dialog sends is checked without it.
#include <QString>

#include <optional>

namespace dialogs {

struct FormatChoice {
    std::optional<QString> numberFormat; // "" for 常规
    // 对齐
    std::optional<QString> align;        // "" for 常规
    std::optional<int> indent;
    std::optional<QString> valign;       // "" for 靠下
    std::optional<QString> rotation;     // "-90".."90" or "vertical"
    std::optional<bool> wrap;
    std::optional<bool> shrink;
    std::optional<bool> merge;           // 合并单元格: merged or split by the merge steps
    // 字体
    std::optional<QString> font;         // the face as chosen ("Times New Roman")
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<QString> underline;    // "" none, "single", "double", "single-accounting", "double-accounting"
    std::optional<double> size;          // points, whole or half
    std::optional<QString> color;        // "#rrggbb", "" for 自动
    std::optional<bool> strike;
    std::optional<QString> script;       // "" none, "super", "sub"
    // 边框: each a line ("thin", "dashed:#ff0000") or "" for none
    std::optional<QString> border;       // the old box key: "outline", "all", "" for 无
    std::optional<QString> edgeTop, edgeBottom, edgeLeft, edgeRight; // the block's outer edges
    std::optional<QString> insideHorizontal, insideVertical;         // the lines between its cells
    std::optional<QString> diagonalDown, diagonalUp;                 // in every cell
    // 图案
    std::optional<QString> fill;         // "#rrggbb", "" for 无颜色
    std::optional<QString> pattern;      // a pattern name, "" for none
    std::optional<QString> patternColor; // "#rrggbb", "" for 自动
    // 保护
    std::optional<bool> locked;
    std::optional<bool> hidden;

    bool isEmpty() const;
};

// The steps for `range` setting what `choice` sets, one a line: the format
// step, then merge or unmerge when 合并单元格 was changed; empty when it sets nothing.
QString formatStep(const QString &range, const FormatChoice &choice);

} // namespace dialogs
