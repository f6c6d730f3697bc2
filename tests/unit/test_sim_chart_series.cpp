// A chart's series one by one: the list 源数据's 系列 tab edits (added,
// removed, named, its values and categories), a chart made from several
// areas read as their lines side by side rather than their bounding box,
// and both following inserted and deleted lines.
#include "ChartSeries.h"
#include "Workbook.h"

#include <QTest>

using namespace velmora::formula;

namespace {

// 地区 and three quarters in A:D, with an unrelated text column E between
// the data and nothing: a bounding box over A and C would take B in.
Editor table()
{
    Editor e;
    const char *cells[][5] = {{"", "一季度", "二季度", "三季度", "备注"},
                              {"华东", "120", "75", "300", "甲"},
                              {"华南", "80", "160", "45", "乙"},
                              {"西北", "33", "210", "90", "丙"},
                              {"东北", "240", "18", "130", "丁"}};
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 5; ++c) {
            if (!*cells[r][c]) continue;
            const QString step = QStringLiteral("enter %1 %2").arg(cellName(CellRef{r, c}), QString::fromUtf8(cells[r][c]));
            if (!e.run(step)) qFatal("%s", qPrintable(step));
        }
    }
    return e;
}

Editor run(const QStringList &steps)
{
    Editor e = table();
    for (const QString &step : steps) {
        QString error;
        if (!e.run(step, &error)) qFatal("%s: %s", qPrintable(step), qPrintable(error));
    }
    return e;
}

QString fact(const Editor &e, const QString &key)
{
    return e.book().facts().value(key);
}

ChartData dataOf(const Editor &e)
{
    const Worksheet &ws = e.book().current();
    return chartData(ws.cells, ws.charts.front());
}

} // namespace

class TestSimChartSeries : public QObject {
    Q_OBJECT

private slots:
    void seriesListsRead_data();
    void seriesListsRead();
    void blockSeriesAsTheTabShowsThem();
    void ownListDrawsWhatItNames_data();
    void ownListDrawsWhatItNames();
    void rereadingTheBlockDropsTheList();
    void areasSideBySide_data();
    void areasSideBySide();
    void areasThatDoNotLineUpAreRefused();
    void ownListFollowsItsCells_data();
    void ownListFollowsItsCells();
};

void TestSimChartSeries::seriesListsRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normal"); // "!" when refused
    QTest::newRow("cells and typed names") << "=B1|B2:B5,利润|$D$2:$D$5" << "=B1|B2:B5,利润|D2:D5";
    QTest::newRow("no name") << "|C2:C5" << "|C2:C5";
    QTest::newRow("a row of values") << "=A2|B2:D2" << "=A2|B2:D2";
    QTest::newRow("values a block") << "=B1|B2:C5" << "!";
    QTest::newRow("values no range") << "=B1|销量" << "!";
    QTest::newRow("name a block") << "=B1:C1|B2:B5" << "!";
}

void TestSimChartSeries::seriesListsRead()
{
    QFETCH(QString, text);
    QFETCH(QString, normal);
    QString why;
    const auto list = parseSeriesList(text, &why);
    if (normal == QLatin1String("!")) {
        QVERIFY(!list);
        QVERIFY(!why.isEmpty());
        // The step refuses it and the chart stays as it was.
        Editor e = run({QStringLiteral("chart A1:D5")});
        const auto before = e.book().facts();
        QVERIFY(!e.run(QStringLiteral("chartset 1 \"serieslist=%1\"").arg(text)));
        QCOMPARE(e.book().facts(), before);
        return;
    }
    QVERIFY2(list, qPrintable(why));
    QCOMPARE(seriesListText(*list), normal);
}

void TestSimChartSeries::blockSeriesAsTheTabShowsThem()
{
    // Series in columns: names from row 1, categories down column A.
    Editor e = run({QStringLiteral("chart A1:D5 series=cols")});
    const Worksheet &ws = e.book().current();
    ChartSources s = chartSources(ws.cells, ws.charts.front());
    QCOMPARE(seriesListText(s.series), QStringLiteral("=B1|B2:B5,=C1|C2:C5,=D1|D2:D5"));
    QCOMPARE(s.categories, QStringLiteral("A2:A5"));
    // In rows: names down column A, categories along row 1.
    Editor rows = run({QStringLiteral("chart A1:D5 series=rows")});
    s = chartSources(rows.book().current().cells, rows.book().current().charts.front());
    QCOMPARE(seriesListText(s.series), QStringLiteral("=A2|B2:D2,=A3|B3:D3,=A4|B4:D4,=A5|B5:D5"));
    QCOMPARE(s.categories, QStringLiteral("B1:D1"));
    // The data drawn from the list equals the data drawn from the block.
    const ChartData fromList = chartDataFromSources(rows.book().current().cells, s);
    const ChartData fromBlock = dataOf(rows);
    QCOMPARE(fromList.names, fromBlock.names);
    QCOMPARE(fromList.categories, fromBlock.categories);
    QCOMPARE(fromList.values, fromBlock.values);
}

void TestSimChartSeries::ownListDrawsWhatItNames_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("fact");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<double>>("first"); // each series' first value
    QTest::newRow("second removed") << "chartset 1 serieslist==B1|B2:B5,=D1|D2:D5 categories=A2:A5"
                                    << "=B1|B2:B5,=D1|D2:D5" << QStringList{"一季度", "三季度"} << QList<double>{120, 300};
    QTest::newRow("one added with a typed name")
        << "chartset 1 serieslist==B1|B2:B5,=C1|C2:C5,=D1|D2:D5,合计|B2:B5 categories=A2:A5"
        << "=B1|B2:B5,=C1|C2:C5,=D1|D2:D5,合计|B2:B5" << QStringList{"一季度", "二季度", "三季度", "合计"}
        << QList<double>{120, 75, 300, 120};
    QTest::newRow("unnamed is 系列N") << "chartset 1 serieslist=|C2:C5" << "|C2:C5" << QStringList{"系列1"}
                                      << QList<double>{75};
}

void TestSimChartSeries::ownListDrawsWhatItNames()
{
    QFETCH(QString, step);
    QFETCH(QString, fact);
    QFETCH(QStringList, names);
    QFETCH(QList<double>, first);
    Editor e = run({QStringLiteral("chart A1:D5"), step});
    QCOMPARE(::fact(e, QStringLiteral("chart 1 1 serieslist")), fact);
    const ChartData d = dataOf(e);
    QCOMPARE(d.names, names);
    QCOMPARE(int(d.values.size()), int(first.size()));
    for (int i = 0; i < first.size(); ++i) QCOMPARE(d.values[size_t(i)].front(), first[i]);
    // Without categories the axis counts 1, 2, 3 …; with them it names the regions.
    QCOMPARE(d.categories.value(0), step.contains(QLatin1String("categories=")) ? QStringLiteral("华东") : QStringLiteral("1"));
    QCOMPARE(d.categories.size(), 4);
    // Undo gives the block's three series back.
    e.undo();
    QCOMPARE(::fact(e, QStringLiteral("chart 1 1 serieslist")), QString());
    QCOMPARE(dataOf(e).names, (QStringList{"一季度", "二季度", "三季度"}));
}

void TestSimChartSeries::rereadingTheBlockDropsTheList()
{
    // 按行/按列 and a new 数据区域 read the block again, as the dialog's first tab does.
    for (const QString &again : {QStringLiteral("chartset 1 series=rows"), QStringLiteral("chartrange 1 A1:C5")}) {
        Editor e = run({QStringLiteral("chart A1:D5 series=cols"), QStringLiteral("chartset 1 serieslist==D1|D2:D5 categories=A2:A5"),
                        again});
        QCOMPARE(fact(e, QStringLiteral("chart 1 1 serieslist")), QString());
        QCOMPARE(fact(e, QStringLiteral("chart 1 1 categories")), QString());
        QVERIFY(dataOf(e).names.size() > 1);
    }
}

void TestSimChartSeries::areasSideBySide_data()
{
    QTest::addColumn<QString>("areas");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("categories");
    QTest::addColumn<QString>("series");
    // The corner A1 is empty: column A labels the others, row 1 names them.
    QTest::newRow("labels and one column") << "A1:A5,C1:C5" << "=C1|C2:C5" << "A2:A5" << "cols";
    QTest::newRow("labels and two columns apart") << "A1:A5,C1:C5,D1:D5" << "=C1|C2:C5,=D1|D2:D5" << "A2:A5" << "cols";
    QTest::newRow("an area of two columns") << "A1:A5,C1:D5" << "=C1|C2:C5,=D1|D2:D5" << "A2:A5" << "cols";
    // Numbers only in the first area: it is a series, the axis counts.
    QTest::newRow("numbers first") << "B2:B5,D2:D5" << "|B2:B5,|D2:D5" << "" << "cols";
    // Rows one above the other: the first row's labels, each row a series named in A.
    QTest::newRow("rows") << "A1:D1,A3:D3,A5:D5" << "=A3|B3:D3,=A5|B5:D5" << "B1:D1" << "rows";
}

void TestSimChartSeries::areasSideBySide()
{
    QFETCH(QString, areas);
    QFETCH(QString, list);
    QFETCH(QString, categories);
    QFETCH(QString, series);
    Editor e = run({QStringLiteral("chart %1 type=column").arg(areas)});
    QCOMPARE(fact(e, QStringLiteral("chart 1 1 serieslist")), list);
    QCOMPARE(fact(e, QStringLiteral("chart 1 1 categories")), categories);
    QVERIFY(fact(e, QStringLiteral("chart 1 1")).contains(QStringLiteral("range=%1;series=%2").arg(areas, series)));
    // Nothing of the columns between the areas is drawn (B holds 一季度 in the box).
    const ChartData d = dataOf(e);
    if (areas.startsWith(QLatin1String("A1:A5"))) {
        QVERIFY(!d.names.contains(QStringLiteral("一季度")));
        QCOMPARE(d.categories, (QStringList{"华东", "华南", "西北", "东北"}));
    }
}

void TestSimChartSeries::areasThatDoNotLineUpAreRefused()
{
    Editor e = table();
    const auto before = e.book().facts();
    QString error;
    QVERIFY(!e.run(QStringLiteral("chart A1:A5,C2:C4"), &error));
    QVERIFY(error.contains(QStringLiteral("同行或同列")));
    QCOMPARE(e.book().facts(), before);
    // Turning a chart of column areas into rows is refused, leaving it drawn.
    QVERIFY(e.run(QStringLiteral("chart A1:A5,C1:C5")));
    QVERIFY(!e.run(QStringLiteral("chartset 1 series=rows")));
    QCOMPARE(dataOf(e).names, QStringList{QStringLiteral("二季度")});
}

void TestSimChartSeries::ownListFollowsItsCells_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("categories");
    QTest::newRow("column inserted between the areas") << "insertcols B" << "A1:A5,D1:D5" << "=D1|D2:D5" << "A2:A5";
    QTest::newRow("row inserted inside") << "insertrows 3" << "A1:A6,C1:C6" << "=C1|C2:C6" << "A2:A6";
    QTest::newRow("the series' column deleted") << "deletecols C" << "A1:A5" << "" << "A2:A5";
}

void TestSimChartSeries::ownListFollowsItsCells()
{
    QFETCH(QString, change);
    QFETCH(QString, range);
    QFETCH(QString, list);
    QFETCH(QString, categories);
    Editor e = run({QStringLiteral("chart A1:A5,C1:C5"), change});
    QVERIFY(fact(e, QStringLiteral("chart 1 1")).contains(QStringLiteral("range=%1;").arg(range)));
    QCOMPARE(fact(e, QStringLiteral("chart 1 1 serieslist")), list);
    QCOMPARE(fact(e, QStringLiteral("chart 1 1 categories")), categories);
}

QTEST_GUILESS_MAIN(TestSimChartSeries)
#include "test_sim_chart_series.moc"
