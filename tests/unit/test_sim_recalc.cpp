// Recalculation of the simulation's sheet: chains as long as the sheet,
// asked for from their far end, give their values (not an error, not a
// crash) before and after a change; cycles still end in #REF!.
#include "Workbook.h"

#include <QTest>
#include <QThread>

#include <memory>

using namespace velmora::formula;

class TestSimRecalc : public QObject {
    Q_OBJECT

private slots:
    void chainFromItsFarEnd_data();
    void chainFromItsFarEnd();
    void chainAcrossSheets();
    void longCycleIsAnError();
    void cycleOnlyThroughAnUntakenBranch();
    void rangesReadOnlyTheirCells();
};

namespace {
QString a(int row)
{
    return QStringLiteral("A%1").arg(row);
}

// The value as a thread with the stack Windows gives a program's main thread (1 MB) computes it.
Value valueOnSmallStack(const Sheet &sheet, CellRef ref)
{
    Value value;
    std::unique_ptr<QThread> thread(QThread::create([&] { value = sheet.value(ref); }));
    thread->setStackSize(1 << 20);
    thread->start();
    thread->wait();
    return value;
}
} // namespace

// A1 = 1, then each cell of column A one more than the one above, built
// with the formula `step` (%1 is the cell above).
void TestSimRecalc::chainFromItsFarEnd_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("step");
    QTest::newRow("10,000, plus") << 10000 << "=%1+1";
    QTest::newRow("65,536, plus") << kMaxRows << "=%1+1";
    QTest::newRow("65,536, through SUM") << kMaxRows << "=SUM(%1,1)";
    QTest::newRow("65,536, through a one-cell range") << kMaxRows << "=SUM(%1:%1)+1";
    QTest::newRow("65,536, through IF") << kMaxRows << "=IF(%1>0,%1+1,0)";
}

void TestSimRecalc::chainFromItsFarEnd()
{
    QFETCH(int, length);
    QFETCH(QString, step);
    Sheet sheet(kMaxRows, kMaxColumns);
    sheet.setInput(CellRef{0, 0}, QStringLiteral("1"));
    for (int row = 2; row <= length; ++row)
        sheet.setInput(CellRef{row - 1, 0}, step.arg(a(row - 1)));
    const CellRef last{length - 1, 0};
    QCOMPARE(valueOnSmallStack(sheet, last), Value::number(length));
    sheet.setInput(CellRef{0, 0}, QStringLiteral("101"));
    QCOMPARE(sheet.value(last), Value::number(length + 100));
    QCOMPARE(sheet.value(CellRef{length / 2 - 1, 0}), Value::number(length / 2 + 100));
}

// Sheet1!An = Sheet2!A(n-1)+1 and Sheet2!An = Sheet1!An: the chain goes back
// and forth between the sheets.
void TestSimRecalc::chainAcrossSheets()
{
    Workbook book;
    for (int s = 0; s < 2; ++s)
        book.sheet(s).cells = Sheet(kMaxRows, kMaxColumns);
    book = Workbook(book); // a copy links its sheets to the workbook again
    Sheet &one = book.sheet(0).cells;
    Sheet &two = book.sheet(1).cells;
    one.setInput(CellRef{0, 0}, QStringLiteral("1"));
    two.setInput(CellRef{0, 0}, QStringLiteral("=Sheet1!A1"));
    for (int row = 2; row <= kMaxRows; ++row) {
        one.setInput(CellRef{row - 1, 0}, QStringLiteral("=Sheet2!%1+1").arg(a(row - 1)));
        two.setInput(CellRef{row - 1, 0}, QStringLiteral("=Sheet1!%1").arg(a(row)));
    }
    QCOMPARE(two.value(CellRef{kMaxRows - 1, 0}), Value::number(kMaxRows));
    QCOMPARE(one.value(CellRef{kMaxRows - 1, 0}), Value::number(kMaxRows));
}

// A1 = A65536 closes a chain of the whole column into a cycle.
void TestSimRecalc::longCycleIsAnError()
{
    Sheet sheet(kMaxRows, kMaxColumns);
    sheet.setInput(CellRef{0, 0}, QStringLiteral("=A65536"));
    for (int row = 2; row <= kMaxRows; ++row)
        sheet.setInput(CellRef{row - 1, 0}, QStringLiteral("=%1+1").arg(a(row - 1)));
    QCOMPARE(valueOnSmallStack(sheet, CellRef{kMaxRows - 1, 0}), Value::error(ErrorCode::Ref));
    for (int row : {kMaxRows, 1, 30000})
        QCOMPARE(sheet.value(CellRef{row - 1, 0}), Value::error(ErrorCode::Ref));
    sheet.setInput(CellRef{0, 0}, QStringLiteral("5"));
    QCOMPARE(sheet.value(CellRef{kMaxRows - 1, 0}), Value::number(kMaxRows + 4));
}

// A1 names the far end only in the branch IF does not take: no cycle is met,
// from whichever end the chain is asked for.
void TestSimRecalc::cycleOnlyThroughAnUntakenBranch()
{
    for (const bool fromTheTop : {true, false}) {
        Sheet sheet(kMaxRows, kMaxColumns);
        sheet.setInput(CellRef{0, 0}, QStringLiteral("=IF(TRUE,1,A20000)"));
        for (int row = 2; row <= 20000; ++row)
            sheet.setInput(CellRef{row - 1, 0}, QStringLiteral("=%1+1").arg(a(row - 1)));
        if (fromTheTop)
            QCOMPARE(sheet.value(CellRef{0, 0}), Value::number(1));
        QCOMPARE(sheet.value(CellRef{19999, 0}), Value::number(20000));
        QCOMPARE(sheet.value(CellRef{0, 0}), Value::number(1));
    }
}

// A block's sum counts what is inside it, in a sheet with entries all around.
void TestSimRecalc::rangesReadOnlyTheirCells()
{
    Sheet sheet(kMaxRows, kMaxColumns);
    for (int row = 0; row < 12; ++row) {
        for (int column = 0; column < 6; ++column)
            sheet.setInput(CellRef{row, column}, QString::number((row + 1) * 100 + column + 1));
    }
    sheet.setInput(CellRef{40000, 2}, QStringLiteral("7"));
    sheet.setInput(CellRef{50000, 20}, QStringLiteral("=SUM(B3:D5)"));
    sheet.setInput(CellRef{50000, 21}, QStringLiteral("=SUM(C1:C65536)"));
    sheet.setInput(CellRef{50000, 22}, QStringLiteral("=COUNT(A1:IV40001)"));
    // Rows 3..5 by columns 2..4: 3 rows of (r*100 + 2 + 3 + 4).
    QCOMPARE(sheet.value(CellRef{50000, 20}), Value::number((300 + 400 + 500) * 3 + 3 * 9));
    double column = 7;
    for (int row = 1; row <= 12; ++row)
        column += row * 100 + 3;
    QCOMPARE(sheet.value(CellRef{50000, 21}), Value::number(column));
    QCOMPARE(sheet.value(CellRef{50000, 22}), Value::number(12 * 6 + 1));
}

QTEST_APPLESS_MAIN(TestSimRecalc)
#include "test_sim_recalc.moc"
