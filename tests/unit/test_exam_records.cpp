// The records of scored exams, beside the bank: created on first write with
// its schema version, every exam once, and every file that is not a sound
// records file of this version refused with plain words and left as it was.
#include "BankChecks.h"

#include "data/ExamRecords.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora::data;

namespace {
ExamRecord sample(const QString &key, int paper, const QDateTime &when, double score, QList<bool> right = {true, false})
{
    ExamRecord r;
    r.key = key;
    r.paper = paper;
    r.finishedAt = when;
    r.score = score;
    r.secondsUsed = 1234;
    for (int i = 0; i < right.size(); ++i)
        r.answers << RecordedAnswer{QString::number(100 + i), QStringLiteral("第%1章").arg(i % 2 + 1), right.at(i)};
    return r;
}

// Runs statements on a file with a plain SQLite connection of the test's own.
void sqlite(const QString &path, const QStringList &statements)
{
    const QString name = QStringLiteral("test-raw");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const QString &s : statements)
            QVERIFY2(q.exec(s), qPrintable(s));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QVariant pragma(const QString &path, const QString &what)
{
    const QString name = QStringLiteral("test-pragma");
    QVariant value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("PRAGMA ") + what) && q.next())
            value = q.value(0);
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}
} // namespace

class TestExamRecords : public QObject {
    Q_OBJECT
private slots:
    void besideTheBank();
    void createdOnFirstWrite();
    void everyExamOnce();
    void refusedFiles_data();
    void refusedFiles();
    void lockedByAnotherWriter();
    void folderThatCannotHoldIt();
};

void TestExamRecords::besideTheBank()
{
    QCOMPARE(ExamRecords::pathBeside(QStringLiteral("/opt/v/data/crvbank.db")), QStringLiteral("/opt/v/data/velmora-records.db"));
    QCOMPARE(ExamRecords::pathIn(QStringLiteral("/opt/v/")), QStringLiteral("/opt/v/data/velmora-records.db"));
}

void TestExamRecords::createdOnFirstWrite()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("records.db"));
    ExamRecords records(path);
    // Reading does not create it.
    QVERIFY(records.all().isEmpty());
    QVERIFY(!records.contains(QStringLiteral("x")));
    QVERIFY(!QFile::exists(path));

    const QDateTime when(QDate(2026, 3, 4), QTime(9, 30, 5));
    QVERIFY(records.add(sample(QStringLiteral("a"), 3, when, 87.5)));
    QVERIFY(QFile::exists(path));
    QCOMPARE(pragma(path, QStringLiteral("user_version")).toInt(), ExamRecords::kSchemaVersion);
    QCOMPARE(pragma(path, QStringLiteral("journal_mode")).toString(), QStringLiteral("wal"));
    QCOMPARE(pragma(path, QStringLiteral("integrity_check")).toString(), QStringLiteral("ok"));

    // A file that is empty (a crash before the schema landed) is taken as new.
    const QString empty = dir.filePath(QStringLiteral("empty.db"));
    QFile(empty).open(QIODevice::WriteOnly);
    ExamRecords fresh(empty);
    QVERIFY(fresh.all().isEmpty());
    QVERIFY(fresh.add(sample(QStringLiteral("b"), 99, when, 40)));
}

void TestExamRecords::everyExamOnce()
{
    QTemporaryDir dir;
    ExamRecords records(dir.filePath(QStringLiteral("records.db")));
    const QDateTime first(QDate(2026, 3, 4), QTime(9, 0));
    const QDateTime second(QDate(2026, 3, 5), QTime(8, 0));
    // Added out of order: read back oldest first.
    QVERIFY(records.add(sample(QStringLiteral("late"), 99, second, 60, {false, false, true})));
    QVERIFY(records.add(sample(QStringLiteral("early"), 2, first, 37.5)));
    // The same sitting again (a hand-in finished after a crash): nothing changes.
    ExamRecord again = sample(QStringLiteral("early"), 2, second, 100, {true});
    QVERIFY(!records.add(again));

    const QList<ExamRecord> all = records.all();
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.at(0).key, QStringLiteral("early"));
    QCOMPARE(all.at(0).paper, 2);
    QCOMPARE(all.at(0).finishedAt, first);
    QCOMPARE(all.at(0).score, 37.5);
    QCOMPARE(all.at(0).secondsUsed, 1234);
    QCOMPARE(all.at(0).answers.size(), 2);
    QCOMPARE(all.at(0).answers.at(0).th, QStringLiteral("100"));
    QCOMPARE(all.at(0).answers.at(0).chapter, QStringLiteral("第1章"));
    QVERIFY(all.at(0).answers.at(0).correct);
    QVERIFY(!all.at(0).answers.at(1).correct);
    QCOMPARE(all.at(1).key, QStringLiteral("late"));
    QCOMPARE(all.at(1).answers.size(), 3);
    QVERIFY(records.contains(QStringLiteral("late")));

    // A second connection (the history window while an exam is scored) sees them.
    ExamRecords reader(records.path());
    QCOMPARE(reader.all().size(), 2);
}

void TestExamRecords::refusedFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("random bytes") << "random" << "成绩记录文件已损坏。";
    QTest::newRow("cut in half") << "cut" << "成绩记录文件已损坏";
    QTest::newRow("another program's database") << "foreign" << "成绩记录文件已损坏（不是成绩记录文件）";
    QTest::newRow("from a newer version") << "newer" << "成绩记录文件来自较新版本的 Velmora（格式 2）";
}

void TestExamRecords::refusedFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("records.db"));
    const QDateTime when(QDate(2026, 3, 4), QTime(9, 0));
    if (kind == QLatin1String("random")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QByteArray bytes(64 * 1024, 0);
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 2654435761u) >> 13);
        f.write(bytes);
    } else if (kind == QLatin1String("cut")) {
        {
            ExamRecords whole(path);
            for (int i = 0; i < 200; ++i)
                whole.add(sample(QString::number(i), 1, when.addDays(i), 50, QList<bool>(40, true)));
        }
        sqlite(path, {QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")});
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(f.size() / 2));
        f.close();
        // Cut files that still open may fail only on their pages: both count.
    } else if (kind == QLatin1String("foreign")) {
        sqlite(path, {QStringLiteral("CREATE TABLE notes (a TEXT)"), QStringLiteral("INSERT INTO notes VALUES ('mine')")});
    } else {
        {
            ExamRecords older(path);
            older.add(sample(QStringLiteral("a"), 1, when, 50));
        }
        sqlite(path, {QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), QStringLiteral("PRAGMA user_version = 2")});
    }
    const QByteArray before = velmora::test::fileDigest(path);

    ExamRecords records(path);
    QString addError;
    try {
        records.add(sample(QStringLiteral("new"), 1, when, 50));
    } catch (const velmora::data::DbError &e) {
        addError = e.message();
    }
    QString readError;
    try {
        records.all();
    } catch (const velmora::data::DbError &e) {
        readError = e.message();
    }
    QVERIFY2(addError.startsWith(message), qPrintable(addError));
    QVERIFY2(readError.startsWith(message), qPrintable(readError));
    QVERIFY2(addError.contains(QDir::toNativeSeparators(path)), qPrintable(addError));
    QCOMPARE(velmora::test::fileDigest(path), before);
}

void TestExamRecords::lockedByAnotherWriter()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("records.db"));
    const QDateTime when(QDate(2026, 3, 4), QTime(9, 0));
    ExamRecords records(path);
    QVERIFY(records.add(sample(QStringLiteral("a"), 1, when, 50)));

    const QString name = QStringLiteral("test-locker");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(q.exec(QStringLiteral("UPDATE exams SET score = 51")));

        QString error;
        try {
            records.add(sample(QStringLiteral("b"), 1, when, 60));
        } catch (const velmora::data::DbError &e) {
            error = e.message();
        }
        QVERIFY2(error.startsWith(QStringLiteral("成绩记录文件正被其他程序使用。")), qPrintable(error));
        // Readers are not kept waiting by a writer (WAL).
        QCOMPARE(records.all().size(), 1);
        QCOMPARE(records.all().at(0).score, 50.0);
        QVERIFY(q.exec(QStringLiteral("COMMIT")));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // Released: the next exam is recorded.
    QVERIFY(records.add(sample(QStringLiteral("b"), 1, when, 60)));
    QCOMPARE(records.all().size(), 2);
}

void TestExamRecords::folderThatCannotHoldIt()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("no-such-folder/records.db"));
    ExamRecords records(path);
    QVERIFY(records.all().isEmpty());
    QString error;
    try {
        records.add(sample(QStringLiteral("a"), 1, QDateTime::currentDateTime(), 50));
    } catch (const velmora::data::DbError &e) {
        error = e.message();
    }
    QVERIFY2(error.startsWith(QStringLiteral("无法打开或创建成绩记录文件。")), qPrintable(error));
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(TestExamRecords)
#include "test_exam_records.moc"
