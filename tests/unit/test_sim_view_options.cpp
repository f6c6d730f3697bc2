// 工具→选项's 视图 tab as the workbook keeps it: 任务栏中的窗口, 对象 and
// 分级显示符号 are facts a task can ask for (values checked), 对象 decides how
// each kind of object is shown, and none of them changes the sheets: the
// charts, pictures and outline stay as they were, to come back when shown.
#include "Options.h"
#include "SimSteps.h"
#include "Workbook.h"

#include <QTest>

using namespace velmora::formula;

namespace {

using velmora::test::must;

// A list with a chart over it, a rectangle, a picture and rows 2:3 grouped.
Editor bookWithObjects()
{
    Editor e;
    for (const char *step : {"enter A1 月份", "enter B1 销量", "enter A2 一月", "enter B2 30", "enter A3 二月", "enter B3 45",
                             "chart A1:B3 type=column", "object new kind=rect cell=D2 size=80x40",
                             "object new kind=clipart cell=D6 size=60x60", "outlinegroup 2:3"})
        must(e, QString::fromUtf8(step));
    return e;
}

} // namespace

class TestSimViewOptions : public QObject {
    Q_OBJECT

private slots:
    void factsAndRefusals_data();
    void factsAndRefusals();
    void objectsShownByKind_data();
    void objectsShownByKind();
    void hidingLeavesTheSheetsAsTheyWere();
};

void TestSimViewOptions::factsAndRefusals_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("key");
    // The fact after the step; empty: none (the default); "refused": the step is.
    QTest::addColumn<QString>("fact");
    QTest::newRow("全部不显示") << "option objects none" << "option objects" << "none";
    QTest::newRow("只显示占位符") << "option objects placeholders" << "option objects" << "placeholders";
    QTest::newRow("全部显示 is the default") << "option objects all" << "option objects" << "";
    QTest::newRow("对象 has three choices") << "option objects hide" << "option objects" << "refused";
    QTest::newRow("分级显示符号 off") << "option outline 0" << "option outline" << "0";
    QTest::newRow("分级显示符号 is a switch") << "option outline off" << "option outline" << "refused";
    QTest::newRow("任务栏中的窗口 off") << "option taskbar 0" << "option taskbar" << "0";
    QTest::newRow("任务栏中的窗口 on is the default") << "option taskbar 1" << "option taskbar" << "";
}

void TestSimViewOptions::factsAndRefusals()
{
    QFETCH(QString, step);
    QFETCH(QString, key);
    QFETCH(QString, fact);
    Editor e;
    QString error;
    const bool ran = e.run(step, &error);
    QCOMPARE(!ran, fact == QLatin1String("refused"));
    if (!ran) {
        QVERIFY(!error.isEmpty());
        QVERIFY(e.book().options().changed().isEmpty());
        return;
    }
    const QMap<QString, QString> facts = e.book().facts();
    QCOMPARE(facts.contains(key), !fact.isEmpty());
    QCOMPARE(facts.value(key), fact);
}

void TestSimViewOptions::objectsShownByKind_data()
{
    QTest::addColumn<QString>("objects");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("look");
    const int drawn = int(ObjectLook::Drawn), box = int(ObjectLook::Placeholder), hidden = int(ObjectLook::Hidden);
    for (const char *kind : {"chart", "picture", "clipart", "rect", "textbox", "wordart", "line"})
        QTest::addRow("全部显示: %s", kind) << "all" << kind << drawn;
    // Placeholders stand in for charts and pictures only; shapes and text are drawn.
    for (const char *kind : {"chart", "picture", "clipart"})
        QTest::addRow("只显示占位符: %s", kind) << "placeholders" << kind << box;
    for (const char *kind : {"rect", "textbox", "wordart", "line"})
        QTest::addRow("只显示占位符: %s", kind) << "placeholders" << kind << drawn;
    for (const char *kind : {"chart", "picture", "clipart", "rect", "textbox", "wordart", "line"})
        QTest::addRow("全部不显示: %s", kind) << "none" << kind << hidden;
}

void TestSimViewOptions::objectsShownByKind()
{
    QFETCH(QString, objects);
    QFETCH(QString, kind);
    QFETCH(int, look);
    Options o;
    QVERIFY(o.set(QStringLiteral("objects"), objects, nullptr));
    QCOMPARE(int(objectLook(o, kind)), look);
}

void TestSimViewOptions::hidingLeavesTheSheetsAsTheyWere()
{
    Editor e = bookWithObjects();
    const auto withoutOptions = [](QMap<QString, QString> facts) {
        for (auto it = facts.begin(); it != facts.end();)
            it = it.key().startsWith(QLatin1String("option ")) ? facts.erase(it) : std::next(it);
        return facts;
    };
    const QMap<QString, QString> before = e.book().facts();
    QVERIFY(before.contains(QStringLiteral("chart 1 1")));
    QVERIFY(before.contains(QStringLiteral("object 1 2")));
    QVERIFY(before.contains(QStringLiteral("outline 1 2:3")));
    // A protected sheet takes them too: they are the program's, not the sheet's.
    must(e, QStringLiteral("protect"));
    must(e, QStringLiteral("option objects none"));
    must(e, QStringLiteral("option outline 0"));
    QMap<QString, QString> hidden = e.book().facts();
    QCOMPARE(hidden.value(QStringLiteral("option objects")), QStringLiteral("none"));
    QCOMPARE(hidden.value(QStringLiteral("option outline")), QStringLiteral("0"));
    hidden.remove(QStringLiteral("protect 1"));
    QCOMPARE(withoutOptions(hidden), withoutOptions(before));
    // Shown again, the same objects come back; undoing 保护 does not undo the options.
    QVERIFY(e.undo());
    QCOMPARE(e.book().facts().value(QStringLiteral("option objects")), QStringLiteral("none"));
    must(e, QStringLiteral("option objects all"));
    must(e, QStringLiteral("option outline 1"));
    QCOMPARE(e.book().facts(), before);
}

QTEST_APPLESS_MAIN(TestSimViewOptions)
#include "test_sim_view_options.moc"
