// The history window on records files of every kind: none yet, sound,
// unreadable, from a newer version, locked by a writer. It always opens and
// says what it can; a file it cannot read is left as it was.
#include "BankChecks.h"
#include "FixtureBank.h"

#include "data/ExamRecords.h"
#include "study/THistory.h"
#include "ui/ScoreChart.h"

#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

using namespace velmora;

namespace {
// Builds one record whose id is the day as text, taken at 10:00 on that day of a fixed month, so
// records made with a larger day are later; every field but the day, paper, score and answers is
// the same in each.
data::ExamRecord sat(int day, int paper, double score, const QList<data::RecordedAnswer> &answers)
{
    return data::ExamRecord{QString::number(day), paper, QDateTime(QDate(2026, 4, day), QTime(10, 0)), score, 1500, false,
                            answers};
}
} // namespace

// Each test makes its own fixture folder and activates it before building a THistory, so the
// window reads only the records file inside that folder.
class TestHistoryWindow : public QObject {
    Q_OBJECT
private slots:
    void noRecordsYet();
    void recordsShown();
    void filesItCannotRead_data();
    void filesItCannotRead();
};

void TestHistoryWindow::noRecordsYet()
{
    FixtureFolder folder;
    folder.activate();
    THistory window;
    // With no records file the summary is the fixed empty-history sentence and the table has no
    // rows.
    QCOMPARE(window.summary(), QStringLiteral("还没有考试记录"));
    QCOMPARE(window.table()->rowCount(), 0);
    // The time column is wide enough for a time, not squeezed to its heading.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The sample timestamp is measured in the table's own font, so the check holds whatever font
    // the table uses.
    const int timeWidth = window.table()->fontMetrics().horizontalAdvance(QStringLiteral("2026-12-13 16:51"));
    QVERIFY2(window.table()->columnWidth(0) >= timeWidth,
             qPrintable(QStringLiteral("%1 < %2").arg(window.table()->columnWidth(0)).arg(timeWidth)));
    QVERIFY(window.chart()->points().isEmpty());
    QVERIFY(window.listedChapters().isEmpty());
    // Looking does not make the file.
    QVERIFY(!QFile::exists(data::ExamRecords::pathIn(folder.path())));
}

// Two records: paper 2 scoring 40 on day 1, and paper 99 scoring 70 on day 3.
void TestHistoryWindow::recordsShown()
{
    FixtureFolder folder;
    folder.activate();
    data::ExamRecords records(data::ExamRecords::pathIn(folder.path()));
    records.add(sat(1, 2, 40, {{"1", "函数", false}, {"2", "图表", true}}));
    records.add(sat(3, 99, 70, {{"1", "函数", true}, {"3", "图表", true}}));
    THistory window;
    // The average is (40 + 70) / 2 = 55 and the highest is 70.
    QCOMPARE(window.summary(), QStringLiteral("最近2次平均分55分，最高70分"));
    QCOMPARE(window.chart()->accessibleDescription(), window.summary());
    QCOMPARE(window.table()->rowCount(), 2);
    // The table lists the newest first: row 0 is the day-3 record on paper 99, shown with the
    // random-paper caption, and row 1 is paper 2.
    QCOMPARE(window.table()->item(0, 1)->text(), QStringLiteral("随机试卷"));
    QCOMPARE(window.table()->item(1, 1)->text(), QStringLiteral("试卷2"));
    QCOMPARE(window.chart()->points().size(), 2);
    // The chart runs oldest first, the reverse of the table, so point 0 is paper 2 and point 1 the
    // random paper.
    QVERIFY(!window.chart()->points().at(0).random);
    QVERIFY(window.chart()->points().at(1).random);
    // Each chapter from both records' answers is listed once, although each appears in both
    // records.
    QCOMPARE(window.listedChapters(), (QStringList{"函数", "图表"}));

    // The practice button for a chapter emits chapterPracticeRequested with that chapter's name as
    // its only argument.
    QSignalSpy asked(&window, &THistory::chapterPracticeRequested);
    window.practiceButton(QStringLiteral("图表"))->click();
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.at(0).at(0).toString(), QStringLiteral("图表"));

    // An exam recorded while it is open shows after a reload.
    records.add(sat(5, 3, 100, {{"1", "函数", true}}));
    window.reload();
    QCOMPARE(window.table()->rowCount(), 3);
    // Row 0 now holds the day-5 record, which confirms newest-first order; a score of 100 shows
    // without decimals.
    QCOMPARE(window.table()->item(0, 2)->text(), QStringLiteral("100"));
}

void TestHistoryWindow::filesItCannotRead_data()
{
    // kind chooses how the file is prepared; rows is the table's expected row count.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("summary"); // the window's first line
    QTest::addColumn<int>("rows");
    QTest::newRow("unreadable") << "garbage" << "成绩记录无法读取：成绩记录文件已损坏。" << 0;
    QTest::newRow("from a newer version") << "newer" << "成绩记录无法读取：成绩记录文件来自较新版本的 Velmora（格式 3），本版本不能使用它。" << 0;
    // A writer holding the lock does not keep a reader out.
    QTest::newRow("locked by a writer") << "locked" << "最近1次平均分40分，最高40分" << 1;
}

void TestHistoryWindow::filesItCannotRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, summary);
    QFETCH(int, rows);
    FixtureFolder folder;
    folder.activate();
    const QString path = data::ExamRecords::pathIn(folder.path());
    const QString name = QStringLiteral("test-other");
    // 4096 copies of one byte: a file that exists but is not a database.
    if (kind == QLatin1String("garbage")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, '\x5a'));
    } else {
        // The other kinds start from a real file with one record, then open a second connection
        // under its own name so it cannot clash with any default connection.
        data::ExamRecords(path).add(sat(1, 2, 40, {}));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        if (kind == QLatin1String("newer")) {
            // Raising user_version marks the file as a newer format; the connection is closed so
            // the window meets no lock.
            QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = 3")));
            q.finish();
            db.close();
        } else {
            // BEGIN IMMEDIATE takes the write lock; the DELETE is never committed, so the window
            // must still read the one row.
            QVERIFY(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
            QVERIFY(q.exec(QStringLiteral("DELETE FROM exams")));
        }
    }
    // The held transaction can change the file under the digest, so for the locked kind no digest
    // is taken, and an empty digest skips the comparison below.
    const QByteArray before = kind == QLatin1String("locked") ? QByteArray() : test::fileDigest(path);
    {
        // The window lives in its own scope so it is destroyed, and its file closed, before the
        // digest is compared.
        THistory window;
        QCOMPARE(window.summary(), summary);
        QCOMPARE(window.table()->rowCount(), rows);
    }
    if (!before.isEmpty())
        QCOMPARE(test::fileDigest(path), before);
    // Only the newer and locked kinds made this connection; ROLLBACK ends the uncommitted delete,
    // and the inner scope lets db go out of scope before removeDatabase, which Qt requires of a
    // connection still in use.
    if (QSqlDatabase::contains(name)) {
        {
            QSqlDatabase db = QSqlDatabase::database(name);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

QTEST_MAIN(TestHistoryWindow)
#include "test_history_window.moc"
