// 添加数据 and 添加趋势线 on a chart.
#include "Chart.h"
#include "ChartSeries.h"
#include "ChartTrend.h"
#include "Steps.h"

#include <algorithm>

namespace velmora::formula::steps {

namespace {

Chart *chartAt(StepContext &ctx, int i)
{
    Worksheet &ws = ctx.sheet();
    const int n = ctx.words[i].toInt() - 1;
    if (n < 0 || n >= int(ws.charts.size())) {
        fail(ctx.error, QStringLiteral("没有第%1个图表").arg(ctx.words[i]));
        return nullptr;
    }
    return &ws.charts[size_t(n)];
}

// The cells a chart draws from: its own sheet's, or on a chart sheet its data sheet's.
const Sheet *chartCells(StepContext &ctx, const Chart &chart)
{
    return chart.source.isEmpty() ? &ctx.sheet().cells : ctx.book.sheetNamed(chart.source);
}

bool sameSources(const ChartSources &a, const ChartSources &b)
{
    return a.series == b.series && a.categories == b.categories;
}

} // namespace

bool chartAddStep(StepContext &ctx)
{
    // chartadd INDEX RANGE [as=series|points] [by=cols|rows] [names=0|1] [categories=0|1] [replace=0|1]
    if (!ctx.needs(2)) return false;
    Chart *chart = chartAt(ctx, 1);
    if (!chart) return false;
    const Sheet *cells = chartCells(ctx, *chart);
    if (!cells || chart->range == QLatin1String("#REF!") || chart->range.isEmpty())
        return fail(ctx.error, QStringLiteral("图表的数据所在的工作表已删除"));
    const auto added = parseRange(QString(ctx.words[2]).remove(u'$'));
    if (!added) return ctx.badRange(2);
    const ChartSources before = chartSources(*cells, *chart);
    const bool byRows = chart->series == QLatin1String("rows");
    ChartAddition how;
    bool asked = ctx.words.size() > 3;
    if (const auto obvious = obviousAddition(*cells, before, byRows, *added); obvious && !asked) how = *obvious;
    else how = guessedAddition(*cells, *added);
    for (int i = 3; i < ctx.words.size(); ++i) {
        const QString &word = ctx.words[i];
        const qsizetype eq = word.indexOf(u'=');
        const QString k = word.left(eq), v = word.mid(eq + 1);
        const bool flag = v == QLatin1String("1");
        const bool isFlag = flag || v == QLatin1String("0");
        if (k == QLatin1String("as") && (v == QLatin1String("series") || v == QLatin1String("points"))) how.newSeries = v == QLatin1String("series");
        else if (k == QLatin1String("by") && (v == QLatin1String("cols") || v == QLatin1String("rows"))) how.byColumns = v == QLatin1String("cols");
        else if (k == QLatin1String("names") && isFlag) how.names = flag;
        else if (k == QLatin1String("categories") && isFlag) how.categories = flag;
        else if (k == QLatin1String("replace") && isFlag) how.replace = flag;
        else return fail(ctx.error, QStringLiteral("添加数据的设置“%1”有误").arg(word));
    }
    const auto after = addToSources(before, *added, how, ctx.error);
    if (!after) return false;
    // Cells that make the block bigger the chart reads as it did: the block is kept, not a list.
    if (const auto range = parseRange(chart->range); range && !chart->range.contains(u',')) {
        Chart grown = *chart;
        grown.options.erase(QStringLiteral("serieslist"));
        grown.options.erase(QStringLiteral("categories"));
        grown.range = rangeName(Range{CellRef{std::min(range->first.row, added->first.row), std::min(range->first.column, added->first.column)},
                                      CellRef{std::max(range->last.row, added->last.row), std::max(range->last.column, added->last.column)}});
        if (sameSources(chartSources(*cells, grown), *after)) {
            *chart = grown;
            return true;
        }
    }
    chart->options[QStringLiteral("serieslist")] = seriesListText(after->series);
    if (after->categories.isEmpty()) chart->options.erase(QStringLiteral("categories"));
    else chart->options[QStringLiteral("categories")] = after->categories;
    return true;
}

bool trendlineStep(StepContext &ctx)
{
    // trendline INDEX SERIES TYPE [order=N] [period=N] [name=…] [forward=X] [backward=X] [intercept=X] [equation=1] [rsquared=1]
    // trendline INDEX SERIES none: 清除 on the series' trendline
    if (!ctx.needs(3)) return false;
    Chart *chart = chartAt(ctx, 1);
    if (!chart) return false;
    bool ok = false;
    const int series = ctx.words[2].toInt(&ok);
    const Sheet *cells = chartCells(ctx, *chart);
    const ChartData data = cells ? chartData(*cells, *chart) : ChartData{};
    if (!ok || series < 1 || series > int(data.values.size()))
        return fail(ctx.error, QStringLiteral("图表没有第%1个系列").arg(ctx.words[2]));
    auto list = *parseTrendlines(chart->option(QStringLiteral("trendline")));
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Trendline &l) { return l.series == series; }), list.end());
    if (ctx.words[3] != QLatin1String("none")) {
        if (!chartTakesTrendlines(*chart))
            return fail(ctx.error, QStringLiteral("此图表类型不能添加趋势线（三维、堆积图表和饼图等没有趋势线）"));
        // The words as the option writes them, read by the option's own rules.
        QString item = QStringLiteral("%1:%2").arg(series).arg(ctx.words[3]);
        QStringList keys;
        for (int i = 4; i < ctx.words.size(); ++i) {
            const QString &word = ctx.words[i];
            if (word.startsWith(QLatin1String("name=")) && (word.contains(u',') || word.contains(u';')))
                return fail(ctx.error, QStringLiteral("趋势线名称不能含有“,”或“;”"));
            if (word.startsWith(QLatin1String("order=")) || word.startsWith(QLatin1String("period=")))
                item += u':' + word.mid(word.indexOf(u'=') + 1);
            else
                keys << word;
        }
        if (!keys.isEmpty()) item += u';' + keys.join(u';');
        QString why;
        const auto parsed = parseTrendlines(item, &why);
        if (!parsed) return fail(ctx.error, why);
        const Trendline &line = parsed->front();
        const std::vector<double> &ys = data.values[size_t(series - 1)];
        if (line.type == QLatin1String("moving")) {
            if (line.order >= int(ys.size()))
                return fail(ctx.error, QStringLiteral("移动平均的周期应小于系列的数据点数（%1）").arg(ys.size()));
        } else if (!fitTrend(line, trendXs(*chart, data), ys, ctx.error)) {
            return false;
        }
        list.push_back(line);
    }
    const QString text = trendlinesText(list);
    if (text.isEmpty()) chart->options.erase(QStringLiteral("trendline"));
    else chart->options[QStringLiteral("trendline")] = text;
    return true;
}

} // namespace velmora::formula::steps
