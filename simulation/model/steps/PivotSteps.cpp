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
    // 设置报告格式's looks go with the report: off its old cells, onto its new ones.
    if (!p.style.isEmpty() || (previous && !previous->style.isEmpty())) {
        auto plain = [&](CellRef ref) {
            CellFormat f = target.format(ref);
            f.fill.clear();
            f.color.clear();
            f.bold = false;
            f.borderTop = {};
            target.setFormat(ref, f);
        };
        if (previous && !previous->style.isEmpty()) {
            for (int row = previous->at.row; row <= previous->end.row; ++row) {
                for (int column = previous->at.column; column <= previous->end.column; ++column)
                    plain(CellRef{row, column});
            }
        }
        for (size_t i = 0; i < layout.lines.size() && !p.style.isEmpty(); ++i) {
            for (size_t j = 0; j < layout.columns.size(); ++j) {
                const CellRef ref{layout.top + int(i), layout.left + int(j)};
                const PivotLook look = pivotLook(p.style, layout.lines[i], layout.columns[j], int(j) < layout.labelColumns);
                CellFormat f = target.format(ref);
                f.fill = look.fill;
                f.color = look.color;
                f.bold = look.bold;
                f.borderTop = look.lineAbove ? BorderLine{QStringLiteral("thin"), QString()} : BorderLine{};
                target.setFormat(ref, f);
            }
        }
    }
    return true;
}

// The report holding `cell` on the active sheet, or null with the refusal said.
PivotTable *reportAt(StepContext &ctx, int wordIndex)
{
    const auto r = ctx.range(wordIndex);
    if (!r || r->first != r->last) {
        ctx.badRange(wordIndex);
        return nullptr;
    }
    Worksheet &ws = ctx.sheet();
    for (PivotTable &p : ws.pivots) {
        if (p.contains(r->first))
            return &p;
    }
    fail(ctx.error, QStringLiteral("该命令只能用于数据透视表"));
    return nullptr;
}

// Lays `p` out again after a setting changed; back as it was when it cannot stand.
bool relayOut(StepContext &ctx, PivotTable &p, const PivotTable &before)
{
    if (layOut(ctx, ctx.sheet(), p, &before))
        return true;
    p = before;
    return false;
}

// 数据透视图: a chart sheet (Chart1 …) before the active sheet, a column chart of the
// report's items without its totals, the data fields' captions as series.
void addPivotChart(StepContext &ctx, const Worksheet &on, const PivotTable &p)
{
    const int top = p.at.row + (p.pages.empty() ? 0 : int(p.pages.size()) + 1);
    const int nameRow = top + std::max(1, int(p.columns.size()));
    const int totalLines = p.rows.empty() || !p.columnTotals ? 0 : int(p.data.size());
    const int totalColumn = p.columns.empty() || !p.rowTotals ? 0 : 1;
    Chart chart;
    chart.range = rangeName(Range{CellRef{nameRow, p.at.column},
                                  CellRef{std::max(nameRow + 1, p.end.row - totalLines), std::max(p.at.column + 1, p.end.column - totalColumn)}});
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
        // The wizard's 选项: 名称, 行总计, 列总计, 自动套用格式 off.
        else if (eq > 0 && k == QLatin1String("name") && !v.trimmed().isEmpty())
            p.name = v.trimmed();
        else if (eq > 0 && k == QLatin1String("rowtotals") && (v == QLatin1String("0") || v == QLatin1String("1")))
            p.rowTotals = v == QLatin1String("1");
        else if (eq > 0 && k == QLatin1String("coltotals") && (v == QLatin1String("0") || v == QLatin1String("1")))
            p.columnTotals = v == QLatin1String("1");
        else if (eq > 0 && k == QLatin1String("format") && pivotStyles().contains(v))
            p.style = v;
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
    std::optional<int> field = columnIndex(w[2]);
    const qsizetype colon = w[3].indexOf(u':');
    const QString area = w[3].left(colon);
    // A calculated field, by its name or its column past the list, goes only onto 数据 or off it.
    for (size_t i = 0; i < p.calcs.size() && !field; ++i) {
        if (p.calcs[i].name.compare(w[2], Qt::CaseInsensitive) == 0)
            field = p.last.column + 1 + int(i);
    }
    // (its figures come from its formula: 求和 is its only 汇总方式).
    const QString how = colon < 0 ? QString() : w[3].mid(colon + 1);
    const bool calcOnData = field && p.calc(*field)
        && (area == QLatin1String("off") || (area == QLatin1String("data") && (how.isEmpty() || how == QLatin1String("sum"))));
    if (!field || *field < p.first.column || (*field > p.last.column && !calcOnData))
        return fail(ctx.error, QStringLiteral("字段“%1”不在数据透视表的源数据区域内").arg(w[2]));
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

namespace velmora::formula::steps {

bool pivotOptionsStep(StepContext &ctx)
{
    // pivotoptions CELL [name=…] [rowtotals=0|1] [coltotals=0|1] [includehidden=0|1] [alwaysshow=0|1]
    if (!ctx.needs(2))
        return false;
    PivotTable *p = reportAt(ctx, 1);
    if (!p)
        return false;
    const PivotTable before = *p;
    for (int i = 2; i < ctx.words.size(); ++i) {
        const QString &word = ctx.words[i];
        const qsizetype eq = word.indexOf(u'=');
        const QString k = word.left(eq);
        const QString v = word.mid(eq + 1);
        const bool flag = v == QLatin1String("0") || v == QLatin1String("1");
        if (eq > 0 && k == QLatin1String("name")) {
            if (v.trimmed().isEmpty()) {
                *p = before;
                return fail(ctx.error, QStringLiteral("数据透视表名称无效。"));
            }
            p->name = v.trimmed();
        } else if (eq > 0 && flag && k == QLatin1String("rowtotals")) {
            p->rowTotals = v == QLatin1String("1");
        } else if (eq > 0 && flag && k == QLatin1String("coltotals")) {
            p->columnTotals = v == QLatin1String("1");
        } else if (eq > 0 && flag && k == QLatin1String("includehidden")) {
            p->includeHidden = v == QLatin1String("1");
        } else if (eq > 0 && flag && k == QLatin1String("alwaysshow")) {
            p->alwaysShow = v == QLatin1String("1");
        } else {
            *p = before;
            return fail(ctx.error, QStringLiteral("数据透视表选项“%1”有误").arg(word));
        }
    }
    // Names are the book's own: two reports on one sheet may not share one.
    for (const PivotTable &other : ctx.sheet().pivots) {
        if (&other != p && !p->name.isEmpty() && other.name.compare(p->name, Qt::CaseInsensitive) == 0) {
            *p = before;
            return fail(ctx.error, QStringLiteral("数据透视表名称已存在。"));
        }
    }
    return relayOut(ctx, *p, before);
}

bool pivotFormatStep(StepContext &ctx)
{
    // pivotformat CELL 报表1…报表10|表1…表10|无
    if (!ctx.needs(2))
        return false;
    PivotTable *p = reportAt(ctx, 1);
    if (!p)
        return false;
    if (ctx.words.size() != 3 || !pivotStyles().contains(ctx.words[2]))
        return fail(ctx.error, QStringLiteral("没有“%1”这种报告格式").arg(ctx.words.value(2)));
    const PivotTable before = *p;
    p->style = ctx.words[2];
    return relayOut(ctx, *p, before);
}

bool pivotDetailStep(StepContext &ctx)
{
    // pivotdetail CELL hide|show: on an outer row or column field's item, or on its field button (all its items).
    if (!ctx.needs(2))
        return false;
    PivotTable *p = reportAt(ctx, 1);
    if (!p)
        return false;
    const QString how = ctx.words.value(2);
    if (ctx.words.size() != 3 || (how != QLatin1String("hide") && how != QLatin1String("show")))
        return fail(ctx.error, QStringLiteral("用法：pivotdetail 单元格 hide|show"));
    const CellRef cell = ctx.range(1)->first;
    const int source = ctx.book.indexOf(p->source);
    if (source < 0)
        return fail(ctx.error, QStringLiteral("数据透视表的源数据无效：找不到工作表“%1”").arg(p->source));
    const PivotLayout layout = layoutPivot(*p, ctx.book.sheet(source).cells);
    auto outer = [&](int column) {
        for (const std::vector<int> *axis : {&p->rows, &p->columns}) {
            const auto at = std::find(axis->begin(), axis->end(), column);
            if (at != axis->end() && at + 1 != axis->end())
                return true;
        }
        return false;
    };
    const PivotTable before = *p;
    const bool hide = how == QLatin1String("hide");
    if (const auto item = layout.items.find(cell); item != layout.items.end()) {
        const auto &[column, text] = item->second;
        if (!outer(column))
            return fail(ctx.error, QStringLiteral("请选定外部行字段或列字段中的项。"));
        if (hide)
            p->collapsed[column].insert(text);
        else if (p->collapsed.count(column))
            p->collapsed[column].erase(text);
    } else {
        int column = -1;
        for (const PivotButton &b : pivotButtons(*p)) {
            if (b.cell == cell && (b.area == PivotArea::Row || b.area == PivotArea::Column))
                column = b.column;
        }
        if (column < 0 || !outer(column))
            return fail(ctx.error, QStringLiteral("请选定外部行字段或列字段中的项。"));
        // The field button: every item of the field.
        if (hide) {
            for (const auto &[ref, it] : layout.items) {
                if (it.first == column)
                    p->collapsed[column].insert(it.second);
            }
        } else {
            p->collapsed.erase(column);
        }
    }
    for (auto it = p->collapsed.begin(); it != p->collapsed.end();)
        it = it->second.empty() ? p->collapsed.erase(it) : std::next(it);
    return relayOut(ctx, *p, before);
}

bool pivotChartStep(StepContext &ctx)
{
    // pivotchart CELL: 数据透视图 from the report holding CELL, on a chart sheet of its own.
    if (!ctx.needs(1))
        return false;
    const PivotTable *p = reportAt(ctx, 1);
    if (!p)
        return false;
    if (p->data.empty())
        return fail(ctx.error, QStringLiteral("数据透视图需要数据透视表中至少有一个数据字段。"));
    const PivotTable copy = *p;
    addPivotChart(ctx, ctx.sheet(), copy);
    return true;
}

bool pivotCalcStep(StepContext &ctx)
{
    // pivotcalc CELL NAME =FORMULA (添加: the field goes onto 数据) | pivotcalc CELL NAME off (删除)
    if (ctx.words.size() != 4)
        return fail(ctx.error, QStringLiteral("用法：pivotcalc 单元格 名称 =公式|off"));
    PivotTable *p = reportAt(ctx, 1);
    if (!p)
        return false;
    const QString name = ctx.words[2].trimmed();
    const QString formula = ctx.words[3].trimmed();
    const int source = ctx.book.indexOf(p->source);
    if (source < 0)
        return fail(ctx.error, QStringLiteral("数据透视表的源数据无效：找不到工作表“%1”").arg(p->source));
    const Sheet &list = ctx.book.sheet(source).cells;
    const PivotTable before = *p;
    const auto existing = std::find_if(p->calcs.begin(), p->calcs.end(), [&](const PivotCalcField &c) { return c.name.compare(name, Qt::CaseInsensitive) == 0; });
    const int column = existing == p->calcs.end() ? -1 : p->last.column + 1 + int(existing - p->calcs.begin());
    if (formula == QLatin1String("off")) {
        if (column < 0)
            return fail(ctx.error, QStringLiteral("没有名为“%1”的计算字段").arg(name));
        // The fields after it move one column down; off every area it was on.
        p->data.erase(std::remove_if(p->data.begin(), p->data.end(), [&](const PivotDataField &d) { return d.column == column; }), p->data.end());
        for (PivotDataField &d : p->data) {
            if (d.column > column)
                --d.column;
        }
        p->calcs.erase(existing);
        return relayOut(ctx, *p, before);
    }
    if (name.isEmpty())
        return fail(ctx.error, QStringLiteral("请输入计算字段的名称。"));
    for (int c = p->first.column; c <= p->last.column; ++c) {
        if (pivotHeader(list, p->first.row, c).compare(name, Qt::CaseInsensitive) == 0)
            return fail(ctx.error, QStringLiteral("“%1”已是源数据中的字段名。").arg(name));
    }
    if (const QString why = pivotCalcError(*p, list, formula); !why.isEmpty())
        return fail(ctx.error, QStringLiteral("计算字段的公式有误：%1").arg(why));
    const QString text = formula.startsWith(u'=') ? formula : u'=' + formula;
    if (column >= 0) {
        existing->formula = text; // 修改
    } else {
        p->calcs.push_back({name, text});
        p->data.push_back({p->last.column + int(p->calcs.size()), QStringLiteral("sum")});
    }
    return relayOut(ctx, *p, before);
}

} // namespace velmora::formula::steps

namespace velmora::formula::steps {

bool pivotLayoutStep(StepContext &ctx)
{
    // pivotlayout CELL [page=…] [row=…] [col=…] [data=D:func,…]: the wizard's 布局 again on a
    // report: its areas set anew (an area not named is left empty).
    if (!ctx.needs(1))
        return false;
    PivotTable *p = reportAt(ctx, 1);
    if (!p)
        return false;
    const PivotTable before = *p;
    PivotTable next = *p;
    next.pages.clear();
    next.rows.clear();
    next.columns.clear();
    next.data.clear();
    auto bad = [&](const QString &word) { return fail(ctx.error, QStringLiteral("数据透视表设置“%1”有误").arg(word)); };
    for (int i = 2; i < ctx.words.size(); ++i) {
        const QString &word = ctx.words[i];
        const qsizetype eq = word.indexOf(u'=');
        const QString k = word.left(eq);
        const QString v = word.mid(eq + 1);
        if (eq > 0 && (k == QLatin1String("row") || k == QLatin1String("col") || k == QLatin1String("page"))) {
            const auto fields = fieldList(v);
            if (!fields)
                return bad(word);
            (k == QLatin1String("row") ? next.rows : k == QLatin1String("col") ? next.columns : next.pages) = *fields;
        } else if (eq > 0 && k == QLatin1String("data") && !v.isEmpty()) {
            for (const QString &d : v.split(u',')) {
                const qsizetype colon = d.indexOf(u':');
                const QString f = colon < 0 ? QStringLiteral("sum") : d.mid(colon + 1);
                const QString field = d.left(colon);
                std::optional<int> c = columnIndex(field);
                for (size_t n = 0; n < next.calcs.size() && !c; ++n) {
                    if (next.calcs[n].name.compare(field, Qt::CaseInsensitive) == 0)
                        c = next.last.column + 1 + int(n);
                }
                if (!c || !pivotFunctions().contains(f))
                    return bad(word);
                next.data.push_back({*c, f});
            }
        } else {
            return bad(word);
        }
    }
    std::vector<int> placed;
    for (const auto *area : {&next.pages, &next.rows, &next.columns})
        placed.insert(placed.end(), area->begin(), area->end());
    for (size_t i = 0; i < placed.size(); ++i) {
        if (std::find(placed.begin(), placed.begin() + qsizetype(i), placed[i]) != placed.begin() + qsizetype(i))
            return fail(ctx.error, QStringLiteral("字段“%1”只能放在页、行、列中的一处").arg(columnName(placed[i])));
        if (placed[i] < next.first.column || placed[i] > next.last.column)
            return fail(ctx.error, QStringLiteral("行字段和数据字段须在数据区域内"));
    }
    for (const PivotDataField &d : next.data) {
        if (d.column < next.first.column || (d.column > next.last.column && !next.calc(d.column)))
            return fail(ctx.error, QStringLiteral("行字段和数据字段须在数据区域内"));
    }
    // The table keeps its place; page fields stand above it.
    const auto pageRows = [](const PivotTable &t) { return t.pages.empty() ? 0 : int(t.pages.size()) + 1; };
    next.at.row = std::max(0, before.at.row + pageRows(before) - pageRows(next));
    *p = next;
    return relayOut(ctx, *p, before);
}

} // namespace velmora::formula::steps
