// Where windows go on screens of every size: inside the free area when they
// fit, title band on the screen when they do not.
#include "ui/logic/Placement.h"

#include <QTest>

using velmora::ui::placeWithin;

class TestPlacement : public QObject {
    Q_OBJECT
private slots:
    void placeWithin_data();
    void placeWithin();
};

void TestPlacement::placeWithin_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("expected");
    // The home screen (900 x 600) centred on free areas of common screens.
    QTest::newRow("fits: kept where it was") << QRect(190, 84, 900, 600) << QRect(0, 0, 1280, 768) << QPoint(190, 84);
    QTest::newRow("1366x768 at 150 %: taller than the area")
        << QRect(5, -44, 900, 600) << QRect(0, 0, 911, 512) << QPoint(5, 0);
    QTest::newRow("panel at the top: below it") << QRect(190, 10, 900, 600) << QRect(0, 30, 1280, 738) << QPoint(190, 30);
    QTest::newRow("off the right and bottom: pulled in")
        << QRect(300, 200, 1022, 708) << QRect(0, 0, 1280, 800) << QPoint(258, 92);
    QTest::newRow("viewer on 1024x768: wider and taller, title band kept")
        << QRect(100, 150, 1022, 708) << QRect(0, 0, 1024, 740) << QPoint(2, 32);
    QTest::newRow("larger than the area on both axes")
        << QRect(-50, -50, 2000, 1200) << QRect(0, 0, 1366, 738) << QPoint(0, 0);
    QTest::newRow("second screen to the right") << QRect(1900, 100, 900, 600) << QRect(1920, 0, 1920, 1050)
                                                << QPoint(1920, 100);
    QTest::newRow("exam toolbar beyond the exam window of 1024x768")
        << QRect(857, 576, 293, 224) << QRect(0, 0, 1024, 768) << QPoint(731, 544);
    QTest::newRow("no area known: unchanged") << QRect(5, 6, 100, 100) << QRect() << QPoint(5, 6);
}

void TestPlacement::placeWithin()
{
    QFETCH(QRect, window);
    QFETCH(QRect, area);
    QFETCH(QPoint, expected);
    QCOMPARE(velmora::ui::placeWithin(window, area), expected);
}

QTEST_APPLESS_MAIN(TestPlacement)
#include "test_placement.moc"
