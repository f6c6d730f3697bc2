// Charts on a sheet or on a chart sheet of their own.
#include "ChartSeries.h"
#include "ChartTrend.h"
#include "Steps.h"

#include <algorithm>

namespace velmora::formula::steps {

namespace {

// How a subtype key reads in a refusal ("饼图没有“堆积”子图表类型").
QString subtypeWord(const QString &key)
{
    if (key == QLatin1String("stacked")) return QStringLiteral("堆积");
    if (key == QLatin1String("percent")) return QStringLiteral("百分比堆积");
    if (key == QLatin1String("clustered")) return QStringLiteral("簇状");
    return key;
}

bool checkSubtype(const QString &type, QString &subtype, QString *error)
{
    // The first subtype has no key; "clustered" names it for columns and bars.
    if (subtype == QLatin1String("clustered") && (type == QLatin1String("column") || type == QLatin1String("bar")))
        subtype.clear();
    if (chartSubtype(type, subtype))
        return true;
    return fail(error, QStringLiteral("%1没有“%2”子图表类型").arg(chartKind(type) ? chartKind(type)->name : type, subtypeWord(subtype)));
}

// The chart's own series list gives way to what its block gives.
void dropOwnSeries(Chart &chart)
{
    chart.options.erase(QStringLiteral("serieslist"));
    chart.options.erase(QStringLiteral("categories"));
}

// A type without trendlines (3-D, stacked, pie …) loses them, as 图表类型 does.
void dropTrendlinesIfNone(Chart &chart)
{
    if (!chartTakesTrendlines(chart)) chart.options.erase(QStringLiteral("trendline"));
}

// One key=value of a chart's settings: its type and data as well as the options.
bool setChartKey(StepContext &ctx, Chart &chart, const QString &k, const QString &v, QString &subtype)
{
    QString *const error = ctx.error;
    if (k == QLatin1String("type")) {
        if (!chartKind(v)) return fail(error, QStringLiteral("未知的图表类型“%1”").arg(v));
        chart.type = v;
    } else if (k == QLatin1String("subtype")) {
        subtype = v;
    } else if (k == QLatin1String("series") && (v == QLatin1String("rows") || v == QLatin1String("cols"))) {
        // 按行/按列 reads the block again: series added one by one go. Areas
        // side by side give their series one way only.
        if (v != chart.series && chart.range.contains(u','))
            return fail(error, QStringLiteral("由多个区域生成的图表，系列只能产生在各区域的方向上"));
        if (v != chart.series) dropOwnSeries(chart);
        chart.series = v;
    } else if (k == QLatin1String("title")) {
        chart.title = v;
    } else if (k == QLatin1String("legend") && (v == QLatin1String("0") || v == QLatin1String("1"))) {
        chart.legend = v == QLatin1String("1");
    } else if (isChartOption(k)) {
        const auto value = normalChartOption(k, v, error);
        if (!value) return false;
        if (*value == chart.option(k) && !chart.options.count(k)) return true;
        const auto def = std::find_if(chartOptions().begin(), chartOptions().end(), [&](const ChartOption &o) { return o.key == k; });
        if (*value == def->defaultValue) chart.options.erase(k);
        else chart.options[k] = *value;
    } else {
        return fail(error, QStringLiteral("图表设置“%1=%2”有误").arg(k, v));
    }
    return true;
}

// Where a new chart object goes: beside its data, five columns wide and thirteen rows high.
void placeNew(Chart &chart, const Range &data)
{
    const CellRef from{data.first.row, std::min(data.last.column + 2, 255 - 5)};
    chart.options[QStringLiteral("from")] = ChartAnchor{from}.toText();
    chart.options[QStringLiteral("to")] = ChartAnchor{CellRef{std::min(from.row + 13, 65535), from.column + 5}}.toText();
}

// The 1-based chart argument `i` of the active sheet; null with the error set.
Chart *chartArg(StepContext &ctx, int i)
{
    Worksheet &ws = ctx.sheet();
    const int n = ctx.words[i].toInt() - 1;
    if (n < 0 || n >= int(ws.charts.size())) {
        fail(ctx.error, QStringLiteral("没有第%1个图表").arg(ctx.words[i]));
        return nullptr;
    }
    return &ws.charts[size_t(n)];
}

} // namespace

bool chartStep(StepContext &ctx)
{
    const QStringList &w = ctx.words;
    Worksheet &ws = ctx.sheet();
    QString *const error = ctx.error;
    // chart RANGE type=column series=cols title=… legend=1 sheet=0 [option=value …]
    Chart chart;
    std::optional<Range> r;
    const auto areas = w.size() > 1 && w[1].contains(u',') ? parseAreas(w[1]) : std::nullopt;
    if (areas && areas->size() > 1) {
        // Several areas: their lines side by side, the series list the chart's own.
        QString series;
        const auto sources = sourcesFromAreas(ws.cells, *areas, &series);
        if (!sources || sources->series.empty())
            return fail(error, QStringLiteral("选定区域“%1”不能用来作图：各区域应同行或同列").arg(w[1]));
        QStringList names;
        for (const Range &a : *areas) names << rangeName(a);
        chart.range = names.join(u',');
        chart.series = series;
        chart.options[QStringLiteral("serieslist")] = seriesListText(sources->series);
        if (!sources->categories.isEmpty()) chart.options[QStringLiteral("categories")] = sources->categories;
        r = Range{areas->front().first, areas->back().last};
    } else {
        r = ctx.range(1);
        if (!r || (r->rows() < 2 && r->columns() < 2)) return ctx.badRange(1);
        chart.range = rangeName(*r);
    }
    QString subtype;
    QString onSheet; // 作为其中的对象插入 on another sheet
    for (int i = 2; i < w.size(); ++i) {
        const qsizetype eq = w[i].indexOf(u'=');
        if (eq < 0) return fail(error, QStringLiteral("图表设置“%1”有误").arg(w[i]));
        const QString k = w[i].left(eq);
        const QString v = w[i].mid(eq + 1);
        if (k == QLatin1String("sheet") && (v == QLatin1String("0") || v == QLatin1String("1")))
            chart.asSheet = v == QLatin1String("1");
        else if (k == QLatin1String("place"))
            onSheet = v;
        else if (k == QLatin1String("name"))
            chart.source = v; // the chart sheet's name, taken below
        else if (!setChartKey(ctx, chart, k, v, subtype))
            return false;
    }
    if (!checkSubtype(chart.type, subtype, error)) return false;
    chart.subtype = subtype;
    if (chart.asSheet) {
        // A chart sheet of its own, before the data's sheet, named Chart1, Chart2 … or as given.
        Worksheet sheet;
        if (!chart.source.isEmpty()) {
            if (!ctx.validName(chart.source, -1))
                return fail(error, QStringLiteral("工作表名称“%1”无效或已被使用").arg(chart.source));
            sheet.name = chart.source;
        }
        chart.source = ws.name;
        for (int n = 1; sheet.name.isEmpty() || ctx.book.indexOf(sheet.name) >= 0; ++n)
            sheet.name = QStringLiteral("Chart%1").arg(n);
        chart.options.erase(QStringLiteral("from"));
        chart.options.erase(QStringLiteral("to"));
        sheet.chartSheet = true;
        sheet.charts.push_back(chart);
        ctx.sheets().insert(ctx.sheets().begin() + ctx.active(), sheet);
        return true; // the new sheet is active: it takes the data sheet's place
    }
    chart.source.clear();
    if (!chart.options.count(QStringLiteral("from")) || !chart.options.count(QStringLiteral("to"))) {
        const auto from = ChartAnchor::parse(chart.option(QStringLiteral("from")));
        if (from) {
            // A corner given alone keeps the usual size.
            placeNew(chart, Range{CellRef{from->cell.row, from->cell.column - 2}, CellRef{from->cell.row, from->cell.column - 2}});
        } else {
            placeNew(chart, *r);
        }
    }
    if (!onSheet.isEmpty() && onSheet != ws.name) {
        // An object on another sheet: its data stays on this one.
        const int at = ctx.book.indexOf(onSheet);
        if (at < 0 || ctx.sheets()[size_t(at)].chartSheet)
            return fail(error, QStringLiteral("没有工作表“%1”").arg(onSheet));
        chart.source = ws.name;
        ctx.sheets()[size_t(at)].charts.push_back(chart);
        return true;
    }
    ws.charts.push_back(chart);
    return true;
}

bool chartChangeStep(StepContext &ctx)
{
    const QString &verb = ctx.words[0];
    const QStringList &w = ctx.words;
    Worksheet &ws = ctx.sheet();
    QString *const error = ctx.error;
    // charttype INDEX TYPE [SUBTYPE] / chartrange INDEX RANGE (1-based chart of this sheet)
    if (!ctx.needs(2)) return false;
    Chart *chart = chartArg(ctx, 1);
    if (!chart) return false;
    if (verb == QLatin1String("charttype")) {
        if (!chartKind(w[2])) return fail(error, QStringLiteral("未知的图表类型“%1”").arg(w[2]));
        // 图表类型 picks a type and one of its subtypes, the first unless named.
        QString subtype = w.size() > 3 ? w[3] : QString();
        if (!checkSubtype(w[2], subtype, error)) return false;
        chart->type = w[2];
        chart->subtype = subtype;
        dropTrendlinesIfNone(*chart);
    } else {
        if (ws.chartSheet && chart->source.isEmpty())
            return fail(error, QStringLiteral("图表的数据所在的工作表已删除"));
        const auto r = ctx.range(2);
        if (!r) return ctx.badRange(2);
        chart->range = rangeName(*r);
        dropOwnSeries(*chart);
    }
    return true;
}

bool chartSetStep(StepContext &ctx)
{
    // chartset INDEX key=value … (图表选项, 位置, 按行/按列, 图例 and the like)
    if (!ctx.needs(2)) return false;
    Chart *chart = chartArg(ctx, 1);
    if (!chart) return false;
    QString subtype = chart->subtype;
    for (int i = 2; i < ctx.words.size(); ++i) {
        const QString &word = ctx.words[i];
        const qsizetype eq = word.indexOf(u'=');
        const QString k = word.left(eq);
        if (eq < 0 || k == QLatin1String("sheet") || k == QLatin1String("range"))
            return fail(ctx.error, QStringLiteral("图表设置“%1”有误").arg(word));
        if (k == QLatin1String("type") && !word.contains(QLatin1String("subtype=")))
            subtype.clear();
        if (!setChartKey(ctx, *chart, k, word.mid(eq + 1), subtype)) return false;
    }
    if (ctx.sheet().chartSheet && (chart->options.count(QStringLiteral("from")) || chart->options.count(QStringLiteral("to"))))
        return fail(ctx.error, QStringLiteral("图表工作表上的图表不能移动"));
    if (!checkSubtype(chart->type, subtype, ctx.error)) return false;
    chart->subtype = subtype;
    if (!chartTakesTrendlines(*chart) && chart->options.count(QStringLiteral("trendline"))) {
        if (std::any_of(ctx.words.begin() + 2, ctx.words.end(), [](const QString &w) { return w.startsWith(QLatin1String("trendline=")); }))
            return fail(ctx.error, QStringLiteral("此图表类型不能添加趋势线（三维、堆积图表和饼图等没有趋势线）"));
        dropTrendlinesIfNone(*chart);
    }
    return true;
}

bool chartFormatStep(StepContext &ctx)
{
    // chartformat INDEX PART key=value … ("" puts a key back to its default)
    if (!ctx.needs(3)) return false;
    Chart *chart = chartArg(ctx, 1);
    if (!chart) return false;
    const QString part = ctx.words[2];
    if (!isChartPart(part)) return fail(ctx.error, QStringLiteral("图表没有“%1”这一部分").arg(part));
    auto &format = chart->formats[part];
    for (int i = 3; i < ctx.words.size(); ++i) {
        const QString &word = ctx.words[i];
        const qsizetype eq = word.indexOf(u'=');
        if (eq < 0) return fail(ctx.error, QStringLiteral("图表格式“%1”有误").arg(word));
        const auto value = normalChartFormat(part, word.left(eq), word.mid(eq + 1), ctx.error);
        if (!value) return false;
        if (value->isEmpty()) format.erase(word.left(eq));
        else format[word.left(eq)] = *value;
    }
    if (format.empty()) chart->formats.erase(part);
    return true;
}

bool chartDeleteStep(StepContext &ctx)
{
    // chartdelete INDEX: 清除 or Delete on a selected chart object
    if (!ctx.needs(1)) return false;
    if (!chartArg(ctx, 1)) return false;
    Worksheet &ws = ctx.sheet();
    if (ws.chartSheet) return fail(ctx.error, QStringLiteral("图表工作表上的图表不能删除，可删除该工作表"));
    ws.charts.erase(ws.charts.begin() + (ctx.words[1].toInt() - 1));
    return true;
}

} // namespace velmora::formula::steps
