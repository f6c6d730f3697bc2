// Charts on a sheet or on a chart sheet of their own.
#include "Steps.h"

namespace velmora::formula::steps {

namespace {

const QStringList kChartTypes{QStringLiteral("column"), QStringLiteral("bar"), QStringLiteral("line"),
                              QStringLiteral("pie"), QStringLiteral("area"), QStringLiteral("scatter")};

} // namespace

bool chartStep(StepContext &ctx)
{
    const QStringList &w = ctx.words;
    Worksheet &ws = ctx.sheet();
    QString *const error = ctx.error;
    // chart RANGE type=column series=cols title=… legend=1 sheet=0
    const auto r = ctx.range(1);
    if (!r || (r->rows() < 2 && r->columns() < 2)) return ctx.badRange(1);
    Chart chart;
    chart.range = rangeName(*r);
    for (int i = 2; i < w.size(); ++i) {
        const qsizetype eq = w[i].indexOf(u'=');
        const QString k = w[i].left(eq);
        const QString v = w[i].mid(eq + 1);
        if (k == QLatin1String("type") && kChartTypes.contains(v)) chart.type = v;
        else if (k == QLatin1String("subtype") && (v == QLatin1String("clustered") || v == QLatin1String("stacked") || v == QLatin1String("percent")))
            chart.subtype = v == QLatin1String("clustered") ? QString() : v;
        else if (k == QLatin1String("series") && (v == QLatin1String("rows") || v == QLatin1String("cols"))) chart.series = v;
        else if (k == QLatin1String("title")) chart.title = v;
        else if (k == QLatin1String("legend") && (v == QLatin1String("0") || v == QLatin1String("1"))) chart.legend = v == QLatin1String("1");
        else if (k == QLatin1String("sheet") && (v == QLatin1String("0") || v == QLatin1String("1"))) chart.asSheet = v == QLatin1String("1");
        else return fail(error, QStringLiteral("图表设置“%1”有误").arg(w[i]));
    }
    if (!chart.subtype.isEmpty() && chart.type != QLatin1String("column") && chart.type != QLatin1String("bar"))
        return fail(error, QStringLiteral("只有柱形图和条形图有堆积的子图表类型"));
    if (chart.asSheet) {
        // A chart sheet of its own, before the data's sheet, named Chart1, Chart2 …
        chart.source = ws.name;
        Worksheet sheet;
        for (int n = 1; sheet.name.isEmpty() || ctx.book.indexOf(sheet.name) >= 0; ++n)
            sheet.name = QStringLiteral("Chart%1").arg(n);
        sheet.chartSheet = true;
        sheet.charts.push_back(chart);
        ctx.sheets().insert(ctx.sheets().begin() + ctx.active(), sheet);
        return true; // the new sheet is active: it takes the data sheet's place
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
    // charttype INDEX TYPE / chartrange INDEX RANGE (1-based chart of this sheet)
    if (!ctx.needs(2)) return false;
    const int i = w[1].toInt() - 1;
    if (i < 0 || i >= int(ws.charts.size()))
        return fail(error, QStringLiteral("没有第%1个图表").arg(w[1]));
    if (verb == QLatin1String("charttype")) {
        if (!kChartTypes.contains(w[2])) return fail(error, QStringLiteral("未知的图表类型“%1”").arg(w[2]));
        ws.charts[size_t(i)].type = w[2];
        // A stacked look only columns and bars have.
        if (w[2] != QLatin1String("column") && w[2] != QLatin1String("bar"))
            ws.charts[size_t(i)].subtype.clear();
    } else {
        if (ws.chartSheet && ws.charts[size_t(i)].source.isEmpty())
            return fail(error, QStringLiteral("图表的数据所在的工作表已删除"));
        const auto r = ctx.range(2);
        if (!r) return ctx.badRange(2);
        ws.charts[size_t(i)].range = rangeName(*r);
    }
    return true;
}

} // namespace velmora::formula::steps
