// 数据→有效性: what each kind of rule lets into a cell, how a rule reads from
// its step and shows as a fact, and what the 出错警告 styles let through.
#include "Input.h"
#include "Validation.h"
#include "Workbook.h"

#include <QTest>

using namespace velmora::formula;

class TestSimValidation : public QObject {
    Q_OBJECT

private slots:
    void entries_data();
    void entries();
    void facts_data();
    void facts();
    void refusedRules_data();
    void refusedRules();
    void entryStepByStyle_data();
    void entryStepByStyle();
    void listItemsForTheDropDown_data();
    void listItemsForTheDropDown();
};

namespace {

// A book with the steps run, failing the test when one is refused.
Workbook bookWith(const QStringList &steps)
{
    Workbook book;
    for (const QString &step : steps) {
        QString error;
        if (!book.run(step, &error))
            qFatal("step refused: %s: %s", qPrintable(step), qPrintable(error));
    }
    return book;
}

// What the window and the enter step do with a typed text: read it, then check it.
bool meets(const Workbook &book, const QString &cell, const QString &typed)
{
    const auto at = parseRange(cell)->first;
    const Validation *rule = validationAt(book.current(), at);
    if (!rule)
        return true;
    QString entry = typed;
    if (const auto number = readTypedNumber(typed, 2024))
        entry = number->entry;
    return validationAllows(book, book.current(), *rule, at, entry);
}

} // namespace

void TestSimValidation::entries_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("allowed");
    const QStringList whole{"validate B2:B9 type=whole op=between min=1 max=10"};
    QTest::newRow("whole inside") << whole << "B3" << "10" << true;
    QTest::newRow("whole above") << whole << "B3" << "11" << false;
    QTest::newRow("whole with a fraction") << whole << "B3" << "5.5" << false;
    QTest::newRow("whole given text") << whole << "B3" << "五" << false;
    QTest::newRow("emptied cell is never checked") << whole << "B3" << "" << true;
    QTest::newRow("formula not checked") << whole << "B3" << "=100" << true;
    QTest::newRow("outside the ruled range") << whole << "C3" << "99" << true;
    const QStringList decimal{"validate B2 type=decimal op=> min=0.5"};
    QTest::newRow("decimal above") << decimal << "B2" << "0.51" << true;
    QTest::newRow("decimal at the bound") << decimal << "B2" << "0.5" << false;
    QTest::newRow("decimal as percent") << decimal << "B2" << "60%" << true;
    const QStringList typedList{"validate C2:C9 type=list source=男,女"};
    QTest::newRow("typed list item") << typedList << "C2" << "女" << true;
    QTest::newRow("typed list, not an item") << typedList << "C2" << "男女" << false;
    const QStringList fromRange{"enter E2 销售部", "enter E3 财务部", "enter E4 人事部", "validate C2:C9 type=list source==$E$2:$E$4"};
    QTest::newRow("range list item") << fromRange << "C5" << "财务部" << true;
    QTest::newRow("range list, not an item") << fromRange << "C5" << "市场部" << false;
    QTest::newRow("range list follows the cells")
        << (QStringList(fromRange) << "enter E3 市场部") << "C5" << "市场部" << true;
    const QStringList withBlank{"enter E2 销售部", "enter E4 人事部", "validate C2:C9 type=list source==$E$2:$E$4"};
    QTest::newRow("忽略空值: a blank in the list takes anything") << withBlank << "C2" << "市场部" << true;
    QTest::newRow("blank in the list without 忽略空值")
        << QStringList{"enter E2 销售部", "enter E4 人事部", "validate C2:C9 type=list source==$E$2:$E$4 blank=0"} << "C2" << "市场部"
        << false;
    QTest::newRow("named list") << QStringList{"enter E2 10", "enter E3 20", "name 分数 E2:E3", "validate C2 type=list source==分数"}
                                << "C2" << "20" << true;
    const QStringList dates{"validate D2:D9 type=date op=between min=2024/1/1 max=2024-12-31"};
    QTest::newRow("date inside") << dates << "D2" << "2024/6/1" << true;
    QTest::newRow("date on the last day") << dates << "D2" << "2024年12月31日" << true;
    QTest::newRow("date after") << dates << "D2" << "2025-1-1" << false;
    QTest::newRow("date given text") << dates << "D2" << "六月" << false;
    const QStringList times{"validate D2 type=time op=between min=8:00 max=17:30"};
    QTest::newRow("time inside") << times << "D2" << "9:15" << true;
    QTest::newRow("time after") << times << "D2" << "18:00" << false;
    const QStringList length{"validate A2:A9 type=length op=<= min=4"};
    QTest::newRow("length at most") << length << "A2" << "abcd" << true;
    QTest::newRow("length over") << length << "A2" << "abcde" << false;
    QTest::newRow("length of Chinese characters") << length << "A2" << "张三丰" << true;
    QTest::newRow("length of a number's text") << length << "A2" << "12345" << false;
    // Written for A2, the formula looks at the row of each cell.
    const QStringList custom{"enter B2 5", "enter B3 5", "validate A2:A3 type=custom formula=A2>B2"};
    QTest::newRow("custom true in its own row") << custom << "A3" << "6" << true;
    QTest::newRow("custom false in its own row") << custom << "A3" << "4" << false;
    QTest::newRow("custom not a truth value") << QStringList{"validate A2 type=custom formula==UPPER(A2)"} << "A2" << "1" << false;
    QTest::newRow("custom absolute reference")
        << QStringList{"enter B1 3", "validate A2:A9 type=custom formula==A2<=$B$1"} << "A9" << "4" << false;
    QTest::newRow("any value") << QStringList{"validate A2 type=any input=请输入姓名"} << "A2" << "随便" << true;
    QTest::newRow("latest rule holds")
        << QStringList{"validate A2:A9 type=whole op=> min=0", "validate A5 type=list source=x,y"} << "A5" << "x" << true;
}

void TestSimValidation::entries()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, cell);
    QFETCH(QString, typed);
    QFETCH(bool, allowed);
    const Workbook book = bookWith(steps);
    QCOMPARE(meets(book, cell, typed), allowed);
}

void TestSimValidation::facts_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("fact");
    QTest::newRow("older rule reads as before") << "validate B2:B5 type=whole op=between min=0 max=100"
                                                << "type=whole;op=between;min=0;max=100";
    QTest::newRow("date bounds written one way") << "validate B2:B5 type=date op=between min=2024/1/1 max=2024年3月5日"
                                                 << "type=date;op=between;min=2024-1-1;max=2024-3-5";
    QTest::newRow("time bound") << "validate B2 type=time op=>= min=8:30" << "type=time;op=>=;min=8:30:00";
    QTest::newRow("length") << "validate B2 type=length op=between min=2 max=6" << "type=length;op=between;min=2;max=6";
    QTest::newRow("range source absolute") << "validate B2:B5 type=list source==e2:e5" << "type=list;source==$E$2:$E$5";
    QTest::newRow("no drop-down arrow, blanks counted") << "validate B2:B5 type=list source=甲,乙 dropdown=0 blank=0"
                                                        << "type=list;source=甲,乙;blank=0;dropdown=0";
    QTest::newRow("custom formula completed") << "validate B2 type=custom formula==countif($b$2:$b$9,b2)=1"
                                              << "type=custom;formula==COUNTIF($B$2:$B$9,B2)=1";
    QTest::newRow("input message") << "validate B2 type=any input-title=提示 \"input=请输入 1 到 100\""
                                   << "type=any;input-title=提示;input=请输入 1 到 100";
    QTest::newRow("warning alert") << "validate B2 type=whole op=> min=0 error-style=warning error-title=注意 error=须为正数"
                                   << "type=whole;op=>;min=0;error-style=warning;error-title=注意;error=须为正数";
    QTest::newRow("alerts and notes off") << "validate B2 type=whole op=> min=0 input-show=0 error-show=0 error-style=stop"
                                          << "type=whole;op=>;min=0;input-show=0;error-show=0";
}

void TestSimValidation::facts()
{
    QFETCH(QString, step);
    QFETCH(QString, fact);
    const Workbook book = bookWith({step});
    const QString range = splitStep(step).at(1);
    QCOMPARE(book.facts().value(QStringLiteral("validation 1!") + range), fact);
}

void TestSimValidation::refusedRules_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("why");
    QTest::newRow("unknown style") << "validate B2 type=whole op=> min=0 error-style=loud" << "样式";
    QTest::newRow("date bound not a date") << "validate B2 type=date op=> min=abc" << "日期";
    QTest::newRow("time bound not a time") << "validate B2 type=time op=> min=2024-1-1" << "时间";
    QTest::newRow("dates reversed") << "validate B2 type=date op=between min=2024-5-1 max=2024-1-1" << "最大值";
    QTest::newRow("negative length") << "validate B2 type=length op=> min=-1" << "长度";
    QTest::newRow("list from a block") << "validate B2 type=list source==E2:F5" << "列表源";
    QTest::newRow("list from no such name") << "validate B2 type=list source==部门" << "源";
    QTest::newRow("custom formula unreadable") << "validate B2 type=custom formula==SUM(" << "公式";
    QTest::newRow("custom formula empty") << "validate B2 type=custom" << "公式";
    QTest::newRow("title too long") << "validate B2 type=any input-title=" + QString(33, u'字') << "32";
}

void TestSimValidation::refusedRules()
{
    QFETCH(QString, step);
    QFETCH(QString, why);
    Workbook book;
    QString error;
    QVERIFY(!book.run(step, &error));
    QVERIFY2(error.contains(why), qPrintable(error));
    QVERIFY(book.current().validations.empty());
}

// 停止 refuses in the step itself; after 警告 and 信息 the candidate chose to
// keep the value, and with the alert off anything goes in.
void TestSimValidation::entryStepByStyle_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<bool>("entered");
    QTest::addColumn<bool>("asked"); // the window asks before entering it
    QTest::newRow("stop") << "" << false << true;
    QTest::newRow("warning") << "error-style=warning" << true << true;
    QTest::newRow("information") << "error-style=information" << true << true;
    QTest::newRow("stop with the alert off") << "error-show=0" << true << false;
}

void TestSimValidation::entryStepByStyle()
{
    QFETCH(QString, settings);
    QFETCH(bool, entered);
    QFETCH(bool, asked);
    Workbook book = bookWith({"validate B2 type=whole op=between min=1 max=10 " + settings});
    QString error;
    QCOMPARE(book.run(QStringLiteral("enter B2 99"), &error), entered);
    QCOMPARE(book.current().cells.input(CellRef{1, 1}), entered ? QStringLiteral("99") : QString());
    if (!entered)
        QCOMPARE(error, invalidEntryMessage());
    QCOMPARE(entryMeetsRule(book, book.current(), CellRef{1, 1}, QStringLiteral("99")), !asked);
}

void TestSimValidation::listItemsForTheDropDown_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("typed") << QStringList{"validate A1 type=list source=优,良,差"} << QStringList{"优", "良", "差"};
    QTest::newRow("from cells, blanks left out")
        << QStringList{"enter E1 北京", "enter E3 上海", "validate A1 type=list source==$E$1:$E$3"} << QStringList{"北京", "上海"};
    QTest::newRow("numbers as shown") << QStringList{"enter E1 1.50", "enter E2 2", "validate A1 type=list source==E1:E2"}
                                      << QStringList{"1.5", "2"};
    QTest::newRow("not a list") << QStringList{"validate A1 type=whole op=> min=0"} << QStringList{};
}

void TestSimValidation::listItemsForTheDropDown()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, items);
    const Workbook book = bookWith(steps);
    const Validation *rule = validationAt(book.current(), CellRef{0, 0});
    QVERIFY(rule);
    QCOMPARE(validationItems(book, book.current(), *rule), items);
}

QTEST_GUILESS_MAIN(TestSimValidation)
#include "test_sim_validation.moc"
