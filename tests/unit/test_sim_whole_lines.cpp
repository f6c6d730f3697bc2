// Whole columns and rows in formulas (A:A, $B:$D, 2:5) follow inserted and
// deleted rows and columns, copies and fills (a relative column reference
// moves across only, a row reference down only) and a cut whole line, as
// references to cells do.
#include "Workbook.h"

#include <QTest>

using namespace velmora::formula;

class TestSimWholeLines : public QObject {
    Q_OBJECT

private slots:
    void follow_data();
    void follow();
};

// Each row enters `formula` in `cell`, runs the single editor command in `step`, and then expects
// the cell `where` to hold the formula text `expected`.
void TestSimWholeLines::follow_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("expected");
    // Inserting column A shifts every column right by one. The formula moves from E1 to F1, and
    // A:A becomes B:B.
    QTest::newRow("column inserted before") << "E1" << "=SUM(A:A)" << "insertcols A" << "F1" << "=SUM(B:B)";
    // Inserting at C falls inside B:C, so the range grows to B:D instead of moving.
    QTest::newRow("column inserted inside widens") << "E1" << "=SUM(B:C)" << "insertcols C" << "F1" << "=SUM(B:D)";
    QTest::newRow("column inserted after leaves it") << "E1" << "=SUM($A:$B)" << "insertcols D" << "F1" << "=SUM($A:$B)";
    // Deleting B removes the whole range, which becomes #REF!, while E1 moves left to D1.
    QTest::newRow("its only column deleted") << "E1" << "=SUM(B:B)" << "deletecols B" << "D1" << "=SUM(#REF!)";
    QTest::newRow("one of its columns deleted") << "E1" << "=SUM(A:C)" << "deletecols B" << "D1" << "=SUM(A:B)";
    QTest::newRow("rows inserted leave a column") << "E1" << "=SUM(A:A)" << "insertrows 1" << "E2" << "=SUM(A:A)";
    QTest::newRow("rows deleted leave a column") << "E5" << "=SUM(A:A)" << "deleterows 2:3" << "E3" << "=SUM(A:A)";
    QTest::newRow("row inserted inside widens") << "G10" << "=SUM(2:5)" << "insertrows 3" << "G11" << "=SUM(2:6)";
    QTest::newRow("row deleted before moves up") << "G10" << "=SUM(2:5)" << "deleterows 1" << "G9" << "=SUM(1:4)";
    QTest::newRow("columns inserted leave rows") << "G10" << "=SUM($2:$5)" << "insertcols A" << "H10" << "=SUM($2:$5)";
    // E1 to F3 is one column right and two rows down. A column reference takes only the column
    // offset, so A:A becomes B:B.
    QTest::newRow("copied down and right: the column moves across") << "E1" << "=SUM(A:A)" << "copy E1 F3" << "F3" << "=SUM(B:B)";
    QTest::newRow("copied with $ stays") << "E1" << "=SUM($A:$B)" << "copy E1 G4" << "G4" << "=SUM($A:$B)";
    // G10 to H12 is one column right and two rows down. A row reference takes only the row offset,
    // so 2:3 becomes 4:5.
    QTest::newRow("rows copied: they move down only") << "G10" << "=SUM(2:3)" << "copy G10 H12" << "H12" << "=SUM(4:5)";
    // B1 to A2 is one column left. That would put A:A before the first column, so it becomes
    // #REF!.
    QTest::newRow("copied left off the sheet") << "B1" << "=SUM(A:A)" << "copy B1 A2" << "A2" << "=SUM(#REF!)";
    QTest::newRow("filled right") << "E1" << "=COUNT(A:A)" << "fill E1 E1:G1" << "G1" << "=COUNT(C:C)";
    QTest::newRow("next to a cell reference") << "E1" << "=SUM(A:A)+A1" << "insertcols A" << "F1" << "=SUM(B:B)+B1";
    QTest::newRow("with the sheet's name") << "E1" << "=SUM(Sheet1!B:C)" << "insertcols A" << "F1" << "=SUM(Sheet1!C:D)";
    QTest::newRow("text that looks like one stays") << "E1" << "=\"A:A\"&1" << "insertcols A" << "F1" << "=\"A:A\"&1";
    QTest::newRow("a whole column cut moves it") << "E1" << "=SUM(A:A)" << "move A1:A65536 C1" << "E1" << "=SUM(C:C)";
    QTest::newRow("part of the column cut leaves it") << "E1" << "=SUM(A:A)" << "move A1:A3 C1" << "E1" << "=SUM(A:A)";
    QTest::newRow("cells shifted down in the column leave it") << "E1" << "=SUM(A:A)" << "insertcells A2 down" << "E1" << "=SUM(A:A)";
}

void TestSimWholeLines::follow()
{
    QFETCH(QString, cell);
    QFETCH(QString, formula);
    QFETCH(QString, step);
    QFETCH(QString, where);
    QFETCH(QString, expected);
    Editor editor;
    // Puts 2 in a few cells of the referenced columns and rows; only the formula's text is
    // compared at the end.
    for (const char *at : {"A1", "A2", "A3", "B2", "C3"})
        QVERIFY(editor.run(QStringLiteral("enter %1 2").arg(QLatin1String(at))));
    QVERIFY(editor.run(QStringLiteral("enter %1 %2").arg(cell, formula)));
    QString error;
    QVERIFY2(editor.run(step, &error), qPrintable(error));
    // Compares the formula as typed (input), not its computed value, at the cell the step moved it
    // to.
    QCOMPARE(editor.book().current().cells.input(*parseCellRef(where)), expected);
}

QTEST_GUILESS_MAIN(TestSimWholeLines)
#include "test_sim_whole_lines.moc"
