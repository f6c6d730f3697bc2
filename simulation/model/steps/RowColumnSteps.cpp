// Steps on rows and columns: sizes, hiding, inserting and deleting (also
// of blocks of cells, shifting the rest of their columns or rows).
#include "Steps.h"

#include <algorithm>
#include <type_traits>

namespace velmora::formula::steps {

namespace {

// Whether line `at` is among those a deletion of -`by` from `from` removes.
bool gone(int at, int from, int by)
{
    return by < 0 && at >= from && at < from - by;
}

} // namespace

void shiftLines(StepContext &ctx, bool rows, int from, int by)
{
    Worksheet &ws = ctx.sheet();
    auto moved = [&](CellRef r) -> std::optional<CellRef> {
        int &at = rows ? r.row : r.column;
        if (at < from)
            return r;
        if (gone(at, from, by))
            return std::nullopt;
        at += by;
        if (!ws.cells.contains(r))
            return std::nullopt;
        return r;
    };
    // A range in a formula keeps what is left of it; one whose every line goes becomes #REF!.
    const int lineCount = rows ? ws.cells.rowCount() : ws.cells.columnCount();
    auto formulaRange = [&](Range r) -> std::optional<Range> {
        int &a = rows ? r.first.row : r.first.column;
        int &b = rows ? r.last.row : r.last.column;
        if (a > b)
            std::swap(a, b);
        const bool single = a == b;
        a = a < from ? a : gone(a, from, by) ? from : a + by;
        b = b < from ? b : gone(b, from, by) ? from - 1 : b + by;
        if (a > b || a >= lineCount || (single && b >= lineCount))
            return std::nullopt;
        b = std::min(b, lineCount - 1);
        return r;
    };
    Sheet cells(ws.cells.rowCount(), ws.cells.columnCount());
    for (CellRef r : ws.cells.usedCells()) {
        const auto to = moved(r);
        if (!to)
            continue;
        QString input = ws.cells.input(r);
        // Formulas follow the cells they name; a deleted one becomes #REF!.
        if (ws.cells.isFormula(r)) {
            input = rewriteSheetRanges(input, QString(), formulaRange);
            input = rewriteSheetRanges(input, ws.name, formulaRange);
        }
        cells.setInput(*to, input);
    }
    ws.cells = cells;
    // Other sheets' formulas that name this sheet's cells follow them too.
    for (Worksheet &other : ctx.sheets()) {
        if (&other == &ws)
            continue;
        for (CellRef r : other.cells.usedCells()) {
            if (!other.cells.isFormula(r))
                continue;
            const QString input = other.cells.input(r);
            const QString rewritten = rewriteSheetRanges(input, ws.name, formulaRange);
            if (rewritten != input)
                other.cells.setInput(r, rewritten);
        }
    }
    auto moveMap = [&](auto &map) {
        std::remove_reference_t<decltype(map)> out;
        for (const auto &[r, v] : map) {
            if (const auto to = moved(r))
                out[*to] = v;
        }
        map = out;
    };
    moveMap(ws.formats);
    moveMap(ws.comments);
    moveMap(ws.commentLooks);
    moveMap(ws.links);
    // Lines pushed off the end of the sheet go, as their cells do.
    const int count = rows ? ws.cells.rowCount() : ws.cells.columnCount();
    auto kept = [&](int line) { return !gone(line, from, by) && line + by < count; };
    auto moveIndex = [&](auto &container) {
        std::remove_reference_t<decltype(container)> out;
        for (const auto &item : container) {
            if constexpr (std::is_same_v<std::decay_t<decltype(item)>, int>) {
                if (item < from) out.insert(item);
                else if (kept(item)) out.insert(item + by);
            } else {
                if (item.first < from) out[item.first] = item.second;
                else if (kept(item.first)) out[item.first + by] = item.second;
            }
        }
        container = out;
    };
    if (rows) {
        moveIndex(ws.rowFormats);
        moveIndex(ws.rowHeights);
        moveIndex(ws.hiddenRows);
        moveIndex(ws.rowLevels);
        moveIndex(ws.page.breaks);
    } else {
        moveIndex(ws.columnFormats);
        moveIndex(ws.columnWidths);
        moveIndex(ws.hiddenColumns);
        moveIndex(ws.columnLevels);
        moveIndex(ws.filters);
        moveIndex(ws.page.columnBreaks);
    }
    // Blocks grow with what is inserted inside them and shrink with what
    // is deleted there; a block deleted whole is gone.
    const int limit = (rows ? ws.cells.rowCount() : ws.cells.columnCount()) - 1;
    auto movedRange = [&](Range r) -> std::optional<Range> {
        int &a = rows ? r.first.row : r.first.column;
        int &b = rows ? r.last.row : r.last.column;
        if (by > 0) {
            a += a >= from ? by : 0;
            b += b >= from ? by : 0;
        } else {
            const int end = from - by; // one past the deleted ones
            a = a < from ? a : a < end ? from : a + by;
            b = b < from ? b : b < end ? from - 1 : b + by;
        }
        b = std::min(b, limit);
        if (b < a)
            return std::nullopt;
        return r;
    };
    auto movedText = [&](const QString &text) {
        const auto r = parseRange(text);
        const auto to = r ? movedRange(*r) : std::nullopt;
        return to ? rangeName(*to) : QString();
    };
    auto moveRanges = [&](auto &items, auto rangeOf) {
        for (auto it = items.begin(); it != items.end();) {
            if (const auto to = movedRange(rangeOf(*it))) {
                rangeOf(*it) = *to;
                ++it;
            } else {
                it = items.erase(it);
            }
        }
    };
    moveRanges(ws.merges, [](Range &r) -> Range & { return r; });
    // A merge shrunk to one cell is no merge.
    std::erase_if(ws.merges, [](const Range &r) { return r.first == r.last; });
    moveRanges(ws.conditions, [](Condition &c) -> Range & { return c.range; });
    moveRanges(ws.validations, [](Validation &v) -> Range & { return v.range; });
    ws.selection = movedRange(ws.selection).value_or(Range{CellRef{0, 0}, CellRef{0, 0}});
    if (!ws.filterRange.isEmpty()) {
        ws.filterRange = movedText(ws.filterRange);
        if (ws.filterRange.isEmpty())
            ws.filters.clear();
    }
    if (!ws.advancedList.isEmpty()) {
        const bool hadCriteria = !ws.advancedCriteria.isEmpty(); // none with 选择不重复的记录 alone
        ws.advancedList = movedText(ws.advancedList);
        if (hadCriteria)
            ws.advancedCriteria = movedText(ws.advancedCriteria);
        if (ws.advancedList.isEmpty() || (hadCriteria && ws.advancedCriteria.isEmpty())) {
            ws.advancedList.clear();
            ws.advancedCriteria.clear();
            ws.advancedUnique = false;
        }
    }
    if (!ws.page.printArea.isEmpty())
        ws.page.printArea = movedText(ws.page.printArea);
    if (rows && !ws.page.titleRows.isEmpty()) {
        QString t = ws.page.titleRows;
        t.remove(u'$');
        const auto span = parseSpan(t, false);
        const auto to = span ? movedRange(Range{CellRef{span->first, 0}, CellRef{span->second, 0}}) : std::nullopt;
        ws.page.titleRows = to ? QStringLiteral("$%1:$%2").arg(to->first.row + 1).arg(to->last.row + 1) : QString();
    }
    if (!rows && !ws.page.titleColumns.isEmpty()) {
        const auto span = parseSpan(ws.page.titleColumns, true);
        const auto to = span ? movedRange(Range{CellRef{0, span->first}, CellRef{0, span->second}}) : std::nullopt;
        ws.page.titleColumns = to ? QStringLiteral("$%1:$%2").arg(columnName(to->first.column), columnName(to->last.column)) : QString();
    }
    // Charts drawn from this sheet's cells (on it, or on a chart sheet) and names for them.
    // Their corners follow the cells they stand on; a chart whose cells are all gone stays, with #REF!.
    for (Worksheet &other : ctx.sheets()) {
        for (Chart &c : other.charts) {
            const bool here = &other == &ws ? c.source.isEmpty() : c.source == ws.name;
            shiftChart(c, rows, from, by, limit, &other == &ws && !other.chartSheet, here);
        }
    }
    for (auto n = ctx.names().begin(); n != ctx.names().end();) {
        if (n->second.sheet != ws.name) {
            ++n;
            continue;
        }
        const auto to = movedRange(n->second.range);
        if (to)
            n->second.range = *to;
        n = to ? std::next(n) : ctx.names().erase(n);
    }
}

bool sizeStep(StepContext &ctx)
{
    const QString &verb = ctx.words[0];
    const QStringList &w = ctx.words;
    Worksheet &ws = ctx.sheet();
    QString *const error = ctx.error;
    if (!ctx.needs(2)) return false;
    const bool rows = verb == QLatin1String("rowheight");
    const auto span = parseSpan(w[1], !rows);
    bool ok = false;
    const int size = w[2].toInt(&ok);
    if (!span || !ok || size < 1 || size > 409)
        return fail(error, QStringLiteral("行高或列宽有误"));
    for (int i = span->first; i <= span->second; ++i)
        (rows ? ws.rowHeights : ws.columnWidths)[i] = size;
    return true;
}

bool hideLinesStep(StepContext &ctx)
{
    const QString &verb = ctx.words[0];
    const QStringList &w = ctx.words;
    Worksheet &ws = ctx.sheet();
    if (!ctx.needs(1)) return false;
    const bool rows = verb.endsWith(QLatin1String("rows"));
    const auto span = parseSpan(w[1], !rows);
    if (!span) return ctx.badRange(1);
    auto &set = rows ? ws.hiddenRows : ws.hiddenColumns;
    for (int i = span->first; i <= span->second; ++i) {
        if (verb.startsWith(QLatin1String("hide")))
            set.insert(i);
        else
            set.erase(i);
    }
    return true;
}

bool insertDeleteStep(StepContext &ctx)
{
    const QString &verb = ctx.words[0];
    const QStringList &w = ctx.words;
    if (!ctx.needs(1)) return false;
    const bool rows = verb.endsWith(QLatin1String("rows"));
    const auto span = parseSpan(w[1], !rows);
    if (!span) return ctx.badRange(1);
    const int count = span->second - span->first + 1;
    shiftLines(ctx, rows, span->first, verb.startsWith(QLatin1String("insert")) ? count : -count);
    return true;
}


bool shiftCellsStep(StepContext &ctx)
{
    // insertcells R down|right: blank cells in R's place, pushing the cells
    // of R's columns (rows) from R on down (right); deletecells R up|left
    // takes R out and pulls those after it in. Formulas follow the cells.
    const QStringList &w = ctx.words;
    Worksheet &ws = ctx.sheet();
    const auto r = ctx.range(1);
    if (!r) return ctx.badRange(1);
    if (!ctx.needs(2)) return false;
    const bool insert = w[0] == QLatin1String("insertcells");
    const bool rows = w[2] == (insert ? QLatin1String("down") : QLatin1String("up"));
    if (!rows && w[2] != (insert ? QLatin1String("right") : QLatin1String("left")))
        return fail(ctx.error, QStringLiteral("未知的移动方向“%1”").arg(w[2]));
    const int lo = rows ? r->first.column : r->first.row; // the band that moves
    const int hi = rows ? r->last.column : r->last.row;
    const int from = rows ? r->first.row : r->first.column;
    const int by = (rows ? r->rows() : r->columns()) * (insert ? 1 : -1);
    const int size = rows ? ws.cells.rowCount() : ws.cells.columnCount();
    auto inBand = [&](CellRef c) {
        const int across = rows ? c.column : c.row;
        return across >= lo && across <= hi;
    };
    auto moved = [&](CellRef c) -> std::optional<CellRef> {
        int &at = rows ? c.row : c.column;
        if (!inBand(c) || at < from)
            return c;
        if (by < 0 && at < from - by)
            return std::nullopt;
        at += by;
        return at < size ? std::optional<CellRef>(c) : std::nullopt;
    };
    for (CellRef c : ws.cells.usedCells()) {
        if (insert && !moved(c))
            return fail(ctx.error, QStringLiteral("不能将非空白单元格移出工作表"));
    }
    // A merged block moves whole or stays whole.
    for (const Range &m : ws.merges) {
        const int mLo = rows ? m.first.column : m.first.row;
        const int mHi = rows ? m.last.column : m.last.row;
        if ((rows ? m.last.row : m.last.column) < from || mHi < lo || mLo > hi)
            continue;
        if (mLo < lo || mHi > hi || moved(m.first).has_value() != moved(m.last).has_value())
            return fail(ctx.error, QStringLiteral("不能对合并单元格作部分更改"));
    }
    Sheet cells(ws.cells.rowCount(), ws.cells.columnCount());
    for (CellRef c : ws.cells.usedCells()) {
        const auto to = moved(c);
        if (!to)
            continue;
        QString input = ws.cells.input(c);
        if (ws.cells.isFormula(c)) {
            input = rewriteSheetReferences(input, QString(), moved);
            input = rewriteSheetReferences(input, ws.name, moved);
        }
        cells.setInput(*to, input);
    }
    ws.cells = cells;
    for (Worksheet &other : ctx.sheets()) {
        if (&other == &ws)
            continue;
        for (CellRef c : other.cells.usedCells()) {
            if (other.cells.isFormula(c))
                other.cells.setInput(c, rewriteSheetReferences(other.cells.input(c), ws.name, moved));
        }
    }
    auto moveMap = [&](auto &map) {
        std::remove_reference_t<decltype(map)> out;
        for (const auto &[c, v] : map) {
            if (const auto to = moved(c))
                out[*to] = v;
        }
        map = out;
    };
    moveMap(ws.formats);
    moveMap(ws.comments);
    moveMap(ws.commentLooks);
    moveMap(ws.links);
    // Blocks inside the band move with their cells; one taken out is gone.
    auto moveRanges = [&](auto &items, auto rangeOf) {
        for (auto it = items.begin(); it != items.end();) {
            Range &at = rangeOf(*it);
            const auto first = moved(at.first);
            const auto last = moved(at.last);
            if (!first && !last) {
                it = items.erase(it);
                continue;
            }
            if (first && last && inBand(at.first) && inBand(at.last))
                at = Range{*first, *last};
            ++it;
        }
    };
    moveRanges(ws.merges, [](Range &m) -> Range & { return m; });
    moveRanges(ws.conditions, [](Condition &c) -> Range & { return c.range; });
    moveRanges(ws.validations, [](Validation &v) -> Range & { return v.range; });
    return true;
}

bool insertMoveStep(StepContext &ctx)
{
    // moveinsert SOURCE TO down|right [copy]: the block dragged by its border
    // with Shift goes in before cell TO, the cells there pushed down (right),
    // and the hole it leaves closes (with copy it stays). One step of undo.
    const QStringList &w = ctx.words;
    if (!ctx.needs(3)) return false;
    const auto source = ctx.range(1);
    if (!source) return ctx.badRange(1);
    const auto at = ctx.range(2);
    if (!at || at->first != at->last) return ctx.badRange(2);
    const bool down = w[3] == QLatin1String("down");
    if (!down && w[3] != QLatin1String("right"))
        return fail(ctx.error, QStringLiteral("未知的移动方向“%1”").arg(w[3]));
    const bool copy = w.size() > 4 && w[4] == QLatin1String("copy");
    const CellRef to = at->first;
    const Range target{to, CellRef{to.row + source->rows() - 1, to.column + source->columns() - 1}};
    // The band of lines that shifts (columns when pushing down) and where the source lies across it.
    const int bandLo = down ? target.first.column : target.first.row;
    const int bandHi = down ? target.last.column : target.last.row;
    const int srcLo = down ? source->first.column : source->first.row;
    const int srcHi = down ? source->last.column : source->last.row;
    const int srcFrom = down ? source->first.row : source->first.column;
    const int srcTo = down ? source->last.row : source->last.column;
    const int gap = down ? to.row : to.column;
    const bool sameBand = srcLo == bandLo && srcHi == bandHi;
    const bool apart = srcHi < bandLo || srcLo > bandHi;
    if (!sameBand && !apart && srcTo >= gap)
        return fail(ctx.error, QStringLiteral("不能插入到部分重叠的区域"));
    if (!copy && sameBand && gap > srcFrom && gap <= srcTo + 1)
        return fail(ctx.error, QStringLiteral("插入位置在移动的单元格中"));
    auto run = [&](const QString &step) { return ctx.book.run(step, ctx.error); };
    if (!run(QStringLiteral("insertcells %1 %2").arg(rangeName(target), down ? QStringLiteral("down") : QStringLiteral("right"))))
        return false;
    // The source moved with the inserted cells when it lay in their band below the gap.
    Range moved = *source;
    if (!apart && srcFrom >= gap) {
        (down ? moved.first.row : moved.first.column) += down ? source->rows() : source->columns();
        (down ? moved.last.row : moved.last.column) += down ? source->rows() : source->columns();
    }
    if (!run(QStringLiteral("%1 %2 %3").arg(copy ? QStringLiteral("copy") : QStringLiteral("move"), rangeName(moved), cellName(to))))
        return false;
    if (!copy && !run(QStringLiteral("deletecells %1 %2").arg(rangeName(moved), down ? QStringLiteral("up") : QStringLiteral("left"))))
        return false;
    return true;
}

} // namespace velmora::formula::steps
