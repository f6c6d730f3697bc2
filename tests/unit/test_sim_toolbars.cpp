// 视图→工具栏 and 工具→自定义 as state a task can ask about: which bars show
// (against each bar's default), the candidate's own bars with their buttons,
// buttons dropped on or dragged off a built-in bar, the refusals of the
// 工具栏 tab (built-in bars are neither renamed nor deleted), and that undo
// leaves all of it alone.
#include "Task.h"
#include "Workbook.h"

#include <QTest>

using namespace velmora::formula;

namespace {

QMap<QString, QString> barFacts(const Workbook &book)
{
    QMap<QString, QString> out;
    const auto facts = book.facts();
    for (auto it = facts.begin(); it != facts.end(); ++it) {
        if (it.key().startsWith(QLatin1String("view bar ")))
            out.insert(it.key(), it.value());
    }
    return out;
}

} // namespace

class TestSimToolbars : public QObject {
    Q_OBJECT

private slots:
    void toolbarSteps_data();
    void toolbarSteps();
    void refusedSteps_data();
    void refusedSteps();
    void undoLeavesTheBarsAlone();
    void addedButtonsKeepTheirPlace();
    void taskAsksForANewBar_data();
    void taskAsksForANewBar();
};

void TestSimToolbars::toolbarSteps_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("facts"); // key=value
    QTest::newRow("nothing changed writes nothing") << QStringList{} << QStringList{};
    QTest::newRow("绘图 shown: hidden by default")
        << QStringList{"bar 绘图 on"} << QStringList{"view bar 绘图=shown"};
    QTest::newRow("常用 hidden: shown by default") << QStringList{"bar 常用 off"} << QStringList{"view bar 常用=hidden"};
    QTest::newRow("shown and hidden again") << QStringList{"bar 保护 on", "bar 保护 off"} << QStringList{};
    QTest::newRow("showing a shown bar") << QStringList{"bar 格式 on"} << QStringList{};
    QTest::newRow("a new bar shows, empty") << QStringList{"toolbar new \"自定义 1\""} << QStringList{"view bar 自定义 1 new=1"};
    QTest::newRow("a new bar hidden")
        << QStringList{"toolbar new 我的工具", "bar 我的工具 off"} << QStringList{"view bar 我的工具 new=1", "view bar 我的工具=hidden"};
    QTest::newRow("buttons on a new bar, by name not by order")
        << QStringList{"toolbar new 常用命令", "toolbar add 常用命令 actionSort", "toolbar add 常用命令 actionCopy actionSort"}
        << QStringList{"view bar 常用命令 new=1", "view bar 常用命令 added=actionCopy,actionSort"};
    QTest::newRow("renamed: its buttons and its hiding go along")
        << QStringList{"toolbar new a", "toolbar add a toolBold", "bar a off", "toolbar rename a b"}
        << QStringList{"view bar b new=1", "view bar b added=toolBold", "view bar b=hidden"};
    QTest::newRow("deleted: nothing left") << QStringList{"toolbar new a", "toolbar add a toolBold", "bar a off", "toolbar delete a"}
                                           << QStringList{};
    QTest::newRow("a command added to 常用") << QStringList{"toolbar add 常用 actionSort"} << QStringList{"view bar 常用 added=actionSort"};
    QTest::newRow("a button dragged off 格式")
        << QStringList{"toolbar remove 格式 toolMerge"} << QStringList{"view bar 格式 removed=toolMerge"};
    QTest::newRow("dragged off and put back") << QStringList{"toolbar remove 格式 toolMerge", "toolbar add 格式 toolMerge"} << QStringList{};
    QTest::newRow("added and dragged off") << QStringList{"toolbar add 常用 actionSort", "toolbar remove 常用 actionSort"} << QStringList{};
    QTest::newRow("重新设置 brings its own back, stays hidden")
        << QStringList{"toolbar add 常用 actionSort", "toolbar remove 常用 actionPrint", "bar 常用 off", "toolbar reset 常用"}
        << QStringList{"view bar 常用=hidden"};
    QTest::newRow("a new bar's name is free again after 删除")
        << QStringList{"toolbar new a", "toolbar delete a", "toolbar new a"} << QStringList{"view bar a new=1"};
}

void TestSimToolbars::toolbarSteps()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, facts);
    Workbook book;
    for (const QString &step : steps) {
        QString error;
        QVERIFY2(book.run(step, &error), qPrintable(step + QStringLiteral(": ") + error));
    }
    QMap<QString, QString> expected;
    for (const QString &f : facts)
        expected.insert(f.section(u'=', 0, 0), f.section(u'=', 1));
    QCOMPARE(barFacts(book), expected);
    // A task may name each of them.
    if (expected.isEmpty())
        return;
    QString text = QStringLiteral("[task]\ntext=工具栏\nkind=view.customize\n[expect]\n");
    for (auto it = expected.begin(); it != expected.end(); ++it)
        text += it.key() + u'=' + it.value() + u'\n';
    QString error;
    QVERIFY2(parseTask(text, &error), qPrintable(error));
}

void TestSimToolbars::refusedSteps_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("why");
    QTest::newRow("a bar there is none of") << QStringList{"bar 控件工具箱 on"} << "没有“控件工具箱”栏";
    QTest::newRow("neither on nor off") << QStringList{"bar 绘图 maybe"} << "栏只能显示（on）或隐藏（off）";
    QTest::newRow("a built-in bar is not renamed") << QStringList{"toolbar rename 常用 我的"} << "不能重命名内置工具栏。";
    QTest::newRow("a built-in bar is not deleted") << QStringList{"toolbar delete 绘图"} << "不能删除内置工具栏。";
    QTest::newRow("a new bar is not reset") << QStringList{"toolbar new a", "toolbar reset a"} << "只能重新设置内置工具栏。";
    QTest::newRow("a name a bar has") << QStringList{"toolbar new 格式"} << "工具栏“格式”已存在。";
    QTest::newRow("a name a new bar has") << QStringList{"toolbar new a", "toolbar new b", "toolbar rename b a"} << "工具栏“a”已存在。";
    QTest::newRow("an empty name") << QStringList{"toolbar new \"  \""} << "工具栏名称不能为空。";
    QTest::newRow("a button twice") << QStringList{"toolbar add 常用 actionSort", "toolbar add 常用 actionSort"}
                                    << "“常用”工具栏上已有该按钮";
    QTest::newRow("taking off what a new bar lacks") << QStringList{"toolbar new a", "toolbar remove a toolBold"}
                                                     << "“a”工具栏上没有该按钮";
    QTest::newRow("taking a button off twice") << QStringList{"toolbar remove 常用 actionPrint", "toolbar remove 常用 actionPrint"}
                                               << "“常用”工具栏上没有该按钮";
    QTest::newRow("a command that is no id") << QStringList{"toolbar add 常用 排序"} << "没有“排序”命令";
    QTest::newRow("on a bar there is none of") << QStringList{"toolbar add 自定义 actionSort"} << "没有“自定义”工具栏";
    QTest::newRow("编辑栏 takes no buttons") << QStringList{"toolbar add 编辑栏 actionSort"} << "没有“编辑栏”工具栏";
    QTest::newRow("an unknown word") << QStringList{"toolbar move 常用 actionSort"} << "工具栏只能 new、rename、delete、reset、add 或 remove";
}

void TestSimToolbars::refusedSteps()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, why);
    Workbook book;
    for (qsizetype i = 0; i + 1 < steps.size(); ++i)
        QVERIFY(book.run(steps[i], nullptr));
    const auto before = book.facts();
    QString error;
    QVERIFY(!book.run(steps.last(), &error));
    QCOMPARE(error, why);
    QCOMPARE(book.facts(), before);
}

void TestSimToolbars::undoLeavesTheBarsAlone()
{
    // The bars are the program's: Ctrl+Z takes back the entry, not the bar.
    Editor editor;
    QVERIFY(editor.run(QStringLiteral("enter A1 5")));
    QVERIFY(editor.run(QStringLiteral("toolbar new a")));
    QVERIFY(editor.run(QStringLiteral("toolbar add a actionSort")));
    QVERIFY(editor.run(QStringLiteral("bar 绘图 on")));
    QVERIFY(editor.run(QStringLiteral("enter A2 6")));
    const auto bars = barFacts(editor.book());
    QCOMPARE(bars.size(), 3);
    QVERIFY(editor.undo());
    QVERIFY(editor.undo());
    QCOMPARE(barFacts(editor.book()), bars);
    QVERIFY(!editor.book().facts().contains(QStringLiteral("cell 1!A1")));
    QVERIFY(editor.redo());
    QCOMPARE(barFacts(editor.book()), bars);
}

void TestSimToolbars::addedButtonsKeepTheirPlace()
{
    // Dropped before a button: it stays there; one placed before a button
    // later dragged off moves up to what that stood before.
    Workbook book;
    for (const char *step : {"toolbar new a", "toolbar add a toolBold", "toolbar add a toolItalic toolBold",
                             "toolbar add a toolUnderline toolItalic", "toolbar remove a toolItalic"})
        QVERIFY2(book.run(QString::fromUtf8(step), nullptr), step);
    const auto &added = book.toolbars().added(QStringLiteral("a"));
    QCOMPARE(added.size(), size_t(2));
    QCOMPARE(added[0].command, QStringLiteral("toolBold"));
    QCOMPARE(added[1].command, QStringLiteral("toolUnderline"));
    QCOMPARE(added[1].before, QStringLiteral("toolBold"));
}

void TestSimToolbars::taskAsksForANewBar_data()
{
    QTest::addColumn<QStringList>("answer");
    QTest::addColumn<bool>("right");
    QTest::newRow("the model solution") << QStringList{"toolbar new 我的工具", "toolbar add 我的工具 actionSort"} << true;
    QTest::newRow("by another name") << QStringList{"toolbar new 我的工具栏", "toolbar add 我的工具栏 actionSort"} << false;
    QTest::newRow("the bar without the command") << QStringList{"toolbar new 我的工具"} << false;
    QTest::newRow("the command on 常用 instead") << QStringList{"toolbar new 我的工具", "toolbar add 常用 actionSort"} << false;
    QTest::newRow("another command too")
        << QStringList{"toolbar new 我的工具", "toolbar add 我的工具 actionSort", "toolbar add 我的工具 actionCopy"} << false;
    QTest::newRow("a bar more on the way") << QStringList{"toolbar new x", "toolbar new 我的工具", "toolbar add 我的工具 actionSort"} << true;
}

void TestSimToolbars::taskAsksForANewBar()
{
    QFETCH(QStringList, answer);
    QFETCH(bool, right);
    QString error;
    const auto task = parseTask("[task]\ntext=新建名为“我的工具”的工具栏，并将“排序”命令添加到其中\nkind=book.customize-new\n"
                                "[cells]\nA1=姓名\n[expect]\nview bar 我的工具 new=1\nview bar 我的工具 added=actionSort\n"
                                "[solution]\nstep=toolbar new 我的工具\nstep=toolbar add 我的工具 actionSort\n",
                                &error);
    QVERIFY2(task, qPrintable(error));
    const auto start = startingBook(*task, &error);
    QVERIFY2(start, qPrintable(error));
    Workbook book = *start;
    for (const QString &step : answer)
        QVERIFY2(book.run(step, &error), qPrintable(error));
    QCOMPARE(isAnswered(*task, book, start->facts()), right);
}

QTEST_GUILESS_MAIN(TestSimToolbars)
#include "test_sim_toolbars.moc"
