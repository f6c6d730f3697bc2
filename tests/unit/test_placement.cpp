// Where windows go on screens of every size: inside the free area when they
// fit, title band on the screen when they do not.
#include "ui/logic/Placement.h"

#include <QTest>

using velmora::ui::placeWithin;

// Each _data slot fills a table of named rows, and the slot with the same name runs once per row,
// reading the columns back with QFETCH.
class TestPlacement : public QObject {
    Q_OBJECT
private slots:
    void placeWithin_data();
    void placeWithin();
    void scaleThatFits_data();
    void scaleThatFits();
};

void TestPlacement::placeWithin_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("expected");
    // The home screen (900 x 600) centred on free areas of common screens.
    QTest::newRow("fits: kept where it was") << QRect(190, 84, 900, 600) << QRect(0, 0, 1280, 768) << QPoint(190, 84);
    // The height of 600 exceeds the area's 512, so the top edge moves to the area's top, 0. x
    // stays 5 because 5 + 900 = 905 still fits within 911.
    QTest::newRow("1366x768 at 150 %: taller than the area")
        << QRect(5, -44, 900, 600) << QRect(0, 0, 911, 512) << QPoint(5, 0);
    QTest::newRow("panel at the top: below it") << QRect(190, 10, 900, 600) << QRect(0, 30, 1280, 738) << QPoint(190, 30);
    // The window is pulled back against the right and bottom edges: x = 1280 − 1022 = 258 and y =
    // 800 − 708 = 92.
    QTest::newRow("off the right and bottom: pulled in")
        << QRect(300, 200, 1022, 708) << QRect(0, 0, 1280, 800) << QPoint(258, 92);
    // It fits with little room to spare: x = 1024 − 1022 = 2 and y = 740 − 708 = 32.
    QTest::newRow("viewer on 1024x768: wider and taller, title band kept")
        << QRect(100, 150, 1022, 708) << QRect(0, 0, 1024, 740) << QPoint(2, 32);
    QTest::newRow("larger than the area on both axes")
        << QRect(-50, -50, 2000, 1200) << QRect(0, 0, 1366, 738) << QPoint(0, 0);
    QTest::newRow("second screen to the right") << QRect(1900, 100, 900, 600) << QRect(1920, 0, 1920, 1050)
                                                << QPoint(1920, 100);
    // A small window gets the same pull-in: 1024 − 293 = 731 and 768 − 224 = 544.
    QTest::newRow("exam toolbar beyond the exam window of 1024x768")
        << QRect(857, 576, 293, 224) << QRect(0, 0, 1024, 768) << QPoint(731, 544);
    // An empty QRect() counts as no known area, so the window's own top-left comes back as it is.
    QTest::newRow("no area known: unchanged") << QRect(5, 6, 100, 100) << QRect() << QPoint(5, 6);
}

void TestPlacement::placeWithin()
{
    QFETCH(QRect, window);
    QFETCH(QRect, area);
    QFETCH(QPoint, expected);
    QCOMPARE(velmora::ui::placeWithin(window, area), expected);
}

void TestPlacement::scaleThatFits_data()
{
    QTest::addColumn<double>("wanted");
    QTest::addColumn<QSize>("area"); // screen pixels
    QTest::addColumn<double>("expected");
    QTest::newRow("100 %: as it is") << 1.0 << QSize(1024, 740) << 1.0;
    QTest::newRow("200 % on 2560x1600: fits") << 2.0 << QSize(2560, 1560) << 2.0;
    QTest::newRow("200 % on 1280x1024: the width decides") << 2.0 << QSize(1280, 994) << 1.25;
    QTest::newRow("150 % on 1280x1024") << 1.5 << QSize(1280, 994) << 1.25;
    QTest::newRow("150 % on 1920x1080: the height decides") << 1.5 << QSize(1920, 1040) << 1.25;
    QTest::newRow("150 % on 1366x768: not below 1") << 1.5 << QSize(1366, 738) << 1.0;
    QTest::newRow("175 % on 3840x2160: fits") << 1.75 << QSize(3840, 2100) << 1.75;
    QTest::newRow("125 % just fitting") << 1.25 << QSize(1278, 885) << 1.25;
    QTest::newRow("no area known: unchanged") << 2.0 << QSize() << 2.0;
}

void TestPlacement::scaleThatFits()
{
    QFETCH(double, wanted);
    QFETCH(QSize, area);
    QFETCH(double, expected);
    // Every row measures against the same kLargestWindow, so only the wanted scale and the area
    // change from row to row.
    const double scale = velmora::ui::scaleThatFits(wanted, area, velmora::ui::kLargestWindow);
    QCOMPARE(scale, expected);
    // What was chosen fits, unless even the unscaled window does not.
    if (scale > 1.0 && !area.isEmpty()) {
        QVERIFY(velmora::ui::kLargestWindow.width() * scale <= area.width());
        QVERIFY(velmora::ui::kLargestWindow.height() * scale <= area.height());
    }
}

QTEST_APPLESS_MAIN(TestPlacement)
#include "test_placement.moc"
