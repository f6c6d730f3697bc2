// 编辑's completions on the workbook: 查找 with its options and order,
// 全部替换, the fills (向下 … 至同组工作表), 序列 of every type, 选择性粘贴
// with 运算, 跳过空单元 and 转置, 清除→批注, 工作组 and the window's
// view steps (拆分, 任务窗格, 全屏显示) as facts.
#include "Find.h"
#include "Workbook.h"

#include <QTest>

using namespace velmora::formula;

Q_DECLARE_METATYPE(velmora::formula::FindOptions)

namespace {

void run(Editor &e, const QString &step)
{
    QString error;
    if (!e.run(step, &error))
        QFAIL(qPrintable(QStringLiteral("%1: %2").arg(step, error)));
}

Editor withSteps(const QStringList &steps)
{
    Editor e;
    for (const QString &s : steps) {
        QString error;
        if (!e.run(s, &error))
            qFatal("%s: %s", qPrintable(s), qPrintable(error));
    }
    return e;
}

// Sheet1: a small price list with full-width letters and a comment; Sheet2: more of the same.
Editor findFixture()
{
    return withSteps({QStringLiteral("enter A1 Apple"), QStringLiteral("enter B1 apple pie"), QStringLiteral("enter C1 =B2*2"),
                      QStringLiteral("enter A2 ＡＰＰＬＥ"), QStringLiteral("enter B2 12"), QStringLiteral("enter C2 app?"),
                      QStringLiteral("enter A3 pineapple"), QStringLiteral("enter B3 24"), QStringLiteral("comment B3 apple 特价"),
                      QStringLiteral("format B2 bold=1"), QStringLiteral("activate Sheet2"), QStringLiteral("enter B1 Apple"),
                      QStringLiteral("enter A5 apple"), QStringLiteral("activate Sheet1")});
}

QStringList names(const std::vector<FoundCell> &found)
{
    QStringList out;
    for (const FoundCell &f : found)
        out << QStringLiteral("%1!%2").arg(f.sheet + 1).arg(cellName(f.at));
    return out;
}

QStringList inputs(const Editor &e, const QString &range)
{
    const Range r = *parseRange(range);
    QStringList out;
    for (int row = r.first.row; row <= r.last.row; ++row)
        for (int col = r.first.column; col <= r.last.column; ++col)
            out << e.book().current().cells.input(CellRef{row, col});
    return out;
}

} // namespace

class TestSimEditing : public QObject {
    Q_OBJECT

private slots:
    void findWithOptions_data();
    void findWithOptions();
    void findNextVisitsInOrderAndWraps();
    void replaceAllKeepsTheRest();
    void seriesOfEveryType_data();
    void seriesOfEveryType();
    void seriesRefusals_data();
    void seriesRefusals();
    void fillInEachDirection_data();
    void fillInEachDirection();
    void pasteSpecial_data();
    void pasteSpecial();
    void pasteSpecialKeepsWhatItDoesNotPaste();
    void clearCommentsOnlyInTheRange();
    void groupTakesEntriesFormatsAndRows();
    void groupFillsToTheOtherSheets();
    void viewStepsAreFactsNotUndone();
    void stylesAppliedDefinedAndDeleted();
    void fittingSizes_data();
    void fittingSizes();
};

void TestSimEditing::findWithOptions_data()
{
    QTest::addColumn<FindOptions>("options");
    QTest::addColumn<QStringList>("expected");
    auto o = [](const QString &what) {
        FindOptions f;
        f.what = what;
        return f;
    };
    // Case and full/half width ignored by default: ＡＰＰＬＥ is found as apple.
    QTest::newRow("plain") << o(QStringLiteral("apple")) << QStringList{"1!A1", "1!B1", "1!A2", "1!A3"};
    FindOptions c = o(QStringLiteral("Apple"));
    c.matchCase = true;
    QTest::newRow("区分大小写") << c << QStringList{"1!A1"};
    FindOptions w = o(QStringLiteral("apple"));
    w.matchWidth = true;
    QTest::newRow("区分全/半角") << w << QStringList{"1!A1", "1!B1", "1!A3"};
    FindOptions whole = o(QStringLiteral("apple"));
    whole.wholeCell = true;
    QTest::newRow("单元格匹配") << whole << QStringList{"1!A1", "1!A2"};
    FindOptions book = whole;
    book.workbook = true;
    QTest::newRow("工作簿") << book << QStringList{"1!A1", "1!A2", "2!B1", "2!A5"};
    FindOptions byCol = o(QStringLiteral("apple"));
    byCol.byColumns = true;
    QTest::newRow("按列") << byCol << QStringList{"1!A1", "1!A2", "1!A3", "1!B1"};
    // Formulas are searched as written, values as shown.
    QTest::newRow("公式") << o(QStringLiteral("24")) << QStringList{"1!B3"};
    FindOptions values = o(QStringLiteral("24"));
    values.lookIn = QStringLiteral("values");
    QTest::newRow("值") << values << QStringList{"1!C1", "1!B3"};
    FindOptions notes = o(QStringLiteral("特价"));
    notes.lookIn = QStringLiteral("comments");
    QTest::newRow("批注") << notes << QStringList{"1!B3"};
    QTest::newRow("公式 not 批注") << o(QStringLiteral("特价")) << QStringList{};
    // Wildcards, and ~ for a literal one.
    QTest::newRow("*") << o(QStringLiteral("p*e")) << QStringList{"1!A1", "1!B1", "1!A2", "1!A3"};
    FindOptions q = o(QStringLiteral("a?p?"));
    q.wholeCell = true;
    QTest::newRow("?") << q << QStringList{"1!C2"};
    QTest::newRow("~?") << o(QStringLiteral("app~?")) << QStringList{"1!C2"};
    FindOptions bold = o(QString());
    bold.format = QStringLiteral("bold=1");
    QTest::newRow("格式 only") << bold << QStringList{"1!B2"};
    FindOptions boldApple = o(QStringLiteral("apple"));
    boldApple.format = QStringLiteral("bold=1");
    QTest::newRow("格式 and text") << boldApple << QStringList{};
}

void TestSimEditing::findWithOptions()
{
    QFETCH(FindOptions, options);
    QFETCH(QStringList, expected);
    const Editor e = findFixture();
    QCOMPARE(names(findAll(e.book(), options)), expected);
}

void TestSimEditing::findNextVisitsInOrderAndWraps()
{
    const Editor e = findFixture();
    FindOptions o;
    o.what = QStringLiteral("apple");
    o.wholeCell = true;
    o.workbook = true;
    // From A1 on: down the book, then round to the first again.
    QStringList visited;
    FoundCell at{0, CellRef{0, 0}};
    for (int i = 0; i < 5; ++i) {
        const auto next = findNext(e.book(), o, at.sheet, at.at);
        QVERIFY(next);
        at = *next;
        visited << names({at});
    }
    QCOMPARE(visited, (QStringList{"1!A2", "2!B1", "2!A5", "1!A1", "1!A2"}));
    o.what = QStringLiteral("pear");
    QVERIFY(!findNext(e.book(), o, 0, CellRef{0, 0}));
}

void TestSimEditing::replaceAllKeepsTheRest()
{
    Editor e = findFixture();
    run(e, QStringLiteral("replaceall apple 梨 whole=1"));
    QCOMPARE(inputs(e, "A1:A3"), (QStringList{"梨", "梨", "pineapple"}));
    QCOMPARE(inputs(e, "B1:B1"), QStringList{"apple pie"});
    QCOMPARE(e.book().sheet(1).cells.input(CellRef{0, 1}), QStringLiteral("Apple")); // the other sheet untouched
    e = findFixture();
    run(e, QStringLiteral("replaceall APP X matchcase=0 workbook=1"));
    QCOMPARE(inputs(e, "A1:C1"), (QStringList{"Xle", "Xle pie", "=B2*2"}));
    QCOMPARE(e.book().sheet(1).cells.input(CellRef{4, 0}), QStringLiteral("Xle"));
    QString error;
    QVERIFY(!e.run(QStringLiteral("replaceall 不存在 X"), &error));
    QVERIFY(!error.isEmpty());
}

void TestSimEditing::seriesOfEveryType_data()
{
    QTest::addColumn<QStringList>("start");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("等差") << QStringList{"enter A1 3"} << "series A1:A5 cols type=linear step=4" << QStringList{"3", "7", "11", "15", "19"};
    QTest::newRow("等差 终止值") << QStringList{"enter A1 3", "enter A5 x"} << "series A1:A5 cols type=linear step=4 stop=12"
                               << QStringList{"3", "7", "11", "", "x"};
    QTest::newRow("等差 down") << QStringList{"enter A1 10"} << "series A1:A4 cols step=-2.5" << QStringList{"10", "7.5", "5", "2.5"};
    QTest::newRow("等比") << QStringList{"enter A1 2"} << "series A1:A5 cols type=growth step=3" << QStringList{"2", "6", "18", "54", "162"};
    QTest::newRow("等比 终止值") << QStringList{"enter A1 1"} << "series A1:A6 cols type=growth step=2 stop=10"
                               << QStringList{"1", "2", "4", "8", "", ""};
    QTest::newRow("日期 日") << QStringList{"enter A1 2006-1-30"} << "series A1:A3 cols type=date unit=day step=2"
                            << QStringList{"2006-1-30", "2006-2-1", "2006-2-3"};
    // 2006-1-6 is a Friday: the next working days are Monday 9th and Tuesday 10th.
    QTest::newRow("日期 工作日") << QStringList{"enter A1 2006-1-6"} << "series A1:A3 cols type=date unit=weekday"
                              << QStringList{"2006-1-6", "2006-1-9", "2006-1-10"};
    QTest::newRow("日期 月") << QStringList{"enter A1 2006-1-31"} << "series A1:A4 cols type=date unit=month"
                            << QStringList{"2006-1-31", "2006-2-28", "2006-3-31", "2006-4-30"};
    QTest::newRow("日期 年") << QStringList{"enter A1 2008-2-29"} << "series A1:A3 cols type=date unit=year"
                            << QStringList{"2008-2-29", "2009-2-28", "2010-2-28"};
    QTest::newRow("日期 终止值") << QStringList{"enter A1 2006-1-1"} << "series A1:A5 cols type=date unit=day step=7 stop=2006-1-20"
                              << QStringList{"2006-1-1", "2006-1-8", "2006-1-15", "", ""};
    // Rows: each row goes on from its own first cell.
    QTest::newRow("行") << QStringList{"enter A1 1", "enter A2 5"} << "series A1:C2 rows step=10"
                       << QStringList{"1", "11", "21", "5", "15", "25"};
    // 预测趋势 fits the line through 1, 3, 4 (slope 1.5) and replaces them too.
    QTest::newRow("预测趋势 等差") << QStringList{"enter A1 1", "enter A2 3", "enter A3 4"} << "series A1:A5 cols type=linear trend=1"
                                 << QStringList{"1.16666666666667", "2.66666666666667", "4.16666666666667", "5.66666666666667",
                                                "7.16666666666667"};
    QTest::newRow("预测趋势 等比") << QStringList{"enter A1 2", "enter A2 4"} << "series A1:A4 cols type=growth trend=1"
                                 << QStringList{"2", "4", "8", "16"};
    QTest::newRow("自动填充") << QStringList{"enter A1 星期一"} << "series A1:A3 cols type=auto" << QStringList{"星期一", "星期二", "星期三"};
    QTest::newRow("older form") << QStringList{} << "series A1:A3 5 5" << QStringList{"5", "10", "15"};
}

void TestSimEditing::seriesOfEveryType()
{
    QFETCH(QStringList, start);
    QFETCH(QString, step);
    QFETCH(QStringList, expected);
    Editor e = withSteps(start);
    run(e, step);
    const auto r = parseRange(step.section(u' ', 1, 1));
    QStringList got;
    // Read row by row for rows, column by column for columns: the order of the table.
    for (int row = r->first.row; row <= r->last.row; ++row)
        for (int col = r->first.column; col <= r->last.column; ++col)
            got << e.book().current().cells.input(CellRef{row, col});
    QCOMPARE(got, expected);
}

void TestSimEditing::seriesRefusals_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("step") << "series A1:A5 cols step=x";
    QTest::newRow("type") << "series A1:A5 type=geometric";
    QTest::newRow("unit") << "series A1:A5 type=date unit=week";
    QTest::newRow("key") << "series A1:A5 steps=2";
    QTest::newRow("no =") << "series A1:A5 cols 2";
    QTest::newRow("trend of negatives") << "series A1:A5 cols type=growth trend=1";
}

void TestSimEditing::seriesRefusals()
{
    QFETCH(QString, step);
    Editor e = withSteps({QStringLiteral("enter A1 -1"), QStringLiteral("enter A2 2")});
    const auto before = e.book().facts();
    QString error;
    QVERIFY(!e.run(step, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(e.book().facts(), before);
}

void TestSimEditing::fillInEachDirection_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QStringList>("expected");
    // B2 = 10, C2 = =B2*2, B3:C4 empty; B1 = 1, A2 = 7.
    QTest::newRow("向下") << "fillin B2:C4 down" << "B2:C4" << QStringList{"10", "=B2*2", "10", "=B3*2", "10", "=B4*2"};
    QTest::newRow("向下 one row takes the row above") << "fillin B2:B2 down" << "B2:B2" << QStringList{"1"};
    QTest::newRow("向右") << "fillin B2:E2 right" << "B2:E2" << QStringList{"10", "10", "10", "10"};
    QTest::newRow("向上") << "fillin C1:C2 up" << "C1:C2" << QStringList{"=B1*2", "=B2*2"};
    QTest::newRow("向左") << "fillin B2:C2 left" << "B2:C2" << QStringList{"=A2*2", "=B2*2"};
}

void TestSimEditing::fillInEachDirection()
{
    QFETCH(QString, step);
    QFETCH(QString, range);
    QFETCH(QStringList, expected);
    Editor e = withSteps({QStringLiteral("enter B2 10"), QStringLiteral("enter C2 =B2*2"), QStringLiteral("enter B1 1"),
                          QStringLiteral("enter A2 7"), QStringLiteral("format B2 bold=1")});
    run(e, step);
    QCOMPARE(inputs(e, range), expected);
    if (step == QLatin1String("fillin B2:C4 down"))
        QVERIFY(e.book().current().format(CellRef{3, 1}).bold); // formats come along
    QString error;
    QVERIFY(!e.run(QStringLiteral("fillin A1 down"), &error)); // nothing above row 1
    QVERIFY(!e.run(QStringLiteral("fillin A1:A3 sideways"), &error));
}

void TestSimEditing::pasteSpecial_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QStringList>("expected");
    // Source A1:A3 = 2, (blank), =A1*5; target C1:C3 = 10, 20, 30 (C3 bold).
    QTest::newRow("乘") << "pastespecial A1:A3 C1 paste=values op=multiply" << "C1:C3" << QStringList{"20", "0", "300"};
    QTest::newRow("加") << "pastespecial A1:A3 C1 paste=values op=add" << "C1:C3" << QStringList{"12", "20", "40"};
    QTest::newRow("减") << "pastespecial A1:A3 C1 op=subtract" << "C1:C3" << QStringList{"8", "20", "20"};
    QTest::newRow("除") << "pastespecial A1:A3 C1 op=divide" << "C1:C3" << QStringList{"5", "#DIV/0!", "3"};
    QTest::newRow("乘 one cell over a column") << "pastespecial A1 C1:C3 paste=values op=multiply" << "C1:C3"
                                           << QStringList{"20", "40", "60"};
    QTest::newRow("乘 跳过空单元") << "pastespecial A1:A3 C1 paste=values op=multiply skipblanks=1" << "C1:C3"
                                << QStringList{"20", "20", "300"};
    QTest::newRow("数值") << "pastespecial A1:A3 C1 paste=values" << "C1:C3" << QStringList{"2", "", "10"};
    QTest::newRow("跳过空单元") << "pastespecial A1:A3 C1 skipblanks=1" << "C1:C3" << QStringList{"2", "20", "=C1*5"};
    QTest::newRow("公式") << "pastespecial A1:A3 C1 paste=formulas" << "C1:C3" << QStringList{"2", "", "=C1*5"};
    QTest::newRow("转置") << "pastespecial A1:A3 C1 paste=values transpose=1" << "C1:E1" << QStringList{"2", "", "10"};
    QTest::newRow("粘贴链接 block") << "pastespecial A1:A2 E1 link=1" << "E1:E2" << QStringList{"=A1", "=A2"};
    QTest::newRow("粘贴链接 one cell") << "pastespecial A1 E1 link=1" << "E1:E1" << QStringList{"=$A$1"};
    QTest::newRow("from another sheet") << "pastespecial Sheet2!A1:A2 C1 paste=values op=multiply" << "C1:C3"
                                        << QStringList{"30", "80", "30"};
    QTest::newRow("链接 to another sheet") << "pastespecial Sheet2!A1 E1 link=1" << "E1:E1" << QStringList{"='Sheet2'!$A$1"};
}

void TestSimEditing::pasteSpecial()
{
    QFETCH(QString, step);
    QFETCH(QString, range);
    QFETCH(QStringList, expected);
    Editor e = withSteps({QStringLiteral("activate Sheet2"), QStringLiteral("enter A1 3"), QStringLiteral("enter A2 4"),
                          QStringLiteral("activate Sheet1"), QStringLiteral("enter A1 2"), QStringLiteral("enter A3 =A1*5"),
                          QStringLiteral("enter C1 10"), QStringLiteral("enter C2 20"), QStringLiteral("enter C3 30")});
    run(e, step);
    QCOMPARE(inputs(e, range), expected);
}

void TestSimEditing::pasteSpecialKeepsWhatItDoesNotPaste()
{
    Editor e = withSteps({QStringLiteral("enter A1 2"), QStringLiteral("format A1 bold=1 numfmt=0.00 border=all"),
                          QStringLiteral("comment A1 源"), QStringLiteral("colwidth A 20"), QStringLiteral("enter C1 10"),
                          QStringLiteral("format C1 italic=1"), QStringLiteral("validate A1 type=whole op=> min=0")});
    Editor formats = e;
    run(formats, QStringLiteral("pastespecial A1 C1 paste=formats"));
    QCOMPARE(formats.book().current().cells.input(CellRef{0, 2}), QStringLiteral("10"));
    QCOMPARE(formats.book().current().format(CellRef{0, 2}), e.book().current().format(CellRef{0, 0}));
    Editor numbers = e;
    run(numbers, QStringLiteral("pastespecial A1 C1 paste=valuesnumbers"));
    QCOMPARE(numbers.book().current().format(CellRef{0, 2}).numberFormat, QStringLiteral("0.00"));
    QVERIFY(numbers.book().current().format(CellRef{0, 2}).italic);
    QVERIFY(!numbers.book().current().format(CellRef{0, 2}).bold);
    Editor noBorders = e;
    run(noBorders, QStringLiteral("pastespecial A1 C1 paste=noborders"));
    QVERIFY(noBorders.book().current().format(CellRef{0, 2}).bold);
    QVERIFY(noBorders.book().current().format(CellRef{0, 2}).border.isEmpty());
    Editor notes = e;
    run(notes, QStringLiteral("pastespecial A1 C1 paste=comments"));
    QCOMPARE(notes.book().current().comments.at(CellRef{0, 2}), QStringLiteral("源"));
    QCOMPARE(notes.book().current().cells.input(CellRef{0, 2}), QStringLiteral("10"));
    Editor widths = e;
    run(widths, QStringLiteral("pastespecial A1 C1 paste=widths"));
    QCOMPARE(widths.book().current().columnWidths.at(2), 20);
    QCOMPARE(widths.book().current().cells.input(CellRef{0, 2}), QStringLiteral("10"));
    Editor rules = e;
    run(rules, QStringLiteral("pastespecial A1 C1 paste=validation"));
    QCOMPARE(rules.book().facts().value(QStringLiteral("validation 1!C1")), QStringLiteral("type=whole;op=>;min=0"));
    QString error;
    QVERIFY(!e.run(QStringLiteral("pastespecial A1:B1 IV1"), &error)); // off the sheet
    QVERIFY(!e.run(QStringLiteral("pastespecial A1 C1 op=power"), &error));
}

void TestSimEditing::clearCommentsOnlyInTheRange()
{
    Editor e = withSteps({QStringLiteral("enter A1 1"), QStringLiteral("comment A1 一"), QStringLiteral("comment B2 二"),
                          QStringLiteral("comment D4 四")});
    run(e, QStringLiteral("clearcomments A1:C3"));
    QCOMPARE(e.book().current().comments.size(), size_t(1));
    QVERIFY(e.book().current().comments.count(CellRef{3, 3}));
    QCOMPARE(e.book().current().cells.input(CellRef{0, 0}), QStringLiteral("1"));
}

void TestSimEditing::groupTakesEntriesFormatsAndRows()
{
    Editor e;
    run(e, QStringLiteral("group 1,3"));
    QCOMPARE(e.book().facts().value(QStringLiteral("view group")), QStringLiteral("1,3"));
    run(e, QStringLiteral("enter B2 季度"));
    run(e, QStringLiteral("format B2 bold=1"));
    run(e, QStringLiteral("colwidth B 15"));
    for (int sheet : {0, 2}) {
        QCOMPARE(e.book().sheet(sheet).cells.input(CellRef{1, 1}), QStringLiteral("季度"));
        QVERIFY(e.book().sheet(sheet).format(CellRef{1, 1}).bold);
        QCOMPARE(e.book().sheet(sheet).columnWidths.at(1), 15);
    }
    QVERIFY(e.book().sheet(1).cells.input(CellRef{1, 1}).isEmpty()); // not in the group
    // One undo takes the entry back from every sheet of the group.
    QVERIFY(e.undo());
    QVERIFY(e.undo());
    QVERIFY(e.undo());
    QVERIFY(e.book().sheet(2).cells.input(CellRef{1, 1}).isEmpty());
    run(e, QStringLiteral("group off"));
    run(e, QStringLiteral("enter C3 1"));
    QVERIFY(e.book().sheet(2).cells.input(CellRef{2, 2}).isEmpty());
    QVERIFY(!e.book().facts().contains(QStringLiteral("view group")));
    QString error;
    QVERIFY(!e.run(QStringLiteral("group 2,3"), &error)); // the active sheet must be in it
    QVERIFY(!e.run(QStringLiteral("group 1,9"), &error));
}

void TestSimEditing::groupFillsToTheOtherSheets()
{
    Editor e = withSteps({QStringLiteral("enter A1 标题"), QStringLiteral("format A1 bold=1"), QStringLiteral("activate Sheet2"),
                          QStringLiteral("enter A1 旧"), QStringLiteral("activate Sheet1")});
    QString error;
    QVERIFY(!e.run(QStringLiteral("fillsheets A1 all"), &error)); // no group
    run(e, QStringLiteral("group 1,2"));
    Editor contents = e;
    run(contents, QStringLiteral("fillsheets A1 contents"));
    QCOMPARE(contents.book().sheet(1).cells.input(CellRef{0, 0}), QStringLiteral("标题"));
    QVERIFY(!contents.book().sheet(1).format(CellRef{0, 0}).bold);
    Editor formats = e;
    run(formats, QStringLiteral("fillsheets A1 formats"));
    QCOMPARE(formats.book().sheet(1).cells.input(CellRef{0, 0}), QStringLiteral("旧"));
    QVERIFY(formats.book().sheet(1).format(CellRef{0, 0}).bold);
    run(e, QStringLiteral("fillsheets A1 all"));
    QCOMPARE(e.book().sheet(1).cells.input(CellRef{0, 0}), QStringLiteral("标题"));
    QVERIFY(e.book().sheet(1).format(CellRef{0, 0}).bold);
    QVERIFY(e.book().sheet(2).cells.input(CellRef{0, 0}).isEmpty());
}

void TestSimEditing::viewStepsAreFactsNotUndone()
{
    Editor e;
    run(e, QStringLiteral("enter A1 1"));
    run(e, QStringLiteral("split C4"));
    run(e, QStringLiteral("taskpane clipboard"));
    run(e, QStringLiteral("fullscreen on"));
    const auto facts = e.book().facts();
    QCOMPARE(facts.value(QStringLiteral("view 1 split")), QStringLiteral("C4"));
    QCOMPARE(facts.value(QStringLiteral("view taskpane")), QStringLiteral("clipboard"));
    QCOMPARE(facts.value(QStringLiteral("view fullscreen")), QStringLiteral("1"));
    QCOMPARE(e.undoDepth(), 1); // only the entry
    run(e, QStringLiteral("unsplit"));
    run(e, QStringLiteral("taskpane off"));
    run(e, QStringLiteral("fullscreen off"));
    const auto after = e.book().facts();
    for (const char *key : {"view 1 split", "view taskpane", "view fullscreen"})
        QVERIFY2(!after.contains(QLatin1String(key)), key);
    QString error;
    for (const char *bad : {"split A1", "split IW1", "taskpane 帮助", "fullscreen yes"})
        QVERIFY2(!e.run(QString::fromUtf8(bad), &error), bad);
}

void TestSimEditing::stylesAppliedDefinedAndDeleted()
{
    Editor e = withSteps({QStringLiteral("enter A1 1234.5"), QStringLiteral("format A1 bold=1"), QStringLiteral("enter A2 0.25"),
                          QStringLiteral("format B1 italic=1 fill=#ffff00")});
    // A number style changes the number format alone.
    run(e, QStringLiteral("style A1 货币"));
    QCOMPARE(e.book().current().format(CellRef{0, 0}).numberFormat,
             QStringLiteral("_ \"¥\"* #,##0.00_ ;_ \"¥\"* -#,##0.00_ ;_ \"¥\"* \"-\"??_ ;_ @_ "));
    QVERIFY(e.book().current().format(CellRef{0, 0}).bold);
    run(e, QStringLiteral("style A2 百分比"));
    QCOMPARE(e.book().facts().value(QStringLiteral("format 1!A2")), QStringLiteral("numfmt=0%;style=百分比"));
    // A new style by example of B1, applied to A2:A3; changed, its cells follow.
    run(e, QStringLiteral("definestyle 醒目 italic=1 fill=#ffff00"));
    run(e, QStringLiteral("style A2:A3 醒目"));
    QCOMPARE(e.book().facts().value(QStringLiteral("style 醒目")), QStringLiteral("fill=#ffff00;italic=1"));
    QCOMPARE(e.book().facts().value(QStringLiteral("format 1!A3")), QStringLiteral("fill=#ffff00;italic=1;style=醒目"));
    run(e, QStringLiteral("definestyle 醒目 bold=1 color=#ff0000"));
    QCOMPARE(e.book().facts().value(QStringLiteral("format 1!A2")), QStringLiteral("bold=1;color=#ff0000;style=醒目"));
    QCOMPARE(e.book().facts().value(QStringLiteral("format 1!B1")), QStringLiteral("fill=#ffff00;italic=1")); // not of the style
    // 常规 gives the cell its own default back; a deleted style leaves its cells 常规.
    run(e, QStringLiteral("style A1 常规"));
    QVERIFY(!e.book().facts().contains(QStringLiteral("format 1!A1")));
    run(e, QStringLiteral("deletestyle 醒目"));
    QVERIFY(!e.book().facts().contains(QStringLiteral("format 1!A2")));
    QVERIFY(!e.book().facts().contains(QStringLiteral("style 醒目")));
    QString error;
    QVERIFY(!e.run(QStringLiteral("style A1 无此样式"), &error));
    QVERIFY(!e.run(QStringLiteral("deletestyle 货币"), &error));
    QVERIFY(!e.run(QStringLiteral("definestyle 常规 bold=1"), &error));
    QVERIFY(!e.run(QStringLiteral("definestyle 新 bold=2"), &error));
}

void TestSimEditing::fittingSizes_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("fact");
    QTest::addColumn<QString>("expected");
    QTest::newRow("digits") << QStringList{"enter B2 1234567", "enter B3 12", "autofitcols B"} << "col 1 B width" << "7";
    QTest::newRow("Chinese counts two") << QStringList{"enter B2 销售部汇总", "autofitcols B:C"} << "col 1 B width" << "10";
    QTest::newRow("as shown, formatted") << QStringList{"enter B2 1234", "format B2 numfmt=#,##0.00", "autofitcols B"} << "col 1 B width"
                                         << "8";
    QTest::newRow("a larger font") << QStringList{"enter B2 abcd", "format B2 size=24", "autofitcols B"} << "col 1 B width" << "8";
    QTest::newRow("narrower than it was") << QStringList{"colwidth B 30", "enter B2 ab", "autofitcols B"} << "col 1 B width" << "2";
    QTest::newRow("an empty column keeps its width") << QStringList{"colwidth C 30", "enter B2 ab", "autofitcols B:C"} << "col 1 C width"
                                                     << "30";
    QTest::newRow("merged cells left out") << QStringList{"enter B2 a long title here", "merge B2:D2", "enter B3 x", "autofitcols B"}
                                           << "col 1 B width" << "1";
    QTest::newRow("row: the largest font") << QStringList{"enter A2 x", "format A2 size=20", "autofitrows 2"} << "row 1 2 height" << "25";
    QTest::newRow("row: back to the default") << QStringList{"rowheight 2 40", "enter A2 x", "autofitrows 2:3"} << "row 1 2 height" << "";
    QTest::newRow("standard width") << QStringList{"stdwidth 12"} << "sheet 1 stdwidth" << "12";
}

void TestSimEditing::fittingSizes()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, fact);
    QFETCH(QString, expected);
    Editor e;
    for (const QString &step : steps)
        run(e, step);
    QCOMPARE(e.book().facts().value(fact), expected);
}

QTEST_GUILESS_MAIN(TestSimEditing)
#include "test_sim_editing.moc"
