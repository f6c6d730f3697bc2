// Pictures from the question's disk (插入→图片→来自文件): the object step
// names the file as the disk has it, refuses what is no picture there, and a
// task judges which picture was inserted, the 图片 toolbar's looks and a
// sheet's 背景 without caring where the picture was dropped.
#include "Checking.h"
#include "Task.h"
#include "Workbook.h"

#include <QTest>

using namespace velmora::formula;

namespace {

Editor disk()
{
    Editor e;
    for (const QString &step : {QStringLiteral("folder D:\\图片"), QStringLiteral("file D:\\图片\\花.jpg picture #ff8080 64x48"),
                                QStringLiteral("file 我的文档\\标志.bmp picture #3366ff 32x32"),
                                QStringLiteral("file D:\\图片\\说明.txt text abc")}) {
        QString error;
        if (!e.run(step, &error))
            qFatal("%s: %s", qPrintable(step), qPrintable(error));
    }
    return e;
}

} // namespace

class TestSimPictures : public QObject {
    Q_OBJECT

private slots:
    void insertedFromTheDisk_data();
    void insertedFromTheDisk();
    void judged_data();
    void judged();
    void aTaskMayExpectABackground();
    void compressed_data();
    void compressed();
    void transparentOnlyOnPictures();
};

void TestSimPictures::insertedFromTheDisk_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("stored"); // the fact's text; empty when the step is refused
    QTest::newRow("as the dialog gives it") << "D:\\图片\\花.jpg" << "D:\\图片\\花.jpg";
    QTest::newRow("typed with / and another case") << "d:/图片/花.JPG" << "D:\\图片\\花.jpg";
    QTest::newRow("in 我的文档") << "我的文档\\标志.bmp" << "我的文档\\标志.bmp";
    QTest::newRow("a file that is not there") << "D:\\图片\\草.jpg" << "";
    QTest::newRow("a text file") << "D:\\图片\\说明.txt" << "";
    QTest::newRow("a folder") << "D:\\图片" << "";
    QTest::newRow("on no drive") << "图片\\花.jpg" << "";
}

void TestSimPictures::insertedFromTheDisk()
{
    QFETCH(QString, path);
    QFETCH(QString, stored);
    Editor e = disk();
    const auto before = e.book().facts();
    QString error;
    const bool ran = e.run(QStringLiteral("object new kind=picture \"text=%1\" cell=C3 size=64x48").arg(path), &error);
    if (stored.isEmpty()) {
        QVERIFY(!ran);
        QVERIFY(!error.isEmpty());
        QCOMPARE(e.book().facts(), before);
        return;
    }
    QVERIFY2(ran, qPrintable(error));
    QCOMPARE(e.book().facts().value(QStringLiteral("object 1 1")), QStringLiteral("kind=picture;text=%1;cell=C3;size=64x48").arg(stored));
    // Undone, the sheet has no picture again.
    QVERIFY(e.undo());
    QVERIFY(!e.book().facts().contains(QStringLiteral("object 1 1")));
}

void TestSimPictures::judged_data()
{
    QTest::addColumn<QString>("expected"); // `object 1 1` of the task, or `background 1` when it starts with "bg:"
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("right");
    const QString flower = QStringLiteral("object new kind=picture \"text=D:\\图片\\花.jpg\" cell=D5 offset=3,4 size=64x48");
    const QString mark = QStringLiteral("object new kind=picture \"text=我的文档\\标志.bmp\" cell=B2 size=32x32");
    QTest::newRow("the picture asked, anywhere") << "kind=picture;text=D:\\图片\\花.jpg" << QStringList{flower} << true;
    QTest::newRow("another picture") << "kind=picture;text=D:\\图片\\花.jpg" << QStringList{mark} << false;
    QTest::newRow("asked at B2, dropped at D5") << "kind=picture;text=D:\\图片\\花.jpg;cell=B2" << QStringList{flower} << false;
    QTest::newRow("灰度 asked and set by the 颜色 button")
        << "kind=picture;text=D:\\图片\\花.jpg;image=gray" << QStringList{flower, QStringLiteral("object 1 image=gray")} << true;
    QTest::newRow("冲蚀 where 灰度 was asked")
        << "kind=picture;text=D:\\图片\\花.jpg;image=gray" << QStringList{flower, QStringLiteral("object 1 image=washout")} << false;
    QTest::newRow("亮度 raised twice by 3")
        << "kind=picture;text=D:\\图片\\花.jpg;brightness=56"
        << QStringList{flower, QStringLiteral("object 1 brightness=53"), QStringLiteral("object 1 brightness=56")} << true;
    QTest::newRow("重设图片 takes every look back")
        << "kind=picture;text=D:\\图片\\花.jpg"
        << QStringList{flower, QStringLiteral("object 1 image=bw contrast=80 crop=4,0,4,0"),
                       QStringLiteral("object 1 image=auto brightness=50 contrast=50 crop=0,0,0,0")}
        << true;
    QTest::newRow("设置透明色 on the sky") << "kind=picture;text=D:\\图片\\花.jpg;transparent=#ff8080"
                                        << QStringList{flower, QStringLiteral("object 1 transparent=#ff8080")} << true;
    QTest::newRow("设置透明色 on the hill where the sky was asked")
        << "kind=picture;text=D:\\图片\\花.jpg;transparent=#ff8080" << QStringList{flower, QStringLiteral("object 1 transparent=#339933")}
        << false;
    QTest::newRow("重设图片 takes the transparent colour back")
        << "kind=picture;text=D:\\图片\\花.jpg;transparent=#ff8080"
        << QStringList{flower, QStringLiteral("object 1 transparent=#ff8080"),
                       QStringLiteral("object 1 image=auto brightness=50 contrast=50 crop=0,0,0,0 transparent=")}
        << false;
    QTest::newRow("裁剪 asked, the picture only made smaller")
        << "kind=picture;text=D:\\图片\\花.jpg;crop=0,10,0,0" << QStringList{flower, QStringLiteral("object 1 size=64x38")} << false;
    QTest::newRow("裁剪 from the top by its handle")
        << "kind=picture;text=D:\\图片\\花.jpg;crop=0,10,0,0"
        << QStringList{flower, QStringLiteral("object 1 crop=0,10,0,0 size=64x38 move=0,10")} << true;
    QTest::newRow("背景 from the disk") << "bg:D:\\图片\\花.jpg" << QStringList{QStringLiteral("background D:\\图片\\花.jpg")} << true;
    QTest::newRow("背景, another picture") << "bg:D:\\图片\\花.jpg" << QStringList{QStringLiteral("background 我的文档\\标志.bmp")}
                                         << false;
    QTest::newRow("背景 set and then 删除背景") << "bg:D:\\图片\\花.jpg"
                                             << QStringList{QStringLiteral("background D:\\图片\\花.jpg"), QStringLiteral("background")}
                                             << false;
    QTest::newRow("the picture inserted instead of a 背景") << "bg:D:\\图片\\花.jpg" << QStringList{flower} << false;
}

void TestSimPictures::judged()
{
    QFETCH(QString, expected);
    QFETCH(QStringList, steps);
    QFETCH(bool, right);
    Editor e = disk();
    const Workbook start = e.book();
    QString error;
    for (const QString &step : steps)
        QVERIFY2(e.run(step, &error), qPrintable(step + u' ' + error));
    const QMap<QString, QString> expect = expected.startsWith(QLatin1String("bg:"))
                                              ? QMap<QString, QString>{{QStringLiteral("background 1"), expected.mid(3)}}
                                              : QMap<QString, QString>{{QStringLiteral("object 1 1"), expected}};
    QCOMPARE(matchesExpected(e.book(), start.facts(), expect, &error), right);
}

void TestSimPictures::aTaskMayExpectABackground()
{
    const QString text = QStringLiteral("[task]\ntext=t\nkind=format.background\nanswer=@solution\n"
                                        "[start]\nstep=folder D:\\图片\nstep=file D:\\图片\\花.jpg picture #ff8080 64x48\n"
                                        "[expect]\nbackground 1=D:\\图片\\花.jpg\n"
                                        "[solution]\nstep=background D:\\图片\\花.jpg\n");
    QString error;
    const auto task = parseTask(text, &error);
    QVERIFY2(task, qPrintable(error));
    QCOMPARE(task->expect.value(QStringLiteral("background 1")), QStringLiteral("D:\\图片\\花.jpg"));
}

void TestSimPictures::compressed_data()
{
    // 压缩图片 over a cropped 花 on Sheet1 and an uncropped 标志 on a second sheet.
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("first");  // `object 1 1` after it; empty: the step is refused and nothing changes
    QTest::addColumn<QString>("second"); // the other sheet's picture
    const QString flower = QStringLiteral("kind=picture;text=D:\\图片\\花.jpg;cell=B2;size=56x48");
    const QString mark = QStringLiteral("kind=picture;text=我的文档\\标志.bmp;cell=C3;size=32x32");
    QTest::newRow("the selected one, for the web, its crop deleted")
        << "compress 1 resolution=web compress=1 deletecrop=1" << flower + ";trimmed=4,0,4,0;resolution=web;compressed=1" << mark;
    QTest::newRow("both options are ticked unless said") << "compress 1" << flower + ";trimmed=4,0,4,0;compressed=1" << mark;
    QTest::newRow("the crop kept") << "compress 1 resolution=print deletecrop=0"
                                   << flower + ";crop=4,0,4,0;resolution=print;compressed=1" << mark;
    QTest::newRow("不更改, not compressed, crop kept") << "compress 1 resolution=keep compress=0 deletecrop=0" << flower + ";crop=4,0,4,0"
                                                    << mark;
    QTest::newRow("文档中的所有图片: every sheet's")
        << "compress all resolution=print deletecrop=1" << flower + ";trimmed=4,0,4,0;resolution=print;compressed=1"
        << mark + ";resolution=print;compressed=1";
    QTest::newRow("a shape is no picture") << "compress 2" << "" << mark;
    QTest::newRow("no such object") << "compress 3" << "" << mark;
    QTest::newRow("an option it does not have") << "compress 1 quality=low" << "" << mark;
    QTest::newRow("a resolution it does not have") << "compress 1 resolution=150" << "" << mark;
}

void TestSimPictures::compressed()
{
    QFETCH(QString, step);
    QFETCH(QString, first);
    QFETCH(QString, second);
    Editor e = disk();
    QString error;
    for (const QString &s : {QStringLiteral("insertsheet 图表 2"), QStringLiteral("activate 图表"),
                             QStringLiteral("object new kind=picture \"text=我的文档\\标志.bmp\" cell=C3 size=32x32"),
                             QStringLiteral("activate Sheet1"),
                             QStringLiteral("object new kind=picture \"text=D:\\图片\\花.jpg\" cell=B2 size=56x48 crop=4,0,4,0"),
                             QStringLiteral("object new kind=rect cell=E5 size=20x20")})
        QVERIFY2(e.run(s, &error), qPrintable(s + u' ' + error));
    const auto before = e.book().facts();
    const bool ran = e.run(step, &error);
    QCOMPARE(ran, !first.isEmpty());
    if (!ran) {
        QVERIFY(!error.isEmpty());
        QCOMPARE(e.book().facts(), before);
        return;
    }
    QCOMPARE(e.book().facts().value(QStringLiteral("object 1 1")), first);
    QCOMPARE(e.book().facts().value(QStringLiteral("object 2 1")), second);
    // What was deleted stays deleted: 重设图片 brings back no crop.
    QVERIFY(e.run(QStringLiteral("object 1 image=auto brightness=50 contrast=50 crop=0,0,0,0 transparent=")));
    QCOMPARE(e.book().facts().value(QStringLiteral("object 1 1")).contains(QLatin1String("trimmed=4,0,4,0")),
             first.contains(QLatin1String("trimmed")));
}

void TestSimPictures::transparentOnlyOnPictures()
{
    Editor e = disk();
    QVERIFY(e.run(QStringLiteral("object new kind=rect cell=B2 size=20x20")));
    QVERIFY(e.run(QStringLiteral("object new kind=clipart text=太阳 cell=D2 size=20x20")));
    QString error;
    for (const QString &step : {QStringLiteral("object 1 transparent=#ffffff"), QStringLiteral("object 2 transparent=#ffffff")}) {
        QVERIFY(!e.run(step, &error));
        QCOMPARE(error, QStringLiteral("只有图片才能设置透明色"));
    }
    QVERIFY(e.run(QStringLiteral("object new kind=picture \"text=D:\\图片\\花.jpg\" cell=F2 size=64x48")));
    QVERIFY(!e.run(QStringLiteral("object 3 transparent=red"), &error));
    QVERIFY(e.run(QStringLiteral("object 3 transparent=#ff8080")));
}

QTEST_GUILESS_MAIN(TestSimPictures)
#include "test_sim_pictures.moc"
