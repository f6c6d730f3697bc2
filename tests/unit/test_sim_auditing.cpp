// 重新计算 by hand (held values, F9, Shift+F9), 公式审核's arrows and circles,
// and 错误检查's rules, as the workbook's steps and facts give them.
#include "Spelling.h"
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

QString shown(const Workbook &book, int sheet, const char *cell)
{
    return book.sheet(sheet).cells.value(*parseCellRef(QString::fromLatin1(cell))).display();
}

// Sheet1: A1 2, B1 =A1*10, C1 =B1+1; Sheet2: A1 =Sheet1!B1.
Editor calcBook()
{
    Editor editor;
    runAll(editor, {"enter A1 2", "enter B1 =A1*10", "enter C1 =B1+1", "activate Sheet2", "enter A1 =Sheet1!B1", "activate Sheet1"});
    return editor;
}

} // namespace

class TestSimAuditing : public QObject {
    Q_OBJECT

private slots:
    void calculation_data();
    void calculation();
    void heldValuesSurviveUndo();
    void arrows_data();
    void arrows();
    void tracingRefused_data();
    void tracingRefused();
    void errorRules_data();
    void errorRules();
    void convertAndIgnore();
    void circles();
    void spellingWalk_data();
    void spellingWalk();
    void spellingSuggestionsAndChangeAll();
};

void TestSimAuditing::calculation_data()
{
    QTest::addColumn<QStringList>("steps");
    // What Sheet1!B1, Sheet1!C1 and Sheet2!A1 show, and whether the book waits for F9.
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<bool>("stale");
    QTest::newRow("automatic: a change reaches every formula")
        << QStringList{"enter A1 5"} << QStringList{"50", "51", "50"} << false;
    QTest::newRow("除模拟运算表外 is automatic for cells")
        << QStringList{"option calc semiauto", "enter A1 5"} << QStringList{"50", "51", "50"} << false;
    QTest::newRow("manual: formulas keep their values after a change")
        << QStringList{"option calc manual", "enter A1 5"} << QStringList{"20", "21", "20"} << true;
    QTest::newRow("manual: F9 calculates every sheet")
        << QStringList{"option calc manual", "enter A1 5", "recalc"} << QStringList{"50", "51", "50"} << false;
    QTest::newRow("manual: Shift+F9 calculates the active sheet alone")
        << QStringList{"option calc manual", "enter A1 5", "recalc sheet"} << QStringList{"50", "51", "20"} << true;
    QTest::newRow("manual: a formula changed is computed from what the others show")
        << QStringList{"option calc manual", "enter A1 5", "enter C1 =B1+2"} << QStringList{"20", "22", "20"} << true;
    QTest::newRow("manual: a cell moved by an inserted row keeps nothing stale")
        << QStringList{"option calc manual", "enter A1 5", "insertrows 1"} << QStringList{"", "", "50"} << true;
    QTest::newRow("back to automatic calculates")
        << QStringList{"option calc manual", "enter A1 5", "option calc auto"} << QStringList{"50", "51", "50"} << false;
    QTest::newRow("manual without a change is not stale")
        << QStringList{"option calc manual", "format A1 bold=1"} << QStringList{"20", "21", "20"} << false;
}

void TestSimAuditing::calculation()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, values);
    QFETCH(bool, stale);
    Editor editor = calcBook();
    runAll(editor, steps);
    const Workbook &book = editor.book();
    QCOMPARE((QStringList{shown(book, 0, "B1"), shown(book, 0, "C1"), shown(book, 1, "A1")}), values);
    QCOMPARE(book.needsCalculation(), stale);
    QCOMPARE(book.facts().value(QStringLiteral("calculate")), stale ? QStringLiteral("1") : QString());
}

void TestSimAuditing::heldValuesSurviveUndo()
{
    // Undo takes the entry back; the formulas still show what they showed then.
    Editor editor = calcBook();
    runAll(editor, {"option calc manual", "enter A1 5", "enter A1 7"});
    QVERIFY(editor.undo());
    QCOMPARE(shown(editor.book(), 0, "A1"), QStringLiteral("5"));
    QCOMPARE(shown(editor.book(), 0, "B1"), QStringLiteral("20"));
    runAll(editor, {"recalc"});
    QCOMPARE(shown(editor.book(), 0, "B1"), QStringLiteral("50"));
    // The mode is the program's: undone entries do not switch it back.
    runAll(editor, {"option calc auto"});
    QVERIFY(editor.undo());
    QCOMPARE(shown(editor.book(), 0, "A1"), QStringLiteral("2"));
    QCOMPARE(shown(editor.book(), 0, "B1"), QStringLiteral("20"));
    QVERIFY(!editor.book().needsCalculation());
}

void TestSimAuditing::arrows_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("arrows"); // the `view arrows 1` fact
    QTest::newRow("precedents: one level per press")
        << QStringList{"audit precedents C2"} << "B2>C2";
    QTest::newRow("precedents: the second press reaches the block B2 sums")
        << QStringList{"audit precedents C2", "audit precedents C2"} << "A1:A2>B2,B2>C2";
    QTest::newRow("precedents: nothing further to trace leaves them")
        << QStringList{"audit precedents C2", "audit precedents C2", "audit precedents C2"} << "A1:A2>B2,B2>C2";
    QTest::newRow("precedents on another sheet")
        << QStringList{"audit precedents D2"} << "C2>D2,Sheet2!A1>D2";
    QTest::newRow("dependents: one level, then the next, another sheet's as its icon")
        << QStringList{"audit dependents B2", "audit dependents B2"} << "B2>C2,C2>D2,C2>Sheet2";
    QTest::newRow("dependents of a cell inside a summed block")
        << QStringList{"audit dependents A2"} << "A2>B2";
    QTest::newRow("移去引用单元格追踪箭头 takes the farthest level")
        << QStringList{"audit precedents C2", "audit precedents C2", "audit removeprecedents C2"} << "B2>C2";
    QTest::newRow("移去从属单元格追踪箭头 leaves the precedents")
        << QStringList{"audit precedents C2", "audit dependents C2", "audit removedependents C2"} << "B2>C2";
    QTest::newRow("移去所有箭头")
        << QStringList{"audit precedents D2", "audit dependents B2", "audit clear"} << "";
    QTest::newRow("追踪错误: red back to where the error starts, blue from what it reads")
        << QStringList{"audit error C4"} << "A4>B4,error:B4>C4";
    QTest::newRow("the active cell when the step names none")
        << QStringList{"select C2", "audit precedents"} << "B2>C2";
}

void TestSimAuditing::arrows()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, arrows);
    Editor editor;
    runAll(editor, {"enter A1 1", "enter A2 2", "enter B2 =SUM(A1:A2)", "enter C2 =B2*2", "enter D2 =Sheet2!A1+C2",
                    "activate Sheet2", "enter A1 3", "enter B1 =Sheet1!C2", "activate Sheet1",
                    "enter A4 0", "enter B4 =1/A4", "enter C4 =B4+A1"});
    runAll(editor, steps);
    QCOMPARE(editor.book().facts().value(QStringLiteral("view arrows 1")), arrows);
}

void TestSimAuditing::tracingRefused_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("error");
    QTest::newRow("precedents of a constant") << "audit precedents A1" << "无可追踪的引用单元格";
    QTest::newRow("precedents of a formula without references") << "audit precedents B1" << "无可追踪的引用单元格";
    QTest::newRow("dependents nobody has") << "audit dependents C1" << "无可追踪的从属单元格";
    QTest::newRow("an error where there is none") << "audit error A1" << "不包含错误值";
    QTest::newRow("an unknown word") << "audit sideways A1" << "未知的审核操作";
    QTest::newRow("nothing stored as text") << "tonumber A1:C1" << "没有以文本形式存储的数字";
}

void TestSimAuditing::tracingRefused()
{
    QFETCH(QString, step);
    QFETCH(QString, error);
    Editor editor;
    runAll(editor, {"enter A1 1", "enter B1 =2+3", "enter C1 =A1"});
    const auto facts = editor.book().facts();
    QString why;
    QVERIFY(!editor.run(step, &why));
    QVERIFY2(why.contains(error), qPrintable(why));
    QCOMPARE(editor.book().facts(), facts);
}

void TestSimAuditing::errorRules_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("rule"); // empty: no green triangle
    QTest::newRow("a number after an apostrophe") << "'123" << "text-number";
    QTest::newRow("a decimal after an apostrophe") << "'-12.5" << "text-number";
    QTest::newRow("leading zeros kept as text") << "'007" << "text-number";
    QTest::newRow("a number") << "123" << "";
    QTest::newRow("text") << "abc" << "";
    QTest::newRow("text that only starts with digits") << "'12abc" << "";
    QTest::newRow("a formula giving #DIV/0!") << "=1/0" << "error";
    QTest::newRow("a formula giving #NAME?") << "=NOSUCH(1)" << "error";
    QTest::newRow("a formula giving text that reads as a number") << "=\"12\"" << "";
    QTest::newRow("an error value typed as a constant") << "#N/A" << "";
}

void TestSimAuditing::errorRules()
{
    QFETCH(QString, entry);
    QFETCH(QString, rule);
    Editor editor;
    runAll(editor, {QStringLiteral("enter B2 %1").arg(entry)});
    const Worksheet &ws = editor.book().current();
    const auto problem = cellProblem(ws, CellRef{1, 1});
    QCOMPARE(problem ? problem->rule : QString(), rule);
    QCOMPARE(problemCells(ws).size(), rule.isEmpty() ? size_t(0) : size_t(1));
}

void TestSimAuditing::convertAndIgnore()
{
    Editor editor;
    runAll(editor, {"enter A1 '12", "enter A2 '007", "enter A3 text", "enter A4 =SUM(A1:A3)", "enter B1 =1/0"});
    QCOMPARE(shown(editor.book(), 0, "A4"), QStringLiteral("0"));
    // 转换为数字 over the block changes the numbers stored as text and nothing else.
    runAll(editor, {"tonumber A1:A4"});
    const auto facts = editor.book().facts();
    QCOMPARE(facts.value(QStringLiteral("cell 1!A1")), QStringLiteral("12"));
    QCOMPARE(facts.value(QStringLiteral("cell 1!A2")), QStringLiteral("7"));
    QCOMPARE(facts.value(QStringLiteral("cell 1!A3")), QStringLiteral("text"));
    QCOMPARE(shown(editor.book(), 0, "A4"), QStringLiteral("19"));
    QCOMPARE(problemCells(editor.book().current()), (std::vector<CellRef>{CellRef{0, 1}}));
    // 忽略错误 takes the triangle off, undo puts it back.
    runAll(editor, {"ignoreerror B1"});
    QVERIFY(problemCells(editor.book().current()).empty());
    QCOMPARE(editor.book().facts().value(QStringLiteral("view ignored 1")), QStringLiteral("B1"));
    QVERIFY(editor.undo());
    QCOMPARE(problemCells(editor.book().current()).size(), size_t(1));
}

void TestSimAuditing::circles()
{
    // Entries made before the rule: 20 and "x" break it, the empty A4 and the formula giving 6 do not.
    Editor editor;
    runAll(editor, {"enter A1 5", "enter A2 20", "enter A3 x", "enter A5 =A1+1", "validate A1:A5 type=whole op=between min=1 max=10"});
    QCOMPARE(editor.book().facts().value(QStringLiteral("view circles 1")), QString());
    runAll(editor, {"audit circles"});
    QCOMPARE(editor.book().facts().value(QStringLiteral("view circles 1")), QStringLiteral("A2,A3"));
    // A corrected entry loses its circle.
    runAll(editor, {"enter A2 9"});
    QCOMPARE(editor.book().facts().value(QStringLiteral("view circles 1")), QStringLiteral("A3"));
    runAll(editor, {"audit clearcircles"});
    QCOMPARE(editor.book().facts().value(QStringLiteral("view circles 1")), QString());
}

void TestSimAuditing::spellingWalk_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("words"); // what 拼写检查 stops at, "word@start"
    QTest::newRow("words of the list pass, any case") << "Total Sales of the Month" << QStringList{};
    QTest::newRow("a misspelt word, where it stands") << "Totl sales" << QStringList{"Totl@0"};
    QTest::newRow("two in one entry, in order") << "montly salse report" << QStringList{"montly@0", "salse@7"};
    QTest::newRow("capitals only and words with digits are left") << "ABCD Q3 salse" << QStringList{"salse@8"};
    QTest::newRow("a possessive of a listed word") << "manager's report" << QStringList{};
    QTest::newRow("Chinese text around an English word") << "销售 reprot 汇总" << QStringList{"reprot@3"};
    QTest::newRow("a formula's text is not checked") << "=\"salse\"" << QStringList{};
    QTest::newRow("a number is not checked") << "12.5" << QStringList{};
}

void TestSimAuditing::spellingWalk()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, words);
    Editor editor;
    runAll(editor, {QStringLiteral("enter B2 %1").arg(entry)});
    QStringList found;
    for (const Misspelling &m : misspellings(editor.book().current())) {
        QCOMPARE(m.cell, (CellRef{1, 1}));
        found << QStringLiteral("%1@%2").arg(m.word).arg(m.start);
    }
    QCOMPARE(found, words);
}

void TestSimAuditing::spellingSuggestionsAndChangeAll()
{
    // The nearest words first, the capital kept.
    QCOMPARE(spellingSuggestions(QStringLiteral("Totl")).value(0), QStringLiteral("Total"));
    QVERIFY(spellingSuggestions(QStringLiteral("salse")).contains(QStringLiteral("sales")));
    QVERIFY(spellingSuggestions(QStringLiteral("xqzwv")).isEmpty());
    // 全部忽略 / 添加到词典: a known word is passed.
    Editor editor;
    runAll(editor, {"enter A1 Velmora salse", "enter A2 SALSE salse, Salse"});
    QCOMPARE(misspellings(editor.book().current(), {QStringLiteral("velmora")}).size(), size_t(3));
    // 全部更改 replaces whole words only, in any case.
    QCOMPARE(replaceWord(QStringLiteral("salse, Salse salsed"), QStringLiteral("salse"), QStringLiteral("sales")),
             QStringLiteral("sales, sales salsed"));
}

QTEST_GUILESS_MAIN(TestSimAuditing)
#include "test_sim_auditing.moc"
