// Typing into the simulation's sheet: F4 on the reference at the caret,
// 记忆式键入 from the column, and what a typed entry is read as.
#include "Input.h"
#include "Workbook.h"

#include <QTest>

using namespace velmora::formula;

// Qt Test slots for the formula input code: the `_data` slots build row tables and their paired
// slots fetch each row; `cleanup` runs after every test function, so any entry year a test sets is
// undone before the next one.
class TestSimInput : public QObject {
    Q_OBJECT

private slots:
    void cycleReference_data();
    void cycleReference();
    void cycleReferenceFourTimesIsWhereItStarted();
    void completeFromColumn_data();
    void completeFromColumn();
    // Resets the entry year, which is process-wide state used by `readTypedNumber` and `Workbook`
    // entry; `enteredAsTheSheetReadsThem` sets it to 2026 and then 2030, and a test run after it
    // would otherwise read month-day input against a leftover year.
    void cleanup();
    void typedNumbers_data();
    void typedNumbers();
    void shownInTheirFormats_data();
    void shownInTheirFormats();
    void enteredAsTheSheetReadsThem_data();
    void enteredAsTheSheetReadsThem();
    void typedFormatOnlyInGeneralCells();
    void recognisedEntryIsOneStep();
    void recognisedNumberMeetsValidation();
    void formulasOnEntry_data();
    void formulasOnEntry();
    void unreadableFormulaIsRefused_data();
    void unreadableFormulaIsRefused();
};

namespace {
// Number format for a full Chinese date: the year, month and day codes each followed by a quoted
// literal character, so 38722 shows as 2006年1月5日.
const QString kChineseDate = QStringLiteral("yyyy\"年\"m\"月\"d\"日\"");
// Month-and-day format that typed dates without a year take on, e.g. 46027 shows as 1月5日.
const QString kMonthDay = QStringLiteral("m\"月\"d\"日\"");

// Runs a step on the workbook; the refusal's message, or "" when it went in.
QString run(Workbook &book, const QString &step)
{
    // `Workbook::run` returns false on refusal and fills this string with the reason; an accepted
    // step yields an empty QString, so tests compare against QString() to assert success.
    QString error;
    return book.run(step, &error) ? QString() : error;
}
} // namespace

// The caret is written as '|' in the text before and after.
void TestSimInput::cycleReference_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("relative to absolute") << "=A1|" << "=$A$1|";
    QTest::newRow("absolute to row") << "=$A$1|" << "=A$1|";
    QTest::newRow("row to column") << "=A$1|" << "=$A1|";
    QTest::newRow("column to relative") << "=$A1|" << "=A1|";
    // The caret need not be at the end: the whole reference around or after it is rewritten, and
    // the caret moves to just after the rewritten reference, e.g. "=B|12+1" gives "=$B$12|+1".
    QTest::newRow("caret inside") << "=B|12+1" << "=$B$12|+1";
    QTest::newRow("caret before it") << "=|C3*2" << "=$C$3|*2";
    QTest::newRow("the one at the caret") << "=A1+B2|+C3" << "=A1+$B$2|+C3";
    QTest::newRow("range both ends") << "=SUM(B2:B7|)" << "=SUM($B$2:$B$7|)";
    // Both ends of a range move together, and the next state comes from the first end: B$2 is
    // row-absolute, so both ends become column-absolute ($B2 and $B7) even though the second end
    // was already $B7.
    QTest::newRow("range from its first end") << "=SUM(B$2:$B7|)" << "=SUM($B2:$B7|)";
    QTest::newRow("caret in a range's first end") << "=SUM(B|2:C3)" << "=SUM($B$2:$C$3|)";
    QTest::newRow("lower case kept") << "=a1|" << "=$a$1|";
    QTest::newRow("other sheet") << "=Sheet2!B3|" << "=Sheet2!$B$3|";
    QTest::newRow("quoted sheet") << "='一 月'!B3|" << "='一 月'!$B$3|";
    // IV is column 256 and 65536 the last row, so this is the bottom-right cell and still cycles;
    // the next two rows, one column or one row past it, are left untouched.
    QTest::newRow("wide column") << "=IV65536|" << "=$IV$65536|";
    QTest::newRow("no reference at caret") << "=A1+|5" << "=A1+|5";
    QTest::newRow("function name") << "=LOG10|(5)" << "=LOG10|(5)";
    QTest::newRow("defined name") << "=单价*折扣1|" << "=单价*折扣1|";
    QTest::newRow("beyond the sheet") << "=IW1|" << "=IW1|";
    QTest::newRow("too many rows") << "=A65537|" << "=A65537|";
    QTest::newRow("inside quotes") << "=\"A1|\"&B1" << "=\"A1|\"&B1";
    QTest::newRow("after quotes") << "=\"A1\"&B1|" << "=\"A1\"&$B$1|";
    // A name followed by '!' is a sheet name, not a cell, so AB1 is not cycled even with the caret
    // on it.
    QTest::newRow("sheet name that looks like a cell") << "=AB1|!C2" << "=AB1|!C2";
    QTest::newRow("empty") << "|" << "|";
}

void TestSimInput::cycleReference()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    const qsizetype caret = before.indexOf(u'|');
    // The caret marker is removed before the call, so `caret` is an index into the plain formula
    // text and equals the marker's former position.
    const ReferenceCycle result = velmora::formula::cycleReference(QString(before).remove(caret, 1), caret);
    QString shown = result.text;
    // Putting the marker back at the returned caret lets a row check text and caret position with
    // one string comparison.
    shown.insert(result.caret, u'|');
    QCOMPARE(shown, after);
}

void TestSimInput::cycleReferenceFourTimesIsWhereItStarted()
{
    // Caret 10 sits just after "B2", before ')', so the range A1:B2 is the reference at the caret
    // and C3 is never touched.
    ReferenceCycle state{QStringLiteral("=SUM(A1:B2)+C3"), 10};
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
        state = velmora::formula::cycleReference(state.text, state.caret);
        seen << state.text;
    }
    // The four states run absolute, row-absolute, column-absolute, relative; after four presses
    // the text is back to the start.
    QCOMPARE(seen, (QStringList{"=SUM($A$1:$B$2)+C3", "=SUM(A$1:B$2)+C3", "=SUM($A1:$B2)+C3", "=SUM(A1:B2)+C3"}));
    // The text length returns to its original value and the caret stays at the end of the range,
    // so it comes back to 10 as well.
    QCOMPARE(state.caret, 10);
}

void TestSimInput::completeFromColumn_data()
{
    // Column A of a small sheet, row by row ("" is an empty cell).
    QTest::addColumn<QStringList>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("completion");
    // The row argument below is a 0-based index into this list, and the cell being typed into is
    // at that index; here row 5 is the empty cell, with a block of entries above it and 人事部
    // directly below it.
    const QStringList depts{"部门", "销售部", "财务部", "Sales", "销售部", "", "人事部"};
    QTest::newRow("from above") << depts << 5 << "财" << "财务部";
    // 销售部 appears at indexes 1 and 4; identical entries count as a single candidate, so the
    // completion is not refused as ambiguous.
    QTest::newRow("a duplicate is one match") << depts << 5 << "销" << "销售部";
    QTest::newRow("case-insensitive, entry's case") << depts << 5 << "sA" << "Sales";
    QTest::newRow("two different matches") << QStringList{"财务部", "财务处", ""} << 2 << "财务" << "";
    QTest::newRow("whole entry typed") << depts << 5 << "财务部" << "财务部";
    QTest::newRow("longer than the entry") << depts << 5 << "财务部门" << "";
    QTest::newRow("nothing typed") << depts << 5 << "" << "";
    // Row 7 is just past the list; the empty cell at index 5 cuts the block off, so only 人事部 is a
    // candidate and "销" matches nothing.
    QTest::newRow("an empty row ends the block") << depts << 7 << "销" << "";
    QTest::newRow("below the row as well") << QStringList{"", "", "北京", "上海"} << 1 << "上" << "上海";
    QTest::newRow("above and below") << QStringList{"北京", "", "北海"} << 1 << "北" << "";
    // 1250 is a number, so it is not a candidate for "12", which leaves 12月 as the only match.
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
    // Puts 财务部 in column 1 of the row just above the typed cell, so the test also shows that a
    // matching entry outside column 0 does not change the result.
    sheet.setInput(CellRef{row - 1, 1}, QStringLiteral("财务部")); // another column is no source
    QCOMPARE(velmora::formula::completeFromColumn(sheet, 0, row, typed), completion);
}

void TestSimInput::cleanup()
{
    // Year 0 means no current year: a typed month-day is then read as text, as the "no year
    // without a clock" row shows.
    setEntryYear(0);
}

void TestSimInput::typedNumbers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("number");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("entry");
    // Rows for input that must read as a number, with its value, the number format it takes on and
    // the entry text the cell keeps; format "" means general.
    auto number = [](const char *name, const QString &typed, int year, double value, const QString &format, const QString &entry) {
        QTest::newRow(name) << typed << year << true << value << format << entry;
    };
    // Rows for input that must stay text; year defaults to 2026 so that a date without a year is
    // refused for its form, not for the missing year.
    auto text = [](const char *name, const QString &typed, int year = 2026) {
        QTest::newRow(name) << typed << year << false << 0.0 << QString() << QString();
    };
    number("plain", "80", 0, 80, "", "80");
    // A plain number needs no format, and its entry keeps exactly what was typed, leading space
    // and exponent included.
    number("plain kept as typed", " 1e3", 0, 1000, "", " 1e3");
    number("thousands", "1,234", 0, 1234, "#,##0", "1234");
    number("thousands with decimals", "-1,234.5", 0, -1234.5, "#,##0.00", "-1234.5");
    number("millions", "12,345,678", 0, 12345678, "#,##0", "12345678");
    number("percent", "15%", 0, 0.15, "0%", "15%");
    number("percent with decimals", "12.5%", 0, 0.125, "0.00%", "12.5%");
    // 1,200% is 1200 percent, so the value is 12; the percent format takes no thousands separator
    // even though one was typed.
    number("percent with thousands", "1,200%", 0, 12, "0%", "1200%");
    number("currency with decimals", "¥12.5", 0, 12.5, "¥#,##0.00", "12.5");
    // The full-width yen sign reads the same as ¥; a whole amount takes a format without decimals,
    // while 12.5 above takes two.
    number("currency whole, full-width sign", "￥1,200", 0, 1200, "¥#,##0", "1200");
    number("negative currency", "-¥3", 0, -3, "¥#,##0", "-3");
    number("currency, sign after", "¥-3.25", 0, -3.25, "¥#,##0.00", "-3.25");
    number("date with dashes", "2006-1-5", 0, 38722, "yyyy-m-d", "2006-1-5");
    number("date with slashes", "2006/01/05", 0, 38722, "yyyy-m-d", "2006-1-5");
    number("Chinese date", "2006年1月5日", 0, 38722, kChineseDate, "2006-1-5");
    number("first day", "1900-1-1", 0, 1, "yyyy-m-d", "1900-1-1");
    number("before the 29th", "1900-2-28", 0, 59, "yyyy-m-d", "1900-2-28");
    // Serial 60 is skipped when reading dates, so 1900-3-1 is 61 and not 60; the display rows
    // below show 60 as 1900-2-29.
    number("after the 29th", "1900-3-1", 0, 61, "yyyy-m-d", "1900-3-1");
    number("last day", "9999-12-31", 0, 2958465, "yyyy-m-d", "9999-12-31");
    // With year 2026, 1-5 becomes 2026-1-5, serial 46027; the entry stores the full date with its
    // year, and the format shows only month and day.
    number("this year's date", "1-5", 2026, 46027, kMonthDay, "2026-1-5");
    number("this year's date, slash", "1/2", 2026, 46024, kMonthDay, "2026-1-2");
    number("this year's Chinese date", "12月31日", 2026, 46387, kMonthDay, "2026-12-31");
    number("time", "13:30", 0, 0.5625, "h:mm", "13:30:00");
    number("time with seconds", "8:05:30", 0, (8 * 3600 + 5 * 60 + 30) / 86400.0, "h:mm:ss", "8:05:30");
    number("afternoon", "1:30 PM", 0, 0.5625, "h:mm AM/PM", "13:30:00");
    // 12 am is midnight, so 12:15 am is 15 minutes into the day, 15/1440, and its entry is written
    // in 24-hour form as 0:15:00.
    number("after midnight", "12:15 am", 0, 15.0 / 1440, "h:mm AM/PM", "0:15:00");
    number("noon", "12:00PM", 0, 0.5, "h:mm AM/PM", "12:00:00");
    number("half", "0 1/2", 0, 0.5, "# ?/?", "0.5");
    number("sixteenths", "1 3/16", 0, 1.1875, "# ?\?/?\?", "1.1875");
    number("negative fraction", "-2 1/4", 0, -2.25, "# ?/?", "-2.25");
    text("misplaced separator", "1,23");
    text("separator in thousands", "1234,567");
    text("no such day", "2006-2-30");
    text("no such month", "2006-13-1");
    text("mixed separators", "2006-1/5");
    text("before the first day", "1899-12-31");
    // Same text as the "this year's date" row, but with no entry year set it cannot become a date,
    // so it stays text.
    text("no year without a clock", "1-5", 0);
    text("no such month-day", "13-5");
    text("past midnight", "24:00");
    text("afternoon twice", "13:30 PM");
    text("sixty minutes", "12:60");
    text("no denominator", "0 1/0");
    text("sign alone", "¥");
    text("currency and percent", "¥12%");
    text("two signs", "-¥-3");
    text("label with a number", "第1组");
    text("range of days", "1-5号");
    text("cell name", "A1");
    text("date and time together", "2006-1-5 13:30");
    text("apostrophe", "'2006-1-5");
}

void TestSimInput::typedNumbers()
{
    QFETCH(QString, typed);
    QFETCH(int, year);
    QFETCH(bool, number);
    QFETCH(double, value);
    QFETCH(QString, format);
    QFETCH(QString, entry);
    // Returns an empty optional for input that is not a number; otherwise it holds the value, the
    // number format and the entry the cell keeps.
    const auto read = readTypedNumber(typed, year);
    QCOMPARE(read.has_value(), number);
    if (!number)
        return;
    // An exact double comparison holds for the time rows because the expected value is computed
    // the same way, e.g. 8:05:30 is 29130/86400.
    QCOMPARE(read->value, value);
    QCOMPARE(read->numberFormat, format);
    QCOMPARE(read->entry, entry);
    // The entry the cell keeps reads back as the same number, whatever the year.
    QCOMPARE(parseConstant(read->entry), Value::number(value));
}

void TestSimInput::shownInTheirFormats_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shown");
    QTest::newRow("date") << 38722.0 << "yyyy-m-d" << "2006-1-5";
    QTest::newRow("date and time") << 38722.75 << "yyyy-m-d" << "2006-1-5";
    QTest::newRow("Chinese date") << 38722.0 << kChineseDate << "2006年1月5日";
    QTest::newRow("month and day") << 46027.0 << kMonthDay << "1月5日";
    // 60 is the day between 1900-2-28 (59) and 1900-3-1 (61); it is shown as 1900-2-29 although
    // typing that date never produces it.
    QTest::newRow("the 29th that never was") << 60.0 << "yyyy-m-d" << "1900-2-29";
    // Zero is one day before 1900-1-1 and shows as day 0 of January, while the rows below show
    // that negative serials and those after 9999-12-31 are shown as ########.
    QTest::newRow("day zero") << 0.0 << "yyyy-m-d" << "1900-1-0";
    QTest::newRow("negative date") << -1.0 << "yyyy-m-d" << "########";
    QTest::newRow("beyond the last day") << 2958466.0 << "yyyy-m-d" << "########";
    QTest::newRow("time") << 0.5625 << "h:mm" << "13:30";
    QTest::newRow("time of a date") << 38722.5625 << "h:mm" << "13:30";
    QTest::newRow("time to the second") << (8 * 3600 + 5 * 60 + 30) / 86400.0 << "h:mm:ss" << "8:05:30";
    QTest::newRow("afternoon") << 0.5625 << "h:mm AM/PM" << "1:30 PM";
    QTest::newRow("midnight") << 0.0 << "h:mm AM/PM" << "12:00 AM";
    QTest::newRow("noon") << 0.5 << "h:mm:ss AM/PM" << "12:00:00 PM";
    // 0.99999999 days is 86399.999 seconds, which rounds to a full 86400; the time shown wraps to
    // 0:00 instead of showing 24:00 or 23:59.
    QTest::newRow("seconds round up") << 0.99999999 << "h:mm" << "0:00";
    QTest::newRow("half") << 0.5 << "# ?/?" << "1/2";
    QTest::newRow("one and a half") << 1.5 << "# ?/?" << "1 1/2";
    QTest::newRow("nearest ninth") << 0.3333 << "# ?/?" << "1/3";
    QTest::newRow("whole") << 2.0 << "# ?/?" << "2";
    QTest::newRow("almost whole") << 2.999 << "# ?/?" << "3";
    QTest::newRow("negative") << -1.25 << "# ?/?" << "-1 1/4";
    QTest::newRow("sixteenths") << 0.3125 << "# ?\?/?\?" << "5/16";
    // With one-digit denominators 5/16 (0.3125) cannot be shown; 1/3 (0.3333) is the closest,
    // ahead of 2/7 (0.2857).
    QTest::newRow("too fine for one digit") << 0.3125 << "# ?/?" << "1/3";
    QTest::newRow("percent") << 0.15 << "0%" << "15%";
    QTest::newRow("percent with decimals") << 0.125 << "0.00%" << "12.50%";
    QTest::newRow("currency") << 12.5 << "¥#,##0.00" << "¥12.50";
    QTest::newRow("thousands") << 1234.0 << "#,##0" << "1,234";
    QTest::newRow("general") << 38722.0 << "" << "38722";
}

void TestSimInput::shownInTheirFormats()
{
    QFETCH(double, value);
    QFETCH(QString, format);
    QFETCH(QString, shown);
    QCOMPARE(displayValue(Value::number(value), format), shown);
}

// What a candidate types into an empty cell: what the cell keeps (the
// formula bar), the format it takes on, and what it shows.
void TestSimInput::enteredAsTheSheetReadsThem_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shown");
    QTest::newRow("thousands") << "1,234" << "1234" << "numfmt=#,##0" << "1,234";
    QTest::newRow("percent") << "15%" << "15%" << "numfmt=0%" << "15%";
    QTest::newRow("percent with decimals") << "12.5%" << "12.5%" << "numfmt=0.00%" << "12.50%";
    QTest::newRow("currency") << "¥12.5" << "12.5" << "numfmt=¥#,##0.00" << "¥12.50";
    QTest::newRow("date") << "2006-1-5" << "2006-1-5" << "numfmt=yyyy-m-d" << "2006-1-5";
    QTest::newRow("date with slashes") << "2006/1/5" << "2006-1-5" << "numfmt=yyyy-m-d" << "2006-1-5";
    QTest::newRow("Chinese date") << "2006年1月5日" << "2006-1-5" << "numfmt=" + kChineseDate << "2006年1月5日";
    // Entered in 2026, 1-5 is kept as 2026-1-5, so the cell does not depend on the year in which
    // it is read again.
    QTest::newRow("this year") << "1-5" << "2026-1-5" << "numfmt=" + kMonthDay << "1月5日";
    QTest::newRow("time") << "13:30" << "13:30:00" << "numfmt=h:mm" << "13:30";
    QTest::newRow("afternoon") << "1:30 PM" << "13:30:00" << "numfmt=h:mm AM/PM" << "1:30 PM";
    QTest::newRow("fraction") << "0 1/2" << "0.5" << "numfmt=# ?/?" << "1/2";
    // The apostrophe makes the entry text: no format is added, the entry keeps the apostrophe, and
    // the cell shows the text without it.
    QTest::newRow("apostrophe keeps text") << "'2006-1-5" << "'2006-1-5" << "" << "2006-1-5";
    QTest::newRow("apostrophe before a number") << "'1,234" << "'1,234" << "" << "1,234";
    QTest::newRow("plain number") << "1250" << "1250" << "" << "1250";
    QTest::newRow("text") << "销售部" << "销售部" << "" << "销售部";
}

void TestSimInput::enteredAsTheSheetReadsThem()
{
    QFETCH(QString, typed);
    QFETCH(QString, entry);
    QFETCH(QString, format);
    QFETCH(QString, shown);
    // Fixes the year for month-day input; `cleanup` puts it back to 0 after the test.
    setEntryYear(2026);
    Workbook book;
    QCOMPARE(run(book, QStringLiteral("enter B2 ") + typed), QString());
    const auto facts = book.facts();
    QCOMPARE(facts.value(QStringLiteral("cell 1!B2")), entry);
    QCOMPARE(facts.value(QStringLiteral("format 1!B2")), format);
    const CellRef b2{1, 1};
    QCOMPARE(displayValue(book.sheet(0).cells.value(b2), book.sheet(0).format(b2).numberFormat), shown);
    // Years later, the cell holds the same.
    setEntryYear(2030);
    // A fresh workbook is built after the year changes to 2030, and only the kept entry for B2 is
    // entered again.
    Workbook later;
    for (auto it = facts.begin(); it != facts.end(); ++it) {
        if (it.key() == QLatin1String("cell 1!B2"))
            later.run(QStringLiteral("enter B2 ") + it.value(), nullptr);
    }
    // The value matches the 2026 one because the kept entry carries its own year, e.g. 2026-1-5 is
    // still 46027.
    QCOMPARE(later.sheet(0).cells.value(b2), book.sheet(0).cells.value(b2));
}

void TestSimInput::typedFormatOnlyInGeneralCells()
{
    Workbook book;
    // A1 is no longer general once it has a number format, so the 15% typed next must not replace
    // that format.
    QCOMPARE(run(book, QStringLiteral("format A1 numfmt=0.00")), QString());
    QCOMPARE(run(book, QStringLiteral("enter A1 15%")), QString());
    QCOMPARE(book.facts().value(QStringLiteral("format 1!A1")), QStringLiteral("numfmt=0.00"));
    // The value is still read from the percent, 0.15, but it is shown in the cell's own format as
    // 0.15 and not as 15%.
    QCOMPARE(displayValue(book.sheet(0).cells.value(CellRef{0, 0}), QStringLiteral("0.00")), QStringLiteral("0.15"));
    // A cell that already took a format keeps it for the next entry.
    QCOMPARE(run(book, QStringLiteral("enter A2 ¥12.5")), QString());
    // The first entry gave A2 a currency format; 1,234 would give a general cell #,##0, but A2
    // keeps ¥#,##0.00.
    QCOMPARE(run(book, QStringLiteral("enter A2 1,234")), QString());
    QCOMPARE(book.facts().value(QStringLiteral("format 1!A2")), QStringLiteral("numfmt=¥#,##0.00"));
    // Other formats of a general cell stay as they are.
    QCOMPARE(run(book, QStringLiteral("format A3 bold=1")), QString());
    QCOMPARE(run(book, QStringLiteral("enter A3 50%")), QString());
    // A format fact is a list of key=value parts joined by ';', so the bold setting stays and the
    // number format is added to it.
    QCOMPARE(book.facts().value(QStringLiteral("format 1!A3")), QStringLiteral("bold=1;numfmt=0%"));
}

void TestSimInput::recognisedEntryIsOneStep()
{
    Editor editor;
    const auto before = editor.book().facts();
    // A recognised entry changes both the cell and its format.
    QVERIFY(editor.run(QStringLiteral("enter C3 2006年1月5日")));
    QCOMPARE(editor.book().facts().value(QStringLiteral("format 1!C3")), "numfmt=" + kChineseDate);
    QVERIFY(editor.undo());
    // One undo takes back both the value and the format: the facts match the state before the
    // entry, so the two changes form one undo step.
    QCOMPARE(editor.book().facts(), before);
    QVERIFY(editor.redo());
    QCOMPARE(editor.book().facts().value(QStringLiteral("cell 1!C3")), QStringLiteral("2006-1-5"));
}

void TestSimInput::recognisedNumberMeetsValidation()
{
    Workbook book;
    // Only whole numbers from 1 to 5000 are allowed in A1:A5.
    QCOMPARE(run(book, QStringLiteral("validate A1:A5 type=whole op=between min=1 max=5000")), QString());
    QCOMPARE(run(book, QStringLiteral("enter A1 1,234")), QString());
    QCOMPARE(book.sheet(0).cells.value(CellRef{0, 0}), Value::number(1234));
    // 12,345 is read as 12345, which is above the maximum, so the entry is refused; validation
    // checks the number that was read, not the typed text.
    QVERIFY(!run(book, QStringLiteral("enter A2 12,345")).isEmpty());
    QVERIFY(book.sheet(0).cells.input(CellRef{1, 0}).isEmpty());
}

void TestSimInput::formulasOnEntry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // On entry, function names and cell references are turned to upper case; text in quotes,
    // defined names and unknown function names keep the case they were typed in.
    QTest::newRow("function and range") << "=sum(b2:b3)" << "=SUM(B2:B3)";
    // Missing closing parentheses are added at the end of the formula, one for each parenthesis
    // still open.
    QTest::newRow("closing parenthesis added") << "=SUM(B2:B3" << "=SUM(B2:B3)";
    QTest::newRow("nested, two added") << "=round(average(a1:a3),1" << "=ROUND(AVERAGE(A1:A3),1)";
    QTest::newRow("bracket added") << "=(a1+b1" << "=(A1+B1)";
    QTest::newRow("text in quotes untouched") << "=if(a1>=60,\"pass(\",\"a1\")" << "=IF(A1>=60,\"pass(\",\"a1\")";
    QTest::newRow("quote inside text") << "=\"say \"\"hi\"\"\"&a1" << "=\"say \"\"hi\"\"\"&A1";
    QTest::newRow("absolute") << "=$a$1*b$2" << "=$A$1*B$2";
    QTest::newRow("other sheet") << "=Sheet2!b3+sum(一月!b2:b7)" << "=Sheet2!B3+SUM(一月!B2:B7)";
    QTest::newRow("quoted sheet") << "='一 月'!b3" << "='一 月'!B3";
    QTest::newRow("defined names as typed") << "=sum(单价)*Rate" << "=SUM(单价)*Rate";
    QTest::newRow("logical and error values") << "=if(true,#n/a,false)" << "=IF(TRUE,#N/A,FALSE)";
    QTest::newRow("number with exponent") << "=1.5e3+a1" << "=1.5e3+A1";
    QTest::newRow("unknown function as typed") << "=foo(a1)" << "=foo(A1)";
    QTest::newRow("spaces kept") << "=sum( a1 , b1 )" << "=SUM( A1 , B1 )";
    QTest::newRow("already right") << "=A1" << "=A1";
}

void TestSimInput::formulasOnEntry()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(completeFormula(typed), kept);
    Workbook book;
    // Inserting 一月 before Sheet1 makes Sheet1 the second sheet, which is why the fact read below
    // is "cell 2!D4".
    QCOMPARE(run(book, QStringLiteral("insertsheet 一月")), QString()); // before Sheet1, now sheet 2
    // Entry goes to the active sheet, so Sheet1 is made active again before D4 is entered.
    QCOMPARE(run(book, QStringLiteral("activate Sheet1")), QString());
    QCOMPARE(run(book, QStringLiteral("enter D4 ") + typed), QString());
    // The workbook keeps the same text that `completeFormula` produced on its own.
    QCOMPARE(book.facts().value(QStringLiteral("cell 2!D4")), kept);
}

void TestSimInput::unreadableFormulaIsRefused_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("equals alone") << "=";
    QTest::newRow("operator at the end") << "=1+";
    QTest::newRow("function not begun") << "=SUM(";
    QTest::newRow("empty argument") << "=SUM(A1,)";
    // A closing parenthesis with no opening one is refused outright; only missing closing
    // parentheses are added.
    QTest::newRow("one closing too many") << "=SUM(A1))";
    QTest::newRow("closing first") << "=)A1(";
    QTest::newRow("open quote") << "=\"abc";
    QTest::newRow("two operators") << "=A1+*2";
    QTest::newRow("no such error value") << "=#bad";
    // With its parenthesis added this becomes ROUND(A1), one argument, which is still refused for
    // the wrong argument count.
    QTest::newRow("wrong argument count") << "=ROUND(A1";
}

void TestSimInput::unreadableFormulaIsRefused()
{
    QFETCH(QString, typed);
    // An empty string from `completeFormula` means the formula cannot be read.
    QVERIFY(completeFormula(typed).isEmpty());
    Workbook book;
    // A1 first holds 5, so the test can check that a refused formula leaves the previous content
    // in place.
    QCOMPARE(run(book, QStringLiteral("enter A1 5")), QString());
    // The refusal returns this fixed message, whichever of the formulas above was typed.
    QCOMPARE(run(book, QStringLiteral("enter A1 ") + typed), QStringLiteral("您键入的公式中包含错误。"));
    QCOMPARE(book.sheet(0).cells.input(CellRef{0, 0}), QStringLiteral("5"));
}

QTEST_APPLESS_MAIN(TestSimInput)
#include "test_sim_input.moc"
