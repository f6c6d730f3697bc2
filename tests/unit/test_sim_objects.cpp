// Hyperlinks on cells, comment boxes and drawing objects: the steps the
// 超链接, 批注 and 绘图 commands send, the facts a task asks for, and that
// they follow the cells they stand on.
#include "Checking.h"
#include "Task.h"
#include "Workbook.h"

#include <QTest>

using namespace velmora::formula;

namespace {

Editor book(const QStringList &steps)
{
    Editor e;
    for (const QString &step : QStringList{QStringLiteral("enter B2 10"),
                                           QStringLiteral("name 单价 B2:B4")}
                                   + steps) {
        QString error;
        if (!e.run(step, &error))
            qFatal("%s: %s", qPrintable(step), qPrintable(error));
    }
    return e;
}

} // namespace

class TestSimObjects : public QObject {
    Q_OBJECT

private slots:
    void linksAndTheirFacts_data();
    void linksAndTheirFacts();
    void linksRefused_data();
    void linksRefused();
    void linkRemovedKeepsItsText();
    void linksAndCommentBoxesFollowTheirCells();
    void commentBoxes();
    void allCommentsIsAViewThatUndoLeaves();
    void objectsDrawnChangedAndStacked();
    void objectsGrouped();
    void objectStepsRefused_data();
    void objectStepsRefused();
    void objectLooks_data();
    void objectLooks();
    void severalObjectsInOneStep();
    void background();
    void alignedAndDistributed_data();
    void alignedAndDistributed();
    void movedByPixels_data();
    void movedByPixels();
    void tasksAskForTheseFacts();
    void objectsJudgedByWhatTheTaskNames_data();
    void objectsJudgedByWhatTheTaskNames();
};

void TestSimObjects::linksAndTheirFacts_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("fact");
    QTest::newRow("web page with text and tip")
        << "" << "link A1 address=http://www.example.cn text=网站 \"tip=打开 网站\"" << "网站"
        << "address=http://www.example.cn;text=网站;tip=打开 网站";
    // An empty cell shows where the link leads; a filled one keeps its entry.
    QTest::newRow("place in the workbook, empty cell") << "" << "link A1 sub=Sheet2!C3" << "Sheet2!C3" << "sub=Sheet2!C3;text=Sheet2!C3";
    QTest::newRow("place, cell keeps its entry") << "enter A1 目录" << "link A1 sub=Sheet2!C3" << "目录" << "sub=Sheet2!C3;text=目录";
    QTest::newRow("defined name") << "" << "link A1 sub=单价 text=单价表" << "单价表" << "sub=单价;text=单价表";
    QTest::newRow("e-mail with subject") << "" << "link A1 address=mailto:wang@example.cn?subject=成绩" << "mailto:wang@example.cn?subject=成绩"
                                         << "address=mailto:wang@example.cn?subject=成绩;text=mailto:wang@example.cn?subject=成绩";
    QTest::newRow("file and a place in it") << "" << "link A1 address=成绩.xls sub=Sheet1!A1" << "成绩.xls#Sheet1!A1"
                                            << "address=成绩.xls;sub=Sheet1!A1;text=成绩.xls#Sheet1!A1";
    QTest::newRow("quoted sheet name") << "renamesheet Sheet2 \"一 月\"" << "link A1 \"sub='一 月'!B2\" text=x" << "x" << "sub='一 月'!B2;text=x";
    // 编辑超链接 replaces the link as a whole: the old tip goes.
    QTest::newRow("edited link replaces the old") << "link A1 address=http://a.cn tip=旧" << "link A1 sub=Sheet2!A1"
                                                  << "http://a.cn" << "sub=Sheet2!A1;text=http://a.cn";
}

void TestSimObjects::linksAndTheirFacts()
{
    QFETCH(QString, start);
    QFETCH(QString, step);
    QFETCH(QString, entry);
    QFETCH(QString, fact);
    Editor e = book(start.isEmpty() ? QStringList() : QStringList{start});
    const auto before = e.book().facts();
    QString error;
    QVERIFY2(e.run(step, &error), qPrintable(error));
    QCOMPARE(e.book().current().cells.input(CellRef{0, 0}), entry);
    QCOMPARE(e.book().facts().value(QStringLiteral("link 1!A1")), fact);
    // Undone, the link and the text it brought are as they were.
    QVERIFY(e.undo());
    QCOMPARE(e.book().facts(), before);
}

void TestSimObjects::linksRefused_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("no target") << "link A1 text=x tip=y";
    QTest::newRow("empty address") << "link A1 address=";
    QTest::newRow("mailto without address") << "link A1 address=mailto:";
    QTest::newRow("unknown sheet") << "link A1 sub=无此表!A1";
    QTest::newRow("cell beyond the sheet") << "link A1 sub=Sheet2!A99999";
    QTest::newRow("unknown name") << "link A1 sub=无此名";
    QTest::newRow("unknown key") << "link A1 address=http://a.cn where=x";
    QTest::newRow("word without =") << "link A1 http://a.cn";
    QTest::newRow("bad cell") << "link A0 address=http://a.cn";
    QTest::newRow("removing where none is") << "link A1";
}

void TestSimObjects::linksRefused()
{
    Editor e = book({});
    QFETCH(QString, step);
    const auto before = e.book().facts();
    QString error;
    QVERIFY(!e.run(step, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(e.book().facts(), before);
}

void TestSimObjects::linkRemovedKeepsItsText()
{
    Editor e = book({QStringLiteral("link A1 address=http://a.cn text=网站")});
    QVERIFY(e.run(QStringLiteral("link A1")));
    QVERIFY(!e.book().facts().contains(QStringLiteral("link 1!A1")));
    QCOMPARE(e.book().facts().value(QStringLiteral("cell 1!A1")), QStringLiteral("网站"));
}

void TestSimObjects::linksAndCommentBoxesFollowTheirCells()
{
    Editor e = book({QStringLiteral("link C3 address=http://a.cn text=网站"), QStringLiteral("comment C3 注意"),
                     QStringLiteral("commentshow C3 on"), QStringLiteral("commentformat C3 fill=#ffff00")});
    QVERIFY(e.run(QStringLiteral("insertrows 1:2")));
    QVERIFY(e.run(QStringLiteral("insertcols A")));
    const auto f = e.book().facts();
    QCOMPARE(f.value(QStringLiteral("link 1!D5")), QStringLiteral("address=http://a.cn;text=网站"));
    QCOMPARE(f.value(QStringLiteral("commentshow 1!D5")), QStringLiteral("1"));
    QCOMPARE(f.value(QStringLiteral("commentformat 1!D5")), QStringLiteral("fill=#ffff00"));
    QVERIFY(!f.contains(QStringLiteral("link 1!C3")));
    // The row deleted takes the link with it.
    QVERIFY(e.run(QStringLiteral("deleterows 5")));
    for (const QString &key : e.book().facts().keys())
        QVERIFY2(!key.startsWith(QLatin1String("link ")) && !key.startsWith(QLatin1String("comment")), qPrintable(key));
}

void TestSimObjects::commentBoxes()
{
    Editor e = book({QStringLiteral("comment B2 请核对")});
    QString error;
    QVERIFY(e.run(QStringLiteral("commentshow B2 on")));
    QVERIFY(e.run(QStringLiteral("commentformat B2 bold=1 size=14 fill=#ccffcc align=center width=200 height=80"), &error));
    auto f = e.book().facts();
    QCOMPARE(f.value(QStringLiteral("commentshow 1!B2")), QStringLiteral("1"));
    QCOMPARE(f.value(QStringLiteral("commentformat 1!B2")), QStringLiteral("align=center;bold=1;fill=#ccffcc;height=80;size=14;width=200"));
    // Back to the defaults leaves no fact.
    QVERIFY(e.run(QStringLiteral("commentformat B2 bold=0 size= fill= align= width= height=")));
    QVERIFY(e.run(QStringLiteral("commentshow B2 off")));
    QVERIFY(e.book().current().commentLooks.empty());
    // A box goes with its comment and does not come back with a new one.
    QVERIFY(e.run(QStringLiteral("commentshow B2 on")));
    QVERIFY(e.run(QStringLiteral("comment B2")));
    QVERIFY(e.run(QStringLiteral("comment B2 新的")));
    f = e.book().facts();
    QVERIFY(!f.contains(QStringLiteral("commentshow 1!B2")));
    // No comment, nothing to show or format; bad values refused.
    for (const char *step : {"commentshow C9 on", "commentformat C9 bold=1", "commentshow B2 yes", "commentformat B2 fill=red",
                             "commentformat B2 size=0x", "commentformat B2 shadow=1", "commentformat B2 align=up"}) {
        QVERIFY2(!e.run(QString::fromUtf8(step), &error), step);
        QVERIFY(!error.isEmpty());
    }
}

void TestSimObjects::allCommentsIsAViewThatUndoLeaves()
{
    Editor e = book({QStringLiteral("comment B2 a")});
    QVERIFY(e.run(QStringLiteral("showcomments on")));
    QVERIFY(e.run(QStringLiteral("enter C1 5")));
    QVERIFY(e.undo());
    QVERIFY(e.book().allComments());
    QCOMPARE(e.book().facts().value(QStringLiteral("view comments")), QStringLiteral("all"));
    QVERIFY(e.run(QStringLiteral("showcomments off")));
    QVERIFY(!e.book().facts().contains(QStringLiteral("view comments")));
}

void TestSimObjects::objectsDrawnChangedAndStacked()
{
    Editor e = book({QStringLiteral("object new kind=rect cell=B3 size=120x80"),
                     QStringLiteral("object new kind=wordart \"text=春 眠\" cell=D2 size=200x50 style=7 font=隶书 fontsize=36 bold=1"),
                     QStringLiteral("object new kind=textbox text=说明 cell=A10 offset=5,6 size=100x40")});
    auto f = e.book().facts();
    QCOMPARE(f.value(QStringLiteral("object 1 1")), QStringLiteral("kind=rect;cell=B3;size=120x80"));
    QCOMPARE(f.value(QStringLiteral("object 1 2")),
             QStringLiteral("kind=wordart;text=春 眠;cell=D2;size=200x50;font=隶书;fontsize=36;bold=1;style=7"));
    QCOMPARE(f.value(QStringLiteral("object 1 3")), QStringLiteral("kind=textbox;text=说明;cell=A10;offset=5,6;size=100x40"));
    QVERIFY(e.run(QStringLiteral("object 1 fill=#ff0000 line=none rotation=-90 cell=C4 offset=0,0")));
    QCOMPARE(e.book().facts().value(QStringLiteral("object 1 1")),
             QStringLiteral("kind=rect;cell=C4;size=120x80;rotation=270;fill=#ff0000;line=none"));
    // 置于顶层 / 置于底层 / 上移一层 / 下移一层 reorder; the numbers are the stacking order.
    const std::pair<const char *, QStringList> orders[] = {
        {"object 1 front", {"wordart", "textbox", "rect"}},
        {"object 3 back", {"rect", "wordart", "textbox"}},
        {"object 1 forward", {"wordart", "rect", "textbox"}},
        {"object 3 backward", {"wordart", "textbox", "rect"}},
        {"object 1 backward", {"wordart", "textbox", "rect"}},
        {"object 3 forward", {"wordart", "textbox", "rect"}},
    };
    for (const auto &[step, kinds] : orders) {
        QVERIFY2(e.run(QString::fromUtf8(step)), step);
        QStringList now;
        for (const DrawingObject &o : e.book().current().objects)
            now << o.kind;
        QCOMPARE(now, kinds);
    }
    QVERIFY(e.run(QStringLiteral("object 2 delete")));
    QCOMPARE(e.book().current().objects.size(), size_t(2));
    QVERIFY(!e.book().facts().contains(QStringLiteral("object 1 3")));
}

void TestSimObjects::objectsGrouped()
{
    Editor e = book({QStringLiteral("object new kind=rect cell=B3 size=10x10"), QStringLiteral("object new kind=oval cell=B3 size=10x10"),
                     QStringLiteral("object new kind=star5 cell=B3 size=10x10"), QStringLiteral("object new kind=line cell=B3 size=10x0")});
    auto groups = [&] {
        QList<int> g;
        for (const DrawingObject &o : e.book().current().objects)
            g << o.group;
        return g;
    };
    QVERIFY(e.run(QStringLiteral("objgroup 3 4")));
    QCOMPARE(groups(), (QList<int>{0, 0, 1, 1}));
    QVERIFY(e.run(QStringLiteral("objgroup 1 2")));
    // Numbered in the order they stand, whichever was grouped first.
    QCOMPARE(groups(), (QList<int>{1, 1, 2, 2}));
    // A group taken into a new one comes whole.
    QVERIFY(e.run(QStringLiteral("objgroup 2 3")));
    QCOMPARE(groups(), (QList<int>{1, 1, 1, 1}));
    QVERIFY(e.run(QStringLiteral("objungroup 4")));
    QCOMPARE(groups(), (QList<int>{0, 0, 0, 0}));
    QString error;
    QVERIFY(!e.run(QStringLiteral("objungroup 1"), &error));
    QVERIFY(!e.run(QStringLiteral("objgroup 1 1"), &error));
    QVERIFY(!e.run(QStringLiteral("objgroup 1 5"), &error));
}

void TestSimObjects::objectStepsRefused_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("unknown kind") << "object new kind=blob cell=A1 size=10x10";
    QTest::newRow("no kind") << "object new cell=A1 size=10x10";
    QTest::newRow("no size") << "object new kind=rect cell=A1";
    QTest::newRow("bad size") << "object new kind=rect cell=A1 size=10";
    QTest::newRow("off the sheet") << "object new kind=rect cell=ZZZ99999 size=10x10";
    QTest::newRow("no such object") << "object 2 fill=#ff0000";
    QTest::newRow("not a number") << "object x delete";
    QTest::newRow("kind cannot change") << "object 1 kind=oval";
    QTest::newRow("bad colour") << "object 1 fill=red";
    QTest::newRow("style beyond the gallery") << "object 1 style=31";
    QTest::newRow("unknown key") << "object 1 glow=1";
    QTest::newRow("shadow beyond the styles") << "object 1 shadow=21";
    QTest::newRow("a weight 线型 has not") << "object 1 weight=2";
    QTest::newRow("unknown dash") << "object 1 dash=zigzag";
    QTest::newRow("arrowhead on a rectangle") << "object 1 arrowend=arrow";
    QTest::newRow("unknown flip") << "object 1 flip=x";
    QTest::newRow("mirror both ways at once") << "object 1 mirror=hv";
    QTest::newRow("a turn beyond a whole one") << "object 1 turn=450";
    QTest::newRow("brightness over 100") << "object 1 brightness=101";
    QTest::newRow("crop with three sides") << "object 1 crop=1,2,3";
    QTest::newRow("one of the listed objects missing") << "object 1,2 fill=#ff0000";
}

void TestSimObjects::objectStepsRefused()
{
    Editor e = book({QStringLiteral("object new kind=rect cell=B3 size=10x10")});
    QFETCH(QString, step);
    const auto before = e.book().facts();
    QString error;
    QVERIFY(!e.run(step, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(e.book().facts(), before);
}

void TestSimObjects::objectLooks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("fact");
    // What the 绘图 and 图片 toolbars set, after kind, cell and size.
    QTest::newRow("水平翻转") << "rect" << "flip=h" << "flip=h";
    QTest::newRow("both flips") << "rect" << "flip=hv" << "flip=hv";
    QTest::newRow("flip taken back") << "rect" << "flip=h flip=" << "";
    QTest::newRow("阴影 and 三维") << "oval" << "shadow=6 3d=2" << "shadow=6;3d=2";
    QTest::newRow("线型 and 虚线线型") << "line" << "weight=2.25 dash=long-dash-dot" << "weight=2.25;dash=long-dash-dot";
    QTest::newRow("the default weight and 实线 are no key") << "line" << "weight=0.75 dash=solid" << "";
    QTest::newRow("箭头样式 on a line") << "line" << "arrowbegin=oval arrowend=stealth" << "arrowbegin=oval;arrowend=stealth";
    QTest::newRow("an arrow's head taken off") << "arrow" << "arrowend=none" << "arrowend=none";
    QTest::newRow("rotation turns round") << "rect" << "rotation=450" << "rotation=90";
    QTest::newRow("向左旋转 90° twice from 30°") << "rect" << "rotation=30 turn=-90 turn=-90" << "rotation=210";
    QTest::newRow("水平翻转 of a turned shape turns it back") << "rect" << "rotation=30 mirror=h" << "rotation=330;flip=h";
    QTest::newRow("垂直翻转 twice is none") << "rect" << "mirror=v mirror=v" << "";
    QTest::newRow("picture 灰度, brighter, cropped") << "picture" << "image=gray brightness=65 contrast=40 crop=5,0,10,2"
                                                   << "image=gray;brightness=65;contrast=40;crop=5,0,10,2";
    QTest::newRow("重设图片") << "picture" << "image=washout brightness=70 image=auto brightness=50 crop=0,0,0,0" << "";
}

void TestSimObjects::objectLooks()
{
    QFETCH(QString, kind);
    QFETCH(QString, step);
    QFETCH(QString, fact);
    Editor e = book({QStringLiteral("object new kind=%1 cell=B3 size=40x20").arg(kind)});
    QString error;
    QVERIFY2(e.run(QStringLiteral("object 1 ") + step, &error), qPrintable(error));
    const QString plain = QStringLiteral("kind=%1;cell=B3;size=40x20").arg(kind);
    QCOMPARE(e.book().facts().value(QStringLiteral("object 1 1")), fact.isEmpty() ? plain : plain + u';' + fact);
}

void TestSimObjects::severalObjectsInOneStep()
{
    // The objects selected together change as one step, undone as one.
    Editor e = book({QStringLiteral("object new kind=rect cell=B3 size=10x10"), QStringLiteral("object new kind=oval cell=C3 size=10x10"),
                     QStringLiteral("object new kind=star5 cell=D3 size=10x10")});
    QVERIFY(e.run(QStringLiteral("object 3,1 fill=#ffff00")));
    const auto &objects = e.book().current().objects;
    QCOMPARE(objects[0].fill, QStringLiteral("#ffff00"));
    QCOMPARE(objects[1].fill, QString());
    QCOMPARE(objects[2].fill, QStringLiteral("#ffff00"));
    QVERIFY(e.undo());
    QCOMPARE(e.book().current().objects[0].fill, QString());
    QCOMPARE(e.book().current().objects[2].fill, QString());
    // Deleting several keeps the others in their order and regroups what is left.
    QVERIFY(e.run(QStringLiteral("objgroup 2 3")));
    QVERIFY(e.run(QStringLiteral("object 1,3 delete")));
    QCOMPARE(e.book().current().objects.size(), size_t(1));
    QCOMPARE(e.book().current().objects[0].kind, QStringLiteral("oval"));
    QCOMPARE(e.book().current().objects[0].group, 1);
    // A refused key leaves every listed object as it was.
    QString error;
    QVERIFY(!e.run(QStringLiteral("object 1 fill=#00ff00 arrowend=arrow"), &error));
    QCOMPARE(e.book().current().objects[0].fill, QString());
}

void TestSimObjects::movedByPixels_data()
{
    QTest::addColumn<QString>("start"); // the object's cell and offset, before
    QTest::addColumn<QString>("move");
    QTest::addColumn<QString>("place"); // after
    // Columns are 72 pixels, rows 19 at 100 %; column C is 12 characters (89 pixels), row 5 hidden.
    QTest::newRow("inside its cell") << "B3 offset=5,6" << "10,4" << "cell=B3;offset=15,10";
    QTest::newRow("into the next cells") << "B3 offset=60,10" << "20,15" << "cell=C4;offset=8,6";
    QTest::newRow("across a wider column") << "B3" << "200,0" << "cell=D3;offset=39,0";
    QTest::newRow("back to the left and up") << "C4 offset=3,2" << "-10,-5" << "cell=B3;offset=65,16";
    QTest::newRow("over a hidden row") << "B4" << "0,19" << "cell=B6";
    QTest::newRow("stops at the sheet's corner") << "B2 offset=5,5" << "-500,-500" << "cell=A1";
}

void TestSimObjects::movedByPixels()
{
    QFETCH(QString, start);
    QFETCH(QString, move);
    QFETCH(QString, place);
    Editor e = book({QStringLiteral("colwidth C 12"), QStringLiteral("hiderows 5"),
                     QStringLiteral("object new kind=rect size=30x30 cell=") + start});
    QString error;
    QVERIFY2(e.run(QStringLiteral("object 1 move=") + move, &error), qPrintable(error));
    QCOMPARE(e.book().facts().value(QStringLiteral("object 1 1")), QStringLiteral("kind=rect;%1;size=30x30").arg(place));
}

void TestSimObjects::alignedAndDistributed_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("places");
    // Three objects: 20x10 at (72+10, 19+4), 40x30 at (144+30, 57+2), 10x10 at (288+2, 95+9); columns 72, rows 19 pixels.
    QTest::newRow("左对齐") << "left" << QStringList{"cell=B2;offset=10,4", "cell=B4;offset=10,2", "cell=B6;offset=10,9"};
    QTest::newRow("右对齐: the right edges at the rightmost") << "right"
                                                            << QStringList{"cell=D2;offset=64,4", "cell=D4;offset=44,2", "cell=E6;offset=2,9"};
    QTest::newRow("顶端对齐") << "top" << QStringList{"cell=B2;offset=10,4", "cell=C2;offset=30,4", "cell=E2;offset=2,4"};
    QTest::newRow("垂直居中") << "middle"
                          << QStringList{"cell=B4;offset=10,6", "cell=C3;offset=30,15", "cell=E4;offset=2,6"};
    // Spread across: the outer ones stay, the gaps between all three come out equal.
    QTest::newRow("横向分布") << "across" << QStringList{"cell=B2;offset=10,4", "cell=C4;offset=32,2", "cell=E6;offset=2,9"};
}

void TestSimObjects::alignedAndDistributed()
{
    QFETCH(QString, how);
    QFETCH(QStringList, places);
    Editor e = book({QStringLiteral("object new kind=rect cell=B2 offset=10,4 size=20x10"),
                     QStringLiteral("object new kind=oval cell=C4 offset=30,2 size=40x30"),
                     QStringLiteral("object new kind=star5 cell=E6 offset=2,9 size=10x10")});
    QString error;
    QVERIFY2(e.run(QStringLiteral("objalign 1,2,3 ") + how, &error), qPrintable(error));
    const auto f = e.book().facts();
    const QStringList kinds{"rect", "oval", "star5"}, sizes{"20x10", "40x30", "10x10"};
    for (int k = 0; k < 3; ++k) {
        const QString place = QString(places[k]).replace(QLatin1String(";offset=0,0"), QString());
        QCOMPARE(f.value(QStringLiteral("object 1 %1").arg(k + 1)), QStringLiteral("kind=%1;%2;size=%3").arg(kinds[k], place, sizes[k]));
    }
    QVERIFY(!e.run(QStringLiteral("objalign 1 left"), &error));
    QVERIFY(!e.run(QStringLiteral("objalign 1,2 across"), &error));
    QVERIFY(!e.run(QStringLiteral("objalign 1,2 sideways"), &error));
}

void TestSimObjects::background()
{
    Editor e = book({QStringLiteral("folder D:\\图片"), QStringLiteral("file D:\\图片\\花.jpg picture #ff8080 64x48"),
                     QStringLiteral("file D:\\图片\\说明.txt text abc")});
    QString error;
    QVERIFY2(e.run(QStringLiteral("background d:/图片/花.JPG"), &error), qPrintable(error));
    QCOMPARE(e.book().facts().value(QStringLiteral("background 1")), QStringLiteral("D:\\图片\\花.jpg"));
    QVERIFY(!e.book().facts().contains(QStringLiteral("background 2")));
    const auto before = e.book().facts();
    const char *refused[] = {"background D:\\图片\\无.jpg", "background D:\\图片\\说明.txt"};
    for (const char *step : refused) {
        QVERIFY2(!e.run(QString::fromUtf8(step), &error), step);
        QVERIFY(!error.isEmpty());
        QCOMPARE(e.book().facts(), before);
    }
    QVERIFY(e.run(QStringLiteral("background"))); // 删除背景
    QVERIFY(!e.book().facts().contains(QStringLiteral("background 1")));
    QVERIFY(!e.run(QStringLiteral("background"), &error));
    QVERIFY(e.undo());
    QVERIFY(e.book().facts().contains(QStringLiteral("background 1")));
}

void TestSimObjects::tasksAskForTheseFacts()
{
    // A task may expect each of these facts, and checking compares them.
    const QString text = QStringLiteral("[task]\ntext=t\nkind=insert.link\nanswer=@solution\n[expect]\n"
                                        "link 1!A1=address=http://a.cn;text=x\ncommentshow 1!B2=1\ncommentformat 1!B2=bold=1\n"
                                        "object 1 1=kind=rect;cell=B3;size=10x10\nview comments=all\n"
                                        "[solution]\nstep=link A1 address=http://a.cn text=x\n");
    QString error;
    const auto task = parseTask(text, &error);
    QVERIFY2(task, qPrintable(error));
    QCOMPARE(int(task->expect.size()), 5);
}

void TestSimObjects::objectsJudgedByWhatTheTaskNames_data()
{
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("drawn");
    QTest::addColumn<bool>("right");
    const QString drawn = QStringLiteral("object new kind=rect cell=C4 offset=7,3 size=131x58 fill=#ff0000");
    // Placed and sized by hand: where and how big count only when the task names them.
    QTest::newRow("kind and fill asked") << "kind=rect;fill=#ff0000" << drawn << true;
    QTest::newRow("cell asked and met") << "kind=rect;cell=C4;fill=#ff0000" << drawn << true;
    QTest::newRow("cell asked, another") << "kind=rect;cell=B3;fill=#ff0000" << drawn << false;
    QTest::newRow("size asked, another") << "kind=rect;size=120x80;fill=#ff0000" << drawn << false;
    QTest::newRow("another fill") << "kind=rect;fill=#00ff00" << drawn << false;
    QTest::newRow("fill missing") << "kind=rect;fill=#ff0000" << "object new kind=rect cell=C4 size=131x58" << false;
    QTest::newRow("another kind") << "kind=oval;fill=#ff0000" << drawn << false;
    QTest::newRow("a fill more than asked") << "kind=rect" << drawn << false;
    // The keys the 绘图 and 图片 toolbars set come after the size: judged with it left out.
    QTest::newRow("阴影 asked, drawn anywhere") << "kind=rect;shadow=6" << "object new kind=rect cell=C4 size=131x58 shadow=6" << true;
    QTest::newRow("阴影 asked, another style") << "kind=rect;shadow=6" << "object new kind=rect cell=C4 size=131x58 shadow=2" << false;
    QTest::newRow("虚线 and 箭头 asked") << "kind=line;dash=dash;arrowend=oval"
                                     << "object new kind=line cell=C4 size=131x58 dash=dash arrowend=oval" << true;
    QTest::newRow("text with ;") << "kind=textbox;text=a;b=c" << "object new kind=textbox \"text=a;b=c\" cell=A1 size=9x9" << true;
}

void TestSimObjects::objectsJudgedByWhatTheTaskNames()
{
    QFETCH(QString, expected);
    QFETCH(QString, drawn);
    QFETCH(bool, right);
    Workbook book;
    const auto start = book.facts();
    QString error;
    QVERIFY2(book.run(drawn, &error), qPrintable(error));
    const QMap<QString, QString> expect{{QStringLiteral("object 1 1"), expected}};
    QCOMPARE(matchesExpected(book, start, expect, &error), right);
}

QTEST_GUILESS_MAIN(TestSimObjects)
#include "test_sim_objects.moc"
