// Formats over whole columns, rows and the sheet: kept by the line, so that a
// cell typed there later has the format (as a fact too), cleared with the
// line, moved with inserted lines, and a cell set back on its own stays so.
#include "Workbook.h"

#include <QTest>

using namespace velmora::formula;

class TestSimWholeBlocks : public QObject {
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void undoGivesBackTheLines();
};

void TestSimWholeBlocks::lines_data()
{
    QTest::addColumn<QStringList>("steps");
    // cell=format text after the steps (B2 starts italic, A1:C3 hold numbers)
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("a column: a cell typed later is bold")
        << QStringList{"format A1:A65536 bold=1", "enter A700 5"}
        << QStringList{"A700=bold=1", "A1=bold=1", "A60000=bold=1", "B700=", "B2=italic=1"};
    QTest::newRow("the whole sheet: every cell, the own formats kept")
        << QStringList{"format A1:IV65536 fill=#ffff00", "enter Z9000 x"}
        << QStringList{"Z9000=fill=#ffff00", "B2=fill=#ffff00;italic=1", "IV65536=fill=#ffff00"};
    QTest::newRow("a row")
        << QStringList{"format A3:IV3 italic=1", "enter H3 1"} << QStringList{"H3=italic=1", "C3=italic=1", "H4="};
    QTest::newRow("a row crossing a formatted column")
        << QStringList{"format A1:A65536 bold=1", "format A5:IV5 italic=1"}
        << QStringList{"A5=bold=1;italic=1", "D5=italic=1", "A6=bold=1"};
    QTest::newRow("the column's formats cleared")
        << QStringList{"format A1:A65536 bold=1", "clearformats A1:A65536", "enter A700 5"}
        << QStringList{"A700=", "A1=", "B2=italic=1"};
    QTest::newRow("one cell of the column set back stays so")
        << QStringList{"format A1:A65536 bold=1", "format A2 bold=0"} << QStringList{"A2=", "A3=bold=1"};
    QTest::newRow("one cell of the column cleared of formats")
        << QStringList{"format A1:B65536 bold=1", "clearformats B2"} << QStringList{"B2=", "B3=bold=1", "A2=bold=1"};
    QTest::newRow("a column inserted before moves it")
        << QStringList{"format A1:A65536 bold=1", "insertcols A", "enter B800 1"}
        << QStringList{"B800=bold=1", "A800=", "C2=italic=1"};
    QTest::newRow("a row deleted above moves it up")
        << QStringList{"format A5:IV5 italic=1", "deleterows 2"} << QStringList{"D4=italic=1", "D5="};
    QTest::newRow("whole columns cleared: contents and formats")
        << QStringList{"format A1:C65536 bold=1", "clearall A1:C65536", "enter B1 1"} << QStringList{"B1=", "B2="};
}

void TestSimWholeBlocks::lines()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    Editor editor;
    for (const char *at : {"A1", "A2", "A3", "B2", "C3"})
        QVERIFY(editor.run(QStringLiteral("enter %1 2").arg(QLatin1String(at))));
    QVERIFY(editor.run(QStringLiteral("format B2 italic=1")));
    for (const QString &step : steps) {
        QString error;
        QVERIFY2(editor.run(step, &error), qPrintable(step + u' ' + error));
    }
    const Worksheet &ws = editor.book().current();
    const auto facts = editor.book().facts();
    for (const QString &pair : expected) {
        const QString cell = pair.section(u'=', 0, 0);
        const CellRef at = *parseCellRef(cell);
        QCOMPARE(cell + u'=' + ws.format(at).toText(), pair);
        // A cell holding something has its format as a fact; an empty one has none.
        const QString fact = facts.value(QStringLiteral("format 1!") + cell);
        if (!ws.cells.input(at).isEmpty())
            QCOMPARE(fact, pair.section(u'=', 1));
    }
}

void TestSimWholeBlocks::undoGivesBackTheLines()
{
    Editor editor;
    QVERIFY(editor.run(QStringLiteral("enter A1 1")));
    const auto before = editor.book().facts();
    QVERIFY(editor.run(QStringLiteral("format A1:IV65536 bold=1")));
    QVERIFY(editor.undo());
    QCOMPARE(editor.book().facts(), before);
    QVERIFY(editor.run(QStringLiteral("enter C9 1")));
    QCOMPARE(editor.book().current().format(*parseCellRef(u"C9")).toText(), QString());
}

QTEST_GUILESS_MAIN(TestSimWholeBlocks)
#include "test_sim_whole_blocks.moc"
