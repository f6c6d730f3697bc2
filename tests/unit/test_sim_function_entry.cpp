// What 插入函数, 函数参数 and 自动求和 work out before anything is entered:
// a formula taken apart into argument boxes and put back, the boxes offered,
// the values shown beside them, the search, the recently used list and the
// totals 自动求和 writes for a selected block.
#include "FunctionEntry.h"
#include "Task.h"

#include <QDate>

#include <QTest>

using namespace velmora::formula;

namespace {

Sheet sheetOf(const std::vector<std::pair<const char *, const char *>> &entries)
{
    Sheet s;
    for (const auto &[at, input] : entries)
        s.setInput(*parseCellRef(QString::fromLatin1(at)), QString::fromUtf8(input));
    return s;
}

CellRef cell(const char *name)
{
    return *parseCellRef(QString::fromLatin1(name));
}

} // namespace

class TestSimFunctionEntry : public QObject {
    Q_OBJECT
private slots:
    void callsSplitAndJoin_data();
    void callsSplitAndJoin();
    void boxesRepeatUpToTheMaximum();
    void valuesBesideTheBoxes_data();
    void valuesBesideTheBoxes();
    void callAtTheCaret_data();
    void callAtTheCaret();
    void hintsBesideEmptyBoxes_data();
    void hintsBesideEmptyBoxes();
    void searchFindsNamesFirstThenDescriptions();
    void recentFunctionsKeepTheLatestTen();
    void autoSumPlans_data();
    void autoSumPlans();
    void volatileAnswerJudgedOnTheDay();
};

void TestSimFunctionEntry::callsSplitAndJoin_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("name");      // empty: not one call, 插入函数 opens instead
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("joined");
    QTest::newRow("plain") << "=SUM(B2:B7)" << "SUM" << QStringList{"B2:B7"} << "=SUM(B2:B7)";
    QTest::newRow("lower case, spaces") << "= sum( B2:B7 , D2 )" << "SUM" << QStringList{"B2:B7", "D2"} << "=SUM(B2:B7,D2)";
    QTest::newRow("comma inside quotes") << "=IF(B2>=60,\"及格,好\",\"差\")" << "IF"
                                         << QStringList{"B2>=60", "\"及格,好\"", "\"差\""} << "=IF(B2>=60,\"及格,好\",\"差\")";
    QTest::newRow("nested call") << "=IF(B2>90,\"优\",IF(B2>=60,\"中\",\"差\"))" << "IF"
                                 << QStringList{"B2>90", "\"优\"", "IF(B2>=60,\"中\",\"差\")"}
                                 << "=IF(B2>90,\"优\",IF(B2>=60,\"中\",\"差\"))";
    QTest::newRow("empty between kept") << "=IF(B2,,3)" << "IF" << QStringList{"B2", "", "3"} << "=IF(B2,,3)";
    QTest::newRow("no arguments") << "=SUM()" << "SUM" << QStringList{} << "=SUM()";
    QTest::newRow("call is only a part") << "=SUM(B2:B7)/2" << "" << QStringList{} << "";
    QTest::newRow("two calls") << "=SUM(B2)+SUM(B3)" << "" << QStringList{} << "";
    QTest::newRow("unknown function") << "=NOSUCH(B2)" << "" << QStringList{} << "";
    QTest::newRow("no formula") << "SUM(B2)" << "" << QStringList{} << "";
    QTest::newRow("unclosed") << "=SUM(B2" << "" << QStringList{} << "";
}

void TestSimFunctionEntry::callsSplitAndJoin()
{
    QFETCH(QString, formula);
    QFETCH(QString, name);
    QFETCH(QStringList, arguments);
    QFETCH(QString, joined);
    const auto call = splitCall(formula);
    QCOMPARE(call.has_value(), !name.isEmpty());
    if (!call)
        return;
    QCOMPARE(call->name, name);
    QCOMPARE(call->arguments, arguments);
    // Empty boxes after the last filled one are not written.
    QCOMPARE(joinCall(call->name, call->arguments + QStringList{"", " "}), joined);
}

void TestSimFunctionEntry::boxesRepeatUpToTheMaximum()
{
    const FunctionInfo *sum = findFunctionInfo(QStringLiteral("SUM"));
    const FunctionInfo *iff = findFunctionInfo(QStringLiteral("IF"));
    const FunctionInfo *subtotal = findFunctionInfo(QStringLiteral("SUBTOTAL"));
    QVERIFY(sum && iff && subtotal);
    // The repeating box is offered once more than the fixed ones, then after each filled one.
    QCOMPARE(argumentLabels(*sum, 0), (QStringList{"Number1", "Number2"}));
    QCOMPARE(argumentLabels(*sum, 2), (QStringList{"Number1", "Number2", "Number3"}));
    QCOMPARE(argumentLabels(*subtotal, 2), (QStringList{"Function_num", "Ref1", "Ref2"}));
    QCOMPARE(argumentLabels(*subtotal, 3), (QStringList{"Function_num", "Ref1", "Ref2", "Ref3"}));
    QCOMPARE(argumentLabels(*sum, 1000).size(), sum->maxArgs);
    // A function without a repeating argument has its own boxes only.
    QCOMPARE(argumentLabels(*iff, 3), (QStringList{"Logical_test", "Value_if_true", "Value_if_false"}));
    QCOMPARE(argumentDescription(*sum, 4), QString::fromUtf8(sum->arguments.back().description));
}

void TestSimFunctionEntry::valuesBesideTheBoxes_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("settled"); // as the formula takes the box
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("number") << "12" << "= 12" << "12";
    QTest::newRow("one cell") << "B2" << "= 10" << "B2";
    QTest::newRow("empty cell") << "B9" << "= 0" << "B9";
    QTest::newRow("column") << "B2:B4" << "= {10;20;\"ab\"}" << "B2:B4";
    QTest::newRow("row") << "B2:C2" << "= {10,5}" << "B2:C2";
    QTest::newRow("block") << "B2:C3" << "= {10,5;20,0}" << "B2:C3";
    QTest::newRow("comparison") << "B2>=60" << "= FALSE" << "B2>=60";
    QTest::newRow("quoted text") << "\"及格\"" << "= \"及格\"" << "\"及格\"";
    QTest::newRow("plain word is quoted") << "及格" << "= \"及格\"" << "\"及格\"";
    QTest::newRow("a cell name stays a reference") << "AB12" << "= 0" << "AB12";
    QTest::newRow("call") << "SUM(B2:C2)" << "= 15" << "SUM(B2:C2)";
    QTest::newRow("unreadable") << "B2>=" << "" << "B2>=";
}

void TestSimFunctionEntry::valuesBesideTheBoxes()
{
    QFETCH(QString, argument);
    QFETCH(QString, shown);
    QFETCH(QString, settled);
    const Sheet s = sheetOf({{"B2", "10"}, {"C2", "5"}, {"B3", "20"}, {"B4", "ab"}});
    QCOMPARE(argumentValue(s, cell("E5"), argument), shown);
    QCOMPARE(settledArgument(s, cell("E5"), argument), settled);
}

// `|` marks the caret; the expected call as name(arguments separated by ';')
// over start..end of the text, or empty for none.
void TestSimFunctionEntry::callAtTheCaret_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("span");
    QTest::newRow("name just typed") << "=SUM|" << "SUM()" << "SUM";
    QTest::newRow("lower case name") << "=1+round|" << "ROUND()" << "round";
    QTest::newRow("open call") << "=SUM(B2:B5|" << "SUM(B2:B5)" << "SUM(B2:B5";
    QTest::newRow("inside a closed call") << "=SUM(B2,|C3)*2" << "SUM(B2;C3)" << "SUM(B2,C3)";
    QTest::newRow("the inner call") << "=IF(A1>60,ROUND(A1|,1),0)" << "ROUND(A1;1)" << "ROUND(A1,1)";
    QTest::newRow("after the inner call: the outer")
        << "=IF(A1>60,ROUND(A1,1)|,0)" << "IF(A1>60;ROUND(A1,1);0)" << "IF(A1>60,ROUND(A1,1),0)";
    QTest::newRow("a bracket that is no call") << "=SUM((A1|+2)" << "SUM((A1+2))" << "SUM((A1+2)";
    QTest::newRow("nothing to take") << "=1+|" << "" << "";
    QTest::newRow("unknown name") << "=FOO(|" << "" << "";
    QTest::newRow("inside text") << "=\"SUM|\"" << "" << "";
    QTest::newRow("a name going on after the caret") << "=SU|M" << "" << "";
    QTest::newRow("no formula") << "SUM|" << "" << "";
}

void TestSimFunctionEntry::callAtTheCaret()
{
    QFETCH(QString, typed);
    QFETCH(QString, call);
    QFETCH(QString, span);
    const qsizetype caret = typed.indexOf(u'|');
    const QString text = QString(typed).remove(caret, 1);
    const auto found = callAtCaret(text, caret);
    QCOMPARE(found.has_value(), !call.isEmpty());
    if (!found)
        return;
    QCOMPARE(found->call.name + u'(' + found->call.arguments.join(u';') + u')', call);
    QCOMPARE(text.mid(found->start, found->end - found->start), span);
}

void TestSimFunctionEntry::hintsBesideEmptyBoxes_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("hint");
    QTest::newRow("SUM number") << "SUM" << 0 << "= 数值";
    QTest::newRow("SUM further numbers") << "SUM" << 4 << "= 数值";
    QTest::newRow("IF test") << "IF" << 0 << "= 逻辑值";
    QTest::newRow("IF value") << "IF" << 1 << "= 任意";
    QTest::newRow("COUNTIF range") << "COUNTIF" << 0 << "= 引用";
    QTest::newRow("COUNTIF criteria") << "COUNTIF" << 1 << "= 任意";
    QTest::newRow("VLOOKUP value") << "VLOOKUP" << 0 << "= 任意";
    QTest::newRow("VLOOKUP table") << "VLOOKUP" << 1 << "= 数组";
    QTest::newRow("VLOOKUP column") << "VLOOKUP" << 2 << "= 数值";
    QTest::newRow("VLOOKUP range_lookup") << "VLOOKUP" << 3 << "= 逻辑值";
    QTest::newRow("LEFT text") << "LEFT" << 0 << "= 文本";
    QTest::newRow("DSUM criteria") << "DSUM" << 2 << "= 引用";
    QTest::newRow("ROW reference") << "ROW" << 0 << "= 引用";
}

void TestSimFunctionEntry::hintsBesideEmptyBoxes()
{
    QFETCH(QString, function);
    QFETCH(int, box);
    QFETCH(QString, hint);
    const FunctionInfo *info = findFunctionInfo(function);
    QVERIFY(info);
    QCOMPARE(argumentHint(*info, box), hint);
}

void TestSimFunctionEntry::searchFindsNamesFirstThenDescriptions()
{
    auto names = [](const QString &query) {
        QStringList out;
        for (const FunctionInfo *f : searchFunctions(query))
            out.append(QLatin1String(f->name));
        return out;
    };
    QVERIFY(names(QString()).isEmpty());
    QVERIFY(names(QStringLiteral("no such words here")).isEmpty());
    // A name found by its letters, any case.
    QVERIFY(names(QStringLiteral("sum")).contains(QStringLiteral("SUM")));
    QVERIFY(names(QStringLiteral("sum")).contains(QStringLiteral("SUBTOTAL")) == false);
    // Words of the description find the function too; every word must match.
    QVERIFY(names(QStringLiteral("最大值")).contains(QStringLiteral("MAX")));
    QVERIFY(!names(QStringLiteral("最大值 平均")).contains(QStringLiteral("MAX")));
    // Where the name matches, it comes before those matched by text alone.
    const QStringList average = names(QStringLiteral("average"));
    QCOMPARE(average.value(0), QStringLiteral("AVERAGE"));
}

void TestSimFunctionEntry::recentFunctionsKeepTheLatestTen()
{
    RecentFunctions recent;
    QCOMPARE(recent.names().size(), 10);
    QCOMPARE(recent.names().value(0), QStringLiteral("SUM"));
    recent.use({QStringLiteral("ROUND")});
    QCOMPARE(recent.names().value(0), QStringLiteral("ROUND"));
    QCOMPARE(recent.names().size(), 10);
    QVERIFY(!recent.names().contains(QStringLiteral("STDEV"))); // the oldest fell off
    // Used again, a name moves to the front rather than standing twice.
    recent.use({QStringLiteral("IF"), QStringLiteral("SUM")});
    QCOMPARE(recent.names().mid(0, 3), (QStringList{"SUM", "IF", "ROUND"}));
    QCOMPARE(recent.names().count(QStringLiteral("SUM")), 1);
    recent.setNames({QStringLiteral("max"), QStringLiteral("MAX"), QString(), QStringLiteral("min")});
    QCOMPARE(recent.names(), (QStringList{"MAX", "MIN"}));
}

void TestSimFunctionEntry::autoSumPlans_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("active");
    QTest::addColumn<QString>("proposal"); // empty: none
    QTest::addColumn<QStringList>("totals"); // "cell=range"
    // B2:B4 numbers under a heading, C2:C3 numbers, C4 text; D column empty; row 5 empty.
    QTest::newRow("cell under numbers") << "B5" << "B5" << "B2:B4" << QStringList{};
    QTest::newRow("left when nothing above") << "D2" << "D2" << "B2:C2" << QStringList{};
    QTest::newRow("stops at text above") << "C5" << "C5" << "" << QStringList{};
    QTest::newRow("nothing near") << "F9" << "F9" << "" << QStringList{};
    QTest::newRow("empty last row") << "B2:C5" << "B2" << "" << QStringList{"B5=B2:B4", "C5=C2:C4"};
    QTest::newRow("empty last column") << "B2:D3" << "B2" << "" << QStringList{"D2=B2:C2", "D3=B3:C3"};
    QTest::newRow("empty row and column") << "B2:D5" << "B2" << ""
                                          << QStringList{"D2=B2:C2", "D3=B3:C3", "D4=B4:C4", "B5=B2:B4", "C5=C2:C4", "D5=D2:D4"};
    QTest::newRow("full block: below it") << "B2:C3" << "B2" << "" << QStringList{"B4=B2:B3", "C4=C2:C3"};
    QTest::newRow("full row: right of it") << "B2:C2" << "B2" << "" << QStringList{"D2=B2:C2"};
}

void TestSimFunctionEntry::autoSumPlans()
{
    QFETCH(QString, block);
    QFETCH(QString, active);
    QFETCH(QString, proposal);
    QFETCH(QStringList, totals);
    const Sheet s = sheetOf({{"B1", "数量"}, {"B2", "1"}, {"B3", "2"}, {"B4", "3"}, {"C1", "单价"}, {"C2", "4"}, {"C3", "5"}, {"C4", "无"}});
    const AutoSumPlan plan = planAutoSum(s, *parseRange(block), *parseCellRef(active));
    QCOMPARE(plan.proposal ? rangeName(*plan.proposal) : QString(), proposal);
    QStringList got;
    for (const auto &[at, sum] : plan.totals)
        got.append(cellName(at) + u'=' + rangeName(sum));
    QCOMPARE(got, totals);
}

// A question on TODAY was made on another day: its stored value is stale,
// the model answer worked out today is what counts.
void TestSimFunctionEntry::volatileAnswerJudgedOnTheDay()
{
    Task task;
    task.target = cell("B2");
    task.function = QStringLiteral("TODAY");
    task.answer = QStringLiteral("=YEAR(TODAY())-YEAR(A2)");
    task.cells = {{cell("A2"), QStringLiteral("2000-1-1")}};
    task.expected = Value::number(3); // as on the day it was made, in 2003
    Sheet sheet;
    fillSheet(task, sheet);
    const int years = QDate::currentDate().year() - 2000;
    const std::pair<QString, bool> rows[] = {
        {task.answer, true},
        {QStringLiteral("=YEAR(NOW())-YEAR(A2)+0*TODAY()"), true},
        {QStringLiteral("3"), false},
        {QString::number(years), false}, // the value typed: no function
        {QStringLiteral("=TODAY()-A2"), false},
    };
    for (const auto &[input, answered] : rows) {
        sheet.setInput(task.target, input);
        QVERIFY2(isAnswered(task, sheet) == answered, qPrintable(input));
    }
}

QTEST_GUILESS_MAIN(TestSimFunctionEntry)
#include "test_sim_function_entry.moc"
