// Number format codes as cells show them: sections, conditions and colours,
// literals, digit placeholders, scaling, scientific notation, fractions,
// dates and times, and the Chinese forms. The numbers' table comes from
// test_sim_number_format.py, which computes it without the program.
#include "NumberCategories.h"
#include "NumberFormat.h"
#include "Task.h"
#include "Palette.h"
#include "Workbook.h"

#include <QTest>

using namespace velmora::formula;

Q_DECLARE_METATYPE(velmora::formula::Value)

class TestSimNumberFormat : public QObject {
    Q_OBJECT

private slots:
    void numbers_data();
    void numbers();
    void text_data();
    void text();
    void malformedCodes_data();
    void malformedCodes();
    void paletteColours();
    void oddCodes();
    void dialogChoices_data();
    void dialogChoices();
    void listsShowTheirCodes();
    void codesInTaskFiles_data();
    void codesInTaskFiles();
    void malformedCodeInTaskFile_data();
    void malformedCodeInTaskFile();
};

void TestSimNumberFormat::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("colour");
    // generated rows begin
    QTest::newRow("2.675 in 2 decimals") << 2.675 << QStringLiteral("0.00") << QStringLiteral("2.68") << QStringLiteral("");
    QTest::newRow("1.005 in 2 decimals") << 1.005 << QStringLiteral("0.00") << QStringLiteral("1.01") << QStringLiteral("");
    QTest::newRow("0.125 in 2 decimals") << 0.125 << QStringLiteral("0.00") << QStringLiteral("0.13") << QStringLiteral("");
    QTest::newRow("-0.001 in 2 decimals") << -0.001 << QStringLiteral("0.00") << QStringLiteral("0.00") << QStringLiteral("");
    QTest::newRow("1234.5 in 0 decimals") << 1234.5 << QStringLiteral("0") << QStringLiteral("1235") << QStringLiteral("");
    QTest::newRow("thousands") << 1234567.891 << QStringLiteral("#,##0.00") << QStringLiteral("1,234,567.89") << QStringLiteral("");
    QTest::newRow("thousands negative") << -1234.5 << QStringLiteral("#,##0") << QStringLiteral("-1,235") << QStringLiteral("");
    QTest::newRow("red negatives: negative") << -1234.5 << QStringLiteral("#,##0;[红色]-#,##0") << QStringLiteral("-1,235") << QStringLiteral("#ff0000");
    QTest::newRow("red negatives: positive") << 1234.5 << QStringLiteral("#,##0;[红色]-#,##0") << QStringLiteral("1,235") << QStringLiteral("");
    QTest::newRow("red negatives in brackets") << -1234.1 << QStringLiteral("#,##0.00_);[Red](#,##0.00)") << QStringLiteral("(1,234.10)") << QStringLiteral("#ff0000");
    QTest::newRow("room of a bracket") << 1234.1 << QStringLiteral("#,##0.00_);[Red](#,##0.00)") << QStringLiteral("1,234.10 ") << QStringLiteral("");
    QTest::newRow("room of a space") << 3.14159 << QStringLiteral("0.00_ ") << QStringLiteral("3.14 ") << QStringLiteral("");
    QTest::newRow("zero hidden") << 0.0 << QStringLiteral("0;-0;;@") << QStringLiteral("") << QStringLiteral("");
    QTest::newRow("negative section writes its sign") << -5.0 << QStringLiteral("0;(0)") << QStringLiteral("(5)") << QStringLiteral("");
    QTest::newRow("zero section") << 0.0 << QStringLiteral("0.0;-0.0;\"零\"") << QStringLiteral("零") << QStringLiteral("");
    QTest::newRow("literal after digits") << 25.0 << QStringLiteral("0\"元\"") << QStringLiteral("25元") << QStringLiteral("");
    QTest::newRow("escaped literal") << 25.0 << QStringLiteral("0\\k\\g") << QStringLiteral("25kg") << QStringLiteral("");
    QTest::newRow("unquoted Chinese") << 25.0 << QStringLiteral("0元") << QStringLiteral("25元") << QStringLiteral("");
    QTest::newRow("dollars") << 1234.5 << QStringLiteral("\"$\"#,##0.00") << QStringLiteral("$1,234.50") << QStringLiteral("");
    QTest::newRow("yuan in a locale") << 12.0 << QStringLiteral("[$¥-804]#,##0.00") << QStringLiteral("¥12.00") << QStringLiteral("");
    QTest::newRow("yuan before the minus") << -1234.5 << QStringLiteral("\"¥\"#,##0.00;\"¥\"-#,##0.00") << QStringLiteral("¥-1,234.50") << QStringLiteral("");
    QTest::newRow("minus before the yuan") << -1234.5 << QStringLiteral("¥#,##0.00") << QStringLiteral("-¥1,234.50") << QStringLiteral("");
    QTest::newRow("accounting") << 1234.5 << QStringLiteral("_ \"¥\"* #,##0.00_ ;_ \"¥\"* -#,##0.00_ ;_ \"¥\"* \"-\"?\?_ ;_ @_ ") << QStringLiteral(" ¥1,234.50 ") << QStringLiteral("");
    QTest::newRow("accounting negative") << -1234.5 << QStringLiteral("_ \"¥\"* #,##0.00_ ;_ \"¥\"* -#,##0.00_ ;_ \"¥\"* \"-\"?\?_ ;_ @_ ") << QStringLiteral(" ¥-1,234.50 ") << QStringLiteral("");
    QTest::newRow("thousands style") << 1234.5 << QStringLiteral("_ * #,##0.00_ ;_ * -#,##0.00_ ;_ * \"-\"?\?_ ;_ @_ ") << QStringLiteral(" 1,234.50 ") << QStringLiteral("");
    QTest::newRow("thousands style negative") << -1234567.0 << QStringLiteral("_ * #,##0.00_ ;_ * -#,##0.00_ ;_ * \"-\"?\?_ ;_ @_ ") << QStringLiteral(" -1,234,567.00 ") << QStringLiteral("");
    QTest::newRow("thousands style zero") << 0.0 << QStringLiteral("_ * #,##0.00_ ;_ * -#,##0.00_ ;_ * \"-\"?\?_ ;_ @_ ") << QStringLiteral(" -   ") << QStringLiteral("");
    QTest::newRow("accounting zero") << 0.0 << QStringLiteral("_ \"¥\"* #,##0.00_ ;_ \"¥\"* -#,##0.00_ ;_ \"¥\"* \"-\"?\?_ ;_ @_ ") << QStringLiteral(" ¥-   ") << QStringLiteral("");
    QTest::newRow("percent") << 0.1234 << QStringLiteral("0.0%") << QStringLiteral("12.3%") << QStringLiteral("");
    QTest::newRow("percent whole") << 0.15 << QStringLiteral("0%") << QStringLiteral("15%") << QStringLiteral("");
    QTest::newRow("thousands scaled") << 1234567.0 << QStringLiteral("#,##0,") << QStringLiteral("1,235") << QStringLiteral("");
    QTest::newRow("millions scaled") << 1234567.0 << QStringLiteral("0.0,,\"百万\"") << QStringLiteral("1.2百万") << QStringLiteral("");
    QTest::newRow("optional decimals") << 5.0 << QStringLiteral("#.##") << QStringLiteral("5.") << QStringLiteral("");
    QTest::newRow("optional decimals used") << 5.25 << QStringLiteral("#.##") << QStringLiteral("5.25") << QStringLiteral("");
    QTest::newRow("aligned decimals") << 5.2 << QStringLiteral("0.0?\?") << QStringLiteral("5.2  ") << QStringLiteral("");
    QTest::newRow("postal code") << 81.0 << QStringLiteral("000000") << QStringLiteral("000081") << QStringLiteral("");
    QTest::newRow("phone-like literal") << 12345678.0 << QStringLiteral("0000-0000") << QStringLiteral("1234-5678") << QStringLiteral("");
    QTest::newRow("scientific") << 12345.0 << QStringLiteral("0.00E+00") << QStringLiteral("1.23E+04") << QStringLiteral("");
    QTest::newRow("scientific small") << 0.000123 << QStringLiteral("0.00E+00") << QStringLiteral("1.23E-04") << QStringLiteral("");
    QTest::newRow("scientific rounding up") << 99999.0 << QStringLiteral("0.00E+00") << QStringLiteral("1.00E+05") << QStringLiteral("");
    QTest::newRow("engineering") << 12345.0 << QStringLiteral("##0.0E+0") << QStringLiteral("12.3E+3") << QStringLiteral("");
    QTest::newRow("general in a code") << 1234.5 << QStringLiteral("G/通用格式") << QStringLiteral("1234.5") << QStringLiteral("");
    QTest::newRow("general with a unit") << 8.5 << QStringLiteral("G/通用格式\"小时\"") << QStringLiteral("8.5小时") << QStringLiteral("");
    QTest::newRow("half") << 0.5 << QStringLiteral("# ?/?") << QStringLiteral("1/2") << QStringLiteral("");
    QTest::newRow("one and a quarter, fourths") << 1.25 << QStringLiteral("# ?/4") << QStringLiteral("1 1/4") << QStringLiteral("");
    QTest::newRow("sixteenths") << 0.3125 << QStringLiteral("# ?\?/?\?") << QStringLiteral("5/16") << QStringLiteral("");
    QTest::newRow("hundredths") << 0.37 << QStringLiteral("# ?\?/100") << QStringLiteral("37/100") << QStringLiteral("");
    QTest::newRow("tenths rounded") << 2.33 << QStringLiteral("# ?/10") << QStringLiteral("2 3/10") << QStringLiteral("");
    QTest::newRow("eighths") << 0.376 << QStringLiteral("# ?/8") << QStringLiteral("3/8") << QStringLiteral("");
    QTest::newRow("no whole part") << 1.5 << QStringLiteral("?/?") << QStringLiteral("3/2") << QStringLiteral("");
    QTest::newRow("negative fraction") << -1.25 << QStringLiteral("# ?/?") << QStringLiteral("-1 1/4") << QStringLiteral("");
    QTest::newRow("condition met") << 60.0 << QStringLiteral("[>=60]\"及格\";\"不及格\"") << QStringLiteral("及格") << QStringLiteral("");
    QTest::newRow("condition missed") << 59.0 << QStringLiteral("[>=60]\"及格\";\"不及格\"") << QStringLiteral("不及格") << QStringLiteral("");
    QTest::newRow("first condition") << 95.0 << QStringLiteral("[蓝色][>=90]0;[红色][<60]0;0") << QStringLiteral("95") << QStringLiteral("#0000ff");
    QTest::newRow("second condition") << 50.0 << QStringLiteral("[蓝色][>=90]0;[红色][<60]0;0") << QStringLiteral("50") << QStringLiteral("#ff0000");
    QTest::newRow("neither condition") << 75.0 << QStringLiteral("[蓝色][>=90]0;[红色][<60]0;0") << QStringLiteral("75") << QStringLiteral("");
    QTest::newRow("colour by number") << 5.0 << QStringLiteral("[颜色3]0") << QStringLiteral("5") << QStringLiteral("#ff0000");
    QTest::newRow("green") << 5.0 << QStringLiteral("[绿色]0") << QStringLiteral("5") << QStringLiteral("#00ff00");
    QTest::newRow("magenta") << 5.0 << QStringLiteral("[Magenta]0") << QStringLiteral("5") << QStringLiteral("#ff00ff");
    QTest::newRow("date") << 36964.0 << QStringLiteral("yyyy-m-d") << QStringLiteral("2001-3-14") << QStringLiteral("");
    QTest::newRow("Chinese date") << 36964.0 << QStringLiteral("yyyy\"年\"m\"月\"d\"日\"") << QStringLiteral("2001年3月14日") << QStringLiteral("");
    QTest::newRow("Chinese numerals date") << 36964.0 << QStringLiteral("[DBNum1][$-804]yyyy\"年\"m\"月\"d\"日\"") << QStringLiteral("二〇〇一年三月十四日") << QStringLiteral("");
    QTest::newRow("Chinese numerals month and day") << 36964.0 << QStringLiteral("[DBNum1][$-804]m\"月\"d\"日\"") << QStringLiteral("三月十四日") << QStringLiteral("");
    QTest::newRow("year and month") << 36964.0 << QStringLiteral("yyyy\"年\"m\"月\"") << QStringLiteral("2001年3月") << QStringLiteral("");
    QTest::newRow("month and day") << 36964.0 << QStringLiteral("m\"月\"d\"日\"") << QStringLiteral("3月14日") << QStringLiteral("");
    QTest::newRow("weekday") << 36964.0 << QStringLiteral("[$-804]aaaa") << QStringLiteral("星期三") << QStringLiteral("");
    QTest::newRow("weekday short") << 36964.0 << QStringLiteral("[$-804]aaa") << QStringLiteral("三") << QStringLiteral("");
    QTest::newRow("m/d") << 36964.0 << QStringLiteral("m/d") << QStringLiteral("3/14") << QStringLiteral("");
    QTest::newRow("m/d/yy") << 36964.0 << QStringLiteral("m/d/yy") << QStringLiteral("3/14/01") << QStringLiteral("");
    QTest::newRow("mm/dd/yy") << 36964.0 << QStringLiteral("mm/dd/yy") << QStringLiteral("03/14/01") << QStringLiteral("");
    QTest::newRow("d-mmm") << 36964.0 << QStringLiteral("d-mmm") << QStringLiteral("14-Mar") << QStringLiteral("");
    QTest::newRow("d-mmm-yy") << 36964.0 << QStringLiteral("d-mmm-yy") << QStringLiteral("14-Mar-01") << QStringLiteral("");
    QTest::newRow("dd-mmm-yyyy") << 36964.0 << QStringLiteral("dd-mmm-yyyy") << QStringLiteral("14-Mar-2001") << QStringLiteral("");
    QTest::newRow("mmm-yy") << 36964.0 << QStringLiteral("mmm-yy") << QStringLiteral("Mar-01") << QStringLiteral("");
    QTest::newRow("mmmm-yy") << 36964.0 << QStringLiteral("mmmm-yy") << QStringLiteral("March-01") << QStringLiteral("");
    QTest::newRow("mmmmm") << 36964.0 << QStringLiteral("mmmmm") << QStringLiteral("M") << QStringLiteral("");
    QTest::newRow("mmmmm-yy") << 36964.0 << QStringLiteral("mmmmm-yy") << QStringLiteral("M-01") << QStringLiteral("");
    QTest::newRow("dddd") << 36964.0 << QStringLiteral("dddd") << QStringLiteral("Wednesday") << QStringLiteral("");
    QTest::newRow("ddd") << 36964.0 << QStringLiteral("ddd") << QStringLiteral("Wed") << QStringLiteral("");
    QTest::newRow("date and time") << 36964.5625 << QStringLiteral("yyyy-m-d h:mm") << QStringLiteral("2001-3-14 13:30") << QStringLiteral("");
    QTest::newRow("time in halves") << 36964.5625 << QStringLiteral("h:mm AM/PM") << QStringLiteral("1:30 PM") << QStringLiteral("");
    QTest::newRow("morning in halves") << 36964.385416666664 << QStringLiteral("h:mm:ss AM/PM") << QStringLiteral("9:15:00 AM") << QStringLiteral("");
    QTest::newRow("Chinese halves") << 36964.5625 << QStringLiteral("上午/下午h\"时\"mm\"分\"") << QStringLiteral("下午1时30分") << QStringLiteral("");
    QTest::newRow("Chinese time") << 36964.5625 << QStringLiteral("h\"时\"mm\"分\"ss\"秒\"") << QStringLiteral("13时30分00秒") << QStringLiteral("");
    QTest::newRow("minutes beside seconds") << 0.0010474537037037037 << QStringLiteral("mm:ss.0") << QStringLiteral("01:30.5") << QStringLiteral("");
    QTest::newRow("elapsed hours") << 1.5 << QStringLiteral("[h]:mm:ss") << QStringLiteral("36:00:00") << QStringLiteral("");
    QTest::newRow("elapsed minutes") << 0.0625 << QStringLiteral("[mm]:ss") << QStringLiteral("90:00") << QStringLiteral("");
    QTest::newRow("the 29th that never was") << 60.0 << QStringLiteral("yyyy-m-d") << QStringLiteral("1900-2-29") << QStringLiteral("");
    QTest::newRow("the day after it") << 61.0 << QStringLiteral("yyyy-m-d") << QStringLiteral("1900-3-1") << QStringLiteral("");
    QTest::newRow("negative date") << -1.0 << QStringLiteral("yyyy-m-d") << QStringLiteral("########") << QStringLiteral("");
    QTest::newRow("lower-case numerals") << 1234.0 << QStringLiteral("[DBNum1][$-804]G/通用格式") << QStringLiteral("一千二百三十四") << QStringLiteral("");
    QTest::newRow("lower-case with a zero") << 1004.0 << QStringLiteral("[DBNum1][$-804]G/通用格式") << QStringLiteral("一千零四") << QStringLiteral("");
    QTest::newRow("lower-case teens") << 12.0 << QStringLiteral("[DBNum1][$-804]G/通用格式") << QStringLiteral("十二") << QStringLiteral("");
    QTest::newRow("upper-case numerals") << 1234.0 << QStringLiteral("[DBNum2][$-804]G/通用格式") << QStringLiteral("壹仟贰佰叁拾肆") << QStringLiteral("");
    QTest::newRow("upper-case ten") << 10.0 << QStringLiteral("[DBNum2][$-804]G/通用格式") << QStringLiteral("壹拾") << QStringLiteral("");
    // generated rows end
}

void TestSimNumberFormat::numbers()
{
    QFETCH(double, value);
    QFETCH(QString, code);
    QFETCH(QString, shown);
    QFETCH(QString, colour);
    QString gotColour = QStringLiteral("unset");
    QCOMPARE(formatWithCode(Value::number(value), code, &gotColour), shown);
    QCOMPARE(gotColour, colour);
    QVERIFY(isValidNumberFormat(code));
}

// Text, logical values and errors in number codes.
void TestSimNumberFormat::text_data()
{
    QTest::addColumn<Value>("value");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("colour");
    const Value text = Value::text(QStringLiteral("100"));
    QTest::newRow("text section") << text << QStringLiteral("0;-0;;@\"件\"") << QStringLiteral("100件") << QString();
    QTest::newRow("@ alone") << text << QStringLiteral("@\"元\"") << QStringLiteral("100元") << QString();
    QTest::newRow("coloured text") << text << QStringLiteral("[红色]@") << QStringLiteral("100") << QStringLiteral("#ff0000");
    QTest::newRow("number code leaves text") << text << QStringLiteral("0.00") << QStringLiteral("100") << QString();
    QTest::newRow("two sections leave text") << text << QStringLiteral("0;[红色]-0") << QStringLiteral("100") << QString();
    QTest::newRow("logical") << Value::boolean(true) << QStringLiteral("0.00") << QStringLiteral("TRUE") << QString();
    QTest::newRow("error") << Value::error(ErrorCode::Div0) << QStringLiteral("0.00;[红色]-0.00") << QStringLiteral("#DIV/0!") << QString();
    QTest::newRow("empty") << Value() << QStringLiteral("0.00") << QString() << QString();
}

void TestSimNumberFormat::text()
{
    QFETCH(Value, value);
    QFETCH(QString, code);
    QFETCH(QString, shown);
    QFETCH(QString, colour);
    QString gotColour;
    QCOMPARE(formatWithCode(value, code, &gotColour), shown);
    QCOMPARE(gotColour, colour);
}

void TestSimNumberFormat::malformedCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("quote left open") << QStringLiteral("0\"元");
    QTest::newRow("bracket left open") << QStringLiteral("[红色0.00");
    QTest::newRow("five sections") << QStringLiteral("0;0;0;@;0");
    QTest::newRow("unknown colour") << QStringLiteral("[粉色]0");
    QTest::newRow("colour number too big") << QStringLiteral("[颜色57]0");
    QTest::newRow("condition without a number") << QStringLiteral("[>=abc]0");
    QTest::newRow("bare letter") << QStringLiteral("0x");
    QTest::newRow("escape at the end") << QStringLiteral("0\\");
    QTest::newRow("room of nothing") << QStringLiteral("0_");
}

void TestSimNumberFormat::malformedCodes()
{
    QFETCH(QString, code);
    QString error;
    QVERIFY(!isValidNumberFormat(code, &error));
    QVERIFY(!error.isEmpty());
    // A cell never shows garbage for it: the value as in 常规.
    QCOMPARE(formatWithCode(Value::number(12.5), code), QStringLiteral("12.5"));
}

// Codes a candidate may type into 自定义, however odd, on any value: the
// cell shows something and the program goes on.
void TestSimNumberFormat::oddCodes()
{
    const QStringList codes{QStringLiteral(";;;"), QStringLiteral("E+"), QStringLiteral("0E+"), QStringLiteral("#/#"),
                            QStringLiteral("?/"), QStringLiteral("/0"), QStringLiteral("."), QStringLiteral(",,,"),
                            QStringLiteral("%%%"), QStringLiteral("@@"), QStringLiteral("[h]"), QStringLiteral("[DBNum1]"),
                            QStringLiteral("[DBNum2]0.00E+00"), QStringLiteral("yyyy;@"), QStringLiteral("[>5];[<1]"),
                            QStringLiteral("# ?????/?????"), QStringLiteral("0.000000000000000000000000000000"),
                            QStringLiteral("[h]:mm:ss.000"), QStringLiteral("0,0,0.0,0"), QStringLiteral("\"\"")};
    const QList<Value> values{Value::number(0), Value::number(-1), Value::number(1e308), Value::number(-1e-308),
                              Value::number(0.5), Value::number(2958466), Value::text(QStringLiteral("文字"))};
    for (const QString &code : codes) {
        for (const Value &v : values) {
            const QString shown = formatWithCode(v, code);
            QVERIFY2(shown.size() < 1000, qPrintable(code)); // 1e308 in full is some 400
        }
    }
}

// [颜色N] beyond the eight named ones is the workbook palette's.
void TestSimNumberFormat::paletteColours()
{
    QString colour;
    QCOMPARE(displayValue(Value::number(-3), QStringLiteral("0;[颜色10]-0"), &colour), QStringLiteral("-3"));
    QCOMPARE(colour, QString::fromLatin1(velmora::formula::paletteColours()[9].hex));
    QVERIFY(!colour.isEmpty());
}

// What the 数字 page's controls make, and the controls a cell's code opens
// the page with again.
void TestSimNumberFormat::dialogChoices_data()
{
    namespace C = NumberCategory;
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("thousands");
    QTest::addColumn<int>("negative");
    QTest::addColumn<int>("symbol");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("code");
    auto row = [](const char *name, int category, int decimals, bool thousands, int negative, int symbol, int type, const QString &code) {
        QTest::newRow(name) << category << decimals << thousands << negative << symbol << type << code;
    };
    row("数值 as it opens", C::Number, 2, false, 0, 1, 0, QStringLiteral("0.00"));
    row("数值 with separator, no decimals", C::Number, 0, true, 0, 1, 0, QStringLiteral("#,##0"));
    row("数值 red without sign", C::Number, 1, false, 1, 1, 0, QStringLiteral("0.0;[红色]0.0"));
    row("数值 red with minus", C::Number, 0, true, 2, 1, 0, QStringLiteral("#,##0;[红色]-#,##0"));
    row("数值 in brackets", C::Number, 2, true, 3, 1, 0, QStringLiteral("#,##0.00_);(#,##0.00)"));
    row("数值 red in brackets", C::Number, 2, false, 4, 1, 0, QStringLiteral("0.00_);[红色](0.00)"));
    row("货币 yuan", C::Currency, 2, false, 0, 1, 0, QStringLiteral("¥#,##0.00"));
    row("货币 dollars in red", C::Currency, 0, false, 2, 2, 0, QStringLiteral("$#,##0;[红色]-$#,##0"));
    row("货币 euro", C::Currency, 2, false, 0, 5, 0, QStringLiteral("\"€\"#,##0.00"));
    row("会计专用 yuan", C::Accounting, 2, false, 0, 1, 0, QStringLiteral("_ \"¥\"* #,##0.00_ ;_ \"¥\"* -#,##0.00_ ;_ \"¥\"* \"-\"?\?_ ;_ @_ "));
    row("会计专用 without symbol", C::Accounting, 0, false, 0, 0, 0, QStringLiteral("_ * #,##0_ ;_ * -#,##0_ ;_ * \"-\"_ ;_ @_ "));
    row("日期 in Chinese numerals", C::Date, 2, false, 0, 1, 2, QStringLiteral("[DBNum1][$-804]yyyy\"年\"m\"月\"d\"日\""));
    row("日期 星期三", C::Date, 2, false, 0, 1, 7, QStringLiteral("[$-804]aaaa"));
    row("时间 afternoon in Chinese", C::Time, 2, false, 0, 1, 6, QStringLiteral("上午/下午h\"时\"mm\"分\""));
    row("百分比", C::Percent, 1, false, 0, 1, 0, QStringLiteral("0.0%"));
    row("分数 sixteenths", C::Fraction, 2, false, 0, 1, 6, QStringLiteral("# ?\?/16"));
    row("科学记数", C::Scientific, 3, false, 0, 1, 0, QStringLiteral("0.000E+00"));
    row("文本", C::Text, 2, false, 0, 1, 0, QStringLiteral("@"));
    row("特殊 邮政编码", C::Special, 2, false, 0, 1, 0, QStringLiteral("000000"));
    row("特殊 中文大写数字", C::Special, 2, false, 0, 1, 2, QStringLiteral("[DBNum2][$-804]G/通用格式"));
}

void TestSimNumberFormat::dialogChoices()
{
    QFETCH(int, category);
    QFETCH(int, decimals);
    QFETCH(bool, thousands);
    QFETCH(int, negative);
    QFETCH(int, symbol);
    QFETCH(int, type);
    QFETCH(QString, code);
    NumberChoice choice;
    choice.category = category;
    choice.decimals = decimals;
    choice.thousands = thousands;
    choice.negative = negative;
    choice.symbol = symbol;
    choice.type = type;
    QCOMPARE(numberCode(choice), code);
    QVERIFY(isValidNumberFormat(code));
    // Opened again on a cell of that code, the page shows the same choice.
    const NumberChoice back = choiceForCode(code);
    QCOMPARE(back.category, category);
    QCOMPARE(numberCode(back), code);
    // A code no category makes opens 自定义 with it.
    const NumberChoice custom = choiceForCode(code + QStringLiteral("\"x\""));
    QCOMPARE(custom.category, int(NumberCategory::Custom));
    QCOMPARE(numberCode(custom), code + QStringLiteral("\"x\""));
}

// The 日期 and 时间 lists name each code by what it makes of 2001-3-14
// 13:30:55, and every code 自定义 lists can be used.
void TestSimNumberFormat::listsShowTheirCodes()
{
    const double when = 36964 + (13 * 3600 + 30 * 60 + 55) / 86400.0;
    for (int category : {int(NumberCategory::Date), int(NumberCategory::Time)}) {
        for (const TypeEntry &entry : typeEntries(category)) {
            if (entry.code.startsWith(QLatin1String("[h]")))
                continue; // elapsed hours: a duration, not the time of that day
            QCOMPARE(formatWithCode(Value::number(when), entry.code), entry.label);
        }
    }
    for (const QString &code : builtInCodes())
        QVERIFY2(isValidNumberFormat(code), qPrintable(code));
}

// A code with spaces, quotes and semicolons goes through a step (quoted,
// quotes doubled) into the format fact, and a task expecting it is answered.
void TestSimNumberFormat::codesInTaskFiles_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("sections") << QStringLiteral("#,##0;[红色]-#,##0");
    QTest::newRow("trailing room") << QStringLiteral("0.00_ ");
    QTest::newRow("quoted literals") << QStringLiteral("yyyy\"年\"m\"月\"d\"日\"");
    QTest::newRow("accounting") << QStringLiteral("_ \"¥\"* #,##0.00_ ;_ \"¥\"* -#,##0.00_ ;_ \"¥\"* \"-\"?\?_ ;_ @_ ");
    QTest::newRow("text section") << QStringLiteral("0;-0;;@\"元\"");
}

void TestSimNumberFormat::codesInTaskFiles()
{
    QFETCH(QString, code);
    const QString step = QStringLiteral("format B2 ") + quoteWord(QStringLiteral("numfmt=") + code) + QStringLiteral(" bold=1");
    const QString text = QStringLiteral("[task]\ntext=t\nkind=format.number\n[cells]\nB2=12\n[solution]\nstep=%1\n"
                                        "[expect]\nformat 1!B2=bold=1;numfmt=%2\n")
                             .arg(step, code);
    QString error;
    const auto task = parseTask(text, &error);
    QVERIFY2(task, qPrintable(error));
    const auto start = startingBook(*task, &error);
    QVERIFY2(start, qPrintable(error));
    Editor editor;
    editor.reset(*start);
    QVERIFY2(editor.run(task->solution.front(), &error), qPrintable(error));
    QCOMPARE(editor.book().facts().value(QStringLiteral("format 1!B2")), QStringLiteral("bold=1;numfmt=") + code);
    QString why;
    QVERIFY2(isAnswered(*task, editor.book(), start->facts(), &why), qPrintable(why));
    // Another code that looks alike does not answer.
    editor.run(QStringLiteral("format B2 ") + quoteWord(QStringLiteral("numfmt=") + code + QStringLiteral("0")), &error);
    QVERIFY(!isAnswered(*task, editor.book(), start->facts()));
}

void TestSimNumberFormat::malformedCodeInTaskFile_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::newRow("in a step") << QStringLiteral("[task]\ntext=t\n[solution]\nstep=format A1 bold=1\nstep=format A1 numfmt=0x\n[expect]\nformat 1!A1=bold=1\n")
                               << QStringLiteral("第5行");
    QTest::newRow("in an expected fact") << QStringLiteral("[task]\ntext=t\n[expect]\nformat 1!A1=bold=1;numfmt=[红色0;size=14\n")
                                         << QStringLiteral("第4行");
    QTest::newRow("a quote left open") << QStringLiteral("[task]\ntext=t\n[expect]\nformat 1!A1=numfmt=0\"元\n")
                                       << QStringLiteral("第4行");
}

void TestSimNumberFormat::malformedCodeInTaskFile()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    QString error;
    QVERIFY(!parseTask(text, &error));
    QVERIFY2(error.startsWith(line), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("数字格式")), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestSimNumberFormat)
#include "test_sim_number_format.moc"
