#include "Chart.h"

#include "ChartSeries.h"
#include "ChartTrend.h"

#include "Workbook.h"

#include <QRegularExpression>

namespace velmora::formula {

namespace {

ChartSubtype sub(const char *key, const char *name, const char *description, bool threeD = false)
{
    return {QString::fromUtf8(key), QString::fromUtf8(name), QString::fromUtf8(description), threeD};
}

// Columns, cylinders, cones and pyramids share their seven shapes.
std::vector<ChartSubtype> shaped(const QString &shape)
{
    auto s = [&](const char *key, const QString &name, const QString &description, bool threeD = false) {
        return ChartSubtype{QString::fromUtf8(key), name, description, threeD};
    };
    return {s("", QStringLiteral("柱形") + shape, QStringLiteral("柱形%1。比较相交于类别轴上的数值大小。").arg(shape), true),
            s("stacked", QStringLiteral("堆积柱形") + shape, QStringLiteral("堆积柱形%1。比较相交于类别轴上的每一数值占总数值的大小。").arg(shape), true),
            s("percent", QStringLiteral("百分比堆积柱形") + shape, QStringLiteral("百分比堆积柱形%1。比较相交于类别轴上的每一数值占总数值的百分比。").arg(shape), true),
            s("bar", QStringLiteral("条形") + shape, QStringLiteral("条形%1。比较相交于类别轴上的数值大小。").arg(shape), true),
            s("bar-stacked", QStringLiteral("堆积条形") + shape, QStringLiteral("堆积条形%1。比较相交于类别轴上的每一数值占总数值的大小。").arg(shape), true),
            s("bar-percent", QStringLiteral("百分比堆积条形") + shape, QStringLiteral("百分比堆积条形%1。比较相交于类别轴上的每一数值占总数值的百分比。").arg(shape), true),
            s("3d", QStringLiteral("三维柱形") + shape, QStringLiteral("三维柱形%1。沿着两个坐标轴比较数据点。").arg(shape), true)};
}

std::vector<ChartKind> makeKinds()
{
    std::vector<ChartKind> kinds;
    kinds.push_back({QStringLiteral("column"), QStringLiteral("柱形图"),
                     {sub("", "簇状柱形图", "簇状柱形图。比较相交于类别轴上的数值大小。"),
                      sub("stacked", "堆积柱形图", "堆积柱形图。比较相交于类别轴上的每一数值占总数值的大小。"),
                      sub("percent", "百分比堆积柱形图", "百分比堆积柱形图。比较相交于类别轴上的每一数值占总数值的百分比。"),
                      sub("3d-clustered", "三维簇状柱形图", "三维簇状柱形图。比较相交于类别轴上的数值大小，具有三维效果。", true),
                      sub("3d-stacked", "三维堆积柱形图", "三维堆积柱形图。比较相交于类别轴上的每一数值占总数值的大小，具有三维效果。", true),
                      sub("3d-percent", "三维百分比堆积柱形图", "三维百分比堆积柱形图。比较相交于类别轴上的每一数值占总数值的百分比，具有三维效果。", true),
                      sub("3d", "三维柱形图", "三维柱形图。沿着两个坐标轴比较数据点。", true)}});
    kinds.push_back({QStringLiteral("bar"), QStringLiteral("条形图"),
                     {sub("", "簇状条形图", "簇状条形图。比较相交于类别轴上的数值大小。"),
                      sub("stacked", "堆积条形图", "堆积条形图。比较相交于类别轴上的每一数值占总数值的大小。"),
                      sub("percent", "百分比堆积条形图", "百分比堆积条形图。比较相交于类别轴上的每一数值占总数值的百分比。"),
                      sub("3d-clustered", "三维簇状条形图", "三维簇状条形图。比较相交于类别轴上的数值大小，具有三维效果。", true),
                      sub("3d-stacked", "三维堆积条形图", "三维堆积条形图。比较相交于类别轴上的每一数值占总数值的大小，具有三维效果。", true),
                      sub("3d-percent", "三维百分比堆积条形图", "三维百分比堆积条形图。比较相交于类别轴上的每一数值占总数值的百分比，具有三维效果。", true)}});
    kinds.push_back({QStringLiteral("line"), QStringLiteral("折线图"),
                     {sub("", "折线图", "折线图。显示随时间或类别而变化的趋势线。"),
                      sub("stacked", "堆积折线图", "堆积折线图。显示每一数值所占大小随时间或类别而变化的趋势线。"),
                      sub("percent", "百分比堆积折线图", "百分比堆积折线图。显示每一数值所占百分比随时间或类别而变化的趋势线。"),
                      sub("markers", "数据点折线图", "数据点折线图。显示随时间或类别而变化的趋势线，在每个数据值处有标记。"),
                      sub("stacked-markers", "堆积数据点折线图", "堆积数据点折线图。在每个数据值处有标记的堆积折线图。"),
                      sub("percent-markers", "百分比堆积数据点折线图", "百分比堆积数据点折线图。在每个数据值处有标记的百分比堆积折线图。"),
                      sub("3d", "三维折线图", "三维折线图。具有三维效果的折线图。", true)}});
    kinds.push_back({QStringLiteral("pie"), QStringLiteral("饼图"),
                     {sub("", "饼图", "饼图。显示每一数值相对于总数值的大小。"),
                      sub("3d", "三维饼图", "三维饼图。具有三维效果的饼图。", true),
                      sub("pie-of-pie", "复合饼图", "复合饼图。将用户定义的数值从主饼图中提取并组合到第二个饼图中。"),
                      sub("exploded", "分离型饼图", "分离型饼图。显示每一数值相对于总数值的大小，同时强调每个数值。"),
                      sub("3d-exploded", "分离型三维饼图", "分离型三维饼图。具有三维效果的分离型饼图。", true),
                      sub("bar-of-pie", "复合条饼图", "复合条饼图。将用户定义的数值从主饼图中提取并组合到堆积条形图中。")}});
    kinds.push_back({QStringLiteral("scatter"), QStringLiteral("XY 散点图"),
                     {sub("", "散点图", "散点图。比较成对的数值。"),
                      sub("smooth-markers", "平滑线散点图", "平滑线散点图。由平滑线连接数据点，显示数据点。"),
                      sub("smooth", "无数据点平滑线散点图", "无数据点平滑线散点图。由平滑线连接数据点，不显示数据点。"),
                      sub("lines-markers", "折线散点图", "折线散点图。由折线连接数据点，显示数据点。"),
                      sub("lines", "无数据点折线散点图", "无数据点折线散点图。由折线连接数据点，不显示数据点。")}});
    kinds.push_back({QStringLiteral("area"), QStringLiteral("面积图"),
                     {sub("", "面积图", "面积图。显示数值随时间或类别的变化趋势。"),
                      sub("stacked", "堆积面积图", "堆积面积图。显示每一数值所占大小随时间或类别的变化趋势。"),
                      sub("percent", "百分比堆积面积图", "百分比堆积面积图。显示每一数值所占百分比随时间或类别的变化趋势。"),
                      sub("3d", "三维面积图", "三维面积图。具有三维效果的面积图。", true),
                      sub("3d-stacked", "三维堆积面积图", "三维堆积面积图。具有三维效果的堆积面积图。", true),
                      sub("3d-percent", "三维百分比堆积面积图", "三维百分比堆积面积图。具有三维效果的百分比堆积面积图。", true)}});
    kinds.push_back({QStringLiteral("doughnut"), QStringLiteral("圆环图"),
                     {sub("", "圆环图", "圆环图。与饼图类似，但可以包含多个系列。"),
                      sub("exploded", "分离型圆环图", "分离型圆环图。与分离型饼图类似，但可以包含多个系列。")}});
    kinds.push_back({QStringLiteral("radar"), QStringLiteral("雷达图"),
                     {sub("", "雷达图", "雷达图。显示数值相对于中心点的变化。"),
                      sub("markers", "数据点雷达图", "数据点雷达图。在每个数据值处有标记的雷达图。"),
                      sub("filled", "填充雷达图", "填充雷达图。以颜色填充数据系列所覆盖区域的雷达图。")}});
    kinds.push_back({QStringLiteral("surface"), QStringLiteral("曲面图"),
                     {sub("", "三维曲面图", "三维曲面图。在连续曲面上跨两维显示数值的趋势线。", true),
                      sub("wireframe", "三维曲面图(框架图)", "三维曲面图(框架图)。不带颜色的三维曲面图。", true),
                      sub("contour", "曲面图(俯视)", "曲面图(俯视)。从上方俯视的三维曲面图，颜色代表数值的范围。"),
                      sub("wireframe-contour", "曲面图(俯视框架图)", "曲面图(俯视框架图)。不带颜色、从上方俯视的曲面图。")}});
    kinds.push_back({QStringLiteral("bubble"), QStringLiteral("气泡图"),
                     {sub("", "气泡图", "气泡图。比较成组的三个数值，类似于散点图，第三个数值决定气泡的大小。"),
                      sub("3d", "三维气泡图", "三维气泡图。具有三维效果的气泡图。", true)}});
    kinds.push_back({QStringLiteral("stock"), QStringLiteral("股价图"),
                     {sub("", "盘高-盘低-收盘图", "盘高-盘低-收盘图。需要按盘高、盘低、收盘次序排列的三个数值系列。"),
                      sub("ohlc", "开盘-盘高-盘低-收盘图", "开盘-盘高-盘低-收盘图。需要按开盘、盘高、盘低、收盘次序排列的四个数值系列。"),
                      sub("vhlc", "成交量-盘高-盘低-收盘图", "成交量-盘高-盘低-收盘图。需要按成交量、盘高、盘低、收盘次序排列的四个数值系列。"),
                      sub("vohlc", "成交量-开盘-盘高-盘低-收盘图", "成交量-开盘-盘高-盘低-收盘图。需要按成交量、开盘、盘高、盘低、收盘次序排列的五个数值系列。")}});
    kinds.push_back({QStringLiteral("cylinder"), QStringLiteral("圆柱图"), shaped(QStringLiteral("圆柱图"))});
    kinds.push_back({QStringLiteral("cone"), QStringLiteral("圆锥图"), shaped(QStringLiteral("圆锥图"))});
    kinds.push_back({QStringLiteral("pyramid"), QStringLiteral("棱锥图"), shaped(QStringLiteral("棱锥图"))});
    return kinds;
}

const QStringList kLabelKinds{QStringLiteral("series"), QStringLiteral("category"), QStringLiteral("value"),
                              QStringLiteral("percent"), QStringLiteral("key")};

bool isNumber(const QString &v)
{
    bool ok = false;
    v.toDouble(&ok);
    return ok;
}

bool isColour(const QString &v)
{
    static const QRegularExpression hex(QStringLiteral("^#[0-9a-f]{6}$"));
    return hex.match(v).hasMatch();
}

bool isWholeIn(const QString &v, int low, int high)
{
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok && n >= low && n <= high;
}

} // namespace

const std::vector<ChartKind> &chartKinds()
{
    static const std::vector<ChartKind> kinds = makeKinds();
    return kinds;
}

const ChartKind *chartKind(const QString &key)
{
    for (const ChartKind &k : chartKinds()) {
        if (k.key == key)
            return &k;
    }
    return nullptr;
}

const ChartSubtype *chartSubtype(const QString &type, const QString &subtype)
{
    if (const ChartKind *k = chartKind(type)) {
        for (const ChartSubtype &s : k->subtypes) {
            if (s.key == subtype)
                return &s;
        }
    }
    return nullptr;
}

QString ChartAnchor::toText() const
{
    if (x == 0 && y == 0)
        return cellName(cell);
    return QStringLiteral("%1+%2+%3").arg(cellName(cell)).arg(x, 0, 'g', 3).arg(y, 0, 'g', 3);
}

std::optional<ChartAnchor> ChartAnchor::parse(const QString &text)
{
    const QStringList parts = text.split(u'+');
    if (parts.size() != 1 && parts.size() != 3)
        return std::nullopt;
    const auto cell = parseCellRef(parts[0]);
    if (!cell)
        return std::nullopt;
    ChartAnchor a{*cell};
    if (parts.size() == 3) {
        bool okX = false, okY = false;
        a.x = parts[1].toDouble(&okX);
        a.y = parts[2].toDouble(&okY);
        if (!okX || !okY || a.x < 0 || a.x >= 1 || a.y < 0 || a.y >= 1)
            return std::nullopt;
    }
    return a;
}

void shiftChart(Chart &chart, bool rows, int from, int by, int limit, bool corners, bool data)
{
    const int end = by < 0 ? from - by : from; // one past the deleted lines
    auto line = [&](int at) { return at < from ? at : at < end ? from : at + by; };
    if (corners) {
        for (const QString &key : {QStringLiteral("from"), QStringLiteral("to")}) {
            auto corner = ChartAnchor::parse(chart.option(key));
            if (!corner)
                continue;
            int &at = rows ? corner->cell.row : corner->cell.column;
            double &part = rows ? corner->y : corner->x;
            if (by < 0 && at >= from && at < end)
                part = 0;
            at = std::min(line(at), limit);
            chart.options[key] = corner->toText();
        }
    }
    if (!data)
        return;
    // A range's ends moved as a formula's would; nullopt once all its lines are gone.
    auto move = [&](Range r) -> std::optional<Range> {
        int &a = rows ? r.first.row : r.first.column;
        int &b = rows ? r.last.row : r.last.column;
        if (by > 0) {
            a += a >= from ? by : 0;
            b += b >= from ? by : 0;
        } else {
            a = line(a);
            b = b < from ? b : b < end ? from - 1 : b + by;
        }
        b = std::min(b, limit);
        if (b < a) return std::nullopt;
        return r;
    };
    if (const auto areas = parseAreas(chart.range)) {
        QStringList kept;
        for (const Range &area : *areas) {
            if (const auto moved = move(area)) kept << rangeName(*moved);
        }
        chart.range = kept.isEmpty() ? QStringLiteral("#REF!") : kept.join(u',');
    }
    for (const QString &key : {QStringLiteral("serieslist"), QStringLiteral("categories")}) {
        const auto it = chart.options.find(key);
        if (it == chart.options.end()) continue;
        if (key == QLatin1String("categories")) {
            const auto r = parseRange(it->second);
            const auto moved = r ? move(*r) : std::nullopt;
            it->second = moved ? rangeName(*moved) : QString();
        } else {
            it->second = shiftSeriesList(it->second, move);
        }
        if (it->second.isEmpty()) chart.options.erase(it);
    }
}

const std::vector<ChartOption> &chartOptions()
{
    static const std::vector<ChartOption> options{
        {QStringLiteral("xtitle"), QString()},           // 分类(X)轴 title
        {QStringLiteral("ytitle"), QString()},           // 数值(Y)轴 title
        {QStringLiteral("xaxis"), QStringLiteral("1")},  // 坐标轴: show the category axis
        {QStringLiteral("yaxis"), QStringLiteral("1")},
        {QStringLiteral("xgrid"), QStringLiteral("none")}, // none, major, minor, both
        {QStringLiteral("ygrid"), QStringLiteral("major")},
        {QStringLiteral("legendpos"), QStringLiteral("right")}, // bottom, corner, top, right, left
        {QStringLiteral("labels"), QString()},           // series,category,value,percent,key
        {QStringLiteral("labelsep"), QStringLiteral("comma")}, // comma, semicolon, period, newline, space
        {QStringLiteral("datatable"), QStringLiteral("0")},
        {QStringLiteral("datatablekeys"), QStringLiteral("1")}, // 显示图例项标示 in the data table
        {QStringLiteral("order"), QString()},            // 系列次序: "2,1,3"
        {QStringLiteral("overlap"), QStringLiteral("0")},  // 重叠比例 -100 … 100
        {QStringLiteral("gap"), QStringLiteral("150")},    // 分类间距 0 … 500
        {QStringLiteral("elevation"), QStringLiteral("15")}, // 设置三维视图视角
        {QStringLiteral("rotation"), QStringLiteral("20")},
        {QStringLiteral("perspective"), QStringLiteral("30")}, // 透视系数, only without 直角坐标轴
        {QStringLiteral("rightangle"), QStringLiteral("1")},   // 直角坐标轴
        {QStringLiteral("autoscale"), QStringLiteral("1")},    // 自动缩放
        {QStringLiteral("height"), QStringLiteral("100")},     // 高度, % of the base
        {QStringLiteral("from"), QString()},             // a chart object's corners (ChartAnchor)
        {QStringLiteral("to"), QString()},
        {QStringLiteral("serieslist"), QString()},       // 源数据's 系列 when the chart has its own (ChartSeries.h)
        {QStringLiteral("categories"), QString()},       // and their 分类(X)轴标志
        {QStringLiteral("trendline"), QString()},        // 添加趋势线, one per series (ChartTrend.h)
    };
    return options;
}

bool isChartOption(const QString &key)
{
    for (const ChartOption &o : chartOptions()) {
        if (o.key == key)
            return true;
    }
    return false;
}

std::optional<QString> normalChartOption(const QString &key, const QString &value, QString *why)
{
    auto bad = [&](const QString &expected) -> std::optional<QString> {
        if (why)
            *why = QStringLiteral("图表设置“%1=%2”有误：应为%3").arg(key, value, expected);
        return std::nullopt;
    };
    if (key == QLatin1String("xtitle") || key == QLatin1String("ytitle"))
        return value;
    if (key == QLatin1String("serieslist")) {
        const auto list = parseSeriesList(value, why);
        return list ? std::optional(seriesListText(*list)) : std::nullopt;
    }
    if (key == QLatin1String("trendline")) {
        const auto list = parseTrendlines(value, why);
        return list ? std::optional(trendlinesText(*list)) : std::nullopt;
    }
    if (key == QLatin1String("categories")) {
        if (value.isEmpty()) return value;
        const auto r = parseRange(value);
        return r ? std::optional(rangeName(*r)) : bad(QStringLiteral("一行或一列单元格"));
    }
    if (key == QLatin1String("xaxis") || key == QLatin1String("yaxis") || key == QLatin1String("datatable")
        || key == QLatin1String("datatablekeys"))
        return value == QLatin1String("0") || value == QLatin1String("1") ? std::optional(value) : bad(QStringLiteral("0 或 1"));
    if (key == QLatin1String("xgrid") || key == QLatin1String("ygrid")) {
        static const QStringList grids{QStringLiteral("none"), QStringLiteral("major"), QStringLiteral("minor"), QStringLiteral("both")};
        return grids.contains(value) ? std::optional(value) : bad(QStringLiteral("none、major、minor 或 both"));
    }
    if (key == QLatin1String("legendpos")) {
        static const QStringList places{QStringLiteral("bottom"), QStringLiteral("corner"), QStringLiteral("top"),
                                        QStringLiteral("right"), QStringLiteral("left")};
        return places.contains(value) ? std::optional(value) : bad(QStringLiteral("bottom、corner、top、right 或 left"));
    }
    if (key == QLatin1String("labels")) {
        // Written in one order, so ticking the boxes in any order is one state.
        const QStringList given = value.split(u',', Qt::SkipEmptyParts);
        QStringList kept;
        for (const QString &k : kLabelKinds) {
            if (given.contains(k))
                kept << k;
        }
        for (const QString &g : given) {
            if (!kLabelKinds.contains(g))
                return bad(kLabelKinds.join(u','));
        }
        return kept.join(u',');
    }
    if (key == QLatin1String("labelsep")) {
        static const QStringList seps{QStringLiteral("comma"), QStringLiteral("semicolon"), QStringLiteral("period"),
                                      QStringLiteral("newline"), QStringLiteral("space")};
        return seps.contains(value) ? std::optional(value) : bad(QStringLiteral("comma、semicolon、period、newline 或 space"));
    }
    if (key == QLatin1String("order")) {
        // A permutation of 1 … n; the identity is the default.
        const QStringList parts = value.split(u',', Qt::SkipEmptyParts);
        std::vector<bool> seen(size_t(parts.size()) + 1, false);
        bool identity = true;
        for (int i = 0; i < parts.size(); ++i) {
            bool ok = false;
            const int n = parts[i].toInt(&ok);
            if (!ok || n < 1 || n > int(parts.size()) || seen[size_t(n)])
                return bad(QStringLiteral("系列的次序，如 2,1,3"));
            seen[size_t(n)] = true;
            identity = identity && n == i + 1;
        }
        return identity ? QString() : parts.join(u',');
    }
    if (key == QLatin1String("overlap"))
        return isWholeIn(value, -100, 100) ? std::optional(QString::number(value.toInt())) : bad(QStringLiteral("-100 到 100 的整数"));
    if (key == QLatin1String("gap"))
        return isWholeIn(value, 0, 500) ? std::optional(QString::number(value.toInt())) : bad(QStringLiteral("0 到 500 的整数"));
    if (key == QLatin1String("elevation"))
        return isWholeIn(value, -90, 90) ? std::optional(QString::number(value.toInt())) : bad(QStringLiteral("-90 到 90 的整数"));
    if (key == QLatin1String("rotation"))
        return isWholeIn(value, 0, 360) ? std::optional(QString::number(value.toInt())) : bad(QStringLiteral("0 到 360 的整数"));
    if (key == QLatin1String("perspective"))
        return isWholeIn(value, 0, 100) ? std::optional(QString::number(value.toInt())) : bad(QStringLiteral("0 到 100 的整数"));
    if (key == QLatin1String("rightangle") || key == QLatin1String("autoscale"))
        return value == QLatin1String("0") || value == QLatin1String("1") ? std::optional(value) : bad(QStringLiteral("0 或 1"));
    if (key == QLatin1String("height"))
        return isWholeIn(value, 5, 500) ? std::optional(QString::number(value.toInt())) : bad(QStringLiteral("5 到 500 的整数"));
    if (key == QLatin1String("from") || key == QLatin1String("to")) {
        const auto a = ChartAnchor::parse(value);
        return a ? std::optional(a->toText()) : bad(QStringLiteral("单元格，如 D2"));
    }
    if (why)
        *why = QStringLiteral("未知的图表设置“%1”").arg(key);
    return std::nullopt;
}

bool isChartPart(const QString &part)
{
    static const QStringList parts{QStringLiteral("area"),   QStringLiteral("plot"),   QStringLiteral("title"),
                                   QStringLiteral("xtitle"), QStringLiteral("ytitle"), QStringLiteral("legend"),
                                   QStringLiteral("xaxis"),  QStringLiteral("yaxis"),  QStringLiteral("datatable")};
    if (parts.contains(part))
        return true;
    static const QRegularExpression series(QStringLiteral("^series([1-9]\\d{0,2})$"));
    const auto m = series.match(part);
    return m.hasMatch() && m.captured(1).toInt() <= 255;
}

std::optional<QString> normalChartFormat(const QString &part, const QString &key, const QString &value, QString *why)
{
    auto bad = [&](const QString &expected) -> std::optional<QString> {
        if (why)
            *why = QStringLiteral("图表格式“%1=%2”有误：应为%3").arg(key, value, expected);
        return std::nullopt;
    };
    if (value.isEmpty())
        return value; // back to the default
    const bool axis = part == QLatin1String("xaxis") || part == QLatin1String("yaxis");
    if (key == QLatin1String("fill"))
        return value == QLatin1String("none") || isColour(value) ? std::optional(value) : bad(QStringLiteral("#rrggbb 或 none"));
    if (key == QLatin1String("border"))
        return value == QLatin1String("none") || isColour(value) ? std::optional(value) : bad(QStringLiteral("#rrggbb 或 none"));
    if (key == QLatin1String("color"))
        return isColour(value) ? std::optional(value) : bad(QStringLiteral("#rrggbb"));
    if (key == QLatin1String("font"))
        return value;
    if (key == QLatin1String("size")) {
        bool ok = false;
        const double s = value.toDouble(&ok);
        return ok && s >= 1 && s <= 409 ? std::optional(QString::number(s)) : bad(QStringLiteral("1 到 409 的字号"));
    }
    if (key == QLatin1String("bold") || key == QLatin1String("italic") || key == QLatin1String("shadow")
        || key == QLatin1String("round"))
        return value == QLatin1String("1") ? std::optional(value) : value == QLatin1String("0") ? std::optional(QString()) : bad(QStringLiteral("0 或 1"));
    if (key == QLatin1String("orient") && (axis || part.endsWith(QLatin1String("title"))))
        return isWholeIn(value, -90, 90) ? std::optional(QString::number(value.toInt())) : bad(QStringLiteral("-90 到 90 的整数"));
    if (axis && (key == QLatin1String("min") || key == QLatin1String("max") || key == QLatin1String("major")
                 || key == QLatin1String("minor") || key == QLatin1String("cross"))) {
        if (!isNumber(value))
            return bad(QStringLiteral("数值"));
        if ((key == QLatin1String("major") || key == QLatin1String("minor")) && value.toDouble() <= 0)
            return bad(QStringLiteral("大于 0 的数值"));
        return QString::number(value.toDouble(), 'g', 15);
    }
    if (axis && key == QLatin1String("log"))
        return value == QLatin1String("1") ? std::optional(value) : value == QLatin1String("0") ? std::optional(QString()) : bad(QStringLiteral("0 或 1"));
    if (axis && key == QLatin1String("numfmt"))
        return value;
    if (why)
        *why = QStringLiteral("%1没有格式“%2”").arg(chartPartName(part), key);
    return std::nullopt;
}

QString chartFormatText(const std::map<QString, QString> &format)
{
    QStringList parts;
    for (const auto &[k, v] : format)
        parts << k + u'=' + v;
    return parts.join(u';');
}

QString chartSeriesFromShape(int rows, int columns)
{
    // The longer side runs along the category axis; a square one gives a series per column.
    return columns > rows ? QStringLiteral("rows") : QStringLiteral("cols");
}

QString chartPartName(const QString &part)
{
    static const std::map<QString, QString> names{
        {QStringLiteral("area"), QStringLiteral("图表区")},        {QStringLiteral("plot"), QStringLiteral("绘图区")},
        {QStringLiteral("title"), QStringLiteral("图表标题")},     {QStringLiteral("xtitle"), QStringLiteral("分类轴标题")},
        {QStringLiteral("ytitle"), QStringLiteral("数值轴标题")},  {QStringLiteral("legend"), QStringLiteral("图例")},
        {QStringLiteral("xaxis"), QStringLiteral("分类轴")},       {QStringLiteral("yaxis"), QStringLiteral("数值轴")},
        {QStringLiteral("datatable"), QStringLiteral("数据表")},
    };
    if (const auto it = names.find(part); it != names.end())
        return it->second;
    if (part.startsWith(QLatin1String("series")))
        return QStringLiteral("系列%1").arg(part.mid(6));
    return part;
}

} // namespace velmora::formula
