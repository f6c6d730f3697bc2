// 窗口 and what files remember: a book's windows (新建窗口, 隐藏, 重排窗口,
// 并排比较) as facts a task may name, never undone; the recently used files;
// 生成备份文件's copy of the version saved before; a book opened read-only
// refuses 保存; 共享工作簿 saves the book shared.
#include "FileStore.h"
#include "Task.h"
#include "Workbook.h"

#include <QTest>

using namespace velmora::formula;

namespace {

// The book after `steps`; the first refused step's reason in `error`.
Workbook bookAfter(const QStringList &steps, QString *error = nullptr)
{
    // Runs the steps in order on a fresh book and stops at the first refusal. With no `error`
    // pointer, a refusal aborts the whole run through qFatal, so callers that expect a refusal
    // must pass one.
    Workbook book;
    for (const QString &step : steps) {
        QString why;
        if (!book.run(step, &why)) {
            if (error)
                *error = step + QStringLiteral(": ") + why;
            else
                qFatal("%s: %s", qPrintable(step), qPrintable(why));
            break;
        }
    }
    return book;
}

// Keeps only those of the four window keys that are present. A book with one visible, unarranged
// window therefore gives an empty map, as the first row of windowSteps_data expects.
QMap<QString, QString> viewWindowFacts(const Workbook &book)
{
    QMap<QString, QString> out;
    const auto facts = book.facts();
    for (const QString &key : {"view windows", "view hiddenwindows", "view arrange", "view compare"}) {
        if (facts.contains(key))
            out.insert(key, facts.value(key));
    }
    return out;
}

} // namespace

class TestSimWindows : public QObject {
    Q_OBJECT

private slots:
    void windowSteps_data();
    void windowSteps();
    void refusedWindowSteps_data();
    void refusedWindowSteps();
    void undoLeavesTheWindowsAlone();
    void recentFiles();
    void backupKeepsThePreviousVersion();
    void readOnlyBookRefusesSave();
    void sharingSavesTheBook();
    void taskAsksForTheArrangement_data();
    void taskAsksForTheArrangement();
};

void TestSimWindows::windowSteps_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("facts"); // key=value
    QTest::newRow("one window writes nothing") << QStringList{} << QStringList{};
    // Each newwindow adds one to the starting window, so two give 3.
    QTest::newRow("新建窗口 twice") << QStringList{"newwindow", "newwindow"} << QStringList{"view windows=3"};
    QTest::newRow("平铺") << QStringList{"newwindow", "arrange tiled"} << QStringList{"view windows=2", "view arrange=tiled"};
    // The second arrange replaces the first, and its active word is joined to the value with a
    // semicolon.
    QTest::newRow("the last arrangement counts")
        << QStringList{"arrange cascade", "arrange vertical active"} << QStringList{"view arrange=vertical;active"};
    QTest::newRow("隐藏 the only window") << QStringList{"hidewindow 1"} << QStringList{"view hiddenwindows=1"};
    QTest::newRow("隐藏 then 取消隐藏") << QStringList{"newwindow", "hidewindow 2", "unhidewindow 2"}
                                     << QStringList{"view windows=2"};
    // Of windows 1 to 3, the third is hidden. Closing window 1 renumbers the rest, so the hidden
    // one becomes number 2.
    QTest::newRow("closing a window renumbers the hidden ones")
        << QStringList{"newwindow", "newwindow", "hidewindow 3", "closewindow 1"}
        << QStringList{"view windows=2", "view hiddenwindows=2"};
    // Closing the hidden window leaves one visible window and nothing hidden, so no fact remains.
    QTest::newRow("closing the hidden window") << QStringList{"newwindow", "hidewindow 2", "closewindow 2"} << QStringList{};
    // compare off clears whichever book was being compared, leaving no fact.
    QTest::newRow("并排比较 and its end") << QStringList{"compare Book2", "compare 期末.xls", "compare off"} << QStringList{};
    QTest::newRow("并排比较 with a spaced name") << QStringList{"compare \"my book.xls\""} << QStringList{"view compare=my book.xls"};
}

void TestSimWindows::windowSteps()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, facts);
    QMap<QString, QString> expected;
    for (const QString &f : facts)
        expected.insert(f.section(u'=', 0, 0), f.section(u'=', 1));
    QCOMPARE(viewWindowFacts(bookAfter(steps)), expected);
    // Facts a task may name in its [expect].
    if (expected.isEmpty())
        return;
    // Builds a task whose [expect] lists every fact just seen, so parseTask must accept each of
    // these keys and values.
    QString text = QStringLiteral("[task]\ntext=窗口\nkind=window\n[expect]\n");
    for (auto it = expected.begin(); it != expected.end(); ++it)
        text += it.key() + u'=' + it.value() + u'\n';
    QString error;
    QVERIFY2(parseTask(text, &error), qPrintable(error));
}

void TestSimWindows::refusedWindowSteps_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("why");
    QTest::newRow("hiding a window the book lacks") << QStringList{"hidewindow 2"} << "没有第2个窗口";
    // A number that does not parse gives the same message, with the text as typed.
    QTest::newRow("a window number that is none") << QStringList{"hidewindow x"} << "没有第x个窗口";
    QTest::newRow("showing a window not hidden") << QStringList{"newwindow", "unhidewindow 2"} << "第2个窗口没有隐藏";
    QTest::newRow("closing the last window") << QStringList{"closewindow 1"} << "工作簿只有一个窗口，请用文件→关闭";
    QTest::newRow("an arrangement there is none of") << QStringList{"arrange diagonal"}
                                                     << "排列方式只能是 tiled、horizontal、vertical 或 cascade";
    QTest::newRow("a word after the arrangement") << QStringList{"arrange tiled all"} << "“all”应为 active";
    QTest::newRow("a recent file with a bad name") << QStringList{"recent D:\\a?.xls"} << "文件名“D:\\a?.xls”无效";
}

void TestSimWindows::refusedWindowSteps()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, why);
    QString error;
    const Workbook book = bookAfter(steps, &error);
    // bookAfter writes "step: why"; the part after the first ": " is the reason alone.
    QCOMPARE(error.section(QStringLiteral(": "), 1), why);
    // Nothing of the refused step stays.
    QCOMPARE(book.file(), bookAfter(steps.mid(0, steps.size() - 1)).file());
}

void TestSimWindows::undoLeavesTheWindowsAlone()
{
    Editor editor;
    QVERIFY(editor.run("newwindow"));
    QVERIFY(editor.run("enter A1 5"));
    QVERIFY(editor.run("arrange horizontal"));
    QVERIFY(editor.run("hidewindow 1"));
    // Undo takes back only the entry in A1; the window steps before and after it are outside the
    // history.
    QVERIFY(editor.undo());
    // The entry is taken back; what 窗口 did stays, as it is no step of the book's history.
    QVERIFY(editor.book().current().cells.value(CellRef{0, 0}).isEmpty());
    QCOMPARE(viewWindowFacts(editor.book()), (QMap<QString, QString>{{"view windows", "2"},
                                                                     {"view hiddenwindows", "1"},
                                                                     {"view arrange", "horizontal"}}));
    // Redo brings the entry back, and the window count is still the 2 that undo left.
    QVERIFY(editor.redo());
    QCOMPARE(editor.book().file().windows.count, 2);
}

void TestSimWindows::recentFiles()
{
    // 期末.xls is declared on disk, so the recent entry typed in other case is stored under the
    // declared spelling. The saveas then puts 总评.xls at the top.
    Workbook book = bookAfter({"folder D:\\成绩", "file D:\\成绩\\期末.xls workbook", "recent d:\\成绩\\期末.XLS",
                               "recent D:\\成绩\\期中.xls", "saveas D:\\成绩\\总评.xls"});
    // Newest first; a declared file keeps its name as stored, a missing one as typed.
    QCOMPARE(book.disk().recent(), (QStringList{"D:\\成绩\\总评.xls", "D:\\成绩\\期中.xls", "D:\\成绩\\期末.xls"}));
    // Used again: to the top, once.
    QVERIFY(book.run("recent D:\\成绩\\期末.xls", nullptr));
    // Using a file already in the list moves it to the top without a second entry, so the size
    // stays 3.
    QCOMPARE(book.disk().recent().first(), "D:\\成绩\\期末.xls");
    QCOMPARE(book.disk().recent().size(), 3);
    // Nine at most, the oldest dropped.
    for (int i = 1; i <= 10; ++i)
        QVERIFY(book.run(QStringLiteral("recent D:\\f%1.xls").arg(i), nullptr));
    // Ten new names arrive on top of three, and the list is cut to nine: f10 newest down to f2. f1
    // and the three earlier names are gone.
    QCOMPARE(book.disk().recent().size(), 9);
    QCOMPARE(book.disk().recent().first(), "D:\\f10.xls");
    QCOMPARE(book.disk().recent().last(), "D:\\f2.xls");
    // Undo never takes the list back.
    Editor editor;
    // The editor starts from this book, so its list already holds these names before the entry and
    // the recent step.
    editor.reset(book);
    QVERIFY(editor.run("enter A1 1"));
    QVERIFY(editor.run("recent D:\\成绩\\总评.xls"));
    // Undo removes the entry in A1, but 总评.xls stays first in the list.
    QVERIFY(editor.undo());
    QCOMPARE(editor.book().disk().recent().first(), "D:\\成绩\\总评.xls");
}

void TestSimWindows::backupKeepsThePreviousVersion()
{
    // The backup name is 备份属于, a space, and the name with its extension replaced by .xlk, or with
    // .xlk added when there is none.
    QCOMPARE(backupName("期末.xls"), "备份属于 期末.xlk");
    QCOMPARE(backupName("成绩"), "备份属于 成绩.xlk");
    Workbook book = bookAfter({"folder D:\\成绩", "enter A1 旧", "saveas D:\\成绩\\期末.xls backup=1"});
    // The first save has nothing to back up.
    const QString backup = "file D:\\成绩\\备份属于 期末.xlk";
    // The first saveas with backup=1 writes no backup file, since no earlier saved version exists.
    QVERIFY(!book.facts().contains(backup));
    QVERIFY(book.run("enter A1 新", nullptr));
    QVERIFY(book.run("save", nullptr));
    const auto facts = book.facts();
    // The second save copies the previously saved file, which still holds 旧 in A1, to the backup
    // before writing 新.
    QCOMPARE(facts.value(backup), "type=xlk;backup=1");
    QCOMPARE(facts.value(backup + " cell 1!A1"), "旧");
    QCOMPARE(facts.value("file D:\\成绩\\期末.xls cell 1!A1"), "新");
    // Without the option no copy is made.
    Workbook plain = bookAfter({"folder D:\\成绩", "saveas D:\\成绩\\期末.xls", "enter A1 x", "save"});
    QVERIFY(!plain.facts().contains(backup));
}

void TestSimWindows::readOnlyBookRefusesSave()
{
    Workbook book = bookAfter({"folder D:\\成绩", "enter A1 1", "saveas D:\\成绩\\期末.xls modify=abc"});
    BookFile file = book.file();
    // Marks the book read-only directly on its BookFile and writes it back with setFile.
    file.readOnly = true; // as 打开 gives it when the 只读 button is pressed
    book.setFile(file);
    QVERIFY(book.run("enter A1 2", nullptr));
    const QString refusal = readOnlySaveMessage("期末.xls");
    // Each of these would write 期末.xls: a plain save, a saveas to the same path typed in lower
    // case with replace, and turning sharing on. Each is refused with the same message.
    for (const QString &step : {QStringLiteral("save"), QStringLiteral("saveas d:\\成绩\\期末.xls replace"),
                                QStringLiteral("share on")}) {
        QString error;
        QVERIFY2(!book.run(step, &error), qPrintable(step));
        QCOMPARE(error, refusal);
    }
    // The disk copy still holds 1, the value from before the refused saves.
    QCOMPARE(book.facts().value("file D:\\成绩\\期末.xls cell 1!A1"), "1");
    // Saved under another name it is a book of its own, no longer read-only.
    QVERIFY(book.run("saveas D:\\成绩\\副本.xls", nullptr));
    QVERIFY(!book.file().readOnly);
    QVERIFY(book.run("save", nullptr));
    QCOMPARE(book.facts().value("file D:\\成绩\\副本.xls cell 1!A1"), "2");
}

void TestSimWindows::sharingSavesTheBook()
{
    QString error;
    bookAfter({"share on"}, &error);
    // A book that was never saved has no file to share, so share on is refused.
    QCOMPARE(error, "share on: 工作簿还没有保存过，请先保存");
    Workbook book = bookAfter({"folder D:\\成绩", "saveas D:\\成绩\\期末.xls", "enter A1 5", "share on"});
    const auto facts = book.facts();
    QCOMPARE(facts.value("book shared"), "1");
    // Sharing saved the book, with what it holds now.
    QCOMPARE(facts.value("file D:\\成绩\\期末.xls book shared"), "1");
    QCOMPARE(facts.value("file D:\\成绩\\期末.xls cell 1!A1"), "5");
    QVERIFY(book.run("share off", nullptr));
    // share off also rewrites the saved file, which then no longer carries the shared flag.
    QVERIFY(!book.facts().contains("file D:\\成绩\\期末.xls book shared"));
    // yes is not accepted as the argument of share.
    QVERIFY(!book.run("share yes", &error));
}

void TestSimWindows::taskAsksForTheArrangement_data()
{
    QTest::addColumn<QStringList>("answer");
    QTest::addColumn<bool>("right");
    QTest::newRow("the model solution") << QStringList{"newwindow", "arrange tiled"} << true;
    // Tiled with only one window misses view windows=2.
    QTest::newRow("arranged, but one window") << QStringList{"arrange tiled"} << false;
    QTest::newRow("two windows, cascaded") << QStringList{"newwindow", "arrange cascade"} << false;
    // The active word makes the arrangement tiled;active, which does not equal tiled.
    QTest::newRow("only the active book's") << QStringList{"newwindow", "arrange tiled active"} << false;
    // A third window makes view windows 3, not 2.
    QTest::newRow("a third window") << QStringList{"newwindow", "newwindow", "arrange tiled"} << false;
}

void TestSimWindows::taskAsksForTheArrangement()
{
    QFETCH(QStringList, answer);
    QFETCH(bool, right);
    QString error;
    // The task starts from the [cells] book and expects two windows arranged tiled. isAnswered
    // checks the answered book against [expect], given the starting book's facts.
    const auto task = parseTask("[task]\ntext=为当前工作簿新建一个窗口，并将窗口平铺\nkind=window.arrange\n"
                                "[cells]\nA1=姓名\n[expect]\nview windows=2\nview arrange=tiled\n"
                                "[solution]\nstep=newwindow\nstep=arrange tiled\n",
                                &error);
    QVERIFY2(task, qPrintable(error));
    const auto start = startingBook(*task, &error);
    QVERIFY2(start, qPrintable(error));
    Workbook book = *start;
    for (const QString &step : answer)
        QVERIFY(book.run(step, &error));
    QCOMPARE(isAnswered(*task, book, start->facts()), right);
}

QTEST_GUILESS_MAIN(TestSimWindows)
#include "test_sim_windows.moc"
