// Which rows and columns land on which printed page, the page setup steps
// and their facts, page breaks, printing and headers' codes.
//
// Page room (96 pixels to the inch): A4 portrait with the default margins
// is (21 - 1.9 - 1.9) cm = 650 px wide and (29.7 - 2.5 - 2.5) cm = 933.5 px
// high, so 9 default columns (72 px) and 49 default rows (19 px) per page;
// landscape 978.9 x 604.7 px: 13 columns, 31 rows.
#include "PageLayout.h"
#include "Workbook.h"

#include <QTest>

using namespace velmora::formula;

namespace {

Editor filled(int rows, int columns, const QStringList &steps = {})
{
    Editor e;
    // The last cell alone makes the used part of the sheet A1:<last>.
    QStringList all{QStringLiteral("enter %1%2 x").arg(columnName(columns - 1)).arg(rows)};
    all += steps;
    for (const QString &step : all) {
        QString error;
        if (!e.run(step, &error))
            qFatal("%s: %s", qPrintable(step), qPrintable(error));
    }
    return e;
}

QString pagesText(const PageLayout &layout)
{
    QStringList out;
    for (const PrintedPage &p : layout.pages)
        out << QStringLiteral("%1:%2").arg(p.number).arg(rangeName(p.cells));
    return out.join(u' ');
}

QString bandsText(const std::vector<int> &starts)
{
    QStringList out;
    for (int s : starts)
        out << QString::number(s + 1);
    return out.join(u',');
}

} // namespace

class TestSimPage : public QObject {
    Q_OBJECT

private slots:
    void bandsOfPages_data();
    void bandsOfPages();
    void pagesInPrintingOrder_data();
    void pagesInPrintingOrder();
    void fitToPagesFindsTheLargestScale_data();
    void fitToPagesFindsTheLargestScale();
    void repeatedTitlesTakeRoomFromLaterPages();
    void nothingToPrint();
    void pageStepsWriteFactsOnlyWhereNotDefault_data();
    void pageStepsWriteFactsOnlyWhereNotDefault();
    void badPageSettingsAreRefused_data();
    void badPageSettingsAreRefused();
    void breaksAtTheActiveCell_data();
    void breaksAtTheActiveCell();
    void breaksAndTitlesFollowInsertedLines();
    void printingIsKeptAsAFact_data();
    void printingIsKeptAsAFact();
    void headerCodesResolve_data();
    void headerCodesResolve();
    void presetsShowTheSheetAndBook();
    void fontCodesCutSections_data();
    void fontCodesCutSections();
};

void TestSimPage::bandsOfPages_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("rowStarts");
    QTest::addColumn<QString>("columnStarts");

    QTest::newRow("A4 default") << 100 << 3 << QStringList{} << "1,50,99" << "1";
    QTest::newRow("wide sheet") << 10 << 20 << QStringList{} << "1" << "1,10,19";
    QTest::newRow("landscape") << 100 << 20 << QStringList{"page orientation=landscape"} << "1,32,63,94" << "1,14";
    // At 50% a page holds twice the rows: 933.5 / 0.5 / 19 = 98.
    QTest::newRow("scale 50") << 100 << 3 << QStringList{"page scale=50"} << "1,99" << "1";
    QTest::newRow("16开") << 100 << 3 << QStringList{"page paper=16开"} << "1,42,83" << "1";
    QTest::newRow("Letter") << 100 << 10 << QStringList{"page paper=Letter"} << "1,46,91" << "1,10";
    // 1 cm all round: 27.7 cm high = 55 rows, 19 cm wide = 9 columns.
    QTest::newRow("margins") << 100 << 3 << QStringList{"page margins=1,1,1,1"} << "1,56" << "1";
    QTest::newRow("manual row break") << 100 << 3 << QStringList{"pagebreak 10"} << "1,10,59" << "1";
    QTest::newRow("manual column break") << 10 << 20 << QStringList{"pagebreak D"} << "1" << "1,4,13";
    // Hidden rows take no room: rows 10-29 hidden, so the first page reaches row 69.
    QTest::newRow("hidden rows") << 100 << 3 << QStringList{"hiderows 10:29"} << "1,70" << "1";
    // Column A 50 characters wide (355 px) and four default ones fill 643 of 650 px.
    QTest::newRow("wide column") << 10 << 12 << QStringList{"colwidth A 50"} << "1" << "1,6";
    // Printed 行号列标 take a heading row and column from every page.
    QTest::newRow("headings") << 100 << 10 << QStringList{"page headings=1"} << "1,49,97" << "1,9";
    QTest::newRow("print area") << 100 << 10 << QStringList{"page printarea=B2:D60"} << "2,51" << "2";
}

void TestSimPage::bandsOfPages()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QStringList, steps);
    QFETCH(QString, rowStarts);
    QFETCH(QString, columnStarts);
    const Editor e = filled(rows, columns, steps);
    const PageLayout layout = layoutPages(e.book().current());
    QCOMPARE(bandsText(layout.rowStarts), rowStarts);
    QCOMPARE(bandsText(layout.columnStarts), columnStarts);
    // Every printed cell is on exactly one page.
    for (const PrintedPage &p : layout.pages)
        QCOMPARE(layout.pageOf(p.cells.last), int(&p - layout.pages.data()));
}

void TestSimPage::pagesInPrintingOrder_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("pages");

    // 先列后行, the default: down the first band of columns, then the next.
    QTest::newRow("down, then over") << QStringList{} << "1:A1:I49 2:A50:I60 3:J1:L49 4:J50:L60";
    QTest::newRow("over, then down") << QStringList{"page order=over"} << "1:A1:I49 2:J1:L49 3:A50:I60 4:J50:L60";
    QTest::newRow("起始页码") << QStringList{"page firstpage=5"} << "5:A1:I49 6:A50:I60 7:J1:L49 8:J50:L60";
}

void TestSimPage::pagesInPrintingOrder()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, pages);
    const Editor e = filled(60, 12, steps);
    QCOMPARE(pagesText(layoutPages(e.book().current())), pages);
}

void TestSimPage::fitToPagesFindsTheLargestScale_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("pages");

    // 100 rows (1900 px) on one page of 933.5 px: 49% (at 50% only 1867 px fit).
    QTest::newRow("1x1") << 100 << 3 << QStringList{"page fit=1x1"} << 49 << 1;
    // 20 columns (1440 px) one page wide, as many high as it takes: 45%.
    QTest::newRow("1 page wide") << 100 << 20 << QStringList{"page fit=1x0"} << 45 << 1;
    QTest::newRow("2 pages high") << 100 << 3 << QStringList{"page fit=0x2"} << 98 << 2;
    // A sheet that already fits is not enlarged.
    QTest::newRow("small sheet") << 5 << 3 << QStringList{"page fit=1x1"} << 100 << 1;
    // Fitted pages ignore the manual breaks.
    QTest::newRow("breaks ignored") << 30 << 3 << QStringList{"pagebreak 10", "page fit=1x1"} << 100 << 1;
    // 缩放比例 again leaves 调整为.
    QTest::newRow("scale after fit") << 100 << 3 << QStringList{"page fit=1x1", "page scale=100"} << 100 << 3;
}

void TestSimPage::fitToPagesFindsTheLargestScale()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QStringList, steps);
    QFETCH(int, scale);
    QFETCH(int, pages);
    const Editor e = filled(rows, columns, steps);
    const PageLayout layout = layoutPages(e.book().current());
    QCOMPARE(layout.scale, scale);
    QCOMPARE(int(layout.pages.size()), pages);
}

void TestSimPage::repeatedTitlesTakeRoomFromLaterPages()
{
    // Title rows 1-2 (38 px) leave later pages 895.5 px: 47 rows. Title column A likewise.
    const Editor e = filled(100, 12, {"page titlerows=$1:$2 titlecols=A"});
    const PageLayout layout = layoutPages(e.book().current());
    QCOMPARE(bandsText(layout.rowStarts), QStringLiteral("1,50,97"));
    QCOMPARE(bandsText(layout.columnStarts), QStringLiteral("1,10"));
    QCOMPARE(layout.titleFirstRow, 0);
    QCOMPARE(layout.titleLastRow, 1);
    QCOMPARE(layout.titleLastColumn, 0);
    const PrintedPage &first = layout.pages.front();
    QVERIFY(!first.titleRows && !first.titleColumns);
    const PrintedPage &second = layout.pages[1];
    QVERIFY(second.titleRows && !second.titleColumns);
    const PrintedPage &fourth = layout.pages[3];
    QVERIFY(!fourth.titleRows && fourth.titleColumns);
}

void TestSimPage::nothingToPrint()
{
    Editor e;
    QVERIFY(layoutPages(e.book().current()).empty);
    QVERIFY(layoutPages(e.book().current()).pages.empty());
    QVERIFY(e.run(QStringLiteral("merge C3:D4")));
    QCOMPARE(pagesText(layoutPages(e.book().current())), QStringLiteral("1:A1:D4"));
}

void TestSimPage::pageStepsWriteFactsOnlyWhereNotDefault_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("facts");

    QTest::newRow("defaults") << "page orientation=portrait scale=100 paper=A4 quality=600 firstpage=auto margins=2.5,2.5,1.9,1.9 "
                                 "hfmargins=1.3,1.3 center= gridlines=0 comments=none errors=shown order=down"
                              << QStringList{};
    QTest::newRow("页面") << "page orientation=landscape fit=1x2 paper=16开 quality=300 firstpage=3"
                          << QStringList{"page 1 orientation=landscape", "page 1 fit=1x2", "page 1 paper=16开",
                                         "page 1 quality=300", "page 1 firstpage=3"};
    QTest::newRow("页边距") << "page margins=2,2,1.5,1.5 hfmargins=1,0.8 center=hv"
                            << QStringList{"page 1 margins=2,2,1.5,1.5", "page 1 hfmargins=1,0.8", "page 1 center=hv"};
    QTest::newRow("页眉/页脚") << "page header-left=机密 header=&[标签] \"footer=第 &[页码] 页，共 &[总页数] 页\" footer-right=&[日期]"
                               << QStringList{"page 1 header-left=机密", "page 1 header=&[标签]",
                                              "page 1 footer=第 &[页码] 页，共 &[总页数] 页", "page 1 footer-right=&[日期]"};
    QTest::newRow("工作表") << "page printarea=$A$1:$C$9 titlerows=1:2 titlecols=$A:$B gridlines=1 mono=1 draft=1 headings=1 "
                               "comments=end errors=na order=over"
                            << QStringList{"page 1 printarea=A1:C9", "page 1 titlerows=$1:$2", "page 1 titlecols=$A:$B",
                                           "page 1 gridlines=1", "page 1 mono=1", "page 1 draft=1", "page 1 headings=1",
                                           "page 1 comments=end", "page 1 errors=na", "page 1 order=over"};
    QTest::newRow("breaks") << "pagebreak C5" << QStringList{"page 1 breaks=5", "page 1 colbreaks=C"};
}

void TestSimPage::pageStepsWriteFactsOnlyWhereNotDefault()
{
    QFETCH(QString, step);
    QFETCH(QStringList, facts);
    Editor e;
    QString error;
    QVERIFY2(e.run(step, &error), qPrintable(error));
    QStringList got;
    const auto all = e.book().facts();
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (it.key().startsWith(QLatin1String("page ")))
            got << it.key() + u'=' + it.value();
    }
    facts.sort();
    got.sort();
    QCOMPARE(got, facts);
}

void TestSimPage::badPageSettingsAreRefused_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("scale too small") << "page scale=5";
    QTest::newRow("fit of nothing") << "page fit=0x0";
    QTest::newRow("fit not a size") << "page fit=2";
    QTest::newRow("paper") << "page paper=A9";
    QTest::newRow("quality") << "page quality=1200";
    QTest::newRow("first page") << "page firstpage=0";
    QTest::newRow("three margins") << "page margins=1,1,1";
    QTest::newRow("negative margin") << "page margins=1,1,-1,1";
    QTest::newRow("header margins") << "page hfmargins=1";
    QTest::newRow("centre") << "page center=x";
    QTest::newRow("title columns") << "page titlecols=A1";
    QTest::newRow("comments") << "page comments=some";
    QTest::newRow("errors") << "page errors=zero";
    QTest::newRow("order") << "page order=up";
    QTest::newRow("flag") << "page gridlines=yes";
    QTest::newRow("break at A1") << "pagebreak A1";
    QTest::newRow("break above row 1") << "pagebreak 1";
    QTest::newRow("move a break that is not there") << "movebreak 7 9";
    QTest::newRow("move a row break to a column") << "movebreak 7 C";
    QTest::newRow("print copies") << "print copies=0";
    QTest::newRow("print pages backwards") << "print pages=3-2";
    QTest::newRow("print what") << "print what=chart";
}

void TestSimPage::badPageSettingsAreRefused()
{
    QFETCH(QString, step);
    Editor e;
    QVERIFY(e.run(QStringLiteral("page orientation=landscape")));
    const auto before = e.book().facts();
    QString error;
    QVERIFY(!e.run(step, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(e.book().facts(), before);
    // One bad word spoils the whole step: the good settings beside it are not made either.
    if (step.startsWith(QLatin1String("page "))) {
        QVERIFY(!e.run(QStringLiteral("page orientation=portrait ") + step.mid(5)));
        QCOMPARE(e.book().facts(), before);
    }
}

void TestSimPage::breaksAtTheActiveCell_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("columns");

    QTest::newRow("inside the sheet") << QStringList{"pagebreak C5"} << "5" << "C";
    QTest::newRow("first column: rows only") << QStringList{"pagebreak A5"} << "5" << "";
    QTest::newRow("first row: columns only") << QStringList{"pagebreak C1"} << "" << "C";
    QTest::newRow("removed at the cell") << QStringList{"pagebreak C5", "pagebreak E9", "removebreak C5"} << "9" << "E";
    QTest::newRow("removed by row") << QStringList{"pagebreak C5", "removebreak 5"} << "" << "C";
    QTest::newRow("reset all") << QStringList{"pagebreak C5", "pagebreak 20", "resetbreaks"} << "" << "";
    QTest::newRow("moved by dragging") << QStringList{"pagebreak C5", "pagebreak 20", "movebreak 5 12", "movebreak C F"} << "12,20" << "F";
}

void TestSimPage::breaksAtTheActiveCell()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, rows);
    QFETCH(QString, columns);
    Editor e;
    for (const QString &s : steps)
        QVERIFY2(e.run(s), qPrintable(s));
    const auto f = e.book().facts();
    QCOMPARE(f.value(QStringLiteral("page 1 breaks")), rows);
    QCOMPARE(f.value(QStringLiteral("page 1 colbreaks")), columns);
}

void TestSimPage::breaksAndTitlesFollowInsertedLines()
{
    Editor e;
    for (const char *s : {"pagebreak C5", "page titlecols=B:C", "insertcols A", "insertrows 2", "deletecols C"})
        QVERIFY2(e.run(QString::fromUtf8(s)), s);
    const auto f = e.book().facts();
    QCOMPARE(f.value(QStringLiteral("page 1 breaks")), QStringLiteral("6"));
    QCOMPARE(f.value(QStringLiteral("page 1 colbreaks")), QStringLiteral("C"));
    QCOMPARE(f.value(QStringLiteral("page 1 titlecols")), QStringLiteral("$C:$C"));
    QVERIFY(e.undo());
    QCOMPARE(e.book().facts().value(QStringLiteral("page 1 titlecols")), QStringLiteral("$C:$D"));
}

void TestSimPage::printingIsKeptAsAFact_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("fact");

    QTest::newRow("as the dialog opens") << QStringList{"print"} << "what=sheet;pages=all;copies=1;collate=1";
    QTest::newRow("pages and copies") << QStringList{"print pages=2-3 copies=2 collate=0"} << "what=sheet;pages=2-3;copies=2;collate=0";
    QTest::newRow("one page") << QStringList{"print pages=4"} << "what=sheet;pages=4-4;copies=1;collate=1";
    QTest::newRow("selection") << QStringList{"select B2:C4", "print what=selection"}
                               << "what=selection;range=B2:C4;pages=all;copies=1;collate=1";
    QTest::newRow("book") << QStringList{"print what=book copies=3"} << "what=book;pages=all;copies=3;collate=1";
}

void TestSimPage::printingIsKeptAsAFact()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, fact);
    Editor e;
    for (const QString &s : steps)
        QVERIFY2(e.run(s), qPrintable(s));
    QCOMPARE(e.book().facts().value(QStringLiteral("print 1")), fact);
}

void TestSimPage::headerCodesResolve_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("printed");

    QTest::newRow("page of pages") << "第 &[页码] 页，共 &[总页数] 页" << "第 2 页，共 5 页";
    QTest::newRow("sheet and file") << "&[文件] - &[标签]" << "成绩.xls - 一班";
    QTest::newRow("path") << "&[路径]&[文件]" << "D:\\考生\\成绩.xls";
    QTest::newRow("date and time") << "&[日期] &[时间]" << "2026-3-7 9:05";
    QTest::newRow("ampersand") << "R&&D &[页码]" << "R&D 2";
    QTest::newRow("unknown code kept") << "&[作者] &x" << "&[作者] &x";
    QTest::newRow("unclosed") << "第 &[页码" << "第 &[页码";
    QTest::newRow("font codes print nothing") << "&\"黑体,加粗\"&14期末 &B&[页码]&B" << "期末 2";
}

void TestSimPage::headerCodesResolve()
{
    PrintContext c;
    c.page = 2;
    c.pages = 5;
    c.sheet = QStringLiteral("一班");
    c.file = QStringLiteral("成绩.xls");
    c.path = QStringLiteral("D:\\考生\\");
    c.now = QDateTime(QDate(2026, 3, 7), QTime(9, 5));
    QFETCH(QString, text);
    QFETCH(QString, printed);
    QCOMPARE(resolveHeaderFooter(text, c), printed);
}

void TestSimPage::presetsShowTheSheetAndBook()
{
    const auto presets = headerFooterPresets(QStringLiteral("一班"), QStringLiteral("成绩.xls"), QDate(2026, 3, 7));
    QCOMPARE(presets.front().shown, QStringLiteral("(无)"));
    // What a preset shows is what its codes print on page 1 of that sheet and book.
    PrintContext c;
    c.sheet = QStringLiteral("一班");
    c.file = QStringLiteral("成绩.xls");
    c.now = QDateTime(QDate(2026, 3, 7), QTime(9, 5));
    for (const HeaderFooterPreset &p : presets) {
        if (p.shown == QStringLiteral("(无)") || p.shown.contains(u'?'))
            continue;
        QStringList printed;
        for (const QString &part : {p.left, p.centre, p.right}) {
            if (!part.isEmpty())
                printed << resolveHeaderFooter(part, c);
        }
        QCOMPARE(printed.join(QStringLiteral(", ")), p.shown);
    }
}

void TestSimPage::fontCodesCutSections_data()
{
    // Each run as text|face|size|flags (b i u s), runs joined by " / ".
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("runs");
    QTest::newRow("no codes") << "第 &[页码] 页" << "第 1 页||0|";
    QTest::newRow("face, style and size before the text") << "&\"黑体,加粗\"&14成绩单" << "成绩单|黑体|14|b";
    QTest::newRow("plain text, then a font") << "一班 &\"楷体_GB2312,加粗 倾斜\"&10.5成绩" << "一班 ||0| / 成绩|楷体_GB2312|10.5|bi";
    QTest::newRow("a style alone keeps the face") << "&\"-,倾斜\"注" << "注||0|i";
    QTest::newRow("toggles around a word") << "甲&U乙&U丙" << "甲||0| / 乙||0|u / 丙||0|";
    QTest::newRow("strike and bold toggles") << "&S&B删&S&B" << "删||0|bs";
    QTest::newRow("a size code then codes resolved") << "&12&[标签]" << "Sheet1||12|";
    QTest::newRow("an ampersand is no code") << "R&&D" << "R&D||0|";
    QTest::newRow("an unclosed face is text") << "&\"宋体,加粗" << "&\"宋体,加粗||0|";
}

void TestSimPage::fontCodesCutSections()
{
    QFETCH(QString, text);
    QFETCH(QString, runs);
    PrintContext c;
    c.sheet = QStringLiteral("Sheet1");
    QStringList got;
    for (const HeaderFooterRun &run : headerFooterRuns(text, c)) {
        QString flags;
        if (run.bold) flags += u'b';
        if (run.italic) flags += u'i';
        if (run.underline) flags += u'u';
        if (run.strike) flags += u's';
        got << QStringLiteral("%1|%2|%3|%4").arg(run.text, run.face, QString::number(run.size), flags);
    }
    QCOMPARE(got.join(QStringLiteral(" / ")), runs);
}

QTEST_GUILESS_MAIN(TestSimPage)
#include "test_sim_page.moc"
