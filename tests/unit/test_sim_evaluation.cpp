// 公式求值 (each 求值 turns the underlined part into its value; 步入 and
// 步出 through a referenced formula), 监视窗口's watches and the rules of
// 选项→错误检查, as the model and the workbook's steps and facts give them.
#include "Auditing.h"
#include "Evaluation.h"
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

// The formula as the dialog shows it, the underlined part in [brackets].
QString shownWithMark(const FormulaEvaluation &e)
{
    QString text = e.text();
    if (e.markLength() > 0) {
        text.insert(e.markStart() + e.markLength(), u']');
        text.insert(e.markStart(), u'[');
    }
    return text;
}

} // namespace

class TestSimEvaluation : public QObject {
    Q_OBJECT

private slots:
    void stepByStep_data();
    void stepByStep();
    void stepInAndOut();
    void watchesAndEvaluatedFacts_data();
    void watchesAndEvaluatedFacts();
    void errorRulesFromOptions_data();
    void errorRulesFromOptions();
};

void TestSimEvaluation::stepByStep_data()
{
    QTest::addColumn<QString>("formula");
    // What the box shows before each 求值, the last entry the value it ends with.
    QTest::addColumn<QStringList>("shown");
    // A1 2, B1 3, A2..A4 1 2 3, D1 ab; Sheet2!A1 7.
    QTest::newRow("operators by precedence") << "=A1+B1*2"
                                             << QStringList{"=[A1]+B1*2", "=2+[B1]*2", "=2+[3*2]", "=[2+6]", "8"};
    QTest::newRow("parentheses kept, the inside underlined")
        << "=(A1+B1)*2" << QStringList{"=([A1]+B1)*2", "=(2+[B1])*2", "=([2+3])*2", "=[5*2]", "10"};
    QTest::newRow("a range is read by its function whole")
        << "=SUM(A2:A4)/COUNT(A2:A4)" << QStringList{"=[SUM(A2:A4)]/COUNT(A2:A4)", "=6/[COUNT(A2:A4)]", "=[6/3]", "2"};
    QTest::newRow("text quoted, a condition to TRUE")
        << "=IF(A1>1,\"big\",\"small\")"
        << QStringList{"=IF([A1]>1,\"big\",\"small\")", "=IF([2>1],\"big\",\"small\")", "=[IF(TRUE,\"big\",\"small\")]", "\"big\""};
    QTest::newRow("text from a cell") << "=D1&\"x\"" << QStringList{"=[D1]&\"x\"", "=[\"ab\"&\"x\"]", "\"abx\""};
    QTest::newRow("an error ends it") << "=A1/0" << QStringList{"=[A1]/0", "=[2/0]", "#DIV/0!"};
    QTest::newRow("an empty cell reads 0") << "=E9+1" << QStringList{"=[E9]+1", "=[0+1]", "1"};
    QTest::newRow("another sheet") << "=Sheet2!A1*B1"
                                   << QStringList{"=[Sheet2!A1]*B1", "=7*[B1]", "=[7*3]", "21"};
    QTest::newRow("the right operand of a minus keeps its parentheses")
        << "=10-(A1-B1)" << QStringList{"=10-([A1]-B1)", "=10-(2-[B1])", "=10-([2-3])", "=[10--1]", "11"};
}

void TestSimEvaluation::stepByStep()
{
    QFETCH(QString, formula);
    QFETCH(QStringList, shown);
    Editor editor;
    runAll(editor, {"enter A1 2", "enter B1 3", "enter A2 1", "enter A3 2", "enter A4 3", "enter D1 ab", "activate Sheet2",
                    "enter A1 7", "activate Sheet1", "enter C9 " + formula});
    FormulaEvaluation e(editor.book(), 0, CellRef{8, 2});
    QVERIFY(e.valid());
    QCOMPARE(e.reference(), QStringLiteral("Sheet1!$C$9"));
    QStringList seen;
    for (int guard = 0; guard < 20 && !e.finished(); ++guard) {
        seen << shownWithMark(e);
        e.evaluate();
    }
    seen << shownWithMark(e);
    QCOMPARE(seen, shown);
    // The end is what the cell shows.
    QCOMPARE(e.text(), e.result());
}

void TestSimEvaluation::stepInAndOut()
{
    Editor editor;
    runAll(editor, {"enter A1 2", "enter B1 =A1*10", "enter C1 =B1+1", "enter D1 5", "enter E1 =D1+C1"});
    EvaluationStack stack(editor.book(), 0, CellRef{0, 4});
    QCOMPARE(shownWithMark(stack.current()), QStringLiteral("=[D1]+C1"));
    // 步入 a constant shows its value; 步出 puts it in.
    QVERIFY(stack.canStepIn());
    stack.stepIn();
    QCOMPARE(stack.levels().size(), size_t(2));
    QCOMPARE(stack.current().text(), QStringLiteral("5"));
    stack.stepOut();
    QCOMPARE(shownWithMark(stack.current()), QStringLiteral("=5+[C1]"));
    // Two levels down and back: each formula worked on its own.
    stack.stepIn();
    QCOMPARE(shownWithMark(stack.current()), QStringLiteral("=[B1]+1"));
    stack.stepIn();
    QCOMPARE(shownWithMark(stack.current()), QStringLiteral("=[A1]*10"));
    QCOMPARE(stack.levels().size(), size_t(3));
    stack.evaluate();
    QCOMPARE(shownWithMark(stack.current()), QStringLiteral("=[2*10]"));
    stack.stepOut(); // not worked to its end: 步出 still gives the cell's value
    QCOMPARE(shownWithMark(stack.current()), QStringLiteral("=[20+1]"));
    stack.evaluate();
    QCOMPARE(stack.current().text(), QStringLiteral("21"));
    // A finished inner formula is left by 求值 too.
    stack.evaluate();
    QCOMPARE(stack.levels().size(), size_t(1));
    QCOMPARE(shownWithMark(stack.current()), QStringLiteral("=[5+21]"));
    QVERIFY(!stack.canStepIn());
    stack.evaluate();
    QVERIFY(stack.finished());
    QCOMPARE(stack.current().text(), QStringLiteral("26"));
    // At the end 求值 (重新启动) starts again.
    stack.evaluate();
    QCOMPARE(shownWithMark(stack.current()), QStringLiteral("=[D1]+C1"));
}

void TestSimEvaluation::watchesAndEvaluatedFacts_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("watches");   // the fact, or empty when not there
    QTest::addColumn<QString>("evaluated");
    QTest::addColumn<QString>("refused");   // a last step that must be refused, leaving the facts

    QTest::newRow("added in order, on this and another sheet")
        << QStringList{"watch add B2", "watch add Sheet2!C5", "watch add A1"} << "Sheet1!B2,Sheet2!C5,Sheet1!A1" << ""
        << "watch add Sheet9!A1";
    QTest::newRow("a cell watched twice keeps one line") << QStringList{"watch add B2", "watch add Sheet1!B2"} << "Sheet1!B2"
                                                         << "" << "watch add ZZ1";
    QTest::newRow("removed and cleared") << QStringList{"watch add B2", "watch add C3", "watch remove B2"} << "Sheet1!C3"
                                         << "" << "watch remove B2";
    QTest::newRow("clear") << QStringList{"watch add B2", "watch clear"} << "" << "" << "watch nothing B2";
    QTest::newRow("a sheet named with quotes") << QStringList{"renamesheet Sheet2 2024", "watch add '2024'!D4"}
                                               << "2024!D4" << "" << "watch add";
    QTest::newRow("evaluated: the last formula worked out") << QStringList{"evaluate C1", "activate Sheet2", "evaluate A1"}
                                                            << "" << "Sheet2!A1" << "evaluate B1";
}

void TestSimEvaluation::watchesAndEvaluatedFacts()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, watches);
    QFETCH(QString, evaluated);
    QFETCH(QString, refused);
    Editor editor;
    runAll(editor, {"enter A1 2", "enter C1 =A1*3", "activate Sheet2", "enter A1 =Sheet1!C1", "activate Sheet1"});
    runAll(editor, steps);
    auto check = [&] {
        const auto facts = editor.book().facts();
        QCOMPARE(facts.value(QStringLiteral("view watches")), watches);
        QCOMPARE(facts.contains(QStringLiteral("view watches")), !watches.isEmpty());
        QCOMPARE(facts.value(QStringLiteral("view evaluated")), evaluated);
    };
    check();
    QString error;
    QVERIFY(!editor.run(refused, &error));
    QVERIFY(!error.isEmpty());
    check();
}

void TestSimEvaluation::errorRulesFromOptions_data()
{
    QTest::addColumn<QStringList>("steps");
    // The cells with the green triangle, row by row.
    QTest::addColumn<QStringList>("flagged");
    // A1 '12 (text), B1 =1/0, C1 =A9*2 (A9 empty), D1 =B2+1 unlocked, B2 5.
    QTest::newRow("defaults: errors, text numbers, unlocked formulas") << QStringList{} << QStringList{"A1", "B1", "D1"};
    QTest::newRow("errors off") << QStringList{"option ruleerrors 0"} << QStringList{"A1", "D1"};
    QTest::newRow("text numbers off") << QStringList{"option ruletext 0"} << QStringList{"B1", "D1"};
    QTest::newRow("unlocked formulas off") << QStringList{"option ruleunlocked 0"} << QStringList{"A1", "B1"};
    QTest::newRow("references to empty cells on") << QStringList{"option ruleempty 1"} << QStringList{"A1", "B1", "C1", "D1"};
    QTest::newRow("an ignored error stays ignored") << QStringList{"ignoreerror B1"} << QStringList{"A1", "D1"};
    QTest::newRow("重新设置忽略错误 shows it again") << QStringList{"ignoreerror B1", "ignoreerror A1", "resetignored"}
                                                  << QStringList{"A1", "B1", "D1"};
}

void TestSimEvaluation::errorRulesFromOptions()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, flagged);
    Editor editor;
    runAll(editor, {"enter A1 '12", "enter B1 =1/0", "enter C1 =A9*2", "enter D1 =B2+1", "format D1 locked=0", "enter B2 5"});
    runAll(editor, steps);
    QStringList seen;
    for (const CellRef &ref : problemCells(editor.book().current(), &editor.book().options()))
        seen << cellName(ref);
    QCOMPARE(seen, flagged);
}

QTEST_MAIN(TestSimEvaluation)
#include "test_sim_evaluation.moc"
