// The practice viewer's numbered grid: where the first, sixth, seventh and
// last buttons of a list of N questions lie, for every range of N.
#include "practice/logic/ProblemGrid.h"

#include <QtTest>

using namespace velmora::practice;

class TestProblemGrid : public QObject {
    Q_OBJECT

private slots:
    void positions_data();
    void positions();
};

void TestProblemGrid::positions_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QPoint>("first");
    QTest::addColumn<QPoint>("sixth");
    QTest::addColumn<QPoint>("seventh");
    QTest::addColumn<QPoint>("last");

    // Rows of six 30 pixels apart from left 10; the first row's top and the
    // row pitch follow the count.
    QTest::newRow("7: rows 22 apart") << 7 << QPoint(10, 31) << QPoint(160, 31) << QPoint(10, 53) << QPoint(10, 53);
    QTest::newRow("20") << 20 << QPoint(10, 31) << QPoint(160, 31) << QPoint(10, 66) << QPoint(40, 136);
    QTest::newRow("21") << 21 << QPoint(10, 30) << QPoint(160, 30) << QPoint(10, 56) << QPoint(70, 108);
    QTest::newRow("35") << 35 << QPoint(10, 30) << QPoint(160, 30) << QPoint(10, 65) << QPoint(130, 205);
    QTest::newRow("50") << 50 << QPoint(10, 30) << QPoint(160, 30) << QPoint(10, 80) << QPoint(40, 430);
    QTest::newRow("51") << 51 << QPoint(10, 20) << QPoint(160, 20) << QPoint(10, 51) << QPoint(70, 268);
    QTest::newRow("55") << 55 << QPoint(10, 20) << QPoint(160, 20) << QPoint(10, 55) << QPoint(10, 335);
    QTest::newRow("65") << 65 << QPoint(10, 30) << QPoint(160, 30) << QPoint(10, 65) << QPoint(130, 380);
    QTest::newRow("75") << 75 << QPoint(10, 30) << QPoint(160, 30) << QPoint(10, 65) << QPoint(70, 450);
    QTest::newRow("85") << 85 << QPoint(10, 35) << QPoint(160, 35) << QPoint(10, 65) << QPoint(10, 455);
    QTest::newRow("95") << 95 << QPoint(10, 40) << QPoint(160, 40) << QPoint(10, 75) << QPoint(130, 565);
    QTest::newRow("105") << 105 << QPoint(10, 30) << QPoint(160, 30) << QPoint(10, 65) << QPoint(70, 625);
    QTest::newRow("110") << 110 << QPoint(10, 30) << QPoint(160, 30) << QPoint(10, 70) << QPoint(40, 750);
    QTest::newRow("111") << 111 << QPoint(10, 30) << QPoint(160, 30) << QPoint(10, 51) << QPoint(70, 408);
    QTest::newRow("120") << 120 << QPoint(10, 30) << QPoint(160, 30) << QPoint(10, 60) << QPoint(160, 600);
}

void TestProblemGrid::positions()
{
    QFETCH(int, count);
    QFETCH(QPoint, first);
    QFETCH(QPoint, sixth);
    QFETCH(QPoint, seventh);
    QFETCH(QPoint, last);

    QCOMPARE(gridButtonPosition(1, count), first);
    QCOMPARE(gridButtonPosition(6, count), sixth);
    QCOMPARE(gridButtonPosition(7, count), seventh);
    QCOMPARE(gridButtonPosition(count, count), last);
    // The scrolled area reaches below the last row.
    QVERIFY(gridHeight(count) >= last.y() + kGridButtonSize);
}

QTEST_APPLESS_MAIN(TestProblemGrid)
#include "test_problem_grid.moc"
