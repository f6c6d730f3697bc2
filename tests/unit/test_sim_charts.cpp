// Charts as facts: every option 图表选项, 位置 and the 格式 dialogs set is a
// `chart N k KEY` fact written only away from its default, set by steps that
// refuse bad values and leave the workbook as it was; where a chart object
// sits counts only when a task asks; 系列产生在 follows the data's shape.
#include "Checking.h"
#include "Task.h"
#include "Workbook.h"

#include <QTest>

using namespace velmora::formula;

namespace {

// 姓名 and three months for four people: wider than one series, taller than wide.
Editor table()
{
    Editor e;
    // Five rows by four columns: row 0 holds the headings, column 0 the names, so B2 (2420) is the
    // first number any chart built on A1:D5 reads.
    const char *cells[][4] = {{"姓名", "一月", "二月", "三月"}, {"陈静", "2420", "5990", "2380"}, {"王芳", "7100", "4790", "1700"},
                              {"朱红", "3360", "1660", "4530"}, {"张伟", "5570", "5370", "3300"}};
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Each value goes in through the same `enter CELL VALUE` step text a user would run,
            // so the table is built by the editor itself rather than by setting cells directly.
            const QString step = QStringLiteral("enter %1 %2").arg(cellName(CellRef{r, c}), QString::fromUtf8(cells[r][c]));
            // A failed setup step stops the whole run, since every later comparison would then
            // rest on a wrong table.
            if (!e.run(step))
                qFatal("%s", qPrintable(step));
        }
    }
    // Returned by value; tests copy Editors freely, so each caller gets its own fresh table.
    return e;
}

// Builds the table and then runs the given steps in order; any refused step aborts with its text
// and error, so the data rows of factsOfSteps may only list steps that are meant to succeed.
Editor withChart(const QStringList &steps)
{
    Editor e = table();
    for (const QString &step : steps) {
        QString error;
        if (!e.run(step, &error))
            qFatal("%s: %s", qPrintable(step), qPrintable(error));
    }
    return e;
}

} // namespace

class TestSimCharts : public QObject {
    Q_OBJECT

private slots:
    // Each `_data` slot fills the table of rows that QTest then runs its namesake with, one call
    // per row, fetching values by column name.
    void factsOfSteps_data();
    void factsOfSteps();
    void defaultsAreNotWritten();
    void refusedStepsChangeNothing_data();
    void refusedStepsChangeNothing();
    void placeCountsOnlyWhenAsked();
    void seriesFromShape_data();
    void seriesFromShape();
    void seriesFromRange_data();
    void seriesFromRange();
    void deleteIsUndone();
    void chartsFollowTheirCells_data();
    void chartsFollowTheirCells();
    void everyKindHasItsSubtypes();
    void tasksMayAskForChartFacts();
};

void TestSimCharts::factsOfSteps_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("fact");
    QTest::addColumn<QString>("value");
    // Every row starts with a column chart over the whole table; extra options either ride on this
    // step or follow as `chartset`, `chartformat` or `charttype` steps.
    const QString make = QStringLiteral("chart A1:D5");
    // The quotes keep the space inside 销售 额 as part of one value instead of splitting it into two
    // arguments.
    QTest::newRow("axis titles from the wizard") << QStringList{make + " xtitle=姓名 \"ytitle=销售 额\""} << "chart 1 1 ytitle" << "销售 额";
    QTest::newRow("legend at the bottom") << QStringList{make, "chartset 1 legendpos=bottom"} << "chart 1 1 legendpos" << "bottom";
    // Ticked as value,series but stored as series,value: the fact keeps one fixed order, so two
    // ways of ticking the same boxes compare equal.
    QTest::newRow("labels in one order however ticked") << QStringList{make + " labels=value,series"} << "chart 1 1 labels"
                                                      << "series,value";
    QTest::newRow("separator") << QStringList{make + " labels=value,category labelsep=newline"} << "chart 1 1 labelsep" << "newline";
    QTest::newRow("minor value gridlines too") << QStringList{make, "chartset 1 ygrid=both"} << "chart 1 1 ygrid" << "both";
    QTest::newRow("category gridlines") << QStringList{make, "chartset 1 xgrid=major"} << "chart 1 1 xgrid" << "major";
    QTest::newRow("value gridlines off") << QStringList{make, "chartset 1 ygrid=none"} << "chart 1 1 ygrid" << "none";
    QTest::newRow("data table") << QStringList{make, "chartset 1 datatable=1"} << "chart 1 1 datatable" << "1";
    QTest::newRow("category axis hidden") << QStringList{make, "chartset 1 xaxis=0"} << "chart 1 1 xaxis" << "0";
    QTest::newRow("series order") << QStringList{make, "chartset 1 order=3,1,2"} << "chart 1 1 order" << "3,1,2";
    // Both are set in one step but only gap is checked here; overlap=-20 must still be accepted or
    // the whole setup aborts.
    QTest::newRow("overlap and gap") << QStringList{make, "chartset 1 overlap=-20 gap=80"} << "chart 1 1 gap" << "80";
    // The 3-D view options are set on a chart whose subtype is 3d.
    QTest::newRow("3-D view") << QStringList{make + " subtype=3d", "chartset 1 elevation=30"} << "chart 1 1 elevation" << "30";
    QTest::newRow("3-D view: perspective without right-angle axes")
        << QStringList{make + " subtype=3d", "chartset 1 rightangle=0 perspective=60"} << "chart 1 1 perspective" << "60";
    QTest::newRow("3-D view: height without autoscale")
        << QStringList{make + " subtype=3d", "chartset 1 autoscale=0 height=150"} << "chart 1 1 height" << "150";
    QTest::newRow("3-D view: autoscale off") << QStringList{make + " subtype=3d", "chartset 1 autoscale=0"} << "chart 1 1 autoscale" << "0";
    QTest::newRow("3-D view: rotation") << QStringList{make + " subtype=3d", "chartset 1 rotation=40"} << "chart 1 1 rotation" << "40";
    // Format facts are keyed `chart N k fmt PART`, and their value is the part's settings as
    // key=value pairs joined by semicolons.
    QTest::newRow("斜排文字 down on the category axis") << QStringList{make, "chartformat 1 xaxis orient=-45"} << "chart 1 1 fmt xaxis" << "orient=-45";
    // Given as max, min, major but stored as major;max;min, so the pairs are kept in alphabetical
    // order of key.
    QTest::newRow("value axis bounds") << QStringList{make, "chartformat 1 yaxis max=8000 min=1000 major=1000"} << "chart 1 1 fmt yaxis"
                                       << "major=1000;max=8000;min=1000";
    QTest::newRow("log scale") << QStringList{make, "chartformat 1 yaxis log=1"} << "chart 1 1 fmt yaxis" << "log=1";
    QTest::newRow("plot area without fill") << QStringList{make, "chartformat 1 plot fill=none"} << "chart 1 1 fmt plot" << "fill=none";
    QTest::newRow("chart area font") << QStringList{make, "chartformat 1 area font=楷体_GB2312 size=10 bold=1"} << "chart 1 1 fmt area"
                                     << "bold=1;font=楷体_GB2312;size=10";
    // An empty value returns the area fill to its default; QMap::value gives an empty string for a
    // missing key, so this row passes whether the fact is gone or left empty.
    QTest::newRow("a format reset to default goes") << QStringList{make, "chartformat 1 area fill=#ffff00", "chartformat 1 area fill="}
                                                    << "chart 1 1 fmt area" << "";
    QTest::newRow("series colour") << QStringList{make, "chartformat 1 series2 fill=#ff0000"} << "chart 1 1 fmt series2" << "fill=#ff0000";
    // The main fact lists type, range, series, title, legend and sheet in that fixed order,
    // whatever order the step gave them in.
    QTest::newRow("title and legend by chartset") << QStringList{make, "chartset 1 \"title=销售 统计\" legend=0"} << "chart 1 1"
                                                  << "type=column;range=A1:D5;series=cols;title=销售 统计;legend=0;sheet=0";
    QTest::newRow("按行") << QStringList{make, "chartset 1 series=rows"} << "chart 1 1"
                        << "type=column;range=A1:D5;series=rows;title=;legend=1;sheet=0";
    // A subtype is appended after sheet only when it is not the kind's first subtype; row 109
    // shows the first one leaves no subtype field.
    QTest::newRow("line with markers") << QStringList{make + " type=line subtype=markers"} << "chart 1 1"
                                       << "type=line;range=A1:D5;series=cols;title=;legend=1;sheet=0;subtype=markers";
    QTest::newRow("图表类型 names a subtype") << QStringList{make, "charttype 1 pie 3d"} << "chart 1 1"
                                            << "type=pie;range=A1:D5;series=cols;title=;legend=1;sheet=0;subtype=3d";
    // Changing the type without naming a subtype drops the earlier stacked and falls back to bar's
    // first subtype.
    QTest::newRow("图表类型 alone takes the first subtype") << QStringList{make + " subtype=stacked", "charttype 1 bar"} << "chart 1 1"
                                                       << "type=bar;range=A1:D5;series=cols;title=;legend=1;sheet=0";
    QTest::newRow("a type of the other eight") << QStringList{make + " type=cone subtype=bar-stacked"} << "chart 1 1"
                                               << "type=cone;range=A1:D5;series=cols;title=;legend=1;sheet=0;subtype=bar-stacked";
    // With no position given, a chart over A1:D5 is placed from F1 to K14 (the next row checks the
    // far corner).
    QTest::newRow("new chart beside its data") << QStringList{make} << "chart 1 1 from" << "F1";
    QTest::newRow("its far corner") << QStringList{make} << "chart 1 1 to" << "K14";
    QTest::newRow("moved") << QStringList{make, "chartset 1 from=A8 to=F20"} << "chart 1 1 from" << "A8";
    // A corner can be a cell followed by two fractions, and the text is kept exactly as given.
    QTest::newRow("part way into a cell") << QStringList{make, "chartset 1 from=B8+0.5+0.25 to=F20"} << "chart 1 1 from" << "B8+0.5+0.25";
    // Placed on Sheet2, the chart's key starts with 2, so the first number in a chart key follows
    // the sheet it stands on; the fact also gains source=1.
    QTest::newRow("an object on another sheet") << QStringList{make + " place=Sheet2"} << "chart 2 1"
                                                << "type=column;range=A1:D5;series=cols;title=;legend=1;sheet=0;source=1";
    QTest::newRow("a chart sheet of a given name") << QStringList{make + " sheet=1 name=销售图"} << "sheet 1 name" << "销售图";
    // Two charts are made and the first is deleted; the pie that was second is now found under
    // `chart 1 1`, so numbering closes up after a delete.
    QTest::newRow("deleted") << QStringList{make, make + " type=pie", "chartdelete 1"} << "chart 1 1"
                             << "type=pie;range=A1:D5;series=cols;title=;legend=1;sheet=0";
}

void TestSimCharts::factsOfSteps()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, fact);
    QFETCH(QString, value);
    const Editor e = withChart(steps);
    // Only the one named fact is compared; other facts the steps leave are not checked here.
    QCOMPARE(e.book().facts().value(fact), value);
}

void TestSimCharts::defaultsAreNotWritten()
{
    // Setting an option to its default is no change: a candidate clicking a box twice leaves no fact.
    const Editor plain = withChart({QStringLiteral("chart A1:D5")});
    // The second step returns every option the first changed to its default, and the last two
    // steps do the same for the 3-D options, so these show the defaults: datatable=0,
    // legendpos=right, ygrid=major, order=1,2,3, overlap=0, gap=150, rightangle=1, autoscale=1,
    // height=100, perspective=30.
    const Editor toggled = withChart({QStringLiteral("chart A1:D5"), QStringLiteral("chartset 1 datatable=1 legendpos=top ygrid=none"),
                                      QStringLiteral("chartset 1 datatable=0 legendpos=right ygrid=major order=1,2,3 overlap=0 gap=150"),
                                      QStringLiteral("chartset 1 rightangle=0 autoscale=0 height=50 perspective=80"),
                                      QStringLiteral("chartset 1 rightangle=1 autoscale=1 height=100 perspective=30")});
    QCOMPARE(toggled.book().facts(), plain.book().facts());
    const auto facts = plain.book().facts();
    // A plain chart may leave only its main fact and its two corners among the chart keys; any
    // other chart key would be a default that was written.
    for (auto it = facts.begin(); it != facts.end(); ++it) {
        if (it.key().startsWith(QLatin1String("chart ")))
            QVERIFY2(it.key() == QLatin1String("chart 1 1") || it.key().endsWith(QLatin1String(" from")) || it.key().endsWith(QLatin1String(" to")),
                     qPrintable(it.key()));
    }
}

void TestSimCharts::refusedStepsChangeNothing_data()
{
    // `why` is a piece of text the error message must contain, tying each refusal to its reason.
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("why");
    QTest::newRow("no such legend place") << "chartset 1 legendpos=middle" << "legendpos";
    // The allowed overlap runs up to 100, and the message quotes the range starting at -100.
    QTest::newRow("overlap past 100") << "chartset 1 overlap=101" << "-100";
    QTest::newRow("gap below 0") << "chartset 1 gap=-1" << "0 到 500";
    QTest::newRow("order repeating a series") << "chartset 1 order=1,1,2" << "次序";
    QTest::newRow("unknown label kind") << "chartset 1 labels=value,size" << "labels";
    QTest::newRow("a corner off the sheet") << "chartset 1 from=IW1" << "单元格";
    // A fraction must be below 1, so B2+1+0 is refused as a cell position.
    QTest::newRow("a fraction of 1") << "chartset 1 from=B2+1+0" << "单元格";
    // A chart's data range cannot be changed through chartset; this is refused rather than
    // ignored.
    QTest::newRow("the data range by chartset") << "chartset 1 range=A1:B5" << "range";
    QTest::newRow("no such chart") << "chartset 2 legend=0" << "第2个";
    QTest::newRow("axis bound not a number") << "chartformat 1 yaxis min=abc" << "数值";
    QTest::newRow("major unit of 0") << "chartformat 1 yaxis major=0" << "大于 0";
    QTest::newRow("a legend has no scale") << "chartformat 1 legend max=5" << "图例";
    // Series in format parts are counted from 1, so series0 is refused.
    QTest::newRow("no series 0") << "chartformat 1 series0 fill=#ff0000" << "series0";
    QTest::newRow("a colour by name") << "chartformat 1 area fill=red" << "#rrggbb";
    QTest::newRow("a stacked pie") << "charttype 1 pie stacked" << "堆积";
    QTest::newRow("unknown type") << "charttype 1 funnel" << "funnel";
    QTest::newRow("delete no chart") << "chartdelete 3" << "第3个";
    QTest::newRow("a stacked doughnut") << "chart A1:D5 type=doughnut subtype=stacked" << "圆环图";
    QTest::newRow("placed on a missing sheet") << "chart A1:D5 place=Sheet9" << "Sheet9";
    // Height must lie between 5 and 500, and 4 falls just under the lower end.
    QTest::newRow("a height below 5% of the base") << "chartset 1 height=4" << "5 到 500";
    QTest::newRow("perspective past 100") << "chartset 1 perspective=101" << "0 到 100";
    QTest::newRow("right-angle axes as yes") << "chartset 1 rightangle=yes" << "0 或 1";
}

void TestSimCharts::refusedStepsChangeNothing()
{
    QFETCH(QString, step);
    QFETCH(QString, why);
    // The start already holds a non-default fact (legendpos=top), so a partly applied step that
    // cleared or rewrote it would also show up in the comparison.
    Editor e = withChart({QStringLiteral("chart A1:D5"), QStringLiteral("chartset 1 legendpos=top")});
    const auto before = e.book().facts();
    QString error;
    QVERIFY(!e.run(step, &error));
    QVERIFY2(error.contains(why), qPrintable(error));
    // The whole map must match, not just the option named in the step, so a refused step with
    // several options changes none of them.
    QCOMPARE(e.book().facts(), before);
}

void TestSimCharts::placeCountsOnlyWhenAsked()
{
    const Editor start = withChart({QStringLiteral("chart A1:D5")});
    const auto startFacts = start.book().facts();
    // Asked for the legend at the bottom: dragging the chart on the way does not matter.
    const QMap<QString, QString> legend{{QStringLiteral("chart 1 1 legendpos"), QStringLiteral("bottom")}};
    Editor moved = start;
    QVERIFY(moved.run(QStringLiteral("chartset 1 legendpos=bottom")));
    // A drag to B9 with fractions on both corners; from and to now differ from the start.
    QVERIFY(moved.run(QStringLiteral("chartset 1 from=B9+0.3+0.5 to=H22+0.1+0.1")));
    QString why;
    // Only legendpos is asked for, so the changed corner facts are not held against the workbook.
    QVERIFY2(matchesExpected(moved.book(), startFacts, legend, &why), qPrintable(why));
    // Asked to move it to A8:F20: the corners must be in those cells.
    const QMap<QString, QString> place{{QStringLiteral("chart 1 1 from"), QStringLiteral("A8")},
                                       {QStringLiteral("chart 1 1 to"), QStringLiteral("F20")}};
    // The corners are now at B9 and H22, not A8 and F20, so the place expectation fails.
    QVERIFY(!matchesExpected(moved.book(), startFacts, place));
    Editor placed = start;
    QVERIFY(placed.run(QStringLiteral("chartset 1 from=A8 to=F20")));
    QVERIFY2(matchesExpected(placed.book(), startFacts, place, &why), qPrintable(why));
    // Still one option wrong is wrong.
    QVERIFY(placed.run(QStringLiteral("chartset 1 legendpos=left")));
    // The corners are right, but the extra legendpos change makes the match fail, so unasked
    // changes count against it.
    QVERIFY(!matchesExpected(placed.book(), startFacts, place));
}

void TestSimCharts::seriesFromShape_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("series");
    // Rows are chosen only when there are more columns than rows: 3x6 and 1x5 give rows, while
    // 7x4, 4x4 and 5x1 give cols, so a square shape falls to cols.
    QTest::newRow("taller than wide") << 7 << 4 << "cols";
    QTest::newRow("wider than tall") << 3 << 6 << "rows";
    QTest::newRow("square") << 4 << 4 << "cols";
    QTest::newRow("one row") << 1 << 5 << "rows";
    QTest::newRow("one column") << 5 << 1 << "cols";
}

void TestSimCharts::seriesFromShape()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QString, series);
    QCOMPARE(chartSeriesFromShape(rows, columns), series);
}

void TestSimCharts::seriesFromRange_data()
{
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("series");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<double>("firstValue");
    // By columns on A1:D5 the headings B1:D1 name the series, A2:A5 give the categories, and the
    // first value is B2 = 2420.
    QTest::newRow("by columns: the months") << "A1:D5" << "cols" << QStringList{"一月", "二月", "三月"}
                                           << QStringList{"陈静", "王芳", "朱红", "张伟"} << 2420.0;
    // By rows the roles swap: the names in A2:A5 become series and B1:D1 categories, yet the first
    // value is still B2 = 2420.
    QTest::newRow("by rows: the people") << "A1:D5" << "rows" << QStringList{"陈静", "王芳", "朱红", "张伟"}
                                         << QStringList{"一月", "二月", "三月"} << 2420.0;
    // B2:C3 has only numbers, so the series are named 系列1 and 系列2, the categories are numbered 1
    // and 2, and the first value is B2 = 2420.
    QTest::newRow("no headings: numbered") << "B2:C3" << "cols" << QStringList{"系列1", "系列2"} << QStringList{"1", "2"} << 2420.0;
    // C1:C5 keeps its text heading 二月 as the series name, has no category column so the categories
    // are numbered 1 to 4, and starts at C2 = 5990.
    QTest::newRow("one column with its heading") << "C1:C5" << "cols" << QStringList{"二月"} << QStringList{"1", "2", "3", "4"} << 5990.0;
}

void TestSimCharts::seriesFromRange()
{
    QFETCH(QString, range);
    QFETCH(QString, series);
    QFETCH(QStringList, names);
    QFETCH(QStringList, categories);
    QFETCH(double, firstValue);
    const Editor e = table();
    // A Chart is built directly with only range and series set, so chartData is tested apart from
    // any editor step.
    Chart chart;
    chart.range = range;
    chart.series = series;
    const ChartData data = chartData(e.book().current().cells, chart);
    QCOMPARE(data.names, names);
    QCOMPARE(data.categories, categories);
    // There is one list of values per series name.
    QCOMPARE(int(data.values.size()), int(names.size()));
    QCOMPARE(data.values.front().front(), firstValue);
}

void TestSimCharts::deleteIsUndone()
{
    Editor e = withChart({QStringLiteral("chart A1:D5 \"title=销售\""), QStringLiteral("chartset 1 datatable=1")});
    const auto before = e.book().facts();
    // The chart carries a title and a data table, so undo must bring back its options as well as
    // the chart itself.
    QVERIFY(e.run(QStringLiteral("chartdelete 1")));
    QVERIFY(!e.book().facts().contains(QStringLiteral("chart 1 1")));
    QVERIFY(e.undo());
    // After undo the whole map equals the state before the delete, options and corners included.
    QCOMPARE(e.book().facts(), before);
    // A chart sheet's chart goes with its sheet, not by itself.
    Editor sheet = withChart({QStringLiteral("chart A1:D5 sheet=1")});
    QString error;
    // Such a chart refuses both chartdelete and a move of its corners; only the refusal is
    // checked, not the message.
    QVERIFY(!sheet.run(QStringLiteral("chartdelete 1"), &error));
    QVERIFY(!sheet.run(QStringLiteral("chartset 1 from=A1 to=D9"), &error));
}

void TestSimCharts::chartsFollowTheirCells_data()
{
    // A chart made on A1:D5 stands from F1 to K14; its corners move and size
    // with the cells under them and its range follows as a formula's does.
    QTest::addColumn<QStringList>("steps");
    // Corners and range are compared as the strings the facts hold.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("range");
    const QString make = QStringLiteral("chart A1:D5");
    // Two rows inserted above push everything down by 2: F1 to F3, K14 to K16, A1:D5 to A3:D7.
    QTest::newRow("rows inserted above") << QStringList{make, "insertrows 1:2"} << "F3" << "K16" << "A3:D7";
    QTest::newRow("a column inserted at the left") << QStringList{make, "insertcols A:A"} << "G1" << "L14" << "B1:E5";
    // A column inserted at C lies inside both the data and the chart's width, so the range grows
    // to A1:E5 while the chart shifts one column to G1:L14.
    QTest::newRow("a column inserted inside data and chart") << QStringList{make, "insertcols C:C"} << "G1" << "L14" << "A1:E5";
    // Three rows inserted inside the chart's rows 1 to 14 stretch only its bottom corner, from K14
    // to K17.
    QTest::newRow("rows inserted inside the chart only") << QStringList{make, "insertrows 8:10"} << "F1" << "K17" << "A1:D5";
    QTest::newRow("rows inserted below everything") << QStringList{make, "insertrows 20:25"} << "F1" << "K14" << "A1:D5";
    QTest::newRow("rows deleted inside the chart") << QStringList{make, "deleterows 7:8"} << "F1" << "K12" << "A1:D5";
    // The top corner's row 8 is deleted, so it lands on row 6 (the old row 10 after removing 6 to
    // 9) with its second fraction reset to 0, while the bottom corner K20 simply moves up four
    // rows to K16.
    QTest::newRow("rows deleted under its top corner")
        << QStringList{make, "chartset 1 from=F8+0.5+0.5 to=K20+0.5+0.5", "deleterows 6:9"} << "F6+0.5+0" << "K16+0.5+0.5" << "A1:D5";
    // Deleting every column under the chart collapses it to zero width, from F1 to F14.
    QTest::newRow("the columns under the whole chart deleted") << QStringList{make, "deletecols F:K"} << "F1" << "F14" << "A1:D5";
    QTest::newRow("a data row deleted") << QStringList{make, "deleterows 3:3"} << "F1" << "K13" << "A1:D4";
    // Deleting every data row leaves the range as #REF!, and the chart moves up five rows, from
    // K14 to K9.
    QTest::newRow("every data row deleted") << QStringList{make, "deleterows 1:5"} << "F1" << "K9" << "#REF!";
    QTest::newRow("every data column deleted") << QStringList{make, "deletecols A:D"} << "B1" << "G14" << "#REF!";
    // Rows deleted on Sheet1 shrink the data range but leave the corners of the chart standing on
    // Sheet2 alone.
    QTest::newRow("data rows deleted on the data's sheet, chart elsewhere")
        << QStringList{make + " place=Sheet2", "activate Sheet1", "deleterows 1:2"} << "F1" << "K14" << "A1:D3";
    // Rows inserted on Sheet2 move the chart down one row, while its data range on Sheet1 stays
    // A1:D5.
    QTest::newRow("rows inserted on the chart's sheet, data elsewhere")
        << QStringList{make + " place=Sheet2", "activate Sheet2", "insertrows 1:1"} << "F2" << "K15" << "A1:D5";
}

void TestSimCharts::chartsFollowTheirCells()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, range);
    const Editor e = withChart(steps);
    const auto facts = e.book().facts();
    // The chart stands on Sheet2 when placed there, else on Sheet1.
    const QString n = steps.first().contains(QLatin1String("place=Sheet2")) ? QStringLiteral("2") : QStringLiteral("1");
    QCOMPARE(facts.value(QStringLiteral("chart %1 1 from").arg(n)), from);
    QCOMPARE(facts.value(QStringLiteral("chart %1 1 to").arg(n)), to);
    // The range is matched with its separators so that, for example, A1:D5 cannot pass inside a
    // longer range.
    QVERIFY2(facts.value(QStringLiteral("chart %1 1").arg(n)).contains(QStringLiteral(";range=%1;").arg(range)),
             qPrintable(facts.value(QStringLiteral("chart %1 1").arg(n))));
    // A chart left without cells still draws (nothing) rather than failing.
    const Worksheet &ws = e.book().sheet(n.toInt() - 1);
    // The chart is taken from the sheet it stands on, but its cells are read from sheet 0, where
    // the table is in every row.
    const ChartData data = chartData(e.book().sheet(0).cells, ws.charts.front());
    // Values are empty exactly when the range has become #REF!, and the call returns instead of
    // failing.
    QCOMPARE(data.values.empty(), range == QLatin1String("#REF!"));
}

void TestSimCharts::everyKindHasItsSubtypes()
{
    // The wizard's 14 standard types, each with a first subtype written as no key.
    QCOMPARE(int(chartKinds().size()), 14);
    for (const ChartKind &kind : chartKinds()) {
        QVERIFY2(!kind.subtypes.empty() && kind.subtypes.front().key.isEmpty(), qPrintable(kind.key));
        for (const ChartSubtype &sub : kind.subtypes) {
            // Each subtype's description must start with its own name.
            QVERIFY2(!sub.name.isEmpty() && sub.description.startsWith(sub.name), qPrintable(sub.name));
            Editor e = table();
            QString error;
            // With the first subtype the step reads `subtype=` with nothing after it, and that
            // must be accepted too.
            QVERIFY2(e.run(QStringLiteral("chart A1:D5 type=%1 subtype=%2").arg(kind.key, sub.key), &error), qPrintable(error));
        }
    }
}

void TestSimCharts::tasksMayAskForChartFacts()
{
    // The expect line `chart 1 1 fmt yaxis=max=100` is split at its first `=`, so the key keeps no
    // `=` and the value keeps the rest.
    const QString text = QStringLiteral("[task]\ntext=图例靠上\nkind=chart.legendpos\n[start]\nstep=chart A1:B3\n"
                                        "[expect]\nchart 1 1 legendpos=top\nchart 1 1 fmt yaxis=max=100\nchart 1 1 from=A8\n");
    QString error;
    const auto task = parseTask(text, &error);
    QVERIFY2(task, qPrintable(error));
    QCOMPARE(task->expect.value(QStringLiteral("chart 1 1 fmt yaxis")), QStringLiteral("max=100"));
    // A fmt key with an extra word after the part name is refused when the task is parsed.
    QVERIFY(!parseTask(QStringLiteral("[task]\ntext=x\n[expect]\nchart 1 1 fmt yaxis extra=1\n"), &error));
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestSimCharts)
#include "test_sim_charts.moc"
