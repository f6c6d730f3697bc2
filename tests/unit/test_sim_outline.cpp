// The outline 分类汇总 leaves beside the rows: its level buttons and the
// -/+ buttons of each group hide and show rows as steps, each undone on its
// own; and SUBTOTAL leaving out the rows a filter hides (101-111: every hidden row).
#include "Outline.h"
#include "Workbook.h"

#include <QTest>

using namespace velmora::formula;

namespace {

// 技术部 rows 2-3 (total 4), 销售部 5-6 (total 7), 市场部 8 (total 9), 总计 10.
Editor subtotalled()
{
    Editor e;
    for (const char *step : {"enter A1 部门", "enter B1 金额", "enter A2 技术部", "enter B2 10", "enter A3 技术部", "enter B3 20",
                             "enter A4 销售部", "enter B4 5", "enter A5 销售部", "enter B5 7", "enter A6 市场部", "enter B6 1",
                             "subtotal A1:B6 group=A func=sum cols=B"}) {
        QString error;
        if (!e.run(QString::fromUtf8(step), &error))
            qFatal("%s: %s", step, qPrintable(error));
    }
    return e;
}

QList<int> hiddenRows(const Editor &e)
{
    QList<int> rows;
    for (int r : e.book().current().hiddenRows)
        rows << r + 1;
    return rows;
}

} // namespace

class TestSimOutline : public QObject {
    Q_OBJECT

private slots:
    void groupsOfTheOutline();
    void buttonsHideAndShow_data();
    void buttonsHideAndShow();
    void refusedPressesChangeNothing();
    void rowsOutsideTheOutlineKeepTheirState();
    void subtotalLeavesOutHiddenRows_data();
    void subtotalLeavesOutHiddenRows();
    void subtotalLayouts_data();
    void subtotalLayouts();
    void removingSubtotalsGivesTheListBack();
    void groupingLines_data();
    void groupingLines();
    void refusedOutlineSteps();
};

void TestSimOutline::groupsOfTheOutline()
{
    const Editor e = subtotalled();
    // Each group total sums its details (level 2); 总计 sums everything above it (level 1).
    const std::vector<OutlineGroup> expected{{1, 2, 3, 2}, {4, 5, 6, 2}, {7, 7, 8, 2}, {1, 8, 9, 1}};
    QCOMPARE(outlineGroups(e.book().current().rowLevels), expected);
    QCOMPARE(groupAbove(e.book().current().rowLevels, 9), std::optional<OutlineGroup>(OutlineGroup{1, 8, 9, 1}));
    QVERIFY(!groupAbove(e.book().current().rowLevels, 2));
    QVERIFY(outlineGroups({}).empty());
}

void TestSimOutline::buttonsHideAndShow_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<int>>("hidden"); // 1-based rows

    QTest::newRow("level 1: the grand total alone") << QStringList{"outlinelevel 1"} << QList<int>{2, 3, 4, 5, 6, 7, 8, 9};
    QTest::newRow("level 2: the group totals") << QStringList{"outlinelevel 2"} << QList<int>{2, 3, 5, 6, 8};
    QTest::newRow("level 3 after 1: everything") << QStringList{"outlinelevel 1", "outlinelevel 3"} << QList<int>{};
    QTest::newRow("- beside a group total") << QStringList{"hidedetail 4"} << QList<int>{2, 3};
    QTest::newRow("- then + gives it back") << QStringList{"hidedetail 7", "showdetail 7"} << QList<int>{};
    QTest::newRow("+ on the grand total after level 1: details stay folded")
        << QStringList{"outlinelevel 1", "showdetail 10"} << QList<int>{2, 3, 5, 6, 8};
    QTest::newRow("+ on a group after level 2") << QStringList{"outlinelevel 2", "showdetail 7"} << QList<int>{2, 3, 8};
    QTest::newRow("- on the grand total folds all") << QStringList{"hidedetail 10"} << QList<int>{2, 3, 4, 5, 6, 7, 8, 9};
}

void TestSimOutline::buttonsHideAndShow()
{
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, hidden);
    Editor e = subtotalled();
    const auto before = e.book().facts();
    for (const QString &step : steps) {
        QString error;
        QVERIFY2(e.run(step, &error), qPrintable(step + QLatin1Char(' ') + error));
    }
    QCOMPARE(hiddenRows(e), hidden);
    // They are row facts like 隐藏's, and each press is undone on its own.
    for (int row : hidden)
        QCOMPARE(e.book().facts().value(QStringLiteral("row 1 %1 hidden").arg(row)), QStringLiteral("1"));
    for (qsizetype i = 0; i < steps.size(); ++i)
        QVERIFY(e.undo());
    QCOMPARE(e.book().facts(), before);
}

void TestSimOutline::refusedPressesChangeNothing()
{
    Editor e = subtotalled();
    const auto before = e.book().facts();
    for (const char *step : {"outlinelevel 0", "outlinelevel 4", "outlinelevel x", "showdetail 2", "hidedetail 1",
                             "hidedetail 12", "hidedetail 4:5", "hidedetail"}) {
        QString error;
        QVERIFY2(!e.run(QString::fromUtf8(step), &error), step);
        QVERIFY(!error.isEmpty());
        QCOMPARE(e.book().facts(), before);
    }
    // Without an outline there are no level buttons at all.
    Editor plain;
    QVERIFY(!plain.run(QStringLiteral("outlinelevel 1")));
}

void TestSimOutline::rowsOutsideTheOutlineKeepTheirState()
{
    Editor e = subtotalled();
    QVERIFY(e.run(QStringLiteral("hiderows 12")));
    QVERIFY(e.run(QStringLiteral("outlinelevel 1")));
    QVERIFY(e.run(QStringLiteral("outlinelevel 3")));
    QCOMPARE(hiddenRows(e), QList<int>{12});
}

void TestSimOutline::subtotalLeavesOutHiddenRows_data()
{
    // B2:B6 hold 10 20 5 7 1 (技术部 技术部 销售部 销售部 市场部); D1.. the formulas.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<double>("value");

    const QStringList none;
    const QStringList byHand{"hiderows 2:3"};
    const QStringList filtered{"autofilter A1:B6", "filter A 销售部"};
    const QStringList advanced{"enter G1 部门", "enter G2 技术部", "advancedfilter A1:B6 G1:G2"};
    QTest::newRow("nothing hidden") << none << "=SUBTOTAL(9,B2:B6)" << 43.0;
    QTest::newRow("9 counts rows hidden by hand") << byHand << "=SUBTOTAL(9,B2:B6)" << 43.0;
    QTest::newRow("109 leaves them out") << byHand << "=SUBTOTAL(109,B2:B6)" << 13.0;
    QTest::newRow("2 counts numbers hidden by hand") << byHand << "=SUBTOTAL(2,B2:B6)" << 5.0;
    QTest::newRow("102 leaves them out") << byHand << "=SUBTOTAL(102,B2:B6)" << 3.0;
    QTest::newRow("9 leaves out filtered rows") << filtered << "=SUBTOTAL(9,B2:B6)" << 12.0;
    QTest::newRow("109 too") << filtered << "=SUBTOTAL(109,B2:B6)" << 12.0;
    QTest::newRow("1 averages what the filter shows") << filtered << "=SUBTOTAL(1,B2:B6)" << 6.0;
    QTest::newRow("4 the largest shown") << filtered << "=SUBTOTAL(4,B2:B6)" << 7.0;
    QTest::newRow("an advanced filter in place") << advanced << "=SUBTOTAL(9,B2:B6)" << 30.0;
    QTest::newRow("hidden and shown again") << QStringList{"hiderows 2:3", "unhiderows 2:3"} << "=SUBTOTAL(109,B2:B6)" << 43.0;
    QTest::newRow("filtered and shown again") << (filtered + QStringList{"filter A"}) << "=SUBTOTAL(9,B2:B6)" << 43.0;
    const QStringList level2{"subtotal A1:B6 group=A func=sum cols=B", "outlinelevel 2"};
    QTest::newRow("9 counts rows the outline hides") << level2 << "=SUBTOTAL(9,B2:B3)" << 30.0;
    QTest::newRow("109 leaves them out") << level2 << "=SUBTOTAL(109,B2:B3)" << 0.0;
    QTest::newRow("SUM sees every row") << filtered << "=SUM(B2:B6)" << 43.0;
}

void TestSimOutline::subtotalLeavesOutHiddenRows()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, formula);
    QFETCH(double, value);
    Editor e;
    for (const char *step : {"enter A1 部门", "enter B1 金额", "enter A2 技术部", "enter B2 10", "enter A3 技术部", "enter B3 20",
                             "enter A4 销售部", "enter B4 5", "enter A5 销售部", "enter B5 7", "enter A6 市场部", "enter B6 1"})
        QVERIFY(e.run(QString::fromUtf8(step)));
    // The formula is there first: hiding rows must reach its value.
    QVERIFY(e.run(QStringLiteral("enter K1 ") + formula));
    QVERIFY(e.book().current().cells.value(CellRef{0, 10}).isNumber());
    for (const QString &step : steps) {
        QString error;
        QVERIFY2(e.run(step, &error), qPrintable(step + QLatin1Char(' ') + error));
    }
    QCOMPARE(e.book().current().cells.value(CellRef{0, 10}).toDouble(), value);
}

namespace {

// 部门, 性别, 金额: 技术部 男 10, 技术部 女 20, 销售部 男 5, 销售部 男 7.
const QStringList kThreeColumns{"enter A1 部门", "enter B1 性别", "enter C1 金额", "enter A2 技术部", "enter B2 男", "enter C2 10",
                                "enter A3 技术部", "enter B3 女", "enter C3 20", "enter A4 销售部", "enter B4 男", "enter C4 5",
                                "enter A5 销售部", "enter B5 男", "enter C5 7"};
const QStringList kTwoColumns{"enter A1 部门", "enter B1 金额", "enter A2 技术部", "enter B2 10", "enter A3 技术部", "enter B3 20",
                              "enter A4 销售部", "enter B4 5", "enter A5 销售部", "enter B5 7", "enter A6 市场部", "enter B6 1"};

Editor run(const QStringList &steps)
{
    Editor e;
    for (const QString &step : steps) {
        QString error;
        if (!e.run(step, &error))
            qFatal("%s: %s", qPrintable(step), qPrintable(error));
    }
    return e;
}

// "B7" -> what the cell holds and shows: "=SUBTOTAL(1,C2:C2)|10" or "男 汇总".
QString cellText(const Editor &e, const QString &cell)
{
    const CellRef at = *parseCellRef(cell);
    const Sheet &s = e.book().current().cells;
    const QString input = s.input(at);
    return s.isFormula(at) ? input + u'|' + s.value(at).display() : input;
}

} // namespace

void TestSimOutline::subtotalLayouts_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("cells");    // "B3=text" as cellText gives it
    QTest::addColumn<QStringList>("outline");  // "outline 1 2:2=3" facts, all of them
    QTest::addColumn<QList<int>>("breaks");    // 1-based rows with a page break above

    const QString first = QStringLiteral("subtotal A1:C5 group=A func=sum cols=C");
    // 替换 off: the 性别 runs are taken inside each 部门, their averages one level deeper,
    // and a second 总计 for the new function below the first.
    QTest::newRow("nested: 替换当前分类汇总 off")
        << (kThreeColumns + QStringList{first, "subtotal A1:C8 group=B func=average cols=C replace=0"})
        << QStringList{"B3=男 汇总", "C3==SUBTOTAL(1,C2:C2)|10", "B5=女 汇总", "C5==SUBTOTAL(1,C4:C4)|20", "A6=技术部 汇总",
                       "C6==SUBTOTAL(9,C2:C4)|30", "B9=男 汇总", "C9==SUBTOTAL(1,C7:C8)|6", "A10=销售部 汇总",
                       "C10==SUBTOTAL(9,C7:C8)|12", "A11=总计", "C11==SUBTOTAL(9,C2:C10)|42", "B12=总计",
                       "C12==SUBTOTAL(1,C2:C11)|10.5", "A13="}
        << QStringList{"outline 1 2:2=3", "outline 1 3:3=2", "outline 1 4:4=3", "outline 1 5:5=2", "outline 1 6:6=1",
                       "outline 1 7:8=3", "outline 1 9:9=2", "outline 1 10:10=1"}
        << QList<int>{};
    // 替换 on (the default): the first totals go before the new ones are made.
    QTest::newRow("replaced: one set of totals")
        << (kThreeColumns + QStringList{first, "subtotal A1:C8 group=A func=max cols=C"})
        << QStringList{"A4=技术部 汇总", "C4==SUBTOTAL(4,C2:C3)|20", "A7=销售部 汇总", "C7==SUBTOTAL(4,C5:C6)|7",
                       "A8=总计", "C8==SUBTOTAL(4,C2:C7)|20", "A9="}
        << QStringList{"outline 1 2:3=2", "outline 1 4:4=1", "outline 1 5:6=2", "outline 1 7:7=1"} << QList<int>{};
    // 汇总结果显示在数据下方 off: each total above its group, 总计 above all.
    QTest::newRow("totals above the data")
        << (kTwoColumns + QStringList{"subtotal A1:B6 group=A func=sum cols=B below=0"})
        << QStringList{"A2=总计", "B2==SUBTOTAL(9,B3:B10)|43", "A3=技术部 汇总", "B3==SUBTOTAL(9,B4:B5)|30", "A4=技术部",
                       "A6=销售部 汇总", "B6==SUBTOTAL(9,B7:B8)|12", "A9=市场部 汇总", "B9==SUBTOTAL(9,B10:B10)|1",
                       "A10=市场部", "A11="}
        << QStringList{"outline 1 3:3=1", "outline 1 4:5=2", "outline 1 6:6=1", "outline 1 7:8=2", "outline 1 9:9=1",
                       "outline 1 10:10=2", "outline 1 settings=below=0 right=1"}
        << QList<int>{};
    // 每组数据分页: a break under each group's total, none before 总计.
    QTest::newRow("page breaks after each group")
        << (kTwoColumns + QStringList{"subtotal A1:B6 group=A func=sum cols=B pagebreaks=1"})
        << QStringList{"A4=技术部 汇总", "A7=销售部 汇总", "A9=市场部 汇总", "A10=总计"}
        << QStringList{"outline 1 2:3=2", "outline 1 4:4=1", "outline 1 5:6=2", "outline 1 7:7=1", "outline 1 8:8=2",
                       "outline 1 9:9=1"}
        << QList<int>{5, 8};
    QTest::newRow("page breaks with totals above")
        << (kTwoColumns + QStringList{"subtotal A1:B6 group=A func=sum cols=B pagebreaks=1 below=0"})
        << QStringList{"A2=总计", "A3=技术部 汇总"}
        << QStringList{"outline 1 3:3=1", "outline 1 4:5=2", "outline 1 6:6=1", "outline 1 7:8=2", "outline 1 9:9=1",
                       "outline 1 10:10=2", "outline 1 settings=below=0 right=1"}
        << QList<int>{6, 9};
    // Two 汇总项 at once.
    QTest::newRow("two items")
        << (kThreeColumns + QStringList{"enter D1 数量", "enter D2 1", "enter D3 2", "enter D4 3", "enter D5 4",
                                        "subtotal A1:D5 group=A func=sum cols=C,D"})
        << QStringList{"C4==SUBTOTAL(9,C2:C3)|30", "D4==SUBTOTAL(9,D2:D3)|3", "D8==SUBTOTAL(9,D2:D7)|10", "B4="}
        << QStringList{"outline 1 2:3=2", "outline 1 4:4=1", "outline 1 5:6=2", "outline 1 7:7=1"} << QList<int>{};
}

void TestSimOutline::subtotalLayouts()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, cells);
    QFETCH(QStringList, outline);
    QFETCH(QList<int>, breaks);
    const Editor e = run(steps);
    for (const QString &c : cells)
        QCOMPARE(c.section(u'=', 0, 0) + u'=' + cellText(e, c.section(u'=', 0, 0)), c);
    QStringList facts;
    const auto all = e.book().facts();
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (it.key().startsWith(QLatin1String("outline ")))
            facts << it.key() + u'=' + it.value();
    }
    QStringList expected = outline;
    std::sort(facts.begin(), facts.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(facts, expected);
    QList<int> got;
    for (int row : e.book().current().page.breaks)
        got << row + 1;
    QCOMPARE(got, breaks);
}

void TestSimOutline::removingSubtotalsGivesTheListBack()
{
    // 全部删除 after nesting, with rows folded by a level button: the list as typed, all shown.
    Editor e = run(kThreeColumns);
    const auto typed = e.book().facts();
    for (const char *step : {"subtotal A1:C5 group=A func=sum cols=C pagebreaks=1",
                             "subtotal A1:C8 group=B func=count cols=C replace=0", "outlinelevel 2",
                             "subtotal A1:C12 off"}) {
        QString error;
        QVERIFY2(e.run(QString::fromUtf8(step), &error), qPrintable(error));
    }
    QCOMPARE(e.book().facts(), typed);
    QVERIFY(e.book().current().page.breaks.empty());
}

void TestSimOutline::groupingLines_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("outline"); // every outline fact
    QTest::addColumn<QStringList>("hidden");  // "row 3", "col B"

    const QStringList grouped{"outlinegroup 2:4"};
    QTest::newRow("组合 rows") << grouped << QStringList{"outline 1 2:4=1"} << QStringList{};
    QTest::newRow("a group inside a group")
        << QStringList{"outlinegroup 2:4", "outlinegroup 3:3"} << QStringList{"outline 1 2:2=1", "outline 1 3:3=2", "outline 1 4:4=1"}
        << QStringList{};
    QTest::newRow("取消组合 of part of a group")
        << QStringList{"outlinegroup 2:4", "outlineungroup 3:3"} << QStringList{"outline 1 2:2=1", "outline 1 4:4=1"}
        << QStringList{};
    QTest::newRow("隐藏明细数据 under the group (its summary row below)")
        << QStringList{"outlinegroup 2:3", "hidedetail 4"} << QStringList{"outline 1 2:3=1"} << QStringList{"row 2", "row 3"};
    QTest::newRow("summary rows above: the button is on the row above")
        << QStringList{"outlinesettings below=0", "outlinegroup 3:4", "hidedetail 2"}
        << QStringList{"outline 1 3:4=1", "outline 1 settings=below=0 right=1"} << QStringList{"row 3", "row 4"};
    QTest::newRow("columns: level button 1 folds them")
        << QStringList{"outlinegroup B:C", "outlinelevel cols 1"} << QStringList{"outline 1 B:C=1"} << QStringList{"col B", "col C"};
    QTest::newRow("columns: - then + beside the summary column")
        << QStringList{"outlinegroup B:C", "hidedetail D", "showdetail D"} << QStringList{"outline 1 B:C=1"} << QStringList{};
    QTest::newRow("取消组合 shows the lines its group had folded")
        << QStringList{"outlinegroup B:C", "hidedetail D", "outlineungroup B:C"} << QStringList{} << QStringList{};
    QTest::newRow("清除分级显示 leaves folded rows hidden")
        << QStringList{"outlinegroup 2:3", "outlinegroup B:C", "hidedetail 4", "clearoutline"} << QStringList{}
        << QStringList{"row 2", "row 3"};
    // 自动建立分级显示 from the totals: B5 and B8 sum the rows above them, B9 the two totals,
    // E10 the cells left of it.
    QTest::newRow("自动建立分级显示")
        << QStringList{"enter B2 1", "enter B3 2", "enter B4 3", "enter B5 =SUM(B2:B4)", "enter B6 4", "enter B7 5",
                       "enter B8 =SUM(B6:B7)", "enter B9 =B5+B8", "enter C10 1", "enter D10 2", "enter E10 =SUM(C10:D10)",
                       "autooutline"}
        << QStringList{"outline 1 2:4=2", "outline 1 5:5=1", "outline 1 6:7=2", "outline 1 8:8=1", "outline 1 C:D=1"}
        << QStringList{};
    QTest::newRow("自动建立分级显示 with totals above")
        << QStringList{"enter B2 =SUM(B3:B4)", "enter B3 1", "enter B4 2", "autooutline"}
        << QStringList{"outline 1 3:4=1", "outline 1 settings=below=0 right=1"} << QStringList{};
}

void TestSimOutline::groupingLines()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, outline);
    QFETCH(QStringList, hidden);
    Editor e;
    const auto before = e.book().facts();
    for (const QString &step : steps) {
        QString error;
        QVERIFY2(e.run(step, &error), qPrintable(step + u' ' + error));
    }
    QStringList facts, folded;
    const auto all = e.book().facts();
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (it.key().startsWith(QLatin1String("outline ")))
            facts << it.key() + u'=' + it.value();
    }
    for (int row : e.book().current().hiddenRows)
        folded << QStringLiteral("row %1").arg(row + 1);
    for (int c : e.book().current().hiddenColumns)
        folded << QStringLiteral("col %1").arg(columnName(c));
    QStringList expected = outline;
    std::sort(facts.begin(), facts.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(facts, expected);
    QCOMPARE(folded, hidden);
}

void TestSimOutline::refusedOutlineSteps()
{
    Editor e = run(kTwoColumns);
    QVERIFY(e.run(QStringLiteral("outlinegroup 2:3")));
    const auto before = e.book().facts();
    for (const char *step : {"outlineungroup 5:6", "outlineungroup E:F", "outlinegroup 3:x", "outlinegroup 0", "autooutline",
                             "outlinelevel cols 1", "hidedetail C", "outlinesettings below=2", "outlinesettings",
                             "subtotal A1:B6 group=A func=sum cols=B replace=2", "subtotal A1:B6 group=A func=sum cols=A"}) {
        QString error;
        QVERIFY2(!e.run(QString::fromUtf8(step), &error), step);
        QVERIFY(!error.isEmpty());
        QCOMPARE(e.book().facts(), before);
    }
    // Seven levels deep at most.
    Editor deep;
    for (int i = 0; i < kOutlineDeepest; ++i)
        QVERIFY(deep.run(QStringLiteral("outlinegroup 2:2")));
    QVERIFY(!deep.run(QStringLiteral("outlinegroup 2:2")));
}

QTEST_APPLESS_MAIN(TestSimOutline)
#include "test_sim_outline.moc"
