// The data menu's tools as steps on a workbook: 排序's options, the auto
// filter's conditions, 记录单's criteria, 合并计算 and the outline.
#include "DataForm.h"
#include "Strokes.h"
#include "Workbook.h"

#include <QTest>

using namespace velmora::formula;

namespace {

Editor sheetWith(const QStringList &steps)
{
    Editor e;
    for (const QString &step : steps) {
        QString error;
        if (!e.run(step, &error))
            qFatal("%s: %s", qPrintable(step), qPrintable(error));
    }
    return e;
}

// A column's (or a row's, "row N") displayed values from `first` to `last`, comma separated.
QString line(const Editor &e, const QString &from, const QString &to)
{
    const auto a = parseCellRef(from), b = parseCellRef(to);
    QStringList out;
    for (int r = a->row; r <= b->row; ++r)
        for (int c = a->column; c <= b->column; ++c)
            out << e.book().current().cells.value(CellRef{r, c}).display();
    return out.join(u',');
}

// Column A: a header and the values given; column B: their row numbers.
QStringList list(const QStringList &values)
{
    QStringList steps{QStringLiteral("enter A1 项目"), QStringLiteral("enter B1 序号")};
    for (int i = 0; i < values.size(); ++i) {
        steps << QStringLiteral("enter A%1 %2").arg(i + 2).arg(quoteWord(values[i]));
        steps << QStringLiteral("enter B%1 %2").arg(i + 2).arg(i + 1);
    }
    return steps;
}

} // namespace

class TestSimDataTools : public QObject {
    Q_OBJECT

private slots:
    void sortOptions_data();
    void sortOptions();
    void sortByRows();
    void strokeOrder();
    void refusedSorts_data();
    void refusedSorts();
    void autoFilterConditions_data();
    void autoFilterConditions();
    void refusedFilters_data();
    void refusedFilters();
    void uniqueRecords();
    void formCriteria_data();
    void formCriteria();
    void formNewRecord();
};

void TestSimDataTools::sortOptions_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("sorted");
    QTest::newRow("weekdays in their list's order") << QStringList{"三", "日", "六", "一"}
                                                    << "sort A1:B5 header=1 A:asc order=日,一,二,三,四,五,六" << "日,一,三,六";
    QTest::newRow("weekdays descending") << QStringList{"三", "日", "六", "一"}
                                         << "sort A1:B5 header=1 A:desc order=日,一,二,三,四,五,六" << "六,三,一,日";
    QTest::newRow("months: 十月 after 二月, not by pinyin")
        << QStringList{"十月", "二月", "一月", "十二月"} << "sort A1:B5 header=1 A:asc order=一月,二月,三月,四月,五月,六月,七月,八月,九月,十月,十一月,十二月"
        << "一月,二月,十月,十二月";
    QTest::newRow("items outside the list after it, in ordinary order")
        << QStringList{"戊", "其他", "甲", "丙"} << "sort A1:B5 header=1 A:asc order=甲,乙,丙,丁,戊,己,庚,辛,壬,癸" << "甲,丙,戊,其他";
    QTest::newRow("case aside: the order as it was") << QStringList{"b", "A", "a", "B"} << "sort A1:B5 header=1 A:asc" << "A,a,b,B";
    QTest::newRow("case counted: small letters first") << QStringList{"b", "A", "a", "B"} << "sort A1:B5 header=1 A:asc case=1"
                                                       << "a,A,b,B";
    QTest::newRow("strokes: 丁 2, 王 4, 李 7, 赵 9") << QStringList{"赵六", "李四", "丁一", "王五"} << "sort A1:B5 header=1 A:asc method=stroke"
                                                   << "丁一,王五,李四,赵六";
    QTest::newRow("letters: by pinyin") << QStringList{"赵六", "李四", "丁一", "王五"} << "sort A1:B5 header=1 A:asc method=letter"
                                        << "丁一,李四,王五,赵六";
    QTest::newRow("strokes descending") << QStringList{"赵六", "李四", "丁一", "王五"} << "sort A1:B5 header=1 A:desc method=stroke"
                                        << "赵六,李四,王五,丁一";
}

void TestSimDataTools::sortOptions()
{
    QFETCH(QStringList, values);
    QFETCH(QString, step);
    QFETCH(QString, sorted);
    Editor e = sheetWith(list(values));
    QString error;
    QVERIFY2(e.run(step, &error), qPrintable(error));
    QCOMPARE(line(e, QStringLiteral("A2"), QStringLiteral("A5")), sorted);
    // Whole rows move: each value keeps its number.
    for (int r = 2; r <= 5; ++r) {
        const QString value = e.book().current().cells.value(CellRef{r - 1, 0}).display();
        const int number = int(e.book().current().cells.value(CellRef{r - 1, 1}).toDouble());
        QCOMPARE(values.at(number - 1), value);
    }
}

void TestSimDataTools::sortByRows()
{
    // 按行排序: columns reordered by row 2; the labels of column A stay with header=1.
    const QStringList steps{"enter A1 季度", "enter B1 三季", "enter C1 一季", "enter D1 二季",
                            "enter A2 销量", "enter B2 30", "enter C2 10", "enter D2 20"};
    Editor e = sheetWith(steps);
    QVERIFY(e.run(QStringLiteral("sort A1:D2 by=rows header=1 2:asc")));
    QCOMPARE(line(e, QStringLiteral("A1"), QStringLiteral("D1")), QStringLiteral("季度,一季,二季,三季"));
    QCOMPARE(line(e, QStringLiteral("A2"), QStringLiteral("D2")), QStringLiteral("销量,10,20,30"));
    // Without the labels (as the dialog sends it), every column of the range moves.
    Editor f = sheetWith(steps);
    QVERIFY(f.run(QStringLiteral("sort B1:D2 by=rows header=0 2:desc")));
    QCOMPARE(line(f, QStringLiteral("A1"), QStringLiteral("D1")), QStringLiteral("季度,三季,二季,一季"));
    // A row key outside the range is refused and nothing moves.
    QString error;
    QVERIFY(!f.run(QStringLiteral("sort B1:D2 by=rows 3:asc"), &error));
    QVERIFY(error.contains(QStringLiteral("排序关键字")));
}

void TestSimDataTools::strokeOrder()
{
    const struct {
        const char *a, *b;
        int sign;
    } cases[] = {
        {"王", "李", -1}, {"马", "王", -1}, {"张", "黄", -1}, {"魏", "潘", 1},
        {"李", "李", 0},  {"王小", "王", 1}, {"王一", "王丁", -1}, // 一 1 stroke before 丁 2
        {"丁", "〇", -1}, // a character the table does not know comes after
    };
    for (const auto &c : cases) {
        const int got = compareByStrokes(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        QVERIFY2((got > 0) - (got < 0) == c.sign, qPrintable(QStringLiteral("%1 vs %2: %3").arg(QString::fromUtf8(c.a), QString::fromUtf8(c.b)).arg(got)));
    }
    QCOMPARE(strokeCount(u'潘'), 15);
    QCOMPARE(strokeCount(u'〇'), 0);
}

void TestSimDataTools::refusedSorts_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("why");
    QTest::newRow("empty custom order") << "sort A1:B5 A:asc order=" << "自定义排序次序";
    QTest::newRow("unknown method") << "sort A1:B5 A:asc method=pinyin" << "排序关键字";
    QTest::newRow("four keys") << "sort A1:B5 A:asc B:asc A:desc B:desc" << "一到三个";
    QTest::newRow("column key while sorting by rows") << "sort A1:B5 by=rows A:asc" << "排序关键字";
}

void TestSimDataTools::refusedSorts()
{
    QFETCH(QString, step);
    QFETCH(QString, why);
    Editor e = sheetWith(list({"乙", "甲", "丙", "丁"}));
    const QString before = line(e, QStringLiteral("A1"), QStringLiteral("B5"));
    QString error;
    QVERIFY(!e.run(step, &error));
    QVERIFY2(error.contains(why), qPrintable(error));
    QCOMPARE(line(e, QStringLiteral("A1"), QStringLiteral("B5")), before);
}

namespace {

// 姓名, 部门, 成绩 in rows 2-8, the auto filter over A1:C8.
Editor filtered()
{
    QStringList steps{"enter A1 姓名", "enter B1 部门", "enter C1 成绩"};
    const char *const rows[][3] = {{"张三", "销售部", "85"},   {"李四", "技术部", "92"}, {"王五", "销售一部", "60"},
                                   {"张小明", "市场部", "92"}, {"赵六", "技术部", "45"}, {"Tom", "*部", "70"},
                                   {"tom", "", "88"}};
    for (int i = 0; i < 7; ++i)
        for (int c = 0; c < 3; ++c)
            steps << QStringLiteral("enter %1%2 %3").arg(QChar(u'A' + c)).arg(i + 2).arg(QString::fromUtf8(rows[i][c]));
    steps << QStringLiteral("autofilter A1:C8");
    return sheetWith(steps);
}

QString shownRows(const Editor &e)
{
    QStringList rows;
    for (int r = 1; r <= 7; ++r)
        if (!e.book().current().filteredOut(r))
            rows << QString::number(r + 1);
    return rows.join(u',');
}

} // namespace

void TestSimDataTools::autoFilterConditions_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("fact");
    // 等于 … 不包含 as the custom filter dialog writes them.
    QTest::newRow("等于 a number") << "filter C 92" << "3,5" << "92";
    QTest::newRow("等于 text, case aside") << "filter A TOM" << "7,8" << "TOM";
    QTest::newRow("等于 nothing: the blank cells") << "filter B =" << "8" << "=";
    QTest::newRow("不等于") << "filter B <>技术部" << "2,4,5,7,8" << "<>技术部";
    QTest::newRow("大于") << "filter C >85" << "3,5,8" << ">85";
    QTest::newRow("大于或等于") << "filter C >=85" << "2,3,5,8" << ">=85";
    QTest::newRow("小于") << "filter C <60" << "6" << "<60";
    QTest::newRow("小于或等于") << "filter C <=60" << "4,6" << "<=60";
    QTest::newRow("始于") << "filter A =张*" << "2,5" << "=张*";
    QTest::newRow("并非起始于") << "filter A <>张*" << "3,4,6,7,8" << "<>张*";
    QTest::newRow("止于") << "filter B =*部" << "2,3,4,5,6,7" << "=*部";
    QTest::newRow("并非结束于") << "filter B <>*一部" << "2,3,5,6,7,8" << "<>*一部";
    QTest::newRow("包含") << "filter B =*销售*" << "2,4" << "=*销售*";
    QTest::newRow("不包含") << "filter B <>*销售*" << "3,5,6,7,8" << "<>*销售*";
    QTest::newRow("? stands for one character") << "filter A =张?" << "2" << "=张?";
    QTest::newRow("~* is a star itself") << "filter B =~**" << "7" << "=~**";
    QTest::newRow("与: both") << "filter C >=60 and <90" << "2,4,7,8" << ">=60 and <90";
    QTest::newRow("或: either") << "filter C <60 or >90" << "3,5,6" << "<60 or >90";
    QTest::newRow("或 with wildcards") << "filter A =张* or =王*" << "2,4,5" << "=张* or =王*";
    QTest::newRow("前10个: top 3 items, a tie at the edge shows both") << "filter C top 2 items" << "3,5" << "top 2";
    QTest::newRow("top 3 items: 92, 92, 88") << "filter C top 3" << "3,5,8" << "top 3";
    QTest::newRow("bottom 2 items") << "filter C bottom 2 items" << "4,6" << "bottom 2";
    QTest::newRow("top 30 per cent of 7: two rows, tie kept") << "filter C top 30 percent" << "3,5" << "top 30%";
    QTest::newRow("bottom 10 per cent: at least one") << "filter C bottom 10 percent" << "6" << "bottom 10%";
    QTest::newRow("top on a text column: nothing") << "filter A top 3" << "" << "top 3";
    QTest::newRow("no condition: all again") << "filter C" << "2,3,4,5,6,7,8" << "";
}

void TestSimDataTools::autoFilterConditions()
{
    QFETCH(QString, step);
    QFETCH(QString, shown);
    QFETCH(QString, fact);
    Editor e = filtered();
    QString error;
    QVERIFY2(e.run(step, &error), qPrintable(error));
    QCOMPARE(shownRows(e), shown);
    const QString column = step.section(u' ', 1, 1);
    QCOMPARE(e.book().facts().value(QStringLiteral("filter 1 ") + column), fact);
}

void TestSimDataTools::refusedFilters_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("why");
    QTest::newRow("top 0") << "filter C top 0" << "前10个";
    QTest::newRow("top of 101 per cent") << "filter C top 101 percent" << "前10个";
    QTest::newRow("top of what") << "filter C top 5 rows" << "前10个";
    QTest::newRow("two conditions without and/or") << "filter C >1 <5 >7" << "and 或 or";
    QTest::newRow("joined by neither") << "filter C >1 xor <5" << "and 或 or";
    QTest::newRow("column outside the filter") << "filter D 1" << "不在筛选区域";
}

void TestSimDataTools::refusedFilters()
{
    QFETCH(QString, step);
    QFETCH(QString, why);
    Editor e = filtered();
    QVERIFY(e.run(QStringLiteral("filter A =张*")));
    QString error;
    QVERIFY(!e.run(step, &error));
    QVERIFY2(error.contains(why), qPrintable(error));
    // The filter set before stays.
    QCOMPARE(shownRows(e), QStringLiteral("2,5"));
}

void TestSimDataTools::uniqueRecords()
{
    Editor e = sheetWith({"enter A1 部门", "enter B1 城市", "enter A2 销售部", "enter B2 北京", "enter A3 技术部", "enter B3 上海",
                          "enter A4 销售部", "enter B4 北京", "enter A5 销售部", "enter B5 上海", "enter A6 技术部", "enter B6 上海",
                          "enter D1 城市", "enter D2 上海"});
    auto hidden = [&] {
        QStringList rows;
        for (int r = 1; r <= 5; ++r)
            if (e.book().current().filteredOut(r))
                rows << QString::number(r + 1);
        return rows.join(u',');
    };
    // 选择不重复的记录 alone: the repeats of rows above are hidden.
    QVERIFY(e.run(QStringLiteral("advancedfilter A1:B6 - unique=1")));
    QCOMPARE(hidden(), QStringLiteral("4,6"));
    QCOMPARE(e.book().facts().value(QStringLiteral("advfilter 1")), QStringLiteral("list=A1:B6;criteria=;unique=1"));
    // With criteria: 上海 only, each once.
    QVERIFY(e.run(QStringLiteral("advancedfilter A1:B6 D1:D2 unique=1")));
    QCOMPARE(hidden(), QStringLiteral("2,4,6"));
    // Copied elsewhere: the header and each record once.
    QVERIFY(e.run(QStringLiteral("advancedfilter off")));
    QVERIFY(e.run(QStringLiteral("advancedfilter A1:B6 - F1 unique=1")));
    QCOMPARE(line(e, QStringLiteral("F1"), QStringLiteral("F5")), QStringLiteral("部门,销售部,技术部,销售部,"));
    QCOMPARE(line(e, QStringLiteral("G1"), QStringLiteral("G5")), QStringLiteral("城市,北京,上海,上海,"));
    // Rows inserted above keep the filter without criteria on.
    QVERIFY(e.run(QStringLiteral("advancedfilter A1:B6 - unique=1")));
    QVERIFY(e.run(QStringLiteral("insertrows 1:1")));
    QCOMPARE(e.book().current().advancedList, QStringLiteral("A2:B7"));
    QVERIFY(e.book().current().advancedUnique);
    // No criteria without unique is refused.
    QString error;
    QVERIFY(!e.run(QStringLiteral("advancedfilter A2:B7 -"), &error));
}

void TestSimDataTools::formCriteria_data()
{
    // On the staff list of filtered(): criteria typed in 记录单's fields (A 姓名, B 部门, C 成绩).
    QTest::addColumn<QStringList>("typed"); // "A=张", "C=>=85"
    QTest::addColumn<QString>("forward");   // the rows 下一条 visits from the top
    QTest::addColumn<QString>("backward");  // and 上一条 from below the list
    QTest::newRow("text from its start") << QStringList{"A=张"} << "2,5" << "5,2";
    QTest::newRow("text anywhere with *") << QStringList{"B=*部"} << "2,3,4,5,6,7" << "7,6,5,4,3,2";
    QTest::newRow("= for that text only") << QStringList{"B==销售部"} << "2" << "2";
    QTest::newRow("a bare number is equal") << QStringList{"C=92"} << "3,5" << "5,3";
    QTest::newRow("comparison") << QStringList{"C=>=85"} << "2,3,5,8" << "8,5,3,2";
    QTest::newRow("two fields both hold") << QStringList{"A=张", "C=>90"} << "5" << "5";
    QTest::newRow("case aside") << QStringList{"A=TO"} << "7,8" << "8,7";
    QTest::newRow("none") << QStringList{"A=钱"} << "" << "";
    QTest::newRow("empty criteria: every record") << QStringList{} << "2,3,4,5,6,7,8" << "8,7,6,5,4,3,2";
}

void TestSimDataTools::formCriteria()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, forward);
    QFETCH(QString, backward);
    const Editor e = filtered();
    const Worksheet &ws = e.book().current();
    const Range list = *parseRange(QStringLiteral("A1:C8"));
    FormCriteria criteria;
    for (const QString &t : typed)
        criteria[parseCellRef(t.section(u'=', 0, 0) + QStringLiteral("1"))->column] = t.section(u'=', 1);
    auto walk = [&](int from, bool ahead) {
        QStringList rows;
        for (auto row = findRecord(ws, list, from, ahead, criteria); row; row = findRecord(ws, list, *row, ahead, criteria))
            rows << QString::number(*row + 1);
        return rows.join(u',');
    };
    QCOMPARE(walk(list.first.row, true), forward);
    QCOMPARE(walk(list.last.row + 1, false), backward);
}

void TestSimDataTools::formNewRecord()
{
    Editor e = filtered();
    const Range list = *parseRange(QStringLiteral("A1:C8"));
    QString why;
    const auto steps = newRecordSteps(e.book().current(), list, {{0, "钱八"}, {1, ""}, {2, "77"}}, &why);
    QVERIFY(steps);
    QCOMPARE(steps->join(u'|'), QStringLiteral("enter A9 钱八|enter C9 77"));
    // Something in the row below: the list cannot grow and nothing is written.
    QVERIFY(e.run(QStringLiteral("enter B9 备注")));
    QVERIFY(!newRecordSteps(e.book().current(), list, {{0, "钱八"}}, &why));
    QCOMPARE(why, QStringLiteral("不能扩展列表或数据库。"));
}

QTEST_GUILESS_MAIN(TestSimDataTools)
#include "test_sim_data_tools.moc"
