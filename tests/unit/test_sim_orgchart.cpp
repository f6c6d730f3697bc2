// 组织结构图 and 设置自选图形的默认效果 in the model: a new chart's four empty
// boxes, 插入形状 下属/同事/助手 and a box deleted as the boxes' facts show
// them (level, the box each hangs from, text), 版式, the boxes' places for
// each 版式; and a shape's look becoming the one new shapes take.
#include "Checking.h"
#include "OrgChart.h"
#include "Workbook.h"

#include <QTest>

using namespace velmora::formula;

namespace {

QStringList boxFacts(const Workbook &book)
{
    QStringList out;
    const auto facts = book.facts();
    for (auto it = facts.begin(); it != facts.end(); ++it) {
        if (it.key().startsWith(QLatin1String("orgbox 1 1 ")))
            out << it.key().mid(11) + u':' + it.value();
    }
    return out;
}

} // namespace

class TestSimOrgChart : public QObject {
    Q_OBJECT

private slots:
    void shapesAddedAndDeleted_data();
    void shapesAddedAndDeleted();
    void boxesLaidOutByLayout_data();
    void boxesLaidOutByLayout();
    void judged_data();
    void judged();
    void defaultLookTakenByNewShapes_data();
    void defaultLookTakenByNewShapes();
};

void TestSimOrgChart::shapesAddedAndDeleted_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("boxes"); // "j:fact" of every box; empty: the last step is refused
    const QStringList start{QStringLiteral("1:level=1"), QStringLiteral("2:level=2;parent=1"), QStringLiteral("3:level=2;parent=1"),
                            QStringLiteral("4:level=2;parent=1")};
    QTest::newRow("the chart as inserted") << QStringList{} << start;
    QTest::newRow("text typed into the top box and one below")
        << QStringList{"org 1 text 1 总经理", "org 1 text 3 财务 部"}
        << QStringList{"1:level=1;text=总经理", "2:level=2;parent=1", "3:level=2;parent=1;text=财务 部", "4:level=2;parent=1"};
    QTest::newRow("下属 of a box below the top")
        << QStringList{"org 1 add 2 subordinate"} << start + QStringList{"5:level=3;parent=2"};
    QTest::newRow("同事 hangs where the box hangs") << QStringList{"org 1 add 4 coworker"} << start + QStringList{"5:level=2;parent=1"};
    QTest::newRow("助手 of the top box") << QStringList{"org 1 add 1 assistant"} << start + QStringList{"5:level=2;parent=1;assistant=1"};
    QTest::newRow("同事 of a 助手 is a 助手 too")
        << QStringList{"org 1 add 1 assistant", "org 1 add 5 coworker"}
        << start + QStringList{"5:level=2;parent=1;assistant=1", "6:level=2;parent=1;assistant=1"};
    QTest::newRow("a box deleted: its 下属 move up, the later boxes renumbered")
        << QStringList{"org 1 add 2 subordinate", "org 1 text 5 小组", "org 1 delete 2"}
        << QStringList{"1:level=1", "2:level=2;parent=1", "3:level=2;parent=1", "4:level=2;parent=1;text=小组"};
    QTest::newRow("text taken out again") << QStringList{"org 1 text 2 甲", "org 1 text 2"} << start;
    QTest::newRow("the top box has no 同事") << QStringList{"org 1 add 1 coworker"} << QStringList{};
    QTest::newRow("the top box with boxes below stays") << QStringList{"org 1 delete 1"} << QStringList{};
    QTest::newRow("a box the chart has not") << QStringList{"org 1 add 5 subordinate"} << QStringList{};
    QTest::newRow("a shape of no kind") << QStringList{"org 1 add 2 boss"} << QStringList{};
    QTest::newRow("a 版式 of no kind") << QStringList{"org 1 layout sideways"} << QStringList{};
    QTest::newRow("an object that is no chart") << QStringList{"org 2 add 1 subordinate"} << QStringList{};
}

void TestSimOrgChart::shapesAddedAndDeleted()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, boxes);
    Editor e;
    QVERIFY(e.run(QStringLiteral("object new kind=orgchart cell=B3 size=240x160")));
    QVERIFY(e.run(QStringLiteral("object new kind=rect cell=H3 size=20x20")));
    QCOMPARE(e.book().facts().value(QStringLiteral("object 1 1")), QStringLiteral("kind=orgchart;cell=B3;size=240x160"));
    QString error;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const auto before = e.book().facts();
        const bool ran = e.run(steps[i], &error);
        if (boxes.isEmpty() && i == steps.size() - 1) {
            QVERIFY2(!ran, qPrintable(steps[i]));
            QVERIFY(!error.isEmpty());
            QCOMPARE(e.book().facts(), before);
            return;
        }
        QVERIFY2(ran, qPrintable(steps[i] + u' ' + error));
    }
    QCOMPARE(boxFacts(e.book()), boxes);
    // Undone all the way, the chart is as inserted.
    for (qsizetype i = 0; i < steps.size(); ++i)
        QVERIFY(e.undo());
    QCOMPARE(boxFacts(e.book()).size(), 4);
}

void TestSimOrgChart::boxesLaidOutByLayout_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("sideBySide"); // the three below the top in one row, left to right
    QTest::newRow("标准") << "" << true;
    QTest::newRow("两边悬挂") << "both" << false;
    QTest::newRow("左悬挂") << "left" << false;
    QTest::newRow("右悬挂") << "right" << false;
}

void TestSimOrgChart::boxesLaidOutByLayout()
{
    QFETCH(QString, layout);
    QFETCH(bool, sideBySide);
    std::vector<OrgBox> boxes = defaultOrgBoxes();
    QString error;
    QCOMPARE(orgAdd(boxes, 1, QStringLiteral("subordinate"), &error), 4);
    const QSizeF size(300, 200);
    const auto at = orgBoxRects(boxes, layout, size);
    QCOMPARE(at.size(), boxes.size());
    const QRectF all(QPointF(0, 0), size);
    for (size_t i = 0; i < at.size(); ++i) {
        QVERIFY2(all.adjusted(-0.01, -0.01, 0.01, 0.01).contains(at[i]), qPrintable(QString::number(i)));
        for (size_t j = i + 1; j < at.size(); ++j)
            QVERIFY2(!at[i].intersects(at[j]), qPrintable(QStringLiteral("%1 and %2 overlap").arg(i + 1).arg(j + 1)));
    }
    // Every box lies below the box it hangs from.
    for (size_t i = 1; i < at.size(); ++i)
        QVERIFY(at[i].top() > at[size_t(boxes[i].parent)].bottom());
    if (sideBySide) {
        QCOMPARE(at[1].top(), at[2].top());
        QVERIFY(at[1].right() < at[2].left() && at[2].right() < at[3].left());
        // The top box over the middle of the row.
        QVERIFY(qAbs(at[0].center().x() - (at[1].left() + at[3].right()) / 2) < 1);
    } else {
        // Hanging: the boxes below come one under another on their side of the line.
        QVERIFY(at[1].top() != at[2].top() || at[1].left() != at[2].left());
        if (layout == QLatin1String("left"))
            QVERIFY(at[1].left() < at[0].left() && at[2].top() > at[1].bottom());
        if (layout == QLatin1String("right"))
            QVERIFY(at[1].left() > at[0].left() && at[2].top() > at[1].bottom());
        if (layout == QLatin1String("both"))
            QVERIFY(at[1].left() < at[0].left() && at[2].left() > at[0].left());
    }
}

void TestSimOrgChart::judged_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("right");
    // Asked: 总经理 on top, an 助手 办公室, and 销售部 among the boxes below.
    QTest::newRow("as asked") << QStringList{"org 1 text 1 总经理", "org 1 add 1 assistant", "org 1 text 5 办公室", "org 1 text 2 销售部"}
                              << true;
    QTest::newRow("办公室 a 下属, not an 助手")
        << QStringList{"org 1 text 1 总经理", "org 1 add 1 subordinate", "org 1 text 5 办公室", "org 1 text 2 销售部"} << false;
    QTest::newRow("销售部 typed into the top box")
        << QStringList{"org 1 text 2 总经理", "org 1 add 1 assistant", "org 1 text 5 办公室", "org 1 text 1 销售部"} << false;
    QTest::newRow("the 助手 left without text") << QStringList{"org 1 text 1 总经理", "org 1 add 1 assistant", "org 1 text 2 销售部"} << false;
}

void TestSimOrgChart::judged()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, right);
    Editor e;
    QVERIFY(e.run(QStringLiteral("object new kind=orgchart cell=B3 size=240x160")));
    const Workbook start = e.book();
    QString error;
    for (const QString &step : steps)
        QVERIFY2(e.run(step, &error), qPrintable(step + u' ' + error));
    const QMap<QString, QString> expect{{QStringLiteral("orgbox 1 1 1"), QStringLiteral("level=1;text=总经理")},
                                        {QStringLiteral("orgbox 1 1 2"), QStringLiteral("level=2;parent=1;text=销售部")},
                                        {QStringLiteral("orgbox 1 1 5"), QStringLiteral("level=2;parent=1;assistant=1;text=办公室")}};
    QCOMPARE(matchesExpected(e.book(), start.facts(), expect, &error), right);
}

void TestSimOrgChart::defaultLookTakenByNewShapes_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("drawn"); // the next object new
    QTest::addColumn<QString>("fact");  // its fact; empty: shapedefault is refused
    const QStringList red{"object new kind=rect cell=B2 size=40x40 fill=#ff0000 line=#0000ff weight=2.25 shadow=3", "shapedefault 1"};
    QTest::newRow("a new oval takes the rectangle's look") << red << "object new kind=oval cell=D2 size=30x30"
                                                           << "kind=oval;cell=D2;size=30x30;fill=#ff0000;line=#0000ff;shadow=3;weight=2.25";
    QTest::newRow("what the new one sets wins") << red << "object new kind=oval cell=D2 size=30x30 fill=#00ff00"
                                                << "kind=oval;cell=D2;size=30x30;fill=#00ff00;line=#0000ff;shadow=3;weight=2.25";
    QTest::newRow("a 文本框 takes it too") << red << "object new kind=textbox text=注 cell=D2 size=30x30"
                                         << "kind=textbox;text=注;cell=D2;size=30x30;fill=#ff0000;line=#0000ff;shadow=3;weight=2.25";
    QTest::newRow("a line takes the line only") << red << "object new kind=line cell=D2 size=30x30"
                                                << "kind=line;cell=D2;size=30x30;line=#0000ff;shadow=3;weight=2.25";
    QTest::newRow("a picture keeps its own look")
        << red << "object new kind=clipart text=太阳 cell=D2 size=30x30" << "kind=clipart;text=太阳;cell=D2;size=30x30";
    QTest::newRow("the shape changed afterwards does not change the default")
        << red + QStringList{"object 1 fill=#ffff00"} << "object new kind=oval cell=D2 size=30x30"
        << "kind=oval;cell=D2;size=30x30;fill=#ff0000;line=#0000ff;shadow=3;weight=2.25";
    QTest::newRow("a line as default keeps the shapes' fill")
        << red + QStringList{"object new kind=line cell=F2 size=20x20 line=#00ff00 dash=dash", "shapedefault 2"}
        << "object new kind=rect cell=D2 size=30x30" << "kind=rect;cell=D2;size=30x30;fill=#ff0000;line=#00ff00;shadow=3;weight=2.25;dash=dash";
    QTest::newRow("without a default, the kind's own") << QStringList{} << "object new kind=oval cell=D2 size=30x30"
                                                       << "kind=oval;cell=D2;size=30x30";
    QTest::newRow("a picture gives no default")
        << QStringList{"object new kind=clipart text=太阳 cell=B2 size=30x30", "shapedefault 1"} << "" << "";
    QTest::newRow("an object that is not there") << QStringList{"shapedefault 1"} << "" << "";
}

void TestSimOrgChart::defaultLookTakenByNewShapes()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, drawn);
    QFETCH(QString, fact);
    Editor e;
    QString error;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const bool ran = e.run(steps[i], &error);
        if (fact.isEmpty() && i == steps.size() - 1) {
            QVERIFY(!ran);
            QVERIFY(!error.isEmpty());
            return;
        }
        QVERIFY2(ran, qPrintable(steps[i] + u' ' + error));
    }
    QVERIFY2(e.run(drawn, &error), qPrintable(error));
    const int count = int(e.book().current().objects.size());
    QCOMPARE(e.book().facts().value(QStringLiteral("object 1 %1").arg(count)), fact);
}

QTEST_GUILESS_MAIN(TestSimOrgChart)
#include "test_sim_orgchart.moc"
