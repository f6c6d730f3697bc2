// 错误检查's rules as the green triangle, the smart tag and the dialog see
// them: which rule a cell breaks, what its first mending offers, and what the
// mending makes of the entry.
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

CellRef at(const QString &name)
{
    return *parseCellRef(name);
}

} // namespace

class TestSimErrorCheck : public QObject {
    Q_OBJECT

private slots:
    void rules_data();
    void rules();
    void mendingRefusedWhereNothingBreaksTheRule_data();
    void mendingRefusedWhereNothingBreaksTheRule();
    void mendingABlockMendsEachFlaggedCell();
};

void TestSimErrorCheck::rules_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("rule"); // empty: no triangle
    QTest::addColumn<QString>("fix");  // the first mending offered
    QTest::addColumn<QString>("entry"); // the cell's entry after it
    const QStringList columns{"enter A1 1", "enter A2 2", "enter A3 3", "enter A4 4", "enter B1 10", "enter B2 20", "enter B3 30",
                              "enter B4 40"};

    // 与区域中的其他公式不匹配的公式: the neighbours on both sides agree, this one differs.
    QTest::newRow("a column of sums with a product in the middle")
        << columns + QStringList{"enter C1 =A1+B1", "enter C2 =A2*B2", "enter C3 =A3+B3"} << "C2" << "inconsistent"
        << "从上部复制公式(&A)" << "=A2+B2";
    QTest::newRow("a row of sums, the middle one a row short")
        << columns + QStringList{"enter C1 5", "enter C2 6", "enter C3 7", "enter C4 8", "enter A5 =SUM(A1:A4)",
                                 "enter B5 =SUM(B1:B3)", "enter C5 =SUM(C1:C4)"}
        << "B5" << "inconsistent" << "从左侧复制公式(&L)" << "=SUM(B1:B4)";
    QTest::newRow("absolute references stay where they point")
        << columns + QStringList{"enter D1 2", "enter C1 =A1*$D$1", "enter C2 =A2*$D$2", "enter C3 =A3*$D$1"} << "C2"
        << "inconsistent" << "从上部复制公式(&A)" << "=A2*$D$1";
    QTest::newRow("the same pattern with absolute references is consistent")
        << columns + QStringList{"enter D1 2", "enter C1 =A1*$D$1", "enter C2 =A2*$D$1", "enter C3 =A3*$D$1"} << "C2" << ""
        << "" << "";
    QTest::newRow("a total under a column of formulas (neighbours on one side only)")
        << columns + QStringList{"enter C1 =A1+B1", "enter C2 =A2+B2", "enter C3 =A3+B3", "enter C5 =C1*C2"} << "C5" << ""
        << "" << "";
    QTest::newRow("neighbours that disagree with each other set no pattern")
        << columns + QStringList{"enter C1 =A1+B1", "enter C2 =A2*B2", "enter C3 =A3-B3"} << "C2" << "" << "" << "";
    QTest::newRow("the rule switched off")
        << columns + QStringList{"option ruleinconsistent 0", "enter C1 =A1+B1", "enter C2 =A2*B2", "enter C3 =A3+B3"} << "C2"
        << "" << "" << "";

    // 遗漏了区域中的单元格的公式: numbers go on beyond a range the formula reads.
    QTest::newRow("a sum that stops a row short")
        << columns + QStringList{"enter A6 =SUM(A1:A3)"} << "A6" << "omitted" << "更新公式以包含单元格(&U)" << "=SUM(A1:A4)";
    QTest::newRow("a number above the range (a year as heading)")
        << QStringList{"enter A1 2003", "enter A2 5", "enter A3 6", "enter A5 =SUM(A2:A3)"} << "A5" << "omitted"
        << "更新公式以包含单元格(&U)" << "=SUM(A1:A3)";
    QTest::newRow("a text heading is not left out")
        << QStringList{"enter A1 销量", "enter A2 5", "enter A3 6", "enter A4 =SUM(A2:A3)"} << "A4" << "" << "" << "";
    QTest::newRow("a row of numbers, absolute range")
        << columns + QStringList{"enter C1 3", "enter D1 4", "enter F1 =AVERAGE($A$1:$C$1)"} << "F1" << "omitted"
        << "更新公式以包含单元格(&U)" << "=AVERAGE($A$1:$D$1)";
    QTest::newRow("the widening stops at the formula's own cell")
        << QStringList{"enter A1 1", "enter A2 2", "enter A3 3", "enter A4 =SUM(A1:A2)"} << "A4" << "omitted"
        << "更新公式以包含单元格(&U)" << "=SUM(A1:A3)";
    QTest::newRow("a block of several rows and columns is left alone")
        << columns + QStringList{"enter C1 =SUM(A1:B2)"} << "C1" << "" << "" << "";
    QTest::newRow("the rule switched off (omitted)")
        << columns + QStringList{"option ruleomitted 0", "enter A6 =SUM(A1:A3)"} << "A6" << "" << "" << "";

    // 文本日期，用两位数表示年份.
    QTest::newRow("a text date with a two-digit year, to 19XX")
        << QStringList{"enter A1 '98-3-5"} << "A1" << "text-date" << "将 XX 转换为 19XX(&C)" << "1998-3-5";
    QTest::newRow("with slashes")
        << QStringList{"enter A1 '05/12/31"} << "A1" << "text-date" << "将 XX 转换为 19XX(&C)" << "1905-12-31";
    QTest::newRow("a four-digit year is no such date")
        << QStringList{"enter A1 '1998-3-5"} << "A1" << "" << "" << "";
    QTest::newRow("no such month")
        << QStringList{"enter A1 '98-13-5"} << "A1" << "" << "" << "";
    QTest::newRow("the rule switched off (text date)")
        << QStringList{"option ruletextdate 0", "enter A1 '98-3-5"} << "A1" << "" << "" << "";

    // The rules that were there: each with its mending.
    QTest::newRow("a number stored as text")
        << QStringList{"enter A1 '0123"} << "A1" << "text-number" << "转换为数字(&C)" << "123";
    QTest::newRow("an unlocked formula is locked")
        << QStringList{"enter A1 5", "enter B1 =A1*2", "format B1 locked=0"} << "B1" << "unlocked" << "锁定单元格(&L)" << "=A1*2";
    QTest::newRow("a reference to an empty cell (when switched on) is traced")
        << QStringList{"option ruleempty 1", "enter B1 =A1*2"} << "B1" << "empty-reference" << "追踪空单元格(&T)" << "=A1*2";
    QTest::newRow("an error value offers no mending")
        << QStringList{"enter B1 =1/0"} << "B1" << "error" << "" << "=1/0";
}

void TestSimErrorCheck::rules()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, cell);
    QFETCH(QString, rule);
    QFETCH(QString, fix);
    QFETCH(QString, entry);
    Editor editor;
    runAll(editor, steps);
    const Workbook &book = editor.book();
    const auto problem = cellProblem(book.current(), at(cell), &book.options());
    QCOMPARE(problem ? problem->rule : QString(), rule);
    if (!problem)
        return;
    QCOMPARE(problem->fixes.empty() ? QString() : problem->fixes.front().text, fix);
    if (problem->fixes.empty())
        return;
    const QString step = problem->fixes.front().step.arg(cell);
    runAll(editor, {step});
    QCOMPARE(editor.book().current().cells.input(at(cell)), entry);
    // Mended, the cell has no triangle (a trace leaves the formula as it was, with its arrow).
    if (rule == QLatin1String("empty-reference"))
        QCOMPARE(editor.book().facts().value(QStringLiteral("view arrows 1")), QStringLiteral("A1>B1"));
    else
        QVERIFY(!cellProblem(editor.book().current(), at(cell), &editor.book().options()));
    // A date typed in full brings its format; undo gives the text back.
    if (rule == QLatin1String("text-date")) {
        QCOMPARE(editor.book().current().format(at(cell)).numberFormat, QStringLiteral("yyyy-m-d"));
        QVERIFY(editor.undo());
        QCOMPARE(editor.book().current().cells.input(at(cell)), steps.last().section(u' ', 2));
    }
}

void TestSimErrorCheck::mendingRefusedWhereNothingBreaksTheRule_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("error");
    QTest::newRow("copy a pattern where none is broken") << "copyformula A1:C3" << "不匹配";
    QTest::newRow("widen where nothing is left out") << "includecells A1:C3" << "遗漏";
    QTest::newRow("a text date where there is none") << "textdate A1:B3 19" << "两位数";
    QTest::newRow("a century of its own") << "textdate C3 18" << "19 或 20";
}

void TestSimErrorCheck::mendingRefusedWhereNothingBreaksTheRule()
{
    QFETCH(QString, step);
    QFETCH(QString, error);
    Editor editor;
    runAll(editor, {"enter A1 1", "enter A2 2", "enter B1 =A1*2", "enter B2 =A2*2", "enter B3 =SUM(B1:B2)", "enter C3 '98-3-5"});
    const auto facts = editor.book().facts();
    QString why;
    QVERIFY(!editor.run(step, &why));
    QVERIFY2(why.contains(error), qPrintable(why));
    QCOMPARE(editor.book().facts(), facts);
}

// Two formulas out of pattern in one column, mended by one step over the
// block; the formula between them, whose neighbours disagree, is left alone.
void TestSimErrorCheck::mendingABlockMendsEachFlaggedCell()
{
    Editor editor;
    runAll(editor, {"enter A1 1", "enter A2 2", "enter A3 3", "enter A4 4", "enter A5 5", "enter B1 =A1*2", "enter B2 =A2+7",
                    "enter B3 =A3*2", "enter B4 =A4-1", "enter B5 =A5*2"});
    std::vector<CellRef> flagged = problemCells(editor.book().current(), &editor.book().options());
    QCOMPARE(flagged, (std::vector<CellRef>{at(QStringLiteral("B2")), at(QStringLiteral("B4"))}));
    runAll(editor, {"copyformula B1:B5"});
    const Sheet &cells = editor.book().current().cells;
    for (int row = 0; row < 5; ++row)
        QCOMPARE(cells.input(CellRef{row, 1}), QStringLiteral("=A%1*2").arg(row + 1));
    QCOMPARE(cells.value(CellRef{3, 1}).display(), QStringLiteral("8"));
    QVERIFY(problemCells(editor.book().current(), &editor.book().options()).empty());
}

QTEST_MAIN(TestSimErrorCheck)
#include "test_sim_errorcheck.moc"
