// The sample question program's workbook: its steps (with undo), its facts,
// operation task files, and every task kind of the demo bank answered by its
// model solution but not by a near miss.
#include "QuestionGenerator.h"
#include "Task.h"
#include "Workbook.h"

#include <QRegularExpression>
#include <QTest>

using namespace velmora::formula;
namespace demo = velmora::demobank;

namespace {

// A small marks table on Sheet1: 姓名 | 语文 | 数学 with four rows.
Workbook marks()
{
    Workbook book;
    const char *rows[][3] = {{"姓名", "语文", "数学"}, {"张伟", "80", "59"}, {"王芳", "92", "71"},
                             {"李娜", "75", "88"},     {"刘洋", "92", "60"}};
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 3; ++c)
            book.run(QStringLiteral("enter %1 %2").arg(cellName(CellRef{r, c}), QString::fromUtf8(rows[r][c])), nullptr);
    }
    return book;
}

// Runs the steps in order on a workbook or an editor; the first refused
// step with its message, or "" when all went in.
template <typename Target>
QString runAll(Target &target, const QStringList &steps)
{
    for (const QString &step : steps) {
        QString error;
        if (!target.run(step, &error))
            return step + QLatin1Char(' ') + error;
    }
    return QString();
}

QString column(const Workbook &book, int sheet, const QString &letter, int rows)
{
    QStringList out;
    for (int r = 1; r <= rows; ++r)
        out << book.sheet(sheet).cells.input(*parseCellRef(letter + QString::number(r)));
    return out.join(u',');
}

// The first question of each operation kind in a 2,000-question bank (its
// mixed chapters ask every kind).
QMap<QString, Task> oneTaskPerKind()
{
    QMap<QString, Task> kinds;
    const int size = 2000;
    const int chapters = demo::chapterCount(size);
    for (int i = 0; i < size; ++i) {
        const demo::Question q = demo::generateQuestion(i + 1, demo::chapterOf(i, size, chapters));
        if (q.task.isOperation() && !kinds.contains(q.task.kind))
            kinds.insert(q.task.kind, q.task);
    }
    return kinds;
}

} // namespace

class TestWorkbook : public QObject {
    Q_OBJECT

private slots:
    void steps_data();
    void steps();
    void namesAndOtherSheets_data();
    void namesAndOtherSheets();
    void fillHandle_data();
    void fillHandle();
    void validationRefusesEntries_data();
    void validationRefusesEntries();
    void refusedStepsChangeNothing_data();
    void refusedStepsChangeNothing();
    void undoAndRedo();
    void conditionShows();
    void numberFormats_data();
    void numberFormats();
    void taskFileErrors_data();
    void taskFileErrors();
    void operationTaskRoundTrip();
    void wholeBankAnswersByModelSolution();
    void nearMisses_data();
    void nearMisses();
    void valueTypedWhereFormulaAsked();

private:
    QMap<QString, Task> m_kinds;
};

void TestWorkbook::steps_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("fact");     // a fact key, or "A:<col>" for Sheet1's column A..E inputs
    QTest::addColumn<QString>("expected");

    QTest::newRow("sort by a key, header kept") << QStringList{"sort A1:C5 header=1 B:desc"} << "A:A" << "姓名,王芳,刘洋,张伟,李娜";
    QTest::newRow("sort by two keys") << QStringList{"sort A1:C5 header=1 B:desc C:asc"} << "A:A" << "姓名,刘洋,王芳,张伟,李娜";
    QTest::newRow("sort without header moves row 1") << QStringList{"sort A1:C5 header=0 C:asc"} << "A:C" << "59,60,71,88,数学";
    QTest::newRow("delete a row shifts the rest up") << QStringList{"deleterows 3:3"} << "A:A" << "姓名,张伟,李娜,刘洋,";
    QTest::newRow("insert rows shifts down") << QStringList{"insertrows 2:3"} << "A:A" << "姓名,,,张伟,王芳";
    QTest::newRow("delete a column") << QStringList{"deletecols B:B"} << "A:B" << "数学,59,71,88,60";
    QTest::newRow("hidden row moves with an insert") << QStringList{"hiderows 3:3", "insertrows 1:1"} << "row 1 4 hidden" << "1";
    QTest::newRow("insert sheet before the active one") << QStringList{"activate Sheet2", "insertsheet 新表"} << "sheet 2 name" << "新表";
    QTest::newRow("move sheet to the end") << QStringList{"movesheet Sheet1 3"} << "sheet 3 name" << "Sheet1";
    QTest::newRow("moved sheet keeps its cells") << QStringList{"movesheet Sheet1 3"} << "cell 3!B2" << "80";
    QTest::newRow("copy sheet") << QStringList{"copysheet Sheet1 副本 2"} << "cell 2!A2" << "张伟";
    QTest::newRow("tab colour") << QStringList{"tabcolor Sheet2 #FF0000"} << "sheet 2 tab" << "#ff0000";
    QTest::newRow("merge centres") << QStringList{"merge A1:C1"} << "format 1!A1" << "align=center";
    QTest::newRow("format keeps other settings") << QStringList{"format B2 bold=1", "format B2 fill=#ffff00"} << "format 1!B2" << "bold=1;fill=#ffff00";
    QTest::newRow("clear keeps formats") << QStringList{"format B2 bold=1", "clear B2:B3"} << "format 1!B2" << "bold=1";
    QTest::newRow("paste values") << QStringList{"enter D1 =B2+C2", "copy D1 E1 values"} << "cell 1!E1" << "139";
    QTest::newRow("paste transposed") << QStringList{"copy A1:C1 E1 transpose"} << "cell 1!E3" << "数学";
    QTest::newRow("cut moves") << QStringList{"move A2 E5"} << "cell 1!E5" << "张伟";
    QTest::newRow("cut takes the references to it along") << QStringList{"enter D1 =SUM(B2:C2)+B2+B3", "move B2:C2 F5"} << "cell 1!D1" << "=SUM(F5:G5)+F5+B3";
    QTest::newRow("another sheet's reference follows a cut")
        << QStringList{"activate Sheet2", "enter A1 =Sheet1!B2*2", "activate Sheet1", "move B2 E5"} << "cell 2!A1" << "=Sheet1!E5*2";
    QTest::newRow("copied formula follows") << QStringList{"enter D2 =B2+C2*$B$2", "copy D2 D3:D5"} << "cell 1!D5" << "=B5+C5*$B$2";
    QTest::newRow("fill down: mixed anchors") << QStringList{"enter D2 =B$2+$C2", "copy D2 E3"} << "cell 1!E3" << "=C$2+$C3";
    QTest::newRow("copy leaves text and names alone") << QStringList{"enter D2 =IF(B2>60,\"B2\",LOG10(C2))", "copy D2 D3"}
                                                      << "cell 1!D3" << "=IF(B3>60,\"B2\",LOG10(C3))";
    QTest::newRow("copied off the sheet") << QStringList{"enter D2 =A1", "copy D2 C1"} << "cell 1!C1" << "=#REF!";
    QTest::newRow("insert rows moves references") << QStringList{"enter D1 =SUM(B2:B5)", "insertrows 3:3"} << "cell 1!D1" << "=SUM(B2:B6)";
    QTest::newRow("delete a named row") << QStringList{"enter D1 =C3*2", "deleterows 3:3"} << "cell 1!D1" << "=#REF!*2";
    QTest::newRow("delete columns moves references") << QStringList{"enter E1 =C2", "deletecols A:A"} << "cell 1!D1" << "=B2";
    QTest::newRow("a row deleted inside a range shrinks it") << QStringList{"enter D1 =SUM(B2:B5)", "deleterows 3:3"} << "cell 1!D1" << "=SUM(B2:B4)";
    QTest::newRow("a range's first rows deleted") << QStringList{"enter D1 =SUM($B$3:B5)", "deleterows 2:3"} << "cell 1!D1" << "=SUM($B$2:B3)";
    QTest::newRow("a range's last rows deleted") << QStringList{"enter D1 =SUM(B2:B4)", "deleterows 4:5"} << "cell 1!D1" << "=SUM(B2:B3)";
    QTest::newRow("every row of a range deleted") << QStringList{"enter D1 =SUM(B3:C4)+1", "deleterows 3:4"} << "cell 1!D1" << "=SUM(#REF!)+1";
    QTest::newRow("every column of a range deleted") << QStringList{"enter E1 =AVERAGE(B2:C5)", "deletecols B:C"} << "cell 1!C1" << "=AVERAGE(#REF!)";
    QTest::newRow("a range written bottom up") << QStringList{"enter D1 =SUM(B5:B2)", "deleterows 2:2"} << "cell 1!D1" << "=SUM(B2:B4)";
    QTest::newRow("a deleted sheet's cell") << QStringList{"enter D1 =Sheet2!B3+B2", "deletesheet Sheet2"} << "cell 1!D1" << "=#REF!+B2";
    QTest::newRow("a deleted sheet's range") << QStringList{"enter D1 =SUM(sheet2!B2:B4)", "deletesheet Sheet2"} << "cell 1!D1" << "=SUM(#REF!)";
    QTest::newRow("a deleted sheet in quotes")
        << QStringList{"renamesheet Sheet2 \"一 月\"", "enter D1 ='一 月'!B2*2+Sheet3!B2", "deletesheet \"一 月\""} << "cell 1!D1" << "=#REF!*2+Sheet3!B2";
    QTest::newRow("merge moves down with rows inserted above") << QStringList{"merge A1:C1", "insertrows 1:2"} << "merge 1!A3:C3" << "1";
    QTest::newRow("merge grows with a column inserted inside") << QStringList{"merge A1:C1", "insertcols B:B"} << "merge 1!A1:D1" << "1";
    QTest::newRow("merge gone with its row") << QStringList{"merge A1:C1", "deleterows 1:1"} << "merge 1!A1:C1" << "";
    QTest::newRow("condition shrinks with a row deleted inside") << QStringList{"condformat B2:C5 < 60 color=#ff0000", "deleterows 3:3"}
                                                               << "condition 1!B2:C4" << "<60|color=#ff0000";
    QTest::newRow("validation moves with a column deleted before") << QStringList{"validate C2:C5 type=whole min=0 max=100", "deletecols A:A"}
                                                                  << "validation 1!B2:B5" << "type=whole;op=between;min=0;max=100";
    QTest::newRow("chart range grows with a row inserted inside") << QStringList{"chart A1:C5 type=column series=cols", "insertrows 3:3"}
                                                                  << "chart 1 1" << "type=column;range=A1:C6;series=cols;title=;legend=1;sheet=0";
    QTest::newRow("defined name follows its cells") << QStringList{"name 语文 B2:B5", "insertrows 1:1"} << "name 语文" << "1!B3:B6";
    QTest::newRow("defined name gone with its cells") << QStringList{"name 语文 B2:B5", "deletecols B:B"} << "name 语文" << "";
    QTest::newRow("auto filter range and criterion move") << QStringList{"autofilter A1:C5", "filter C >=60", "insertcols A:A"}
                                                          << "filter 1 D" << ">=60";
    QTest::newRow("print area and title rows move") << QStringList{"page printarea=A1:C5 titlerows=1:1", "insertrows 1:1"}
                                                    << "page 1 titlerows" << "$2:$2";
    QTest::newRow("print area shrinks") << QStringList{"page printarea=A1:C5", "deleterows 2:3"} << "page 1 printarea" << "A1:C3";
    QTest::newRow("page break moves") << QStringList{"pagebreak 4", "deleterows 1:1"} << "page 1 breaks" << "3";
    QTest::newRow("another sheet's formula follows inserted rows")
        << QStringList{"activate Sheet2", "enter A1 =SUM(Sheet1!B2:B5)", "activate Sheet1", "insertrows 3:3"} << "cell 2!A1" << "=SUM(Sheet1!B2:B6)";
    QTest::newRow("another sheet's formula follows deleted columns")
        << QStringList{"activate Sheet2", "enter A1 =sheet1!C2*2", "activate Sheet1", "deletecols A:A"} << "cell 2!A1" << "=sheet1!B2*2";
    QTest::newRow("another sheet's range deleted whole")
        << QStringList{"activate Sheet2", "enter A1 =SUM(Sheet1!B3:B4)", "activate Sheet1", "deleterows 3:4"} << "cell 2!A1" << "=SUM(Sheet1!#REF!)";
    QTest::newRow("another sheet's range shrinks")
        << QStringList{"activate Sheet2", "enter A1 =SUM(Sheet1!B2:B5)", "activate Sheet1", "deleterows 1:3"} << "cell 2!A1" << "=SUM(Sheet1!B1:B2)";
    QTest::newRow("a reference to a deleted row on another sheet")
        << QStringList{"activate Sheet2", "enter A1 =Sheet1!B3", "activate Sheet1", "deleterows 3:3"} << "cell 2!A1" << "=Sheet1!#REF!";
    QTest::newRow("a quoted sheet name followed")
        << QStringList{"renamesheet Sheet1 \"一 月\"", "activate Sheet2", "enter A1 ='一 月'!B5+B5", "activate \"一 月\"", "deleterows 2:2"}
        << "cell 2!A1" << "='一 月'!B4+B5";
    QTest::newRow("references to a third sheet stay")
        << QStringList{"activate Sheet2", "enter A1 =Sheet3!B5", "activate Sheet1", "insertrows 1:2"} << "cell 2!A1" << "=Sheet3!B5";
    QTest::newRow("another sheet's range keeps its second corner")
        << QStringList{"enter D1 =SUM(Sheet2!B3:B7)", "insertrows 1:1"} << "cell 1!D2" << "=SUM(Sheet2!B3:B7)";
    QTest::newRow("own sheet named in a formula moves too")
        << QStringList{"enter D1 =SUM(Sheet1!B2:B5)", "insertrows 3:3"} << "cell 1!D1" << "=SUM(Sheet1!B2:B6)";
    QTest::newRow("series") << QStringList{"series D2:D5 10 5"} << "cell 1!D5" << "25";
    QTest::newRow("replace everywhere") << QStringList{"replace 92 93"} << "A:B" << "语文,80,93,75,93";
    QTest::newRow("auto filter criterion") << QStringList{"autofilter A1:C5", "filter C >=60"} << "filter 1 C" << ">=60";
    QTest::newRow("chart") << QStringList{"chart A1:C5 type=bar series=rows \"title=成绩 对比\""} << "chart 1 1"
                           << "type=bar;range=A1:C5;series=rows;title=成绩 对比;legend=1;sheet=0";
    QTest::newRow("page setup") << QStringList{"page orientation=landscape \"header=期末 成绩\""} << "page 1 header" << "期末 成绩";
    QTest::newRow("margins written as numbers") << QStringList{"page margins=3.0,3,1.50,1.5"} << "page 1 margins" << "3,3,1.5,1.5";
    QTest::newRow("default margins are no setting") << QStringList{"page margins=3,3,1,1", "page margins=2.5,2.5,1.9,1.9"} << "page 1 margins" << "";
    QTest::newRow("title rows written with $") << QStringList{"page titlerows=1:2"} << "page 1 titlerows" << "$1:$2";
    QTest::newRow("freeze") << QStringList{"freeze B2"} << "view 1 freeze" << "B2";
    QTest::newRow("subtotal rows") << QStringList{"enter A6 footer", "sort A1:C5 header=1 B:asc", "subtotal A1:C5 group=B func=sum cols=C"}
                                   << "A:C" << "数学,88,=SUBTOTAL(9,C2:C2),59,=SUBTOTAL(9,C4:C4)";
    QTest::newRow("subtotal names its groups") << QStringList{"sort A1:C5 header=1 B:asc", "subtotal A1:C5 group=B func=sum cols=C"}
                                               << "cell 1!B5" << "80 汇总";
    QTest::newRow("grand total over the groups") << QStringList{"sort A1:C5 header=1 B:asc", "subtotal A1:C5 group=B func=average cols=C"}
                                                 << "cell 1!C9" << "=SUBTOTAL(1,C2:C8)";
    QTest::newRow("rows below move down") << QStringList{"enter A6 footer", "subtotal A1:C5 group=B func=sum cols=C"} << "cell 1!A11" << "footer";
    QTest::newRow("condition replaced on its range") << QStringList{"condformat B2:C5 < 60 color=#ff0000", "condformat B2:C5 >= 90 bold=1"}
                                                     << "condition 1!B2:C5" << ">=90|bold=1";
    QTest::newRow("chart type changed") << QStringList{"chart A1:C5", "charttype 1 pie"} << "chart 1 1"
                                        << "type=pie;range=A1:C5;series=cols;title=;legend=1;sheet=0";
    QTest::newRow("entry keeps its spaces") << QStringList{"enter D4 a  \"b\""} << "cell 1!D4" << "a  \"b\"";
    QTest::newRow("name on the active sheet") << QStringList{"name 语文 B2:B5"} << "name 语文" << "1!B2:B5";
    QTest::newRow("name on another sheet") << QStringList{"name 销量 \"'Sheet2'!$A$1:$A$3\""} << "name 销量" << "2!A1:A3";
    QTest::newRow("name follows its sheet") << QStringList{"name 销量 Sheet2!A1:A3", "renamesheet Sheet2 一月", "movesheet 一月 3"}
                                            << "name 销量" << "3!A1:A3";
    QTest::newRow("name redefined, not doubled") << QStringList{"name 语文 B2:B5", "name 语文 B2:B3"} << "name 语文" << "1!B2:B3";
    QTest::newRow("name deleted") << QStringList{"name 语文 B2:B5", "name 语文"} << "name 语文" << "";
    QTest::newRow("name gone with its sheet") << QStringList{"name 销量 Sheet2!A1", "deletesheet Sheet2"} << "name 销量" << "";
    QTest::newRow("renamed sheet renamed in formulas") << QStringList{"enter D1 =SUM(Sheet2!A1:A3)+'Sheet2'!B1+\"Sheet2!A1\"", "renamesheet Sheet2 \"一 月\""}
                                                       << "cell 1!D1" << "=SUM('一 月'!A1:A3)+'一 月'!B1+\"Sheet2!A1\"";
    QTest::newRow("inserted rows leave other sheets' references") << QStringList{"enter D1 =Sheet2!B3+B3", "insertrows 2:2"}
                                                                  << "cell 1!D1" << "=Sheet2!B3+B4";
    QTest::newRow("validation rule") << QStringList{"validate C2:C5 type=whole op=between min=0.0 max=100"} << "validation 1!C2:C5"
                                     << "type=whole;op=between;min=0;max=100";
    QTest::newRow("validation one bound") << QStringList{"validate B2 type=decimal op=>= min=60"} << "validation 1!B2" << "type=decimal;op=>=;min=60";
    QTest::newRow("validation list trimmed") << QStringList{"validate D2:D5 \"type=list\" \"source=男, 女,\""} << "validation 1!D2:D5" << "type=list;source=男,女";
    QTest::newRow("validation replaced on its range") << QStringList{"validate C2:C5 type=whole min=0 max=100", "validate C2:C5 type=list source=A,B"}
                                                      << "validation 1!C2:C5" << "type=list;source=A,B";
    QTest::newRow("validation cleared") << QStringList{"validate C2:C5 type=whole min=0 max=100", "validate A1:D9 off"} << "validation 1!C2:C5" << "";
    QTest::newRow("allowed entry") << QStringList{"validate C2:C5 type=whole min=0 max=100", "enter C3 100"} << "cell 1!C3" << "100";
    QTest::newRow("allowed list entry") << QStringList{"validate D2:D5 type=list source=男,女", "enter D2 女"} << "cell 1!D2" << "女";
    QTest::newRow("formulas not checked") << QStringList{"validate C2:C5 type=whole min=0 max=100", "enter C3 =B3*2"} << "cell 1!C3" << "=B3*2";
    QTest::newRow("entry cleared in a checked cell") << QStringList{"validate C2:C5 type=whole min=0 max=100", "enter C3 "} << "cell 1!C3" << "";
    QTest::newRow("advanced filter copies the rows met") << QStringList{"enter F1 数学", "enter F2 >=70", "advancedfilter A1:C5 F1:F2 A8"}
                                                         << "cell 1!A9" << "王芳";
    QTest::newRow("advanced filter copy: header and rows") << QStringList{"enter F1 数学", "enter F2 >=70", "advancedfilter A1:C5 F1:F2 A8"}
                                                           << "cell 1!A10" << "李娜";
    QTest::newRow("advanced filter copy: nothing after them") << QStringList{"enter F1 数学", "enter F2 >=70", "advancedfilter A1:C5 F1:F2 A8"}
                                                              << "cell 1!A11" << "";
    QTest::newRow("advanced filter: rows of criteria are alternatives")
        << QStringList{"enter F1 语文", "enter G1 数学", "enter F2 92", "enter G2 <65", "enter F3 75", "advancedfilter A1:C5 F1:G3 $E$8"}
        << "cell 1!E10" << "刘洋";
    QTest::newRow("advanced filter: the alternatives' first") << QStringList{"enter F1 语文", "enter G1 数学", "enter F2 92", "enter G2 <65", "enter F3 75", "advancedfilter A1:C5 F1:G3 E8"}
                                                              << "cell 1!E9" << "李娜";
    QTest::newRow("advanced filter copies values of formulas") << QStringList{"enter D2 =B2+C2", "enter D1 总分", "enter F1 总分", "enter F2 >130", "advancedfilter A1:D5 F1:F2 A8"}
                                                               << "cell 1!D9" << "139";
    QTest::newRow("advanced filter in place") << QStringList{"enter F1 数学", "enter F2 >=70", "advancedfilter A1:C5 F1:F2"}
                                              << "advfilter 1" << "list=A1:C5;criteria=F1:F2";
    QTest::newRow("advanced filter shown all") << QStringList{"enter F1 数学", "enter F2 >=70", "advancedfilter A1:C5 F1:F2", "advancedfilter off"}
                                               << "advfilter 1" << "";
    QTest::newRow("auto format replaces the formats") << QStringList{"format B3 italic=1 size=14", "autoformat A1:C5 colorful1"} << "format 1!B3" << "fill=#ffffcc";
    QTest::newRow("auto format header") << QStringList{"autoformat A1:C5 colorful1"} << "format 1!A1" << "bold=1;color=#ffffff;fill=#000080";
    QTest::newRow("auto format numbers only") << QStringList{"autoformat A1:C5 accounting1"} << "format 1!B2" << "numfmt=#,##0.00";
    QTest::newRow("auto format text left") << QStringList{"autoformat A1:C5 accounting1"} << "format 1!A2" << "";
    QTest::newRow("auto format banded rows") << QStringList{"autoformat A1:C5 list1"} << "format 1!C3" << "border=all;fill=#ccffcc";
    QTest::newRow("stacked chart") << QStringList{"chart A1:C5 subtype=stacked"} << "chart 1 1"
                                   << "type=column;range=A1:C5;series=cols;title=;legend=1;sheet=0;subtype=stacked";
    QTest::newRow("clustered chart written as before") << QStringList{"chart A1:C5 type=bar subtype=clustered"} << "chart 1 1"
                                                       << "type=bar;range=A1:C5;series=cols;title=;legend=1;sheet=0";
    QTest::newRow("stacking gone with a line chart") << QStringList{"chart A1:C5 subtype=percent", "charttype 1 line"} << "chart 1 1"
                                                     << "type=line;range=A1:C5;series=cols;title=;legend=1;sheet=0";
    QTest::newRow("chart sheet: a tab before the data") << QStringList{"chart A1:C5 sheet=1"} << "sheet 1 name" << "Chart1";
    QTest::newRow("chart sheet: the data sheet moved on") << QStringList{"chart A1:C5 sheet=1"} << "sheet 2 name" << "Sheet1";
    QTest::newRow("chart sheet: its chart names the data's sheet") << QStringList{"chart A1:C5 sheet=1"} << "chart 1 1"
                                                                  << "type=column;range=A1:C5;series=cols;title=;legend=1;sheet=1;source=2";
    QTest::newRow("chart sheet: the data sheet keeps no chart") << QStringList{"chart A1:C5 sheet=1"} << "chart 2 1" << "";
    QTest::newRow("chart sheet: a second one") << QStringList{"chart A1:C5 sheet=1", "activate Sheet1", "chart A1:B5 sheet=1"} << "sheet 2 name" << "Chart2";
    QTest::newRow("chart sheet: follows a renamed data sheet") << QStringList{"chart A1:C5 sheet=1", "renamesheet Sheet1 成绩", "movesheet Chart1 4"}
                                                               << "chart 4 1" << "type=column;range=A1:C5;series=cols;title=;legend=1;sheet=1;source=1";
    QTest::newRow("pivot: on a new sheet before the data") << QStringList{"pivot A1:C5 row=B data=C func=sum"} << "sheet 1 name" << "Sheet4";
    QTest::newRow("pivot: its caption") << QStringList{"pivot A1:C5 row=B data=C func=sum"} << "cell 1!A3" << "求和项:数学";
    QTest::newRow("pivot: the row field") << QStringList{"pivot A1:C5 row=B data=C func=sum"} << "cell 1!A4" << "语文";
    QTest::newRow("pivot: items in order") << QStringList{"pivot A1:C5 row=B data=C func=sum"} << "cell 1!A6" << "80";
    QTest::newRow("pivot: a sum per item") << QStringList{"pivot A1:C5 row=B data=C func=sum"} << "cell 1!B7" << "131";
    QTest::newRow("pivot: the grand total") << QStringList{"pivot A1:C5 row=B data=C func=sum"} << "cell 1!B8" << "278";
    QTest::newRow("pivot: a count per item") << QStringList{"pivot A1:C5 row=B data=A func=count"} << "cell 1!B7" << "2";
    QTest::newRow("pivot: the count's caption") << QStringList{"pivot A1:C5 row=B data=A func=count"} << "cell 1!A3" << "计数项:姓名";
    QTest::newRow("pivot: the data sheet untouched") << QStringList{"pivot A1:C5 row=B data=C func=sum"} << "cell 2!C2" << "59";
    QTest::newRow("filled formula follows on the other sheet") << QStringList{"enter D2 =Sheet2!B2", "copy D2 D3"} << "cell 1!D3" << "=Sheet2!B3";
}

// Formulas reaching other sheets and defined names give those cells' values,
// also after the other sheet changes.
void TestWorkbook::namesAndOtherSheets_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("cell");  // on Sheet1
    QTest::addColumn<QString>("value"); // as shown

    const QStringList sheet2{"activate Sheet2", "enter B2 10", "enter B3 25", "enter B4 7", "activate Sheet1"};
    QTest::newRow("a cell of another sheet") << sheet2 + QStringList{"enter D1 =Sheet2!B3"} << "D1" << "25";
    QTest::newRow("sheet named in any case") << sheet2 + QStringList{"enter D1 =sheet2!b3*2"} << "D1" << "50";
    QTest::newRow("a range of another sheet") << sheet2 + QStringList{"renamesheet Sheet2 一月", "enter D1 =SUM(一月!B2:B7)"} << "D1" << "42";
    QTest::newRow("quoted sheet name") << sheet2 + QStringList{"renamesheet Sheet2 \"一 月\"", "enter D1 =MAX('一 月'!B2:B4)"} << "D1" << "25";
    QTest::newRow("changed after the formula") << sheet2 + QStringList{"enter D1 =SUM(Sheet2!B2:B4)", "activate Sheet2", "enter B4 100"} << "D1" << "135";
    QTest::newRow("undone change on the other sheet") << QStringList{"enter D1 =Sheet2!A1", "activate Sheet2", "enter A1 5", "clear A1"} << "D1" << "0";
    QTest::newRow("no such sheet") << QStringList{"enter D1 =销售!B3"} << "D1" << "#REF!";
    QTest::newRow("deleted sheet") << sheet2 + QStringList{"enter D1 =Sheet2!B3", "deletesheet Sheet2"} << "D1" << "#REF!";
    QTest::newRow("deleted sheet's range") << sheet2 + QStringList{"enter D1 =SUM(Sheet2!B2:B4)+1", "deletesheet Sheet2"} << "D1" << "#REF!";
    QTest::newRow("a range deleted whole") << QStringList{"enter D1 =SUM(B3:B4)", "deleterows 3:4"} << "D1" << "#REF!";
    QTest::newRow("cycle through two sheets") << QStringList{"enter A9 =Sheet2!A1", "activate Sheet2", "enter A1 =Sheet1!A9+1", "activate Sheet1"}
                                              << "A9" << "#REF!";
    QTest::newRow("a name over a range") << QStringList{"name 语文 B2:B5", "enter D1 =SUM(语文)"} << "D1" << "339";
    QTest::newRow("a name in any case") << QStringList{"name Score C2:C5", "enter D1 =AVERAGE(SCORE)"} << "D1" << "69.5";
    QTest::newRow("a one-cell name as a value") << QStringList{"enter E1 0.5", "name 折扣 E1", "enter D2 =B2*折扣"} << "D2" << "40";
    QTest::newRow("a name on another sheet") << sheet2 + QStringList{"name 销量 Sheet2!B2:B4", "enter D1 =COUNT(销量)+MIN(销量)"} << "D1" << "10";
    QTest::newRow("a name defined after the formula") << QStringList{"enter D1 =SUM(语文)", "name 语文 B2:B3"} << "D1" << "172";
    QTest::newRow("an unknown name") << QStringList{"enter D1 =SUM(语文)"} << "D1" << "#NAME?";
    QTest::newRow("a range name where one value is wanted") << QStringList{"name 语文 B2:B5", "enter D1 =语文+1"} << "D1" << "#VALUE!";
}

void TestWorkbook::namesAndOtherSheets()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, cell);
    QFETCH(QString, value);
    Editor editor;
    editor.reset(marks());
    const QString refused = runAll(editor, steps);
    QVERIFY2(refused.isEmpty(), qPrintable(refused));
    QCOMPARE(editor.book().sheet(0).cells.value(*parseCellRef(cell)).display(), value);
    // An undo copy looks up in itself: undoing the last step and redoing it gives the same.
    QVERIFY(editor.undo());
    QVERIFY(editor.redo());
    QCOMPARE(editor.book().sheet(0).cells.value(*parseCellRef(cell)).display(), value);
    const Workbook copy = editor.book();
    QCOMPARE(copy.sheet(0).cells.value(*parseCellRef(cell)).display(), value);
}

void TestWorkbook::steps()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, fact);
    QFETCH(QString, expected);
    Workbook book = marks();
    const QString refused = runAll(book, steps);
    QVERIFY2(refused.isEmpty(), qPrintable(refused));
    if (fact.startsWith(QLatin1String("A:")))
        QCOMPARE(column(book, 0, fact.mid(2), 5), expected);
    else
        QCOMPARE(book.facts().value(fact), expected);
}

void TestWorkbook::fillHandle_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("cells"); // the range read afterwards, row by row
    QTest::addColumn<QString>("expected");

    QTest::newRow("one number is copied") << QStringList{"enter E1 7", "fill E1 E1:E3"} << "E1:E4" << "7,7,7,";
    QTest::newRow("one number with Ctrl counts up") << QStringList{"enter E1 7", "fill E1 E1:E3 series"} << "E1:E3" << "7,8,9";
    QTest::newRow("two numbers give their step") << QStringList{"enter E1 1", "enter E2 3", "fill E1:E2 E1:E5"} << "E1:E5" << "1,3,5,7,9";
    QTest::newRow("uneven numbers follow their trend") << QStringList{"enter E1 1", "enter E2 2", "enter E3 4", "fill E1:E3 E1:E4"}
                                                       << "E4" << "5.33333333333";
    QTest::newRow("decimal steps stay clean") << QStringList{"enter E1 0.1", "enter E2 0.2", "fill E1:E2 E1:E9"} << "E9" << "0.9";
    QTest::newRow("filled up, the series runs backwards") << QStringList{"enter E4 10", "enter E5 20", "fill E4:E5 E2:E5"}
                                                          << "E1:E5" << ",-10,0,10,20";
    QTest::newRow("across to the right") << QStringList{"enter D7 2", "enter E7 4", "fill D7:E7 D7:G7"} << "D7:G7" << "2,4,6,8";
    QTest::newRow("to the left") << QStringList{"enter D7 2", "enter E7 4", "fill D7:E7 B7:E7"} << "A7:E7" << ",-2,0,2,4";
    QTest::newRow("text with a number counts up") << QStringList{"enter E1 第1组", "fill E1 E1:E3"} << "E1:E3" << "第1组,第2组,第3组";
    QTest::newRow("numbered text keeps its step") << QStringList{"enter E1 A-05", "enter E2 A-10", "fill E1:E2 E1:E4"} << "E3:E4" << "A-15,A-20";
    QTest::newRow("leading zeros kept") << QStringList{"enter E1 NO.008", "fill E1 E1:E3"} << "E2:E3" << "NO.009,NO.010";
    QTest::newRow("plain text is copied") << QStringList{"enter E1 合格", "fill E1 E1:E3"} << "E1:E3" << "合格,合格,合格";
    QTest::newRow("a pattern repeats") << QStringList{"enter E1 男", "enter E2 女", "fill E1:E2 E1:E5"} << "E1:E5" << "男,女,男,女,男";
    QTest::newRow("weekdays go on and wrap") << QStringList{"enter E1 星期五", "fill E1 E1:E4"} << "E1:E4" << "星期五,星期六,星期日,星期一";
    QTest::newRow("months by their step") << QStringList{"enter E1 一月", "enter E2 四月", "fill E1:E2 E1:E5"} << "E3:E5" << "七月,十月,一月";
    QTest::newRow("heavenly stems") << QStringList{"enter E1 甲", "fill E1 E1:E3"} << "E1:E3" << "甲,乙,丙";
    QTest::newRow("formulas move relative, anchors stay") << QStringList{"enter D2 =B2+C2*$B$2", "fill D2 D2:D5"} << "D5" << "=B5+C5*$B$2";
    QTest::newRow("formulas filled up") << QStringList{"enter D5 =B5+C5", "fill D5 D3:D5"} << "D3" << "=B3+C3";
    QTest::newRow("formulas across") << QStringList{"enter B6 =SUM(B2:B5)", "fill B6 B6:C6"} << "C6" << "=SUM(C2:C5)";
    QTest::newRow("formats come along") << QStringList{"enter E1 1", "format E1 bold=1", "fill E1 E1:E2"} << "format 1!E2" << "bold=1";
    QTest::newRow("each column of a block is its own line")
        << QStringList{"enter E1 1", "enter F1 第1名", "enter E2 2", "enter F2 第2名", "fill E1:F2 E1:F3"} << "E3:F3" << "3,第3名";
    QTest::newRow("dragged back inside clears what it leaves")
        << QStringList{"enter E1 1", "enter E2 2", "enter E3 3", "format E3 bold=1", "fill E1:E3 E1:E1"} << "E1:E3" << "1,,";
    QTest::newRow("cleared cells keep their formats")
        << QStringList{"enter E1 1", "enter E2 2", "format E2 bold=1", "fill E1:E2 E1"} << "format 1!E2" << "bold=1";
    // 自动填充选项 after a fill.
    const QStringList dressed{"enter E1 1", "enter E2 3", "format E1:E2 bold=1", "format E3:E4 fill=#ffff00"};
    QTest::newRow("复制单元格: the numbers copied, no series") << dressed + QStringList{"fill E1:E2 E1:E4 copy"} << "E1:E4" << "1,3,1,3";
    QTest::newRow("复制单元格 copies text with a number too") << QStringList{"enter E1 第1组", "fill E1 E1:E3 copy"} << "E1:E3" << "第1组,第1组,第1组";
    QTest::newRow("以序列方式填充") << QStringList{"enter E1 7", "fill E1 E1:E3 series"} << "E1:E3" << "7,8,9";
    QTest::newRow("仅填充格式: the entries stay") << dressed + QStringList{"fill E1:E2 E1:E4 formats"} << "E1:E4" << "1,3,,";
    QTest::newRow("仅填充格式: the formats go") << dressed + QStringList{"fill E1:E2 E1:E4 formats"} << "format 1!E4" << "bold=1";
    QTest::newRow("不带格式填充: the series goes") << dressed + QStringList{"fill E1:E2 E1:E4 values"} << "E1:E4" << "1,3,5,7";
    QTest::newRow("不带格式填充: the cells keep their own formats") << dressed + QStringList{"fill E1:E2 E1:E4 values"} << "format 1!E4" << "fill=#ffff00";
}

// The fill handle: series, lists, patterns and formulas, in all four directions.
void TestWorkbook::fillHandle()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, cells);
    QFETCH(QString, expected);
    Workbook book = marks();
    const QString refused = runAll(book, steps);
    QVERIFY2(refused.isEmpty(), qPrintable(refused));
    if (cells.contains(u' ')) {
        QCOMPARE(book.facts().value(cells), expected);
        return;
    }
    const Range r = *parseRange(cells);
    QStringList got;
    for (int row = r.first.row; row <= r.last.row; ++row)
        for (int col = r.first.column; col <= r.last.column; ++col)
            got << book.sheet(0).cells.input(CellRef{row, col});
    QCOMPARE(got.join(u','), expected);
}

void TestWorkbook::validationRefusesEntries_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("entry");
    QTest::newRow("above the maximum") << "type=whole min=0 max=100" << "101";
    QTest::newRow("a fraction where whole numbers are asked") << "type=whole min=0 max=100" << "59.5";
    QTest::newRow("text where numbers are asked") << "type=decimal op=>= min=0" << "缺考";
    QTest::newRow("inside a not-between") << "type=whole op=notbetween min=10 max=20" << "15";
    QTest::newRow("not in the list") << "type=list source=男,女" << "未知";
    QTest::newRow("strictly greater") << "type=decimal op=> min=60" << "60";
}

void TestWorkbook::validationRefusesEntries()
{
    QFETCH(QString, rule);
    QFETCH(QString, entry);
    Editor editor;
    editor.reset(marks());
    QVERIFY(editor.run(QStringLiteral("validate C2:C5 ") + rule));
    const auto before = editor.book().facts();
    QString error;
    QVERIFY(!editor.run(QStringLiteral("enter C3 ") + entry, &error));
    QVERIFY2(error.contains(QStringLiteral("输入值非法")), qPrintable(error));
    QCOMPARE(editor.book().facts(), before);
    // Outside the checked cells the same entry goes in.
    QVERIFY(editor.run(QStringLiteral("enter D3 ") + entry));
}

void TestWorkbook::refusedStepsChangeNothing_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("why"); // part of the message

    QTest::newRow("unknown verb") << "frobnicate A1" << "未知的操作";
    QTest::newRow("range off the sheet") << "format A1:ZZ900 bold=1" << "区域";
    QTest::newRow("unknown format key") << "format A1 glow=1" << "未知的格式项目";
    QTest::newRow("bad colour") << "format A1 fill=yellow" << "#rrggbb";
    QTest::newRow("second setting bad, first not kept") << "format A1 bold=1 size=999" << "字号";
    QTest::newRow("duplicate sheet name") << "renamesheet Sheet1 sheet2" << "已被使用";
    QTest::newRow("bad sheet name") << "renamesheet Sheet1 a/b" << "无效";
    QTest::newRow("no such sheet") << "deletesheet 销售" << "没有名为";
    QTest::newRow("sort key outside the range") << "sort A1:B5 header=1 C:asc" << "排序关键字";
    QTest::newRow("filter before auto filter") << "filter B >=60" << "还没有自动筛选";
    QTest::newRow("scale out of bounds") << "page scale=5" << "缩放比例";
    QTest::newRow("paste past the sheet") << "copy A1:C5 IU65534" << "超出";
    QTest::newRow("fill target not beside the source") << "fill A1:B2 C3:D4" << "填充区域";
    QTest::newRow("fill reaching two ways") << "fill A1:B2 A1:C3" << "填充区域";
    QTest::newRow("unknown comparison") << "condformat B2:C5 => 60 color=#ff0000" << "比较方式";
    QTest::newRow("a name that reads as a cell") << "name AB12 B2:B5" << "名称";
    QTest::newRow("a name with a space") << "name \"语文 成绩\" B2:B5" << "名称";
    QTest::newRow("a name for cells off the sheet") << "name 语文 B2:B65537" << "引用位置";
    QTest::newRow("a name on no sheet") << "name 语文 销售!B2:B5" << "没有名为";
    QTest::newRow("deleting no name") << "name 语文" << "没有名称";
    QTest::newRow("advanced filter: no conditions") << "advancedfilter A1:C5 B1:B1" << "条件区域";
    QTest::newRow("advanced filter: criteria header not in the list") << "advancedfilter A1:B5 C1:C2" << "不在列表区域";
    QTest::newRow("advanced filter: copy onto the list") << "advancedfilter A1:C5 C1:C2 B3" << "重叠";
    QTest::newRow("advanced filter: copy off the sheet") << "advancedfilter A1:C5 C1:C2 IU1" << "超出";
    QTest::newRow("auto format: unknown style") << "autoformat A1:C5 3d" << "未知的自动套用格式";
    QTest::newRow("auto format: one row") << "autoformat A1:C1 simple" << "两行";
    QTest::newRow("chart: a stacked pie") << "chart A1:C5 type=pie subtype=stacked" << "堆积";
    QTest::newRow("chart sheet: no typing on it") << "chart A1:C5 sheet=1\nenter A1 5" << "图表工作表";
    QTest::newRow("pivot: a field outside the list") << "pivot A1:B5 row=A data=C func=sum" << "数据区域内";
    QTest::newRow("pivot: unknown summary") << "pivot A1:C5 row=A data=C func=median" << "数据透视表设置";
    QTest::newRow("validation: bounds reversed") << "validate C2:C5 type=whole min=100 max=0" << "最大值";
    QTest::newRow("validation: no bound") << "validate C2:C5 type=decimal op=> min=" << "数字";
    QTest::newRow("validation: empty list") << "validate C2:C5 type=list source=," << "来源";
    QTest::newRow("validation: unknown type") << "validate C2:C5 type=colour" << "允许";
    QTest::newRow("validation: unknown comparison") << "validate C2:C5 type=whole op=~ min=1" << "比较方式";
}

void TestWorkbook::refusedStepsChangeNothing()
{
    QFETCH(QString, step);
    QFETCH(QString, why);
    Editor editor;
    editor.reset(marks());
    // Lines before the last set the scene.
    QStringList lines = step.split(u'\n');
    const QString refused = lines.takeLast();
    for (const QString &line : std::as_const(lines))
        QVERIFY(editor.run(line));
    editor.reset(Workbook(editor.book()));
    const auto before = editor.book().facts();
    QString error;
    QVERIFY(!editor.run(refused, &error));
    QVERIFY2(error.contains(why), qPrintable(error));
    QCOMPARE(editor.book().facts(), before);
    QVERIFY(!editor.canUndo());
}

void TestWorkbook::undoAndRedo()
{
    Editor editor;
    editor.reset(marks());
    const auto start = editor.book().facts();
    QVERIFY(editor.run(QStringLiteral("format A1:C1 bold=1")));
    QVERIFY(editor.run(QStringLiteral("renamesheet Sheet1 成绩")));
    QVERIFY(editor.run(QStringLiteral("sort A1:C5 header=1 C:desc")));
    const auto end = editor.book().facts();
    QVERIFY(editor.undo());
    QCOMPARE(column(editor.book(), 0, QStringLiteral("A"), 5), QStringLiteral("姓名,张伟,王芳,李娜,刘洋"));
    QVERIFY(editor.undo() && editor.undo());
    QVERIFY(!editor.undo());
    QCOMPARE(editor.book().facts(), start);
    QVERIFY(editor.redo() && editor.redo() && editor.redo());
    QVERIFY(!editor.redo());
    QCOMPARE(editor.book().facts(), end);
    // A new step after an undo drops what could be redone.
    QVERIFY(editor.undo());
    QVERIFY(editor.run(QStringLiteral("zoom 75")));
    QVERIFY(!editor.canRedo());
}

// A condition shows on the cells that meet it, over their own format.
void TestWorkbook::conditionShows()
{
    Workbook book = marks();
    QVERIFY(book.run(QStringLiteral("format C2:C5 italic=1"), nullptr));
    QVERIFY(book.run(QStringLiteral("condformat C2:C5 < 60 color=#ff0000"), nullptr));
    const Worksheet &ws = book.sheet(0);
    QCOMPARE(ws.shownFormat(*parseCellRef(QStringLiteral("C2"))).toText(), QStringLiteral("color=#ff0000;italic=1")); // 59
    QCOMPARE(ws.shownFormat(*parseCellRef(QStringLiteral("C5"))).toText(), QStringLiteral("italic=1"));               // 60
    QCOMPARE(ws.format(*parseCellRef(QStringLiteral("C2"))).toText(), QStringLiteral("italic=1"));
}

void TestWorkbook::numberFormats_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shown");
    QTest::newRow("general") << 1234.5 << "" << "1234.5";
    QTest::newRow("two decimals") << 2.675 << "0.00" << "2.68";
    QTest::newRow("thousands") << 1234567.891 << "#,##0.00" << "1,234,567.89";
    QTest::newRow("currency") << 1234.5 << "¥#,##0.00" << "¥1,234.50";
    QTest::newRow("negative currency") << -1234.5 << "¥#,##0" << "-¥1,235";
    QTest::newRow("percent") << 0.1234 << "0.0%" << "12.3%";
    QTest::newRow("no minus on a rounded zero") << -0.001 << "0.00" << "0.00";
}

void TestWorkbook::numberFormats()
{
    QFETCH(double, value);
    QFETCH(QString, format);
    QFETCH(QString, shown);
    QCOMPARE(displayValue(Value::number(value), format), shown);
}

void TestWorkbook::taskFileErrors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("why");
    const QString head = QStringLiteral("[task]\ntext=t\n[cells]\nA1=1\n");
    QTest::newRow("unknown fact") << head + "[expect]\ncell 1!A1=2\ncolour 1!A1=red\n" << "第7行：未知的期望项目“colour 1!A1”";
    QTest::newRow("fact without sheet") << head + "[expect]\ncell A1=2\n" << "第6行：未知的期望项目";
    QTest::newRow("solution line that is not a step") << head + "[expect]\ncell 1!A1=2\n[solution]\nenter A1 2\n" << "第8行：缺少“=”";
    QTest::newRow("solution key other than step") << head + "[expect]\ncell 1!A1=2\n[solution]\ndo=enter A1 2\n" << "第8行：这一节只能有 step=";
    QTest::newRow("solution without expect") << head + "[solution]\nstep=enter A1 2\n" << "没有[expect]";
    QTest::newRow("both target and expect") << "[task]\ntext=t\ntarget=A1\nexpect=1\n[expect]\ncell 1!A1=2\n" << "不能同时有";
    QTest::newRow("unknown section") << head + "[answer]\n" << "未知的小节";
}

void TestWorkbook::taskFileErrors()
{
    QFETCH(QString, text);
    QFETCH(QString, why);
    QString error;
    QVERIFY(!parseTask(text, &error));
    QVERIFY2(error.contains(why), qPrintable(error));
}

void TestWorkbook::operationTaskRoundTrip()
{
    // A start step that cannot run makes the task unusable, with the reason.
    QString error;
    auto bad = parseTask(QStringLiteral("[task]\ntext=t\n[start]\nstep=deletesheet 无此表\n[expect]\nsheets=2\n"), &error);
    QVERIFY2(bad, qPrintable(error));
    QVERIFY(!startingBook(*bad, &error));
    QVERIFY2(error.contains(QStringLiteral("无此表")), qPrintable(error));

    m_kinds = oneTaskPerKind();
    for (const Task &task : m_kinds) {
        const auto again = parseTask(taskToText(task), &error);
        QVERIFY2(again, qPrintable(task.kind + QLatin1Char(' ') + error));
        QCOMPARE(again->expect, task.expect);
        QCOMPARE(again->solution, task.solution);
        QCOMPARE(again->start, task.start);
        QCOMPARE(again->kind, task.kind);
    }
}

// Every question of a 2,000-question bank, through its file text: it parses,
// its start is not an answer, its model solution is.
void TestWorkbook::wholeBankAnswersByModelSolution()
{
    const int size = 2000;
    const int chapters = demo::chapterCount(size);
    for (int i = 0; i < size; ++i) {
        const QString th = QString::number(i + 1);
        const demo::Question q = demo::generateQuestion(i + 1, demo::chapterOf(i, size, chapters));
        QString error;
        const auto task = parseTask(taskToText(q.task), &error);
        QVERIFY2(task, qPrintable(th + QLatin1Char(' ') + error));
        const auto start = startingBook(*task, &error);
        QVERIFY2(start, qPrintable(th + QLatin1Char(' ') + error));
        const auto facts = start->facts();
        QVERIFY2(!isAnswered(*task, *start, facts), qPrintable(th));
        Editor editor;
        editor.reset(*start);
        if (task->isOperation()) {
            for (const QString &step : task->solution)
                QVERIFY2(editor.run(step, &error), qPrintable(th + QLatin1Char(' ') + error));
        } else {
            QVERIFY(editor.run(QStringLiteral("enter %1 %2").arg(cellName(task->target), task->answer), &error));
        }
        QString why;
        QVERIFY2(isAnswered(*task, editor.book(), facts, &why), qPrintable(th + QLatin1Char(' ') + why));
    }
}

void TestWorkbook::nearMisses_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("pattern");     // in the model solution's steps
    QTest::addColumn<QString>("replacement");

    QTest::newRow("link: another site") << "insert.link-web" << "address=http://[a-z.]+" << "address=http://www.example.cn";
    QTest::newRow("link: without its tip") << "insert.link-web" << " tip=\\S+" << "";
    QTest::newRow("link: text replaced by the address") << "insert.link-web" << " text=\\S+" << " text=x";
    QTest::newRow("link: another cell of the sheet") << "insert.link-place" << "!([A-Z])(\\d)" << "!\\1\\2\\2";
    QTest::newRow("link: another sheet") << "insert.link-place" << "sub=Sheet\\d" << "sub=Sheet1";
    QTest::newRow("link: mail without subject") << "insert.link-mail" << "\\?subject=\\S+" << "";
    QTest::newRow("link: mail to a web page") << "insert.link-mail" << "mailto:" << "http://";
    QTest::newRow("comment shown: hidden again") << "edit.comment-show" << " on$" << " off";
    QTest::newRow("shape: another fill") << "insert.shape" << "fill=#[0-9a-f]+" << "fill=#808080";
    QTest::newRow("shape: not turned") << "insert.shape" << "turn=-?90" << "turn=0";
    QTest::newRow("shape: turned half round") << "insert.shape" << "turn=-?90" << "turn=180";
    QTest::newRow("shape: another shape") << "insert.shape" << "kind=[a-z0-9]+" << "kind=diamond";
    QTest::newRow("group: only one taken") << "insert.group" << "objgroup 1 2" << "object 1 fill=#ffffff";
    QTest::newRow("picture: a file not on the disk") << "insert.picture" << "[^\\\\ ]+\\.(jpg|bmp|gif|png)" << "另一张.jpg";
    QTest::newRow("picture: colour left 自动") << "insert.picture" << "image=\\w+" << "image=auto";
    QTest::newRow("picture: inserted as the background") << "insert.picture" << "object new kind=picture text=(\\S+).*" << "background \\1";
    QTest::newRow("picture crop: another side") << "format.picture-crop" << "crop=(\\d+),(\\d+),(\\d+),(\\d+)" << "crop=\\4,\\1,\\2,\\3";
    QTest::newRow("picture crop: another amount") << "format.picture-crop" << "\\b(19|38)\\b" << "25";
    QTest::newRow("picture crop: made smaller, not cropped") << "format.picture-crop" << "crop=\\S+ " << "";
    QTest::newRow("picture transparent: another colour") << "format.picture-transparent" << "transparent=#\\w+" << "transparent=#22772a";
    QTest::newRow("picture transparent: none") << "format.picture-transparent" << "transparent=#\\w+" << "brightness=50";
    QTest::newRow("picture compress: the other resolution") << "format.picture-compress" << "resolution=(web|print)" << "resolution=keep";
    QTest::newRow("picture compress: crop areas kept") << "format.picture-compress" << "deletecrop=1" << "deletecrop=0";
    QTest::newRow("picture compress: not compressed") << "format.picture-compress" << "compress=1" << "compress=0";
    QTest::newRow("org chart: the shape added as a 同事") << "insert.orgchart" << "add (\\d) (assistant|subordinate)" << "add \\1 coworker";
    QTest::newRow("org chart: a box's text in another box") << "insert.orgchart" << "text 2 " << "text 3 ";
    QTest::newRow("org chart: a text mistyped") << "insert.orgchart" << "text 1 \\S+" << "text 1 经理";
    QTest::newRow("org chart: a rectangle drawn instead") << "insert.orgchart" << "kind=orgchart" << "kind=rect";
    QTest::newRow("shape default: not set") << "format.shape-default" << "shapedefault 1" << "shapedefault 9";
    QTest::newRow("shape default: another shape drawn") << "format.shape-default" << "kind=\\w+" << "kind=diamond";
    QTest::newRow("clip art: another picture") << "insert.clipart" << "text=\\S+" << "text=奖杯x";
    QTest::newRow("clip art: a picture file's kind") << "insert.clipart" << "kind=clipart" << "kind=rect";
    QTest::newRow("word art: another style") << "insert.wordart" << "style=\\d+" << "style=30";
    QTest::newRow("word art: the default face") << "insert.wordart" << " font=\\S+" << "";
    QTest::newRow("word art: another text") << "insert.wordart" << "text=\\S+" << "text=报表";
    QTest::newRow("word art: typed into a text box") << "insert.wordart" << "kind=wordart" << "kind=textbox";
    QTest::newRow("text box: turned the other way") << "insert.textbox" << "kind=(v?)textbox" << "kind=\\1vtextbox";
    QTest::newRow("text box: another text") << "insert.textbox" << "text=\\S+" << "text=说明";
    QTest::newRow("text box: a rectangle instead") << "insert.textbox" << "kind=v?textbox" << "kind=rect";
    QTest::newRow("background: a file not on the disk") << "format.background" << "[^\\\\ ]+\\.(jpg|bmp|gif|png)" << "另一张.jpg";
    QTest::newRow("background: inserted as a picture") << "format.background" << "background (\\S+)" << "object new kind=picture text=\\1 cell=A1 size=64x48";
    QTest::newRow("rename: the wrong sheet") << "sheet.rename" << "renamesheet Sheet1" << "renamesheet Sheet2";
    QTest::newRow("insert: the wrong place") << "sheet.insert" << "activate Sheet\\d" << "activate Sheet1";
    QTest::newRow("tab colour: another colour") << "sheet.tabcolor" << "#[0-9a-f]{6}" << "#c0c0c0";
    QTest::newRow("delete row: hidden instead") << "rows.delete" << "deleterows" << "hiderows";
    QTest::newRow("hide column: deleted instead") << "columns.hide" << "hidecols" << "deletecols";
    QTest::newRow("move sheet: not to the end") << "sheet.move" << "Sheet1 3" << "Sheet1 2";
    QTest::newRow("replace: other text") << "edit.replace" << "$" << "部";
    QTest::newRow("clear: formats cleared too") << "edit.clearcontents" << "^clear " << "clearall ";
    QTest::newRow("series: wrong step") << "edit.series" << " 1$" << " 2";
    QTest::newRow("font and fill: wrong range") << "format.font-fill" << "A1:D1" << "A1:C1";
    QTest::newRow("font and fill: italic, not bold") << "format.font-fill" << "bold=1" << "italic=1";
    QTest::newRow("number: with thousands separator") << "format.number" << "numfmt=0" << "numfmt=#,##0";
    QTest::newRow("number: one row short") << "format.number" << "B2:B(\\d)" << "B3:B\\1";
    QTest::newRow("merge: wrong range") << "format.merge" << "A1:D1" << "A1:C1";
    QTest::newRow("column width: other width") << "format.colwidth" << " \\d+$" << " 9";
    QTest::newRow("currency: thousands style instead") << "format.currency" << "¥" << "";
    QTest::newRow("chart: pie instead") << "chart.create" << "type=\\w+" << "type=pie";
    QTest::newRow("chart: series the other way") << "chart.create" << "series=(rows|cols)" << "series=both";
    QTest::newRow("chart: range without names") << "chart.create" << "chart A1:" << "chart B1:";
    QTest::newRow("chart: legend kept") << "chart.title" << "legend=0" << "legend=1";
    QTest::newRow("sort: other direction") << "data.sort" << "header=1 (\\w):(asc|desc)" << "header=1 \\1:flip";
    QTest::newRow("sort: by the names") << "data.sort" << "header=1 \\w:" << "header=1 A:";
    QTest::newRow("sort two keys: first key ascending") << "data.sort2" << " (\\w):desc " << " \\1:asc ";
    QTest::newRow("filter: strict comparison") << "data.autofilter" << "(>=|<)60" << "=60";
    QTest::newRow("custom order: ordinary order") << "data.sortorder" << " \"order=[^\"]*\"" << "";
    QTest::newRow("custom order: other direction") << "data.sortorder" << "header=1 (\\w):(asc|desc)" << "\\1:flip";
    QTest::newRow("strokes: by pinyin") << "data.sortstroke" << "method=stroke" << "method=letter";
    QTest::newRow("custom filter: the filter on, no condition") << "data.customfilter" << "^filter .*" << "zoom 100";
    QTest::newRow("custom filter: first condition only") << "data.customfilter" << " (and|or) \\S+$" << "";
    QTest::newRow("top filter: a mark instead of the top items") << "data.topfilter" << " (top|bottom) \\d items" << " 75";
    QTest::newRow("top filter: one item more") << "data.topfilter" << " (\\d) items" << " 4 items";
    QTest::newRow("unique filter: every record") << "data.uniquefilter" << " unique=1" << "";
    QTest::newRow("data form: the record far below the list") << "data.dataform" << "enter ([A-D])(\\d+) " << "enter \\1\\2\\2 ";
    QTest::newRow("data form: a mark left out") << "data.dataform" << "^enter D\\d+ .*" << "zoom 100";
    QTest::newRow("orientation: portrait") << "page.orientation" << "landscape" << "portrait";
    QTest::newRow("scale: other scale") << "page.scale-header" << "scale=\\d+" << "scale=100";
    QTest::newRow("print area: two title rows") << "page.printarea" << "\\$1:\\$1" << "$1:$2";
    QTest::newRow("hide sheet: another sheet") << "sheet.hide" << "hidesheet Sheet\\d" << "hidesheet Sheet1";
    QTest::newRow("copy sheet: moved, not copied") << "sheet.copy" << "copysheet Sheet1 \"Sheet1 \\(2\\)\" 4" << "movesheet Sheet1 3";
    QTest::newRow("paste values: formulas pasted") << "edit.pastevalues" << " values$" << "";
    QTest::newRow("transpose: pasted as a row") << "edit.transpose" << " transpose$" << "";
    QTest::newRow("series to an end: other step") << "edit.series-stop" << "step=\\d" << "step=9";
    QTest::newRow("paste operation: subtracted") << "edit.paste-operation" << "op=\\w+" << "op=subtract";
    QTest::newRow("paste skipping blanks: blanks pasted") << "edit.paste-skipblanks" << " skipblanks=1" << "";
    QTest::newRow("group: one sheet only") << "edit.group" << "^group \\d(,\\d)+$" << "group off";
    QTest::newRow("find: every note coloured") << "edit.find" << "^format E\\d+ " << "format E2:E20 ";
    QTest::newRow("split: frozen instead") << "view.split" << "^split" << "freeze";
    QTest::newRow("evaluate: a cell below the list") << "book.evaluate" << "evaluate ([EF])(\\d+)" << "evaluate \\1\\2\\2";
    QTest::newRow("evaluate: a mark, not a formula") << "book.evaluate" << "evaluate [EF]" << "evaluate D";
    QTest::newRow("watch: both watches on one cell") << "book.watch" << "watch add E(\\d+)$" << "watch add E2";
    QTest::newRow("watch: the neighbours watched") << "book.watch" << "watch add E(\\d+)$" << "watch add D\\1";
    QTest::newRow("task pane: another page") << "view.taskpane" << "taskpane \\w+" << "taskpane start";
    QTest::newRow("full screen: left off") << "view.fullscreen" << "fullscreen on" << "zoom 90";
    QTest::newRow("style: a number format instead") << "format.style" << "^style (\\S+) \\S+$" << "format \\1 numfmt=#,##0.00";
    QTest::newRow("new style: formatted without the style") << "format.style-new" << "^style .*$" << "zoom 90";
    QTest::newRow("new style: other size") << "format.style-new" << "size=\\d+" << "size=12";
    QTest::newRow("best fit: a width typed") << "format.autofit" << "^autofitcols (\\w)" << "colwidth \\1 30";
    QTest::newRow("conditional: other bound") << "format.conditional" << "(<|>=) (60|90)" << "\\1 70";
    QTest::newRow("conditional: fill, not font colour") << "format.conditional" << "color=" << "fill=";
    QTest::newRow("chart type: still columns") << "chart.changetype" << "charttype 1 \\w+" << "charttype 1 column";
    QTest::newRow("chart axis titles: another X title") << "chart.axistitles" << "xtitle=姓名" << "xtitle=月份";
    QTest::newRow("chart axis titles: no Y title") << "chart.axistitles" << " \"ytitle=[^\"]*\"| ytitle=\\S*" << "";
    QTest::newRow("chart legend: left where it was") << "chart.legendpos" << "legendpos=\\w+" << "legendpos=right";
    QTest::newRow("chart legend: hidden instead") << "chart.legendpos" << "legendpos=\\w+" << "legend=0";
    QTest::newRow("chart labels: series names instead") << "chart.labels" << "labels=\\S+" << "labels=series";
    QTest::newRow("chart gridlines: minor ones") << "chart.gridlines" << "(x|y)grid=\\w+" << "\\1grid=minor";
    QTest::newRow("chart data table: not shown") << "chart.datatable" << "datatable=1" << "datatable=0";
    QTest::newRow("chart scale: the bound as the minimum") << "chart.axisscale" << "max=(\\d+)" << "min=\\1";
    QTest::newRow("chart scale: minor unit instead") << "chart.axisscale" << "major=" << "minor=";
    QTest::newRow("chart fill: yellow") << "chart.fill" << "fill=#\\w+" << "fill=#ffff00";
    QTest::newRow("chart fill: the legend filled") << "chart.fill" << "chartformat 1 \\w+" << "chartformat 1 legend";
    QTest::newRow("chart moved: far corner elsewhere") << "chart.move" << "to=\\w+" << "to=Z99";
    QTest::newRow("chart moved: one column right") << "chart.move" << "from=A" << "from=B";
    QTest::newRow("chart title font: size kept") << "chart.titlefont" << "size=\\d+" << "size=12";
    QTest::newRow("chart title font: the legend's") << "chart.titlefont" << "chartformat 1 title" << "chartformat 1 legend";
    QTest::newRow("chart location: the old chart kept") << "chart.location" << "^chartdelete 1$" << "zoom 100";
    QTest::newRow("chart location: an object again") << "chart.location" << " sheet=1 " << " sheet=0 ";
    QTest::newRow("chart gap: overlap instead") << "chart.gap" << "gap=" << "overlap=";
    QTest::newRow("series added: 二月's values") << "chart.series-add" << "\\|D2:D" << "|C2:C";
    QTest::newRow("series added: without the categories") << "chart.series-add" << " categories=\\S+" << "";
    QTest::newRow("series added: named by text") << "chart.series-add" << "=D1\\|" << "系列2|";
    QTest::newRow("series removed: one more gone") << "chart.series-remove" << "serieslist==\\w1\\|\\w2:\\w\\d+," << "serieslist=";
    QTest::newRow("series removed: without the categories") << "chart.series-remove" << " categories=\\S+" << "";
    QTest::newRow("areas: their bounding box") << "chart.areas" << "chart A1:A(\\d+),\\w1:(\\w)\\d+" << "chart A1:\\2\\1";
    QTest::newRow("areas: the month beside") << "chart.areas" << ",\\w1:\\w(\\d+)" << ",B1:B\\1";
    QTest::newRow("3-D view: the angles swapped") << "chart.3dview" << "elevation=(\\d+) rotation=(\\d+)" << "elevation=\\2 rotation=\\1";
    QTest::newRow("3-D view: right angles off") << "chart.3dview" << "rotation=(\\d+)" << "rotation=\\1 rightangle=0";
    QTest::newRow("3-D view: the elevation alone") << "chart.3dview" << " rotation=\\d+" << "";
    QTest::newRow("slant: the other axis") << "chart.slant" << " (x|y)axis " << " title ";
    QTest::newRow("slant: upright") << "chart.slant" << "orient=-?45" << "orient=90";
    QTest::newRow("added data: another month") << "chart.adddata" << "chartadd 1 D1:D" << "chartadd 1 C1:C";
    QTest::newRow("added data: without its name") << "chart.adddata" << "chartadd 1 D1:" << "chartadd 1 D2:";
    QTest::newRow("added data: by rows") << "chart.adddata" << "chartadd 1 (\\S+)$" << "chartadd 1 \\1 as=series by=rows";
    QTest::newRow("trendline: without the equation") << "chart.trendline" << " equation=1" << "";
    QTest::newRow("trendline: on 一月") << "chart.trendline" << "trendline 1 \\d " << "trendline 1 1 ";
    QTest::newRow("trendline: logarithmic") << "chart.trendline" << "trendline 1 (\\d) \\w+( order=\\d)?" << "trendline 1 \\1 log";
    QTest::newRow("header font: the plain face") << "page.header-font" << ",(加粗|倾斜)" << ",常规";
    QTest::newRow("header font: size kept") << "page.header-font" << "&(\\d+)" << "&12";
    QTest::newRow("header font: in the footer") << "page.header-font" << "page \"header" << "page \"footer";
    QTest::newRow("header font: text without the font") << "page.header-font" << "&\"\"[^\"]+\"\"&\\d+" << "";
    QTest::newRow("absolute: relative reference filled down") << "formula.absolute" << "\\$G\\$1" << "G1";
    QTest::newRow("absolute: not filled down") << "formula.absolute" << "^copy .*" << "clear D3";
    QTest::newRow("subtotal: not sorted first") << "data.subtotal" << "^sort .*" << "zoom 100";
    QTest::newRow("subtotal: count instead") << "data.subtotal" << "func=\\w+" << "func=count";
    QTest::newRow("subtotal items: 数量 left out") << "data.subtotal-items" << "cols=C,D" << "cols=C";
    QTest::newRow("subtotal items: the largest instead") << "data.subtotal-items" << "func=\\w+" << "func=max";
    QTest::newRow("nested subtotal: the first totals replaced") << "data.subtotal-nested" << " replace=0" << "";
    QTest::newRow("nested subtotal: by 部门 again") << "data.subtotal-nested" << "group=B" << "group=A";
    QTest::newRow("outline: grouped but not folded") << "data.outline-group" << "^hidedetail .*" << "zoom 100";
    QTest::newRow("outline: one row grouped") << "data.outline-group" << "outlinegroup (\\d+):(\\d+)" << "outlinegroup \\1:\\1";
    QTest::newRow("outline: rows hidden, not grouped") << "data.outline-group" << "^outlinegroup (.*)" << "hiderows \\1";
    QTest::newRow("consolidate: counted") << "data.consolidate" << "func=\\w+" << "func=count";
    QTest::newRow("consolidate: 最左列 not ticked") << "data.consolidate" << " left=1" << "";
    QTest::newRow("consolidate: 首行 not ticked") << "data.consolidate" << " top=1" << "";
    QTest::newRow("模拟运算表: the column input given as the row's") << "data.datatable-one" << "col=" << "row=";
    QTest::newRow("模拟运算表: a rate left out") << "data.datatable-one" << ":E(\\d+)" << ":E4";
    QTest::newRow("模拟运算表: the input cells swapped") << "data.datatable-two" << "row=B2 col=B1" << "row=B1 col=B2";
    QTest::newRow("模拟运算表: one variable only") << "data.datatable-two" << " row=B2" << "";
    QTest::newRow("freeze: another cell") << "view.freeze" << "freeze \\w+" << "freeze C3";
    QTest::newRow("zoom: another scale") << "view.zoom" << "zoom \\d+" << "zoom 100";
    QTest::newRow("comment: another cell") << "edit.comment" << "comment A(\\d+)" << "comment B\\1";
    QTest::newRow("margins: left and right swapped for top") << "page.margins" << "margins=(\\d),(\\d)," << "margins=9,9,";
    QTest::newRow("page break: another row") << "page.break" << "pagebreak (\\d+)" << "pagebreak 1\\1";
    QTest::newRow("name: one row short") << "formula.name" << "([BC])2:" << "\\13:";
    QTest::newRow("name: not defined") << "formula.name" << "^name .*" << "zoom 100";
    QTest::newRow("other sheet: the same month twice") << "formula.crosssheet" << "二月!" << "一月!";
    QTest::newRow("other sheet: own sheet's cells") << "formula.crosssheet" << "[一二]月!" << "";
    QTest::newRow("validation: decimals allowed") << "edit.validation" << "type=whole" << "type=decimal";
    QTest::newRow("validation: another upper bound") << "edit.validation" << "max=\\d+" << "max=999";
    QTest::newRow("validation: a department short") << "edit.validation-list" << ",[^,]+$" << "";
    QTest::newRow("advanced filter: criteria row left out") << "data.advancedfilter" << "F1:G2" << "F1:G1";
    QTest::newRow("advanced filter: one subject only") << "data.advancedfilter" << "F1:G2" << "F1:F2";
    QTest::newRow("advanced filter: a row of the list left out") << "data.advancedfilter" << "A1:D(\\d)" << "A2:D\\1";
    QTest::newRow("auto format: another style") << "format.autoformat" << "(simple|classic1|accounting1|list1)$" << "colorful1";
    QTest::newRow("auto format: header row left out") << "format.autoformat" << "autoformat A1:" << "autoformat A2:";
    QTest::newRow("chart subtype: clustered") << "chart.subtype" << " subtype=\\w+" << "";
    QTest::newRow("chart subtype: series in rows") << "chart.subtype" << "series=cols" << "series=rows";
    QTest::newRow("chart sheet: as an object instead") << "chart.sheet" << "sheet=1" << "sheet=0";
    QTest::newRow("pivot: 销售额 counted") << "data.pivot" << "data=\\w func=\\w+" << "data=C func=count";
    QTest::newRow("pivot: by the names") << "data.pivot" << "row=A" << "row=B";
    QTest::newRow("pivot: a row of the list left out") << "data.pivot" << "A1:C(\\d)" << "A2:C\\1";
    QTest::newRow("pivot cross: page and column swapped") << "data.pivotcross" << "page=C row=A col=B" << "page=B row=A col=C";
    QTest::newRow("pivot cross: no page field") << "data.pivotcross" << "page=C " << "";
    QTest::newRow("pivot cross: counted") << "data.pivotcross" << "data=D" << "data=D:count";
    QTest::newRow("pivot average: summed") << "data.pivotaverage" << ":(average|max)" << ":sum";
    QTest::newRow("pivot average: the other one") << "data.pivotaverage" << ":(average|max)" << ":min";
    QTest::newRow("pivot existing: on a new sheet") << "data.pivotexisting" << " at=\\S+" << "";
    QTest::newRow("pivot existing: a cell off") << "data.pivotexisting" << "!([A-Z])(\\d)" << "!\\1\\2\\2";
    QTest::newRow("pivot refresh: not refreshed") << "data.pivotrefresh" << "pivotrefresh F3" << "select F3";
    QTest::newRow("pivot fields: both fields across") << "data.pivotfields" << " row$" << " col";
    QTest::newRow("pivot fields: the data counted") << "data.pivotfields" << " D data$" << " D data:count";
    QTest::newRow("pivot fields: no data field") << "data.pivotfields" << "^pivotfield G3 D data$" << "select G3";
    QTest::newRow("pivot fields: the column field left off") << "data.pivotfields" << " col$" << " off";
    QTest::newRow("pivot options: the name left") << "data.pivotoptions" << " name=\\S+" << "";
    QTest::newRow("pivot options: the totals kept") << "data.pivotoptions" << "(row|col)totals=0" << "\\1totals=1";
    QTest::newRow("pivot detail: shown instead") << "data.pivotdetail" << "hide$" << "show";
    QTest::newRow("pivot detail: not hidden") << "data.pivotdetail" << "^pivotdetail .*" << "select G3";
    QTest::newRow("pivot format: none") << "data.pivotformat" << "(报表|表)\\d+$" << "无";
    QTest::newRow("pivot format: not set") << "data.pivotformat" << "^pivotformat .*" << "select G3";
    QTest::newRow("pivot chart: not made") << "data.pivotchart" << "^pivotchart G3$" << "select G3";
    QTest::newRow("pivot calc: another rate") << "data.pivotcalc" << "\\*0\\.\\d+$" << "*0.5";
    QTest::newRow("pivot calc: another name") << "data.pivotcalc" << "G3 \\S+ =" << "G3 字段1 =";
    QTest::newRow("macro: without its shortcut") << "book.macro" << " key=\\w" << "";
    QTest::newRow("macro: another name") << "book.macro" << "^(macro|runmacro) \\S+" << "\\1 宏1";
    QTest::newRow("macro: not run on the second cell") << "book.macro" << "^runmacro .*" << "select A1";
    QTest::newRow("validation: a row short") << "edit.validation" << "validate ([BC])2:" << "validate \\13:";
    QTest::newRow("validation list: a row short") << "edit.validation-list" << "validate ([BC])2:" << "validate \\13:";
    QTest::newRow("validation range list: typed instead") << "edit.validation-range" << "source==\\$E\\$2:\\$E\\$5"
                                                            << "source=销售部,财务部,人事部,技术部";
    QTest::newRow("validation range list: no drop-down") << "edit.validation-range" << "\\$E\\$5$" << "$E$5 dropdown=0";
    QTest::newRow("validation range list: a list row short") << "edit.validation-range" << "\\$E\\$5" << "$E$4";
    QTest::newRow("validation length: at most instead") << "edit.validation-length" << "op==" << "op=<=";
    QTest::newRow("validation length: whole number instead") << "edit.validation-length" << "type=length" << "type=whole";
    QTest::newRow("validation dates: a year early") << "edit.validation-date" << "max=(\\d+)-12-31" << "max=\\1-12-30";
    QTest::newRow("validation warning: stop style") << "edit.validation-warning" << "error-style=warning" << "error-style=stop";
    QTest::newRow("validation warning: information style") << "edit.validation-warning" << "error-style=warning"
                                                           << "error-style=information";
    QTest::newRow("validation warning: no title") << "edit.validation-warning" << " error-title=\\S+" << "";
    QTest::newRow("validation input: the text as title") << "edit.validation-input" << "input-title=\\S+ input=" << "input=";
    QTest::newRow("validation input: note switched off") << "edit.validation-input" << "$" << " input-show=0";
    QTest::newRow("text columns: wrong separator") << "data.textcolumns" << "sep=\\w*( other=/)?" << "sep=space";
    QTest::newRow("text columns: a row left out") << "data.textcolumns" << "A1:A(\\d)" << "A2:A\\1";
    QTest::newRow("text columns fixed: numbers lose their zeros") << "data.textcolumns-fixed" << " formats=text" << "";
    QTest::newRow("text columns fixed: break a character early") << "data.textcolumns-fixed" << "breaks=(\\d)" << "breaks=2";
    QTest::newRow("import: the wrong separator") << "data.import" << "^(importtext .*dest==\\$A\\$\\d+)( sep=comma)?$" << "\\1 sep=semicolon";
    QTest::newRow("import: into a new sheet") << "data.import" << "dest==\\$A\\$\\d" << "dest=new";
    QTest::newRow("import: first line left out") << "data.import" << "dest=" << "start=2 dest=";
    QTest::newRow("select: from another corner") << "view.select" << "select \\w+:" << "select A1:";
    QTest::newRow("select: the single first cell") << "view.select" << ":\\w+$" << "";
    QTest::newRow("go to: another cell") << "view.goto" << "select [A-Z]+" << "select A";
    QTest::newRow("toolbar: another bar") << "view.toolbar" << "bar (常用|格式)" << "bar 编辑栏";
    QTest::newRow("formula or status bar: a toolbar instead") << "view.bar" << "bar (编辑栏|状态栏)" << "bar 常用";
    QTest::newRow("customize: another bar") << "book.customize-show" << "bar \\S+ " << "bar 编辑栏 ";
    QTest::newRow("customize: the new bar by another name") << "book.customize-new" << "(new|add) (\\S+)" << "\\1 \\2x";
    QTest::newRow("customize: the command on 常用 instead") << "book.customize-new" << "add \\S+" << "add 常用";
    QTest::newRow("customize: another command on the new bar") << "book.customize-new" << "action\\w+" << "actionGoTo";
    QTest::newRow("customize: a bar without its command") << "book.customize-new" << "^toolbar add.*" << "";
    QTest::newRow("customize: the command on the other bar") << "book.customize-add" << "add (常用|格式)" << "add 绘图";
    QTest::newRow("customize: another command") << "book.customize-add" << "action\\w+" << "actionGoTo";
    QTest::newRow("unfreeze: frozen elsewhere instead") << "view.unfreeze" << "^unfreeze$" << "freeze C3";
    QTest::newRow("insert row: a column instead") << "rows.insert" << "insertrows \\d+:\\d+" << "insertcols B:B";
    QTest::newRow("insert column: a row instead") << "columns.insert" << "insertcols \\w+:\\w+" << "insertrows 2:2";
    QTest::newRow("delete sheet: hidden instead") << "sheet.delete" << "deletesheet" << "hidesheet";
    QTest::newRow("fill: copied instead of continued") << "edit.fill" << "^fill (\\S+) (\\S+).*" << "copy \\1 \\2";
    QTest::newRow("row height: another height") << "format.rowheight" << " \\d+$" << " 9";
    QTest::newRow("row height: the second row") << "format.rowheight" << "1:1" << "2:2";
    QTest::newRow("border: the header only") << "format.border" << "format A1:D\\d+" << "format A1:D1";
    QTest::newRow("border: the other kind") << "format.border" << "border=(all|outline)" << "border=none";
    QTest::newRow("painter: a cell short") << "format.painter" << "A(\\d+):D" << "A\\1:C";
    QTest::newRow("saveas password: the other folder") << "file.saveas-password" << "D:\\\\(成绩|销售|考试)" << "D:\\备份";
    QTest::newRow("saveas password: left unset") << "file.saveas-password" << " (password|modify)=\\d+" << "";
    QTest::newRow("saveas password: both passwords") << "file.saveas-password" << "(password|modify)=(\\d+)" << "password=\\2 modify=\\2";
    QTest::newRow("saveas type: as a workbook") << "file.saveas-type" << "type=\\w+" << "type=xls";
    QTest::newRow("saveas type: the other folder") << "file.saveas-type" << "D:\\\\(成绩|考试)" << "D:\\备份";
    QTest::newRow("properties: 主题 for 标题") << "file.properties" << "property 标题" << "property 备注";
    QTest::newRow("properties: the author left out") << "file.properties" << "^property 作者 .*" << "property 作者";
    QTest::newRow("web page: as a workbook") << "file.saveas-web" << "type=html" << "type=xls";
    QTest::newRow("web page: without its title") << "file.saveas-web" << " title=\\S+" << "";
    QTest::newRow("web page: another folder") << "file.saveas-web" << "D:\\\\网页" << "D:\\备份";
    QTest::newRow("painter: values copied too") << "format.painter" << " formats$" << "";
    QTest::newRow("font: bold instead") << "format.font" << "(italic|underline)=1" << "bold=1";
    QTest::newRow("font: another size") << "format.font" << "size=\\d+" << "size=12";
    QTest::newRow("date format: two-digit year") << "format.number-date" << "yyyy" << "yy";
    QTest::newRow("date format: a row short") << "format.number-date" << "D2:D(\\d)" << "D3:D\\1";
    QTest::newRow("accounting: without the symbol") << "format.accounting" << "\"\"¥\"\"" << "";
    QTest::newRow("accounting: currency instead") << "format.accounting" << "\"numfmt=.*\"$" << "numfmt=¥#,##0.00";
    QTest::newRow("custom code: without its room or colour") << "format.custom" << "(_ |\\[红色\\])" << "";
    QTest::newRow("chinese numerals: the other case") << "format.special" << "DBNum(\\d)" << "DBNum3";
    QTest::newRow("title rows: the first row only") << "page.titlerows" << "\\$1:\\$2" << "$1:$1";
    QTest::newRow("align: another horizontal alignment") << "format.align" << "align=\\w+" << "align=right";
    QTest::newRow("face: 宋体 left") << "format.fontface" << "font=\\S+" << "font=宋体";
    QTest::newRow("face: single underline, not the kind asked") << "format.fontface" << "(underline=\\S+|strike=1)" << "underline=1";
    QTest::newRow("border style: another style") << "format.borderstyle" << "=(thick|double|medium)" << "=thin";
    QTest::newRow("border style: the top edge for the bottom") << "format.borderstyle" << "outer-bottom" << "outer-top";
    QTest::newRow("pattern: another pattern") << "format.pattern" << "pattern=[\\w-]+" << "pattern=solid";
    QTest::newRow("protect: 隐藏 checked instead of 锁定 cleared") << "format.protect" << "locked=0" << "hidden=1";
    QTest::newRow("protect sheet: another password") << "sheet.protect" << "password=\\S+" << "password=0000";
    QTest::newRow("protect sheet: without the password") << "sheet.protect" << " password=\\S+" << "";
    QTest::newRow("protect sheet: the workbook instead") << "sheet.protect" << "^protect( allow=\\S+)?" << "protectbook";
    QTest::newRow("unprotect: the workbook instead") << "sheet.unprotect" << "^unprotect" << "unprotectbook";
    QTest::newRow("protect workbook: the sheet instead") << "book.protect" << "protectbook( windows=1)?" << "protect";
    QTest::newRow("protect workbook: another password") << "book.protect" << "password=\\S+" << "password=0000";
    QTest::newRow("protect input: nothing unlocked") << "sheet.protect-input" << "locked=0" << "hidden=1";
    QTest::newRow("protect input: one row only") << "sheet.protect-input" << "\\d+ locked=0" << "2 locked=0";
    QTest::newRow("view options: another switch") << "options.view" << "option \\w+" << "option formulas";
    QTest::newRow("general options: another setting") << "options.general" << "option \\w+ " << "option fontsize ";
    QTest::newRow("edit options: still down") << "options.edit" << "direction \\w+" << "direction down";
    QTest::newRow("custom list: one item a list") << "options.lists" << "," << ";";
    QTest::newRow("fit: one page high only") << "page.fit" << "fit=1x\\d" << "fit=1x0";
    QTest::newRow("fit: a scale instead") << "page.fit" << "fit=1x\\d" << "scale=50";
    QTest::newRow("centre: vertical instead") << "page.center" << "center=hv?" << "center=v";
    QTest::newRow("centre: header margin kept") << "page.center" << "hfmargins=[\\d.]+," << "hfmargins=1.3,";
    QTest::newRow("footer preset: in the header") << "page.footer-preset" << "(footer|header)=" << "header-left=";
    QTest::newRow("custom header: centred instead of left") << "page.custom-header" << "(header|footer)-left=" << "\\1=";
    QTest::newRow("custom footer: centred instead of left") << "page.custom-footer" << "(header|footer)-left=" << "\\1=";
    QTest::newRow("custom header: page number without 第 页") << "page.custom-header" << "第 &\\[页码\\] 页" << "&[页码]";
    QTest::newRow("custom header: the time for the date") << "page.custom-footer" << "&\\[日期\\]" << "&[时间]";
    QTest::newRow("sheet options: no gridlines") << "page.sheet-options" << "gridlines=1" << "gridlines=0";
    QTest::newRow("sheet options: title rows for columns") << "page.sheet-options" << "titlecols=\\$A:\\$A" << "titlerows=1:1";
    QTest::newRow("print order: down, then over") << "page.order" << "order=over" << "order=down";
    QTest::newRow("print order: errors as shown") << "page.order" << "errors=\\w+" << "errors=shown";
    QTest::newRow("print: every page") << "page.print" << "pages=\\d+-\\d+" << "pages=all";
    QTest::newRow("print: one copy") << "page.print" << "copies=\\d" << "copies=1";
    QTest::newRow("print: never printed") << "page.print" << "^print .*" << "zoom 100";
    QTest::newRow("remove break: the other one") << "page.removebreak" << "removebreak (\\d+)" << "removebreak 3";
    QTest::newRow("remove break: only one of all") << "page.resetbreaks" << "^resetbreaks$" << "removebreak 3";
    QTest::newRow("move break: a row short") << "page.movebreak" << "movebreak (\\d+) (\\d+)" << "movebreak \\1 4";
    QTest::newRow("move break: a new one beside the old") << "page.movebreak" << "movebreak (\\d+) (\\d+)" << "pagebreak \\2";
    QTest::newRow("preview margins: the right margin") << "page.preview-margins" << "margins=2.5,2.5,(\\d),1.9" << "margins=2.5,2.5,1.9,\\1";
    QTest::newRow("windows: arranged without a new window") << "book.windows-arrange" << "^newwindow$" << "select A1";
    QTest::newRow("windows: a new window, never arranged") << "book.windows-arrange" << "^arrange .*" << "select A1";
    QTest::newRow("windows: a new window instead of hiding") << "book.window-hide" << "^hidewindow \\d" << "newwindow";
    QTest::newRow("backup: not saved again") << "file.backup" << "^save$" << "select A1";
    QTest::newRow("backup: saved without the change") << "file.backup" << "^enter .*" << "select A1";
    QTest::newRow("share: turned off") << "book.share" << "share on" << "share off";
    QTest::newRow("security: not saved") << "file.security" << "^save$" << "select A1";
    QTest::newRow("security: 建议只读 for the password") << "file.security" << "security (password|modify)=\\d+" << "security readonly=1";
    QTest::newRow("manual recalc: F9 never pressed") << "formula.manual-recalc" << "^recalc$" << "select A1";
    QTest::newRow("manual recalc: Shift+F9, the other sheet stale") << "formula.manual-recalc" << "^recalc$" << "recalc sheet";
    QTest::newRow("manual recalc: left automatic but one") << "formula.manual-recalc" << "calc manual" << "calc semiauto";
    QTest::newRow("show formulas: gridlines off instead") << "formula.show-formulas" << "formulas 1" << "gridlines 0";
    QTest::newRow("trace: dependents instead") << "formula.trace" << "precedents" << "dependents";
    QTest::newRow("trace: another cell") << "formula.trace" << "E(\\d+)$" << "E1\\1";
    QTest::newRow("text to number: errors ignored instead") << "edit.text-number" << "^tonumber" << "ignoreerror";
    QTest::newRow("text to number: the first row left") << "edit.text-number" << "C2:" << "C3:";
    QTest::newRow("spelling: left as it was") << "edit.spelling" << "^enter .*" << "select A1";
    QTest::newRow("spelling: another word") << "edit.spelling" << "(Sales|Total|Customer|Supply|Product)" << "\\1s";
}

void TestWorkbook::nearMisses()
{
    QFETCH(QString, kind);
    QFETCH(QString, pattern);
    QFETCH(QString, replacement);
    if (m_kinds.isEmpty())
        m_kinds = oneTaskPerKind();
    QVERIFY2(m_kinds.contains(kind), qPrintable(kind));
    const Task &task = m_kinds[kind];
    QString error;
    const auto start = startingBook(task, &error);
    QVERIFY2(start, qPrintable(error));
    const auto facts = start->facts();
    const QRegularExpression re(pattern);
    bool changed = false;
    Editor editor;
    editor.reset(*start);
    for (QString step : task.solution) {
        const QString before = step;
        if (replacement == QLatin1String("\\1:flip")) {
            const auto m = re.match(step);
            if (m.hasMatch())
                step.replace(m.capturedStart(), m.capturedLength(),
                             QStringLiteral("header=1 %1:%2").arg(m.captured(1), m.captured(2) == QLatin1String("asc") ? QStringLiteral("desc") : QStringLiteral("asc")));
        } else {
            step.replace(re, replacement);
        }
        changed = changed || step != before;
        editor.run(step, &error); // a step the near miss spoils may be refused; the state still counts
    }
    QVERIFY2(changed, qPrintable(QStringLiteral("the near miss does not touch %1").arg(task.solution.join(QStringLiteral(" | ")))));
    QVERIFY2(!isAnswered(task, editor.book(), facts), qPrintable(task.solution.join(QStringLiteral(" | "))));
}

// Where a formula is asked, its value typed as a constant does not answer.
void TestWorkbook::valueTypedWhereFormulaAsked()
{
    int checked = 0;
    for (int number = 201; number <= 250; ++number) {
        const demo::Question q = demo::generateQuestion(number, 4);
        const Task &task = q.task;
        if (task.isOperation()) {
            // The model solution with every formula it leaves replaced by its value.
            QString error;
            const auto start = startingBook(task, &error);
            QVERIFY(start);
            Editor editor;
            editor.reset(*start);
            for (const QString &step : task.solution)
                QVERIFY(editor.run(step, &error));
            int formulas = 0;
            for (auto it = task.expect.begin(); it != task.expect.end(); ++it) {
                if (!it.key().startsWith(QLatin1String("cell 1!")) || !it.value().startsWith(u'='))
                    continue;
                const CellRef at = *parseCellRef(it.key().mid(7));
                const Value v = editor.book().sheet(0).cells.value(at);
                QVERIFY(editor.run(QStringLiteral("enter %1 %2").arg(cellName(at), v.display())));
                ++formulas;
            }
            QVERIFY2(formulas > 0, qPrintable(task.kind));
            QVERIFY2(!isAnswered(task, editor.book(), start->facts()), qPrintable(task.kind));
            ++checked;
            continue;
        }
        QString error;
        const auto start = startingBook(task, &error);
        QVERIFY(start);
        Editor right;
        right.reset(*start);
        QVERIFY(right.run(QStringLiteral("enter %1 %2").arg(cellName(task.target), task.answer)));
        const Value value = right.book().sheet(0).cells.value(task.target);
        Editor typed;
        typed.reset(*start);
        QVERIFY(typed.run(QStringLiteral("enter %1 %2").arg(cellName(task.target), value.display())));
        QVERIFY2(!isAnswered(task, typed.book(), start->facts()), qPrintable(task.answer));
        // And the right formula in the cell next to it does not either.
        Editor elsewhere;
        elsewhere.reset(*start);
        const CellRef beside{task.target.row, task.target.column + 1};
        elsewhere.run(QStringLiteral("enter %1 %2").arg(cellName(beside), task.answer));
        QVERIFY2(!isAnswered(task, elsewhere.book(), start->facts()), qPrintable(task.answer));
        ++checked;
    }
    QVERIFY(checked > 0);
}

QTEST_GUILESS_MAIN(TestWorkbook)
#include "test_workbook.moc"
