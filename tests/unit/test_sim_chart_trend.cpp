// 添加数据 and 添加趋势线 on a chart: cells added as new series or new
// points (said outright or read off their shape, as the 选择性粘贴 box of
// charts asks), and trendlines fitted to a series, their 公式 and R 平方值
// checked against values computed apart from the program
// (test_sim_chart_trend.py beside this file).
#include "ChartSeries.h"
#include "ChartTrend.h"
#include "Workbook.h"

#include <QTest>

#include <cmath>

using namespace velmora::formula;
using Xs = std::vector<double>;

namespace {

// 地区 down A, 一月 and 二月 in B:C (the chart's block A1:C5), 三月 in D,
// a row 西北 under the block, and a block of its own at F8:H11.
Editor table(const QString &chart = QStringLiteral("chart A1:C5 type=column"))
{
    Editor e;
    const char *cells[][4] = {{"", "一月", "二月", "三月"},
                              {"华东", "120", "75", "300"},
                              {"华南", "80", "160", "45"},
                              {"西南", "33", "210", "90"},
                              {"东北", "240", "18", "130"},
                              {"西北", "66", "99", "150"}};
    QStringList steps;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c)
            if (*cells[r][c]) steps << QStringLiteral("enter %1 %2").arg(cellName(CellRef{r, c}), QString::fromUtf8(cells[r][c]));
    steps << "enter F1 四月" << "enter F2 11" << "enter F3 12" << "enter F4 13" << "enter F5 14"
          << "enter F8 地区" << "enter G8 甲" << "enter H8 乙" << "enter F9 一" << "enter G9 1" << "enter H9 2"
          << "enter F10 二" << "enter G10 3" << "enter H10 4" << "enter F11 三" << "enter G11 5" << "enter H11 6";
    // Numbers for trendlines: a rising series in J, a falling one with a zero in K.
    const double rising[] = {3, 5, 4, 8, 9, 12}, falling[] = {9, 4, 2, 0, 7, 12};
    for (int i = 0; i < 6; ++i)
        steps << QStringLiteral("enter J%1 %2").arg(i + 1).arg(rising[i]) << QStringLiteral("enter K%1 %2").arg(i + 1).arg(falling[i]);
    steps << chart;
    for (const QString &step : steps) {
        QString error;
        if (!e.run(step, &error)) qFatal("%s: %s", qPrintable(step), qPrintable(error));
    }
    return e;
}

QString chartFacts(const Editor &e)
{
    QStringList out;
    const auto facts = e.book().facts();
    for (auto it = facts.begin(); it != facts.end(); ++it)
        if (it.key().startsWith(QLatin1String("chart 1 1")) && !it.key().endsWith(QLatin1String(" from"))
            && !it.key().endsWith(QLatin1String(" to")))
            out << it.key().mid(10) + u'=' + it.value();
    return out.join(u'\n');
}

} // namespace

class TestSimChartTrend : public QObject {
    Q_OBJECT

private slots:
    void addData_data();
    void addData();
    void addDataRefusals_data();
    void addDataRefusals();
    void shapeLeftOpenAsksTheBox();
    void fitsMatchIndependentValues_data();
    void fitsMatchIndependentValues();
    void equationsAsTheLabelShowsThem_data();
    void equationsAsTheLabelShowsThem();
    void movingAverage();
    void trendlineSteps_data();
    void trendlineSteps();
    void trendlineRefusals_data();
    void trendlineRefusals();
    void trendlinesGoWithTheType();
};

void TestSimChartTrend::addData_data()
{
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("facts"); // the chart's facts after it (without its corners)
    const QString cols = QStringLiteral("chart A1:C5 type=column");
    const QString block = QStringLiteral("=type=column;range=%1;series=cols;title=;legend=1;sheet=0");
    QTest::newRow("the next column with its name: the block grows")
        << cols << "chartadd 1 D1:D5" << block.arg("A1:D5");
    QTest::newRow("the next column without its name")
        << cols << "chartadd 1 D2:D5"
        << block.arg("A1:C5") + "\ncategories=A2:A5\nserieslist==B1|B2:B5,=C1|C2:C5,|D2:D5";
    QTest::newRow("a column further off with its name")
        << cols << "chartadd 1 F1:F5"
        << block.arg("A1:C5") + "\ncategories=A2:A5\nserieslist==B1|B2:B5,=C1|C2:C5,=F1|F2:F5";
    QTest::newRow("the next row with its category: new points, the block grows")
        << cols << "chartadd 1 A6:C6" << block.arg("A1:C6");
    QTest::newRow("the next row without its category: the categories stay")
        << cols << "chartadd 1 B6:C6"
        << block.arg("A1:C5") + "\ncategories=A2:A5\nserieslist==B1|B2:B6,=C1|C2:C6";
    QTest::newRow("series by rows: the next row is a series")
        << "chart A1:C5 type=column series=rows" << "chartadd 1 A6:C6"
        << "=type=column;range=A1:C6;series=rows;title=;legend=1;sheet=0";
    QTest::newRow("the box's answer: a block by rows with names and categories")
        << cols << "chartadd 1 F8:H11 as=series by=rows names=1 categories=1"
        << block.arg("A1:C5") + "\ncategories=A2:A5\nserieslist==B1|B2:B5,=C1|C2:C5,=F9|G9:H9,=F10|G10:H10,=F11|G11:H11";
    QTest::newRow("the box's answer: by columns, categories replaced")
        << cols << "chartadd 1 F8:H11 as=series by=cols names=1 categories=1 replace=1"
        << block.arg("A1:C5") + "\ncategories=F9:F11\nserieslist==B1|B2:B5,=C1|C2:C5,=G8|G9:G11,=H8|H9:H11";
    QTest::newRow("the box's answer: new points named, the category taken on")
        << cols << "chartadd 1 A6:C6 as=points by=cols names=0 categories=1" << block.arg("A1:C6");
}

void TestSimChartTrend::addData()
{
    QFETCH(QString, chart);
    QFETCH(QString, step);
    QFETCH(QString, facts);
    Editor e = table(chart);
    const QString before = chartFacts(e);
    QString error;
    QVERIFY2(e.run(step, &error), qPrintable(error));
    QCOMPARE(chartFacts(e), facts);
    // What the chart draws follows: one more series or one more point.
    const Worksheet &ws = e.book().current();
    const ChartData data = chartData(ws.cells, ws.charts.front());
    QVERIFY(data.values.size() > 2 || data.categories.size() > 4);
    e.undo();
    QCOMPARE(chartFacts(e), before);
}

void TestSimChartTrend::addDataRefusals_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("why");
    QTest::newRow("points that do not continue the series") << "chartadd 1 B8:C8 as=points" << "新建点应紧接在各系列的数值之后";
    QTest::newRow("more series than the chart has") << "chartadd 1 B6:D6 as=points by=cols" << "选定区域的系列数多于图表中的系列";
    QTest::newRow("only names, no values") << "chartadd 1 D1 as=series names=1" << "选定区域中没有可添加的数值";
    QTest::newRow("no chart") << "chartadd 2 D1:D5" << "没有第2个图表";
    QTest::newRow("not a range") << "chartadd 1 D1:" << "区域";
    QTest::newRow("a bad choice") << "chartadd 1 D1:D5 as=both" << "添加数据的设置“as=both”有误";
}

void TestSimChartTrend::addDataRefusals()
{
    QFETCH(QString, step);
    QFETCH(QString, why);
    Editor e = table();
    const auto before = e.book().facts();
    QString error;
    QVERIFY(!e.run(step, &error));
    QVERIFY2(error.contains(why), qPrintable(error));
    QCOMPARE(e.book().facts(), before);
}

void TestSimChartTrend::shapeLeftOpenAsksTheBox()
{
    Editor e = table();
    const Worksheet &ws = e.book().current();
    const ChartSources sources = chartSources(ws.cells, ws.charts.front());
    // A block away from the chart's lines leaves it open; the box then offers what its text says.
    QVERIFY(!obviousAddition(ws.cells, sources, false, *parseRange(u"F8:H11")));
    const ChartAddition guess = guessedAddition(ws.cells, *parseRange(u"F8:H11"));
    QVERIFY(guess.newSeries);
    QVERIFY(guess.byColumns);
    QVERIFY(guess.names);
    QVERIFY(guess.categories);
    QVERIFY(!guess.replace);
    // A wide block of numbers only: series by rows, no names or categories.
    const ChartAddition wide = guessedAddition(ws.cells, *parseRange(u"B2:D3"));
    QVERIFY(!wide.byColumns);
    QVERIFY(!wide.names && !wide.categories);
    // Without options the step goes by the guess too.
    QVERIFY(e.run("chartadd 1 F8:H11"));
    QCOMPARE(e.book().facts().value("chart 1 1 serieslist"), QString("=B1|B2:B5,=C1|C2:C5,=G8|G9:G11,=H8|H9:H11"));
}

void TestSimChartTrend::fitsMatchIndependentValues_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("order");
    QTest::addColumn<std::optional<double>>("intercept");
    QTest::addColumn<Xs>("xs");
    QTest::addColumn<Xs>("ys");
    QTest::addColumn<Xs>("coefficients");
    QTest::addColumn<double>("rsquared");
    QTest::addColumn<double>("probe");
    QTest::addColumn<double>("atProbe");
    // Generated by test_sim_chart_trend.py.
    QTest::newRow("linear") << "linear" << 2 << std::optional<double>() << Xs{1.0, 2.0, 3.0, 4.0, 5.0, 6.0} << Xs{3.0, 5.0, 4.0, 8.0, 9.0, 12.0} << Xs{0.733333333333, 1.74285714286} << 0.903520841764 << 7.0 << 12.93333333333333;
    QTest::newRow("linear intercept") << "linear" << 2 << std::optional<double>(1.0) << Xs{1.0, 2.0, 3.0, 4.0, 5.0, 6.0} << Xs{3.0, 5.0, 4.0, 8.0, 9.0, 12.0} << Xs{1, 1.68131868132} << 0.978105544645 << 7.0 << 12.76923076923077;
    QTest::newRow("log") << "log" << 2 << std::optional<double>() << Xs{1.0, 2.0, 3.0, 4.0, 5.0, 6.0} << Xs{2.0, 5.0, 6.5, 7.0, 8.2, 8.4} << Xs{2.24901403805, 3.58793349137} << 0.986550424973 << 8.0 << 9.709911988784746;
    QTest::newRow("poly 2") << "poly" << 2 << std::optional<double>() << Xs{1.0, 2.0, 3.0, 4.0, 5.0, 6.0} << Xs{9.0, 4.0, 2.0, 3.0, 7.0, 12.0} << Xs{16, -8.53571428571, 1.32142857143} << 0.990454979319 << 7.0 << 21.00000000000007;
    QTest::newRow("poly 3") << "poly" << 3 << std::optional<double>() << Xs{1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0} << Xs{1.0, 8.0, 10.0, 9.0, 11.0, 20.0, 40.0} << Xs{-17, 24.5873015873, -7.40476190476, 0.722222222222} << 0.999704491726 << 8.0 << 75.57142857142821;
    QTest::newRow("power") << "power" << 2 << std::optional<double>() << Xs{1.0, 2.0, 3.0, 4.0, 5.0, 6.0} << Xs{1.5, 4.1, 7.9, 12.2, 17.5, 23.0} << Xs{1.46815352209, 1.53184800858} << 0.999627465989 << 7.0 << 28.928986643903137;
    QTest::newRow("exp") << "exp" << 2 << std::optional<double>() << Xs{1.0, 2.0, 3.0, 4.0, 5.0, 6.0} << Xs{2.0, 3.1, 4.4, 7.2, 10.5, 16.0} << Xs{1.32190354412, 0.415702960872} << 0.998842916619 << 7.0 << 24.263993506919313;
    QTest::newRow("exp intercept") << "exp" << 2 << std::optional<double>(1.5) << Xs{1.0, 2.0, 3.0, 4.0, 5.0, 6.0} << Xs{2.0, 3.1, 4.4, 7.2, 10.5, 16.0} << Xs{1.5, 0.386535499773} << 0.998389218617 << 7.0 << 22.44827124447007;
    QTest::newRow("scatter x") << "linear" << 2 << std::optional<double>() << Xs{0.5, 1.5, 2.0, 4.0, 7.0} << Xs{10.0, 8.0, 7.5, 4.0, 1.0} << Xs{10.2320754717, -1.37735849057} << 0.981905955189 << 8.0 << -0.7867924528301913;
}

void TestSimChartTrend::fitsMatchIndependentValues()
{
    QFETCH(QString, type);
    QFETCH(int, order);
    QFETCH(std::optional<double>, intercept);
    QFETCH(Xs, xs);
    QFETCH(Xs, ys);
    QFETCH(Xs, coefficients);
    QFETCH(double, rsquared);
    QFETCH(double, probe);
    QFETCH(double, atProbe);
    Trendline line;
    line.type = type;
    line.order = order;
    line.intercept = intercept;
    QString why;
    const auto fit = fitTrend(line, xs, ys, &why);
    QVERIFY2(fit, qPrintable(why));
    QCOMPARE(fit->c.size(), coefficients.size());
    auto near = [](double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b)); };
    for (size_t i = 0; i < coefficients.size(); ++i)
        QVERIFY2(near(fit->c[i], coefficients[i]), qPrintable(QStringLiteral("c%1 = %2, expected %3").arg(i).arg(fit->c[i], 0, 'g', 12).arg(coefficients[i], 0, 'g', 12)));
    QVERIFY2(near(fit->rsquared, rsquared), qPrintable(QString::number(fit->rsquared, 'g', 12)));
    QVERIFY2(near(fit->at(probe), atProbe), qPrintable(QString::number(fit->at(probe), 'g', 12)));
}

void TestSimChartTrend::equationsAsTheLabelShowsThem_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<Xs>("c");
    QTest::addColumn<double>("rsquared");
    QTest::addColumn<QString>("equation");
    QTest::addColumn<QString>("r2");
    QTest::newRow("linear") << "linear" << Xs{0.733333333333, 1.74285714286} << 0.903520841764 << "y = 1.7429x + 0.7333" << "R^2 = 0.9035";
    QTest::newRow("negative slope, intercept 0 left out") << "linear" << Xs{0, -2.5} << 1.0 << "y = -2.5x" << "R^2 = 1";
    QTest::newRow("poly with a minus") << "poly" << Xs{16, -8.53571428571, 1.32142857143} << 0.990454979319
                                       << "y = 1.3214x^2 - 8.5357x + 16" << "R^2 = 0.9905";
    QTest::newRow("log") << "log" << Xs{2.24901403805, 3.58793349137} << 0.986550424973 << "y = 3.5879Ln(x) + 2.249" << "R^2 = 0.9866";
    QTest::newRow("power") << "power" << Xs{1.46815352209, 1.53184800858} << 0.999627465989 << "y = 1.4682x^1.5318" << "R^2 = 0.9996";
    QTest::newRow("exp, falling") << "exp" << Xs{20, -0.25} << 0.5 << "y = 20e^-0.25x" << "R^2 = 0.5";
    QTest::newRow("tiny coefficient") << "linear" << Xs{3, 0.00002} << 0.01 << "y = 2E-05x + 3" << "R^2 = 0.01";
}

void TestSimChartTrend::equationsAsTheLabelShowsThem()
{
    QFETCH(QString, type);
    QFETCH(Xs, c);
    QFETCH(double, rsquared);
    QFETCH(QString, equation);
    QFETCH(QString, r2);
    TrendFit fit;
    fit.type = type;
    fit.c = c;
    fit.rsquared = rsquared;
    QCOMPARE(fit.equation(), equation);
    QCOMPARE(fit.rsquaredText(), r2);
}

void TestSimChartTrend::movingAverage()
{
    const auto two = velmora::formula::movingAverage({3, 5, 4, 8, 9, 12}, 2);
    const auto three = velmora::formula::movingAverage({3, 5, 4, 8, 9, 12}, 3);
    QVERIFY(!two[0] && !three[0] && !three[1]);
    const double twos[] = {4, 4.5, 6, 8.5, 10.5};
    for (int i = 0; i < 5; ++i) QCOMPARE(*two[size_t(i + 1)], twos[i]);
    const double threes[] = {4, 17.0 / 3, 7, 29.0 / 3};
    for (int i = 0; i < 4; ++i) QVERIFY(std::abs(*three[size_t(i + 2)] - threes[i]) < 1e-12);
}

void TestSimChartTrend::trendlineSteps_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("fact");
    QTest::newRow("linear with 公式 and R²") << QStringList{"trendline 1 1 linear equation=1 rsquared=1"} << "1:linear;equation=1;rsquared=1";
    QTest::newRow("poly of order 3, forecast") << QStringList{"trendline 1 2 poly order=3 forward=2 backward=0.5"}
                                               << "2:poly:3;forward=2;backward=0.5";
    QTest::newRow("moving average of period 3, named") << QStringList{"trendline 1 1 moving period=3 \"name=三期 平均\""}
                                                       << "1:moving:3;name=三期 平均";
    QTest::newRow("two series in the series' order") << QStringList{"trendline 1 2 poly intercept=2", "trendline 1 1 exp intercept=2"}
                                                     << "1:exp;intercept=2,2:poly:2;intercept=2";
    QTest::newRow("a second one on a series replaces it") << QStringList{"trendline 1 1 linear", "trendline 1 1 power rsquared=1"}
                                                          << "1:power;rsquared=1";
    QTest::newRow("none takes it away") << QStringList{"trendline 1 1 linear", "trendline 1 1 none"} << "";
    QTest::newRow("the option written directly") << QStringList{"chartset 1 trendline=2:poly:2;equation=1,1:linear"}
                                                  << "1:linear,2:poly:2;equation=1";
}

void TestSimChartTrend::trendlineSteps()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, fact);
    Editor e = table(QStringLiteral("chart J1:K6 type=line"));
    for (const QString &step : steps) {
        QString error;
        QVERIFY2(e.run(step, &error), qPrintable(step + ": " + error));
    }
    QCOMPARE(e.book().facts().value("chart 1 1 trendline"), fact);
}

void TestSimChartTrend::trendlineRefusals_data()
{
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("why");
    const QString line = QStringLiteral("chart J1:K6 type=line");
    QTest::newRow("a pie") << "chart J1:K6 type=pie" << "trendline 1 1 linear" << "此图表类型不能添加趋势线";
    QTest::newRow("a 3-D column") << "chart J1:K6 type=column subtype=3d-clustered" << "trendline 1 1 linear" << "此图表类型不能添加趋势线";
    QTest::newRow("a stacked column") << "chart J1:K6 type=column subtype=stacked" << "trendline 1 1 linear" << "此图表类型不能添加趋势线";
    QTest::newRow("exp over a zero") << line << "trendline 1 2 exp" << "该系列中含有负值或零值";
    QTest::newRow("power over a zero") << line << "trendline 1 2 power" << "该系列中含有负值或零值";
    QTest::newRow("period as long as the series") << line << "trendline 1 1 moving period=6" << "移动平均的周期应小于系列的数据点数（6）";
    QTest::newRow("order 7") << line << "trendline 1 1 poly order=7" << "多项式的阶数应为 2 到 6";
    QTest::newRow("no third series") << line << "trendline 1 3 linear" << "图表没有第3个系列";
    QTest::newRow("forecast on a moving average") << line << "trendline 1 1 moving period=2 forward=1" << "移动平均不能趋势预测";
    QTest::newRow("intercept on a log") << line << "trendline 1 1 log intercept=1" << "此类型的趋势线不能设置截距";
    QTest::newRow("a name with a comma") << line << "trendline 1 1 linear name=a,b" << "趋势线名称不能含有";
    QTest::newRow("an unknown type") << line << "trendline 1 1 cubic" << "趋势线“1:cubic”有误";
    QTest::newRow("the option with a bad key") << line << "chartset 1 trendline=1:linear;colour=1" << "趋势线设置“colour=1”有误";
}

void TestSimChartTrend::trendlineRefusals()
{
    QFETCH(QString, chart);
    QFETCH(QString, step);
    QFETCH(QString, why);
    Editor e = table(chart);
    const auto before = e.book().facts();
    QString error;
    QVERIFY(!e.run(step, &error));
    QVERIFY2(error.contains(why), qPrintable(error));
    QCOMPARE(e.book().facts(), before);
}

void TestSimChartTrend::trendlinesGoWithTheType()
{
    // A type without trendlines takes them away; one that has them keeps them.
    Editor e = table(QStringLiteral("chart J1:K6 type=line"));
    QVERIFY(e.run("trendline 1 1 linear"));
    QVERIFY(e.run("charttype 1 column"));
    QCOMPARE(e.book().facts().value("chart 1 1 trendline"), QString("1:linear"));
    QVERIFY(e.run("charttype 1 pie"));
    QVERIFY(!e.book().facts().contains("chart 1 1 trendline"));
    QVERIFY(e.run("charttype 1 line"));
    QVERIFY(e.run("trendline 1 1 linear"));
    QVERIFY(e.run("chartset 1 subtype=stacked"));
    QVERIFY(!e.book().facts().contains("chart 1 1 trendline"));
}

QTEST_GUILESS_MAIN(TestSimChartTrend)
#include "test_sim_chart_trend.moc"
