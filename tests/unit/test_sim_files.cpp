// The question's disk: paths as Windows reads them, files declared by a
// task's start, books saved into it with their type, passwords and 属性,
// and a task judged on what was saved. The disk is never the real one and
// undo never takes a saved file back.
#include "FileStore.h"
#include "Task.h"
#include "Workbook.h"

#include <QTest>

using namespace velmora::formula;

namespace {

Workbook bookAfter(const QStringList &steps, QString *error = nullptr)
{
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

QStringList names(const std::vector<const StoredFile *> &files)
{
    QStringList out;
    for (const StoredFile *f : files)
        out << FileStore::nameOf(f->path);
    return out;
}

} // namespace

class TestSimFiles : public QObject {
    Q_OBJECT

private slots:
    void paths_data();
    void paths();
    void declaredFilesAndFolders();
    void savingSteps_data();
    void savingSteps();
    void refusedStepsChangeNothing_data();
    void refusedStepsChangeNothing();
    void undoNeverTakesASaveBack();
    void propertiesGoWithTheSavedBook();
    void taskJudgedOnTheSavedFile_data();
    void taskJudgedOnTheSavedFile();
};

void TestSimFiles::paths_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("path"); // empty: refused
    QTest::newRow("slashes and doubled ones") << "d:/成绩//期末.xls" << "D:\\成绩\\期末.xls";
    QTest::newRow("my documents") << "我的文档\\logo.bmp" << "我的文档\\logo.bmp";
    QTest::newRow("my documents alone") << "我的文档" << "我的文档";
    QTest::newRow("a drive alone") << "c:" << "C:\\";
    QTest::newRow("up a folder") << "D:\\a\\..\\b.xls" << "D:\\b.xls";
    QTest::newRow("trailing dots and spaces dropped") << "D:\\成绩\\x.xls. " << "D:\\成绩\\x.xls";
    QTest::newRow("no drive") << "成绩\\x.xls" << "";
    QTest::newRow("a name with ?") << "D:\\a?b.xls" << "";
    QTest::newRow("a name with a quote") << "D:\\a\"b.xls" << "";
    QTest::newRow("a network path") << "\\\\server\\x.xls" << "";
    QTest::newRow("nothing") << "" << "";
}

void TestSimFiles::paths()
{
    QFETCH(QString, typed);
    QFETCH(QString, path);
    QCOMPARE(FileStore::normalise(typed).value_or(QString()), path);
}

void TestSimFiles::declaredFilesAndFolders()
{
    const Workbook book = bookAfter({"folder D:\\成绩\\2024", "file \"D:\\成绩\\销售.xls\" workbook password=123",
                                     "file D:\\成绩\\data.txt text \"姓名\\t分数\\n张伟\\t90\"",
                                     "file 我的文档\\logo.bmp picture #FF0000 64x48", "file D:\\成绩\\Abc.XLS workbook"});
    const FileStore &disk = book.disk();
    // Parents come with a folder; names do not count case.
    QVERIFY(disk.hasFolder("d:\\成绩"));
    QCOMPARE(disk.folders("D:\\"), QStringList{"成绩"});
    QCOMPARE(disk.folders("D:\\成绩"), QStringList{"2024"});
    QCOMPARE(names(disk.files("d:/成绩/")), (QStringList{"Abc.XLS", "data.txt", "销售.xls"}));
    QVERIFY(disk.find("D:\\成绩\\ABC.xls"));
    QVERIFY(!disk.find("D:\\成绩\\2024\\Abc.xls"));
    const StoredFile *text = disk.find("D:\\成绩\\DATA.TXT");
    QVERIFY(text);
    QCOMPARE(text->kind, StoredFile::Kind::Text);
    QCOMPARE(text->text, QString("姓名\t分数\n张伟\t90"));
    const StoredFile *sales = disk.find("D:\\成绩\\销售.xls");
    QVERIFY(sales && sales->book);
    QCOMPARE(sales->options.openPassword, QString("123"));

    const QMap<QString, QString> f = book.facts();
    QCOMPARE(f.value("file D:\\成绩\\销售.xls"), QString("type=xls;password=123"));
    QCOMPARE(f.value("file D:\\成绩\\销售.xls sheets"), QString("3"));
    QCOMPARE(f.value("file D:\\成绩\\abc.xls"), QString("type=xls"));
    // One line a fact: breaks and tabs as a step writes them.
    QCOMPARE(f.value("file D:\\成绩\\data.txt text"), QString("姓名\\t分数\\n张伟\\t90"));
    QCOMPARE(f.value("file 我的文档\\logo.bmp"), QString("type=picture;color=#ff0000;size=64x48"));
}

void TestSimFiles::savingSteps_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("facts"); // "key=value": facts the disk must show; "key=" one it must not

    const QString start = "folder D:\\成绩";
    QTest::newRow("saveas with both passwords")
        << QStringList{start, "enter A1 姓名", "saveas D:\\成绩\\期末.xls password=123 modify=456 readonly=1"}
        << QStringList{"file D:\\成绩\\期末.xls=type=xls;password=123;modify=456;readonly=1",
                       "file D:\\成绩\\期末.xls cell 1!A1=姓名"};
    QTest::newRow("a name without extension gets the type's")
        << QStringList{start, "saveas D:\\成绩\\期末", "saveas D:\\成绩\\网页 type=html sheet=2 title=成绩表"}
        << QStringList{"file D:\\成绩\\期末.xls=type=xls", "file D:\\成绩\\网页.htm=type=html;sheet=2;title=成绩表",
                       "file D:\\成绩\\期末=" };
    QTest::newRow("replacing keeps the first name, content is the new")
        << QStringList{start, "enter A1 1", "saveas D:\\成绩\\Book.xls", "enter A1 2", "saveas d:\\成绩\\BOOK.XLS backup=1 replace"}
        << QStringList{"file D:\\成绩\\book.xls=type=xls;backup=1", "file D:\\成绩\\book.xls cell 1!A1=2"};
    QTest::newRow("save writes where saveas did, as it did")
        << QStringList{start, "saveas D:\\成绩\\a.xls password=9", "enter B2 =1+1", "save"}
        << QStringList{"file D:\\成绩\\a.xls=type=xls;password=9", "file D:\\成绩\\a.xls cell 1!B2==1+1"};
    QTest::newRow("text files hold the shown values")
        << QStringList{start, "enter A1 名称", "enter B1 0.5", "format B1 numfmt=0%", "enter A2 a,b",
                       "saveas D:\\成绩\\t type=txt", "saveas D:\\成绩\\c type=csv"}
        << QStringList{"file D:\\成绩\\t.txt text=名称\\t50%\\na,b\\t", "file D:\\成绩\\c.csv text=名称,50%\\n\"a,b\",",
                       "file D:\\成绩\\c.csv cell 1!A1="};
    QTest::newRow("a saved book carries no disk of its own, nor the cursor")
        << QStringList{start, "select B2", "saveas D:\\成绩\\a.xls", "saveas D:\\成绩\\b.xls"}
        << QStringList{"file D:\\成绩\\b.xls file D:\\成绩\\a.xls=", "file D:\\成绩\\a.xls view 1 selection="};
    QTest::newRow("a placed book filled by infile")
        << QStringList{start, "file D:\\成绩\\x.xls workbook", "infile D:\\成绩\\x.xls enter A1 张 三",
                       "infile D:\\成绩\\x.xls renamesheet Sheet1 名单"}
        << QStringList{"file D:\\成绩\\x.xls cell 1!A1=张 三", "file D:\\成绩\\x.xls sheet 1 name=名单", "cell 1!A1="};
}

void TestSimFiles::savingSteps()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, facts);
    const QMap<QString, QString> have = bookAfter(steps).facts();
    for (const QString &fact : facts) {
        const QString key = fact.section(u'=', 0, 0);
        const QString value = fact.section(u'=', 1);
        if (value.isEmpty())
            QVERIFY2(!have.contains(key), qPrintable(key));
        else
            QCOMPARE(have.value(key), value);
    }
}

void TestSimFiles::refusedStepsChangeNothing_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("why");
    QTest::newRow("a folder that is not there") << "saveas D:\\无此\\a.xls" << "找不到文件夹";
    QTest::newRow("a name that exists") << "saveas D:\\成绩\\旧.xls" << "已经存在。是否要替换它？";
    QTest::newRow("the same, any case, extension added") << "saveas d:\\成绩\\旧" << "已经存在";
    QTest::newRow("an unknown type") << "saveas D:\\成绩\\a.xls type=doc" << "保存类型";
    QTest::newRow("a password too long") << "saveas D:\\成绩\\a.xls password=1234567890123456" << "15";
    QTest::newRow("a bad name") << "saveas D:\\成绩\\a*b.xls" << "无效";
    QTest::newRow("no sheet of that number") << "saveas D:\\成绩\\a type=html sheet=9" << "第9张";
    QTest::newRow("save before saving as") << "save" << "另存为";
    QTest::newRow("a file over a folder") << "file D:\\成绩 workbook" << "文件夹";
    QTest::newRow("a folder over a file") << "folder D:\\成绩\\旧.xls" << "同名的文件";
    QTest::newRow("infile on a text file") << "infile D:\\成绩\\t.txt enter A1 1" << "找不到工作簿文件";
    QTest::newRow("infile with a bad step") << "infile D:\\成绩\\旧.xls enter ZZZ99999 1" << "";
    QTest::newRow("a picture without size") << "file D:\\p.bmp picture #ff0000 64" << "图片大小";
    QTest::newRow("an unknown property") << "property 页数 3" << "属性";
}

void TestSimFiles::refusedStepsChangeNothing()
{
    QFETCH(QString, step);
    QFETCH(QString, why);
    Workbook book = bookAfter({"folder D:\\成绩", "file D:\\成绩\\旧.xls workbook", "file D:\\成绩\\t.txt text x"});
    const QMap<QString, QString> before = book.facts();
    QString error;
    QVERIFY(!book.run(step, &error));
    QVERIFY2(error.contains(why) && !error.isEmpty(), qPrintable(error));
    QCOMPARE(book.facts(), before);
    QVERIFY(book.file().path.isEmpty());
}

void TestSimFiles::undoNeverTakesASaveBack()
{
    Editor editor;
    QVERIFY(editor.run("folder D:\\成绩"));
    QVERIFY(editor.run("enter A1 1"));
    QVERIFY(editor.run("saveas D:\\成绩\\a.xls"));
    QVERIFY(editor.run("property 标题 期末"));
    QVERIFY(editor.run("enter A1 2"));
    QVERIFY(editor.undo());
    QVERIFY(editor.undo()); // the entry of 1: past the save
    QVERIFY(!editor.canUndo());
    const QMap<QString, QString> f = editor.book().facts();
    QVERIFY(!f.contains("cell 1!A1"));
    QCOMPARE(f.value("file D:\\成绩\\a.xls cell 1!A1"), QString("1"));
    QCOMPARE(f.value("property 标题"), QString("期末"));
    QCOMPARE(editor.book().file().path, QString("D:\\成绩\\a.xls"));
    QVERIFY(editor.redo());
    QVERIFY(editor.redo());
    QCOMPARE(editor.book().facts().value("cell 1!A1"), QString("2"));
    QVERIFY(editor.book().disk().find("D:\\成绩\\a.xls"));
}

void TestSimFiles::propertiesGoWithTheSavedBook()
{
    const Workbook book = bookAfter({"property 标题 期末成绩", "property 作者 \"张 伟\"", "property 备注 x", "property 备注",
                                     "saveas 我的文档\\a.xls"});
    const QMap<QString, QString> f = book.facts();
    QCOMPARE(f.value("property 标题"), QString("期末成绩"));
    QCOMPARE(f.value("property 作者"), QString("张 伟"));
    QVERIFY(!f.contains("property 备注"));
    QCOMPARE(f.value("file 我的文档\\a.xls property 标题"), QString("期末成绩"));
}

void TestSimFiles::taskJudgedOnTheSavedFile_data()
{
    QTest::addColumn<QStringList>("answer");
    QTest::addColumn<bool>("right");
    QTest::newRow("the model solution") << QStringList{"saveas D:\\成绩\\期末.xls password=123"} << true;
    QTest::newRow("typed in another case") << QStringList{"saveas d:\\成绩\\期末.XLS password=123"} << true;
    QTest::newRow("the wrong folder") << QStringList{"saveas 我的文档\\期末.xls password=123"} << false;
    QTest::newRow("the wrong type") << QStringList{"saveas D:\\成绩\\期末.xls type=xls95 password=123"} << false;
    QTest::newRow("the password left unset") << QStringList{"saveas D:\\成绩\\期末.xls"} << false;
    QTest::newRow("a 修改权限密码 instead") << QStringList{"saveas D:\\成绩\\期末.xls modify=123"} << false;
    QTest::newRow("the book changed after saving, saved again")
        << QStringList{"saveas D:\\成绩\\期末.xls password=123", "enter A1 x", "save"} << false;
    QTest::newRow("the book changed after saving, not saved")
        << QStringList{"saveas D:\\成绩\\期末.xls password=123", "enter C9 x"} << false;
}

void TestSimFiles::taskJudgedOnTheSavedFile()
{
    QFETCH(QStringList, answer);
    QFETCH(bool, right);
    QString error;
    const auto task = parseTask("[task]\ntext=将当前工作簿另存为D:\\成绩\\期末.xls，打开权限密码为123\nkind=file.saveas\n"
                                "[cells]\nA1=姓名\nB1=分数\n[start]\nstep=folder D:\\成绩\n"
                                "[expect]\nfile D:\\成绩\\期末.xls=type=xls;password=123\n[solution]\nstep=saveas D:\\成绩\\期末.xls password=123\n",
                                &error);
    QVERIFY2(task, qPrintable(error));
    const auto start = startingBook(*task, &error);
    QVERIFY2(start, qPrintable(error));
    Workbook solved = *start;
    for (const QString &step : task->solution)
        QVERIFY(solved.run(step, &error));
    Task judged = *task;
    const QMap<QString, QString> startFacts = start->facts();
    // Generated as the bank does: what the model solution changed.
    for (auto [key, value] : diffFacts(startFacts, solved.facts()).asKeyValueRange())
        judged.expect.insert(key, value);
    QVERIFY(judged.expect.contains("file D:\\成绩\\期末.xls cell 1!A1"));
    // The bank writes these facts into its task files and reads them back.
    const auto written = parseTask(taskToText(judged), &error);
    QVERIFY2(written, qPrintable(error));
    QCOMPARE(written->expect, judged.expect);
    Workbook candidate = *start;
    for (const QString &step : answer)
        QVERIFY2(candidate.run(step, &error), qPrintable(error));
    QString why;
    QCOMPARE(isAnswered(judged, candidate, startFacts, &why), right);
}

QTEST_GUILESS_MAIN(TestSimFiles)
#include "test_sim_files.moc"
