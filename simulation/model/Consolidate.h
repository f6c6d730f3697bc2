#pragma once
// 合并计算: the values of several ranges, matched by their labels (首行,
// 最左列) or by position, brought together by one function.
#include "Workbook.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace velmora::formula {

struct ConsolidateSource {
    int sheet = 0;
    Range range;
};

struct Consolidation {
    struct Cell {
        Value value; // empty where no source had a value
        // One per source holding the cell (by label or position), in the sources' order.
        std::vector<std::pair<int, CellRef>> from; // source index, cell
    };
    QStringList rowLabels;    // 最左列: in the order they first appear; empty without it
    QStringList columnLabels; // 首行: the same
    std::vector<std::vector<Cell>> cells; // [row][column] of the data, labels left out
};

// The step's function names in the 函数 list's order (sum, count, average, max,
// min, product, countnums, stdev, stdevp, var, varp).
const QStringList &consolidateFunctionNames();
// The sheet function that gives the same (SUM, COUNTA, AVERAGE …); empty for an unknown name.
QString consolidateSheetFunction(const QString &name);
// `function` over the values (empty cells left out; text counts only for count).
Value consolidateValues(const QString &function, const std::vector<Value> &values);

// Labels match without regard to case; a label missing from a source adds
// nothing from it. `value` reads a source cell.
Consolidation consolidate(const std::vector<ConsolidateSource> &sources, const QString &function, bool topRow,
                          bool leftColumn, const std::function<Value(int sheet, CellRef at)> &value);

} // namespace velmora::formula
