// 分列 and the 文本导入向导: how lines cut into fields, what each column's
// format makes of them, and the steps that write them into cells.
#include "FileStore.h"
#include "TextColumns.h"
#include "Workbook.h"

#include <QTest>

using namespace velmora::formula;

// Qt data-driven test: each slot ending in _data adds named rows of columns, and the slot of the
// same name without the suffix runs once per row, reading them with QFETCH.
class TestSimTextColumns : public QObject {
    Q_OBJECT

private slots:
    void splitting_data();
    void splitting();
    void columnFormats_data();
    void columnFormats();
    void settingsReadAndWritten_data();
    void settingsReadAndWritten();
    void proposedBreaks();
    void textColumnsStep_data();
    void textColumnsStep();
    void refusedSteps_data();
    void refusedSteps();
    void importText_data();
    void importText();
};

namespace {

// Builds a TextSplit from space-separated key=value words, cutting each word at its first '=' so
// that "other=|" gives key "other" and value "|", and "sep=" sets sep to an empty value. An empty
// string gives the default split. A rejected setting stops the whole test run through qFatal
// instead of failing one row.
TextSplit splitOf(const QString &words)
{
    TextSplit split;
    for (const QString &w : words.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype eq = w.indexOf(u'=');
        QString error;
        if (!split.set(w.left(eq), w.mid(eq + 1), &error))
            qFatal("bad setting %s: %s", qPrintable(w), qPrintable(error));
    }
    return split;
}

// A text file on the question's disk.
StoredFile textFile(const QString &path, const QString &text)
{
    StoredFile file;
    file.path = path;
    file.kind = StoredFile::Kind::Text;
    file.text = text;
    return file;
}

// The cells of a range as "a|b;c|d" (rows by ';').
QString cellsOf(const Workbook &book, const QString &range)
{
    const auto r = parseRange(range);
    QStringList rows;
    for (int row = r->first.row; row <= r->last.row; ++row) {
        QStringList cells;
        for (int c = r->first.column; c <= r->last.column; ++c)
            cells << book.current().cells.input(CellRef{row, c});
        rows << cells.join(u'|');
    }
    return rows.join(u';');
}

} // namespace

// Quotes act as a qualifier only at the start of a field: in "5\"寸,x" the quote is an ordinary
// character. Fixed breaks are character positions: "0012张三丰  88" with breaks 4 and 9 cuts into
// "0012", "张三丰  " and "88", and the expected middle field shows trailing spaces are dropped. A
// break past the end still yields an empty last field.
void TestSimTextColumns::splitting_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("tab by default") << "" << "张三\t销售部\t5000" << QStringList{"张三", "销售部", "5000"};
    QTest::newRow("comma") << "sep=comma" << "a,b,,c" << QStringList{"a", "b", "", "c"};
    QTest::newRow("two separators") << "sep=comma,semicolon" << "a;b,c" << QStringList{"a", "b", "c"};
    QTest::newRow("consecutive kept apart") << "sep=space" << "a  b" << QStringList{"a", "", "b"};
    QTest::newRow("consecutive as one") << "sep=space merge=1" << "a  b   c" << QStringList{"a", "b", "c"};
    QTest::newRow("other character") << "sep= other=|" << "x|y|z" << QStringList{"x", "y", "z"};
    QTest::newRow("quoted separator") << "sep=comma" << "\"北京,海淀\",100" << QStringList{"北京,海淀", "100"};
    QTest::newRow("doubled quote inside") << "sep=comma" << "\"他说\"\"好\"\"\",1" << QStringList{"他说\"好\"", "1"};
    QTest::newRow("single quote qualifier") << "sep=comma quote='" << "'a,b',c" << QStringList{"a,b", "c"};
    QTest::newRow("no qualifier") << "sep=comma quote=none" << "\"a,b\"" << QStringList{"\"a", "b\""};
    QTest::newRow("quote inside a field is a character") << "sep=comma" << "5\"寸,x" << QStringList{"5\"寸", "x"};
    QTest::newRow("trailing separator") << "sep=comma" << "a,b," << QStringList{"a", "b", ""};
    QTest::newRow("fixed widths") << "type=fixed breaks=4,9" << "0012张三丰  88" << QStringList{"0012", "张三丰", "88"};
    QTest::newRow("fixed past the line's end") << "type=fixed breaks=3,20" << "abcdef" << QStringList{"abc", "def", ""};
    QTest::newRow("fixed with no breaks") << "type=fixed" << "abc def" << QStringList{"abc def"};
}

void TestSimTextColumns::splitting()
{
    QFETCH(QString, settings);
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    QCOMPARE(splitLine(line, splitOf(settings)), fields);
}

// General keeps "0012" as it is, but puts an apostrophe before "=1+1" so it is not taken as a
// formula. Text adds the apostrophe to "0012" but not to words. Dates come out as year-month-day
// without zero padding, and a two-digit year 24 reads as 2024. A day that does not exist, such as
// 2024/2/30, or a field that is not a date, is left unchanged.
void TestSimTextColumns::columnFormats_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("entry");
    QTest::newRow("general number") << "0012" << "general" << "0012";
    QTest::newRow("text keeps the zeros") << "0012" << "text" << "'0012";
    QTest::newRow("text of words") << "销售部" << "text" << "销售部";
    QTest::newRow("general formula-looking data") << "=1+1" << "general" << "'=1+1";
    QTest::newRow("ymd") << "2024/3/5" << "ymd" << "2024-3-5";
    QTest::newRow("mdy") << "3/5/2024" << "mdy" << "2024-3-5";
    QTest::newRow("dmy") << "05.03.2024" << "dmy" << "2024-3-5";
    QTest::newRow("dmy two-digit year") << "5-3-24" << "dmy" << "2024-3-5";
    QTest::newRow("no such day stays as it was") << "2024/2/30" << "ymd" << "2024/2/30";
    QTest::newRow("not a date stays") << "三月" << "ymd" << "三月";
}

void TestSimTextColumns::columnFormats()
{
    QFETCH(QString, field);
    QFETCH(QString, format);
    QFETCH(QString, entry);
    QCOMPARE(columnEntry(field, format), entry);
}

// words() writes settings back in a fixed form. type always comes first. Separators follow a set
// order whatever order they were given in, so space,comma comes back as comma,space. Trailing
// general formats are dropped, and defaults give only "type=delimited".
void TestSimTextColumns::settingsReadAndWritten_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("words");
    QTest::newRow("defaults") << "" << "type=delimited";
    QTest::newRow("separators in their order") << "sep=space,comma other=/ merge=1" << "type=delimited sep=comma,space other=/ merge=1";
    QTest::newRow("fixed") << "type=fixed breaks=2,5 formats=text,general,general" << "type=fixed breaks=2,5 formats=text";
    QTest::newRow("skip and date") << "sep=comma quote=none formats=skip,ymd" << "type=delimited sep=comma quote=none formats=skip,ymd";
}

void TestSimTextColumns::settingsReadAndWritten()
{
    QFETCH(QString, settings);
    QFETCH(QString, words);
    QCOMPARE(splitOf(settings).words().join(u' '), words);
}

// In the first case, position 3 is blank in all three lines and position 7 is the only other
// position blank in all of them. The expected breaks 4 and 8 are the positions just after those
// shared blank columns.
void TestSimTextColumns::proposedBreaks()
{
    const QStringList lines{"001 张三   88", "002 李四四 9", "003 王五   100"};
    // After the numbers, and where the names end in every line.
    QCOMPARE(velmora::formula::proposedBreaks(lines), (std::vector<int>{4, 8}));
    QCOMPARE(velmora::formula::proposedBreaks({"ab  cd", "ef  gh"}), (std::vector<int>{4}));
}

// Splitting in place overwrites the columns to the right only where a field lands. Three fields
// fill A1:C1, so D1 keeps "x". An empty source cell writes nothing, so B2 keeps "keep". A skipped
// column leaves no gap: the first and third fields land side by side in F and G. In "'0012张三" the
// apostrophe marks the entry as text, so breaks=4 cuts the text at "0012".
void TestSimTextColumns::textColumnsStep_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("cells");
    const QStringList data{"enter A1 张三,销售部,5000", "enter A2 李四,财务部,4200", "enter D1 x"};
    QTest::newRow("comma in place") << (QStringList(data) << "textcolumns A1:A2 sep=comma") << "A1:D2"
                                    << "张三|销售部|5000|x;李四|财务部|4200|";
    QTest::newRow("to another place, a column skipped")
        << (QStringList(data) << "textcolumns A1:A2 dest=$F$1 sep=comma formats=general,skip") << "F1:G2" << "张三|5000;李四|4200";
    QTest::newRow("fixed widths, first as text")
        << QStringList{"enter A1 '0012张三", "enter A2 '0345李四", "textcolumns A1:A2 type=fixed breaks=4 formats=text"} << "A1:B2"
        << "'0012|张三;'0345|李四";
    QTest::newRow("dates read as dates") << QStringList{"enter A1 2024/3/5;8", "textcolumns A1 sep=semicolon formats=ymd"} << "A1:B1"
                                         << "2024-3-5|8";
    QTest::newRow("an empty row stays") << QStringList{"enter A1 a b", "enter B2 keep", "textcolumns A1:A2 sep=space"} << "A1:B2"
                                        << "a|b;|keep";
}

// Runs every step in order on a fresh workbook, and a failing step reports its own text with the
// error. The range is compared only after the last step.
void TestSimTextColumns::textColumnsStep()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, range);
    QFETCH(QString, cells);
    Workbook book;
    for (const QString &step : steps) {
        QString error;
        QVERIFY2(book.run(step, &error), qPrintable(step + QStringLiteral(": ") + error));
    }
    QCOMPARE(cellsOf(book, range), cells);
}

// why is a fragment that the error message must contain, not the whole message. The start=0 row
// names a file that exists, so its refusal comes from the start row itself.
void TestSimTextColumns::refusedSteps_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("why");
    QTest::newRow("two columns") << "textcolumns A1:B2 sep=comma" << "只能有一列";
    QTest::newRow("no separator") << "textcolumns A1:A2 sep=" << "分隔符号";
    QTest::newRow("unknown separator") << "textcolumns A1 sep=dash" << "sep=dash";
    QTest::newRow("breaks not rising") << "textcolumns A1 type=fixed breaks=5,3" << "breaks";
    QTest::newRow("unknown format") << "textcolumns A1 formats=money" << "formats";
    QTest::newRow("bad destination") << "textcolumns A1 dest=ZZZ" << "目标区域";
    QTest::newRow("no such text file") << "importtext D:\\无.txt" << "找不到";
    QTest::newRow("start row zero") << "importtext D:\\工资.txt start=0" << "起始行";
}

// A file and a cell A1 are set up first, so each refusal comes from the step itself and not from
// missing data. Comparing facts before and after checks that a refused step changes nothing in the
// workbook.
void TestSimTextColumns::refusedSteps()
{
    QFETCH(QString, step);
    QFETCH(QString, why);
    Workbook book;
    QString error;
    QVERIFY(book.disk().write(textFile(QStringLiteral("D:\\工资.txt"), QStringLiteral("a\tb\n")), &error));
    QVERIFY(book.run(QStringLiteral("enter A1 a,b"), &error));
    const auto before = book.facts();
    QVERIFY(!book.run(step, &error));
    QVERIFY2(error.contains(why), qPrintable(error));
    QCOMPARE(book.facts(), before);
}

// The file uses \r\n line ends, and the expected cells hold no stray '\r'. A dest value with a
// leading '=' is accepted as a reference. start=2 begins at the second line, which skips the
// header. dest=new imports into a new sheet, which the expected name shows becomes current as
// Sheet4.
void TestSimTextColumns::importText_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("cells");
    QTest::newRow("tab file at A1") << "importtext D:\\工资.txt" << "Sheet1" << "A1:C3" << "姓名|部门|工资;张三|销售部|5000;李四|财务部|4200";
    QTest::newRow("from row 2 at C5") << "importtext D:\\工资.txt dest==$C$5 start=2" << "Sheet1" << "C5:E6"
                                      << "张三|销售部|5000;李四|财务部|4200";
    QTest::newRow("new sheet, a column skipped") << "importtext D:\\工资.txt dest=new formats=general,skip" << "Sheet4" << "A1:B2"
                                                 << "姓名|工资;张三|5000";
}

// Checks the current sheet's name before reading cells, since cellsOf reads only the current sheet
// and would otherwise read the wrong place.
void TestSimTextColumns::importText()
{
    QFETCH(QString, step);
    QFETCH(QString, sheet);
    QFETCH(QString, range);
    QFETCH(QString, cells);
    Workbook book;
    QString error;
    QVERIFY(book.disk().write(textFile(QStringLiteral("D:\\工资.txt"),
                                       QStringLiteral("姓名\t部门\t工资\r\n张三\t销售部\t5000\r\n李四\t财务部\t4200\r\n")),
                              &error));
    QVERIFY2(book.run(step, &error), qPrintable(error));
    QCOMPARE(book.current().name, sheet);
    QCOMPARE(cellsOf(book, range), cells);
}

QTEST_GUILESS_MAIN(TestSimTextColumns)
#include "test_sim_text_columns.moc"
