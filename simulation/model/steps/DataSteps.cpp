// The data menu's tools: sort and filters (subtotals: OutlineSteps.cpp; pivot tables: PivotSteps.cpp).
#include "AutoFilter.h"
#include "Collation.h"
#include "Steps.h"
#include "Strokes.h"

#include <QMap>
#include <algorithm>
#include <map>

namespace velmora::formula::steps {

int compareForSort(const Value &a, const Value &b)
{
    return compareCells(a, b);
}

namespace {

// How 排序选项 compares two cells of a key.
struct SortRule {
    QStringList order;    // 自定义排序次序 of the first key: its items first, in this order
    bool strokes = false; // 笔划排序
    bool caseSensitive = false;
};

int compareKey(const Value &a, const Value &b, const SortRule &rule, bool first)
{
    if (first && !rule.order.isEmpty()) {
        auto place = [&](const Value &v) {
            const qsizetype i = v.isEmpty() ? -1 : rule.order.indexOf(v.display(), 0);
            return i < 0 ? rule.order.size() : i;
        };
        const qsizetype pa = place(a), pb = place(b);
        if (pa != pb)
            return pa < pb ? -1 : 1;
        if (pa < rule.order.size())
            return 0;
    }
    int c = 0;
    if (rule.strokes && a.isText() && b.isText())
        c = compareByStrokes(a.textValue(), b.textValue());
    else
        c = compareForSort(a, b);
    // Of two texts equal but for case, the small letters come first.
    if (c == 0 && rule.caseSensitive && a.isText() && b.isText() && a.textValue() != b.textValue()) {
        for (qsizetype i = 0; i < a.textValue().size() && i < b.textValue().size(); ++i) {
            const QChar x = a.textValue()[i], y = b.textValue()[i];
            if (x != y)
                return x.isLower() ? -1 : y.isLower() ? 1 : 0;
        }
    }
    return c;
}

} // namespace

bool sortStep(StepContext &ctx)
{
    const QStringList &w = ctx.words;
    Worksheet &ws = ctx.sheet();
    QString *const error = ctx.error;
    // sort RANGE header=0|1 B:asc [C:desc [D:asc]] [order=日,一,…] [method=stroke] [case=1]
    // sort RANGE by=rows 2:asc …: 按行排序, the columns reordered by the keys' rows.
    const auto r = ctx.range(1);
    if (!r) return ctx.badRange(1);
    std::optional<bool> header;
    bool byRows = false;
    SortRule rule;
    std::vector<std::pair<QString, bool>> written;
    for (int i = 2; i < w.size(); ++i) {
        const qsizetype eq = w[i].indexOf(u'=');
        const QString k = eq > 0 ? w[i].left(eq) : QString();
        const QString v = w[i].mid(eq + 1);
        if (k == QLatin1String("header") && (v == u'0' || v == u'1')) {
            header = v == u'1';
        } else if (k == QLatin1String("by") && (v == QLatin1String("rows") || v == QLatin1String("columns"))) {
            byRows = v == QLatin1String("rows");
        } else if (k == QLatin1String("order")) {
            rule.order = v.split(u',', Qt::SkipEmptyParts);
            if (rule.order.isEmpty())
                return fail(error, QStringLiteral("自定义排序次序“%1”有误").arg(v));
        } else if (k == QLatin1String("method") && (v == QLatin1String("stroke") || v == QLatin1String("letter"))) {
            rule.strokes = v == QLatin1String("stroke");
        } else if (k == QLatin1String("case") && (v == u'0' || v == u'1')) {
            rule.caseSensitive = v == u'1';
        } else {
            const QStringList kv = w[i].split(u':');
            if (kv.size() != 2 || (kv[1] != QLatin1String("asc") && kv[1] != QLatin1String("desc")))
                return fail(error, QStringLiteral("排序关键字“%1”有误").arg(w[i]));
            written.emplace_back(kv[0], kv[1] == QLatin1String("desc"));
        }
    }
    if (written.empty() || written.size() > 3)
        return fail(error, QStringLiteral("排序需要一到三个关键字"));
    // A key is a column of the range, or a row of it when sorting by rows.
    std::vector<std::pair<int, bool>> keys;
    for (const auto &[name, desc] : written) {
        std::optional<int> line;
        if (byRows) {
            bool ok = false;
            const int row = name.toInt(&ok) - 1;
            if (ok && row >= r->first.row && row <= r->last.row)
                line = row;
        } else if (const auto c = columnIndex(name); c && *c >= r->first.column && *c <= r->last.column) {
            line = *c;
        }
        if (!line)
            return fail(error, QStringLiteral("排序关键字“%1”有误").arg(name + u':' + (desc ? "desc" : "asc")));
        keys.emplace_back(*line, desc);
    }
    // Sorting by rows moves columns: all of them unless header=1 keeps the first as labels.
    const int skip = header.value_or(!byRows) ? 1 : 0;
    const int firstLine = (byRows ? r->first.column : r->first.row) + skip;
    const int lastLine = byRows ? r->last.column : r->last.row;
    auto at = [&](int line, int key) { return byRows ? CellRef{key, line} : CellRef{line, key}; };
    std::vector<int> order;
    for (int line = firstLine; line <= lastLine; ++line)
        order.push_back(line);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (size_t k = 0; k < keys.size(); ++k) {
            const auto &[key, desc] = keys[k];
            const Value va = ws.cells.value(at(a, key));
            const Value vb = ws.cells.value(at(b, key));
            // Empty cells stay last either way.
            int c = compareKey(va, vb, rule, k == 0);
            if (c != 0 && desc && !va.isEmpty() && !vb.isEmpty())
                c = -c;
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    const int crossFirst = byRows ? r->first.row : r->first.column;
    const int crossLast = byRows ? r->last.row : r->last.column;
    std::vector<std::vector<std::pair<QString, CellFormat>>> lines;
    for (int line : order) {
        std::vector<std::pair<QString, CellFormat>> cells;
        for (int cross = crossFirst; cross <= crossLast; ++cross)
            cells.emplace_back(ws.cells.input(at(line, cross)), ws.format(at(line, cross)));
        lines.push_back(cells);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        for (int cross = crossFirst; cross <= crossLast; ++cross) {
            const CellRef to = at(firstLine + int(i), cross);
            const auto &[input, format] = lines[i][size_t(cross - crossFirst)];
            ws.cells.setInput(to, input);
            // Kept as the cell's own where its row or column would show another.
            ws.setFormat(to, format);
        }
    }
    return true;
}

bool autoFilterStep(StepContext &ctx)
{
    const QStringList &w = ctx.words;
    Worksheet &ws = ctx.sheet();
    if (!ctx.needs(1)) return false;
    if (w[1] == QLatin1String("off")) {
        ws.filterRange.clear();
        ws.filters.clear();
        return true;
    }
    const auto r = ctx.range(1);
    if (!r || r->rows() < 2) return ctx.badRange(1);
    ws.filterRange = rangeName(*r);
    ws.filters.clear();
    return true;
}

bool advancedFilterStep(StepContext &ctx)
{
    const QStringList &w = ctx.words;
    Worksheet &ws = ctx.sheet();
    QString *const error = ctx.error;
    // advancedfilter LIST CRITERIA|- [COPYTO] [unique=1] / advancedfilter off (全部显示);
    // "-": no criteria range, as 选择不重复的记录 alone has it.
    if (!ctx.needs(1)) return false;
    if (w[1] == QLatin1String("off")) {
        ws.advancedList.clear();
        ws.advancedCriteria.clear();
        ws.advancedUnique = false;
        return true;
    }
    QStringList args = w;
    const bool unique = args.removeAll(QStringLiteral("unique=1")) > 0;
    if (args.size() < 3)
        return fail(error, QStringLiteral("缺少参数"));
    const auto list = ctx.range(1);
    if (!list || list->rows() < 2) return ctx.badRange(1);
    const bool none = args[2] == u'-';
    if (none && !unique)
        return fail(error, QStringLiteral("条件区域须有标题行和至少一行条件"));
    const auto criteria = none ? std::optional<Range>(Range{CellRef{0, 0}, CellRef{0, 0}}) : ctx.range(2);
    if (!criteria) return ctx.badRange(2);
    if (!none && criteria->rows() < 2)
        return fail(error, QStringLiteral("条件区域须有标题行和至少一行条件"));
    for (int c = criteria->first.column; c <= criteria->last.column && !none; ++c) {
        const QString header = ws.cells.value(CellRef{criteria->first.row, c}).display();
        bool found = false;
        for (int lc = list->first.column; lc <= list->last.column; ++lc)
            found = found || ws.cells.value(CellRef{list->first.row, lc}).display().compare(header, Qt::CaseInsensitive) == 0;
        if (!found)
            return fail(error, QStringLiteral("条件区域的标题“%1”不在列表区域中").arg(header));
    }
    if (args.size() < 4) {
        ws.advancedList = rangeName(*list);
        ws.advancedCriteria = none ? QString() : rangeName(*criteria);
        ws.advancedUnique = unique;
        return true;
    }
    // Copied: the header and the rows that meet the criteria (each record once
    // when unique), as values.
    const auto to = parseCellRef(QString(args[3]).remove(u'$'));
    if (!to) return ctx.badRange(3);
    std::vector<int> rows{list->first.row};
    for (int r = list->first.row + 1; r <= list->last.row; ++r) {
        if (!none && !ws.meetsCriteria(*list, *criteria, r))
            continue;
        if (unique && std::any_of(rows.begin() + 1, rows.end(), [&](int kept) { return ws.sameRecord(*list, kept, r); }))
            continue;
        rows.push_back(r);
    }
    const Range target{*to, CellRef{to->row + int(rows.size()) - 1, to->column + list->columns() - 1}};
    if (!ws.cells.contains(target.last))
        return fail(error, QStringLiteral("复制到的区域超出工作表"));
    auto overlaps = [](const Range &a, const Range &b) {
        return a.first.row <= b.last.row && b.first.row <= a.last.row && a.first.column <= b.last.column && b.first.column <= a.last.column;
    };
    if (overlaps(target, *list) || (!none && overlaps(target, *criteria)))
        return fail(error, QStringLiteral("复制到的区域不能与列表区域或条件区域重叠"));
    std::vector<std::pair<CellRef, QString>> out;
    for (size_t i = 0; i < rows.size(); ++i) {
        for (int c = 0; c < list->columns(); ++c) {
            const CellRef from{rows[i], list->first.column + c};
            QString input = ws.cells.input(from);
            if (ws.cells.isFormula(from)) {
                const Value v = ws.cells.value(from);
                input = v.isNumber() ? formatNumber(v.toDouble()) : v.display();
            }
            out.emplace_back(CellRef{to->row + int(i), to->column + c}, input);
        }
    }
    for (const auto &[at, input] : out)
        ws.cells.setInput(at, input);
    return true;
}

bool filterStep(StepContext &ctx)
{
    const QStringList &w = ctx.words;
    Worksheet &ws = ctx.sheet();
    QString *const error = ctx.error;
    // filter COLUMN [CRITERION [and|or CRITERION]] / filter COLUMN top|bottom N [items|percent]:
    // no criterion shows all again.
    if (!ctx.needs(1)) return false;
    const auto range = parseRange(ws.filterRange);
    const auto c = columnIndex(w[1]);
    if (!range)
        return fail(error, QStringLiteral("还没有自动筛选"));
    if (!c || *c < range->first.column || *c > range->last.column)
        return fail(error, QStringLiteral("筛选列“%1”不在筛选区域内").arg(w[1]));
    if (w.size() < 3 || w[2].isEmpty()) {
        ws.filters.erase(*c);
        return true;
    }
    QString condition = w[2];
    if ((w[2] == QLatin1String("top") || w[2] == QLatin1String("bottom")) && w.size() >= 4) {
        const bool percent = w.size() > 4 && w[4] == QLatin1String("percent");
        if (w.size() > 5 || (w.size() == 5 && !percent && w[4] != QLatin1String("items")))
            return fail(error, QStringLiteral("前10个的设置有误"));
        condition = w[2] + u'\t' + w[3] + (percent ? QStringLiteral("%") : QString());
    } else if (w.size() == 5 && (w[3] == QLatin1String("and") || w[3] == QLatin1String("or"))) {
        condition = w[2] + u'\t' + w[3] + u'\t' + w[4];
    } else if (w.size() > 3) {
        return fail(error, QStringLiteral("筛选条件有误：两个条件之间须是 and 或 or"));
    }
    QString why;
    if (!validFilterCondition(condition, &why))
        return fail(error, why);
    ws.filters[*c] = condition;
    return true;
}

} // namespace velmora::formula::steps
