#pragma once
// Blocks of a sheet that commands propose from the active cell.
#include "Workbook.h"

#include <optional>

namespace velmora::formula {

// The current region (Ctrl+*): the block of non-empty cells around `at`,
// bounded by empty rows and columns (and the sheet's edges). An empty cell
// with no filled neighbour is its own region.
Range currentRegion(const Sheet &cells, CellRef at);

// What 自动求和 sums at `at`: the numbers right above it, else those right
// to its left; nullopt when there are none.
std::optional<Range> autoSumRange(const Sheet &cells, CellRef at);

// Whether a merged area covers `ref` without starting there: its own
// entry and format are not shown.
bool hiddenUnderMerge(const Worksheet &ws, CellRef ref);

} // namespace velmora::formula
