// Typing into the simulation's sheet: F4 on the reference at the caret,
// 记忆式键入 from the column, and what a typed entry is read as.
#include "Input.h"

#include <QTest>

using namespace velmora::formula;

class TestSimInput : public QObject {
    Q_OBJECT

private slots:
    void cycleReference_data();
    void cycleReference();
    void cycleReferenceFourTimesIsWhereItStarted();
    void completeFromColumn_data();
    void completeFromColumn();
};

// The caret is written as '|' in the text before and after.
void TestSimInput::cycleReference_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("relative to absolute") << "=A1|" << "=$A$1|";
    QTest::newRow("absolute to row") << "=$A$1|" << "=A$1|";
    QTest::newRow("row to column") << "=A$1|" << "=$A1|";
    QTest::newRow("column to relative") << "=$A1|" << "=A1|";
    QTest::newRow("caret inside") << "=B|12+1" << "=$B$12|+1";
    QTest::newRow("caret before it") << "=|C3*2" << "=$C$3|*2";
    QTest::newRow("the one at the caret") << "=A1+B2|+C3" << "=A1+$B$2|+C3";
    QTest::newRow("range both ends") << "=SUM(B2:B7|)" << "=SUM($B$2:$B$7|)";
    QTest::newRow("range from its first end") << "=SUM(B$2:$B7|)" << "=SUM($B2:$B7|)";
    QTest::newRow("caret in a range's first end") << "=SUM(B|2:C3)" << "=SUM($B$2:$C$3|)";
    QTest::newRow("lower case kept") << "=a1|" << "=$a$1|";
    QTest::newRow("other sheet") << "=Sheet2!B3|" << "=Sheet2!$B$3|";
    QTest::newRow("quoted sheet") << "='一 月'!B3|" << "='一 月'!$B$3|";
    QTest::newRow("wide column") << "=IV65536|" << "=$IV$65536|";
    QTest::newRow("no reference at caret") << "=A1+|5" << "=A1+|5";
    QTest::newRow("function name") << "=LOG10|(5)" << "=LOG10|(5)";
    QTest::newRow("defined name") << "=单价*折扣1|" << "=单价*折扣1|";
    QTest::newRow("beyond the sheet") << "=IW1|" << "=IW1|";
    QTest::newRow("too many rows") << "=A65537|" << "=A65537|";
    QTest::newRow("inside quotes") << "=\"A1|\"&B1" << "=\"A1|\"&B1";
    QTest::newRow("after quotes") << "=\"A1\"&B1|" << "=\"A1\"&$B$1|";
    QTest::newRow("sheet name that looks like a cell") << "=AB1|!C2" << "=AB1|!C2";
    QTest::newRow("empty") << "|" << "|";
}

void TestSimInput::cycleReference()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    const qsizetype caret = before.indexOf(u'|');
    const ReferenceCycle result = velmora::formula::cycleReference(QString(before).remove(caret, 1), caret);
    QString shown = result.text;
    shown.insert(result.caret, u'|');
    QCOMPARE(shown, after);
}

void TestSimInput::cycleReferenceFourTimesIsWhereItStarted()
{
    ReferenceCycle state{QStringLiteral("=SUM(A1:B2)+C3"), 10};
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
        state = velmora::formula::cycleReference(state.text, state.caret);
        seen << state.text;
    }
    QCOMPARE(seen, (QStringList{"=SUM($A$1:$B$2)+C3", "=SUM(A$1:B$2)+C3", "=SUM($A1:$B2)+C3", "=SUM(A1:B2)+C3"}));
    QCOMPARE(state.caret, 10);
}

void TestSimInput::completeFromColumn_data()
{
    // Column A of a small sheet, row by row ("" is an empty cell).
    QTest::addColumn<QStringList>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("completion");
    const QStringList depts{"部门", "销售部", "财务部", "Sales", "销售部", "", "人事部"};
    QTest::newRow("from above") << depts << 5 << "财" << "财务部";
    QTest::newRow("a duplicate is one match") << depts << 5 << "销" << "销售部";
    QTest::newRow("case-insensitive, entry's case") << depts << 5 << "sA" << "Sales";
    QTest::newRow("two different matches") << QStringList{"财务部", "财务处", ""} << 2 << "财务" << "";
    QTest::newRow("whole entry typed") << depts << 5 << "财务部" << "财务部";
    QTest::newRow("longer than the entry") << depts << 5 << "财务部门" << "";
    QTest::newRow("nothing typed") << depts << 5 << "" << "";
    QTest::newRow("an empty row ends the block") << depts << 7 << "销" << "";
    QTest::newRow("below the row as well") << QStringList{"", "", "北京", "上海"} << 1 << "上" << "上海";
    QTest::newRow("above and below") << QStringList{"北京", "", "北海"} << 1 << "北" << "";
    QTest::newRow("numbers do not complete") << QStringList{"1250", "12月"} << 2 << "12" << "12月";
    QTest::newRow("formulas do not complete") << QStringList{"=\"合计\"", "合计行"} << 2 << "合" << "合计行";
    QTest::newRow("apostrophe text completes") << QStringList{"'007号"} << 1 << "0" << "007号";
}

void TestSimInput::completeFromColumn()
{
    QFETCH(QStringList, column);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QString, completion);
    Sheet sheet;
    for (int r = 0; r < column.size(); ++r)
        sheet.setInput(CellRef{r, 0}, column[r]);
    sheet.setInput(CellRef{row - 1, 1}, QStringLiteral("财务部")); // another column is no source
    QCOMPARE(velmora::formula::completeFromColumn(sheet, 0, row, typed), completion);
}

QTEST_APPLESS_MAIN(TestSimInput)
#include "test_sim_input.moc"
