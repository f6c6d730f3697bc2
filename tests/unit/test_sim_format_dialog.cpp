// The steps 单元格格式 sends and what they leave in the cells: only what the
// candidate touched changes, a block's outer edges go on its outer cells and
// 内部 sets the shared edges only, and the format painter carries every key.
#include "Workbook.h"
#include "dialogs/FormatChoice.h"

#include <QTest>

#include <functional>

using namespace velmora::formula;
using dialogs::FormatChoice;
using Setter = std::function<void(FormatChoice &)>;
Q_DECLARE_METATYPE(Setter)

class TestSimFormatDialog : public QObject {
    Q_OBJECT
private slots:
    void stepOfChoice_data();
    void stepOfChoice();
    void cellsAfterStep_data();
    void cellsAfterStep();
    void painterCopiesEveryKey();
    void sizesOtherThanHalfPointsAreRefused();
};

void TestSimFormatDialog::stepOfChoice_data()
{
    QTest::addColumn<Setter>("set");
    QTest::addColumn<QString>("steps");
    QTest::newRow("nothing touched: no step") << Setter([](FormatChoice &) {}) << "";
    QTest::newRow("a face with spaces is quoted whole")
        << Setter([](FormatChoice &c) { c.font = QStringLiteral("Times New Roman"); }) << "format A1:B2 \"font=Times New Roman\"";
    QTest::newRow("a Chinese face as it is")
        << Setter([](FormatChoice &c) { c.font = QStringLiteral("楷体_GB2312"); }) << "format A1:B2 font=楷体_GB2312";
    QTest::newRow("underline 无 takes it away")
        << Setter([](FormatChoice &c) { c.underline = QString(); }) << "format A1:B2 underline=0";
    QTest::newRow("accounting double underline, strike and subscript")
        << Setter([](FormatChoice &c) {
               c.underline = QStringLiteral("double-accounting");
               c.strike = true;
               c.script = QStringLiteral("sub");
           })
        << "format A1:B2 underline=double-accounting strike=1 script=sub";
    QTest::newRow("靠左 indent 2, 垂直居中, stacked text")
        << Setter([](FormatChoice &c) {
               c.align = QStringLiteral("left");
               c.indent = 2;
               c.valign = QStringLiteral("center");
               c.rotation = QStringLiteral("vertical");
           })
        << "format A1:B2 align=left indent=2 valign=center rotation=vertical";
    QTest::newRow("靠下 is the default: valign emptied")
        << Setter([](FormatChoice &c) { c.valign = QString(); }) << "format A1:B2 valign=";
    QTest::newRow("outer top and a coloured double bottom")
        << Setter([](FormatChoice &c) {
               c.edgeTop = QStringLiteral("thin");
               c.edgeBottom = QStringLiteral("double:#ff0000");
           })
        << "format A1:B2 outer-top=thin outer-bottom=double:#ff0000";
    QTest::newRow("pattern and its colour, unlocked")
        << Setter([](FormatChoice &c) {
               c.pattern = QStringLiteral("gray25");
               c.patternColor = QStringLiteral("#ff0000");
               c.locked = false;
           })
        << "format A1:B2 pattern=gray25 pattern-color=#ff0000 locked=0";
    QTest::newRow("合并单元格 alone: the merge step only")
        << Setter([](FormatChoice &c) { c.merge = true; }) << "merge A1:B2";
    QTest::newRow("合并单元格 cleared on a merged block: unmerge")
        << Setter([](FormatChoice &c) { c.merge = false; }) << "unmerge A1:B2";
    QTest::newRow("centred and merged: format, then merge")
        << Setter([](FormatChoice &c) {
               c.align = QStringLiteral("center");
               c.merge = true;
           })
        << "format A1:B2 align=center\nmerge A1:B2";
}

void TestSimFormatDialog::stepOfChoice()
{
    QFETCH(Setter, set);
    QFETCH(QString, steps);
    FormatChoice choice;
    set(choice);
    QCOMPARE(dialogs::formatStep(QStringLiteral("A1:B2"), choice), steps);
    QCOMPARE(choice.isEmpty(), steps.isEmpty());
}

// Each row: starting steps, the choice sent for `range`, then the format
// facts of the cells that matter afterwards ("A1=..." each).
void TestSimFormatDialog::cellsAfterStep_data()
{
    QTest::addColumn<QStringList>("start");
    QTest::addColumn<QString>("range");
    QTest::addColumn<Setter>("set");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("fill only keeps each cell's bold")
        << QStringList{"format B1 bold=1"} << "A1:C1" << Setter([](FormatChoice &c) { c.fill = QStringLiteral("#ffff00"); })
        << QStringList{"A1=fill=#ffff00", "B1=bold=1;fill=#ffff00", "C1=fill=#ffff00"};
    QTest::newRow("face only keeps the size")
        << QStringList{"format A1 size=16"} << "A1" << Setter([](FormatChoice &c) { c.font = QStringLiteral("Times New Roman"); })
        << QStringList{"A1=font=Times New Roman;size=16"};
    QTest::newRow("五号: half points kept")
        << QStringList{"format A1 bold=1"} << "A1" << Setter([](FormatChoice &c) { c.size = 10.5; })
        << QStringList{"A1=bold=1;size=10.5"};
    QTest::newRow("409 points, the largest")
        << QStringList{} << "A1" << Setter([](FormatChoice &c) { c.size = 409; }) << QStringList{"A1=size=409"};
    QTest::newRow("宋体 chosen again is the default face")
        << QStringList{"format A1 font=黑体 bold=1"} << "A1" << Setter([](FormatChoice &c) { c.font = QStringLiteral("宋体"); })
        << QStringList{"A1=bold=1"};
    QTest::newRow("one edge keeps the others")
        << QStringList{"format B2 border-left=thick border-bottom=dashed"} << "B2"
        << Setter([](FormatChoice &c) { c.edgeTop = QStringLiteral("thin:#0000ff"); })
        << QStringList{"B2=border-bottom=dashed;border-left=thick;border-top=thin:#0000ff"};
    QTest::newRow("外边框 on a block: each side on its outer cells only")
        << QStringList{} << "A1:B2"
        << Setter([](FormatChoice &c) {
               for (auto *edge : {&c.edgeTop, &c.edgeBottom, &c.edgeLeft, &c.edgeRight})
                   *edge = QStringLiteral("medium");
           })
        << QStringList{"A1=border-left=medium;border-top=medium", "B1=border-right=medium;border-top=medium",
                       "A2=border-bottom=medium;border-left=medium", "B2=border-bottom=medium;border-right=medium"};
    QTest::newRow("内部: the shared edges only, the outside left alone")
        << QStringList{"format A1 border-top=thick"} << "A1:B2"
        << Setter([](FormatChoice &c) {
               c.insideHorizontal = QStringLiteral("thin");
               c.insideVertical = QStringLiteral("thin");
           })
        << QStringList{"A1=border-bottom=thin;border-right=thin;border-top=thick", "B1=border-bottom=thin;border-left=thin",
                       "A2=border-right=thin;border-top=thin", "B2=border-left=thin;border-top=thin"};
    QTest::newRow("inside lines of one row: only the vertical ones")
        << QStringList{} << "A1:C1" << Setter([](FormatChoice &c) { c.insideVertical = QStringLiteral("dotted"); })
        << QStringList{"A1=border-right=dotted", "B1=border-left=dotted;border-right=dotted", "C1=border-left=dotted"};
    QTest::newRow("an edge taken off keeps the diagonal")
        << QStringList{"format A1 border-top=thin border-diagonal-up=thin"} << "A1"
        << Setter([](FormatChoice &c) { c.edgeTop = QString(); }) << QStringList{"A1=border-diagonal-up=thin"};
    QTest::newRow("无 preset takes the old box away too")
        << QStringList{"format A1 border=all bold=1"} << "A1"
        << Setter([](FormatChoice &c) {
               c.border = QString();
               for (auto *edge : {&c.edgeTop, &c.edgeBottom, &c.edgeLeft, &c.edgeRight, &c.diagonalDown, &c.diagonalUp})
                   *edge = QString();
           })
        << QStringList{"A1=bold=1"};
    QTest::newRow("pattern only keeps the fill")
        << QStringList{"format A1 fill=#ffff00"} << "A1" << Setter([](FormatChoice &c) { c.pattern = QStringLiteral("gray50"); })
        << QStringList{"A1=fill=#ffff00;pattern=gray50"};
    QTest::newRow("unlocking keeps the number format")
        << QStringList{"format A1 numfmt=0.00"} << "A1" << Setter([](FormatChoice &c) { c.locked = false; })
        << QStringList{"A1=locked=0;numfmt=0.00"};
}

void TestSimFormatDialog::cellsAfterStep()
{
    QFETCH(QStringList, start);
    QFETCH(QString, range);
    QFETCH(Setter, set);
    QFETCH(QStringList, after);
    Editor editor;
    QString error;
    for (const QString &step : start)
        QVERIFY2(editor.run(step, &error), qPrintable(error));
    FormatChoice choice;
    set(choice);
    for (const QString &step : dialogs::formatStep(range, choice).split(u'\n'))
        QVERIFY2(editor.run(step, &error), qPrintable(step + QStringLiteral(": ") + error));
    for (const QString &fact : after) {
        const QString cell = fact.section(u'=', 0, 0);
        const auto ref = parseRange(cell);
        QVERIFY(ref);
        QCOMPARE(editor.book().current().format(ref->first).toText(), fact.section(u'=', 1));
    }
}

// A task file or step with a size no box offers is reported, not rounded.
void TestSimFormatDialog::sizesOtherThanHalfPointsAreRefused()
{
    for (const char *size : {"10.3", "0.5", "409.5", "-1", "twelve"}) {
        Editor editor;
        QString error;
        QVERIFY2(!editor.run(QStringLiteral("format A1 size=%1").arg(QLatin1String(size)), &error), size);
        QVERIFY2(error.contains(QStringLiteral("字号")), qPrintable(error));
        QCOMPARE(editor.book().current().format(CellRef{0, 0}).toText(), QString());
    }
}

// 格式刷 is `copy … formats`: every key of the dialog goes along.
void TestSimFormatDialog::painterCopiesEveryKey()
{
    Editor editor;
    QString error;
    QVERIFY2(editor.run(QStringLiteral("format A1 \"font=Times New Roman\" underline=double-accounting strike=1 script=super "
                                       "align=distributed indent=3 valign=top rotation=45 shrink=1 border-diagonal-down=dashdot:#ff0000 "
                                       "pattern=thin-diagonal pattern-color=#00ff00 locked=0 hidden=1"),
                             &error),
             qPrintable(error));
    QVERIFY2(editor.run(QStringLiteral("copy A1 C3 formats"), &error), qPrintable(error));
    const Worksheet &ws = editor.book().current();
    QCOMPARE(ws.format(CellRef{2, 2}).toText(), ws.format(CellRef{0, 0}).toText());
    QVERIFY(!ws.format(CellRef{2, 2}).isDefault());
}

QTEST_GUILESS_MAIN(TestSimFormatDialog)
#include "test_sim_format_dialog.moc"
