// Steps on cells: entries, clearing, copy and move, the fill
// handle, series, replace and comments.
#include "Steps.h"

#include "Input.h"
#include "Validation.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <type_traits>

namespace velmora::formula::steps {

namespace {

// The lists the fill handle continues (工具→选项→自定义序列 of a Chinese
// installation): 星期一 gives 星期二, 十二月 gives 一月.
const std::vector<QStringList> &fillLists()
{
    static const std::vector<QStringList> lists = {
        QStringLiteral("星期日 星期一 星期二 星期三 星期四 星期五 星期六").split(u' '),
        QStringLiteral("一月 二月 三月 四月 五月 六月 七月 八月 九月 十月 十一月 十二月").split(u' '),
        QStringLiteral("第一季 第二季 第三季 第四季").split(u' '),
        QStringLiteral("甲 乙 丙 丁 戊 己 庚 辛 壬 癸").split(u' '),
        QStringLiteral("子 丑 寅 卯 辰 巳 午 未 申 酉 戌 亥").split(u' '),
    };
    return lists;
}

// Text holding a whole number ("第1组", "A-07"): its last number, with the
// text around it. A number alone is no such text.
struct NumberedText {
    QString before;
    qint64 number = 0;
    QString after;
    int width = 0; // "07" keeps two digits
    QString with(qint64 n) const
    {
        return before + QStringLiteral("%1").arg(std::max<qint64>(0, n), width, 10, QLatin1Char('0')) + after;
    }
};

std::optional<NumberedText> numberedText(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(.*?)(\\d{1,15})(\\D*)$"));
    const auto m = pattern.match(text);
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(3).isEmpty()) || parseNumber(text))
        return std::nullopt;
    const QString digits = m.captured(2);
    return NumberedText{m.captured(1), digits.toLongLong(), m.captured(3), digits.startsWith(u'0') ? int(digits.size()) : 0};
}

// The straight line through (0, ys[0]) … (n-1, ys[n-1]) taken on to x:
// 1, 3 goes on 5, 7; 1, 2, 4 as Excel's trend does, 5.33….
double trend(const std::vector<double> &ys, int x)
{
    const int n = int(ys.size());
    double meanX = (n - 1) / 2.0, meanY = 0;
    for (double y : ys)
        meanY += y / n;
    double sxy = 0, sxx = 0;
    for (int i = 0; i < n; ++i) {
        sxy += (i - meanX) * (ys[size_t(i)] - meanY);
        sxx += (i - meanX) * (i - meanX);
    }
    const double slope = sxx > 0 ? sxy / sxx : 0;
    return meanY + slope * (x - meanX);
}

QString numberText(double value)
{
    // Sums of steps such as 0.1 leave noise in the last digits.
    return QString::number(value, 'g', 12);
}

// What the fill handle writes at place `m` (0-based, the source taking places
// 0 … n-1) of a line whose source entries, in the direction of the fill, are
// `inputs`; nullopt where the source's entry is copied (as a copy would, with
// its formula moved).
std::optional<QString> filledEntry(const QStringList &inputs, const std::vector<bool> &formulas, int m, bool series,
                                   const std::vector<QStringList> &ownLists)
{
    const int n = int(inputs.size());
    bool numbers = true;
    for (int i = 0; i < n; ++i)
        numbers = numbers && !formulas[size_t(i)] && parseNumber(inputs[i]).has_value();
    if (numbers && (n >= 2 || series)) {
        std::vector<double> ys;
        for (const QString &t : inputs)
            ys.push_back(*parseNumber(t));
        if (n == 1)
            return numberText(ys[0] + m);
        return numberText(trend(ys, m));
    }
    if (n >= 2) {
        // 第1组, 第3组 go on 第5组.
        std::vector<double> ys;
        std::optional<NumberedText> first;
        for (int i = 0; i < n && int(ys.size()) == i; ++i) {
            const auto t = formulas[size_t(i)] ? std::nullopt : numberedText(inputs[i]);
            if (t && (i == 0 || (t->before == first->before && t->after == first->after))) {
                if (i == 0)
                    first = t;
                ys.push_back(double(t->number));
            }
        }
        if (int(ys.size()) == n)
            return first->with(qint64(std::llround(trend(ys, m))));
    }
    // The lists the candidate added (选项→自定义序列) go on as the built-in ones.
    std::vector<QStringList> lists = fillLists();
    lists.insert(lists.end(), ownLists.begin(), ownLists.end());
    for (const QStringList &list : lists) {
        std::vector<int> at;
        for (int i = 0; i < n && !formulas[size_t(i)]; ++i) {
            const int k = int(list.indexOf(inputs[i]));
            if (k < 0)
                break;
            at.push_back(k);
        }
        if (int(at.size()) != n)
            continue;
        const int size = int(list.size());
        const int step = n == 1 ? 1 : ((at[1] - at[0]) % size + size) % size;
        bool even = true;
        for (int i = 1; i < n; ++i)
            even = even && ((at[size_t(i)] - at[size_t(i) - 1]) % size + size) % size == step;
        if (!even)
            break;
        return list[int((qint64(at[0]) + qint64(step) * m) % size)];
    }
    const int source = m % n;
    if (formulas[size_t(source)])
        return std::nullopt;
    // Other text with a number counts up once a round: 第1名 gives 第2名.
    if (const auto t = numberedText(inputs[source]))
        return t->with(t->number + m / n);
    return inputs[source];
}

} // namespace

bool enterStep(StepContext &ctx)
{
    const QStringList &w = ctx.words;
    Worksheet &ws = ctx.sheet();
    QString *const error = ctx.error;
    if (!ctx.needs(1)) return false;
    // The entry keeps its text as it stands, spaces and quotes included.
    const qsizetype at = ctx.line.indexOf(w[1], w[0].size()) + w[1].size();
    const QString rest = ctx.line.mid(at + 1);
    const auto r = parseCellRef(w[1]);
    // The cell keeps what the typing means: a formula completed and upper-cased,
    // a number read from "1,234", "15%", "2006-1-5" … with the format it brings.
    QString entry = rest;
    QString typedFormat;
    if (rest.startsWith(u'=')) {
        entry = completeFormula(rest);
        if (entry.isEmpty())
            return fail(error, formulaErrorMessage());
    } else if (const auto typed = readTypedNumber(rest, entryYear())) {
        entry = typed->entry;
        typedFormat = typed->numberFormat;
    }
    // A constant outside the cell's 有效性 is refused when its 出错警告 is
    // 停止; after 警告 and 信息 the candidate chose to keep it.
    if (r) {
        const Validation *rule = validationAt(ws, *r);
        if (rule && rule->errorShow && rule->errorStyle == QLatin1String("stop")
            && !validationAllows(ctx.book, ws, *rule, *r, entry))
            return fail(error, invalidEntryMessage());
    }
    if (!r || !ws.cells.setInput(*r, entry))
        return ctx.badRange(1);
    if (!typedFormat.isEmpty() && ws.format(*r).numberFormat.isEmpty())
        ws.formats[*r].numberFormat = typedFormat;
    return true;
}

bool clearStep(StepContext &ctx)
{
    const QString &verb = ctx.words[0];
    Worksheet &ws = ctx.sheet();
    const auto r = ctx.range(1);
    if (!r) return ctx.badRange(1);
    const bool contents = verb != QLatin1String("clearformats");
    const bool formats = verb != QLatin1String("clear");
    // Only what the sheet holds in the block is visited: whole columns cost what they hold.
    std::vector<CellRef> held;
    for (CellRef at : ws.cells.usedCells())
        if (contents && r->contains(at)) held.push_back(at);
    for (const auto &[at, f] : ws.formats)
        if (formats && r->contains(at)) held.push_back(at);
    if (formats) {
        // Whole lines lose their own format; cells under a formatted line that stays keep none either.
        auto clearLines = [](std::map<int, CellFormat> &lines, int first, int last) {
            lines.erase(lines.lower_bound(first), lines.upper_bound(last));
        };
        if (r->first.row == 0 && r->last.row == kMaxRows - 1)
            clearLines(ws.columnFormats, r->first.column, r->last.column);
        if (r->first.column == 0 && r->last.column == kMaxColumns - 1)
            clearLines(ws.rowFormats, r->first.row, r->last.row);
    }
    for (CellRef at : held) {
        if (contents)
            ws.cells.setInput(at, QString());
        if (formats)
            ws.formats.erase(at);
    }
    if (formats) {
        // The cells of the block that a formatted line outside it still covers go back to the default.
        for (auto row = ws.rowFormats.lower_bound(r->first.row); row != ws.rowFormats.end() && row->first <= r->last.row; ++row)
            for (int col = r->first.column; col <= r->last.column; ++col)
                ws.setFormat(CellRef{row->first, col}, CellFormat{});
        for (auto col = ws.columnFormats.lower_bound(r->first.column); col != ws.columnFormats.end() && col->first <= r->last.column; ++col)
            for (int row = r->first.row; row <= r->last.row; ++row)
                ws.setFormat(CellRef{row, col->first}, CellFormat{});
    }
    return true;
}

bool copyStep(StepContext &ctx)
{
    const QString &verb = ctx.words[0];
    const QStringList &w = ctx.words;
    Worksheet &ws = ctx.sheet();
    QString *const error = ctx.error;
    // copy SOURCE DEST [all|values|formats|transpose]
    const auto from = ctx.range(1);
    if (!from) return ctx.badRange(1);
    const auto to = ctx.range(2);
    if (!to) return ctx.badRange(2);
    const QString how = w.size() > 3 ? w[3] : QStringLiteral("all");
    if (!QStringList{QStringLiteral("all"), QStringLiteral("values"), QStringLiteral("formats"), QStringLiteral("transpose")}.contains(how))
        return fail(error, QStringLiteral("未知的粘贴方式“%1”").arg(how));
    struct Item { CellRef at; QString input; CellFormat format; };
    std::vector<Item> items;
    // A target that holds the source a whole number of times gets it in every place (fill down).
    const bool transpose = how == QLatin1String("transpose");
    const int tileRows = transpose ? from->columns() : from->rows();
    const int tileColumns = transpose ? from->rows() : from->columns();
    const int downs = verb == QLatin1String("copy") && to->rows() % tileRows == 0 ? to->rows() / tileRows : 1;
    const int acrosses = verb == QLatin1String("copy") && to->columns() % tileColumns == 0 ? to->columns() / tileColumns : 1;
    // Whole columns or rows bring their line's format (and, pasted whole, its
    // width or height); only the cells that hold something on either side are
    // visited, so a column costs what it holds.
    const bool wholeColumns = !transpose && from->first.row == 0 && from->last.row == kMaxRows - 1;
    const bool wholeRows = !transpose && from->first.column == 0 && from->last.column == kMaxColumns - 1;
    const bool wholeLines = wholeColumns || wholeRows;
    auto heldIn = [&ws](CellRef first, CellRef last, auto &&take) {
        const Range block{first, last};
        for (CellRef at : ws.cells.usedCellsIn(first, last))
            take(at);
        for (const auto &[at, f] : ws.formats)
            if (block.contains(at)) take(at);
    };
    for (int tile = 0; tile < downs * acrosses; ++tile) {
        const CellRef origin{to->first.row + tile / acrosses * tileRows, to->first.column + tile % acrosses * tileColumns};
        std::set<std::pair<int, int>> offsets; // (rows, columns) from the block's first cell
        if (wholeLines) {
            const CellRef last{origin.row + from->rows() - 1, origin.column + from->columns() - 1};
            if (!ws.cells.contains(last))
                return fail(error, QStringLiteral("粘贴区域超出工作表"));
            heldIn(from->first, from->last, [&](CellRef at) { offsets.emplace(at.row - from->first.row, at.column - from->first.column); });
            heldIn(origin, last, [&](CellRef at) { offsets.emplace(at.row - origin.row, at.column - origin.column); });
        } else {
            for (int dr = 0; dr < from->rows(); ++dr)
                for (int dc = 0; dc < from->columns(); ++dc)
                    offsets.emplace(dr, dc);
        }
        for (const auto &[dr, dc] : offsets) {
            const CellRef src{from->first.row + dr, from->first.column + dc};
            const CellRef dst = transpose ? CellRef{origin.row + dc, origin.column + dr} : CellRef{origin.row + dr, origin.column + dc};
            if (!ws.cells.contains(dst))
                return fail(error, QStringLiteral("粘贴区域超出工作表"));
            QString input = ws.cells.input(src);
            if (ws.cells.isFormula(src) && how != QLatin1String("values") && verb == QLatin1String("copy")) {
                // A copied formula refers to the cells at the same distance, unless anchored with '$'.
                const int byRows = dst.row - src.row;
                const int byColumns = dst.column - src.column;
                input = rewriteReferences(input, [=](CellRef at, bool absRow, bool absColumn) -> std::optional<CellRef> {
                    return CellRef{absRow ? at.row : at.row + byRows, absColumn ? at.column : at.column + byColumns};
                });
            }
            if (how == QLatin1String("values") && ws.cells.isFormula(src)) {
                const Value v = ws.cells.value(src);
                input = v.isNumber() ? QString::number(v.toDouble(), 'g', 15) : v.display();
            }
            items.push_back({dst, input, ws.format(src)});
        }
    }
    const bool formats = how == QLatin1String("all") || how == QLatin1String("formats") || how == QLatin1String("transpose");
    if (wholeLines && formats) {
        // The lines' own formats (and sizes, pasted whole) land on the lines they go to;
        // read first, as the two blocks may overlap.
        auto carry = [&](auto &map, int first, int last, int target, bool size) {
            std::vector<std::optional<typename std::decay_t<decltype(map)>::mapped_type>> taken;
            for (int line = first; line <= last; ++line) {
                const auto it = map.find(line);
                taken.push_back(it == map.end() ? std::nullopt : std::optional(it->second));
            }
            // A cut takes the lines' format along; their sizes stay.
            if (verb == QLatin1String("move") && !size)
                map.erase(map.lower_bound(first), map.upper_bound(last));
            for (int i = 0; i < int(taken.size()); ++i) {
                if (taken[size_t(i)])
                    map[target + i] = *taken[size_t(i)];
                else
                    map.erase(target + i);
            }
        };
        for (int tile = 0; tile < downs * acrosses; ++tile) {
            const CellRef origin{to->first.row + tile / acrosses * tileRows, to->first.column + tile % acrosses * tileColumns};
            if (wholeColumns) {
                carry(ws.columnFormats, from->first.column, from->last.column, origin.column, false);
                if (how == QLatin1String("all"))
                    carry(ws.columnWidths, from->first.column, from->last.column, origin.column, true);
            }
            if (wholeRows) {
                carry(ws.rowFormats, from->first.row, from->last.row, origin.row, false);
                if (how == QLatin1String("all"))
                    carry(ws.rowHeights, from->first.row, from->last.row, origin.row, true);
            }
        }
    }
    if (verb == QLatin1String("move")) {
        std::vector<CellRef> vacated;
        heldIn(from->first, from->last, [&](CellRef at) { vacated.push_back(at); });
        for (CellRef at : vacated) {
            ws.cells.setInput(at, QString());
            ws.formats.erase(at);
        }
    }
    for (const Item &item : items) {
        if (how != QLatin1String("formats"))
            ws.cells.setInput(item.at, item.input);
        // Kept as the cell's own where its row or column would show another.
        if (formats)
            ws.setFormat(item.at, item.format);
    }
    if (verb == QLatin1String("move") && how == QLatin1String("all")) {
        // Formulas naming moved cells (a range wholly inside the block) follow them.
        const int byRows = to->first.row - from->first.row;
        const int byColumns = to->first.column - from->first.column;
        auto follow = [&](Range r) -> std::optional<Range> {
            if (from->contains(r.first) && from->contains(r.last)) {
                r.first = CellRef{r.first.row + byRows, r.first.column + byColumns};
                r.last = CellRef{r.last.row + byRows, r.last.column + byColumns};
            }
            return r;
        };
        for (Worksheet &each : ctx.sheets()) {
            for (CellRef r : each.cells.usedCells()) {
                if (!each.cells.isFormula(r))
                    continue;
                const QString input = each.cells.input(r);
                QString rewritten = rewriteSheetRanges(input, ws.name, follow);
                if (&each == &ws)
                    rewritten = rewriteSheetRanges(rewritten, QString(), follow);
                if (rewritten != input)
                    each.cells.setInput(r, rewritten);
            }
        }
    }
    return true;
}

bool fillStep(StepContext &ctx)
{
    std::vector<QStringList> ownLists;
    for (const QString &list : ctx.book.options().value(QStringLiteral("lists")).split(u';', Qt::SkipEmptyParts))
        ownLists.push_back(list.split(u',', Qt::SkipEmptyParts));
    const QStringList &w = ctx.words;
    Worksheet &ws = ctx.sheet();
    QString *const error = ctx.error;
    // fill SOURCE TARGET [series|copy|formats|values]: the fill handle dragged from the
    // source's corner; TARGET holds SOURCE and reaches past it in one
    // direction, or lies inside it (dragged back: what it leaves is cleared).
    // 自动填充选项 choose: copy the cells as they are, a series, the formats
    // alone, or the entries without their formats.
    const auto from = ctx.range(1);
    if (!from) return ctx.badRange(1);
    const auto to = ctx.range(2);
    if (!to) return ctx.badRange(2);
    const QString mode = w.size() > 3 ? w[3] : QString();
    if (!mode.isEmpty() && mode != QLatin1String("series") && mode != QLatin1String("copy") && mode != QLatin1String("formats")
        && mode != QLatin1String("values"))
        return fail(error, QStringLiteral("未知的填充方式“%1”").arg(mode));
    const bool series = mode == QLatin1String("series");
    if (from->contains(to->first) && from->contains(to->last)) {
        if (to->first != from->first || (to->rows() != from->rows() && to->columns() != from->columns()))
            return fail(error, QStringLiteral("填充区域有误"));
        for (int row = from->first.row; row <= from->last.row; ++row)
            for (int col = from->first.column; col <= from->last.column; ++col)
                if (!to->contains(CellRef{row, col}))
                    ws.cells.setInput(CellRef{row, col}, QString());
        return true;
    }
    const bool sameColumns = to->first.column == from->first.column && to->last.column == from->last.column;
    const bool sameRows = to->first.row == from->first.row && to->last.row == from->last.row;
    const bool down = sameColumns && to->first.row == from->first.row && to->last.row > from->last.row;
    const bool up = sameColumns && to->last.row == from->last.row && to->first.row < from->first.row;
    const bool right = sameRows && to->first.column == from->first.column && to->last.column > from->last.column;
    const bool left = sameRows && to->last.column == from->last.column && to->first.column < from->first.column;
    if (!down && !up && !right && !left)
        return fail(error, QStringLiteral("填充区域有误"));
    const bool vertical = down || up;
    const bool backwards = up || left;
    const int lines = vertical ? from->columns() : from->rows();
    const int n = vertical ? from->rows() : from->columns();
    const int added = vertical ? to->rows() - n : to->columns() - n;
    for (int line = 0; line < lines; ++line) {
        // The line's source cells in the direction of the fill.
        std::vector<CellRef> cells;
        for (int i = 0; i < n; ++i) {
            const int k = backwards ? n - 1 - i : i;
            cells.push_back(vertical ? CellRef{from->first.row + k, from->first.column + line}
                                     : CellRef{from->first.row + line, from->first.column + k});
        }
        QStringList inputs;
        std::vector<bool> formulas;
        for (CellRef c : cells) {
            inputs << ws.cells.input(c);
            formulas.push_back(ws.cells.isFormula(c));
        }
        for (int k = 1; k <= added; ++k) {
            const int m = n - 1 + k;
            const CellRef src = cells[size_t(m % n)];
            const int by = backwards ? -(m - m % n) : m - m % n;
            const CellRef dst = vertical ? CellRef{src.row + by, src.column} : CellRef{src.row, src.column + by};
            QString input;
            const auto entry = mode == QLatin1String("copy") ? std::nullopt : filledEntry(inputs, formulas, m, series, ownLists);
            if (entry) {
                input = *entry;
            } else {
                input = rewriteReferences(ws.cells.input(src), [=](CellRef at, bool absRow, bool absColumn) -> std::optional<CellRef> {
                    return CellRef{absRow ? at.row : at.row + dst.row - src.row, absColumn ? at.column : at.column + dst.column - src.column};
                });
            }
            if (mode != QLatin1String("formats"))
                ws.cells.setInput(dst, input);
            if (mode == QLatin1String("values"))
                continue;
            const CellFormat format = ws.format(src);
            if (format.isDefault())
                ws.formats.erase(dst);
            else
                ws.formats[dst] = format;
        }
    }
    return true;
}

bool seriesStep(StepContext &ctx)
{
    const QStringList &w = ctx.words;
    Worksheet &ws = ctx.sheet();
    QString *const error = ctx.error;
    // series RANGE START STEP: numbers down (or across) the range.
    const auto r = ctx.range(1);
    if (!r) return ctx.badRange(1);
    if (!ctx.needs(3)) return false;
    const auto start = parseNumber(w[2]);
    const auto step = parseNumber(w[3]);
    if (!start || !step) return fail(error, QStringLiteral("序列的初值或步长有误"));
    int i = 0;
    for (int row = r->first.row; row <= r->last.row; ++row)
        for (int col = r->first.column; col <= r->last.column; ++col)
            ws.cells.setInput(CellRef{row, col}, QString::number(*start + *step * i++, 'g', 15));
    return true;
}

bool replaceStep(StepContext &ctx)
{
    const QStringList &w = ctx.words;
    Worksheet &ws = ctx.sheet();
    QString *const error = ctx.error;
    if (!ctx.needs(2)) return false;
    if (w[1].isEmpty()) return fail(error, QStringLiteral("查找内容为空"));
    for (CellRef r : ws.cells.usedCells()) {
        QString input = ws.cells.input(r);
        if (input.contains(w[1])) {
            input.replace(w[1], w[2]);
            ws.cells.setInput(r, input);
        }
    }
    return true;
}

bool commentStep(StepContext &ctx)
{
    const QStringList &w = ctx.words;
    Worksheet &ws = ctx.sheet();
    if (!ctx.needs(1)) return false;
    const auto r = parseCellRef(w[1]);
    if (!r || !ws.cells.contains(*r)) return ctx.badRange(1);
    if (w.size() < 3 || w[2].isEmpty()) {
        ws.comments.erase(*r);
        ws.commentLooks.erase(*r);
    }
    else
        ws.comments[*r] = w[2];
    return true;
}

} // namespace velmora::formula::steps
