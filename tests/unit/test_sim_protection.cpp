// 工具→保护 as the workbook's rules: which steps a protected sheet or
// workbook refuses (and that a refused step leaves everything as it was),
// the facts protection leaves, passwords, and 允许用户编辑区域.
#include "Protection.h"
#include "SimSteps.h"
#include "Workbook.h"

#include <QTest>

using namespace velmora::formula;

namespace {

using velmora::test::must;

// A1:A3 locked entries (C3 a formula), B1:B3 unlocked, an edit range 输入区 on
// D1:D2 without password and 密区 on E1 with one.
Editor sheetWithEntries()
{
    Editor e;
    for (const char *step : {"enter A1 30", "enter A2 10", "enter A3 20", "enter B1 1", "format B1:B3 locked=0",
                             "enter C3 =SUM(A1:A3)", "insertsheet 二月 2", "activate Sheet1", "enter C1 =二月!A1",
                             "editrange 输入区 D1:D2", "editrange 密区 E1 password=k9"})
        must(e, QString::fromUtf8(step));
    return e;
}

} // namespace

class TestSimProtection : public QObject {
    Q_OBJECT

private slots:
    void protectedSheetRefuses_data();
    void protectedSheetRefuses();
    void protectedStructureRefuses_data();
    void protectedStructureRefuses();
    void factsOfProtection_data();
    void factsOfProtection();
    void passwordsMustMatch();
    void editRangeWithPasswordOpensOnce();
    void hiddenFormulaOnlyWhileProtected();
    void optionsAreFactsAndOutlastUndo();
    void optionValuesAreChecked_data();
    void optionValuesAreChecked();
    void fillHandleGoesOnThroughOwnLists();
};

void TestSimProtection::protectedSheetRefuses_data()
{
    QTest::addColumn<QString>("protect");
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("refused");
    const QString plain = QStringLiteral("protect");
    auto allow = [](const char *keys) { return QStringLiteral("protect allow=select-locked,select-unlocked,") + QLatin1String(keys); };
    // Entries
    QTest::newRow("locked entry") << plain << "enter A1 5" << true;
    QTest::newRow("unlocked entry") << plain << "enter B2 5" << false;
    QTest::newRow("unlocked entry bringing its format") << plain << "enter B2 15%" << false;
    QTest::newRow("clearing locked") << plain << "clear A1:B1" << true;
    QTest::newRow("clearing unlocked") << plain << "clear B1:B3" << false;
    QTest::newRow("copy onto locked") << plain << "copy B1 A2" << true;
    QTest::newRow("copy onto unlocked") << plain << "copy A1 B2 values" << false;
    QTest::newRow("fill into locked") << plain << "fill A1 A1:A6" << true;
    QTest::newRow("replace reaching locked") << plain << "replace 30 31" << true;
    QTest::newRow("locked, contents not protected") << "protect contents=0" << "enter A1 5" << false;
    QTest::newRow("edit range without password") << plain << "enter D2 7" << false;
    QTest::newRow("edit range with password") << plain << "enter E1 7" << true;
    // Formats, rows, columns: only where the list allows them
    QTest::newRow("format") << plain << "format B1 bold=1" << true;
    QTest::newRow("format allowed") << allow("format-cells") << "format A1 bold=1" << false;
    QTest::newRow("unlocking a cell") << plain << "format A1 locked=0" << true;
    QTest::newRow("merge") << plain << "merge B1:B2" << true;
    QTest::newRow("row height") << plain << "rowheight 2 30" << true;
    QTest::newRow("row height allowed") << allow("format-rows") << "rowheight 2 30" << false;
    QTest::newRow("hide column") << plain << "hidecols B" << true;
    QTest::newRow("hide column allowed") << allow("format-columns") << "hidecols B" << false;
    QTest::newRow("insert rows") << plain << "insertrows 2" << true;
    QTest::newRow("insert rows allowed") << allow("insert-rows") << "insertrows 2" << false;
    QTest::newRow("insert columns, rows allowed") << allow("insert-rows") << "insertcols B" << true;
    QTest::newRow("delete rows with locked entries") << allow("delete-rows") << "deleterows 2" << true;
    QTest::newRow("delete empty rows allowed") << allow("delete-rows") << "deleterows 8:9" << false;
    QTest::newRow("delete empty rows") << plain << "deleterows 8:9" << true;
    QTest::newRow("sort") << plain << "sort B1:B3 header=0 B:desc" << true;
    QTest::newRow("sort allowed, unlocked cells") << allow("sort") << "sort B1:B3 header=0 B:desc" << false;
    QTest::newRow("sort allowed, locked cells") << allow("sort") << "sort A1:A3 header=0 A:desc" << true;
    QTest::newRow("comment") << plain << "comment B1 看这里" << true;
    QTest::newRow("comment, objects allowed") << allow("objects") << "comment B1 看这里" << false;
    QTest::newRow("conditional format") << allow("format-cells") << "condformat B1:B3 > 1 bold=1" << true;
    QTest::newRow("auto filter on") << allow("autofilter") << "autofilter A1:B3" << true;
    QTest::newRow("new edit range") << plain << "editrange 新区 F1:F3" << true;
    // 数据透视表: reading the protected list is free, placing a report on it is not
    QTest::newRow("pivot of the list on a new sheet") << plain << "pivot A1:B3 row=A data=B func=sum" << false;
    QTest::newRow("pivot of the list on another sheet") << plain << "pivot A1:B3 row=A data=B at=二月!D2" << false;
    QTest::newRow("pivot onto the protected sheet") << plain << "pivot A1:B3 row=A data=B at=H2" << true;
    QTest::newRow("pivot onto it, pivot allowed, locked cells") << allow("pivot") << "pivot A1:B3 row=A data=B at=H2" << true;
    // What only the window shows, and other sheets
    QTest::newRow("select") << plain << "select A1:A3" << false;
    QTest::newRow("zoom") << plain << "zoom 75" << false;
    QTest::newRow("freeze") << plain << "freeze B2" << false;
    QTest::newRow("page setup") << plain << "page orientation=landscape" << false;
    QTest::newRow("renaming a sheet its formulas name") << plain << "renamesheet 二月 三月" << false;
    QTest::newRow("deleting a sheet its formulas name") << plain << "deletesheet 二月" << false;
}

void TestSimProtection::protectedSheetRefuses()
{
    QFETCH(QString, protect);
    QFETCH(QString, step);
    QFETCH(bool, refused);
    Editor e = sheetWithEntries();
    must(e, protect);
    const QMap<QString, QString> before = e.book().facts();
    QString error;
    QCOMPARE(!e.run(step, &error), refused);
    if (refused) {
        QCOMPARE(error, lockedCellMessage());
        QCOMPARE(e.book().facts(), before); // nothing of it stays
    }
    // Unprotected, every one of them may be done.
    Editor open = sheetWithEntries();
    QVERIFY2(open.run(step, &error), qPrintable(error));
}

void TestSimProtection::protectedStructureRefuses_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("refused");
    QTest::newRow("insert sheet") << "insertsheet 新表" << true;
    QTest::newRow("delete sheet") << "deletesheet 二月" << true;
    QTest::newRow("rename sheet") << "renamesheet 二月 三月" << true;
    QTest::newRow("move sheet") << "movesheet 二月 1" << true;
    QTest::newRow("copy sheet") << "copysheet 二月 二月副本 3" << true;
    QTest::newRow("hide sheet") << "hidesheet 二月" << true;
    QTest::newRow("tab colour") << "tabcolor 二月 #ff0000" << true;
    QTest::newRow("chart as a new sheet") << "chart A1:A3 type=column sheet=1" << true;
    QTest::newRow("pivot on a new sheet") << "pivot A1:B3 row=A data=B func=sum" << true;
    QTest::newRow("entries") << "enter A1 5" << false;
    QTest::newRow("formats") << "format A1 bold=1" << false;
    QTest::newRow("another sheet shown") << "activate 二月" << false;
}

void TestSimProtection::protectedStructureRefuses()
{
    QFETCH(QString, step);
    QFETCH(bool, refused);
    Editor e = sheetWithEntries();
    must(e, QStringLiteral("protectbook password=s1"));
    QString error;
    QCOMPARE(!e.run(step, &error), refused);
    if (refused)
        QCOMPARE(error, structureProtectedMessage());
    // 窗口 alone leaves the sheets free; taking the protection off frees them too.
    Editor windows = sheetWithEntries();
    must(windows, QStringLiteral("protectbook structure=0 windows=1"));
    QVERIFY2(windows.run(step, &error), qPrintable(error));
    Editor off = sheetWithEntries();
    must(off, QStringLiteral("protectbook password=s1"));
    must(off, QStringLiteral("unprotectbook s1"));
    QVERIFY2(off.run(step, &error), qPrintable(error));
}

void TestSimProtection::factsOfProtection_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("sheet, as the dialog opens") << "protect" << "protect 1" << "1";
    QTest::newRow("sheet with password") << "protect password=abc" << "protect 1" << "password=abc";
    QTest::newRow("allowed items in the list's order")
        << "protect allow=sort,select-unlocked,select-locked,format-cells password=x" << "protect 1"
        << "allow=select-locked,select-unlocked,format-cells,sort;password=x";
    QTest::newRow("locked cells not selectable") << "protect allow=select-unlocked" << "protect 1" << "allow=select-unlocked";
    QTest::newRow("contents left out") << "protect contents=0" << "protect 1" << "contents=0";
    QTest::newRow("workbook structure") << "protectbook" << "protect book" << "structure=1";
    QTest::newRow("workbook both with password") << "protectbook windows=1 password=9" << "protect book" << "password=9;structure=1;windows=1";
    QTest::newRow("edit range") << "editrange 区域1 b2:c4 password=p" << "editrange 1 区域1" << "range=B2:C4;password=p";
    QTest::newRow("edit range renamed") << "editrange 甲 A1:A2 was=输入区" << "editrange 1 甲" << "range=A1:A2";
}

void TestSimProtection::factsOfProtection()
{
    QFETCH(QString, step);
    QFETCH(QString, key);
    QFETCH(QString, value);
    Editor e;
    must(e, QStringLiteral("editrange 输入区 D1:D2"));
    must(e, step);
    QCOMPARE(e.book().facts().value(key), value);
    QVERIFY(e.undo());
    QVERIFY(!e.book().facts().contains(key));
}

void TestSimProtection::passwordsMustMatch()
{
    Editor e = sheetWithEntries();
    must(e, QStringLiteral("protect password=Abc"));
    must(e, QStringLiteral("protectbook password=Abc"));
    for (const char *wrong : {"unprotect", "unprotect abc", "unprotect Abcd"}) {
        QString error;
        QVERIFY(!e.run(QLatin1String(wrong), &error));
        QCOMPARE(error, wrongPasswordMessage());
    }
    QString error;
    QVERIFY(!e.run(QStringLiteral("unprotectbook abc"), &error));
    QCOMPARE(error, wrongPasswordMessage());
    QVERIFY(e.book().current().protection.on);
    QVERIFY(e.book().bookProtection().on());
    must(e, QStringLiteral("unprotect Abc"));
    must(e, QStringLiteral("unprotectbook Abc"));
    const QMap<QString, QString> facts = e.book().facts();
    QVERIFY(!facts.contains(QStringLiteral("protect 1")));
    QVERIFY(!facts.contains(QStringLiteral("protect book")));
    must(e, QStringLiteral("enter A1 5"));
    // Protecting what is protected, or taking off what is not, changes nothing.
    QVERIFY(!e.run(QStringLiteral("unprotect"), &error));
    must(e, QStringLiteral("protect"));
    QVERIFY(!e.run(QStringLiteral("protect password=x"), &error));
    QCOMPARE(e.book().facts().value(QStringLiteral("protect 1")), QStringLiteral("1"));
}

void TestSimProtection::editRangeWithPasswordOpensOnce()
{
    Editor e = sheetWithEntries();
    must(e, QStringLiteral("protect"));
    QVERIFY(cellLocked(e.book().current(), CellRef{0, 4}));
    QCOMPARE(closedEditRange(e.book().current(), CellRef{0, 4}), QStringLiteral("密区"));
    QString error;
    QVERIFY(!e.run(QStringLiteral("unlockrange 密区 k8"), &error));
    QCOMPARE(error, wrongPasswordMessage());
    must(e, QStringLiteral("unlockrange 密区 k9"));
    QVERIFY(closedEditRange(e.book().current(), CellRef{0, 4}).isEmpty());
    must(e, QStringLiteral("enter E1 7"));
    // Protected again, the range is closed again.
    must(e, QStringLiteral("unprotect"));
    must(e, QStringLiteral("protect"));
    QVERIFY(!e.run(QStringLiteral("enter E1 8"), &error));
}

void TestSimProtection::hiddenFormulaOnlyWhileProtected()
{
    Editor e = sheetWithEntries();
    must(e, QStringLiteral("format C3 hidden=1"));
    const CellRef c3{2, 2};
    QVERIFY(!formulaHidden(e.book().current(), c3));
    must(e, QStringLiteral("protect"));
    QVERIFY(formulaHidden(e.book().current(), c3));
    QVERIFY(!formulaHidden(e.book().current(), CellRef{0, 2})); // C1 not hidden
    must(e, QStringLiteral("unprotect"));
    must(e, QStringLiteral("protect contents=0"));
    QVERIFY(!formulaHidden(e.book().current(), c3));
}

void TestSimProtection::optionsAreFactsAndOutlastUndo()
{
    Editor e;
    must(e, QStringLiteral("enter A1 1"));
    must(e, QStringLiteral("option gridlines 0"));
    must(e, QStringLiteral("option username 张 三"));
    must(e, QStringLiteral("option sheets 5"));
    must(e, QStringLiteral("option lists 甲组,乙组,丙组"));
    must(e, QStringLiteral("option zeros 1")); // the default: no fact
    const QMap<QString, QString> facts = e.book().facts();
    QCOMPARE(facts.value(QStringLiteral("option gridlines")), QStringLiteral("0"));
    QCOMPARE(facts.value(QStringLiteral("option username")), QStringLiteral("张 三"));
    QCOMPARE(facts.value(QStringLiteral("option sheets")), QStringLiteral("5"));
    QVERIFY(!facts.contains(QStringLiteral("option zeros")));
    QCOMPARE(e.book().options().lists().back(), QStringList({QStringLiteral("甲组"), QStringLiteral("乙组"), QStringLiteral("丙组")}));
    // Undoing the entry does not take the options back.
    QVERIFY(e.undo());
    QCOMPARE(e.book().facts().value(QStringLiteral("option gridlines")), QStringLiteral("0"));
    QVERIFY(e.redo());
    QCOMPARE(e.book().facts().value(QStringLiteral("option sheets")), QStringLiteral("5"));
}

void TestSimProtection::optionValuesAreChecked_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("unknown option") << "option colours 1";
    QTest::newRow("not a switch") << "option gridlines yes";
    QTest::newRow("too many sheets") << "option sheets 256";
    QTest::newRow("no sheets") << "option sheets 0";
    QTest::newRow("not a direction") << "option direction across";
    QTest::newRow("not a colour") << "option gridcolor red";
}

void TestSimProtection::optionValuesAreChecked()
{
    QFETCH(QString, step);
    Editor e;
    QString error;
    QVERIFY(!e.run(step, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(e.book().options().changed().isEmpty());
}

void TestSimProtection::fillHandleGoesOnThroughOwnLists()
{
    Editor e;
    must(e, QStringLiteral("enter A1 二车间"));
    must(e, QStringLiteral("fill A1 A1:A3"));
    // Unknown text repeats …
    QCOMPARE(e.book().current().cells.input(CellRef{2, 0}), QStringLiteral("二车间"));
    // … until it is a list of its own, which goes on round.
    must(e, QStringLiteral("option lists 一车间,二车间,三车间;东区,西区"));
    must(e, QStringLiteral("fill A1 A1:A4"));
    QCOMPARE(e.book().current().cells.input(CellRef{1, 0}), QStringLiteral("三车间"));
    QCOMPARE(e.book().current().cells.input(CellRef{2, 0}), QStringLiteral("一车间"));
    must(e, QStringLiteral("enter B1 西区"));
    must(e, QStringLiteral("fill B1 B1:B2"));
    QCOMPARE(e.book().current().cells.input(CellRef{1, 1}), QStringLiteral("东区"));
}

QTEST_APPLESS_MAIN(TestSimProtection)
#include "test_sim_protection.moc"
