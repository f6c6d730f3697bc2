// 合并计算: sources whose labels come in other orders or are missing on one
// of them, each function, by position, and the result linked to its sources.
// Expected values: tests/unit/test_sim_consolidate.py (python3 statistics).
#include "Consolidate.h"
#include "Workbook.h"

#include <QTest>

using namespace velmora::formula;

namespace {

// Sheet1!A1:C3 and Sheet2!A1:C3: 二月 in another column on Sheet2, 甲 only on
// Sheet1, 丙 and 三月 only on Sheet2.
const QStringList kSources{
    "activate Sheet1", "enter B1 一月", "enter C1 二月", "enter A2 甲", "enter B2 10", "enter C2 20", "enter A3 乙", "enter B3 30",
    "enter C3 40", "activate Sheet2", "enter B1 二月", "enter C1 三月", "enter A2 乙", "enter B2 1", "enter C2 2", "enter A3 丙",
    "enter B3 3", "enter C3 4", "activate Sheet3"};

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

// Rows of the active sheet as "a|b|c" (what the cells show), `columns` wide from A.
QStringList shown(const Editor &e, int rows, int columns)
{
    QStringList out;
    const Sheet &s = e.book().current().cells;
    for (int r = 0; r < rows; ++r) {
        QStringList line;
        for (int c = 0; c < columns; ++c)
            line << s.value(CellRef{r, c}).display();
        out << line.join(u'|');
    }
    return out;
}

} // namespace

class TestSimConsolidate : public QObject {
    Q_OBJECT

private slots:
    void layouts_data();
    void layouts();
    void functions_data();
    void functions();
    void linkedResultFollowsItsSources();
    void refused();
    void fromAnotherWorkbook();
};

void TestSimConsolidate::layouts_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("rows"); // Sheet3 A1:D4 as shown

    QTest::newRow("首行 and 最左列: labels matched, in the order first seen")
        << "consolidate A1 func=sum top=1 left=1 Sheet1!A1:C3 Sheet2!A1:C3"
        << QStringList{"|一月|二月|三月", "甲|10|20|", "乙|30|41|2", "丙||3|4"};
    QTest::newRow("the other source first: its labels come first")
        << "consolidate A1 func=sum top=1 left=1 Sheet2!A1:C3 Sheet1!A1:C3"
        << QStringList{"|二月|三月|一月", "乙|41|2|30", "丙|3|4|", "甲|20||10"};
    QTest::newRow("最左列 only: the columns by position")
        << "consolidate A1 func=sum left=1 Sheet1!A2:C3 Sheet2!A2:C3"
        << QStringList{"甲|10|20|", "乙|31|42|", "丙|3|4|", "|||"};
    QTest::newRow("首行 only: the rows by position")
        << "consolidate A1 func=sum top=1 Sheet1!B1:C3 Sheet2!B1:C3"
        << QStringList{"一月|二月|三月|", "10|21|2|", "30|43|4|", "|||"};
    QTest::newRow("no labels: by position")
        << "consolidate A1 func=sum Sheet1!B2:C3 Sheet2!B2:C3" << QStringList{"11|22||", "33|44||", "|||", "|||"};
    QTest::newRow("labels match whatever their case")
        << "consolidate A1 func=sum left=1 Sheet1!A5:B6 Sheet2!A5:B6" << QStringList{"AB|3||", "cd|5||", "|||", "|||"};
    QTest::newRow("written at another cell of this sheet")
        << "consolidate B2 func=max top=1 left=1 Sheet1!A1:C3 Sheet2!A1:C3"
        << QStringList{"|||", "||一月|二月", "|甲|10|20", "|乙|30|40"};
}

void TestSimConsolidate::layouts()
{
    QFETCH(QString, step);
    QFETCH(QStringList, rows);
    Editor e = run(kSources + QStringList{"activate Sheet1", "enter A5 AB", "enter B5 1", "enter A6 cd", "enter B6 5",
                                          "activate Sheet2", "enter A5 ab", "enter B5 2", "activate Sheet3"});
    QString error;
    QVERIFY2(e.run(step, &error), qPrintable(error));
    QCOMPARE(shown(e, 4, 4), rows);
}

void TestSimConsolidate::functions_data()
{
    // 乙's 二月 gathers 40 and 1; 甲's 一月 10 alone.
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("both");   // 乙 二月 (C3)
    QTest::addColumn<QString>("single"); // 甲 一月 (B2)

    QTest::newRow("求和") << "sum" << "41" << "10";
    QTest::newRow("计数") << "count" << "2" << "1";
    QTest::newRow("平均值") << "average" << "20.5" << "10";
    QTest::newRow("最大值") << "max" << "40" << "10";
    QTest::newRow("最小值") << "min" << "1" << "10";
    QTest::newRow("乘积") << "product" << "40" << "10";
    QTest::newRow("数值计数") << "countnums" << "2" << "1";
    QTest::newRow("标准偏差") << "stdev" << "27.57716447" << "#DIV/0!";
    QTest::newRow("总体标准偏差") << "stdevp" << "19.5" << "0";
    QTest::newRow("方差") << "var" << "760.5" << "#DIV/0!";
    QTest::newRow("总体方差") << "varp" << "380.25" << "0";
}

void TestSimConsolidate::functions()
{
    QFETCH(QString, function);
    QFETCH(QString, both);
    QFETCH(QString, single);
    Editor e = run(kSources);
    QString error;
    QVERIFY2(e.run(QStringLiteral("consolidate A1 func=%1 top=1 left=1 Sheet1!A1:C3 Sheet2!A1:C3").arg(function), &error),
             qPrintable(error));
    const Sheet &s = e.book().current().cells;
    auto shownAt = [&](const char *cell) {
        const Value v = s.value(*parseCellRef(QString::fromLatin1(cell)));
        return v.isNumber() ? QString::number(v.toDouble(), 'g', 10) : v.display();
    };
    QCOMPARE(shownAt("C3"), both);
    QCOMPARE(shownAt("B2"), single);
    // 三月 for 甲 has no source at all: nothing is written there, whatever the function.
    QCOMPARE(s.input(CellRef{1, 3}), QString());
}

void TestSimConsolidate::linkedResultFollowsItsSources()
{
    // 创建连至源数据的链接: one hidden row per source under each label, linking its cells
    // (the book's name beside them), the label's row summing them; a source changed later
    // changes the result.
    Editor e = run(kSources);
    QString error;
    QVERIFY2(e.run(QStringLiteral("consolidate A1 func=sum top=1 left=1 links=1 Sheet1!A1:C3 Sheet2!A1:C3"), &error),
             qPrintable(error));
    const Sheet &s = e.book().current().cells;
    QCOMPARE(shown(e, 9, 5), (QStringList{"||一月|二月|三月", "|Book1|10|20|", "甲||10|20|0", "|Book1|30|40|",
                                          "|Book1||1|2", "乙||30|41|2", "|Book1||3|4", "丙||0|3|4", "||||"}));
    QCOMPARE(s.input(CellRef{4, 3}), QStringLiteral("=Sheet2!$B$2"));
    QCOMPARE(s.input(CellRef{5, 3}), QStringLiteral("=SUM(D4:D5)"));
    QCOMPARE(e.book().current().hiddenRows, (std::set<int>{1, 3, 4, 6}));
    const auto facts = e.book().facts();
    QCOMPARE(facts.value(QStringLiteral("outline 3 4:5")), QStringLiteral("1"));
    QVERIFY(!facts.contains(QStringLiteral("outline 3 6:6")));
    QVERIFY(e.run(QStringLiteral("activate Sheet2")));
    QVERIFY(e.run(QStringLiteral("enter B2 5")));
    QVERIFY(e.run(QStringLiteral("activate Sheet3")));
    QCOMPARE(e.book().current().cells.value(CellRef{5, 3}).toDouble(), 45.0);
}

void TestSimConsolidate::refused()
{
    Editor e = run(kSources);
    const auto before = e.book().facts();
    for (const char *step : {"consolidate A1 func=sum top=1 left=1", "consolidate A1 func=median Sheet1!A1:C3",
                             "consolidate A1 func=sum 四月!A1:C3", "consolidate A1 func=sum Sheet1!A1:C",
                             "consolidate A1 func=sum top=2 Sheet1!A1:C3", "consolidate IV1 func=sum Sheet1!A1:C3",
                             "consolidate B2 func=sum Sheet3!A1:C3"}) {
        QString error;
        QVERIFY2(!e.run(QString::fromUtf8(step), &error), step);
        QVERIFY2(!error.isEmpty(), step);
        QCOMPARE(e.book().facts(), before);
    }
}

void TestSimConsolidate::fromAnotherWorkbook()
{
    // 浏览: a sheet of a workbook on the question's disk, read as it was saved, not as the open book is now.
    QStringList steps = kSources;
    steps << "folder D:\\数据" << "activate Sheet1" << "saveas D:\\数据\\一月.xls" << "enter B2 1000" << "activate Sheet3";
    Editor e = run(steps);
    QString error;
    QVERIFY2(e.run(QStringLiteral("consolidate A1 func=sum top=1 left=1 \"'D:\\数据\\[一月.xls]Sheet1'!A1:C3\" Sheet2!A1:C3"), &error),
             qPrintable(error));
    QCOMPARE(shown(e, 4, 4), (QStringList{"|一月|二月|三月", "甲|10|20|", "乙|30|41|2", "丙||3|4"}));
    // A file, a sheet that is not there, and links to another workbook are refused, changing nothing.
    const auto before = e.book().facts();
    for (const char *step : {"consolidate E1 func=sum 'D:\\数据\\[二月.xls]Sheet1'!A1:C3",
                             "consolidate E1 func=sum 'D:\\数据\\[一月.xls]Sheet9'!A1:C3",
                             "consolidate E1 func=sum links=1 'D:\\数据\\[一月.xls]Sheet1'!A1:C3 Sheet2!A1:C3"}) {
        QVERIFY2(!e.run(QString::fromUtf8(step), &error), step);
        QVERIFY2(!error.isEmpty(), step);
        QCOMPARE(e.book().facts(), before);
    }
}

QTEST_APPLESS_MAIN(TestSimConsolidate)
#include "test_sim_consolidate.moc"
