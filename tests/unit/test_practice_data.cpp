// The practice viewer's statements: the question row read by its number as
// stored, and the favourite mark set on exactly one row.
#include "FixtureBank.h"

#include "data/PracticeData.h"

#include <QtTest>

using namespace velmora::data;

class TestPracticeData : public QObject {
    Q_OBJECT

private slots:
    void readsTheRowByItsNumber();
    void marksOneFavourite();
};

void TestPracticeData::readsTheRowByItsNumber()
{
    FixtureFolder f;
    f.addQuestion("10", QStringLiteral("it's 50% 的'数据'"), "c", {{"sc", "1"}, {"zt", QStringLiteral("已完成")}});
    const qint64 spaced = f.addQuestion(" 3", QStringLiteral("带空格的题号"), "c", {{"sc", " 1"}});
    f.addQuestion("3", QStringLiteral("另一题"), "c");

    const auto ten = practiceQuestion(f.bank(), "10");
    QVERIFY(ten);
    QCOMPARE(ten->ti, QStringLiteral("it's 50% 的'数据'"));
    QCOMPARE(ten->zt, QStringLiteral("已完成"));
    QVERIFY(ten->isFavourite());

    // The number as the list handed it over: " 3" is not "3".
    const auto three = practiceQuestion(f.bank(), " 3");
    QVERIFY(three);
    QCOMPARE(three->id, spaced);
    QVERIFY(!three->isFavourite());   // only the exact text '1' marks a favourite
    QCOMPARE(practiceQuestion(f.bank(), "3")->ti, QStringLiteral("另一题"));

    QVERIFY(!practiceQuestion(f.bank(), "99"));
    QVERIFY(!practiceQuestion(f.bank(), "1' OR '1'='1"));
}

void TestPracticeData::marksOneFavourite()
{
    FixtureFolder f;
    const qint64 id = f.addQuestion("5", "t", "c", {{"zt", QStringLiteral("已完成")}, {"xz", "1"}});
    f.addQuestion("6", "t", "c");
    markFavourite(f.bank(), id);
    QCOMPARE(f.field("5", "sc").toString(), QStringLiteral("1"));
    QCOMPARE(f.field("5", "zt").toString(), QStringLiteral("已完成"));
    QCOMPARE(f.field("5", "xz").toString(), QStringLiteral("1"));
    QVERIFY(f.field("6", "sc").isNull());
    // Marking again changes nothing.
    markFavourite(f.bank(), id);
    QCOMPARE(f.count("sc = '1'"), 1);
}

QTEST_GUILESS_MAIN(TestPracticeData)
#include "test_practice_data.moc"
