// 分类汇总 and 组及分级显示: the totals and the outline's levels beside rows and columns.
#include "Outline.h"
#include "Steps.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>

namespace velmora::formula::steps {

namespace {

// A row of a list that 分类汇总 wrote: one of its cells holds SUBTOTAL.
bool isTotalRow(const Worksheet &ws, int row, const Range &r)
{
    for (int c = r.first.column; c <= r.last.column; ++c) {
        const QString input = ws.cells.input(CellRef{row, c});
        if (input.startsWith(QLatin1String("=SUBTOTAL("), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// 全部删除: the total rows go (the range shrinks with them), and so do the
// outline, the rows it hid and the page breaks inside the list.
void removeSubtotals(StepContext &ctx, Range &r)
{
    for (int row = r.last.row; row > r.first.row; --row) {
        if (isTotalRow(ctx.sheet(), row, r)) {
            shiftLines(ctx, true, row, -1);
            --r.last.row;
        }
    }
    Worksheet &ws = ctx.sheet();
    for (int row = r.first.row; row <= r.last.row; ++row) {
        ws.rowLevels.erase(row);
        ws.hiddenRows.erase(row);
        ws.page.breaks.erase(row + 1);
    }
}

bool option(const QString &v, bool *to)
{
    if (v != QLatin1String("0") && v != QLatin1String("1"))
        return false;
    *to = v == QLatin1String("1");
    return true;
}

} // namespace

bool subtotalStep(StepContext &ctx)
{
    const QStringList &w = ctx.words;
    QString *const error = ctx.error;
    // subtotal RANGE group=A func=sum|average|count|max|min|product|countnums|stdev|stdevp|var|varp
    // cols=C[,D] [replace=0] [pagebreaks=1] [below=0]: a SUBTOTAL row for each run of equal
    // values in the group column, 总计 for all (the range has its header row), and the
    // outline. Without replace the runs are taken inside the groups already there and the
    // new totals nest one level deeper. subtotal RANGE off: 全部删除.
    auto r = ctx.range(1);
    if (!r || r->rows() < 2) return ctx.badRange(1);
    if (w.size() == 3 && w[2] == QLatin1String("off")) {
        removeSubtotals(ctx, *r);
        return true;
    }
    int group = -1;
    int func = 0;
    bool replace = true, pageBreaks = false, below = true;
    std::vector<int> columns;
    for (int i = 2; i < w.size(); ++i) {
        const qsizetype eq = w[i].indexOf(u'=');
        const QString k = w[i].left(eq);
        const QString v = w[i].mid(eq + 1);
        if (k == QLatin1String("group")) {
            const auto c = columnIndex(v);
            if (c) group = *c;
        } else if (k == QLatin1String("func")) {
            func = subtotalFunction(v);
        } else if (k == QLatin1String("cols")) {
            for (const QString &name : v.split(u',')) {
                const auto c = columnIndex(name);
                if (!c) return fail(error, QStringLiteral("汇总项“%1”有误").arg(name));
                columns.push_back(*c);
            }
        } else if (!((k == QLatin1String("replace") && option(v, &replace))
                     || (k == QLatin1String("pagebreaks") && option(v, &pageBreaks))
                     || (k == QLatin1String("below") && option(v, &below)))) {
            return fail(error, QStringLiteral("分类汇总设置“%1”有误").arg(w[i]));
        }
    }
    auto inside = [&](int c) { return c >= r->first.column && c <= r->last.column; };
    if (group < 0 || !inside(group) || func == 0 || columns.empty()
        || std::any_of(columns.begin(), columns.end(), [&](int c) { return !inside(c) || c == group; }))
        return fail(error, QStringLiteral("分类汇总需要分类字段、汇总方式和汇总项"));
    if (replace)
        removeSubtotals(ctx, *r);
    const Worksheet &before = ctx.sheet();
    // Runs of equal keys; rows an earlier 分类汇总 wrote end a run (nesting).
    struct Run {
        int top, bottom;
        QString key;
    };
    std::vector<Run> runs;
    bool nested = false;
    int detailLevel = 0;
    bool open = false;
    for (int row = r->first.row + 1; row <= r->last.row; ++row) {
        if (isTotalRow(before, row, *r)) {
            nested = true;
            open = false;
            continue;
        }
        if (const auto at = before.rowLevels.find(row); at != before.rowLevels.end())
            detailLevel = std::max(detailLevel, at->second);
        const QString key = before.cells.value(CellRef{row, group}).display();
        if (open && runs.back().key == key && runs.back().bottom == row - 1)
            runs.back().bottom = row;
        else
            runs.push_back(Run{row, row, key});
        open = true;
    }
    if (runs.empty())
        return fail(error, QStringLiteral("没有可以分类汇总的数据"));
    const int totalLevel = nested && detailLevel > 0 ? detailLevel : 1;
    if (totalLevel + 1 > kOutlineDeepest)
        return fail(error, QStringLiteral("分级显示的级数已达上限"));
    const int added = int(runs.size()) + 1;
    int lastUsed = r->last.row;
    for (CellRef c : before.cells.usedCells())
        lastUsed = std::max(lastUsed, c.row);
    if (lastUsed + added >= before.cells.rowCount())
        return fail(error, QStringLiteral("工作表的行数不够放汇总行"));
    auto totalRow = [&](int at, const QString &label, int top, int bottom) {
        Worksheet &ws = ctx.sheet();
        ws.cells.setInput(CellRef{at, group}, label);
        for (int c : columns)
            ws.cells.setInput(CellRef{at, c}, QStringLiteral("=SUBTOTAL(%1,%2:%3)").arg(func).arg(
                                                  cellName(CellRef{top, c}), cellName(CellRef{bottom, c})));
    };
    // From the bottom up, so that the rows still to be done keep their places.
    std::vector<int> inserted; // where each total went in, in the rows before any went in
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        const int at = below ? run->bottom + 1 : run->top;
        shiftLines(ctx, true, at, 1);
        if (below)
            totalRow(at, run->key + QStringLiteral(" 汇总"), run->top, run->bottom);
        else
            totalRow(at, run->key + QStringLiteral(" 汇总"), run->top + 1, run->bottom + 1);
        inserted.insert(inserted.begin(), at);
    }
    std::set<int> totals; // the new group totals' rows now
    for (size_t i = 0; i < inserted.size(); ++i)
        totals.insert(inserted[i] + int(i));
    int last = r->last.row + int(runs.size());
    // The grand total runs over the group totals too: SUBTOTAL leaves them out.
    int grand = 0;
    if (below) {
        grand = last + 1;
        shiftLines(ctx, true, grand, 1);
        totalRow(grand, QStringLiteral("总计"), r->first.row + 1, last);
    } else {
        grand = r->first.row + 1;
        shiftLines(ctx, true, grand, 1);
        std::set<int> moved;
        for (int t : totals)
            moved.insert(t + 1);
        totals = moved;
        totalRow(grand, QStringLiteral("总计"), grand + 1, last + 1);
    }
    last += 1;
    Worksheet &ws = ctx.sheet();
    const Range list{r->first, CellRef{last, r->last.column}};
    for (int row = r->first.row + 1; row <= last; ++row) {
        if (row == grand)
            ws.rowLevels.erase(row);
        else if (totals.count(row))
            ws.rowLevels[row] = totalLevel;
        else if (!isTotalRow(ws, row, list))
            ws.rowLevels[row] = totalLevel + 1;
    }
    ws.summaryBelow = below;
    if (pageBreaks) {
        // 每组数据分页: each group on a page of its own.
        for (int t : totals) {
            if (below && t + 1 != grand)
                ws.page.breaks.insert(t + 1);
            else if (!below && t != grand + 1)
                ws.page.breaks.insert(t);
        }
    }
    return true;
}

namespace {

// "cols N" or "N" after the step's name: the axis and the number.
struct AxisArg {
    bool columns = false;
    QString text;
};

std::optional<AxisArg> axisArg(StepContext &ctx)
{
    if (!ctx.needs(1)) return std::nullopt;
    if (ctx.words[1] == QLatin1String("cols")) {
        if (!ctx.needs(2)) return std::nullopt;
        return AxisArg{true, ctx.words[2]};
    }
    return AxisArg{false, ctx.words[1]};
}

// Rows "3", "3:5" or columns "B", "B:D".
std::optional<std::pair<int, int>> linesArg(const QString &text, bool *columns)
{
    *columns = !text.isEmpty() && text.front().isLetter();
    return parseSpan(text, *columns);
}

} // namespace

bool outlineLevelStep(StepContext &ctx)
{
    // outlinelevel N / outlinelevel cols N: the outline's level button N beside the row
    // headers (above the column headers): lines of level N or deeper hidden.
    Worksheet &ws = ctx.sheet();
    const auto arg = axisArg(ctx);
    if (!arg) return false;
    auto &levels = arg->columns ? ws.columnLevels : ws.rowLevels;
    bool ok = false;
    const int button = arg->text.toInt(&ok);
    if (!ok || button < 1 || button > outlineButtons(levels))
        return fail(ctx.error, QStringLiteral("没有第%1级分级显示").arg(arg->text));
    auto &hidden = arg->columns ? ws.hiddenColumns : ws.hiddenRows;
    hidden = hiddenAtLevel(levels, hidden, button);
    return true;
}

bool detailStep(StepContext &ctx)
{
    // showdetail LINE / hidedetail LINE: the +/- button beside summary row 5 or column E.
    Worksheet &ws = ctx.sheet();
    if (!ctx.needs(1)) return false;
    bool columns = false;
    const auto span = linesArg(ctx.words[1], &columns);
    const auto &levels = columns ? ws.columnLevels : ws.rowLevels;
    const bool after = columns ? ws.summaryRight : ws.summaryBelow;
    const auto group = span && span->first == span->second ? groupAbove(levels, span->first, after) : std::nullopt;
    if (!group)
        return fail(ctx.error, columns ? QStringLiteral("%1列没有明细数据").arg(ctx.words[1])
                                       : QStringLiteral("第%1行没有明细数据").arg(ctx.words[1]));
    auto &hidden = columns ? ws.hiddenColumns : ws.hiddenRows;
    hidden = hiddenAfterToggle(levels, hidden, *group, ctx.words[0] == QLatin1String("showdetail"));
    return true;
}

bool outlineGroupStep(StepContext &ctx)
{
    // outlinegroup 3:5 | B:D (组合, Alt+Shift+→) / outlineungroup 3:5 | B:D (取消组合).
    Worksheet &ws = ctx.sheet();
    if (!ctx.needs(1)) return false;
    bool columns = false;
    const auto span = linesArg(ctx.words[1], &columns);
    if (!span) return ctx.badRange(1);
    auto &levels = columns ? ws.columnLevels : ws.rowLevels;
    if (ctx.words[0] == QLatin1String("outlinegroup")) {
        if (!groupLines(levels, span->first, span->second))
            return fail(ctx.error, QStringLiteral("分级显示的级数已达上限"));
        return true;
    }
    if (!ungroupLines(levels, span->first, span->second))
        return fail(ctx.error, QStringLiteral("无法取消组合：所选区域没有组合"));
    // A line that leaves the outline shows again, as it does when its group goes.
    auto &hidden = columns ? ws.hiddenColumns : ws.hiddenRows;
    for (int line = span->first; line <= span->second; ++line) {
        if (!levels.count(line))
            hidden.erase(line);
    }
    return true;
}

bool clearOutlineStep(StepContext &ctx)
{
    // clearoutline [RANGE]: 清除分级显示 of the range's rows and columns (the whole sheet's
    // without one). Rows the outline hid stay hidden.
    Worksheet &ws = ctx.sheet();
    if (ctx.words.size() < 2) {
        ws.rowLevels.clear();
        ws.columnLevels.clear();
        return true;
    }
    const auto r = ctx.range(1);
    if (!r) return ctx.badRange(1);
    for (int row = r->first.row; row <= r->last.row; ++row)
        ws.rowLevels.erase(row);
    for (int c = r->first.column; c <= r->last.column; ++c)
        ws.columnLevels.erase(c);
    return true;
}

bool outlineSettingsStep(StepContext &ctx)
{
    // outlinesettings below=0|1 right=0|1: 设置's 明细数据的下方 / 明细数据的右侧.
    Worksheet &ws = ctx.sheet();
    if (!ctx.needs(1)) return false;
    for (int i = 1; i < ctx.words.size(); ++i) {
        const QString &word = ctx.words[i];
        const QString v = word.section(u'=', 1);
        if (!((word.startsWith(QLatin1String("below=")) && option(v, &ws.summaryBelow))
              || (word.startsWith(QLatin1String("right=")) && option(v, &ws.summaryRight))))
            return fail(ctx.error, QStringLiteral("分级显示设置“%1”有误").arg(word));
    }
    return true;
}

bool autoOutlineStep(StepContext &ctx)
{
    // autooutline [RANGE]: 自动建立分级显示. A formula that sums the cells next to it in its
    // column (B5 =SUM(B2:B4), B9 =B5+B8) makes the rows it names a group summed up by its
    // row; one that sums its row's cells to its left makes a group of columns.
    Worksheet &ws = ctx.sheet();
    Range area{CellRef{0, 0}, CellRef{ws.cells.rowCount() - 1, ws.cells.columnCount() - 1}};
    if (ctx.words.size() > 1) {
        const auto r = ctx.range(1);
        if (!r) return ctx.badRange(1);
        area = *r;
    }
    std::set<std::pair<int, int>> rowSpans, columnSpans;
    bool rowsAbove = true, columnsLeft = true;
    for (CellRef at : ws.cells.usedCells()) {
        if (!ws.cells.isFormula(at) || at.row < area.first.row || at.row > area.last.row
            || at.column < area.first.column || at.column > area.last.column)
            continue;
        std::vector<Range> refs;
        rewriteSheetRanges(ws.cells.input(at), QString(), [&](Range range) -> std::optional<Range> {
            refs.push_back(range);
            return range;
        });
        if (refs.empty())
            continue;
        auto span = [&](bool rows) -> std::optional<std::pair<int, int>> {
            int lo = INT_MAX, hi = INT_MIN;
            for (const Range &g : refs) {
                const int cross = rows ? at.column : at.row;
                if ((rows ? g.first.column : g.first.row) != cross || (rows ? g.last.column : g.last.row) != cross)
                    return std::nullopt;
                lo = std::min(lo, rows ? g.first.row : g.first.column);
                hi = std::max(hi, rows ? g.last.row : g.last.column);
            }
            const int self = rows ? at.row : at.column;
            if (hi == self - 1)
                return std::pair{lo, hi};
            if (lo == self + 1)
                return std::pair{-lo - 1, -hi - 1}; // below/right: marked negative
            return std::nullopt;
        };
        if (const auto s = span(true)) {
            if (s->first < 0) rowsAbove = false;
            rowSpans.insert(s->first < 0 ? std::pair{-s->first - 1, -s->second - 1} : *s);
        } else if (const auto t = span(false)) {
            if (t->first < 0) columnsLeft = false;
            columnSpans.insert(t->first < 0 ? std::pair{-t->first - 1, -t->second - 1} : *t);
        }
    }
    if (rowSpans.empty() && columnSpans.empty())
        return fail(ctx.error, QStringLiteral("不能建立分级显示。"));
    // A total of totals (B9 =B5+B8) holds the groups of the totals it names too.
    auto build = [](const std::set<std::pair<int, int>> &found, bool after) {
        std::vector<std::pair<int, int>> spans(found.begin(), found.end());
        for (bool grew = true; grew;) {
            grew = false;
            for (auto &s : spans) {
                for (const auto &o : spans) {
                    if (after && o.second + 1 == s.first && o.first < s.first) {
                        s.first = o.first;
                        grew = true;
                    } else if (!after && o.first - 1 == s.second && o.second > s.second) {
                        s.second = o.second;
                        grew = true;
                    }
                }
            }
        }
        std::sort(spans.begin(), spans.end());
        spans.erase(std::unique(spans.begin(), spans.end()), spans.end());
        std::map<int, int> levels;
        for (const auto &[first, last] : spans)
            groupLines(levels, first, last);
        return levels;
    };
    if (!rowSpans.empty()) {
        ws.rowLevels = build(rowSpans, rowsAbove);
        ws.summaryBelow = rowsAbove;
    }
    if (!columnSpans.empty()) {
        ws.columnLevels = build(columnSpans, columnsLeft);
        ws.summaryRight = columnsLeft;
    }
    return true;
}

} // namespace velmora::formula::steps
