// Copying, cutting, pasting and sorting cells whose format comes from their
// whole row or column: what lands is the format the cell showed, a plain cell
// pasted under a formatted line stays plain, whole columns and rows bring
// their own format and width or height along, and sorted rows keep theirs.
#include "Workbook.h"

#include <QTest>

using namespace velmora::formula;

class TestSimLineCopies : public QObject {
    Q_OBJECT

private slots:
    void copies_data();
    void copies();
    void wholeColumnCostsWhatItHolds();
};

void TestSimLineCopies::copies_data()
{
    QTest::addColumn<QStringList>("steps");
    // "B2=<format text>" for a cell's format, "B2:=<entry>" for its entry, and a
    // fact "col 1 C width=20" as it must read ("…=" for a fact that must be absent).
    QTest::addColumn<QStringList>("expected");
    // Start: A1=3, A2=1, A3=2, C3=7, B2 italic.
    QTest::newRow("a cell of a bold column pasted on a plain one is bold")
        << QStringList{"format A1:A65536 bold=1", "copy A2 D2"} << QStringList{"D2=bold=1", "D2:=1"};
    QTest::newRow("a plain cell pasted into a bold column stays plain")
        << QStringList{"format D1:D65536 bold=1", "copy C3 D3"} << QStringList{"D3=", "D3:=7", "D4=bold=1"};
    QTest::newRow("cut from a bold column: lands bold, the hole keeps the column's")
        << QStringList{"format A1:A65536 bold=1", "move A2 D2"} << QStringList{"D2=bold=1", "A2=bold=1", "A2:="};
    QTest::newRow("a plain cell cut into an italic row stays plain")
        << QStringList{"format A5:IV5 italic=1", "move C3 E5"} << QStringList{"E5=", "E5:=7", "F5=italic=1"};
    QTest::newRow("选择性粘贴 格式 from an italic row")
        << QStringList{"format A3:IV3 italic=1", "pastespecial C3 E6 paste=formats"} << QStringList{"E6=italic=1", "E6:="};
    QTest::newRow("选择性粘贴 格式 of a plain cell into an italic row")
        << QStringList{"format A5:IV5 italic=1", "pastespecial C3 E5 paste=formats"} << QStringList{"E5=", "F5=italic=1"};
    QTest::newRow("选择性粘贴 全部 of a plain cell into a bold column")
        << QStringList{"format E1:E65536 bold=1", "pastespecial C3 E3"} << QStringList{"E3=", "E3:=7", "E4=bold=1"};
    QTest::newRow("向下填充 from a plain cell into a bold column")
        << QStringList{"format D1:D65536 bold=1", "copy C3 D3", "copy D3 D4:D6"} << QStringList{"D5=", "D7=bold=1"};
    QTest::newRow("a whole column copied: its format and width")
        << QStringList{"format A1:A65536 bold=1", "colwidth A 20", "copy A1:A65536 C1", "enter C900 5"}
        << QStringList{"C900=bold=1", "C2=bold=1", "C2:=1", "C3:=2", "col 1 C width=20", "col 1 A width=20"};
    QTest::newRow("a whole column copied over an italic one replaces it")
        << QStringList{"format C1:C65536 italic=1", "colwidth C 30", "copy B1:B65536 C1", "enter C900 5"}
        << QStringList{"C900=", "C2=italic=1", "C3=", "C3:=", "col 1 C width="};
    QTest::newRow("a whole column's 格式 pasted: the format, not the width")
        << QStringList{"format A1:A65536 bold=1", "colwidth A 20", "copy A1:A65536 D1 formats", "enter D900 5"}
        << QStringList{"D900=bold=1", "D2:=", "col 1 D width="};
    QTest::newRow("选择性粘贴 格式 of a whole column: its format, not its entries")
        << QStringList{"format A1:A65536 bold=1", "pastespecial A1:A65536 D1 paste=formats", "enter D900 5"}
        << QStringList{"D900=bold=1", "D2=bold=1", "D2:=", "D1:="};
    QTest::newRow("a whole column cut: the format goes with it")
        << QStringList{"format A1:A65536 bold=1", "move A1:A65536 D1", "enter D900 5", "enter A900 5"}
        << QStringList{"D900=bold=1", "D1:=3", "A900=", "A1:="};
    QTest::newRow("whole rows copied: the row's format and height")
        << QStringList{"format A3:IV3 italic=1", "rowheight 3 30", "copy A3:IV3 A7", "enter H7 1"}
        << QStringList{"H7=italic=1", "C7:=7", "row 1 7 height=30"};
    QTest::newRow("a whole row copied onto a bold row where a column is italic")
        << QStringList{"format A9:IV9 bold=1", "format E1:E65536 italic=1", "copy A2:IV2 A9", "enter E9 1", "enter F9 1"}
        << QStringList{"E9=italic=1", "F9=", "B9=italic=1"};
    QTest::newRow("sorted rows keep their formats, the bold row's cells too")
        << QStringList{"format A2:IV2 bold=1", "sort A1:A3 header=0 A:asc"}
        << QStringList{"A1:=1", "A1=bold=1", "A2:=2", "A2=", "A3:=3", "A3="};
    QTest::newRow("sorted by a column under a column format: nothing to carry")
        << QStringList{"format A1:A65536 bold=1", "sort A1:A3 header=0 A:desc"}
        << QStringList{"A1:=3", "A1=bold=1", "A3:=1", "A3=bold=1"};
}

void TestSimLineCopies::copies()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    Editor editor;
    for (const QString &entry : {QStringLiteral("A1 3"), QStringLiteral("A2 1"), QStringLiteral("A3 2"), QStringLiteral("C3 7")})
        QVERIFY(editor.run(QStringLiteral("enter ") + entry));
    QVERIFY(editor.run(QStringLiteral("format B2 italic=1")));
    for (const QString &step : steps) {
        QString error;
        QVERIFY2(editor.run(step, &error), qPrintable(step + u' ' + error));
    }
    const Worksheet &ws = editor.book().current();
    const auto facts = editor.book().facts();
    for (const QString &check : expected) {
        const QString key = check.section(u'=', 0, 0);
        const QString want = check.section(u'=', 1);
        if (key.contains(u' ')) {
            QCOMPARE(key + u'=' + facts.value(key), check);
        } else if (key.endsWith(u':')) {
            QCOMPARE(key + u'=' + ws.cells.input(*parseCellRef(key.chopped(1))), check);
        } else {
            const CellRef at = *parseCellRef(key);
            QCOMPARE(key + u'=' + ws.format(at).toText(), check);
            // A cell holding something has its format as a fact too.
            if (!ws.cells.input(at).isEmpty())
                QCOMPARE(facts.value(QStringLiteral("format 1!") + key), want);
        }
    }
    // One undo gives the start back.
    for (qsizetype i = 0; i < steps.size(); ++i)
        editor.undo();
    QCOMPARE(editor.book().current().format(CellRef{1, 1}).toText(), QStringLiteral("italic=1"));
    QVERIFY(editor.book().current().columnFormats.empty());
    QVERIFY(editor.book().current().rowFormats.empty());
}

void TestSimLineCopies::wholeColumnCostsWhatItHolds()
{
    // A column copied into every other column of the sheet: cell by cell it
    // would visit millions of cells and never end within the test's time.
    Editor editor;
    QVERIFY(editor.run(QStringLiteral("enter A5 1")));
    QVERIFY(editor.run(QStringLiteral("format A1:A65536 bold=1")));
    QString error;
    QVERIFY2(editor.run(QStringLiteral("copy A1:A65536 B1:IV65536"), &error), qPrintable(error));
    const Worksheet &ws = editor.book().current();
    QCOMPARE(ws.format(CellRef{60000, 255}).toText(), QStringLiteral("bold=1"));
    QCOMPARE(ws.cells.input(CellRef{4, 200}), QStringLiteral("1"));
}

QTEST_MAIN(TestSimLineCopies)

#include "test_sim_line_copies.moc"
