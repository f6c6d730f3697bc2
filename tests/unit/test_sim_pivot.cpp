// 数据透视表 as the workbook makes it: the report's cells for the fields on
// each area, 刷新数据 after the list changed, the facts, refused settings.
#include "SimSteps.h"
#include "Workbook.h"

#include <QTest>

using namespace velmora::formula;

namespace {

using velmora::test::must;

// Sheet1 A1:E7: 地区 季度 产品 销售额 数量; items ascending are 北京 广州 上海,
// 二 一, 甲 乙.
Editor salesBook()
{
    Editor e;
    const char *rows[] = {"地区,季度,产品,销售额,数量", "北京,一,甲,100,3", "上海,二,乙,200,5", "北京,二,甲,50,2",
                          "广州,一,乙,80,4",           "上海,一,甲,120,1", "北京,一,乙,30,6"};
    for (int r = 0; r < 7; ++r) {
        const QStringList cells = QString::fromUtf8(rows[r]).split(u',');
        for (int c = 0; c < cells.size(); ++c)
            must(e, QStringLiteral("enter %1%2 %3").arg(QChar(u'A' + c)).arg(r + 1).arg(cells[c]));
    }
    return e;
}

QString cellOf(const Editor &e, int sheet, const QString &cell)
{
    return e.book().facts().value(QStringLiteral("cell %1!%2").arg(sheet).arg(cell));
}

} // namespace

class TestSimPivot : public QObject {
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void keepsOldValuesUntilRefreshed();
    void refreshFollowsTheListsSheet();
    void pivotChartOnASheetOfItsOwn();
    void refused_data();
    void refused();
    void emptyReport();
    void fieldsDropped_data();
    void fieldsDropped();
    void droppedFieldRefused_data();
    void droppedFieldRefused();
    void zonesAndButtons();
};

void TestSimPivot::layout_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("sheet");     // where the report lands
    QTest::addColumn<QString>("fact");  // its pivot fact
    QTest::addColumn<QStringList>("cells"); // "A5=北京"; "B6=" an empty cell
    QTest::newRow("row field, sum") << "pivot A1:E7 row=A data=D" << 1 << "source=Sheet1!A1:E7;row=A;data=D:sum;at=A3"
                                    << QStringList{"A3=求和项:销售额", "A4=地区", "B4=汇总", "A5=北京", "B5=180", "A6=广州",
                                                   "B6=80", "A7=上海", "B7=320", "A8=总计", "B8=580", "A9=", "C4="};
    QTest::newRow("row and column fields")
        << "pivot A1:E7 row=A col=B data=D:sum" << 1 << "source=Sheet1!A1:E7;row=A;col=B;data=D:sum;at=A3"
        << QStringList{"A3=求和项:销售额", "B3=季度", "A4=地区", "B4=二", "C4=一", "D4=总计", "A5=北京", "B5=50", "C5=130",
                       "D5=180", "B6=", "C6=80", "D7=320", "A8=总计", "B8=250", "C8=330", "D8=580"};
    QTest::newRow("page field above, average")
        << "pivot A1:E7 page=C row=A data=D:average" << 1 << "source=Sheet1!A1:E7;page=C;row=A;data=D:average;at=A1"
        << QStringList{"A1=产品", "B1=(全部)", "A2=", "A3=平均值项:销售额", "A4=地区", "B5=60", "B6=80", "B7=160",
                       "B8=96.6666666666667"};
    QTest::newRow("two data fields go in rows")
        << "pivot A1:E7 row=A data=D:sum,E:count" << 1 << "source=Sheet1!A1:E7;row=A;data=D:sum,E:count;at=A3"
        << QStringList{"A3=", "A4=地区", "B4=数据", "C4=汇总", "A5=北京", "B5=求和项:销售额", "C5=180", "A6=",
                       "B6=计数项:数量", "C6=3", "A9=上海", "C10=2", "A11=求和项:销售额汇总", "C11=580",
                       "A12=计数项:数量汇总", "C12=6"};
    QTest::newRow("two row fields: the outer one's totals")
        << "pivot A1:E7 row=A,C data=E:max" << 1 << "source=Sheet1!A1:E7;row=A,C;data=E:max;at=A3"
        << QStringList{"A3=最大值项:数量", "A4=地区", "B4=产品", "C4=汇总", "A5=北京", "B5=甲", "C5=3", "A6=", "B6=乙",
                       "C6=6", "A7=北京 汇总", "C7=6", "A8=广州", "B8=乙", "A9=广州 汇总", "A10=上海", "C11=5",
                       "A12=上海 汇总", "A13=总计", "C13=6"};
    QTest::newRow("column field only, on an existing sheet")
        << "pivot A1:E7 col=B data=E:min at=Sheet2!B2" << 2 << "source=Sheet1!A1:E7;col=B;data=E:min;at=B2"
        << QStringList{"B2=最小值项:数量", "C2=季度", "C3=二", "D3=一", "E3=总计", "B4=汇总", "C4=2", "D4=1", "E4=1", "A1="};
    QTest::newRow("product") << "pivot A1:E7 row=C data=E func=product" << 1 << "source=Sheet1!A1:E7;row=C;data=E:product;at=A3"
                             << QStringList{"A3=乘积项:数量", "A5=甲", "B5=6", "A6=乙", "B6=120", "B7=720"};
}

void TestSimPivot::layout()
{
    QFETCH(QString, step);
    QFETCH(int, sheet);
    QFETCH(QString, fact);
    QFETCH(QStringList, cells);
    Editor e = salesBook();
    must(e, step);
    const bool onNewSheet = !step.contains(QLatin1String(" at="));
    QCOMPARE(e.book().sheetCount(), onNewSheet ? 4 : 3);
    if (onNewSheet) // the first free SheetN, before the list's sheet, and active
        QCOMPARE(e.book().current().name, QStringLiteral("Sheet4"));
    QCOMPARE(e.book().facts().value(QStringLiteral("pivot %1 1").arg(sheet)), fact);
    for (const QString &c : cells) {
        const qsizetype eq = c.indexOf(u'=');
        QVERIFY2(cellOf(e, sheet, c.left(eq)) == c.mid(eq + 1),
                 qPrintable(c + QStringLiteral(" but was ") + cellOf(e, sheet, c.left(eq))));
    }
    // The list itself is left as it was.
    QCOMPARE(cellOf(e, onNewSheet ? 2 : 1, QStringLiteral("D2")), QStringLiteral("100"));
}

void TestSimPivot::keepsOldValuesUntilRefreshed()
{
    Editor e = salesBook();
    must(e, QStringLiteral("pivot A1:E7 row=A data=D at=Sheet1!H1"));
    must(e, QStringLiteral("enter D2 1000"));
    QCOMPARE(cellOf(e, 1, QStringLiteral("I3")), QStringLiteral("180")); // until 刷新数据
    // 广州's one row becomes 北京's: the report loses a line, and its old last line must go.
    must(e, QStringLiteral("enter A5 北京"));
    must(e, QStringLiteral("pivotrefresh I3"));
    QCOMPARE(cellOf(e, 1, QStringLiteral("H3")), QStringLiteral("北京"));
    QCOMPARE(cellOf(e, 1, QStringLiteral("I3")), QStringLiteral("1160"));
    QCOMPARE(cellOf(e, 1, QStringLiteral("H4")), QStringLiteral("上海"));
    QCOMPARE(cellOf(e, 1, QStringLiteral("H5")), QStringLiteral("总计"));
    QCOMPARE(cellOf(e, 1, QStringLiteral("I5")), QStringLiteral("1480"));
    QCOMPARE(cellOf(e, 1, QStringLiteral("H6")), QString());
    QCOMPARE(cellOf(e, 1, QStringLiteral("I6")), QString());
    // Undone, the report shows the old figures again.
    e.undo();
    QCOMPARE(cellOf(e, 1, QStringLiteral("I3")), QStringLiteral("180"));
    QCOMPARE(cellOf(e, 1, QStringLiteral("H6")), QStringLiteral("总计"));
    // A cell outside every report: nothing to refresh.
    QString error;
    QVERIFY(!e.run(QStringLiteral("pivotrefresh A1"), &error));
    QVERIFY(error.contains(QStringLiteral("数据透视表")));
}

void TestSimPivot::refreshFollowsTheListsSheet()
{
    Editor e = salesBook();
    must(e, QStringLiteral("pivot A1:E7 row=A data=D"));
    must(e, QStringLiteral("renamesheet Sheet1 销售"));
    QCOMPARE(e.book().facts().value(QStringLiteral("pivot 1 1")).section(u';', 0, 0), QStringLiteral("source=销售!A1:E7"));
    must(e, QStringLiteral("activate 销售"));
    must(e, QStringLiteral("enter D7 130"));
    must(e, QStringLiteral("activate Sheet4"));
    must(e, QStringLiteral("pivotrefresh"));
    QCOMPARE(cellOf(e, 1, QStringLiteral("B5")), QStringLiteral("280"));
    // With its list's sheet gone, 刷新数据 says so and changes nothing.
    must(e, QStringLiteral("deletesheet 销售"));
    QString error;
    QVERIFY(!e.run(QStringLiteral("pivotrefresh"), &error));
    QVERIFY2(error.contains(QStringLiteral("源数据")), qPrintable(error));
    QCOMPARE(cellOf(e, 1, QStringLiteral("B5")), QStringLiteral("280"));
}

void TestSimPivot::pivotChartOnASheetOfItsOwn()
{
    // 数据透视图: a chart sheet before the report's, charting the items without 总计.
    Editor e = salesBook();
    must(e, QStringLiteral("pivot A1:E7 row=A data=D chart=1"));
    QCOMPARE(e.book().sheetCount(), 5);
    QCOMPARE(e.book().current().name, QStringLiteral("Chart1"));
    QVERIFY(e.book().current().chartSheet);
    QCOMPARE(e.book().sheet(1).name, QStringLiteral("Sheet4"));
    const QString chart = e.book().facts().value(QStringLiteral("chart 1 1"));
    QVERIFY2(chart.contains(QStringLiteral("range=A4:B7")) && chart.endsWith(QStringLiteral(";source=2")), qPrintable(chart));
}

void TestSimPivot::refused_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("why");
    QTest::newRow("a field outside the list") << "pivot A1:C7 row=A data=D" << "数据区域内";
    QTest::newRow("one field on two areas") << "pivot A1:E7 row=A col=A data=D" << "只能放在";
    QTest::newRow("an unknown summary") << "pivot A1:E7 row=A data=D:median" << "data=D:median";
    QTest::newRow("an empty data setting") << "pivot A1:E7 row=A data=" << "data=";
    QTest::newRow("a sheet that is not there") << "pivot A1:E7 row=A data=D at=Sheet9!A1" << "位置";
    QTest::newRow("over its own list") << "pivot A1:E7 row=A data=D at=Sheet1!C3" << "源数据区域";
    QTest::newRow("past the sheet's last row") << "pivot A1:E7 row=A data=D at=Sheet2!A65534" << "范围";
    QTest::newRow("a list without data rows") << "pivot A1:E1 row=A data=D" << "A1:E1";
}

void TestSimPivot::refused()
{
    QFETCH(QString, step);
    QFETCH(QString, why);
    Editor e = salesBook();
    const auto before = e.book().facts();
    QString error;
    QVERIFY(!e.run(step, &error));
    QVERIFY2(error.contains(why), qPrintable(error));
    QCOMPARE(e.book().facts(), before);
    // A second report over the first is refused too.
    must(e, QStringLiteral("pivot A1:E7 row=A data=D at=Sheet2!A1"));
    QVERIFY(!e.run(QStringLiteral("pivot A1:E7 row=B data=E at=Sheet2!B4"), &error));
    QVERIFY2(error.contains(QStringLiteral("重叠")), qPrintable(error));
}

void TestSimPivot::emptyReport()
{
    // 完成 without 布局: a report with no fields, on a new sheet at A3, taking A3:C20's room.
    Editor e = salesBook();
    must(e, QStringLiteral("pivot A1:E7"));
    QCOMPARE(e.book().current().name, QStringLiteral("Sheet4"));
    QCOMPARE(e.book().facts().value(QStringLiteral("pivot 1 1")), QStringLiteral("source=Sheet1!A1:E7;at=A3"));
    const PivotTable &p = e.book().current().pivots.front();
    QCOMPARE(p.end, (CellRef{19, 2}));
    QCOMPARE(e.book().current().selection.first, (CellRef{2, 0})); // the corner selected
    QVERIFY(e.book().current().cells.usedCells().empty());
    // Another report may not go into that room.
    must(e, QStringLiteral("activate Sheet1"));
    QString error;
    QVERIFY(!e.run(QStringLiteral("pivot A1:E7 row=A data=D at=Sheet4!C20"), &error));
    QVERIFY2(error.contains(QStringLiteral("重叠")), qPrintable(error));
}

void TestSimPivot::fieldsDropped_data()
{
    QTest::addColumn<QStringList>("steps"); // after "pivot A1:E7" (the empty report on Sheet4 at A3)
    QTest::addColumn<QString>("fact");
    QTest::addColumn<QStringList>("cells"); // on the report's sheet
    QTest::newRow("row then data: the same report as the wizard's")
        << QStringList{"pivotfield A3 A row", "pivotfield A4 D data"} << "source=Sheet1!A1:E7;row=A;data=D:sum;at=A3"
        << QStringList{"A3=求和项:销售额", "A4=地区", "A5=北京", "B5=180", "A8=总计", "B8=580"};
    QTest::newRow("a row field alone lists its items without figures")
        << QStringList{"pivotfield B10 A row"} << "source=Sheet1!A1:E7;row=A;at=A3"
        << QStringList{"A3=", "A4=地区", "B4=", "A5=北京", "B5=", "A7=上海", "A8=总计", "B8="};
    QTest::newRow("a column field alone")
        << QStringList{"pivotfield B3 B col"} << "source=Sheet1!A1:E7;col=B;at=A3" << QStringList{"B3=季度", "B4=二", "C4=一", "D4=总计", "A4="};
    QTest::newRow("a text field on 数据 is counted, a number field summed")
        << QStringList{"pivotfield A3 C data", "pivotfield A3 E data"} << "source=Sheet1!A1:E7;data=C:count,E:sum;at=A3"
        << QStringList{"A4=数据", "B4=汇总", "A5=计数项:产品", "B5=6", "A6=求和项:数量", "B6=21"};
    QTest::newRow("a page field goes above the table, which stays at A3")
        << QStringList{"pivotfield A3 A row", "pivotfield A3 D data", "pivotfield A3 C page"}
        << "source=Sheet1!A1:E7;page=C;row=A;data=D:sum;at=A1"
        << QStringList{"A1=产品", "B1=(全部)", "A2=", "A3=求和项:销售额", "A5=北京"};
    QTest::newRow("a field moved from 行 to 列")
        << QStringList{"pivotfield A3 A row", "pivotfield A3 D data", "pivotfield A4 A col"} << "source=Sheet1!A1:E7;col=A;data=D:sum;at=A3"
        << QStringList{"B3=地区", "B4=北京", "E4=总计", "A5=汇总", "B5=180", "E5=580", "A8="};
    QTest::newRow("dragged off: the row field goes, its lines emptied")
        << QStringList{"pivotfield A3 A row", "pivotfield A3 D data", "pivotfield A4 A off"} << "source=Sheet1!A1:E7;data=D:sum;at=A3"
        << QStringList{"A3=求和项:销售额", "B4=汇总", "A5=汇总", "B5=580", "A6=", "A8=", "B8="};
    QTest::newRow("the data caption dragged off leaves the row field")
        << QStringList{"pivotfield A3 A row", "pivotfield A3 D data", "pivotfield A3 D off"} << "source=Sheet1!A1:E7;row=A;at=A3"
        << QStringList{"A3=", "A4=地区", "A5=北京", "B5="};
    QTest::newRow("a field both on 行 and 数据: off:data takes the data one")
        << QStringList{"pivotfield A3 E row", "pivotfield A3 E data:max", "pivotfield A3 E off:data"}
        << "source=Sheet1!A1:E7;row=E;at=A3" << QStringList{"A4=数量", "A5=1"};
    QTest::newRow("data:func changes a data field's 汇总方式")
        << QStringList{"pivotfield A3 D data", "pivotfield A3 D data:average"} << "source=Sheet1!A1:E7;data=D:average;at=A3"
        << QStringList{"A3=平均值项:销售额", "B5=96.6666666666667"};
    QTest::newRow("the page field taken off again: the table keeps its place")
        << QStringList{"pivotfield A3 C page", "pivotfield A1 C off", "pivotfield A3 A row"} << "source=Sheet1!A1:E7;row=A;at=A3"
        << QStringList{"A1=", "B1=", "A4=地区"};
}

void TestSimPivot::fieldsDropped()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, fact);
    QFETCH(QStringList, cells);
    Editor e = salesBook();
    must(e, QStringLiteral("pivot A1:E7"));
    for (const QString &step : steps)
        must(e, step);
    QCOMPARE(e.book().facts().value(QStringLiteral("pivot 1 1")), fact);
    for (const QString &c : cells) {
        const qsizetype eq = c.indexOf(u'=');
        QVERIFY2(cellOf(e, 1, c.left(eq)) == c.mid(eq + 1), qPrintable(c + QStringLiteral(" but was ") + cellOf(e, 1, c.left(eq))));
    }
    // Each drop is one step back.
    for (qsizetype i = 0; i < steps.size(); ++i)
        e.undo();
    QCOMPARE(e.book().facts().value(QStringLiteral("pivot 1 1")), QStringLiteral("source=Sheet1!A1:E7;at=A3"));
    QVERIFY(e.book().current().cells.usedCells().empty());
}

void TestSimPivot::droppedFieldRefused_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("why");
    QTest::newRow("outside every report") << "pivotfield H30 A row" << "数据透视表";
    QTest::newRow("a column outside the list") << "pivotfield A3 F row" << "源数据区域";
    QTest::newRow("an unknown area") << "pivotfield A3 A side" << "side";
    QTest::newRow("an unknown summary") << "pivotfield A3 D data:median" << "data:median";
    QTest::newRow("off a field the report does not have") << "pivotfield A3 B off" << "off";
    QTest::newRow("off:data of a field only on 行") << "pivotfield A3 A off:data" << "off:data";
}

void TestSimPivot::droppedFieldRefused()
{
    QFETCH(QString, step);
    QFETCH(QString, why);
    Editor e = salesBook();
    must(e, QStringLiteral("pivot A1:E7 row=A at=Sheet2!A3"));
    must(e, QStringLiteral("activate Sheet2"));
    const auto before = e.book().facts();
    QString error;
    QVERIFY(!e.run(step, &error));
    QVERIFY2(error.contains(why), qPrintable(error));
    QCOMPARE(e.book().facts(), before);
}

void TestSimPivot::zonesAndButtons()
{
    // The empty report at A3: 页 on A1:B1, 列 along B3:C3, 行 down A4:A20, 数据 B4:C20.
    Editor e = salesBook();
    must(e, QStringLiteral("pivot A1:E7"));
    const struct {
        const char *cell;
        PivotArea area;
    } empty[] = {{"A1", PivotArea::Page}, {"B1", PivotArea::Page}, {"C1", PivotArea::None}, {"A2", PivotArea::None},
                 {"A3", PivotArea::None}, {"B3", PivotArea::Column}, {"C3", PivotArea::Column}, {"A4", PivotArea::Row},
                 {"A20", PivotArea::Row}, {"A21", PivotArea::None}, {"B4", PivotArea::Data}, {"C20", PivotArea::Data},
                 {"D5", PivotArea::None}};
    auto zonesNow = [&] { return pivotZones(e.book().current().pivots.front()); };
    for (const auto &c : empty)
        QVERIFY2(zonesNow().at(parseRange(QString::fromLatin1(c.cell))->first) == c.area, c.cell);
    QVERIFY(pivotButtons(e.book().current().pivots.front()).empty());
    // Laid out: the buttons are the field names and the data caption, where the sheet shows them.
    must(e, QStringLiteral("pivotfield A3 C page"));
    must(e, QStringLiteral("pivotfield A3 A row"));
    must(e, QStringLiteral("pivotfield A3 B col"));
    must(e, QStringLiteral("pivotfield A3 D data"));
    const auto buttons = pivotButtons(e.book().current().pivots.front());
    QStringList seen;
    for (const PivotButton &b : buttons)
        seen << cellName(b.cell) + u'=' + cellOf(e, 1, cellName(b.cell)) + u'@' + QString::number(int(b.area));
    QCOMPARE(seen, (QStringList{"A1=产品@0", "A4=地区@1", "B3=季度@2", "A3=求和项:销售额@3"}));
    const struct {
        const char *cell;
        PivotArea area;
    } full[] = {{"A1", PivotArea::Page}, {"B1", PivotArea::Page}, {"A2", PivotArea::None}, {"C3", PivotArea::Column},
                {"A5", PivotArea::Row}, {"B5", PivotArea::Data}, {"D8", PivotArea::Data}, {"E8", PivotArea::None}};
    for (const auto &c : full)
        QVERIFY2(zonesNow().at(parseRange(QString::fromLatin1(c.cell))->first) == c.area, c.cell);
}

QTEST_GUILESS_MAIN(TestSimPivot)
#include "test_sim_pivot.moc"
