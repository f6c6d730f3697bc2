// Judging a candidate can trust: end states Excel treats as the same are
// judged the same, and what the sheet orders, totals and proposes is what
// Chinese Excel gives. The judging table holds every answer once marked
// wrong that a candidate's Excel would have taken; the others check the
// model functions behind those rows.
#include "Collation.h"
#include "Decimals.h"
#include "Outline.h"
#include "Region.h"
#include "Task.h"
#include "Workbook.h"

#include <QTest>

using namespace velmora::formula;

namespace {

// A staff table on Sheet1: 姓名 | 部门 | 销售额, departments in code-point order.
const char *const kStaff[][3] = {{"姓名", "部门", "销售额"}, {"王五", "人事部", "30"}, {"张三", "人事部", "20"},
                                 {"李四", "财务部", "50"},     {"赵六", "销售部", "40"}, {"孙七", "财务部", "10"}};

// Builds one "enter" step per cell of kStaff, row by row, so the six rows by three columns give 18
// steps filling A1:C6; for example, row 1 and column 2 become "enter C2 30".
QStringList staffCells()
{
    QStringList steps;
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 3; ++c)
            steps << QStringLiteral("enter %1 %2").arg(cellName(CellRef{r, c}), QString::fromUtf8(kStaff[r][c]));
    }
    return steps;
}

// Runs the steps in order and stops at the first one the workbook refuses. It returns that step
// followed by its error text, or an empty string when every step ran, so QCOMPARE against
// QString() prints the failing step.
QString runAll(Workbook &book, const QStringList &steps)
{
    for (const QString &step : steps) {
        QString error;
        if (!book.run(step, &error))
            return step + QLatin1Char(' ') + error;
    }
    return QString();
}

// "key=value" lines as a fact map.
QMap<QString, QString> factsOf(const QStringList &lines)
{
    // Splits each line at its first '=' only, so "cell 1!C4==SUBTOTAL(9,C2:C3)" gives the value
    // "=SUBTOTAL(9,C2:C3)". Likewise "format 1!A1=align=center" gives the value "align=center",
    // and "cell 1!A4=" maps to an empty value. A repeated key keeps its last value.
    QMap<QString, QString> out;
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        out.insert(line.left(eq), line.mid(eq + 1));
    }
    return out;
}

// 增加小数位数 / 减少小数位数 pressed on a cell, as the toolbar does it.
QString decimalsStep(const Workbook &book, const QString &cell, int by)
{
    // The cell name is dereferenced unchecked, so callers pass only well-formed names such as
    // "A1".
    const CellRef at = *parseCellRef(cell);
    const QString now = book.current().format(at).numberFormat;
    // The new format depends on both the current format and the value. With A1 holding 24.5 in the
    // empty format and by = 1, this gives "format A1 numfmt=0.00". Because the format is read from
    // the book each time, a second press steps from 0.00 again.
    return QStringLiteral("format %1 numfmt=%2").arg(cell, steppedDecimals(now, book.current().cells.value(at), by));
}

// Expected facts after sorting by 部门 in pinyin order, stable within a department. 李四 stays before
// 孙七 and 王五 before 张三, as in kStaff.
QStringList staffSortedByDepartment()
{
    // 财务部 (cai) < 人事部 (ren) < 销售部 (xiao); equal keys keep their order.
    return {QStringLiteral("cell 1!A2=李四"),   QStringLiteral("cell 1!B2=财务部"), QStringLiteral("cell 1!C2=50"),
            QStringLiteral("cell 1!A3=孙七"),   QStringLiteral("cell 1!B3=财务部"), QStringLiteral("cell 1!C3=10"),
            QStringLiteral("cell 1!A4=王五"),   QStringLiteral("cell 1!B4=人事部"), QStringLiteral("cell 1!C4=30"),
            QStringLiteral("cell 1!A5=张三"),   QStringLiteral("cell 1!B5=人事部"), QStringLiteral("cell 1!C5=20"),
            QStringLiteral("cell 1!A6=赵六"),   QStringLiteral("cell 1!B6=销售部"), QStringLiteral("cell 1!C6=40")};
}

} // namespace

// Each private slot runs as a test; a slot ending in _data supplies the rows that the slot of the
// same name fetches one at a time.
class SimJudgingTest : public QObject {
    Q_OBJECT

private slots:
    // Each row: the starting steps, the expected facts (written out by hand
    // as Excel leaves the sheet, or "@" and the model solution's steps), the
    // candidate's steps and whether the question counts as answered.
    void judgingTable_data()
    {
        // When "solution" is non-empty, the expected facts are recomputed from it, so rows with a
        // model solution leave "expected" empty.
        QTest::addColumn<QStringList>("start");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("solution");
        QTest::addColumn<QStringList>("candidate");
        QTest::addColumn<bool>("answered");

        const QStringList title{QStringLiteral("enter A1 销售统计表"), QStringLiteral("enter A2 部门"),
                                QStringLiteral("enter B2 一月")};
        // The one-step route used as the model solution for the merge rows.
        const QStringList merged{QStringLiteral("merge A1:D1")};
        QTest::newRow("merge: centre, then merge") << title << QStringList() << merged
                                                   << QStringList{QStringLiteral("format A1:D1 align=center"), QStringLiteral("merge A1:D1")} << true;
        QTest::newRow("merge: merge, then 居中 on the merged cell")
            << title << QStringList() << merged
            << QStringList{QStringLiteral("merge A1:D1"), QStringLiteral("format A1:D1 align=center")} << true;
        QTest::newRow("merge: model solution centres first, candidate 合并及居中")
            << title << QStringList() << QStringList{QStringLiteral("format A1:D1 align=center"), QStringLiteral("merge A1:D1")}
            << merged << true;
        // B1 is bold before the merge and lies under the merged A1:D1. The expectation comes from
        // the same merge, so the candidate's identical merge matches and B1's hidden bold plays no
        // part.
        QTest::newRow("merge: bold under the merged area is not seen")
            << (title + QStringList{QStringLiteral("format B1 bold=1")}) << QStringList() << merged << merged << true;
        QTest::newRow("merge: centred only is no merge")
            << title << QStringList() << merged << QStringList{QStringLiteral("format A1:D1 align=center")} << false;
        QTest::newRow("merge: merged the wrong block")
            << title << QStringList() << merged << QStringList{QStringLiteral("merge A1:C1")} << false;
        // Here the facts are written by hand and name B1's bold under the merge. A merge alone
        // does not set that bold, so it falls short; the next row bolds B1 first and passes.
        QTest::newRow("merge: a task that names a hidden cell's format still asks for it")
            << title
            << QStringList{QStringLiteral("merge 1!A1:D1=1"), QStringLiteral("format 1!A1=align=center"), QStringLiteral("format 1!B1=bold=1")}
            << QStringList() << merged << false;
        QTest::newRow("merge: ... and takes it")
            << title
            << QStringList{QStringLiteral("merge 1!A1:D1=1"), QStringLiteral("format 1!A1=align=center"), QStringLiteral("format 1!B1=bold=1")}
            << QStringList() << QStringList{QStringLiteral("format B1 bold=1"), QStringLiteral("merge A1:D1")} << true;

        QTest::newRow("sort: 部门 ascending by pinyin")
            << staffCells() << staffSortedByDepartment() << QStringList()
            << QStringList{QStringLiteral("sort A1:C6 header=1 B:asc")} << true;
        // B2 and B4 already hold 人事部 and 财务部, so these entries leave the table in its code-point
        // order. That order differs from the pinyin order expected.
        QTest::newRow("sort: code-point order is wrong")
            << staffCells() << staffSortedByDepartment() << QStringList()
            << QStringList{QStringLiteral("enter B2 人事部"), QStringLiteral("enter B4 财务部")} << false;

        // 分类汇总 as Excel writes it, on the table sorted by 部门.
        const QStringList sorted = staffCells() << QStringLiteral("sort A1:C6 header=1 B:asc");
        // The sorted table with a total row after each department: 财务部 in rows 2–3 totals at row
        // 4, 人事部 in rows 5–6 at row 7, 销售部 in row 8 at row 9, and 总计 over C2:C9 at row 10. Detail
        // rows carry outline level 2 and total rows level 1.
        const QStringList subtotal{
            QStringLiteral("cell 1!A2=李四"), QStringLiteral("cell 1!B2=财务部"), QStringLiteral("cell 1!C2=50"),
            QStringLiteral("cell 1!A3=孙七"), QStringLiteral("cell 1!B3=财务部"), QStringLiteral("cell 1!C3=10"),
            QStringLiteral("cell 1!A4="), QStringLiteral("cell 1!B4=财务部 汇总"), QStringLiteral("cell 1!C4==SUBTOTAL(9,C2:C3)"),
            QStringLiteral("cell 1!A5=王五"), QStringLiteral("cell 1!B5=人事部"), QStringLiteral("cell 1!C5=30"),
            QStringLiteral("cell 1!A6=张三"), QStringLiteral("cell 1!B6=人事部"), QStringLiteral("cell 1!C6=20"),
            QStringLiteral("cell 1!B7=人事部 汇总"), QStringLiteral("cell 1!C7==SUBTOTAL(9,C5:C6)"),
            QStringLiteral("cell 1!A8=赵六"), QStringLiteral("cell 1!B8=销售部"), QStringLiteral("cell 1!C8=40"),
            QStringLiteral("cell 1!B9=销售部 汇总"), QStringLiteral("cell 1!C9==SUBTOTAL(9,C8:C8)"),
            QStringLiteral("cell 1!B10=总计"), QStringLiteral("cell 1!C10==SUBTOTAL(9,C2:C9)"),
            QStringLiteral("outline 1 2:3=2"), QStringLiteral("outline 1 4:4=1"), QStringLiteral("outline 1 5:6=2"),
            QStringLiteral("outline 1 7:7=1"), QStringLiteral("outline 1 8:8=2"), QStringLiteral("outline 1 9:9=1")};
        QTest::newRow("subtotal: SUBTOTAL(9,…), 汇总 labels, 总计 and the outline")
            << sorted << subtotal << QStringList()
            << QStringList{QStringLiteral("subtotal A1:C6 group=B func=sum cols=C")} << true;
        // The hand-typed version puts labels and totals in the same cells. It fails because the
        // formulas are SUM rather than SUBTOTAL(9,…) and no outline facts are written.
        QTest::newRow("subtotal: SUM totals typed by hand are not 分类汇总")
            << sorted << subtotal << QStringList()
            << QStringList{QStringLiteral("insertrows 4"), QStringLiteral("enter B4 财务部 汇总"), QStringLiteral("enter C4 =SUM(C2:C3)"),
                           QStringLiteral("insertrows 7"), QStringLiteral("enter B7 人事部 汇总"), QStringLiteral("enter C7 =SUM(C5:C6)"),
                           QStringLiteral("insertrows 9"), QStringLiteral("enter B9 销售部 汇总"), QStringLiteral("enter C9 =SUM(C8)"),
                           QStringLiteral("enter B10 总计"), QStringLiteral("enter C10 =SUM(C2:C3,C5:C6,C8)")}
            << false;

        // A1 shows one decimal and A2 three in the general format, while A3 starts in 0.00%. One
        // press is expected to add exactly one place to what each cell shows.
        const QStringList price{QStringLiteral("enter A1 24.5"), QStringLiteral("enter A2 0.125"), QStringLiteral("enter A3 0.5"),
                                QStringLiteral("format A3 numfmt=0.00%")};
        QTest::newRow("decimals: 24.5 to two places by one press")
            << price << QStringList{QStringLiteral("format 1!A1=numfmt=0.00")} << QStringList() << QStringList{QStringLiteral("+A1")} << true;
        QTest::newRow("decimals: 0.125 to four places by one press")
            << price << QStringList{QStringLiteral("format 1!A2=numfmt=0.0000")} << QStringList() << QStringList{QStringLiteral("+A2")} << true;
        QTest::newRow("decimals: 0.00% to 0.000%")
            << price << QStringList{QStringLiteral("format 1!A3=numfmt=0.000%")} << QStringList() << QStringList{QStringLiteral("+A3")} << true;
        // The second press steps from 0.00 to 0.000, which no longer matches the expected 0.00.
        QTest::newRow("decimals: pressed twice is three places")
            << price << QStringList{QStringLiteral("format 1!A1=numfmt=0.00")} << QStringList()
            << QStringList{QStringLiteral("+A1"), QStringLiteral("+A1")} << false;

        // 高级筛选: the criteria above the list, an empty row between; the
        // list is what the dialog proposes from a cell of it.
        QStringList filterStart{QStringLiteral("enter A1 部门"), QStringLiteral("enter A2 财务部"), QStringLiteral("enter A4 姓名"),
                                QStringLiteral("enter B4 部门"), QStringLiteral("enter C4 销售额")};
        // Copies staff rows 1–5 of kStaff into sheet rows 5–9 under the headers in row 4. Row 3
        // stays empty between the criteria in A1:A2 and the list.
        for (int r = 1; r < 6; ++r) {
            for (int c = 0; c < 3; ++c)
                filterStart << QStringLiteral("enter %1 %2").arg(cellName(CellRef{r + 3, c}), QString::fromUtf8(kStaff[r][c]));
        }
        // "@region:B6" is replaced by the current region around B6, which is A4:C9. Row 3 being
        // empty keeps A1:A2 out of it.
        QTest::newRow("advanced filter: the proposed list stops at the empty row")
            << filterStart << QStringList{QStringLiteral("advfilter 1=list=A4:C9;criteria=A1:A2")} << QStringList()
            << QStringList{QStringLiteral("advancedfilter @region:B6 A1:A2")} << true;
    }

    void judgingTable()
    {
        QFETCH(QStringList, start);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, solution);
        QFETCH(QStringList, candidate);
        QFETCH(bool, answered);

        Workbook book;
        // The start steps must all run; a failure here is reported before any judging.
        QCOMPARE(runAll(book, start), QString());
        // Taken before the candidate's steps, so matchesExpected can compare what changed against
        // this snapshot.
        const QMap<QString, QString> startFacts = book.facts();
        QMap<QString, QString> expect = factsOf(expected);
        if (!solution.isEmpty()) {
            // The solution runs on a copy, so the candidate still starts from the untouched book.
            // The expectation becomes diffFacts of the start facts and the solved facts.
            Workbook solved = book;
            QCOMPARE(runAll(solved, solution), QString());
            expect = diffFacts(startFacts, solved.facts());
        }
        // Taken by value so that the two shorthand forms can be rewritten in place before running.
        for (QString step : candidate) {
            // A leading '+' is one 增加小数位数 press on the named cell. It is computed from the book as
            // it stands before this step, so "+A1" twice steps twice.
            if (step.startsWith(u'+'))
                step = decimalsStep(book, step.mid(1), 1);
            // The "@region:" marker is 8 characters long and the cell name runs to the next space.
            // In "advancedfilter @region:B6 A1:A2" the marker starts at 15 and the space after B6
            // is at 25. The name is therefore mid(23, 2) = "B6", and characters 15–24 become
            // "A4:C9". The marker must be followed by a space.
            const qsizetype region = step.indexOf(QLatin1String("@region:"));
            if (region >= 0) {
                const qsizetype end = step.indexOf(u' ', region);
                const CellRef at = *parseCellRef(step.mid(region + 8, end - region - 8));
                step.replace(region, end - region, rangeName(velmora::formula::currentRegion(book.current().cells, at)));
            }
            QString error;
            QVERIFY2(book.run(step, &error), qPrintable(step + QLatin1Char(' ') + error));
        }
        QString why;
        // Passes when the judged result equals the row's "answered" flag, so rows expecting a
        // wrong answer pass only when the match fails. "why" is printed on a mismatch.
        QVERIFY2(matchesExpected(book, startFacts, expect, &why) == answered, qPrintable(why));
    }

    // Merge facts do not depend on the route: the three routes leave the same facts.
    void mergeRoutesGiveTheSameFacts()
    {
        const QList<QStringList> routes{{QStringLiteral("merge A1:D1")},
                                        {QStringLiteral("format A1:D1 align=center"), QStringLiteral("merge A1:D1")},
                                        {QStringLiteral("merge A1:D1"), QStringLiteral("format A1:D1 align=center")}};
        // Left empty until the first route's facts fill it; each later route, and the first
        // itself, must then give the same map.
        QMap<QString, QString> first;
        for (const QStringList &route : routes) {
            Workbook book;
            QCOMPARE(runAll(book, QStringList{QStringLiteral("enter A1 标题")} + route), QString());
            if (first.isEmpty())
                first = book.facts();
            QCOMPARE(book.facts(), first);
        }
        // The first route is a bare merge, so this shows that merging alone leaves align=center
        // among the facts.
        QCOMPARE(first.value(QStringLiteral("format 1!A1")), QStringLiteral("align=center"));
    }

    void pinyinOrder_data()
    {
        QTest::addColumn<QStringList>("ascending");
        QTest::newRow("departments") << QStringList{QStringLiteral("财务部"), QStringLiteral("人事部"), QStringLiteral("销售部")};
        QTest::newRow("names") << QStringList{QStringLiteral("李四"), QStringLiteral("王五"), QStringLiteral("张三"), QStringLiteral("赵六")};
        // Each pair's first characters read a, b, c, d in pinyin, so the order follows their
        // initial sounds.
        QTest::newRow("first sounds a b c d")
            << QStringList{QStringLiteral("安徽"), QStringLiteral("北京"), QStringLiteral("成都"), QStringLiteral("大连")};
        QTest::newRow("a shorter text first") << QStringList{QStringLiteral("技术"), QStringLiteral("技术部")};
        // Latin letters sort before Chinese and case is ignored, so "Banana" falls between "apple"
        // and "cherry".
        QTest::newRow("letters before Chinese, case aside")
            << QStringList{QStringLiteral("apple"), QStringLiteral("Banana"), QStringLiteral("cherry"), QStringLiteral("阿姨")};
        QTest::newRow("digits as text before letters") << QStringList{QStringLiteral("1号"), QStringLiteral("A组"), QStringLiteral("甲组")};
    }

    void pinyinOrder()
    {
        QFETCH(QStringList, ascending);
        // Every ordered pair is checked, including each text against itself. The sign of
        // compareText must be negative, zero or positive exactly as the list index of i is below,
        // equal to or above that of j.
        for (qsizetype i = 0; i < ascending.size(); ++i) {
            for (qsizetype j = 0; j < ascending.size(); ++j) {
                const int c = compareText(ascending[i], ascending[j]);
                const int want = i < j ? -1 : i > j ? 1 : 0;
                QVERIFY2((c < 0 ? -1 : c > 0 ? 1 : 0) == want, qPrintable(ascending[i] + QLatin1String(" / ") + ascending[j]));
            }
        }
        // Case alone never separates two texts.
        QCOMPARE(compareText(QStringLiteral("abc"), QStringLiteral("ABC")), 0);
    }

    // The real collation, not the fallback, where the system has one.
    void systemCollationIsPinyin()
    {
#ifdef Q_OS_WIN
        // On Windows a system without zh-CN pinyin ordering skips the test instead of failing.
        // Elsewhere the system ordering must be pinyin.
        if (!systemCollatesPinyin())
            QSKIP("this Windows (Wine) has no pinyin order for zh-CN; pinyinOrder checks the GBK fallback");
#endif
        QVERIFY(systemCollatesPinyin());
    }

    // Where sheets order text: sort (numbers first, empty last), the pivot table's items.
    void sheetOrdersByPinyin()
    {
        Workbook book;
        // Adds a number (12) in B7 and leaves B8 empty, so the sort meets a number, Chinese text
        // and an empty key.
        QCOMPARE(runAll(book, staffCells() << QStringLiteral("enter B7 12") << QStringLiteral("enter A7 周八")
                                           << QStringLiteral("enter A8 吴九") << QStringLiteral("enter C7 5")
                                           << QStringLiteral("enter C8 5")),
                 QString());
        Workbook sorted = book;
        QCOMPARE(runAll(sorted, {QStringLiteral("sort A1:C8 header=1 B:asc")}), QString());
        QStringList column;
        for (int r = 1; r < 8; ++r)
            column << sorted.current().cells.input(CellRef{r, 1});
        // The number sorts first, the departments follow in pinyin order and the empty B8 comes
        // last, hence the trailing comma.
        QCOMPARE(column.join(u','), QStringLiteral("12,财务部,财务部,人事部,人事部,销售部,"));
        // The pivot runs on the unsorted book over the original A1:C6. Its row items are read from
        // column A, rows 5–8, of the first sheet.
        QCOMPARE(runAll(book, {QStringLiteral("pivot A1:C6 row=B data=C func=sum")}), QString());
        QStringList items;
        for (int r = 4; r < 8; ++r)
            items << book.sheet(0).cells.input(CellRef{r, 0});
        QCOMPARE(items.join(u','), QStringLiteral("财务部,人事部,销售部,总计"));
    }

    void currentRegion_data()
    {
        // The sheet as rows of text: '.' empty, anything else filled.
        QTest::addColumn<QStringList>("sheet");
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("region");
        // Criteria in A1:B2, an empty row 3, a table in A4:C6, and a separate block in F4:F5 with
        // columns D and E empty between.
        const QStringList criteriaAbove{QStringLiteral("xx...."), QStringLiteral("x....."), QStringLiteral("......"),
                                        QStringLiteral("xxx..x"), QStringLiteral("xxx..x"), QStringLiteral("xxx...")};
        QTest::newRow("list below criteria") << criteriaAbove << QStringLiteral("B5") << QStringLiteral("A4:C6");
        QTest::newRow("the criteria") << criteriaAbove << QStringLiteral("A1") << QStringLiteral("A1:B2");
        QTest::newRow("a column apart") << criteriaAbove << QStringLiteral("F4") << QStringLiteral("F4:F5");
        // An empty cell's region still contains that cell. D5 touches the table on its left, so
        // the box grows to A4:D6.
        QTest::newRow("empty cell touching a table") << criteriaAbove << QStringLiteral("D5") << QStringLiteral("A4:D6");
        QTest::newRow("empty cell alone") << criteriaAbove << QStringLiteral("E2") << QStringLiteral("E2");
        // C3 touches B2 only at a corner and still joins, so the region from A1 is A1:C3.
        QTest::newRow("corner touch joins")
            << QStringList{QStringLiteral("xx.."), QStringLiteral("xx.."), QStringLiteral("..x.")} << QStringLiteral("A1")
            << QStringLiteral("A1:C3");
        // B1 and D1 are empty but lie inside the box spanned by the filled cells, and D3 joins C2
        // at a corner.
        QTest::newRow("gaps inside the box count")
            << QStringList{QStringLiteral("x.x."), QStringLiteral("xxx."), QStringLiteral("...x"), QStringLiteral("....")}
            << QStringLiteral("A1") << QStringLiteral("A1:D3");
        QTest::newRow("a hole in the table")
            << QStringList{QStringLiteral("xxx"), QStringLiteral("x.x"), QStringLiteral("xxx")} << QStringLiteral("B2")
            << QStringLiteral("A1:C3");
        QTest::newRow("against the sheet's edge")
            << QStringList{QStringLiteral(".x"), QStringLiteral("xx")} << QStringLiteral("A2") << QStringLiteral("A1:B2");
    }

    void currentRegion()
    {
        QFETCH(QStringList, sheet);
        QFETCH(QString, at);
        QFETCH(QString, region);
        Sheet cells;
        // Every character that is not '.' becomes a filled cell, with the row index from the list
        // and the column index from the position in the text.
        for (int r = 0; r < sheet.size(); ++r) {
            for (int c = 0; c < sheet[r].size(); ++c) {
                if (sheet[r][c] != u'.')
                    cells.setInput(CellRef{r, c}, QStringLiteral("v"));
            }
        }
        QCOMPARE(rangeName(velmora::formula::currentRegion(cells, *parseCellRef(at))), region);
    }

    // B1 holds a text header, B2:B4 hold 20, 30 and 40, and C2 holds 7.
    void autoSum()
    {
        Sheet cells;
        cells.setInput(*parseCellRef(QStringLiteral("B1")), QStringLiteral("销售额"));
        for (int r = 2; r <= 4; ++r)
            cells.setInput(*parseCellRef(QStringLiteral("B%1").arg(r)), QString::number(r * 10));
        cells.setInput(*parseCellRef(QStringLiteral("C2")), QStringLiteral("7"));
        // From B5 the numbers above run up to the header, giving B2:B4. From D2 the numbers to the
        // left give B2:C2. From E9, with nothing next to it, no range is proposed.
        QCOMPARE(rangeName(*autoSumRange(cells, *parseCellRef(QStringLiteral("B5")))), QStringLiteral("B2:B4"));
        QCOMPARE(rangeName(*autoSumRange(cells, *parseCellRef(QStringLiteral("D2")))), QStringLiteral("B2:C2"));
        QVERIFY(!autoSumRange(cells, *parseCellRef(QStringLiteral("E9"))));
    }

    void steppedDecimals_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("more");  // after 增加小数位数
        QTest::addColumn<QString>("fewer"); // after 减少小数位数
        QTest::newRow("24.5 in 常规") << "" << "24.5" << "0.00" << "0";
        QTest::newRow("0.00") << "0.00" << "24.5" << "0.000" << "0.0";
        // Whole numbers have no places to remove, so a decrease leaves the general format ("").
        QTest::newRow("3 in 常规") << "" << "3" << "0.0" << "";
        QTest::newRow("0.125 in 常规") << "" << "0.125" << "0.0000" << "0.00";
        QTest::newRow("empty in 常规") << "" << "" << "0.0" << "";
        // The general format shows 11 characters. For a third that is "0." and nine digits, so a
        // press up gives ten places and a press down gives eight.
        QTest::newRow("a third in 常规, 11 characters shown") << "" << "=1/3" << "0.0000000000" << "0.00000000";
        // "-12.3456789" fills 11 characters with seven places, so a press gives eight places up or
        // six down.
        QTest::newRow("-12.3456789012 in 常规") << "" << "-12.3456789012" << "0.00000000" << "0.000000";
        QTest::newRow("0.00%") << "0.00%" << "0.5" << "0.000%" << "0.0%";
        QTest::newRow("0%") << "0%" << "0.5" << "0.0%" << "0%";
        QTest::newRow("#,##0") << "#,##0" << "1234" << "#,##0.0" << "#,##0";
        QTest::newRow("¥#,##0.00") << "¥#,##0.00" << "12" << "¥#,##0.000" << "¥#,##0.0";
        QTest::newRow("0.0 down to 0") << "0.0" << "2" << "0.00" << "0";
        // Dates and text formats come back unchanged in both directions.
        QTest::newRow("a date stays") << "yyyy-m-d" << "39000" << "yyyy-m-d" << "yyyy-m-d";
        QTest::newRow("text stays") << "@" << "12" << "@" << "@";
    }

    void steppedDecimals()
    {
        QFETCH(QString, format);
        QFETCH(QString, value);
        QFETCH(QString, more);
        QFETCH(QString, fewer);
        Sheet cells;
        cells.setInput(CellRef{0, 0}, value);
        const Value v = cells.value(CellRef{0, 0});
        QCOMPARE(velmora::formula::steppedDecimals(format, v, 1), more);
        QCOMPARE(velmora::formula::steppedDecimals(format, v, -1), fewer);
        // The increased format must be one the model knows. It must also be accepted by a "format"
        // step on a fresh book.
        QVERIFY(isKnownNumberFormat(more));
        // What a press gives is a format cells take and show.
        Workbook book;
        QString error;
        QVERIFY2(book.run(QStringLiteral("format A1 numfmt=") + more, &error), qPrintable(error));
    }

    void decimalsShowAsPressed()
    {
        Workbook book;
        QCOMPARE(runAll(book, {QStringLiteral("enter A1 24.5")}), QString());
        QStringList shown;
        // Two increases, then three decreases, each read from the current format. Zero places
        // shows 24.5 rounded to 25.
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(runAll(book, {decimalsStep(book, QStringLiteral("A1"), 1)}), QString());
            shown << displayValue(book.current().cells.value(CellRef{0, 0}), book.current().format(CellRef{0, 0}).numberFormat);
        }
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(runAll(book, {decimalsStep(book, QStringLiteral("A1"), -1)}), QString());
            shown << displayValue(book.current().cells.value(CellRef{0, 0}), book.current().format(CellRef{0, 0}).numberFormat);
        }
        QCOMPARE(shown.join(u' '), QStringLiteral("24.50 24.500 24.50 24.5 25"));
    }

    void subtotalFunction_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("value");
        // C2:C4 10, 20, "无", C5 a group total, C6 30, C7 empty.
        QTest::newRow("9 sum leaves the group total out") << "=SUBTOTAL(9,C2:C7)" << "60";
        QTest::newRow("1 average") << "=SUBTOTAL(1,C2:C7)" << "20";
        QTest::newRow("2 count numbers") << "=SUBTOTAL(2,C2:C7)" << "3";
        QTest::newRow("3 count entries") << "=SUBTOTAL(3,C2:C7)" << "4";
        QTest::newRow("4 max") << "=SUBTOTAL(4,C2:C7)" << "30";
        QTest::newRow("5 min") << "=SUBTOTAL(5,C2:C7)" << "10";
        QTest::newRow("6 product") << "=SUBTOTAL(6,C2:C7)" << "6000";
        QTest::newRow("7 stdev") << "=SUBTOTAL(7,C2:C7)" << "10";
        QTest::newRow("10 var") << "=SUBTOTAL(10,C2:C7)" << "100";
        QTest::newRow("11 varp") << "=ROUND(SUBTOTAL(11,C2:C7),4)" << "66.6667";
        QTest::newRow("109 as 9") << "=SUBTOTAL(109,C2:C7)" << "60";
        QTest::newRow("several ranges") << "=SUBTOTAL(9,C2:C3,C6)" << "60";
        // C5 and C8 both contain SUBTOTAL, so only C6's 30 is summed.
        QTest::newRow("a nested SUBTOTAL in a formula is left out too") << "=SUBTOTAL(9,C5:C8)" << "30";
        QTest::newRow("unknown function number") << "=SUBTOTAL(12,C2:C7)" << "#VALUE!";
        QTest::newRow("a value, not a reference") << "=SUBTOTAL(9,5)" << "#VALUE!";
        // SUM includes C5's 30 as well, so 60 plus 30 gives 90.
        QTest::newRow("a plain SUM counts the total twice") << "=SUM(C2:C7)" << "90";
    }

    void subtotalFunction()
    {
        QFETCH(QString, formula);
        QFETCH(QString, value);
        Sheet cells;
        const QStringList column{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("无"), QStringLiteral("=SUBTOTAL(9,C2:C3)"),
                                 QStringLiteral("30"), QString(), QStringLiteral("=1+SUBTOTAL(9,C6)")};
        // The column fills C2 to C8 (row index i+1, column index 2), and the formula under test
        // goes in F1.
        for (int i = 0; i < column.size(); ++i)
            cells.setInput(CellRef{i + 1, 2}, column[i]);
        cells.setInput(CellRef{0, 5}, formula);
        QCOMPARE(cells.value(CellRef{0, 5}).display(), value);
    }

    // Every 汇总方式 of the dialog writes its SUBTOTAL number.
    void subtotalStepFunctions()
    {
        // Each dialog name is paired with the SUBTOTAL function number it must write.
        const QList<QPair<QString, int>> numbers{{"sum", 9},       {"count", 3},  {"average", 1}, {"max", 4},
                                                 {"min", 5},       {"product", 6}, {"countnums", 2}, {"stdev", 7},
                                                 {"stdevp", 8},    {"var", 10},    {"varp", 11}};
        // The model's list of names must have as many entries as this table, 11.
        QCOMPARE(subtotalFunctionNames().size(), numbers.size());
        for (const auto &[name, number] : numbers) {
            Workbook book;
            QCOMPARE(runAll(book, staffCells() << QStringLiteral("sort A1:C6 header=1 B:asc")
                                               << QStringLiteral("subtotal A1:C6 group=B func=%1 cols=C").arg(name)),
                     QString());
            // Row index 3 is C4, the first group's total, and row index 9 is C10, the grand total.
            QCOMPARE(book.current().cells.input(CellRef{3, 2}), QStringLiteral("=SUBTOTAL(%1,C2:C3)").arg(number));
            QCOMPARE(book.current().cells.input(CellRef{9, 2}), QStringLiteral("=SUBTOTAL(%1,C2:C9)").arg(number));
        }
        Workbook book;
        QString error;
        // A name outside the list is refused as a step.
        QVERIFY(!book.run(QStringLiteral("subtotal A1:C6 group=B func=median cols=C"), &error));
    }

    // The outline goes with its rows when rows are inserted and deleted, and
    // shows level buttons 1 2 3.
    void outlineFollowsRows()
    {
        Workbook book;
        QCOMPARE(runAll(book, staffCells() << QStringLiteral("sort A1:C6 header=1 B:asc")
                                           << QStringLiteral("subtotal A1:C6 group=B func=sum cols=C")),
                 QString());
        // Levels 1 and 2 in the outline give three level buttons.
        QCOMPARE(outlineButtons(book.current().rowLevels), 3);
        // The grand total in C10 is 60 + 50 + 40 = 150.
        QCOMPARE(book.current().cells.value(CellRef{9, 2}).display(), QStringLiteral("150"));
        // Inserting row 1 moves every outline range down one row. Rows 2:3 at level 2 become 3:4,
        // and the level-1 row 9 becomes row 10.
        QCOMPARE(runAll(book, {QStringLiteral("insertrows 1")}), QString());
        QCOMPARE(book.facts().value(QStringLiteral("outline 1 3:4")), QStringLiteral("2"));
        QCOMPARE(book.facts().value(QStringLiteral("outline 1 10:10")), QStringLiteral("1"));
        // Deleting rows 1 to 11 removes every row that carried an outline level, leaving none and
        // no buttons.
        QCOMPARE(runAll(book, {QStringLiteral("deleterows 1:11")}), QString());
        QVERIFY(book.current().rowLevels.empty());
        QCOMPARE(outlineButtons(book.current().rowLevels), 0);
    }
};

// The tests need no GUI, so a core application is enough.
QTEST_GUILESS_MAIN(SimJudgingTest)
#include "test_sim_judging.moc"
