// 数据→模拟运算表: one- and two-variable tables worked out by the sheet (the
// expected values come from test_sim_datatable.py, apart from the engine),
// worked out again when what they read changes, and kept whole: a step that
// would change a part of one is refused.
#include "DataTable.h"
#include "Workbook.h"

#include <QTest>

using namespace velmora::formula;

namespace {

void runAll(Editor &editor, const QStringList &steps)
{
    for (const QString &step : steps) {
        QString error;
        QVERIFY2(editor.run(step, &error), qPrintable(step + QStringLiteral(": ") + error));
    }
}

double number(const Editor &editor, const char *cell)
{
    const Value v = editor.book().current().cells.value(*parseCellRef(QString::fromLatin1(cell)));
    return v.isNumber() ? v.toDouble() : -1e300;
}

// B1 the rate, B2 the principal, B3 the years, B4 =B2*(1+B1); the column
// table D1:G5 (rates down D, three formulas along row 1), the row table
// C8:F9 (years along row 8, the formula in C9) and the two-variable table
// C12:F16 (the formula in its corner, years along, rates down).
Editor tables()
{
    Editor editor;
    runAll(editor, {"enter B1 0.05", "enter B2 10000", "enter B3 3", "enter B4 =B2*(1+B1)",
                    "enter D2 0.05", "enter D3 0.06", "enter D4 0.07", "enter D5 0.08",
                    "enter E1 =B2*(1+B1)^B3", "enter F1 =B2*B1*3", "enter G1 =B4*2", "datatable D1:G5 col=B1",
                    "enter D8 1", "enter E8 2", "enter F8 3", "enter C9 =B2*(1+B1)^B3", "datatable C8:F9 row=B3",
                    "enter C12 =B2*(1+B1)^B3", "enter D12 1", "enter E12 2", "enter F12 3", "enter C13 0.05",
                    "enter C14 0.06", "enter C15 0.07", "enter C16 0.08", "datatable C12:F16 row=B3 col=B1"});
    return editor;
}

} // namespace

class TestSimDataTable : public QObject {
    Q_OBJECT

private slots:
    void values_data();
    void values();
    void entriesAsTheDialogWritesThem();
    void workedOutAgainWhenInputsChange();
    void aPartIsRefused_data();
    void aPartIsRefused();
    void badTables_data();
    void badTables();
};

void TestSimDataTable::values_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<double>("expected");
    // One variable down a column, three formulas: growth, interest, and one through B4.
    QTest::newRow("column table, growth at 5%") << "E2" << 11576.250000000002;
    QTest::newRow("column table, growth at 6%") << "E3" << 11910.16;
    QTest::newRow("column table, growth at 8%") << "E5" << 12597.12;
    QTest::newRow("column table, interest at 7%") << "F4" << 2100.0000000000005;
    QTest::newRow("column table, through another cell at 6%") << "G3" << 21200.0;
    QTest::newRow("column table, through another cell at 8%") << "G5" << 21600.0;
    // One variable along a row.
    QTest::newRow("row table, 1 year") << "D9" << 10500.0;
    QTest::newRow("row table, 2 years") << "E9" << 11025.0;
    QTest::newRow("row table, 3 years") << "F9" << 11576.250000000002;
    // Two variables.
    QTest::newRow("two variables, 6% for 2 years") << "E14" << 11236.000000000002;
    QTest::newRow("two variables, 7% for 1 year") << "D15" << 10700.0;
    QTest::newRow("two variables, 8% for 3 years") << "F16" << 12597.12;
    QTest::newRow("two variables, 5% for 3 years") << "F13" << 11576.250000000002;
    // The sheet's own cells show their own inputs' values.
    QTest::newRow("the rate's own formula") << "B4" << 10500.0;
    QTest::newRow("the column table's formula") << "E1" << 11576.250000000002;
    QTest::newRow("the row table's formula") << "C9" << 11576.250000000002;
}

void TestSimDataTable::values()
{
    QFETCH(QString, cell);
    QFETCH(double, expected);
    const Editor editor = tables();
    QVERIFY(qFuzzyCompare(number(editor, cell.toLatin1().constData()), expected));
}

void TestSimDataTable::entriesAsTheDialogWritesThem()
{
    const Editor editor = tables();
    const auto facts = editor.book().facts();
    QCOMPARE(facts.value(QStringLiteral("cell 1!E2")), QStringLiteral("{=TABLE(,B1)}"));
    QCOMPARE(facts.value(QStringLiteral("cell 1!G5")), QStringLiteral("{=TABLE(,B1)}"));
    QCOMPARE(facts.value(QStringLiteral("cell 1!D9")), QStringLiteral("{=TABLE(B3,)}"));
    QCOMPARE(facts.value(QStringLiteral("cell 1!F16")), QStringLiteral("{=TABLE(B3,B1)}"));
    // The row and column of the table are the candidate's, untouched.
    QCOMPARE(facts.value(QStringLiteral("cell 1!D2")), QStringLiteral("0.05"));
    QCOMPARE(facts.value(QStringLiteral("cell 1!E1")), QStringLiteral("=B2*(1+B1)^B3"));
    QCOMPARE(dataTables(editor.book().current()),
             (std::vector<Range>{Range{CellRef{1, 4}, CellRef{4, 6}}, Range{CellRef{8, 3}, CellRef{8, 5}},
                                 Range{CellRef{12, 3}, CellRef{15, 5}}}));
}

void TestSimDataTable::workedOutAgainWhenInputsChange()
{
    Editor editor = tables();
    runAll(editor, {"enter D2 0.1"});
    QVERIFY(qFuzzyCompare(number(editor, "E2"), 13310.000000000004));
    runAll(editor, {"enter B2 20000"});
    QVERIFY(qFuzzyCompare(number(editor, "F13"), 23152.500000000004));
    QVERIFY(qFuzzyCompare(number(editor, "E9"), 22050.0));
    // Undone, the values follow.
    QVERIFY(editor.undo());
    QVERIFY(qFuzzyCompare(number(editor, "F13"), 11576.250000000002));
    // A row inserted above moves the tables whole, their input cells with them.
    runAll(editor, {"insertrows 1"});
    QCOMPARE(editor.book().current().cells.input(*parseCellRef(QStringLiteral("E3"))), QStringLiteral("{=TABLE(,B2)}"));
    QVERIFY(qFuzzyCompare(number(editor, "E3"), 13310.000000000004));
    QVERIFY(qFuzzyCompare(number(editor, "F14"), 11576.250000000002));
}

void TestSimDataTable::aPartIsRefused_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("refused");
    QTest::newRow("an entry into a cell of a table") << "enter E3 5" << true;
    QTest::newRow("clearing two of its cells") << "clear E2:E3" << true;
    QTest::newRow("a row inserted through a table") << "insertrows 3" << true;
    QTest::newRow("another table over a part of one") << "datatable D4:F6 col=B3" << true;
    QTest::newRow("the same entry again changes nothing") << "enter E3 {=TABLE(,B1)}" << false;
    QTest::newRow("the whole result block cleared") << "clear E2:G5" << false;
    QTest::newRow("the table with its row and column cleared") << "clearall C12:F16" << false;
    QTest::newRow("rows inserted above all the tables move them whole") << "insertrows 1" << false;
    QTest::newRow("an input value may change") << "enter C14 0.1" << false;
}

void TestSimDataTable::aPartIsRefused()
{
    QFETCH(QString, step);
    QFETCH(bool, refused);
    Editor editor = tables();
    const auto facts = editor.book().facts();
    QString why;
    QCOMPARE(!editor.run(step, &why), refused);
    if (refused) {
        QCOMPARE(why, QStringLiteral("不能更改模拟运算表的某一部分。"));
        QCOMPARE(editor.book().facts(), facts);
    }
}

void TestSimDataTable::badTables_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("error");
    QTest::newRow("no input cell") << "datatable H1:I4" << "输入单元格引用无效";
    QTest::newRow("an input cell inside the table") << "datatable H1:I4 col=H2" << "输入单元格引用无效";
    QTest::newRow("an input cell that is none") << "datatable H1:I4 col=ZZZ1" << "输入单元格引用无效";
    QTest::newRow("a single column") << "datatable H1:H4 col=B1" << "选定区域无效";
    QTest::newRow("an unknown word") << "datatable H1:I4 cell=B1" << "未知的参数";
}

void TestSimDataTable::badTables()
{
    QFETCH(QString, step);
    QFETCH(QString, error);
    Editor editor = tables();
    QString why;
    QVERIFY(!editor.run(step, &why));
    QVERIFY2(why.contains(error), qPrintable(why));
}

QTEST_MAIN(TestSimDataTable)
#include "test_sim_datatable.moc"
