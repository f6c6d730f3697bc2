#include "ChartTrend.h"

#include "Chart.h"
#include "Workbook.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace velmora::formula {

const std::vector<std::pair<QString, QString>> &trendTypes()
{
    static const std::vector<std::pair<QString, QString>> types{
        {QStringLiteral("linear"), QStringLiteral("线性")}, {QStringLiteral("log"), QStringLiteral("对数")},
        {QStringLiteral("poly"), QStringLiteral("多项式")}, {QStringLiteral("power"), QStringLiteral("乘方")},
        {QStringLiteral("exp"), QStringLiteral("指数")},    {QStringLiteral("moving"), QStringLiteral("移动平均")}};
    return types;
}

bool trendHasOrder(const QString &type) { return type == QLatin1String("poly") || type == QLatin1String("moving"); }
bool trendTakesIntercept(const QString &type)
{
    return type == QLatin1String("linear") || type == QLatin1String("poly") || type == QLatin1String("exp");
}
bool trendForecasts(const QString &type) { return type != QLatin1String("moving"); }

namespace {

bool knownType(const QString &type)
{
    return std::any_of(trendTypes().begin(), trendTypes().end(), [&](const auto &t) { return t.first == type; });
}

// A coefficient as the label shows it: four decimals at most, tiny ones as 6E-05.
QString coefficient(double v)
{
    if (std::abs(v) < 5e-5 && v != 0) {
        QString s = QString::number(v, 'E', 3);
        const qsizetype e = s.indexOf(u'E');
        QString mantissa = s.left(e);
        while (mantissa.endsWith(u'0')) mantissa.chop(1);
        if (mantissa.endsWith(u'.')) mantissa.chop(1);
        return mantissa + s.mid(e);
    }
    QString s = QString::number(v, 'f', 4);
    while (s.endsWith(u'0')) s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

bool shownAsZero(double v) { return coefficient(v) == QLatin1String("0"); }

// Solves a x = b by elimination with the largest pivot; false when singular.
bool solve(std::vector<std::vector<double>> a, std::vector<double> b, std::vector<double> &x)
{
    const size_t n = b.size();
    for (size_t col = 0; col < n; ++col) {
        size_t pivot = col;
        for (size_t r = col + 1; r < n; ++r)
            if (std::abs(a[r][col]) > std::abs(a[pivot][col])) pivot = r;
        if (std::abs(a[pivot][col]) < 1e-300) return false;
        std::swap(a[col], a[pivot]);
        std::swap(b[col], b[pivot]);
        for (size_t r = col + 1; r < n; ++r) {
            const double f = a[r][col] / a[col][col];
            for (size_t k = col; k < n; ++k) a[r][k] -= f * a[col][k];
            b[r] -= f * b[col];
        }
    }
    x.assign(n, 0);
    for (size_t i = n; i-- > 0;) {
        double s = b[i];
        for (size_t k = i + 1; k < n; ++k) s -= a[i][k] * x[k];
        x[i] = s / a[i][i];
    }
    return true;
}

// Least squares of ys on the powers of xs from `from` to `to`; the coefficients of those powers.
bool leastSquares(const std::vector<double> &xs, const std::vector<double> &ys, int from, int to, std::vector<double> &out)
{
    const int n = to - from + 1;
    std::vector<std::vector<double>> a(size_t(n), std::vector<double>(size_t(n), 0));
    std::vector<double> b(size_t(n), 0);
    for (size_t i = 0; i < xs.size(); ++i) {
        for (int r = 0; r < n; ++r) {
            const double xr = std::pow(xs[i], from + r);
            b[size_t(r)] += xr * ys[i];
            for (int c = 0; c < n; ++c) a[size_t(r)][size_t(c)] += xr * std::pow(xs[i], from + c);
        }
    }
    return solve(a, b, out);
}

// 1 - SSE/SST; with a set intercept the total is taken about it (no mean was fitted).
double rSquared(const std::vector<double> &ys, const std::vector<double> &fitted, std::optional<double> about)
{
    double mean = 0;
    for (double y : ys) mean += y;
    mean /= double(ys.size());
    double sse = 0, sst = 0;
    for (size_t i = 0; i < ys.size(); ++i) {
        sse += (ys[i] - fitted[i]) * (ys[i] - fitted[i]);
        const double d = ys[i] - (about ? *about : mean);
        sst += d * d;
    }
    return sst > 0 ? 1 - sse / sst : 1;
}

} // namespace

std::optional<std::vector<Trendline>> parseTrendlines(const QString &text, QString *why)
{
    auto refuse = [why](const QString &message) -> std::optional<std::vector<Trendline>> {
        if (why) *why = message;
        return std::nullopt;
    };
    std::vector<Trendline> out;
    if (text.trimmed().isEmpty()) return out;
    for (const QString &item : text.split(u',')) {
        const QStringList parts = item.split(u';');
        const QStringList head = parts.front().split(u':');
        Trendline line;
        bool ok = false;
        line.series = head.value(0).toInt(&ok);
        if (!ok || line.series < 1 || head.size() < 2 || !knownType(head[1]))
            return refuse(QStringLiteral("趋势线“%1”有误").arg(item));
        line.type = head[1];
        if (trendHasOrder(line.type)) {
            line.order = head.value(2, QStringLiteral("2")).toInt(&ok);
            const int high = line.type == QLatin1String("poly") ? 6 : 255;
            if (!ok || line.order < 2 || line.order > high)
                return refuse(line.type == QLatin1String("poly") ? QStringLiteral("多项式的阶数应为 2 到 6")
                                                                 : QStringLiteral("移动平均的周期应为 2 到 255"));
        } else if (head.size() > 2) {
            return refuse(QStringLiteral("趋势线“%1”有误").arg(item));
        }
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const qsizetype eq = parts[i].indexOf(u'=');
            const QString k = parts[i].left(eq), v = parts[i].mid(eq + 1);
            double number = v.toDouble(&ok);
            if (eq < 0) return refuse(QStringLiteral("趋势线设置“%1”有误").arg(parts[i]));
            if (k == QLatin1String("name")) {
                line.name = v;
            } else if ((k == QLatin1String("forward") || k == QLatin1String("backward")) && ok && number >= 0) {
                if (!trendForecasts(line.type)) return refuse(QStringLiteral("移动平均不能趋势预测"));
                (k == QLatin1String("forward") ? line.forward : line.backward) = number;
            } else if (k == QLatin1String("intercept") && ok) {
                if (!trendTakesIntercept(line.type)) return refuse(QStringLiteral("此类型的趋势线不能设置截距"));
                if (line.type == QLatin1String("exp") && number <= 0) return refuse(QStringLiteral("指数趋势线的截距应为正数"));
                line.intercept = number;
            } else if ((k == QLatin1String("equation") || k == QLatin1String("rsquared")) && (v == QLatin1String("0") || v == QLatin1String("1"))) {
                if (line.type == QLatin1String("moving") && v == QLatin1String("1"))
                    return refuse(QStringLiteral("移动平均不显示公式和 R 平方值"));
                (k == QLatin1String("equation") ? line.equation : line.rsquared) = v == QLatin1String("1");
            } else {
                return refuse(QStringLiteral("趋势线设置“%1”有误").arg(parts[i]));
            }
        }
        if (std::any_of(out.begin(), out.end(), [&](const Trendline &l) { return l.series == line.series; }))
            return refuse(QStringLiteral("系列%1已有趋势线").arg(line.series));
        out.push_back(line);
    }
    return out;
}

QString trendlinesText(std::vector<Trendline> list)
{
    std::sort(list.begin(), list.end(), [](const Trendline &a, const Trendline &b) { return a.series < b.series; });
    QStringList items;
    for (const Trendline &l : list) {
        QString item = QStringLiteral("%1:%2").arg(l.series).arg(l.type);
        if (trendHasOrder(l.type)) item += QStringLiteral(":%1").arg(l.order);
        if (!l.name.isEmpty()) item += QStringLiteral(";name=") + l.name;
        if (l.forward != 0) item += QStringLiteral(";forward=") + QString::number(l.forward, 'g', 12);
        if (l.backward != 0) item += QStringLiteral(";backward=") + QString::number(l.backward, 'g', 12);
        if (l.intercept) item += QStringLiteral(";intercept=") + QString::number(*l.intercept, 'g', 12);
        if (l.equation) item += QStringLiteral(";equation=1");
        if (l.rsquared) item += QStringLiteral(";rsquared=1");
        items << item;
    }
    return items.join(u',');
}

QString trendlineName(const Trendline &line, const QString &seriesName)
{
    if (!line.name.isEmpty()) return line.name;
    if (line.type == QLatin1String("moving")) return QStringLiteral("%1 周期移动平均 (%2)").arg(line.order).arg(seriesName);
    for (const auto &[key, name] : trendTypes())
        if (key == line.type) return QStringLiteral("%1 (%2)").arg(name, seriesName);
    return seriesName;
}

double TrendFit::at(double x) const
{
    if (type == QLatin1String("log")) return c[0] + c[1] * std::log(x);
    if (type == QLatin1String("power")) return c[0] * std::pow(x, c[1]);
    if (type == QLatin1String("exp")) return c[0] * std::exp(c[1] * x);
    double y = 0;
    for (size_t i = c.size(); i-- > 0;) y = y * x + c[i];
    return y;
}

QString TrendFit::equation() const
{
    if (type == QLatin1String("power")) return QStringLiteral("y = %1x^%2").arg(coefficient(c[0]), coefficient(c[1]));
    if (type == QLatin1String("exp")) return QStringLiteral("y = %1e^%2x").arg(coefficient(c[0]), coefficient(c[1]));
    // Sums of terms: the highest first, "- 3x" for a negative one, terms shown as 0 left out.
    QStringList terms; // each with its sign in front
    auto term = [&](double v, const QString &of) {
        if (shownAsZero(v) && !of.isEmpty()) return;
        if (shownAsZero(v)) return;
        terms << (v < 0 ? QStringLiteral("-") : QStringLiteral("+")) + coefficient(std::abs(v)) + of;
    };
    if (type == QLatin1String("log")) {
        term(c[1], QStringLiteral("Ln(x)"));
        term(c[0], QString());
    } else {
        for (size_t i = c.size(); i-- > 0;)
            term(c[i], i == 0 ? QString() : i == 1 ? QStringLiteral("x") : QStringLiteral("x^%1").arg(i));
    }
    if (terms.isEmpty()) return QStringLiteral("y = 0");
    QString out = QStringLiteral("y = ");
    for (int i = 0; i < terms.size(); ++i) {
        const bool minus = terms[i].startsWith(u'-');
        if (i == 0) out += minus ? QStringLiteral("-") : QString();
        else out += minus ? QStringLiteral(" - ") : QStringLiteral(" + ");
        out += terms[i].mid(1);
    }
    return out;
}

QString TrendFit::rsquaredText() const { return QStringLiteral("R^2 = ") + coefficient(rsquared); }

std::optional<TrendFit> fitTrend(const Trendline &line, const std::vector<double> &xs, const std::vector<double> &ys, QString *why)
{
    auto refuse = [why](const QString &message) -> std::optional<TrendFit> {
        if (why) *why = message;
        return std::nullopt;
    };
    TrendFit fit;
    fit.type = line.type;
    const size_t n = std::min(xs.size(), ys.size());
    const std::vector<double> x(xs.begin(), xs.begin() + qsizetype(n)), y(ys.begin(), ys.begin() + qsizetype(n));
    if (line.type == QLatin1String("moving")) return refuse(QStringLiteral("移动平均没有公式"));
    const bool positiveY = std::all_of(y.begin(), y.end(), [](double v) { return v > 0; });
    const bool positiveX = std::all_of(x.begin(), x.end(), [](double v) { return v > 0; });
    if ((line.type == QLatin1String("power") || line.type == QLatin1String("exp")) && !positiveY)
        return refuse(QStringLiteral("该系列中含有负值或零值，不能计算此类型的趋势线。"));
    if ((line.type == QLatin1String("power") || line.type == QLatin1String("log")) && !positiveX)
        return refuse(QStringLiteral("该系列的 X 值中含有负值或零值，不能计算此类型的趋势线。"));
    const int degree = line.type == QLatin1String("poly") ? line.order : 1;
    if (int(n) < degree + (line.intercept ? 0 : 1) || n < 2) return refuse(QStringLiteral("数据点太少，不能计算此趋势线。"));
    // Every type is a polynomial fit of transformed values.
    std::vector<double> u = x, v = y;
    if (line.type == QLatin1String("log") || line.type == QLatin1String("power"))
        std::transform(x.begin(), x.end(), u.begin(), [](double t) { return std::log(t); });
    if (line.type == QLatin1String("power") || line.type == QLatin1String("exp"))
        std::transform(y.begin(), y.end(), v.begin(), [](double t) { return std::log(t); });
    std::optional<double> about;
    if (line.intercept) about = line.type == QLatin1String("exp") ? std::log(*line.intercept) : *line.intercept;
    std::vector<double> c;
    if (about) {
        std::vector<double> shifted = v;
        for (double &t : shifted) t -= *about;
        if (!leastSquares(u, shifted, 1, degree, c)) return refuse(QStringLiteral("不能计算此趋势线。"));
        c.insert(c.begin(), *about);
    } else if (!leastSquares(u, v, 0, degree, c)) {
        return refuse(QStringLiteral("不能计算此趋势线。"));
    }
    std::vector<double> fitted(n);
    for (size_t i = 0; i < n; ++i) {
        double t = 0;
        for (size_t k = c.size(); k-- > 0;) t = t * u[i] + c[k];
        fitted[i] = t;
    }
    fit.rsquared = rSquared(v, fitted, about);
    if (line.type == QLatin1String("power") || line.type == QLatin1String("exp")) c[0] = std::exp(c[0]);
    fit.c = c;
    return fit;
}

std::vector<std::optional<double>> movingAverage(const std::vector<double> &ys, int period)
{
    std::vector<std::optional<double>> out(ys.size());
    for (size_t i = 0; period > 0 && i < ys.size(); ++i) {
        if (int(i) + 1 < period) continue;
        double sum = 0;
        for (size_t k = i + 1 - size_t(period); k <= i; ++k) sum += ys[k];
        out[i] = sum / period;
    }
    return out;
}

std::vector<double> trendXs(const Chart &chart, const ChartData &data)
{
    const int n = data.categories.size();
    std::vector<double> xs(static_cast<size_t>(n));
    bool numbers = chart.type == QLatin1String("scatter") || chart.type == QLatin1String("bubble");
    for (int i = 0; i < n && numbers; ++i) {
        bool ok = false;
        xs[size_t(i)] = data.categories[i].toDouble(&ok);
        numbers = ok;
    }
    if (!numbers)
        for (int i = 0; i < n; ++i) xs[size_t(i)] = i + 1;
    return xs;
}

bool chartTakesTrendlines(const Chart &chart)
{
    static const QStringList kinds{"column", "bar", "line", "scatter", "area", "bubble", "stock"};
    if (!kinds.contains(chart.type)) return false;
    const ChartSubtype *sub = chartSubtype(chart.type, chart.subtype);
    return !(sub && sub->threeD) && !chart.subtype.contains(QLatin1String("stacked")) && !chart.subtype.contains(QLatin1String("percent"));
}

} // namespace velmora::formula
