// The command line: which arguments mean what, a backup taken while the bank
// is being written, and a restore that refuses what it must and keeps what
// it replaces.
#include "FixtureBank.h"
#include "app/logic/CommandLine.h"
#include "data/BankFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using velmora::cli::Command;
namespace cli = velmora::cli;

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void backupWhileTheBankIsWritten();
    void restoreRefuses_data();
    void restoreRefuses();
    void restoreKeepsWhatItReplaces();
};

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
    const Command command = cli::parse(QStringList{QStringLiteral("velmora")} + arguments);
    QCOMPARE(int(command.kind), kind);
    QCOMPARE(command.file, file);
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
    velmora::data::Bank running(folder.bankPath());
    running.open();
    running.run(QStringLiteral("UPDATE sbsti SET zt = ? WHERE th = '7'"), {QStringLiteral("已完成")});
    QVERIFY(QFileInfo(folder.bankPath() + QStringLiteral("-wal")).size() > 0);

    QTemporaryDir out;
    const QString target = out.filePath(QStringLiteral("备份 1.db"));
    const cli::Outcome outcome = cli::backup(folder.path(), target);
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.message));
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
    folder.bank().close();
    QTemporaryDir other;
    QString path = other.filePath(QStringLiteral("from.db"));
    if (source == QLatin1String("good")) {
        QVERIFY(cli::backup(folder.path(), path).exitCode == 0);
    } else if (source == QLatin1String("damaged")) {
        QVERIFY(cli::backup(folder.path(), path).exitCode == 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(file.size() / 2);
        file.write(QByteArray(4096, '\xA5'));
    } else if (source == QLatin1String("text")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("SQLite format 3\nnot really");
    }
    const QStringList before = QDir(folder.path() + QStringLiteral("data")).entryList(QDir::Files);
    QFile bank(folder.bankPath());
    QVERIFY(bank.open(QIODevice::ReadOnly));
    const QByteArray content = bank.readAll();
    bank.close();

    const cli::Outcome outcome = cli::restore(folder.path(), path, running, QDateTime::currentDateTime());
    QCOMPARE(outcome.exitCode, 1);
    QVERIFY2(outcome.message.contains(says), qPrintable(outcome.message));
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
    folder.bank().run(QStringLiteral("UPDATE sbsti SET sc = '1' WHERE th = '5'"));
    QVERIFY(cli::backup(folder.path(), saved).exitCode == 0);
    // Later work, then the saved state is put back.
    folder.bank().run(QStringLiteral("UPDATE sbsti SET sc = '', zt = ? WHERE th = '5'"), {QStringLiteral("已完成")});
    folder.bank().close();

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
    QVERIFY(!QFile::exists(folder.path() + QStringLiteral("data/crvbank-restore.tmp")));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
