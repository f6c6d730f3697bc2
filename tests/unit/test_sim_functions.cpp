// The sheet's functions, a table per category as 插入函数 groups them: a row
// per behaviour that can go wrong. Numbers come from documented examples or
// from tests/unit/function-expectations/expectations.py, which computes them
// without the sheet's code.
#include "Clock.h"
#include "Functions.h"
#include "Input.h"
#include "Sheet.h"
#include "Workbook.h"

#include "ValueText.h"

#include <QTest>
#include <cmath>

using namespace velmora::formula;

namespace {

CellRef at(const char *name)
{
    return *parseCellRef(QString::fromLatin1(name));
}

using velmora::test::describe;

// A1:A8 scores (A7 text 缺考, A8 TRUE), B1:B8 departments (B8 the text "5"),
// C1:C8 amounts 100..800, D1:E5 a grade table sorted on D, F1:G4 names and
// numbers, H1 2003-5-1 and H2 13:30 typed, H3 text with spaces, H4 a text
// with a star, I1 #DIV/0!, I3 a formula's empty text, J1:J3 1 2 3, K1:M2 a
// table across.
void fill(Sheet &sheet)
{
    const std::pair<const char *, const char *> cells[] = {
        {"A1", "85"}, {"A2", "60"}, {"A3", "92"}, {"A4", "60"}, {"A5", "45"}, {"A6", "78"}, {"A7", "缺考"}, {"A8", "TRUE"},
        {"B1", "销售部"}, {"B2", "财务部"}, {"B3", "销售部"}, {"B4", "技术部"}, {"B5", "销售部"}, {"B6", "财务部"},
        {"B7", "销售一部"}, {"B8", "'5"},
        {"C1", "100"}, {"C2", "200"}, {"C3", "300"}, {"C4", "400"}, {"C5", "500"}, {"C6", "600"}, {"C7", "700"}, {"C8", "800"},
        {"D1", "0"}, {"D2", "60"}, {"D3", "70"}, {"D4", "80"}, {"D5", "90"},
        {"E1", "不及格"}, {"E2", "及格"}, {"E3", "中等"}, {"E4", "良好"}, {"E5", "优秀"},
        {"F1", "张三"}, {"F2", "李四"}, {"F3", "王五"}, {"F4", "赵六"},
        {"G1", "1001"}, {"G2", "1002"}, {"G3", "1003"}, {"G4", "1004"},
        {"H1", "37742"}, {"H2", "0.5625"}, {"H3", "  Hello   World  "}, {"H4", "abc*def"},
        {"I1", "=1/0"}, {"I3", "=\"\""},
        {"J1", "1"}, {"J2", "2"}, {"J3", "3"},
        {"K1", "10"}, {"L1", "20"}, {"M1", "30"}, {"K2", "甲"}, {"L2", "乙"}, {"M2", "丙"},
    };
    for (const auto &[name, input] : cells)
        QVERIFY(sheet.setInput(at(name), QString::fromUtf8(input)));
}

// The trees of the documented examples of the D-functions: criteria A1:F3
// (A2 ="=Apple", B2 >10, F2 <16, A3 ="=Pear"), the list A5:E11. Rows below
// add criteria for the other rows of the table: H1:H2 a wildcard, H4:I5
// numbers and a label the list lacks, K1:L3 one criterion per row.
void fillTrees(Sheet &sheet)
{
    const std::pair<const char *, const char *> cells[] = {
        {"A1", "Tree"}, {"B1", "Height"}, {"C1", "Age"}, {"D1", "Yield"}, {"E1", "Profit"}, {"F1", "Height"},
        {"A2", "=\"=Apple\""}, {"B2", ">10"}, {"F2", "<16"}, {"A3", "=\"=Pear\""},
        {"A5", "Tree"}, {"B5", "Height"}, {"C5", "Age"}, {"D5", "Yield"}, {"E5", "Profit"},
        {"A6", "Apple"}, {"B6", "18"}, {"C6", "20"}, {"D6", "14"}, {"E6", "105"},
        {"A7", "Pear"}, {"B7", "12"}, {"C7", "12"}, {"D7", "10"}, {"E7", "96"},
        {"A8", "Cherry"}, {"B8", "13"}, {"C8", "14"}, {"D8", "9"}, {"E8", "105"},
        {"A9", "Apple"}, {"B9", "14"}, {"C9", "15"}, {"D9", "10"}, {"E9", "75"},
        {"A10", "Pear"}, {"B10", "9"}, {"C10", "8"}, {"D10", "8"}, {"E10", "76.8"},
        {"A11", "Apple"}, {"B11", "8"}, {"C11", "9"}, {"D11", "6"}, {"E11", "45"},
        {"H1", "tree"}, {"H2", "P*"},
        {"H4", "Profit"}, {"I4", "Colour"}, {"H5", "105"}, {"I5", "red"},
        {"K1", "Tree"}, {"L1", "Age"}, {"K2", "Ch"}, {"L3", ">=15"},
    };
    for (const auto &[name, input] : cells)
        QVERIFY(sheet.setInput(at(name), QString::fromUtf8(input)));
}

// The formula's value in Z1 of the fixture; numbers within a relative 1e-9.
void check(const QString &formula, const QString &expected, void (*fixture)(Sheet &) = fill)
{
    Sheet sheet;
    fixture(sheet);
    QVERIFY(sheet.setInput(at("Z1"), formula));
    QVERIFY2(sheet.formulaError(at("Z1")).isEmpty(), qPrintable(sheet.formulaError(at("Z1"))));
    const Value v = sheet.value(at("Z1"));
    const auto number = parseNumber(expected);
    if (number && v.isNumber()) {
        QVERIFY2(std::abs(v.toDouble() - *number) <= 1e-9 * std::max(1.0, std::abs(*number)),
                 qPrintable(QStringLiteral("%1 gave %2, not %3").arg(formula, describe(v), expected)));
        return;
    }
    QCOMPARE(describe(v), expected);
}

void columns()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("expected");
}

void row(const char *formula, const char *expected)
{
    QTest::newRow(formula) << QString::fromUtf8(formula) << QString::fromUtf8(expected);
}

} // namespace

class TestSimFunctions : public QObject {
    Q_OBJECT

private slots:
    void math_data();
    void math() { QFETCH(QString, formula); QFETCH(QString, expected); check(formula, expected); }
    void statistical_data();
    void statistical() { QFETCH(QString, formula); QFETCH(QString, expected); check(formula, expected); }
    void logicalAndInformation_data();
    void logicalAndInformation() { QFETCH(QString, formula); QFETCH(QString, expected); check(formula, expected); }
    void text_data();
    void text() { QFETCH(QString, formula); QFETCH(QString, expected); check(formula, expected); }
    void dateTime_data();
    void dateTime() { QFETCH(QString, formula); QFETCH(QString, expected); check(formula, expected); }
    void lookup_data();
    void lookup() { QFETCH(QString, formula); QFETCH(QString, expected); check(formula, expected); }
    void financial_data();
    void financial() { QFETCH(QString, formula); QFETCH(QString, expected); check(formula, expected); }
    void database_data();
    void database() { QFETCH(QString, formula); QFETCH(QString, expected); check(formula, expected, fillTrees); }
    void references_data();
    void references() { QFETCH(QString, formula); QFETCH(QString, expected); check(formula, expected); }

    void malformedLinesAreRefused_data();
    void malformedLinesAreRefused();
    void wholeColumnsOnOtherSheetsAndTyped();

    void wrongArgumentCountIsRefused_data();
    void wrongArgumentCountIsRefused();
    void rowAndColumnOfTheOwnCell();
    void volatileCellsFollowEveryEntry();
    void everyCatalogueRowIsEvaluated();
};

void TestSimFunctions::math_data()
{
    columns();
    row("=ABS(-2.5)", "2.5");
    // Significance of the number's sign; a different sign is #NUM! (documented examples).
    row("=CEILING(2.5,1)", "3");
    row("=CEILING(-2.5,-2)", "-4");
    row("=CEILING(-2.5,2)", "#NUM!");
    row("=CEILING(1.5,0.1)", "1.5");
    row("=CEILING(0.234,0.01)", "0.24");
    row("=FLOOR(2.5,1)", "2");
    row("=FLOOR(-2.5,-2)", "-2");
    row("=FLOOR(-2.5,2)", "#NUM!");
    row("=FLOOR(0.234,0.01)", "0.23");
    row("=FLOOR(5,0)", "#DIV/0!");
    row("=INT(8.9)", "8");
    row("=INT(-8.9)", "-9");
    row("=TRUNC(-8.9)", "-8");
    row("=TRUNC(3.14159,2)", "3.14");
    row("=EXP(1)", "2.718281828459045");
    row("=LN(10)", "2.302585092994046");
    row("=LN(0)", "#NUM!");
    row("=LOG(8,2)", "3");
    row("=LOG(100)", "2");
    row("=LOG10(-1)", "#NUM!");
    // The remainder has the divisor's sign (documented examples).
    row("=MOD(3,2)", "1");
    row("=MOD(-3,2)", "1");
    row("=MOD(3,-2)", "-1");
    row("=MOD(-3,-2)", "-1");
    row("=MOD(3,0)", "#DIV/0!");
    row("=PI()", "3.14159265358979");
    row("=POWER(5,2)", "25");
    row("=POWER(4,5/4)", "5.65685424949238");
    row("=POWER(-1,0.5)", "#NUM!");
    row("=PRODUCT(A1:A3)", "469200");
    row("=PRODUCT(A7:A8)", "0");
    row("=ROUND(2.675,2)", "2.68");
    row("=ROUND(-1.5,0)", "-2");
    row("=ROUND(21.5,-1)", "20");
    row("=ROUNDDOWN(3.14159,3)", "3.141");
    row("=ROUNDDOWN(-3.14159,1)", "-3.1");
    row("=ROUNDDOWN(31415.92654,-2)", "31400");
    row("=ROUNDUP(3.2,0)", "4");
    row("=ROUNDUP(-3.14159,1)", "-3.2");
    row("=ROUNDUP(31415.92654,-2)", "31500");
    row("=SIGN(-0.5)", "-1");
    row("=SIGN(0)", "0");
    row("=SQRT(16)", "4");
    row("=SQRT(-1)", "#NUM!");
    // Text and TRUE in references are skipped; typed they count.
    row("=SUM(A1:A8)", "420");
    row("=SUM(A1,TRUE,\"2\")", "88");
    row("=SUM(I1,1)", "#DIV/0!");
    row("=SUMIF(B1:B8,\"销售部\",C1:C8)", "900");
    row("=SUMIF(B1:B8,\"销售*\",C1:C8)", "1600");
    row("=SUMIF(A1:A8,\">60\")", "255");
    // A sum range of another size is read in the shape of the range.
    row("=SUMIF(B1:B8,\"销售部\",C1)", "900");
    row("=SUMIF(B1:B8,\"<>销售部\",C1:C8)", "2700");
    row("=SUMIF(1,1)", "#VALUE!");
    row("=SUMPRODUCT(A1:A6,C1:C6)", "141400");
    row("=SUMPRODUCT(A1:A8,C1:C8)", "141400");
    row("=SUMPRODUCT(A1:A6,C1:C5)", "#VALUE!");
    row("=SUMPRODUCT(A1:A3,I1:I3)", "#DIV/0!");
    // A space between references is their intersection; none in common is #NULL!.
    row("=SUM(A1:C8 A2:C3)", "652");
    row("=A1:A8 A3:C3", "92");
    row("=A1:A8  $A$1:C8 A3:C3*2", "184");
    row("=A1:A8 A3:C4", "#VALUE!");
    row("=A1 C1", "#NULL!");
    row("=SUM(A1:A3 C1:C3)", "#NULL!");
}

void TestSimFunctions::statistical_data()
{
    columns();
    row("=AVERAGE(A1:A8)", "70");
    row("=AVERAGE(B1:B2)", "#DIV/0!");
    row("=COUNT(A1:A8,I1)", "6");
    row("=COUNTA(A1:A9)", "8");
    row("=COUNTA(I1:I3)", "2");
    // Empty cells and a formula's "" are blank.
    row("=COUNTBLANK(I1:I4)", "3");
    row("=COUNTBLANK(1)", "#VALUE!");
    row("=COUNTIF(A1:A8,\">=60\")", "5");
    row("=COUNTIF(A1:A8,60)", "2");
    row("=COUNTIF(A1:A8,\"60\")", "2");
    row("=COUNTIF(B1:B8,\"销售部\")", "3");
    row("=COUNTIF(B1:B8,\"销售*\")", "4");
    row("=COUNTIF(B1:B8,\"??部\")", "6");
    row("=COUNTIF(B1:B8,\"<>\"&B1)", "5");
    row("=COUNTIF(H4:H5,\"abc~*def\")", "1");
    row("=COUNTIF(H4:H5,\"abc~*d\")", "0");
    // The text "5" counts as the number 5.
    row("=COUNTIF(B1:B8,5)", "1");
    row("=COUNTIF(B1:B8,\">4\")", "0");
    row("=COUNTIF(I1:I4,\"\")", "3");
    row("=COUNTIF(I1:I4,\"=\")", "2");
    row("=COUNTIF(I1:I4,\"<>\")", "2");
    row("=COUNTIF(A1:A8,TRUE)", "1");
    row("=COUNTIF(A1:A8,\"缺*\")", "1");
    row("=COUNTIF(5,5)", "#VALUE!");
    row("=LARGE(A1:A8,2)", "85");
    row("=LARGE(A1:A8,7)", "#NUM!");
    row("=SMALL(A1:A8,2)", "60");
    row("=SMALL(A1:A8,0)", "#NUM!");
    row("=MAX(A1:A8)", "92");
    row("=MIN(B1:B8)", "0");
    row("=MEDIAN(A1:A8)", "69");
    row("=MEDIAN(1,2,3,4,5)", "3");
    row("=MODE(A1:A8)", "60");
    row("=MODE(J1:J3)", "#N/A");
    // Equal numbers share the better rank; the next comes after both.
    row("=RANK(A2,A1:A8)", "4");
    row("=RANK(A4,A1:A8)", "4");
    row("=RANK(A6,A1:A8)", "3");
    row("=RANK(A2,A1:A8,1)", "2");
    row("=RANK(99,A1:A8)", "#N/A");
    row("=RANK(60,60)", "#VALUE!");
    row("=STDEV(A1:A8)", "17.877359984069237");
    row("=STDEVP(A1:A8)", "16.319722219858196");
    row("=VAR(A1:A8)", "319.6");
    row("=VARP(A1:A8)", "266.3333333333333");
    row("=STDEV(5)", "#DIV/0!");
}

void TestSimFunctions::logicalAndInformation_data()
{
    columns();
    row("=AND(A1>60,A3>90)", "TRUE");
    row("=AND(A1>60,A2>60)", "FALSE");
    // In references text is skipped; nothing left to judge is #VALUE!.
    row("=AND(A7:A8)", "TRUE");
    row("=AND(B1:B2)", "#VALUE!");
    row("=AND(\"x\")", "#VALUE!");
    row("=AND(I1,TRUE)", "#DIV/0!");
    row("=OR(A1<60,A5<60)", "TRUE");
    row("=OR(0,FALSE)", "FALSE");
    row("=NOT(A1>60)", "FALSE");
    row("=NOT(0)", "TRUE");
    row("=TRUE()", "TRUE");
    row("=FALSE()", "FALSE");
    row("=IF(A1>=60,\"及格\",\"不及格\")", "\"及格\"");
    row("=IF(A5>=90,\"优\",IF(A5>=60,\"及格\",\"不及格\"))", "\"不及格\"");
    row("=IF(A5>=60,\"及格\")", "FALSE");
    row("=IF(\"x\",1,2)", "#VALUE!");
    row("=IF(TRUE,1,1/0)", "1");
    row("=ISBLANK(I2)", "TRUE");
    row("=ISBLANK(I3)", "FALSE");
    row("=ISERROR(I1)", "TRUE");
    row("=ISERROR(VLOOKUP(\"无\",F1:G4,2,FALSE))", "TRUE");
    row("=ISNA(VLOOKUP(\"无\",F1:G4,2,FALSE))", "TRUE");
    row("=ISNA(I1)", "FALSE");
    row("=ISLOGICAL(A8)", "TRUE");
    row("=ISNUMBER(A1)", "TRUE");
    row("=ISNUMBER(B8)", "FALSE");
    row("=ISTEXT(B8)", "TRUE");
    row("=ISTEXT(I2)", "FALSE");
}

void TestSimFunctions::text_data()
{
    columns();
    row("=CONCATENATE(F1,\"的成绩是\",A1)", "\"张三的成绩是85\"");
    row("=CONCATENATE(A8,1/4)", "\"TRUE0.25\"");
    row("=EXACT(\"Word\",\"word\")", "FALSE");
    row("=EXACT(\"word\",\"word\")", "TRUE");
    row("=FIND(\"M\",\"Miriam McGovern\")", "1");
    row("=FIND(\"m\",\"Miriam McGovern\")", "6");
    row("=FIND(\"M\",\"Miriam McGovern\",3)", "8");
    row("=FIND(\"z\",\"abc\")", "#VALUE!");
    row("=FIND(\"a\",\"abc\",0)", "#VALUE!");
    row("=SEARCH(\"m\",\"Miriam McGovern\")", "1");
    row("=SEARCH(\"g?v\",\"Miriam McGovern\")", "10");
    row("=SEARCH(\"~*\",H4)", "4");
    row("=SEARCH(\"c*f\",H4,2)", "3");
    // Many stars that cannot match end quickly, not after trying every split.
    row("=SEARCH(\"*a*a*a*a*a*a*a*a*b\",REPT(\"a\",300))", "#VALUE!");
    row("=LEFT(\"Sale Price\",4)", "\"Sale\"");
    row("=LEFT(F1)", "\"张\"");
    row("=LEFT(F1,-1)", "#VALUE!");
    row("=LEFT(F1,10)", "\"张三\"");
    row("=RIGHT(\"Stock Number\")", "\"r\"");
    row("=RIGHT(G1,2)", "\"01\"");
    row("=LEN(F1)", "2");
    row("=LEN(H3)", "17");
    row("=LEN(1/3)", "17");
    row("=LOWER(\"E. E. Cummings\")", "\"e. e. cummings\"");
    row("=UPPER(\"total\")", "\"TOTAL\"");
    row("=PROPER(\"this is a TITLE\")", "\"This Is A Title\"");
    row("=PROPER(\"76BudGet\")", "\"76Budget\"");
    row("=MID(\"Fluid Flow\",7,20)", "\"Flow\"");
    row("=MID(\"Fluid Flow\",20,5)", "\"\"");
    row("=MID(\"Fluid Flow\",0,5)", "#VALUE!");
    row("=REPLACE(\"abcdefghijk\",6,5,\"*\")", "\"abcde*k\"");
    row("=REPLACE(\"2009\",3,2,\"10\")", "\"2010\"");
    row("=REPT(\"*-\",3)", "\"*-*-*-\"");
    row("=REPT(\"x\",-1)", "#VALUE!");
    // Documented examples of RMB: a minus before ¥ for negatives.
    row("=RMB(456.789,2)", "\"¥456.79\"");
    row("=RMB(456.789,-2)", "\"¥500\"");
    row("=RMB(-456.789,-2)", "\"-¥500\"");
    row("=RMB(-0.456,4)", "\"-¥0.4560\"");
    row("=RMB(77.888)", "\"¥77.89\"");
    row("=RMB(1234567.891)", "\"¥1,234,567.89\"");
    row("=SUBSTITUTE(\"Sales Data\",\"Sales\",\"Cost\")", "\"Cost Data\"");
    row("=SUBSTITUTE(\"Quarter 1, 2008\",\"1\",\"2\",1)", "\"Quarter 2, 2008\"");
    row("=SUBSTITUTE(\"Quarter 1, 2011\",\"1\",\"2\",3)", "\"Quarter 1, 2012\"");
    row("=SUBSTITUTE(\"abc\",\"B\",\"x\")", "\"abc\"");
    row("=TRIM(H3)", "\"Hello World\"");
    row("=TEXT(2.715,\"¥0.00\")", "\"¥2.72\"");
    row("=\"日期: \"&TEXT(H1,\"yyyy年m月d日\")", "\"日期: 2003年5月1日\"");
    row("=TEXT(0.285,\"0.0%\")", "\"28.5%\"");
    row("=TEXT(\"1234.5\",\"#,##0.00\")", "\"1,234.50\"");
    row("=TEXT(I1,\"0\")", "#DIV/0!");
    row("=VALUE(\"$1,000\")", "#VALUE!");
    row("=VALUE(\"1,000\")", "1000");
    row("=VALUE(\"15%\")", "0.15");
    row("=VALUE(\"2003-5-1\")", "37742");
    row("=VALUE(\"16:48:00\")-VALUE(\"12:00:00\")", "0.2");
    row("=VALUE(\"abc\")", "#VALUE!");
    row("=\"2003-5-1\"+1", "37743");
}

void TestSimFunctions::dateTime_data()
{
    columns();
    row("=DATE(2003,5,1)", "37742");
    // Months and days out of range move the date; years below 1900 count from it.
    row("=DATE(2003,14,1)", "38018");
    row("=DATE(2003,3,0)", "37680");
    row("=DATE(2004,1,-1)", "37985");
    row("=DATE(103,1,1)", "37622");
    row("=DATE(10000,1,1)", "#NUM!");
    // The sheet's 1900-2-29 is serial 60.
    row("=DATE(1900,2,28)", "59");
    row("=DATE(1900,2,29)", "60");
    row("=DATE(1900,3,1)", "61");
    row("=DAY(60)", "29");
    row("=MONTH(60)", "2");
    row("=DAY(61)", "1");
    row("=YEAR(40000)", "2009");
    row("=MONTH(40000)", "7");
    row("=DAY(40000)", "6");
    row("=YEAR(H1)", "2003");
    row("=YEAR(\"2003-5-1\")", "2003");
    row("=YEAR(-1)", "#NUM!");
    row("=DATEVALUE(\"2003-5-1\")", "37742");
    row("=DATEVALUE(\"2003年5月1日\")", "37742");
    row("=DATEVALUE(\"2003/5/1\")", "37742");
    row("=DATEVALUE(\"明天\")", "#VALUE!");
    row("=DATEVALUE(37742)", "#VALUE!");
    row("=WEEKDAY(H1)", "5");
    row("=WEEKDAY(H1,2)", "4");
    row("=WEEKDAY(H1,3)", "3");
    row("=WEEKDAY(H1,4)", "#NUM!");
    row("=WEEKDAY(1)", "1");
    row("=TIME(13,30,15)", "0.5626736111111111");
    row("=TIME(25,0,0)", "0.041666666666666664");
    row("=TIME(0,-1,0)", "#NUM!");
    row("=HOUR(H2)", "13");
    row("=MINUTE(H2)", "30");
    row("=SECOND(\"13:30:15\")", "15");
    row("=HOUR(0.99999999)", "0");
    // 30-day months; the US way moves a start on the 31st or the end of February.
    row("=DAYS360(\"2008-1-30\",\"2008-2-1\")", "1");
    row("=DAYS360(\"2008-1-1\",\"2008-12-31\")", "360");
    row("=DAYS360(\"2008-1-31\",\"2008-3-31\")", "60");
    row("=DAYS360(\"2007-2-28\",\"2007-3-31\")", "30");
    row("=DAYS360(\"2007-2-28\",\"2007-3-31\",TRUE)", "32");
    row("=DAYS360(\"2008-1-30\",\"2008-3-31\")", "60");
    row("=DAYS360(\"2008-1-15\",\"2008-3-31\")", "76");
    row("=DAYS360(\"2008-1-15\",\"2008-3-31\",TRUE)", "75");
}

void TestSimFunctions::lookup_data()
{
    columns();
    row("=VLOOKUP(\"王五\",F1:G4,2,FALSE)", "1003");
    row("=VLOOKUP(\"王*\",F1:G4,2,0)", "1003");
    row("=VLOOKUP(\"钱七\",F1:G4,2,FALSE)", "#N/A");
    // Approximate: the largest key not above the value, on sorted keys.
    row("=VLOOKUP(85,D1:E5,2)", "\"良好\"");
    row("=VLOOKUP(90,D1:E5,2,TRUE)", "\"优秀\"");
    row("=VLOOKUP(100,D1:E5,2)", "\"优秀\"");
    row("=VLOOKUP(-1,D1:E5,2)", "#N/A");
    row("=VLOOKUP(85,D1:E5,3)", "#REF!");
    row("=VLOOKUP(85,D1:E5,0)", "#VALUE!");
    row("=VLOOKUP(85,5,1)", "#VALUE!");
    row("=VLOOKUP(I1,D1:E5,2)", "#DIV/0!");
    row("=HLOOKUP(20,K1:M2,2,FALSE)", "\"乙\"");
    row("=HLOOKUP(25,K1:M2,2)", "\"乙\"");
    row("=HLOOKUP(5,K1:M2,2)", "#N/A");
    row("=MATCH(70,D1:D5,0)", "3");
    row("=MATCH(75,D1:D5)", "3");
    row("=MATCH(75,D1:D5,0)", "#N/A");
    row("=MATCH(\"李四\",F1:F4,0)", "2");
    row("=MATCH(20,K1:M1,0)", "2");
    row("=MATCH(70,D1:E5,0)", "#N/A");
    row("=LOOKUP(85,D1:D5,E1:E5)", "\"良好\"");
    row("=LOOKUP(85,D1:E5)", "\"良好\"");
    row("=LOOKUP(25,K1:M2)", "\"乙\"");
    row("=LOOKUP(-5,D1:D5,E1:E5)", "#N/A");
    row("=INDEX(F1:G4,3,2)", "1003");
    row("=INDEX(F1:F4,2)", "\"李四\"");
    row("=INDEX(K1:M1,2)", "20");
    row("=INDEX(F1:G4,5,1)", "#REF!");
    row("=INDEX(F1:G4,0,2)", "#VALUE!");
    row("=INDEX(F1:F4,0,0)", "#VALUE!");
    row("=INDEX(F2:G2,0,2)", "1002");
    row("=CHOOSE(2,\"一\",\"二\",\"三\")", "\"二\"");
    row("=CHOOSE(3.7,\"一\",\"二\",\"三\")", "\"三\"");
    row("=CHOOSE(4,\"一\",\"二\",\"三\")", "#VALUE!");
    row("=ROW(C10)", "10");
    row("=COLUMN(C10:E12)", "3");
    row("=ROWS(C10:E12)", "3");
    row("=COLUMNS(C10:E12)", "3");
    row("=ROWS(A1)", "1");
}

void TestSimFunctions::financial_data()
{
    columns();
    row("=PMT(8%/12,10,10000)", "-1037.032089359152");
    row("=PMT(8%/12,10,10000,0,1)", "-1030.1643271779658");
    row("=PMT(6%/12,18*12,0,50000)", "-129.08116086799055");
    row("=PMT(0,10,1000)", "-100");
    row("=PMT(5%,0,1000)", "#NUM!");
    row("=FV(6%/12,10,-200,-500,1)", "2581.403374060179");
    row("=FV(12%/12,12,-1000)", "12682.50301319697");
    row("=PV(8%/12,12*20,500)", "-59777.145851188034");
    row("=NPV(10%,-10000,3000,4200,6800)", "1188.4434123352216");
    row("=NPV(-1,1)", "#DIV/0!");
    row("=IPMT(10%/12,1,36,8000)", "-66.66666666666667");
    row("=IPMT(10%/12,3,36,8000)", "-63.462189566454704");
    row("=IPMT(10%/12,37,36,8000)", "#NUM!");
    row("=PPMT(10%/12,1,36,8000)", "-191.47083088403343");
    row("=PPMT(10%/12,3,36,8000)", "-194.67530798424542");
    row("=IPMT(10%/12,1,36,8000,0,1)", "0");
    row("=RATE(4*12,-200,8000)", "0.00770147248820204");
    // Payments that cannot settle the loan at any rate.
    row("=RATE(10,100,1000)", "#NUM!");
    row("=SLN(30000,7500,10)", "2250");
    row("=SLN(30000,7500,0)", "#DIV/0!");
}

// The first rows are the documented examples; the others' numbers come from
// tests/unit/test_sim_database.py.
void TestSimFunctions::database_data()
{
    columns();
    row("=DCOUNT(A5:E11,\"Age\",A1:F2)", "1");
    row("=DCOUNTA(A5:E11,\"Profit\",A1:F2)", "1");
    row("=DMAX(A5:E11,\"Profit\",A1:A3)", "105");
    row("=DMIN(A5:E11,\"Profit\",A1:B2)", "75");
    row("=DSUM(A5:E11,\"Profit\",A1:A2)", "225");
    row("=DSUM(A5:E11,\"Profit\",A1:F2)", "75");
    row("=DPRODUCT(A5:E11,\"Yield\",A1:F2)", "10");
    row("=DAVERAGE(A5:E11,\"Yield\",A1:B2)", "12");
    row("=DAVERAGE(A5:E11,3,A5:E11)", "13");
    row("=DGET(A5:E11,\"Yield\",A1:A3)", "#NUM!");
    // Labels ignore case; text without an operator takes what begins with it.
    row("=DSUM(A5:E11,\"profit\",H1:H2)", "172.8");
    row("=DGET(A5:E11,\"Age\",K1:K2)", "14");
    // One criterion per row: any row may hold.
    row("=DCOUNT(A5:E11,\"Height\",K1:L3)", "3");
    row("=DSUM(A5:E11,4,K1:L3)", "33");
    // A condition under a label the list lacks matches nothing; its row alone.
    row("=DCOUNTA(A5:E11,\"Tree\",H4:I5)", "0");
    row("=DCOUNTA(A5:E11,\"Tree\",H4:H5)", "2");
    row("=DGET(A5:E11,\"Tree\",H4:I5)", "#VALUE!");
    row("=DAVERAGE(A5:E11,\"Yield\",H4:I5)", "#DIV/0!");
    row("=DMAX(A5:E11,\"Yield\",H4:I5)", "0");
    // A field that is no label or column of the list.
    row("=DSUM(A5:E11,\"Weight\",A1:A2)", "#VALUE!");
    row("=DSUM(A5:E11,6,A1:A2)", "#VALUE!");
    row("=DSUM(A5:E11,0,A1:A2)", "#VALUE!");
    // A criteria range without conditions takes every record.
    row("=DSUM(A5:E11,\"Yield\",C1:C2)", "57");
}

// Whole columns and rows, and INDEX/CHOOSE where a reference is wanted.
void TestSimFunctions::references_data()
{
    columns();
    row("=SUM(C:C)", "3600");
    row("=SUM($C:$C)", "3600");
    row("=SUM(J:L)", "36");
    row("=SUM(L:J)", "36");
    row("=SUM(2:2)", "1324.5625");
    row("=SUM(1:1)", "#DIV/0!");
    row("=SUM($2:$3)", "2792.5625");
    row("=ROWS(A:A)", "65536");
    row("=COLUMNS(1:3)", "256");
    row("=ROWS(2:5)", "4");
    row("=COUNTIF(B:B,\"销售部\")", "3");
    row("=COUNTBLANK(J:J)", "65533");
    row("=SUMIF(B:B,\"财务部\",C:C)", "800");
    row("=VLOOKUP(75,D:E,2)", "\"中等\"");
    row("=MATCH(1003,G:G,0)", "3");
    row("=MATCH(5,J:J)", "3");
    row("=HLOOKUP(1002,2:3,2,FALSE)", "1003");
    row("=SUM(A:A 2:2)", "60");
    row("=C:C", "#VALUE!");
    // INDEX and CHOOSE give cells where a reference is wanted.
    row("=SUM(INDEX(A1:C3,0,3))", "600");
    row("=SUM(INDEX(A1:C3,2,0))", "260");
    row("=SUM(INDEX(C1:C8,2):C4)", "900");
    row("=SUM(C1:INDEX(C:C,3))", "600");
    row("=SUM(INDEX(C:C,2):INDEX(C:C,4))", "900");
    row("=SUM(CHOOSE(2,A1:A3,C1:C3))", "600");
    row("=ROWS(INDEX(A:C,0,2))", "65536");
    row("=COUNTIF(INDEX(B1:B8,1):B5,\"销售部\")", "3");
    row("=INDEX(A1:C3,0,3)", "#VALUE!");
    row("=SUM(INDEX(C1:C8,9):C1)", "#REF!");
    row("=SUM(CHOOSE(3,A1:A3,C1:C3))", "#VALUE!");
    row("=INDEX(C1:C8,3)*2", "600");
}

void TestSimFunctions::malformedLinesAreRefused_data()
{
    QTest::addColumn<QString>("formula");
    for (const char *text : {"A:1", "1:A", "SUM(A:)", "0:1", "1:65537", "SUM(A1:)", "SUM(5:B)"})
        QTest::newRow(text) << QString::fromLatin1(text);
}

void TestSimFunctions::malformedLinesAreRefused()
{
    QFETCH(QString, formula);
    QVERIFY2(!parseFormula(formula).root, qPrintable(formula));
}

// Sheet2!A:A reaches the other sheet; typed in lower case the columns are
// shown upper case as other references are.
void TestSimFunctions::wholeColumnsOnOtherSheetsAndTyped()
{
    Workbook book;
    book = Workbook(book);
    QVERIFY(book.sheetCount() >= 2);
    Sheet &one = book.sheet(0).cells;
    Sheet &two = book.sheet(1).cells;
    two.setInput(at("B3"), QStringLiteral("7"));
    two.setInput(at("B900"), QStringLiteral("5"));
    one.setInput(at("A1"), QStringLiteral("=SUM(Sheet2!B:B)"));
    one.setInput(at("A2"), QStringLiteral("=SUM(Sheet2!3:3)"));
    one.setInput(at("A3"), QStringLiteral("=SUM('Sheet2'!$A:$B)"));
    QCOMPARE(one.value(at("A1")), Value::number(12));
    QCOMPARE(one.value(at("A2")), Value::number(7));
    QCOMPARE(one.value(at("A3")), Value::number(12));
    QCOMPARE(completeFormula(QStringLiteral("=sum(a:b)")), QStringLiteral("=SUM(A:B)"));
    QCOMPARE(completeFormula(QStringLiteral("=sum($c:$c,2:3")), QStringLiteral("=SUM($C:$C,2:3)"));
}

void TestSimFunctions::wrongArgumentCountIsRefused_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("too few") << QStringLiteral("=ROUND(A1)");
    QTest::newRow("too many") << QStringLiteral("=IF(A1>1,1,2,3)");
    QTest::newRow("arguments to one without") << QStringLiteral("=TODAY(1)");
    QTest::newRow("nested") << QStringLiteral("=SUM(VLOOKUP(A1,B1:C2))");
    QTest::newRow("more than thirty") << QStringLiteral("=SUM(1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31)");
}

// Typed in, the entry is refused with the message candidates know and the cell keeps what it had.
void TestSimFunctions::wrongArgumentCountIsRefused()
{
    QFETCH(QString, entry);
    Editor editor;
    editor.reset(Workbook());
    QVERIFY(editor.run(QStringLiteral("enter D1 7")));
    QString error;
    QVERIFY(!editor.run(QStringLiteral("enter D1 ") + entry, &error));
    QCOMPARE(error, QStringLiteral("您键入的公式中包含错误。"));
    QCOMPARE(editor.book().current().cells.input(at("D1")), QStringLiteral("7"));
}

// ROW() and COLUMN() are of the cell the formula is in, also when another cell asks for it.
void TestSimFunctions::rowAndColumnOfTheOwnCell()
{
    Sheet sheet;
    QVERIFY(sheet.setInput(at("C5"), QStringLiteral("=ROW()*100+COLUMN()")));
    QVERIFY(sheet.setInput(at("A1"), QStringLiteral("=C5+ROW()")));
    QCOMPARE(describe(sheet.value(at("A1"))), QStringLiteral("504"));
    QCOMPARE(describe(sheet.value(at("C5"))), QStringLiteral("503"));
}

// TODAY, NOW and RAND, and what reads them, take new values after any entry.
void TestSimFunctions::volatileCellsFollowEveryEntry()
{
    setSheetNow(QDateTime(QDate(2003, 5, 1), QTime(13, 30)));
    Editor editor;
    editor.reset(Workbook());
    QVERIFY(editor.run(QStringLiteral("enter A1 =TODAY()")));
    QVERIFY(editor.run(QStringLiteral("enter A2 =A1+1")));
    QVERIFY(editor.run(QStringLiteral("enter A3 =NOW()-TODAY()")));
    QVERIFY(editor.run(QStringLiteral("enter A4 =RAND()")));
    const Sheet *cells = &editor.book().current().cells;
    QCOMPARE(describe(cells->value(at("A2"))), QStringLiteral("37743"));
    QCOMPARE(describe(cells->value(at("A3"))), QStringLiteral("0.5625"));
    const double first = cells->value(at("A4")).toDouble();
    QVERIFY(first >= 0 && first < 1);
    QCOMPARE(cells->value(at("A4")).toDouble(), first); // the same until the next change

    setSheetNow(QDateTime(QDate(2003, 5, 2), QTime(6, 0)));
    bool changed = false;
    for (int i = 0; i < 5 && !changed; ++i) { // RAND may repeat a value, not five times
        QVERIFY(editor.run(QStringLiteral("enter B1 %1").arg(i)));
        cells = &editor.book().current().cells;
        changed = cells->value(at("A4")).toDouble() != first;
    }
    QVERIFY(changed);
    QCOMPARE(describe(cells->value(at("A2"))), QStringLiteral("37744"));
    QCOMPARE(describe(cells->value(at("A3"))), QStringLiteral("0.25"));
    setSheetNow(QDateTime());
}

// Every function 插入函数 offers computes (none of them is #NAME?), and its
// syntax line names it with as many arguments as it takes.
void TestSimFunctions::everyCatalogueRowIsEvaluated()
{
    for (const FunctionInfo &f : functionCatalogue()) {
        QStringList arguments;
        for (int i = 0; i < f.minArgs; ++i)
            arguments << QStringLiteral("1");
        Sheet sheet;
        QVERIFY(sheet.setInput(at("A1"), QStringLiteral("=%1(%2)").arg(QLatin1String(f.name), arguments.join(u','))));
        QVERIFY2(sheet.formulaError(at("A1")).isEmpty(), f.name);
        const Value v = sheet.value(at("A1"));
        QVERIFY2(!(v.isError() && v.errorCode() == ErrorCode::Name), f.name);
        QVERIFY2(QString::fromUtf8(f.syntax).startsWith(QLatin1String(f.name) + u'('), f.name);
    }
}

QTEST_GUILESS_MAIN(TestSimFunctions)
#include "test_sim_functions.moc"
