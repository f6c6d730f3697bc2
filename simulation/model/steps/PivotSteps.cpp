// 数据透视表: making a report and refreshing it from its list.
#include "../Steps.h"

namespace velmora::formula::steps {

namespace {

// "A", "A,C" -> columns; nullopt when one is no column.
std::optional<std::vector<int>> fieldList(const QString &text)
{
    std::vector<int> out;
    for (const QString &part : text.split(u',')) {
        const auto c = columnIndex(part.trimmed());
        if (!c)
            return std::nullopt;
        out.push_back(*c);
    }
    return out;
}

// "Sheet2!A3", "'一 月'!$A$3" or "A3" (the active sheet) -> sheet index and cell.
std::optional<std::pair<int, CellRef>> place(const Workbook &book, const QString &text)
{
    const qsizetype bang = text.lastIndexOf(u'!');
    QString sheet = bang < 0 ? QString() : text.left(bang);
    if (sheet.size() >= 2 && sheet.startsWith(u'\'') && sheet.endsWith(u'\''))
        sheet = sheet.mid(1, sheet.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    const int index = bang < 0 ? book.active() : book.indexOf(sheet);
    const auto r = parseRange(text.mid(bang + 1));
    if (index < 0 || !r || r->first != r->last)
        return std::nullopt;
    return std::pair{index, r->first};
}

bool overlaps(CellRef a1, CellRef a2, CellRef b1, CellRef b2)
{
    return a1.row <= b2.row && b1.row <= a2.row && a1.column <= b2.column && b1.column <= a2.column;
}

// Lays `p` out afresh on `target` from its list: the cells it covered before are emptied first.
bool layOut(StepContext &ctx, Worksheet &target, PivotTable &p, const PivotTable *previous)
{
    const int source = ctx.book.indexOf(p.source);
    if (source < 0 || ctx.book.sheet(source).chartSheet)
        return fail(ctx.error, QStringLiteral("数据透视表的源数据无效：找不到工作表“%1”").arg(p.source));
    const PivotLayout layout = layoutPivot(p, ctx.book.sheet(source).cells);
    if (!target.cells.contains(layout.end))
        return fail(ctx.error, QStringLiteral("数据透视表超出了工作表的范围"));
    if (&target == &ctx.book.sheet(source) && overlaps(p.at, layout.end, p.first, p.last))
        return fail(ctx.error, QStringLiteral("数据透视表不能覆盖源数据区域"));
    for (const PivotTable &other : target.pivots) {
        if (&other != &p && overlaps(p.at, layout.end, other.at, other.end))
            return fail(ctx.error, QStringLiteral("数据透视表不能与另一个数据透视表重叠"));
    }
    if (previous) {
        for (int row = previous->at.row; row <= previous->end.row; ++row) {
            for (int column = previous->at.column; column <= previous->end.column; ++column)
                target.cells.setInput(CellRef{row, column}, QString());
        }
    }
    for (const auto &[ref, text] : layout.cells)
        target.cells.setInput(ref, text);
    p.end = layout.end;
    return true;
}

// 数据透视图: a chart sheet (Chart1 …) before the active sheet, a column chart of the
// report's items without its totals, the data fields' captions as series.
void addPivotChart(StepContext &ctx, const Worksheet &on, const PivotTable &p)
{
    const int top = p.at.row + (p.pages.empty() ? 0 : int(p.pages.size()) + 1);
    const int nameRow = top + std::max(1, int(p.columns.size()));
    const int totalLines = p.rows.empty() ? 0 : int(p.data.size());
    Chart chart;
    chart.range = rangeName(Range{CellRef{nameRow, p.at.column},
                                  CellRef{std::max(nameRow + 1, p.end.row - totalLines), std::max(p.at.column + 1, p.end.column - (p.columns.empty() ? 0 : 1))}});
    chart.source = on.name;
    chart.asSheet = true;
    chart.title.clear();
    Worksheet sheet;
    for (int n = 1; sheet.name.isEmpty() || ctx.book.indexOf(sheet.name) >= 0; ++n)
        sheet.name = QStringLiteral("Chart%1").arg(n);
    sheet.chartSheet = true;
    sheet.charts.push_back(chart);
    ctx.sheets().insert(ctx.sheets().begin() + ctx.active(), sheet);
}

} // namespace

bool pivotStep(StepContext &ctx)
{
    const QStringList &w = ctx.words;
    QString *const error = ctx.error;
    // pivot LIST row=A[,B] col=C page=D data=E[:func][,F:func] func=sum at=Sheet2!A3
    const auto r = ctx.range(1);
    if (!r || r->rows() < 2)
        return ctx.badRange(1);
    PivotTable p;
    p.source = ctx.sheet().name;
    p.first = r->first;
    p.last = r->last;
    QString func = QStringLiteral("sum");
    QString at;
    QStringList data;
    bool withChart = false;
    for (int i = 2; i < w.size(); ++i) {
        const qsizetype eq = w[i].indexOf(u'=');
        const QString k = w[i].left(eq);
        const QString v = w[i].mid(eq + 1);
        std::optional<std::vector<int>> fields;
        if (eq > 0 && (k == QLatin1String("row") || k == QLatin1String("col") || k == QLatin1String("page")) && (fields = fieldList(v)))
            (k == QLatin1String("row") ? p.rows : k == QLatin1String("col") ? p.columns : p.pages) = *fields;
        else if (eq > 0 && k == QLatin1String("data") && !v.isEmpty())
            data = v.split(u',');
        else if (eq > 0 && k == QLatin1String("func") && pivotFunctions().contains(v))
            func = v;
        else if (eq > 0 && k == QLatin1String("at") && !v.isEmpty())
            at = v;
        else if (eq > 0 && k == QLatin1String("chart") && (v == QLatin1String("0") || v == QLatin1String("1")))
            withChart = v == QLatin1String("1");
        else
            return fail(error, QStringLiteral("数据透视表设置“%1”有误").arg(w[i]));
    }
    for (const QString &d : data) {
        const qsizetype colon = d.indexOf(u':');
        const auto c = columnIndex(d.left(colon));
        const QString f = colon < 0 ? func : d.mid(colon + 1);
        if (!c || !pivotFunctions().contains(f))
            return fail(error, QStringLiteral("数据透视表设置“data=%1”有误").arg(d));
        p.data.push_back({*c, f});
    }
    // No data field: an empty report whose areas are filled on the sheet (pivotfield).
    auto inside = [&](int c) { return c >= r->first.column && c <= r->last.column; };
    std::vector<int> placed;
    for (const auto *area : {&p.pages, &p.rows, &p.columns})
        placed.insert(placed.end(), area->begin(), area->end());
    for (size_t i = 0; i < placed.size(); ++i) {
        if (std::find(placed.begin(), placed.begin() + qsizetype(i), placed[i]) != placed.begin() + qsizetype(i))
            return fail(error, QStringLiteral("字段“%1”只能放在页、行、列中的一处").arg(columnName(placed[i])));
    }
    for (const PivotDataField &d : p.data)
        placed.push_back(d.column);
    if (!std::all_of(placed.begin(), placed.end(), inside))
        return fail(error, QStringLiteral("行字段和数据字段须在数据区域内"));

    if (at.isEmpty()) {
        // 新建工作表: the first free SheetN before the active sheet, the table at A3.
        Worksheet sheet;
        for (int n = 1; sheet.name.isEmpty() || ctx.book.indexOf(sheet.name) >= 0; ++n)
            sheet.name = QStringLiteral("Sheet%1").arg(n);
        p.at = CellRef{p.pages.empty() ? 2 : 0, 0};
        if (!layOut(ctx, sheet, p, nullptr))
            return false;
        sheet.pivots.push_back(p);
        // The report's corner is selected, so its toolbar and field list come up.
        const CellRef corner{p.at.row + (p.pages.empty() ? 0 : int(p.pages.size()) + 1), p.at.column};
        sheet.selection = Range{corner, corner};
        ctx.sheets().insert(ctx.sheets().begin() + ctx.active(), sheet);
        if (withChart)
            addPivotChart(ctx, ctx.sheet(), p);
        return true;
    }
    const auto where = place(ctx.book, at);
    if (!where || ctx.book.sheet(where->first).chartSheet)
        return fail(error, QStringLiteral("数据透视表的位置“%1”无效").arg(at));
    p.at = where->second;
    Worksheet &target = ctx.book.sheet(where->first);
    if (!layOut(ctx, target, p, nullptr))
        return false;
    target.pivots.push_back(p);
    if (withChart)
        addPivotChart(ctx, target, p);
    return true;
}

bool pivotRefreshStep(StepContext &ctx)
{
    // pivotrefresh [CELL]: 刷新数据 on the report holding CELL, or on every report of the active sheet.
    Worksheet &ws = ctx.sheet();
    std::optional<CellRef> cell;
    if (ctx.words.size() > 1) {
        const auto r = ctx.range(1);
        if (!r || r->first != r->last)
            return ctx.badRange(1);
        cell = r->first;
    }
    bool any = false;
    for (PivotTable &p : ws.pivots) {
        if (cell && !p.contains(*cell))
            continue;
        const PivotTable before = p;
        if (!layOut(ctx, ws, p, &before))
            return false;
        any = true;
    }
    if (!any)
        return fail(ctx.error, QStringLiteral("该命令只能用于数据透视表"));
    return true;
}

bool pivotFieldStep(StepContext &ctx)
{
    // pivotfield CELL FIELD page|row|col|data[:func]|off|off:data
    const QStringList &w = ctx.words;
    if (w.size() != 4)
        return fail(ctx.error, QStringLiteral("用法：pivotfield 单元格 字段 page|row|col|data[:汇总方式]|off|off:data"));
    const auto r = ctx.range(1);
    if (!r || r->first != r->last)
        return ctx.badRange(1);
    Worksheet &ws = ctx.sheet();
    const auto found = std::find_if(ws.pivots.begin(), ws.pivots.end(), [&](const PivotTable &p) { return p.contains(r->first); });
    if (found == ws.pivots.end())
        return fail(ctx.error, QStringLiteral("该命令只能用于数据透视表"));
    PivotTable &p = *found;
    const auto field = columnIndex(w[2]);
    if (!field || *field < p.first.column || *field > p.last.column)
        return fail(ctx.error, QStringLiteral("字段“%1”不在数据透视表的源数据区域内").arg(w[2]));
    const qsizetype colon = w[3].indexOf(u':');
    const QString area = w[3].left(colon);
    const QString option = colon < 0 ? QString() : w[3].mid(colon + 1);

    const PivotTable before = p;
    auto onAxis = [&](std::vector<int> &list) { return std::find(list.begin(), list.end(), *field) != list.end(); };
    auto offAxes = [&] {
        for (auto *list : {&p.pages, &p.rows, &p.columns})
            list->erase(std::remove(list->begin(), list->end(), *field), list->end());
    };
    auto inData = [&] { return std::find_if(p.data.begin(), p.data.end(), [&](const PivotDataField &d) { return d.column == *field; }); };
    bool ok = true;
    if (area == QLatin1String("page") || area == QLatin1String("row") || area == QLatin1String("col")) {
        ok = option.isEmpty();
        offAxes();
        (area == QLatin1String("page") ? p.pages : area == QLatin1String("row") ? p.rows : p.columns).push_back(*field);
    } else if (area == QLatin1String("data")) {
        ok = option.isEmpty() || pivotFunctions().contains(option);
        const auto d = inData();
        if (d != p.data.end()) {
            if (!option.isEmpty())
                d->func = option;
        } else {
            // As 数据透视表 does: a field holding any text is counted, the rest summed.
            QString func = option;
            if (func.isEmpty()) {
                func = QStringLiteral("sum");
                const int source = ctx.book.indexOf(p.source);
                for (int row = p.first.row + 1; source >= 0 && row <= p.last.row; ++row) {
                    const Value v = ctx.book.sheet(source).cells.value(CellRef{row, *field});
                    if (!v.isEmpty() && !v.isNumber())
                        func = QStringLiteral("count");
                }
            }
            p.data.push_back({*field, func});
        }
    } else if (area == QLatin1String("off") && option.isEmpty()) {
        // A field button dragged off the report: off its page, row or column area, else off 数据.
        const bool axis = onAxis(p.pages) || onAxis(p.rows) || onAxis(p.columns);
        if (axis)
            offAxes();
        else if (inData() != p.data.end())
            p.data.erase(inData());
        else
            ok = false;
    } else if (area == QLatin1String("off") && option == QLatin1String("data")) {
        ok = inData() != p.data.end();
        if (ok)
            p.data.erase(inData());
    } else {
        ok = false;
    }
    if (!ok) {
        p = before;
        return fail(ctx.error, QStringLiteral("数据透视表字段设置“%1”有误").arg(w[3]));
    }
    // The table keeps its place when page fields come or go; they stand above it, a blank row between.
    const auto pageRows = [](const PivotTable &t) { return t.pages.empty() ? 0 : int(t.pages.size()) + 1; };
    const int top = before.at.row + pageRows(before);
    p.at.row = std::max(0, top - pageRows(p));
    if (!layOut(ctx, ws, p, &before)) {
        p = before;
        return false;
    }
    return true;
}

} // namespace velmora::formula::steps
