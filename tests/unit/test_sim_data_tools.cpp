// The data menu's tools as steps on a workbook: 排序's options, the auto
// filter's conditions, 记录单's criteria, 合并计算 and the outline.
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

QTEST_GUILESS_MAIN(TestSimDataTools)
#include "test_sim_data_tools.moc"
