#include "Region.h"

#include <algorithm>
#include <deque>
#include <set>

namespace velmora::formula {

Range currentRegion(const Sheet &cells, CellRef at)
{
    const std::vector<CellRef> used = cells.usedCells();
    const std::set<CellRef> filled(used.begin(), used.end());
    Range box{at, at};
    std::set<CellRef> seen;
    std::deque<CellRef> queue;
    auto visit = [&](CellRef ref) {
        if (filled.count(ref) && seen.insert(ref).second)
            queue.push_back(ref);
    };
    auto neighbours = [&](CellRef ref) {
        for (int dr = -1; dr <= 1; ++dr) {
            for (int dc = -1; dc <= 1; ++dc)
                visit(CellRef{ref.row + dr, ref.column + dc});
        }
    };
    neighbours(at);
    for (;;) {
        // Flood through touching cells (corners too), growing the box.
        while (!queue.empty()) {
            const CellRef ref = queue.front();
            queue.pop_front();
            box.first.row = std::min(box.first.row, ref.row);
            box.first.column = std::min(box.first.column, ref.column);
            box.last.row = std::max(box.last.row, ref.row);
            box.last.column = std::max(box.last.column, ref.column);
            neighbours(ref);
        }
        // The box as a whole touches more: cells inside it or on its border
        // that the flood did not reach.
        for (const CellRef &ref : used) {
            if (ref.row >= box.first.row - 1 && ref.row <= box.last.row + 1 && ref.column >= box.first.column - 1
                && ref.column <= box.last.column + 1)
                visit(ref);
        }
        if (queue.empty())
            break;
    }
    return box;
}

std::optional<Range> autoSumRange(const Sheet &cells, CellRef at)
{
    auto isNumber = [&](CellRef ref) { return cells.contains(ref) && cells.value(ref).isNumber(); };
    int top = at.row;
    while (top > 0 && isNumber(CellRef{top - 1, at.column}))
        --top;
    if (top < at.row)
        return Range{CellRef{top, at.column}, CellRef{at.row - 1, at.column}};
    int left = at.column;
    while (left > 0 && isNumber(CellRef{at.row, left - 1}))
        --left;
    if (left < at.column)
        return Range{CellRef{at.row, left}, CellRef{at.row, at.column - 1}};
    return std::nullopt;
}

bool hiddenUnderMerge(const Worksheet &ws, CellRef ref)
{
    return std::any_of(ws.merges.begin(), ws.merges.end(),
                       [&](const Range &m) { return m.contains(ref) && m.first != ref; });
}

} // namespace velmora::formula
