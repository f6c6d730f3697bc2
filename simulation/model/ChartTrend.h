#pragma once
// 添加趋势线: a series' trendline (线性, 对数, 多项式, 乘方, 指数, 移动平均)
// fitted by least squares as the chart draws it, with its 公式 and R 平方值.
// A chart keeps its trendlines in the `trendline` option, one per series:
// "2:poly:3;forward=1;equation=1,1:moving:2" (series, type and its 阶数 or
// 周期, then the 选项 tab's keys away from their defaults, in a fixed order).
#include <QString>

#include <optional>
#include <vector>

namespace velmora::formula {

struct Chart;
struct ChartData;

struct Trendline {
    int series = 1;                  // 1-based
    QString type = QStringLiteral("linear"); // linear, log, poly, power, exp, moving
    int order = 2;                   // 多项式's 阶数 (2…6), 移动平均's 周期 (2…)
    QString name;                    // 自定义 name; "" for 自动
    double forward = 0;              // 趋势预测 前推 (units of x)
    double backward = 0;             // 倒推
    std::optional<double> intercept; // 设置截距
    bool equation = false;           // 显示公式
    bool rsquared = false;           // 显示 R 平方值
    bool operator==(const Trendline &) const = default;
};

// The types in the dialog's order, with their names (线性 …).
const std::vector<std::pair<QString, QString>> &trendTypes();
// Whether `type` takes 阶数/周期, 设置截距, 趋势预测 and shows a 公式 / R².
bool trendHasOrder(const QString &type);
bool trendTakesIntercept(const QString &type);
bool trendForecasts(const QString &type);

// The `trendline` option's text and back; nullopt (with `why`) when it does not read.
std::optional<std::vector<Trendline>> parseTrendlines(const QString &text, QString *why = nullptr);
QString trendlinesText(std::vector<Trendline> list);

// The name the legend shows: 自定义, else "线性 (销售额)", "2 周期 移动平均 (销售额)".
QString trendlineName(const Trendline &line, const QString &seriesName);

// A least-squares fit (every type but 移动平均).
struct TrendFit {
    QString type;
    std::vector<double> c; // linear/poly: c0 + c1 x + c2 x² …; log: c0 + c1 ln x; power: c0 x^c1; exp: c0 e^(c1 x)
    double rsquared = 0;
    double at(double x) const;
    // "y = 1.5x + 2", "y = 0.5x^2 - 3x + 1", "y = 2e^0.3x", "y = 1.2Ln(x) + 3" ("^" starts a superscript to the end of its term).
    QString equation() const;
    QString rsquaredText() const; // "R^2 = 0.9876"
};

// Fits `line` to the points (xs[i], ys[i]); nullopt (with the message the dialog gives) when the data cannot take it.
std::optional<TrendFit> fitTrend(const Trendline &line, const std::vector<double> &xs, const std::vector<double> &ys,
                                 QString *why = nullptr);
// 移动平均: the mean of each `period` points ending at i (none before the first full period).
std::vector<std::optional<double>> movingAverage(const std::vector<double> &ys, int period);

// The x of a series' points: the categories' numbers on an XY chart when they all are numbers, else 1, 2, 3 ….
std::vector<double> trendXs(const Chart &chart, const ChartData &data);
// Whether a chart of this type and subtype can have trendlines (2-D, not stacked, not pie-like).
bool chartTakesTrendlines(const Chart &chart);

} // namespace velmora::formula
