// The command line: which arguments mean what, the help in one language
// with its columns aligned, a backup taken while the bank is being written,
// and a restore that refuses what it must and keeps what it replaces. A
// backup carries everything of the candidate's beside the bank: the exam
// records and a running exam's state.
#include "FixtureBank.h"
#include "app/logic/CommandLine.h"
#include "data/BankFile.h"
#include "data/ExamRecords.h"
#include "data/ExamStateFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using velmora::cli::Command;
namespace cli = velmora::cli;
using velmora::data::ExamRecord;
using velmora::data::ExamRecords;
using velmora::data::ExamStateFile;
using velmora::exam::ExamState;

namespace {
// Builds a finished exam record with the given key and score and always two answers. keysOf later
// shows every record made here as "key:score:2".
ExamRecord record(const QString &key, double score)
{
    ExamRecord r;
    r.key = key;
    r.paper = 2;
    r.finishedAt = QDateTime(QDate(2026, 12, 1), QTime(10, 0));
    r.score = score;
    r.secondsUsed = 1800;
    r.answers = {{QStringLiteral("3"), QStringLiteral("图表"), true}, {QStringLiteral("4"), QStringLiteral("图表"), false}};
    return r;
}

// Builds the state of an exam still in progress. Only shown comes from the caller; every other
// field is the same on every call.
ExamState runningExam(int shown)
{
    ExamState s;
    s.paper = 4;
    s.seat = QStringLiteral("07");
    s.candidateId = QStringLiteral("110101199001011234");
    s.startedAt = QDateTime(QDate(2026, 12, 2), QTime(9, 0));
    s.questions = {1, 2};
    s.shown = shown;
    s.position = 2;
    s.elapsedMs = 61000;
    return s;
}

// Reduces each stored record to "key:score:answerCount", in the order all() returns them, so a
// whole records file compares as one QStringList. QString::arg on a double drops a zero fraction,
// so a score of 72 shows as "72".
QStringList keysOf(const QString &recordsPath)
{
    QStringList keys;
    for (const ExamRecord &r : ExamRecords(recordsPath).all())
        keys << QStringLiteral("%1:%2:%3").arg(r.key).arg(r.score).arg(r.answers.size());
    return keys;
}

// Read and written by its owner alone (Windows keeps them in the user's own profile instead).
bool ownerOnly(const QString &path)
{
#ifdef Q_OS_WIN
    return QFileInfo::exists(path);
#else
    // Elsewhere the permission set must be exactly owner read and write. For a file the current
    // user owns, Qt reports the User bits the same as the Owner bits, so both pairs appear. Any
    // group or other bit makes the comparison fail.
    return QFile::permissions(path) == (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
#endif
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// Every file of a data folder with its content.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    // Only plain files directly in the folder are taken, keyed by name. Two snapshots are equal
    // only when the same names hold the same bytes.
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        files.insert(name, contentOf(QDir(folder).filePath(name)));
    return files;
}

// A folder whose candidate has progress, two recorded exams and an exam running.
void fillFolder(FixtureFolder &folder)
{
    // The chapter is added first so the questions can name it. Question 3 gets sc = "1", which the
    // restore tests later expect back.
    folder.addChapter(QStringLiteral("图表"));
    folder.addQuestion(QStringLiteral("3"), QStringLiteral("图表题"), QStringLiteral("图表"), {{"sc", "1"}});
    folder.addQuestion(QStringLiteral("4"), QStringLiteral("图表题二"), QStringLiteral("图表"));
    // The records file sits beside the bank, and both adds must succeed.
    ExamRecords records(ExamRecords::pathBeside(folder.bankPath()));
    QVERIFY(records.add(record(QStringLiteral("first"), 72)));
    QVERIFY(records.add(record(QStringLiteral("second"), 55)));
    // save returns an empty QString on success; any other text is its error.
    QCOMPARE(ExamStateFile(ExamStateFile::pathBeside(folder.bankPath())).save(runningExam(3)), QString());
}
} // namespace

// Tests velmora::cli. parse() turns arguments into a Command. backup() and restore() work on a
// data folder and return an Outcome with an exit code and a message for the candidate.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void backupWhileTheBankIsWritten();
    void restoreRefuses_data();
    void restoreRefuses();
    void restoreKeepsWhatItReplaces();
    void helpIsChineseWithAlignedColumns();
    void backupCarriesRecordsAndTheRunningExam();
    void restoreRefusesAnUnsoundPart_data();
    void restoreRefusesAnUnsoundPart();
};

// Each row gives the arguments after the program name, the expected kind as an int so QFETCH can
// hold it, and the expected file. The "=" form takes a name with a space and Chinese in it. Two
// commands together, a missing value, an unknown option or a bare word all give Mistake with no
// file.
void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("file");
    QTest::newRow("none: the trainer starts") << QStringList{} << int(Command::Start) << "";
    QTest::newRow("--help") << QStringList{"--help"} << int(Command::Help) << "";
    QTest::newRow("-h") << QStringList{"-h"} << int(Command::Help) << "";
    QTest::newRow("--help-all") << QStringList{"--help-all"} << int(Command::Help) << "";
    QTest::newRow("--version") << QStringList{"--version"} << int(Command::Version) << "";
    QTest::newRow("-v") << QStringList{"-v"} << int(Command::Version) << "";
    QTest::newRow("--backup file") << QStringList{"--backup", "/tmp/b.db"} << int(Command::Backup) << "/tmp/b.db";
    QTest::newRow("--backup=file") << QStringList{"--backup=进度 1.db"} << int(Command::Backup) << "进度 1.db";
    QTest::newRow("--restore file") << QStringList{"--restore", "b.db"} << int(Command::Restore) << "b.db";
    QTest::newRow("--backup without a file") << QStringList{"--backup"} << int(Command::Mistake) << "";
    QTest::newRow("both") << QStringList{"--backup", "a", "--restore", "b"} << int(Command::Mistake) << "";
    QTest::newRow("unknown option") << QStringList{"--fast"} << int(Command::Mistake) << "";
    QTest::newRow("stray word") << QStringList{"paper1"} << int(Command::Mistake) << "";
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, kind);
    QFETCH(QString, file);
    // The program name is prepended as it would arrive in argv[0].
    const Command command = cli::parse(QStringList{QStringLiteral("velmora")} + arguments);
    QCOMPARE(int(command.kind), kind);
    QCOMPARE(command.file, file);
    // Mistake, Help and Version must each carry text to print; Start needs none.
    if (kind == Command::Mistake || kind == Command::Help || kind == Command::Version)
        QVERIFY(!command.text.isEmpty());
    if (kind == Command::Help) {
        QVERIFY(command.text.contains(QStringLiteral("--backup")));
        QVERIFY(command.text.contains(QStringLiteral("--restore")));
    }
    if (kind == Command::Version)
        QCOMPARE(command.text, QStringLiteral("Velmora " VELMORA_VERSION));
}

// A second connection writes (as the running trainer or a question program
// would) and keeps its change in the write-ahead log: the copy holds it and
// is a sound bank of its own.
void TestCommandLine::backupWhileTheBankIsWritten()
{
    FixtureFolder folder;
    folder.addChapter(QStringLiteral("公式与函数"));
    folder.addQuestion(QStringLiteral("7"), QStringLiteral("求和"), QStringLiteral("公式与函数"));
    // A second Bank on the same file acts as the writer. It stays open through the backup so its
    // change is still in the -wal file and not yet in the main file.
    velmora::data::Bank running(folder.bankPath());
    running.open();
    running.run(QStringLiteral("UPDATE sbsti SET zt = ? WHERE th = '7'"), {QStringLiteral("已完成")});
    // Confirms the precondition: without a non-empty -wal file, the test could not show that the
    // backup takes in changes still in the log.
    QVERIFY(QFileInfo(folder.bankPath() + QStringLiteral("-wal")).size() > 0);

    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("备份 1.db"));
    // folder.path() ends with a separator, as the concatenations with "data" in the other tests
    // show.
    const cli::Outcome outcome = cli::backup(folder.path(), target);
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.message));
    // bankFileProblem returns empty text when it finds no problem, so the copy must pass on its
    // own.
    QCOMPARE(velmora::data::bankFileProblem(target), QString());
    velmora::data::Bank copy(target);
    copy.open();
    QCOMPARE(copy.scalar(QStringLiteral("SELECT zt FROM sbsti WHERE th = '7'")).toString(), QStringLiteral("已完成"));
    copy.close();

    // An existing file is never overwritten.
    const cli::Outcome again = cli::backup(folder.path(), target);
    QCOMPARE(again.exitCode, 1);
    QVERIFY(again.message.contains(QStringLiteral("已存在")));
}

// source says how the file to restore is made. "good" is a fresh backup, refused only because
// running is true. "damaged" is a backup with its middle overwritten. "text" is a short text file
// opening with SQLite-like words. "missing" creates no file at all. says is a fragment the message
// must contain.
void TestCommandLine::restoreRefuses_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("says");
    QTest::newRow("while Velmora runs") << "good" << true << "正在运行";
    QTest::newRow("damaged file") << "damaged" << false << "不是可用的题库";
    QTest::newRow("not a bank") << "text" << false << "不是可用的题库";
    QTest::newRow("missing file") << "missing" << false << "无法读取";
}

// Refused: the bank, its progress and its folder are exactly as before.
void TestCommandLine::restoreRefuses()
{
    QFETCH(QString, source);
    QFETCH(bool, running);
    QFETCH(QString, says);
    FixtureFolder folder;
    folder.addChapter(QStringLiteral("图表"));
    folder.addQuestion(QStringLiteral("3"), QStringLiteral("图表题"), QStringLiteral("图表"), {{"sc", "1"}});
    // The bank is closed so the bytes read below are the complete bank, with nothing left pending
    // in a -wal file.
    folder.bank().close();
    QTemporaryDir other;
    QString path = other.filePath(QStringLiteral("from.db"));
    if (source == QLatin1String("good")) {
        QVERIFY(cli::backup(folder.path(), path).exitCode == 0);
    } else if (source == QLatin1String("damaged")) {
        QVERIFY(cli::backup(folder.path(), path).exitCode == 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Overwrites 4096 bytes starting halfway through the copy. The start of the file stays
        // intact, so it still opens as a database but its pages are damaged.
        file.seek(file.size() / 2);
        file.write(QByteArray(4096, '\xA5'));
    } else if (source == QLatin1String("text")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("SQLite format 3\nnot really");
    }
    // The data folder's file names and the bank's bytes are taken before the restore. Afterwards
    // they prove a refusal added no kept copy or temporary file and did not rewrite the bank.
    const QStringList before = QDir(folder.path() + QStringLiteral("data")).entryList(QDir::Files);
    QFile bank(folder.bankPath());
    QVERIFY(bank.open(QIODevice::ReadOnly));
    const QByteArray content = bank.readAll();
    bank.close();

    // running is passed in rather than detected, which lets the "while Velmora runs" row refuse a
    // sound file.
    const cli::Outcome outcome = cli::restore(folder.path(), path, running, QDateTime::currentDateTime());
    QCOMPARE(outcome.exitCode, 1);
    QVERIFY2(outcome.message.contains(says), qPrintable(outcome.message));
    // Plain Chinese: the candidate's own file named, no temporary file, none of SQLite's English.
    QString words = outcome.message;
    // The path is removed in native separators because that is how the message shows it. After
    // removing it and the product name, a run of three letters would be untranslated text.
    words.remove(QDir::toNativeSeparators(path)).remove(QStringLiteral("Velmora"));
    QVERIFY2(!words.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}"))), qPrintable(outcome.message));
    QCOMPARE(QDir(folder.path() + QStringLiteral("data")).entryList(QDir::Files), before);
    QVERIFY(bank.open(QIODevice::ReadOnly));
    QVERIFY(bank.readAll() == content);
}

void TestCommandLine::restoreKeepsWhatItReplaces()
{
    FixtureFolder folder;
    folder.addChapter(QStringLiteral("格式设置"));
    folder.addQuestion(QStringLiteral("5"), QStringLiteral("设置格式"), QStringLiteral("格式设置"));
    QTemporaryDir other;
    const QString saved = other.filePath(QStringLiteral("saved.db"));
    // sc is set before the backup, so the saved state differs from the work done after it.
    folder.bank().run(QStringLiteral("UPDATE sbsti SET sc = '1' WHERE th = '5'"));
    QVERIFY(cli::backup(folder.path(), saved).exitCode == 0);
    // Later work, then the saved state is put back.
    folder.bank().run(QStringLiteral("UPDATE sbsti SET sc = '', zt = ? WHERE th = '5'"), {QStringLiteral("已完成")});
    // Closed so the bank file holds all the later work when restore replaces it.
    folder.bank().close();

    // A fixed time is passed because the kept bank's name is built from it, down to the second,
    // and the test checks that exact name below.
    const QDateTime now(QDate(2026, 12, 12), QTime(9, 5, 7));
    const cli::Outcome outcome = cli::restore(folder.path(), saved, false, now);
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.message));
    velmora::data::Bank bank(folder.bankPath());
    bank.open();
    QCOMPARE(bank.scalar(QStringLiteral("SELECT sc FROM sbsti WHERE th = '5'")).toString(), QStringLiteral("1"));
    QCOMPARE(bank.scalar(QStringLiteral("SELECT zt FROM sbsti WHERE th = '5'")).toString(), QString());
    bank.close();
    // The replaced bank, with the later work, is kept beside it.
    const QString kept = folder.path() + QStringLiteral("data/crvbank-20261212-090507.db");
    QVERIFY2(outcome.message.contains(QStringLiteral("crvbank-20261212-090507.db")), qPrintable(outcome.message));
    velmora::data::Bank old(kept);
    old.open();
    QCOMPARE(old.scalar(QStringLiteral("SELECT zt FROM sbsti WHERE th = '5'")).toString(), QStringLiteral("已完成"));
    // The restore's temporary file must be gone from the data folder after a success.
    QVERIFY(!QFile::exists(folder.path() + QStringLiteral("data/crvbank-restore.tmp")));
}

// Every word is Chinese, Qt's own -h and -v too, and the descriptions
// start in one column as a terminal shows them (a Chinese character takes two).
void TestCommandLine::helpIsChineseWithAlignedColumns()
{
    // displayWidth counts a Chinese character, full-width colon included, as two columns.
    // "--backup <" is 10, 文件 adds 4 and ">" adds 1, giving 15. For "用法：a" it is 2+2+2+1 = 7.
    QCOMPARE(cli::displayWidth(QStringLiteral("--backup <文件>")), 15);
    QCOMPARE(cli::displayWidth(QStringLiteral("用法：a")), 7);
    const Command help = cli::parse({QStringLiteral("velmora"), QStringLiteral("--help")});
    QCOMPARE(int(help.kind), int(Command::Help));
    const QStringList lines = help.text.split(QLatin1Char('\n'));
    QSet<int> columns;
    int options = 0;
    // Option lines start with two spaces and a dash. The description begins after the first double
    // space found from index 2. Its start is measured in display columns, so a Chinese placeholder
    // such as <文件> counts double.
    for (const QString &line : lines) {
        if (!line.startsWith(QStringLiteral("  -")))
            continue;
        ++options;
        const qsizetype gap = line.indexOf(QStringLiteral("  "), 2);
        qsizetype start = gap;
        while (start < line.size() && line.at(start) == QLatin1Char(' '))
            ++start;
        // Each option line adds its description's starting column to the set. A set of one member
        // means one shared column.
        columns << cli::displayWidth(line.left(start));
        // What is left of the option's names is Chinese.
        QString words = line.mid(start);
        // Option names and the words Velmora and Excel may appear inside descriptions, so they are
        // removed before looking for English.
        words.remove(QRegularExpression(QStringLiteral("--?[a-z-]+|Velmora|Excel")));
        QVERIFY2(!words.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}"))), qPrintable(line));
    }
    // Exactly four option lines are expected.
    QCOMPARE(options, 4);
    QVERIFY2(columns.size() == 1, qPrintable(help.text));
    QVERIFY(help.text.contains(QStringLiteral("-h, --help")));
    QVERIFY(help.text.contains(QStringLiteral("-v, --version")));
    // outside is rebuilt from help.text on each pass. --help and --version are removed first
    // because the forbidden words "help" and "version" occur inside them.
    for (const char *english : {"Usage", "Options", "Displays", "help", "version information"}) {
        QString outside = help.text;
        outside.remove(QStringLiteral("--help")).remove(QStringLiteral("--version"));
        QVERIFY2(!outside.contains(QLatin1String(english)), english);
    }
    // Mistakes are told in Chinese as well.
    for (const QStringList &wrong : {QStringList{"--fast"}, QStringList{"--backup"}}) {
        const Command mistake = cli::parse(QStringList{QStringLiteral("velmora")} + wrong);
        QString words = mistake.text;
        // Option names may stay; any other run of two Latin letters fails.
        words.remove(QRegularExpression(QStringLiteral("--?[a-z-]+")));
        QVERIFY2(!words.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}"))), qPrintable(mistake.text));
    }
}

// The backup holds the progress, the records and the running exam; put back
// into an empty folder and into one that went on since, each comes back as
// it was, every file for its owner only.
void TestCommandLine::backupCarriesRecordsAndTheRunningExam()
{
    FixtureFolder folder;
    // fillFolder leaves records, a running exam's state and sc on question 3 beside the bank.
    fillFolder(folder);
    const QString records = ExamRecords::pathBeside(folder.bankPath());
    const QString state = ExamStateFile::pathBeside(folder.bankPath());
    // The files written by ExamRecords and ExamStateFile must already be owner-only before the
    // backup is made.
    QVERIFY(ownerOnly(records));
    QVERIFY(ownerOnly(state));
    QTemporaryDir other;
    const QString saved = other.filePath(QStringLiteral("我的进度.db"));
    const cli::Outcome made = cli::backup(folder.path(), saved);
    QVERIFY2(made.exitCode == 0, qPrintable(made.message));
    QVERIFY(ownerOnly(saved));
    // No "<target>.part" file may stay behind after a successful backup.
    QVERIFY(!QFile::exists(saved + QStringLiteral(".part")));
    // The backup itself passes as a bank; its extra parts sit in tables of its own, which the
    // damage rows below alter.
    QCOMPARE(velmora::data::bankFileProblem(saved), QString());

    // An empty folder: everything comes back.
    QTemporaryDir empty;
    const QString emptyFolder = empty.path() + QLatin1Char('/');
    const cli::Outcome first = cli::restore(emptyFolder, saved, false, QDateTime::currentDateTime());
    QVERIFY2(first.exitCode == 0, qPrintable(first.message));
    const QString bank = velmora::data::Bank::pathIn(emptyFolder);
    {
        velmora::data::Bank restored(bank);
        restored.open();
        QCOMPARE(restored.scalar(QStringLiteral("SELECT sc FROM sbsti WHERE th = '3'")).toString(), QStringLiteral("1"));
        // The bank goes back as a bank, without the backup's own tables.
        QCOMPARE(restored.count(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE 'velmora%'")), 0);
    }
    // Both records come back with their scores and two answers each, in the order they were added.
    QCOMPARE(keysOf(ExamRecords::pathBeside(bank)), QStringList({"first:72:2", "second:55:2"}));
    const auto exam = ExamStateFile(ExamStateFile::pathBeside(bank)).load();
    QVERIFY(exam.has_value());
    // The restored state matches the saved one by key() and by shown, which was set to 3.
    QCOMPARE(exam->key(), runningExam(3).key());
    QCOMPARE(exam->shown, 3);
    for (const QString &path : {bank, ExamRecords::pathBeside(bank), ExamStateFile::pathBeside(bank)})
        QVERIFY2(ownerOnly(path), qPrintable(path));
    // The folder holds exactly the bank, the exam state and the records, with no kept or temporary
    // copy. QDir sorts by name by default, hence this order.
    QCOMPARE(QDir(QFileInfo(bank).path()).entryList(QDir::Files),
             QStringList({"crvbank.db", "velmora-exam.json", "velmora-records.db"}));

    // The first folder went on: a third exam, the running one scored. The
    // backup takes it back to the two exams and the running one; what it
    // replaced is kept as a backup of its own.
    QVERIFY(ExamRecords(records).add(record(QStringLiteral("third"), 90)));
    QVERIFY(ExamStateFile(state).remove());
    folder.bank().run(QStringLiteral("UPDATE sbsti SET sc = '' WHERE th = '3'"));
    folder.bank().close();
    const QDateTime now(QDate(2026, 12, 13), QTime(8, 30, 0));
    const cli::Outcome second = cli::restore(folder.path(), saved, false, now);
    QVERIFY2(second.exitCode == 0, qPrintable(second.message));
    QCOMPARE(folder.field(QStringLiteral("3"), QStringLiteral("sc")).toString(), QStringLiteral("1"));
    folder.bank().close();
    // Records return to the backup's two; the third is dropped, not merged.
    QCOMPARE(keysOf(records), QStringList({"first:72:2", "second:55:2"}));
    QVERIFY(ExamStateFile(state).load().has_value());
    // The replaced bank is kept under a name built from now and must be owner-only like the other
    // files.
    const QString kept = folder.path() + QStringLiteral("data/crvbank-20261213-083000.db");
    QVERIFY(ownerOnly(kept));
    QTemporaryDir back;
    const QString backFolder = back.path() + QLatin1Char('/');
    // Restoring the kept file into a fresh folder shows it carried the replaced records, the third
    // included. Since the state file had been removed before the restore, no exam state comes
    // back.
    QVERIFY(cli::restore(backFolder, kept, false, now).exitCode == 0);
    QCOMPARE(keysOf(ExamRecords::pathBeside(velmora::data::Bank::pathIn(backFolder))),
             QStringList({"first:72:2", "second:55:2", "third:90:2"}));
    QVERIFY(!QFile::exists(ExamStateFile::pathBeside(velmora::data::Bank::pathIn(backFolder))));
}

void TestCommandLine::restoreRefusesAnUnsoundPart_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("says");
    // Each damage is SQL run inside a sound backup on one of its extra tables. It drops a column,
    // points answers at exam ids 99 higher, drops the answers table, makes the exam part an
    // unclosed '{', sets the format to 2, or deletes the format row. says names the part the
    // message must blame.
    QTest::newRow("a column of the records gone") << "ALTER TABLE velmora_backup_exams DROP COLUMN timed_out" << "成绩记录";
    QTest::newRow("an answer of no exam") << "UPDATE velmora_backup_answers SET exam_id = exam_id + 99" << "成绩记录";
    QTest::newRow("the records' table gone") << "DROP TABLE velmora_backup_answers" << "成绩记录";
    QTest::newRow("the running exam unreadable") << "UPDATE velmora_backup SET content = '{' WHERE part = 'exam'" << "模拟考试";
    QTest::newRow("a newer format") << "UPDATE velmora_backup SET content = 2 WHERE part = 'format'" << "较新版本";
    QTest::newRow("no format") << "DELETE FROM velmora_backup WHERE part = 'format'" << "不是可用的备份";
}

// One unsound part refuses the whole: the bank, the records and the exam's
// state stay exactly as they were.
void TestCommandLine::restoreRefusesAnUnsoundPart()
{
    QFETCH(QString, damage);
    QFETCH(QString, says);
    FixtureFolder folder;
    fillFolder(folder);
    QTemporaryDir other;
    const QString saved = other.filePath(QStringLiteral("saved.db"));
    QVERIFY(cli::backup(folder.path(), saved).exitCode == 0);
    {
        // The damage goes through a Bank on the backup file, closed afterwards so restore reads
        // the complete damaged file.
        velmora::data::Bank backup(saved);
        backup.open();
        backup.run(damage);
        backup.close();
    }
    // A record added after the backup makes the current records differ from the backup's, so any
    // partial restore of records would change the snapshot.
    QVERIFY(ExamRecords(ExamRecords::pathBeside(folder.bankPath())).add(record(QStringLiteral("later"), 80)));
    folder.bank().close();
    const QString data = folder.path() + QStringLiteral("data");
    // The snapshot holds every file's bytes, so a file added, removed or rewritten by the refused
    // restore fails the comparison.
    const QMap<QString, QByteArray> before = snapshot(data);

    const cli::Outcome outcome = cli::restore(folder.path(), saved, false, QDateTime::currentDateTime());
    QCOMPARE(outcome.exitCode, 1);
    QVERIFY2(outcome.message.contains(says), qPrintable(outcome.message));
    // Besides naming the part, each refusal must also contain 没有改动.
    QVERIFY2(outcome.message.contains(QStringLiteral("没有改动")), qPrintable(outcome.message));
    QString words = outcome.message;
    // As in restoreRefuses, the backup's own path and the product name are removed before looking
    // for English.
    words.remove(QDir::toNativeSeparators(saved)).remove(QStringLiteral("Velmora"));
    QVERIFY2(!words.contains(QRegularExpression(QStringLiteral("[A-Za-z]{3,}"))), qPrintable(outcome.message));
    QCOMPARE(snapshot(data), before);
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
