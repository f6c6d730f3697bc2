// 宏 as the workbook keeps them: a recording's steps run again from the
// active cell, the facts they leave, names refused, a macro calling itself.
#include "SimSteps.h"
#include "Workbook.h"

#include <QTest>

using namespace velmora::formula;

namespace {

using velmora::test::must;

QString fact(const Editor &e, const QString &key)
{
    return e.book().facts().value(key);
}

// 标题 recorded from B2: B2 bold and red, C2 typed 合计.
const char *const kRecorded =
    R"(macro 标题 key=q from=B2 "desc=宏由 张三 录制，时间: 2026-12-14" "step=format B2 bold=1 color=#ff0000" "step=enter C2 合计")";

} // namespace

class TestSimMacros : public QObject {
    Q_OBJECT

private slots:
    void replaysFromTheActiveCell_data();
    void replaysFromTheActiveCell();
    void factsAndDeletion();
    void namesRefused_data();
    void namesRefused();
    void aMacroRunningItselfStops();
};

void TestSimMacros::replaysFromTheActiveCell_data()
{
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("boldCell");
    QTest::addColumn<QString>("typedCell");
    QTest::newRow("where it was recorded") << "runmacro 标题 at=B2" << "B2" << "C2";
    QTest::newRow("without a place") << "runmacro 标题" << "B2" << "C2";
    QTest::newRow("three rows down, one right") << "runmacro 标题 at=C5" << "C5" << "D5";
    QTest::newRow("up and left of it") << "runmacro 标题 at=A1" << "A1" << "B1";
}

void TestSimMacros::replaysFromTheActiveCell()
{
    QFETCH(QString, run);
    QFETCH(QString, boldCell);
    QFETCH(QString, typedCell);
    Editor e;
    must(e, QString::fromUtf8(kRecorded));
    QCOMPARE(fact(e, QStringLiteral("cell 1!C2")), QString()); // kept, not done again
    must(e, run);
    QCOMPARE(fact(e, QStringLiteral("format 1!") + boldCell), QStringLiteral("bold=1;color=#ff0000"));
    QCOMPARE(fact(e, QStringLiteral("cell 1!") + typedCell), QStringLiteral("合计"));
    // One step for the whole macro: one undo takes it all back.
    QVERIFY(e.undo());
    QCOMPARE(fact(e, QStringLiteral("format 1!") + boldCell), QString());
    QCOMPARE(fact(e, QStringLiteral("cell 1!") + typedCell), QString());
}

void TestSimMacros::factsAndDeletion()
{
    Editor e;
    must(e, QString::fromUtf8(kRecorded));
    must(e, QStringLiteral("macro 宏1 from=A1 \"step=enter A1 5\""));
    QCOMPARE(fact(e, QStringLiteral("macro 标题")), QStringLiteral("key=q"));
    QCOMPARE(fact(e, QStringLiteral("macro 宏1")), QStringLiteral("1"));
    // 宏选项 changes the shortcut and keeps the steps.
    must(e, QStringLiteral("macrooption 宏1 key=Q"));
    QCOMPARE(fact(e, QStringLiteral("macro 宏1")), QStringLiteral("key=Q"));
    must(e, QStringLiteral("runmacro 宏1"));
    QCOMPARE(fact(e, QStringLiteral("cell 1!A1")), QStringLiteral("5"));
    must(e, QStringLiteral("deletemacro 标题"));
    QVERIFY(!e.book().facts().contains(QStringLiteral("macro 标题")));
    QString error;
    QVERIFY(!e.run(QStringLiteral("runmacro 标题"), &error));
    QVERIFY2(error.contains(QStringLiteral("找不到宏")), qPrintable(error));
}

void TestSimMacros::namesRefused_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("a digit first") << "macro 1宏 \"step=enter A1 1\"";
    QTest::newRow("reads as a cell") << "macro AB12 \"step=enter A1 1\"";
    QTest::newRow("reads as R1C1") << "macro R1C2 \"step=enter A1 1\"";
    QTest::newRow("a sign in it") << "macro 宏-1 \"step=enter A1 1\"";
    QTest::newRow("two letters for a key") << "macro 宏1 key=qq \"step=enter A1 1\"";
    QTest::newRow("a digit for a key") << "macro 宏1 key=1 \"step=enter A1 1\"";
}

void TestSimMacros::namesRefused()
{
    QFETCH(QString, step);
    Editor e;
    QVERIFY(!e.run(step));
    QVERIFY(e.book().extras().macros.empty());
}

void TestSimMacros::aMacroRunningItselfStops()
{
    // Recorded while it ran itself: running it must end, with nothing changed.
    Editor e;
    must(e, QStringLiteral("macro 循环 from=A1 \"step=enter A1 1\" \"step=runmacro 循环\""));
    const auto before = e.book().facts();
    QString error;
    QVERIFY(!e.run(QStringLiteral("runmacro 循环"), &error));
    QVERIFY2(error.contains(QStringLiteral("循环")), qPrintable(error));
    QCOMPARE(e.book().facts(), before);
}

QTEST_GUILESS_MAIN(TestSimMacros)
#include "test_sim_macros.moc"
