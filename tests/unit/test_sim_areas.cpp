// Steps on a selection of several areas ("A1:B2,D4:E5", Ctrl+click): formats
// and clearing act on every area as one step, the rest is refused with the
// spreadsheet's box and leaves the workbook as it was.
#include "Areas.h"
#include "Workbook.h"

#include <QTest>

using namespace velmora::formula;

namespace {

// A1:E5 holding their own names, C3 bold: two areas A1:B2 and D4:E5 with cells between them.
Editor grid()
{
    Editor editor;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            editor.run(QStringLiteral("enter %1 %1").arg(cellName(CellRef{r, c})));
    editor.run(QStringLiteral("format C3 bold=1"));
    editor.run(QStringLiteral("format A1:E5 italic=1"));
    return editor;
}

QString fact(const Editor &editor, const QString &key)
{
    return editor.book().facts().value(key);
}

} // namespace

class TestSimAreas : public QObject {
    Q_OBJECT

private slots:
    void eachArea_data();
    void eachArea();
    void refused_data();
    void refused();
    void oneUndo();
    void badAreaKeepsAll();
};

void TestSimAreas::eachArea_data()
{
    QTest::addColumn<QString>("step");
    // fact key=value pairs after the step ("" for no fact)
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("bold on both areas, nothing between")
        << "format A1:B2,D4:E5 bold=1"
        << QStringList{"format 1!A1=bold=1;italic=1", "format 1!E5=bold=1;italic=1", "format 1!B2=bold=1;italic=1",
                       "format 1!C3=bold=1;italic=1", "format 1!C2=italic=1", "format 1!D3=italic=1"};
    QTest::newRow("fill colour on a cell and a block")
        << "format A1,D4:E5 fill=#ffff00"
        << QStringList{"format 1!A1=fill=#ffff00;italic=1", "format 1!E4=fill=#ffff00;italic=1", "format 1!B1=italic=1"};
    // Each area gets its own outline: B2's right edge and D4's left edge, none on C.
    QTest::newRow("outline borders per area")
        << "borders A1:B2,D4:E5 outline"
        << QStringList{"format 1!B1=border-right=thin;border-top=thin;italic=1",
                       "format 1!D4=border-left=thin;border-top=thin;italic=1",
                       "format 1!E5=border-bottom=thin;border-right=thin;italic=1", "format 1!C2=italic=1",
                       "format 1!C4=italic=1"};
    QTest::newRow("clear contents of both, the cells between kept")
        << "clear A1:B2,D4:E5"
        << QStringList{"cell 1!A1=", "cell 1!E5=", "cell 1!C3=C3", "cell 1!D3=D3", "format 1!A1=italic=1"};
    QTest::newRow("clear formats of both")
        << "clearformats A1,E5"
        << QStringList{"format 1!A1=", "format 1!E5=", "cell 1!A1=A1", "format 1!C3=bold=1;italic=1", "format 1!B1=italic=1"};
    QTest::newRow("clear all of both")
        << "clearall B2,D4" << QStringList{"cell 1!B2=", "format 1!B2=", "cell 1!D4=", "cell 1!D5=D5"};
    QTest::newRow("outer keys of the dialog per area")
        << "format A1:A2,C4:C5 outer-top=medium"
        << QStringList{"format 1!A1=border-top=medium;italic=1", "format 1!A2=italic=1",
                       "format 1!C4=border-top=medium;italic=1", "format 1!C5=italic=1"};
}

void TestSimAreas::eachArea()
{
    QFETCH(QString, step);
    QFETCH(QStringList, expected);
    Editor editor = grid();
    QString error;
    QVERIFY2(editor.run(step, &error), qPrintable(error));
    for (const QString &pair : expected) {
        const QString key = pair.section(u'=', 0, 0);
        QCOMPARE(key + u'=' + fact(editor, key), pair);
    }
}

void TestSimAreas::refused_data()
{
    QTest::addColumn<QString>("step");
    for (const char *step : {"copy A1:B2,D4:E5 G1", "move A1,D4 G1", "fill A1,A2 A1:A5", "merge A1:B2,D4:E5",
                             "unmerge A1:B2,D4:E5", "sort A1:B5,D1:E5 header=1 A:asc", "insertcells A1,D4 down",
                             "deletecells A1,D4 up", "insertrows 2,4", "deletecols B,D", "autoformat A1:B2,D4:E5 简单",
                             "pastespecial A1 B2,D4 paste=values", "fillin A1:A3,C1:C3 down", "series A1:A5,C1:C5 1 1"})
        QTest::newRow(step) << QString::fromUtf8(step);
}

void TestSimAreas::refused()
{
    QFETCH(QString, step);
    Editor editor = grid();
    const auto before = editor.book().facts();
    QString error;
    QVERIFY(!editor.run(step, &error));
    QCOMPARE(error, multiAreaMessage());
    QCOMPARE(editor.book().facts(), before);
}

// One step, one undo: every area comes back.
void TestSimAreas::oneUndo()
{
    Editor editor = grid();
    const auto before = editor.book().facts();
    QVERIFY(editor.run(QStringLiteral("format A1:B2,D4:E5 underline=1 color=#ff0000")));
    QVERIFY(editor.undo());
    QCOMPARE(editor.book().facts(), before);
    QVERIFY(editor.run(QStringLiteral("clear A1,E5")));
    QVERIFY(editor.undo());
    QCOMPARE(editor.book().facts(), before);
}

// A bad area spoils the whole step: the good ones before it are not left changed.
void TestSimAreas::badAreaKeepsAll()
{
    Editor editor = grid();
    const auto before = editor.book().facts();
    QString error;
    QVERIFY(!editor.run(QStringLiteral("format A1:B2,ZZ9 bold=1"), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(editor.book().facts(), before);
}

QTEST_GUILESS_MAIN(TestSimAreas)
#include "test_sim_areas.moc"
