// The data layer on temporary banks: the schema, the one-row tables, a bank
// another process holds locked, banks that are not there or not banks, and
// transactions that fail half-way.
#include "data/Bank.h"
#include "data/Schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using velmora::data::Bank;
using velmora::data::DbError;

namespace {
QStringList columnsOf(Bank &bank, const QString &table)
{
    QStringList names;
    for (const QVariantList &row : bank.rows(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table}))
        names << row.at(0).toString();
    return names;
}

// Hidden entries are included and sorted by name, so side files such as a -wal or -journal next to
// the bank show up and two listings compare as equal lists.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// An empty array for a missing path or a folder, so the before-and-after comparison also works for
// those cases.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestBank : public QObject {
    Q_OBJECT

private slots:
    void schemaRoundTrip();
    void createBankNeverOverwrites();
    void oneRowTablesInsertTheirFirstRow_data();
    void oneRowTablesInsertTheirFirstRow();
    void oneRowWriteRefusesOtherTables();
    void writeWaitsForAnotherProcessesLock_data();
    void writeWaitsForAnotherProcessesLock();
    void notABank_data();
    void notABank();
    void folderWithUriCharacters();
    void failedTransactionLeavesNothing_data();
    void failedTransactionLeavesNothing();
};

void TestBank::schemaRoundTrip()
{
    QTemporaryDir dir;
    const QString path = Bank::pathIn(dir.path());
    velmora::data::createBank(path);

    // Texts the statements must carry unchanged: quotes, percent signs, Chinese.
    const QString ti = QStringLiteral("在 A1 输入 it's 50% 的\"公式\"，然后按回车");
    {
        // Scoped so this connection is gone before the second one reads, proving the data reached
        // the file.
        Bank bank(path);
        bank.open();
        // Exact names in exact order, as the question programs and older banks expect.
        QCOMPARE(columnsOf(bank, QStringLiteral("sbsti")),
                 QString("id th ti list zt dycs sc xz gdks ks fw bs dqwz jc").split(' '));
        QCOMPARE(columnsOf(bank, QStringLiteral("sbslist")), QString("id list").split(' '));
        QCOMPARE(columnsOf(bank, QStringLiteral("jl")), QString("jl jl1").split(' '));
        QCOMPARE(columnsOf(bank, QStringLiteral("jl1")), QString("jl jl1").split(' '));
        QCOMPARE(columnsOf(bank, QStringLiteral("mnkc")), QString("id mnkcsort ksdate ksscore").split(' '));
        QCOMPARE(columnsOf(bank, QStringLiteral("srf")), QStringList{QStringLiteral("srf")});

        bank.run(QStringLiteral("INSERT INTO sbslist (list) VALUES (?)"), {QStringLiteral("公式与函数")});
        // xz is left out on purpose; it is checked below to be NULL, not an empty string.
        bank.run(QStringLiteral("INSERT INTO sbsti (th, ti, list, zt, sc, gdks) VALUES (?, ?, ?, ?, ?, ?)"),
                  {QStringLiteral("10"), ti, QStringLiteral("公式与函数"), QStringLiteral("已完成"),
                   QStringLiteral("1"), QStringLiteral("3")});
        bank.run(QStringLiteral("INSERT INTO mnkc (mnkcsort, ksdate, ksscore) VALUES (?, ?, ?)"),
                  {QStringLiteral("99"), QStringLiteral("2024-03-01 10:20:30"), QStringLiteral("37.5")});
    }
    // A new connection reads back exactly what was written.
    Bank again(path);
    again.open();
    const QList<QVariantList> rows = again.rows(QStringLiteral("SELECT th, ti, list, zt, sc, gdks, xz FROM sbsti"));
    QCOMPARE(rows.size(), 1);
    const QVariantList &row = rows.first();
    QCOMPARE(row.at(0).toString(), QStringLiteral("10"));
    QCOMPARE(row.at(1).toString(), ti);
    QCOMPARE(row.at(2).toString(), QStringLiteral("公式与函数"));
    QCOMPARE(row.at(3).toString(), QStringLiteral("已完成"));
    QCOMPARE(row.at(4).toString(), QStringLiteral("1"));
    QCOMPARE(row.at(5).toString(), QStringLiteral("3"));
    QVERIFY(row.at(6).isNull());
    // ksscore is bound as the text "37.5" and must come back as the number 37.5.
    QCOMPARE(again.scalar(QStringLiteral("SELECT ksscore FROM mnkc WHERE mnkcsort = ?"), {QStringLiteral("99")})
                 .toDouble(),
             37.5);
    // Searching for the text finds exactly that row: the % is data, not a wildcard.
    QCOMPARE(again.count(QStringLiteral("SELECT count(*) FROM sbsti WHERE instr(ti, ?) > 0"),
                         {QStringLiteral("it's 50%")}),
             1);
    // Several connections share the file with the question programs.
    QCOMPARE(again.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    // With a busy timeout of at least a second, a write waits out another process's lock instead
    // of failing at once; writeWaitsForAnotherProcessesLock depends on it.
    QVERIFY(again.scalar(QStringLiteral("PRAGMA busy_timeout")).toInt() >= 1000);
}

// A second createBank on an existing file must throw and leave the rows already written.
void TestBank::createBankNeverOverwrites()
{
    QTemporaryDir dir;
    const QString path = Bank::pathIn(dir.path());
    velmora::data::createBank(path);
    {
        Bank bank(path);
        // No open() before run: the statement is expected to reach the file anyway, as the read
        // below shows.
        bank.run(QStringLiteral("INSERT INTO srf (srf) VALUES (?)"), {QStringLiteral("英文输入法")});
    }
    QVERIFY_THROWS_EXCEPTION(DbError, velmora::data::createBank(path));
    Bank bank(path);
    QCOMPARE(bank.scalar(QStringLiteral("SELECT srf FROM srf")).toString(), QStringLiteral("英文输入法"));
}

void TestBank::oneRowTablesInsertTheirFirstRow_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QVariantList>("first");
    QTest::addColumn<QVariantList>("second");

    const QStringList position{QStringLiteral("jl"), QStringLiteral("jl1")};
    // Each row gives the table, its columns, a first row of values and a second that replaces it.
    QTest::newRow("jl") << "jl" << position << QVariantList{2100, 2200} << QVariantList{2350, 2108 + 150};
    QTest::newRow("jl1") << "jl1" << position << QVariantList{2245, 2209} << QVariantList{1995, 2000};
    QTest::newRow("srf") << "srf" << QStringList{QStringLiteral("srf")} << QVariantList{QStringLiteral("英文输入法")}
                         << QVariantList{QStringLiteral("中文 (简体) - 微软拼音")};
}

void TestBank::oneRowTablesInsertTheirFirstRow()
{
    QFETCH(QString, table);
    QFETCH(QStringList, fields);
    QFETCH(QVariantList, first);
    QFETCH(QVariantList, second);

    QTemporaryDir dir;
    const QString path = Bank::pathIn(dir.path());
    velmora::data::createBank(path);
    Bank bank(path);
    bank.open();
    // Built from the row's data, e.g. "SELECT jl,jl1 FROM jl"; only the test's fixed table names
    // go in.
    const QString rows = QStringLiteral("SELECT count(*) FROM ") + table;
    const QString read = QStringLiteral("SELECT %1 FROM %2").arg(fields.join(QLatin1Char(',')), table);
    // The first row's values, or an empty list when the table is empty, which fails same() against
    // any expected row.
    const auto rowValues = [&] {
        const QList<QVariantList> rows = bank.rows(read);
        return rows.isEmpty() ? QVariantList() : rows.first();
    };
    // Compares as text, since a value may come back as a number or a string; 2100 and "2100" count
    // as equal.
    const auto same = [](const QVariantList &a, const QVariantList &b) {
        if (a.size() != b.size())
            return false;
        for (int i = 0; i < a.size(); ++i) {
            if (a.at(i).toString() != b.at(i).toString())
                return false;
        }
        return true;
    };

    // A fresh bank holds no row; the first write must insert one, the second update it in place.
    QCOMPARE(bank.count(rows), 0);
    bank.writeOneRow(table, fields, first);
    QCOMPARE(bank.count(rows), 1);
    QVERIFY(same(rowValues(), first));

    bank.writeOneRow(table, fields, second);
    QCOMPARE(bank.count(rows), 1);
    QVERIFY(same(rowValues(), second));

    // A delivered bank may already hold the row: it is changed, never duplicated.
    Bank other(path);
    // A separate connection writes the first values again over the second ones; the count must
    // stay 1.
    other.writeOneRow(table, fields, first);
    QCOMPARE(bank.count(rows), 1);
    QVERIFY(same(rowValues(), first));
}

// Only the one-row tables are accepted; sbsti and a name carrying a second statement must both
// throw.
void TestBank::oneRowWriteRefusesOtherTables()
{
    QTemporaryDir dir;
    const QString path = Bank::pathIn(dir.path());
    velmora::data::createBank(path);
    Bank bank(path);
    QVERIFY_THROWS_EXCEPTION(DbError, bank.writeOneRow(QStringLiteral("sbsti"), {QStringLiteral("th")}, {1}));
    QVERIFY_THROWS_EXCEPTION(DbError, bank.writeOneRow(QStringLiteral("jl; DROP TABLE sbsti"),
                                                       {QStringLiteral("jl")}, {1}));
    // sbsti is still empty and still has all 14 columns, so neither the insert nor the DROP
    // reached the file.
    QCOMPARE(bank.count(QStringLiteral("SELECT count(*) FROM sbsti")), 0);
    QCOMPARE(columnsOf(bank, QStringLiteral("sbsti")).size(), 14);
}

// A plain statement and a one-row write inside a transaction must both wait for the lock rather
// than fail.
void TestBank::writeWaitsForAnotherProcessesLock_data()
{
    QTest::addColumn<bool>("oneRowWrite");
    QTest::newRow("single statement") << false;
    QTest::newRow("one-row table, in a transaction") << true;
}

void TestBank::writeWaitsForAnotherProcessesLock()
{
    QFETCH(bool, oneRowWrite);
    // Another process is needed to hold the lock; the sqlite3 shell plays it.
    const QString sqlite = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite.isEmpty())
        QSKIP("the sqlite3 command-line program is not installed");

    QTemporaryDir dir;
    const QString path = Bank::pathIn(dir.path());
    velmora::data::createBank(path);
    Bank bank(path);
    bank.open();
    // Both rows start with an empty jc, and jl already has its row, so the one-row write updates
    // rather than inserts.
    bank.run(QStringLiteral("INSERT INTO sbsti (th, jc) VALUES ('1', ''), ('2', '')"));
    bank.run(QStringLiteral("INSERT INTO jl (jl, jl1) VALUES (1, 1)"));

    // Another process, as a question program would: takes the write lock,
    // changes a row, holds the lock for a second, then commits.
    const QString locked = dir.filePath(QStringLiteral("locked"));
    // sqlite3 reads the script below from its standard input.
    QProcess locker;
    locker.setProgram(sqlite);
    locker.setArguments({path});
    locker.start();
    QVERIFY(locker.waitForStarted());
    // BEGIN IMMEDIATE takes the write lock at once; the marker file is created only after the
    // update, while the lock is held, and sleep keeps it about a second longer.
    locker.write(QStringLiteral("BEGIN IMMEDIATE;\n"
                                "UPDATE sbsti SET jc = '4242' WHERE th = '1';\n"
                                ".shell touch '%1'\n"
                                ".shell sleep 1\n"
                                "COMMIT;\n"
                                ".quit\n")
                     .arg(locked)
                     .toUtf8());
    // Closing the channel gives sqlite3 the end of its input after .quit.
    locker.closeWriteChannel();
    // Once the marker exists the other process holds the lock.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(locked), 10000);
    // Still running means it has not committed yet, so our write below meets a held lock.
    QCOMPARE(locker.state(), QProcess::Running);
    // Our reads are not blocked, and the other change is not committed yet.
    QCOMPARE(bank.scalar(QStringLiteral("SELECT jc FROM sbsti WHERE th = '1'")).toString(), QString());

    // The wait is logged, not asserted; the test only requires that the write succeeds.
    QElapsedTimer clock;
    clock.start();
    if (oneRowWrite)
        bank.writeOneRow(QStringLiteral("jl"), {QStringLiteral("jl"), QStringLiteral("jl1")}, {2100, 2200});
    else
        bank.run(QStringLiteral("UPDATE sbsti SET jc = ? WHERE th = ?"), {QStringLiteral("77"), QStringLiteral("2")});
    qInfo("the write waited %lld ms for the other process", clock.elapsed());

    // Exit code 0 shows the other process's commit did not fail because of our write.
    QVERIFY(locker.waitForFinished(10000));
    QCOMPARE(locker.exitCode(), 0);
    // Both changes are in the file: neither writer's work was lost.
    QCOMPARE(bank.scalar(QStringLiteral("SELECT jc FROM sbsti WHERE th = '1'")).toString(), QStringLiteral("4242"));
    if (oneRowWrite) {
        QCOMPARE(bank.count(QStringLiteral("SELECT count(*) FROM jl")), 1);
        QCOMPARE(bank.scalar(QStringLiteral("SELECT jl1 FROM jl")).toInt(), 2200);
    } else {
        QCOMPARE(bank.scalar(QStringLiteral("SELECT jc FROM sbsti WHERE th = '2'")).toString(), QStringLiteral("77"));
    }
}

// Five things that are not a question bank; each must be refused without being changed.
void TestBank::notABank_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing file") << "missing";
    QTest::newRow("garbage file") << "garbage";
    QTest::newRow("empty file") << "empty";
    QTest::newRow("a database of something else") << "foreign";
    QTest::newRow("a folder") << "folder";
}

void TestBank::notABank()
{
    QFETCH(QString, kind);

    QTemporaryDir dir;
    const QString path = Bank::pathIn(dir.path());
    // The parent folder exists in every case, so only the bank path itself differs between rows.
    QDir().mkpath(QFileInfo(path).path());
    if (kind == QLatin1String("garbage")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // QByteArray's length constructor keeps the embedded NUL bytes; the - 1 drops only the
        // literal's final NUL.
        static const char junk[] = "Standard Jet DB\0\0\0 not sqlite at all ";
        file.write(QByteArray(junk, sizeof junk - 1).repeated(200));
    } else if (kind == QLatin1String("empty")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (kind == QLatin1String("foreign")) {
        // A named connection keeps this test database apart from Bank's own; the handle is dropped
        // before removeDatabase so that no copy is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE notes (text TEXT)"));
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    } else if (kind == QLatin1String("folder")) {
        // A folder stands where the bank file should be.
        QVERIFY(QDir().mkpath(path));
    }
    const QStringList before = filesIn(QFileInfo(path).path());
    const QByteArray content = contentOf(path);

    // The static check must say no before a Bank is even built.
    QVERIFY(!Bank::opens(path));
    Bank bank(path);
    try {
        bank.open();
        QFAIL("opened something that is not a question bank");
    } catch (const DbError &e) {
        // The message names the file in the platform's own separators, so a user can find it.
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(path)), qPrintable(e.message()));
    }
    // After a failed open the object stays closed rather than half-open.
    QVERIFY(!bank.isOpen());
    // Every later statement fails the same way instead of working on nothing.
    QVERIFY_THROWS_EXCEPTION(DbError, bank.run(QStringLiteral("UPDATE sbsti SET jc = ''")));
    QVERIFY_THROWS_EXCEPTION(DbError, bank.writeOneRow(QStringLiteral("srf"), {QStringLiteral("srf")}, {1}));

    // Nothing created, nothing changed.
    QCOMPARE(filesIn(QFileInfo(path).path()), before);
    QCOMPARE(contentOf(path), content);
}

void TestBank::folderWithUriCharacters()
{
    // Program folders are wherever the user put them.
    QTemporaryDir dir;
#ifdef Q_OS_WIN
    // Same characters as below except '?', which Windows file names cannot hold.
    const QString name = QStringLiteral("练习 #2 100%x=1"); // no '?' in Windows names
#else
    // Space, '#', '%' and '?' are characters with special meaning in a URI; the bank must be found
    // under the whole folder name.
    const QString name = QStringLiteral("练习 #2 100%?x=1");
#endif
    const QString folder = dir.filePath(name);
    const QString path = Bank::pathIn(folder);
    velmora::data::createBank(path);
    {
        Bank bank(path);
        bank.open();
        bank.run(QStringLiteral("INSERT INTO srf (srf) VALUES (?)"), {QStringLiteral("found")});
    }
    // The static check opens the file under the full name too.
    QVERIFY(Bank::opens(path));
    Bank again(path);
    QCOMPARE(again.scalar(QStringLiteral("SELECT srf FROM srf")).toString(), QStringLiteral("found"));
    // Nothing was created beside it under a cut-off name.
    QCOMPARE(filesIn(dir.path()), QStringList{name});
}

void TestBank::failedTransactionLeavesNothing_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("a statement fails half-way") << "statement";
    QTest::newRow("the work throws") << "throw";
}

void TestBank::failedTransactionLeavesNothing()
{
    QFETCH(QString, failure);

    QTemporaryDir dir;
    const QString path = Bank::pathIn(dir.path());
    velmora::data::createBank(path);
    Bank bank(path);
    bank.open();
    bank.run(QStringLiteral("INSERT INTO sbsti (th, xz) VALUES ('1', '1'), ('2', ''), ('3', '1')"));

    // The first two updates would leave only th 2 with xz '1'; either failure must roll both back.
    QVERIFY_THROWS_EXCEPTION(DbError, bank.transaction([&] {
        bank.run(QStringLiteral("UPDATE sbsti SET xz = ''"));
        bank.run(QStringLiteral("UPDATE sbsti SET xz = '1' WHERE th = ?"), {QStringLiteral("2")});
        if (failure == QLatin1String("statement"))
            bank.run(QStringLiteral("UPDATE sbsti SET no_such_field = 1"));
        else
            throw DbError(QStringLiteral("stopped"));
    }));
    // Rows 1 and 3 keep '1', as before the transaction.
    QCOMPARE(bank.count(QStringLiteral("SELECT count(*) FROM sbsti WHERE xz = '1'")), 2);
    // Row 2's change is undone as well: still empty.
    QCOMPARE(bank.scalar(QStringLiteral("SELECT xz FROM sbsti WHERE th = '2'")).toString(), QString());

    // Another connection sees the same, and the bank takes the next change.
    Bank other(path);
    // The rollback reached the file, not just this connection's view.
    QCOMPARE(other.count(QStringLiteral("SELECT count(*) FROM sbsti WHERE xz = '1'")), 2);
    // A transaction that ends without error commits, and the other connection sees its change.
    bank.transaction([&] { bank.run(QStringLiteral("UPDATE sbsti SET xz = ''")); });
    QCOMPARE(other.count(QStringLiteral("SELECT count(*) FROM sbsti WHERE xz = '1'")), 0);
}

QTEST_GUILESS_MAIN(TestBank)
#include "test_bank.moc"
