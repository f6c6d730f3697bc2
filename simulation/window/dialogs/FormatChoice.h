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
    std::optional<QString> align;        // "" for 常规
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<int> size;
    std::optional<QString> color;        // "#rrggbb", "" for 自动
    std::optional<QString> border;       // "outline", "all", "" for 无
    std::optional<QString> fill;         // "#rrggbb", "" for 无

    bool isEmpty() const;
};

// The format step for `range` setting what `choice` sets; empty when it sets nothing.
QString formatStep(const QString &range, const FormatChoice &choice);

} // namespace dialogs
