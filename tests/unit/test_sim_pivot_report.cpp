// A 数据透视表 report after it is made: 选项 (名称, 行总计, 列总计), 隐藏明细数据 /
// 显示明细数据, 计算字段, 设置报告格式, 选定, the 向导's 布局 again, 数据透视图
// and what a protected sheet lets through.
#include "Protection.h"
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

QString cellOf(const Editor &e, const QString &cell)
{
    return e.book().facts().value(QStringLiteral("cell 1!%1").arg(cell));
}

// "A5=北京" for each; "B6=" an empty cell.
void expectCells(const Editor &e, const QStringList &cells)
{
    for (const QString &c : cells) {
        const qsizetype eq = c.indexOf(u'=');
        QVERIFY2(cellOf(e, c.left(eq)) == c.mid(eq + 1), qPrintable(c + QStringLiteral(" but was ") + cellOf(e, c.left(eq))));
    }
}

} // namespace

class TestSimPivotReport : public QObject {
    Q_OBJECT

private slots:
    void settings_data();
    void settings();
    void refused_data();
    void refused();
    void styleLeavesWithTheReport();
    void selectionParts();
    void chartFollowsTheTotals();
    void protectedSheet_data();
    void protectedSheet();
};

void TestSimPivotReport::settings_data()
{
    QTest::addColumn<QString>("report"); // made on Sheet4 at A3
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("fact");
    QTest::addColumn<QStringList>("cells");
    const QString cross = QStringLiteral("pivot A1:E7 row=A col=B data=D");
    const QString nested = QStringLiteral("pivot A1:E7 row=A,C data=D");
    QTest::newRow("行总计 off: no 总计 column, its old cells emptied")
        << cross << QStringList{"pivotoptions A3 rowtotals=0"} << "source=Sheet1!A1:E7;row=A;col=B;data=D:sum;at=A3;rowtotals=0"
        << QStringList{"B4=二", "C4=一", "D4=", "D5=", "D8=", "A8=总计", "B8=250", "C8=330"};
    QTest::newRow("列总计 off: no 总计 line")
        << cross << QStringList{"pivotoptions A3 coltotals=0"} << "source=Sheet1!A1:E7;row=A;col=B;data=D:sum;at=A3;coltotals=0"
        << QStringList{"D4=总计", "D7=320", "A7=上海", "A8=", "B8=", "D8="};
    QTest::newRow("both off, then back on")
        << cross << QStringList{"pivotoptions A3 rowtotals=0 coltotals=0", "pivotoptions A3 rowtotals=1 coltotals=1"}
        << "source=Sheet1!A1:E7;row=A;col=B;data=D:sum;at=A3" << QStringList{"D4=总计", "A8=总计", "D8=580"};
    QTest::newRow("the wizard's 选项 on the pivot step itself")
        << "pivot A1:E7 row=A data=D name=销售汇总 coltotals=0" << QStringList{}
        << "source=Sheet1!A1:E7;row=A;data=D:sum;at=A3;name=销售汇总;coltotals=0" << QStringList{"A7=上海", "A8=", "B8="};
    QTest::newRow("名称 and the toolbar's toggles")
        << cross << QStringList{"pivotoptions A3 name=季度销售 includehidden=1 alwaysshow=0"}
        << "source=Sheet1!A1:E7;row=A;col=B;data=D:sum;at=A3;name=季度销售;includehidden=1;alwaysshow=0" << QStringList{"D8=580"};
    QTest::newRow("始终显示项目 off: without data fields no items, only the fields' names")
        << "pivot A1:E7" << QStringList{"pivotfield A3 A row", "pivotfield A3 B col", "pivotoptions A3 alwaysshow=0"}
        << "source=Sheet1!A1:E7;row=A;col=B;at=A3;alwaysshow=0" << QStringList{"A4=地区", "B3=季度", "A5=", "B4=", "A8=", "D4="};
    QTest::newRow("始终显示项目 off: a data field brings the items")
        << "pivot A1:E7" << QStringList{"pivotfield A3 A row", "pivotoptions A3 alwaysshow=0", "pivotfield A3 D data"}
        << "source=Sheet1!A1:E7;row=A;data=D:sum;at=A3;alwaysshow=0" << QStringList{"A5=北京", "B5=180"};
    QTest::newRow("隐藏明细数据 on an outer item: one line with its totals")
        << nested << QStringList{"pivotdetail A5 hide"} << "source=Sheet1!A1:E7;row=A,C;data=D:sum;at=A3;collapsed=A:北京"
        << QStringList{"A5=北京", "B5=", "C5=180", "A6=广州", "B6=乙", "C6=80", "A7=广州 汇总", "A8=上海", "B8=甲", "C8=120",
                       "A10=上海 汇总", "A11=总计", "C11=580", "A12=", "A13=", "C13="};
    QTest::newRow("显示明细数据 brings the items back")
        << nested << QStringList{"pivotdetail A5 hide", "pivotdetail A5 show"} << "source=Sheet1!A1:E7;row=A,C;data=D:sum;at=A3"
        << QStringList{"A5=北京", "B5=甲", "C5=150", "B6=乙", "C6=30", "A7=北京 汇总", "C7=180", "A13=总计", "C13=580"};
    QTest::newRow("two items hidden, one after the other")
        << nested << QStringList{"pivotdetail A5 hide", "pivotdetail A8 hide"}
        << "source=Sheet1!A1:E7;row=A,C;data=D:sum;at=A3;collapsed=A:上海|北京"
        << QStringList{"A5=北京", "C5=180", "A6=广州", "B6=乙", "A7=广州 汇总", "A8=上海", "B8=", "C8=320", "A9=总计", "C9=580"};
    QTest::newRow("on the field's button: every item")
        << nested << QStringList{"pivotdetail A4 hide"} << "source=Sheet1!A1:E7;row=A,C;data=D:sum;at=A3;collapsed=A:上海|北京|广州"
        << QStringList{"B4=产品", "A5=北京", "C5=180", "A6=广州", "C6=80", "A7=上海", "C7=320", "A8=总计", "C8=580", "B9="};
    QTest::newRow("a column item hidden")
        << "pivot A1:E7 row=A col=B,C data=E" << QStringList{"pivotdetail B4 hide"}
        << "source=Sheet1!A1:E7;row=A;col=B,C;data=E:sum;at=A3;collapsed=B:二"
        << QStringList{"B4=二", "B5=", "B6=2", "C4=一", "C5=甲", "D5=乙", "E4=一 汇总", "F4=总计", "F6=11"};
    QTest::newRow("计算字段: the formula over the fields' sums, not row by row")
        << "pivot A1:E7 row=A data=D" << QStringList{"pivotcalc A3 单价 =销售额/数量"}
        << "source=Sheet1!A1:E7;row=A;data=D:sum,单价:sum;at=A3;calc=单价:=销售额/数量"
        << QStringList{"B4=数据", "B5=求和项:销售额", "C5=180", "B6=求和项:单价", "C6=16.3636363636364", "C8=20", "C10=53.3333333333333",
                       "A12=求和项:单价汇总", "C12=27.6190476190476"};
    QTest::newRow("计算字段 changed, then on 数据 alone")
        << "pivot A1:E7 row=A data=D" << QStringList{"pivotcalc A3 提成 =销售额*0.1", "pivotcalc A3 提成 =销售额*0.2", "pivotlayout A3 row=A data=提成:sum"}
        << "source=Sheet1!A1:E7;row=A;data=提成:sum;at=A3;calc=提成:=销售额*0.2"
        << QStringList{"A3=求和项:提成", "B5=36", "B6=16", "B7=64", "B8=116"};
    QTest::newRow("计算字段 deleted: off 数据 too")
        << "pivot A1:E7 row=A data=D" << QStringList{"pivotcalc A3 提成 =销售额*0.1", "pivotcalc A3 提成 off"}
        << "source=Sheet1!A1:E7;row=A;data=D:sum;at=A3" << QStringList{"A3=求和项:销售额", "B5=180", "A9=", "C5="};
    QTest::newRow("计算字段's caption dragged off the report")
        << "pivot A1:E7 row=A" << QStringList{"pivotcalc A3 提成 =销售额*0.1", "pivotfield A3 提成 off"}
        << "source=Sheet1!A1:E7;row=A;at=A3;calc=提成:=销售额*0.1" << QStringList{"A3=", "B5="};
    QTest::newRow("the wizard's 布局 again: areas set anew, the table keeps its place")
        << cross << QStringList{"pivotlayout A3 page=A row=C data=E:max"} << "source=Sheet1!A1:E7;page=A;row=C;data=E:max;at=A1"
        << QStringList{"A1=地区", "B1=(全部)", "A3=最大值项:数量", "A4=产品", "A5=甲", "B5=3", "A6=乙", "B6=6", "A7=总计", "B7=6",
                       "C4=", "D8="};
}

void TestSimPivotReport::settings()
{
    QFETCH(QString, report);
    QFETCH(QStringList, steps);
    QFETCH(QString, fact);
    QFETCH(QStringList, cells);
    Editor e = salesBook();
    must(e, report);
    const auto made = e.book().facts();
    for (const QString &step : steps)
        must(e, step);
    QCOMPARE(e.book().facts().value(QStringLiteral("pivot 1 1")), fact);
    expectCells(e, cells);
    // Each setting is one step back.
    for (qsizetype i = 0; i < steps.size(); ++i)
        e.undo();
    QCOMPARE(e.book().facts(), made);
}

void TestSimPivotReport::refused_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("why");
    QTest::newRow("outside the report") << "pivotoptions H30 rowtotals=0" << "数据透视表";
    QTest::newRow("an unknown option") << "pivotoptions A3 totals=0" << "totals=0";
    QTest::newRow("an empty name") << "pivotoptions A3 name=" << "名称";
    QTest::newRow("the other report's name") << "pivotoptions A3 name=数据透视表2" << "已存在";
    QTest::newRow("an unknown style") << "pivotformat A3 报表11" << "报表11";
    QTest::newRow("detail of an inner item") << "pivotdetail B5 hide" << "外部";
    QTest::newRow("detail of a figure") << "pivotdetail C5 hide" << "外部";
    QTest::newRow("detail, neither hide nor show") << "pivotdetail A5 fold" << "hide|show";
    QTest::newRow("a calculated field over a name that is no field") << "pivotcalc A3 提成 =销售额*比例" << "名称";
    QTest::newRow("a calculated field over cells") << "pivotcalc A3 提成 =A2*2" << "单元格";
    QTest::newRow("a calculated field named as a list's field") << "pivotcalc A3 数量 =销售额*2" << "字段名";
    QTest::newRow("a calculated field formula that does not read") << "pivotcalc A3 提成 =销售额*(" << "公式";
    QTest::newRow("deleting a calculated field that is not there") << "pivotcalc A3 提成 off" << "提成";
    QTest::newRow("a calculated field onto 行") << "pivotfield A3 单价 row" << "单价";
    QTest::newRow("a calculated field averaged") << "pivotfield A3 单价 data:average" << "单价";
    QTest::newRow("布局 with one field on two areas") << "pivotlayout A3 row=A col=A" << "只能放在";
    QTest::newRow("布局 with a field outside the list") << "pivotlayout A3 row=F" << "数据区域内";
}

void TestSimPivotReport::refused()
{
    QFETCH(QString, step);
    QFETCH(QString, why);
    Editor e = salesBook();
    must(e, QStringLiteral("pivot A1:E7 row=A,C data=D"));
    must(e, QStringLiteral("pivot A1:E7 row=B data=E at=Sheet4!H3"));
    must(e, QStringLiteral("pivotoptions H3 name=数据透视表2"));
    must(e, QStringLiteral("pivotcalc A3 单价 =销售额/数量"));
    const auto before = e.book().facts();
    QString error;
    QVERIFY(!e.run(step, &error));
    QVERIFY2(error.contains(why), qPrintable(error));
    QCOMPARE(e.book().facts(), before);
}

void TestSimPivotReport::styleLeavesWithTheReport()
{
    // 设置报告格式 colours the report's cells; they follow its layout and go with 无.
    Editor e = salesBook();
    must(e, QStringLiteral("pivot A1:E7 row=A,C data=D"));
    must(e, QStringLiteral("format J1 fill=#ff0000"));
    must(e, QStringLiteral("pivotformat A3 报表1"));
    QVERIFY(e.book().facts().value(QStringLiteral("pivot 1 1")).endsWith(QStringLiteral(";format=报表1")));
    const Worksheet &ws = e.book().current();
    auto fmt = [&](const char *cell) { return e.book().current().format(parseRange(QString::fromLatin1(cell))->first); };
    QVERIFY(fmt("A4").bold);                      // the field names
    QVERIFY(!fmt("A7").fill.isEmpty());           // 北京 汇总
    QVERIFY(fmt("A13").bold && !fmt("A13").borderTop.isNone()); // 总计
    QVERIFY(fmt("A14").fill.isEmpty());
    Q_UNUSED(ws);
    // Hiding 北京's detail moves the lines: the look moves with them, nothing left below.
    must(e, QStringLiteral("pivotdetail A5 hide"));
    QVERIFY(fmt("A11").bold && !fmt("A11").borderTop.isNone()); // 总计 now
    QVERIFY(fmt("A13").fill.isEmpty() && !fmt("A13").bold && fmt("A13").borderTop.isNone());
    QVERIFY(!fmt("A7").fill.isEmpty()); // 广州 汇总
    // Two styles look different.
    const QString report1 = fmt("A4").toText();
    must(e, QStringLiteral("pivotformat A3 表3"));
    QVERIFY(fmt("A4").toText() != report1);
    // 无: the cells are plain again, a format beside the report untouched.
    must(e, QStringLiteral("pivotformat A3 无"));
    for (const char *cell : {"A4", "A5", "A7", "A11", "C11"})
        QVERIFY2(fmt(cell).isDefault(), cell);
    QCOMPARE(fmt("J1").fill, QStringLiteral("#ff0000"));
    QVERIFY(e.book().facts().value(QStringLiteral("pivot 1 1")).contains(QStringLiteral(";format=无")));
}

void TestSimPivotReport::selectionParts()
{
    // Report at A3: 地区 down A5:A8, 季度's items on B4:D4, figures B5:D8.
    Editor e = salesBook();
    must(e, QStringLiteral("pivot A1:E7 page=C row=A col=B data=D"));
    const PivotTable &p = e.book().current().pivots.front();
    auto text = [&](PivotPart part) {
        QStringList out;
        for (const auto &[a, b] : pivotSelection(p, part))
            out << cellName(a) + u':' + cellName(b);
        return out.join(u',');
    };
    QCOMPARE(text(PivotPart::Whole), QStringLiteral("A1:D8"));
    QCOMPARE(text(PivotPart::LabelsAndData), QStringLiteral("A3:D8"));
    QCOMPARE(text(PivotPart::Data), QStringLiteral("B5:D8"));
    QCOMPARE(text(PivotPart::Labels), QStringLiteral("A5:A8,B4:D4"));
}

void TestSimPivotReport::chartFollowsTheTotals()
{
    // 数据透视图 of a report without its 总计 line charts every item line.
    Editor e = salesBook();
    must(e, QStringLiteral("pivot A1:E7 row=A col=B data=D"));
    must(e, QStringLiteral("pivotoptions A3 coltotals=0"));
    must(e, QStringLiteral("pivotchart B5"));
    QCOMPARE(e.book().current().name, QStringLiteral("Chart1"));
    QVERIFY(e.book().current().chartSheet);
    QCOMPARE(e.book().sheet(1).name, QStringLiteral("Sheet4"));
    const QString chart = e.book().facts().value(QStringLiteral("chart 1 1"));
    QVERIFY2(chart.contains(QStringLiteral("range=A4:C7")), qPrintable(chart));
    // A second one is Chart2; an empty report gives none.
    must(e, QStringLiteral("activate Sheet4"));
    must(e, QStringLiteral("pivotchart A3"));
    QCOMPARE(e.book().current().name, QStringLiteral("Chart2"));
    must(e, QStringLiteral("activate Sheet1"));
    must(e, QStringLiteral("pivot A1:E7 at=H1"));
    QString error;
    QVERIFY(!e.run(QStringLiteral("pivotchart H3"), &error));
    QVERIFY2(error.contains(QStringLiteral("数据字段")), qPrintable(error));
}

void TestSimPivotReport::protectedSheet_data()
{
    QTest::addColumn<QString>("allow"); // the protect step's allow= ("" the defaults)
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("refused");
    const QString pivot = QStringLiteral("select-locked,select-unlocked,pivot");
    const QStringList steps{"pivotrefresh A3", "pivotfield A3 B col", "pivotoptions A3 rowtotals=0", "pivotformat A3 报表2",
                            "pivotdetail A5 hide", "pivotcalc A3 提成 =销售额*0.1", "pivotlayout A3 row=B data=E"};
    for (const QString &step : steps)
        QTest::newRow(qPrintable(QStringLiteral("protected: ") + step)) << QString() << step << true;
    for (const QString &step : steps) // 使用数据透视表 allowed: all but 刷新数据
        QTest::newRow(qPrintable(QStringLiteral("pivot allowed: ") + step)) << pivot << step << (step == steps.front());
}

void TestSimPivotReport::protectedSheet()
{
    QFETCH(QString, allow);
    QFETCH(QString, step);
    QFETCH(bool, refused);
    Editor e = salesBook();
    must(e, QStringLiteral("pivot A1:E7 row=A,C data=D"));
    must(e, QStringLiteral("protect") + (allow.isEmpty() ? QString() : QStringLiteral(" allow=") + allow));
    const auto before = e.book().facts();
    QString error;
    QCOMPARE(!e.run(step, &error), refused);
    if (refused) {
        QCOMPARE(error, lockedCellMessage());
        QCOMPARE(e.book().facts(), before);
    }
    // The list's sheet protected leaves the report on its own sheet free.
    Editor other = salesBook();
    must(other, QStringLiteral("pivot A1:E7 row=A,C data=D"));
    must(other, QStringLiteral("activate Sheet1"));
    must(other, QStringLiteral("protect"));
    must(other, QStringLiteral("activate Sheet4"));
    QVERIFY2(other.run(step, &error), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestSimPivotReport)
#include "test_sim_pivot_report.moc"
