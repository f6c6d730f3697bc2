// The demo bank builder: schema and counts, fixed papers, sameness across
// runs, the question folders, and refusing to overwrite a bank.
#include "DemoFolder.h"
#include "Sheet.h"
#include "Task.h"
#include "data/Bank.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

using velmora::data::Bank;

namespace {

// Exit code and merged output of one tool run. exitCode stays -1 when the tool did not start,
// timed out or crashed.
struct ToolRun {
    int exitCode = -1;
    QString output;
};

// Runs the demo bank tool, allowing 10 s to start and 2 minutes to finish. On a timeout the
// process is killed and briefly waited for so it does not linger, and the output becomes a fixed
// message.
ToolRun runTool(const QStringList &args)
{
    QProcess tool;
    // stdout and stderr are merged so failure text reaches QVERIFY2 whichever channel carried it.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(velmora::test::demobankTool(), args);
    ToolRun run;
    if (!tool.waitForStarted(10000) || !tool.waitForFinished(120000)) {
        tool.kill();
        tool.waitForFinished(5000);
        run.output = QStringLiteral("tool did not run");
        return run;
    }
    // An abnormal exit counts as -1, whatever exit code Qt reports for it.
    run.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    run.output = QString::fromUtf8(tool.readAll());
    return run;
}

// Every row of a table, one line each, in id order.
QStringList dump(Bank &bank, const QString &table)
{
    // Each row becomes its fields joined by "|", with NULL as "<null>" so it differs from an empty
    // string. Ordering by rowid makes dumps of two banks comparable line by line. The table name
    // is pasted into the SQL, so only fixed names are passed.
    QStringList rows;
    for (const QVariantList &row : bank.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table))) {
        QStringList fields;
        for (const QVariant &value : row)
            fields << (value.isNull() ? QStringLiteral("<null>") : value.toString());
        rows << fields.join(u'|');
    }
    return rows;
}

} // namespace

// Tests the demo bank tool as a separate process, then reads the bank and question folders it
// wrote.
class TestDemobank : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void schemaAndCounts();
    void largerBankKeepsTenPapersOfForty();
    void sameContentEveryRun();
    void questionFolders();
    void launcherOfOurOwn();
    void refusesToOverwriteWithoutForce();
    void badArguments_data();
    void badArguments();

private:
    void checkOperation(const QString &th, const velmora::formula::Task &task);
    // Holds the default-sized bank built once in initTestCase; schemaAndCounts,
    // sameContentEveryRun and questionFolders all read it.
    QTemporaryDir m_dir;
};

void TestDemobank::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // If the tool is missing, every later run would fail; QVERIFY2 prints the path it looked for.
    QVERIFY2(QFileInfo(velmora::test::demobankTool()).isExecutable(), qPrintable(velmora::test::demobankTool()));
    // Only --out is given, so size and question programs are the tool's defaults: 400 questions
    // with a crvq folder.
    const ToolRun run = runTool({QStringLiteral("--out"), m_dir.path()});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
}

void TestDemobank::schemaAndCounts()
{
    Bank bank(Bank::pathIn(m_dir.path()));
    bank.open();

    const int chapters = bank.count(QStringLiteral("SELECT count(*) FROM sbslist"));
    // At least 8 chapters, no name twice, and the first by id fixed.
    QVERIFY(chapters >= 8);
    QCOMPARE(bank.count(QStringLiteral("SELECT count(DISTINCT list) FROM sbslist")), chapters);
    QCOMPARE(bank.scalar(QStringLiteral("SELECT list FROM sbslist ORDER BY id LIMIT 1")).toString(),
             QStringLiteral("Excel 2003基础知识"));

    // The third count requires each th to equal its integer cast back to text, so '07' fails
    // because 7 reads back as '7'. With 400 distinct values in 1–400, th is exactly the numbers 1
    // to 400.
    QCOMPARE(bank.count(QStringLiteral("SELECT count(*) FROM sbsti")), 400);
    QCOMPARE(bank.count(QStringLiteral("SELECT count(DISTINCT th) FROM sbsti")), 400);
    QCOMPARE(bank.count(QStringLiteral("SELECT count(*) FROM sbsti WHERE CAST(th AS INTEGER) BETWEEN 1 AND 400"
                                       " AND th = CAST(CAST(th AS INTEGER) AS TEXT)")), 400);
    QCOMPARE(bank.count(QStringLiteral("SELECT count(*) FROM sbsti WHERE typeof(th) <> 'text'")), 0);
    QCOMPARE(bank.count(QStringLiteral("SELECT count(*) FROM sbsti WHERE trim(ti) = '' OR ti IS NULL")), 0);
    // Every question in a listed chapter, every chapter with questions.
    QCOMPARE(bank.count(QStringLiteral("SELECT count(*) FROM sbsti WHERE list NOT IN (SELECT list FROM sbslist)")), 0);
    QCOMPARE(bank.count(QStringLiteral("SELECT count(*) FROM sbslist WHERE list NOT IN (SELECT list FROM sbsti)")), 0);
    // Fresh marks, practice mode.
    QCOMPARE(bank.count(QStringLiteral("SELECT count(*) FROM sbsti WHERE zt = '' AND dycs = '' AND sc = '' AND xz = ''"
                                       " AND ks = '' AND fw = '' AND bs = '' AND jc = '' AND dqwz = '0'")), 400);

    // Ten papers of 40 each, the paper number stored as text in gdks.
    for (int paper = 1; paper <= 10; ++paper)
        QCOMPARE(bank.count(QStringLiteral("SELECT count(*) FROM sbsti WHERE gdks = ?"), {QString::number(paper)}), 40);
    // Each paper draws on several chapters.
    QVERIFY(bank.count(QStringLiteral("SELECT count(DISTINCT list) FROM sbsti WHERE gdks = '1'")) >= 4);

    // mnkc holds exactly these rows: 1 to 10 with equal first two columns, then an eleventh with
    // 99. The third column is NULL and the fourth empty throughout.
    QCOMPARE(dump(bank, QStringLiteral("mnkc")),
             QStringList({"1|1|<null>|", "2|2|<null>|", "3|3|<null>|", "4|4|<null>|", "5|5|<null>|", "6|6|<null>|",
                          "7|7|<null>|", "8|8|<null>|", "9|9|<null>|", "10|10|<null>|", "11|99|<null>|"}));
    QCOMPARE(dump(bank, QStringLiteral("jl")), QStringList{QStringLiteral("2000|2000")});
    QCOMPARE(dump(bank, QStringLiteral("jl1")), QStringList{QStringLiteral("2000|2000")});
    QCOMPARE(dump(bank, QStringLiteral("srf")), QStringList{QStringLiteral("英文输入法")});
}

void TestDemobank::largerBankKeepsTenPapersOfForty()
{
    QTemporaryDir dir;
    const ToolRun run = runTool({QStringLiteral("--out"), dir.path(), QStringLiteral("--size"), QStringLiteral("1000"),
                                 QStringLiteral("--no-programs")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("crvq"))));
    Bank bank(Bank::pathIn(dir.path()));
    bank.open();
    QCOMPARE(bank.count(QStringLiteral("SELECT count(*) FROM sbsti")), 1000);
    QCOMPARE(bank.count(QStringLiteral("SELECT count(*) FROM sbslist")), 20);
    for (int paper = 1; paper <= 10; ++paper)
        QCOMPARE(bank.count(QStringLiteral("SELECT count(*) FROM sbsti WHERE gdks = ?"), {QString::number(paper)}), 40);
    // Still ten papers of 40, so 600 of the 1000 questions have an empty gdks.
    QCOMPARE(bank.count(QStringLiteral("SELECT count(*) FROM sbsti WHERE gdks = ''")), 600);
    // About fifty questions per chapter.
    QCOMPARE(bank.count(QStringLiteral("SELECT count(*) FROM (SELECT list FROM sbsti GROUP BY list HAVING count(*) <> 50)")), 0);
}

void TestDemobank::sameContentEveryRun()
{
    QTemporaryDir again;
    // A second run into a fresh folder must give equal dumps of every table and an identical
    // task.ini for each of the 400 questions.
    const ToolRun run = runTool({QStringLiteral("--out"), again.path()});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));

    Bank first(Bank::pathIn(m_dir.path()));
    Bank second(Bank::pathIn(again.path()));
    first.open();
    second.open();
    for (const char *table : {"sbslist", "sbsti", "mnkc", "jl", "jl1", "srf"})
        QCOMPARE(dump(second, QString::fromLatin1(table)), dump(first, QString::fromLatin1(table)));

    for (int th = 1; th <= 400; ++th) {
        const QString task = QStringLiteral("crvq/excel%1/task.ini").arg(th);
        QFile a(m_dir.filePath(task));
        QFile b(again.filePath(task));
        // crvq/excel<th> is question th's folder; its task.ini is compared byte for byte.
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QVERIFY2(a.readAll() == b.readAll(), qPrintable(task));
    }
}

// An operation task: not answered at the start, answered by its model
// solution, back at the start after undoing it all, and spoilt by damage
// elsewhere.
void TestDemobank::checkOperation(const QString &th, const velmora::formula::Task &task)
{
    QString error;
    // startingBook builds the book the task starts from and reports failure through error.
    const auto start = velmora::formula::startingBook(task, &error);
    QVERIFY2(start, qPrintable(th + QLatin1Char(' ') + error));
    // The start's facts serve as the reference both for isAnswered and for the comparison after
    // undoing.
    const auto facts = start->facts();
    QVERIFY2(!velmora::formula::isAnswered(task, *start, facts), qPrintable(th));
    // Operation tasks must carry solution steps and the answer "@solution".
    QVERIFY2(!task.solution.isEmpty() && task.answer == QLatin1String("@solution"), qPrintable(th));
    velmora::formula::Editor editor;
    editor.reset(*start);
    // A failing step is reported with its own text and the editor's error.
    for (const QString &step : task.solution)
        QVERIFY2(editor.run(step, &error), qPrintable(th + QLatin1Char(' ') + step + QLatin1Char(' ') + error));
    QString why;
    QVERIFY2(velmora::formula::isAnswered(task, editor.book(), facts, &why), qPrintable(th + QLatin1Char(' ') + why));
    // The damage goes on a second Editor made from the solved one; editor itself is undone
    // afterwards.
    velmora::formula::Editor damaged = editor;
    // A chart sheet takes no entries: the damage goes on the data's sheet after it.
    // So does a protected sheet: the damage goes on the next one.
    if (damaged.book().current().chartSheet || damaged.book().current().protection.on)
        QVERIFY(damaged.run(QStringLiteral("activate ") + velmora::formula::quoteWord(damaged.book().sheet(damaged.book().active() + 1).name)));
    // One stray entry at Z60 must be enough to make the solved book count as unanswered.
    QVERIFY(damaged.run(QStringLiteral("enter Z60 x")));
    QVERIFY2(!velmora::formula::isAnswered(task, damaged.book(), facts), qPrintable(th));
    // undo() returns false when nothing is left to undo.
    while (editor.undo()) {
    }
    // The selection, the bars, the split, the task pane, full screen, a group of sheets and the options are the
    // window's, not undone (as in the spreadsheet candidates know); nor are files saved, the book's 属性,
    // its windows (窗口) and its sharing.
    auto document = [](QMap<QString, QString> f) {
        static const QRegularExpression view(QStringLiteral(
            "^(view (bar |\\d+ selection|\\d+ split|taskpane|fullscreen|group|windows|hiddenwindows|arrange|compare|watches|evaluated)"
            "|option |file |property |book shared)"));
        f.removeIf([](const auto &it) { return view.match(it.key()).hasMatch(); });
        return f;
    };
    // After undoing every step, the book's facts, less those keys, must equal the start's.
    QCOMPARE(document(editor.book().facts()), document(facts));
}

void TestDemobank::questionFolders()
{
    Bank bank(Bank::pathIn(m_dir.path()));
    bank.open();
    QStringList functions;
    QMap<QString, QSet<QString>> kinds; // chapter -> kinds of task
    int count = 0;
    // Questions are visited in id order, reading th, ti and list.
    for (const QVariantList &row : bank.rows(QStringLiteral("SELECT th, ti, list FROM sbsti ORDER BY id"))) {
        const QString th = row.at(0).toString();
        const QString ti = row.at(1).toString();
        const QDir folder(m_dir.filePath(QStringLiteral("crvq/excel%1").arg(th)));
        ++count;

        // Each folder has an executable shell script crv that execs velmora-question from the
        // parent folder, with its own folder as --question-dir.
        const QFileInfo launcher(folder.filePath(QStringLiteral("crv")));
        QVERIFY2(launcher.isFile() && launcher.isExecutable(), qPrintable(launcher.filePath()));
        QFile script(launcher.filePath());
        QVERIFY(script.open(QIODevice::ReadOnly));
        const QByteArray text = script.readAll();
        QVERIFY(text.startsWith("#!/bin/sh\n"));
        QVERIFY(text.contains("exec \"$here/../velmora-question\" --question-dir \"$here\""));

        QString error;
        // The parsed task's text must equal the bank's ti for the same question.
        const auto task = velmora::formula::loadTaskFile(folder.filePath(QStringLiteral("task.ini")), &error);
        QVERIFY2(task, qPrintable(error));
        QCOMPARE(task->text, ti);
        const QString chapter = row.at(2).toString();
        if (task->isOperation()) {
            kinds[chapter].insert(task->kind);
            // A failed QVERIFY in checkOperation returns only from checkOperation, so the loop
            // checks currentTestFailed and stops itself.
            checkOperation(th, *task);
            if (QTest::currentTestFailed())
                return;
            continue;
        }
        // Tasks other than operations are grouped by function, or as "entry" when they name none.
        kinds[chapter].insert(task->function.isEmpty() ? QStringLiteral("entry") : task->function);
        velmora::formula::Sheet sheet;
        // A fresh Sheet must contain the target and every given cell before fillSheet writes the
        // task's data.
        QVERIFY2(sheet.contains(task->target), qPrintable(th));
        for (const auto &cell : task->cells)
            QVERIFY2(sheet.contains(cell.first), qPrintable(th));
        velmora::formula::fillSheet(*task, sheet);
        // Nothing is right before the candidate works; the model answer is.
        QVERIFY2(!velmora::formula::isAnswered(*task, sheet), qPrintable(th));
        sheet.setInput(task->target, task->answer);
        QVERIFY2(velmora::formula::isAnswered(*task, sheet), qPrintable(th + QLatin1Char(' ') + task->answer));
        QVERIFY2(!sheet.value(task->target).isError(), qPrintable(th));
        // The right value typed where a function or formula is asked stays wrong.
        const velmora::formula::Value right = sheet.value(task->target);
        if (!task->function.isEmpty() || task->formulaRequired) {
            // A number is written with 17 significant digits so the typed value equals the
            // computed double exactly. This entry must still fail because a function or formula is
            // required.
            sheet.setInput(task->target, right.isNumber() ? QString::number(right.toDouble(), 'g', 17) : right.display());
            QVERIFY2(!velmora::formula::isAnswered(*task, sheet), qPrintable(th + QStringLiteral(" typed value")));
        }
        // A formula that gives an error is never a right answer.
        sheet.setInput(task->target, QStringLiteral("=1/0"));
        QVERIFY(!velmora::formula::isAnswered(*task, sheet));
        if (!task->function.isEmpty() && !functions.contains(task->function))
            functions << task->function;
    }
    // Every chapter asks for several kinds of task, and the operation
    // chapters for operations of their own.
    QCOMPARE(kinds.size(), 8);
    for (auto it = kinds.begin(); it != kinds.end(); ++it)
        QVERIFY2(it.value().size() >= 2, qPrintable(it.key()));
    // In each chapter listed here, every kind must start with one of its "|"-separated prefixes;
    // chapters not listed are not checked.
    const std::pair<const char *, const char *> prefixes[] = {
        {"Excel 2003基础知识", "view.|options.|entry|SUM|PRODUCT"}, {"工作簿与工作表操作", "sheet.|book.|rows.|columns.|file."}, {"格式设置", "format."}, {"图表", "chart."},
        {"数据管理与分析", "data."}, {"打印与页面设置", "page."}};
    for (const auto &[chapter, allowed] : prefixes) {
        for (const QString &kind : kinds.value(QString::fromUtf8(chapter))) {
            bool ok = false;
            for (const QString &prefix : QString::fromLatin1(allowed).split(u'|'))
                ok = ok || kind.startsWith(prefix);
            QVERIFY2(ok, qPrintable(QString::fromUtf8(chapter) + QLatin1Char(' ') + kind));
        }
    }
    QCOMPARE(count, 400);
    functions.sort();
    // 公式与函数 reaches every category of 插入函数 that has questions.
    QCOMPARE(functions, QStringList({"AND", "AVERAGE", "COUNT", "COUNTIF", "FV", "IF", "INDEX", "INT", "ISNUMBER", "ISTEXT", "LEFT",
                                     "LEN", "MAX", "MEDIAN", "MIN", "MONTH", "OR", "PMT", "ROUND", "SUM", "SUMIF", "TODAY", "VLOOKUP",
                                     "YEAR"}));
    // 基础知识's freeze and zoom are in the 400.
    QVERIFY(kinds.value(QStringLiteral("Excel 2003基础知识")).contains(QStringLiteral("view.freeze")));
}

// --launcher (crv.exe for Windows): that file in every question folder, no script.
void TestDemobank::launcherOfOurOwn()
{
    QTemporaryDir dir;
    // The fake launcher is only bytes; the tool copies it and never runs it.
    const QString launcher = dir.filePath(QStringLiteral("crv.exe"));
    QFile file(launcher);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("MZ launcher");
    file.close();
    const QString out = dir.filePath(QStringLiteral("folder"));
    // With --launcher and size 12, each of the 12 folders gets a byte copy named crv.exe, no crv
    // script, and still a task.ini.
    const ToolRun run = runTool({QStringLiteral("--out"), out, QStringLiteral("--size"), QStringLiteral("12"),
                                 QStringLiteral("--launcher"), launcher});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    for (int th = 1; th <= 12; ++th) {
        const QDir folder(out + QStringLiteral("/crvq/excel%1").arg(th));
        QFile copy(folder.filePath(QStringLiteral("crv.exe")));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("MZ launcher"));
        QVERIFY(!folder.exists(QStringLiteral("crv")));
        QVERIFY(folder.exists(QStringLiteral("task.ini")));
    }

    // A launcher path that does not exist makes the tool fail, with the file named in its output.
    const ToolRun missing = runTool({QStringLiteral("--out"), dir.filePath(QStringLiteral("other")), QStringLiteral("--launcher"),
                                     dir.filePath(QStringLiteral("none.exe"))});
    QVERIFY(missing.exitCode != 0);
    QVERIFY2(missing.output.contains(QStringLiteral("none.exe")), qPrintable(missing.output));
}

void TestDemobank::refusesToOverwriteWithoutForce()
{
    QTemporaryDir dir;
    const QStringList args{QStringLiteral("--out"), dir.path(), QStringLiteral("--size"), QStringLiteral("20"),
                           QStringLiteral("--no-programs")};
    // A small bank without programs keeps the three runs quick.
    QCOMPARE(runTool(args).exitCode, 0);
    {
        Bank bank(Bank::pathIn(dir.path()));
        // Marks question 3 so a second build without --force can be shown to leave the bank
        // untouched.
        bank.run(QStringLiteral("UPDATE sbsti SET zt = ? WHERE th = '3'"), {QStringLiteral("已完成")});
    }

    // Without --force the tool exits 1, mentions --force, and the mark stays.
    const ToolRun refused = runTool(args);
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.output.contains(QStringLiteral("--force")), qPrintable(refused.output));
    {
        Bank bank(Bank::pathIn(dir.path()));
        QCOMPARE(bank.count(QStringLiteral("SELECT count(*) FROM sbsti WHERE zt = '已完成'")), 1);
    }

    // With --force the bank is built anew: the mark is gone, 20 questions, one row in jl.
    const ToolRun forced = runTool(args + QStringList{QStringLiteral("--force")});
    QVERIFY2(forced.exitCode == 0, qPrintable(forced.output));
    Bank bank(Bank::pathIn(dir.path()));
    QCOMPARE(bank.count(QStringLiteral("SELECT count(*) FROM sbsti WHERE zt = '已完成'")), 0);
    QCOMPARE(bank.count(QStringLiteral("SELECT count(*) FROM sbsti")), 20);
    QCOMPARE(bank.count(QStringLiteral("SELECT count(*) FROM jl")), 1);
}

void TestDemobank::badArguments_data()
{
    // Each row must make the tool fail, print something, and leave no crvbank.db* file anywhere
    // under the folder.
    QTest::addColumn<QStringList>("args"); // "<dir>" stands for a fresh folder
    QTest::newRow("no folder") << QStringList{QStringLiteral("--size"), QStringLiteral("5")};
    QTest::newRow("size zero") << QStringList{QStringLiteral("--out"), QStringLiteral("<dir>"), QStringLiteral("--size"), QStringLiteral("0")};
    QTest::newRow("size not a number") << QStringList{QStringLiteral("--out"), QStringLiteral("<dir>"), QStringLiteral("--size"), QStringLiteral("ten")};
    // "file" is created as a plain file on every run, so a folder cannot be made under it.
    QTest::newRow("folder under a file") << QStringList{QStringLiteral("--out"), QStringLiteral("<dir>/file/sub")};
}

void TestDemobank::badArguments()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    args.replaceInStrings(QStringLiteral("<dir>"), dir.path());

    const ToolRun run = runTool(args);
    QVERIFY2(run.exitCode != 0, qPrintable(run.output));
    QVERIFY(!run.output.trimmed().isEmpty());
    // The pattern also catches side files such as crvbank.db-wal, in subfolders too.
    QDirIterator banks(dir.path(), {QStringLiteral("crvbank.db*")}, QDir::Files, QDirIterator::Subdirectories);
    QVERIFY(!banks.hasNext());
}

QTEST_GUILESS_MAIN(TestDemobank)
#include "test_demobank.moc"
