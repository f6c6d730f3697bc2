// The exam's statements on a fixture bank: paper assembly, scoring and the
// stored result, each one transaction.
#include "FixtureBank.h"

#include "data/ExamData.h"
#include "exam/logic/ExamLogic.h"

#include <QRandomGenerator>
#include <QTest>

using namespace velmora;

namespace {
// Rows are inserted in a shuffled th order so that id order and th order differ.
void fillBank(FixtureFolder &folder, int rows, const std::function<QString(int)> &gdks)
{
    // th = (i * 7) % rows + 1 gives every number 1..rows exactly once when 7 does not divide rows,
    // as holds for every size used here; with 60 rows i = 0, 1, 2 give th 1, 8, 15. Every third
    // row starts marked and every fourth flagged, and ks, fw, jc and dqwz are filled so the tests
    // can see assembly reset them.
    for (int i = 0; i < rows; ++i) {
        const int th = (i * 7) % rows + 1;
        folder.addQuestion(QString::number(th), QStringLiteral("题%1").arg(th), QStringLiteral("第1章"),
                           {{"gdks", gdks(i)},
                            {"xz", i % 3 == 0 ? "1" : ""},
                            {"bs", i % 4 == 0 ? "(已标识)" : ""},
                            {"ks", "1"},
                            {"fw", "1"},
                            {"jc", "12345"},
                            {"dqwz", "0"}});
    }
}

// Returns the ids whose xz is exactly '1', ascending, so two mark sets compare as plain lists.
QList<qint64> markedIds(FixtureFolder &folder)
{
    QList<qint64> ids;
    for (const QVariantList &row : folder.bank().rows("SELECT id FROM sbsti WHERE xz = '1' ORDER BY id"))
        ids << row.at(0).toLongLong();
    return ids;
}

// Reads one field of the result row for a paper; the field name is pasted into the SQL text while
// the mnkcsort value is bound.
QString mnkc(FixtureFolder &folder, const QString &sort, const QString &field)
{
    return folder.bank().scalar(QStringLiteral("SELECT %1 FROM mnkc WHERE mnkcsort = ?").arg(field), {sort}).toString();
}
} // namespace

class TestExamData : public QObject {
    Q_OBJECT
private slots:
    void fixedPaperAssembly();
    void randomPaperAssembly_data();
    void randomPaperAssembly();
    void failedAssemblyKeepsThePreviousPaper();
    void emptyPaperChangesNothing();
    void scoring_data();
    void scoring();
    void scoringStoresOnlyItsPaper();
    void missingResultRowIsCompleted();
    void failedScoringTakesNothingIn();
    void flagsAndOneRowTables();
    void history();
};

void TestExamData::fixedPaperAssembly()
{
    FixtureFolder folder;
    // gdks = i % 10 + 1 spreads the 60 rows over papers 1..10, six rows each; paper 7 gets i = 6,
    // 16, ..., 56.
    fillBank(folder, 60, [](int i) { return QString::number(i % 10 + 1); });
    // Marks left NULL or blank are emptied like set ones.
    folder.addQuestion(QStringLiteral("61"), QStringLiteral("题61"), QStringLiteral("第1章"), {{"xz", " "}});
    // A blank jc must also end up empty.
    folder.addQuestion(QStringLiteral("62"), QStringLiteral("题62"), QStringLiteral("第1章"), {{"jc", " "}});
    QRandomGenerator random(1);
    const QList<data::PaperQuestion> paper = data::assemblePaper(folder.bank(), 7, random);

    QList<qint64> expected;
    for (const QVariantList &row : folder.bank().rows("SELECT id FROM sbsti WHERE gdks = '7' ORDER BY id"))
        expected << row.at(0).toLongLong();
    // Guards the fixture itself: paper 7 must hold six questions.
    QCOMPARE(expected.size(), 6);
    // After assembly the marks are exactly paper 7's rows, and the returned paper lists them in id
    // order.
    QCOMPARE(markedIds(folder), expected);
    QList<qint64> returned;
    for (const auto &row : paper)
        returned << row.id;
    QCOMPARE(returned, expected);

    // Nothing outside paper 7 stays marked, and flags, answers and jc are emptied on every row.
    QCOMPARE(folder.count("xz = '1' AND gdks <> '7'"), 0);
    QCOMPARE(folder.count("bs <> '' OR ks <> '' OR jc <> ''"), 0);
    // NULL and blank marks are normalised, so xz ends up only '' or '1' and jc never NULL.
    QCOMPARE(folder.count("xz IS NULL OR jc IS NULL OR (xz <> '' AND xz <> '1')"), 0);
    // Assembly sets dqwz to '2' on every row.
    QCOMPARE(folder.count("dqwz <> '2'"), 0);
    // A new exam starts unvisited, apart from question 1 which is on screen.
    QCOMPARE(folder.count("fw = '1'"), 1);
    QCOMPARE(folder.bank().scalar("SELECT fw FROM sbsti WHERE id = ?", {expected.first()}).toString(), QStringLiteral("1"));
    QCOMPARE(paper.first().fw, QStringLiteral("1"));
}

void TestExamData::randomPaperAssembly_data()
{
    // Sizes below, at and well above 80 rows, where the random draw changes its behaviour.
    QTest::addColumn<int>("rows");
    QTest::newRow("30") << 30;
    QTest::newRow("79") << 79;
    QTest::newRow("80") << 80;
    QTest::newRow("800") << 800;
}

void TestExamData::randomPaperAssembly()
{
    QFETCH(int, rows);
    FixtureFolder folder;
    fillBank(folder, rows, [](int) { return QStringLiteral("0"); });
    QList<qint64> all;
    for (const QVariantList &row : folder.bank().rows("SELECT id FROM sbsti ORDER BY id"))
        all << row.at(0).toLongLong();

    // Two generators with the same seed let drawRandomPaper replay the draw made inside
    // assemblePaper; its indexes are positions in id order, turned into ids through all.
    QRandomGenerator random(2024), again(2024);
    data::assemblePaper(folder.bank(), exam::kRandomPaper, random);
    QList<qint64> expected;
    for (int index : exam::drawRandomPaper(rows, again))
        expected << all.at(index);
    const QList<qint64> marked = markedIds(folder);
    QCOMPARE(marked, expected);
    QVERIFY(marked.size() <= 40);
    // A paper of fewer than 40 questions ends with the bank's last row.
    if (marked.size() < 40)
        QCOMPARE(marked.last(), all.last());
    // Below 80 rows the first question is always the second row.
    if (rows < 80)
        QCOMPARE(marked.first(), all.at(1));
    // Random assembly resets dqwz, flags and answers just as a fixed paper does.
    QCOMPARE(folder.count("dqwz <> '2' OR bs <> '' OR ks <> ''"), 0);
}

void TestExamData::failedAssemblyKeepsThePreviousPaper()
{
    FixtureFolder folder;
    // 40 rows over papers 1..4 gives ten questions per paper.
    fillBank(folder, 40, [](int i) { return QString::number(i % 4 + 1); });
    const QList<qint64> before = markedIds(folder);
    const int flagged = folder.count("bs = '(已标识)'");
    // The bank refuses the marking of one question of paper 2 halfway through.
    const qint64 victim = folder.bank().scalar("SELECT max(id) FROM sbsti WHERE gdks = '2'").toLongLong();
    folder.bank().run(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF xz ON sbsti "
                                      "WHEN NEW.xz = '1' AND OLD.id = %1 BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                           .arg(victim));
    QRandomGenerator random(1);
    // The failure surfaces as DbError and rolls everything back: earlier marks, flags and dqwz are
    // all as before.
    QVERIFY_THROWS_EXCEPTION(data::DbError, data::assemblePaper(folder.bank(), 2, random));
    QCOMPARE(markedIds(folder), before);
    QCOMPARE(folder.count("bs = '(已标识)'"), flagged);
    QCOMPARE(folder.count("dqwz = '2'"), 0);
}

void TestExamData::emptyPaperChangesNothing()
{
    FixtureFolder folder;
    // gdks alternates 1 and 2, ten rows each; paper 5 and paper 42 have no rows, while the random
    // paper draws on all 20.
    fillBank(folder, 20, [](int i) { return QString::number(i % 2 + 1); });
    const QList<qint64> before = markedIds(folder);
    QCOMPARE(data::paperSourceCount(folder.bank(), 5), 0);
    QCOMPARE(data::paperSourceCount(folder.bank(), 1), 10);
    QCOMPARE(data::paperSourceCount(folder.bank(), exam::kRandomPaper), 20);
    QCOMPARE(data::paperSourceCount(folder.bank(), 42), 0);
    QRandomGenerator random(1);
    try {
        // Assembling a paper with no rows throws a DbError carrying emptyPaperMessage and leaves
        // the marks untouched.
        data::assemblePaper(folder.bank(), 5, random);
        QFAIL("an empty paper was assembled");
    } catch (const data::DbError &e) {
        QCOMPARE(e.message(), data::emptyPaperMessage(5));
    }
    QCOMPARE(markedIds(folder), before);
}

void TestExamData::scoring_data()
{
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("wrongVisited");
    QTest::addColumn<int>("notVisited");
    QTest::addColumn<QString>("stored");
    // Each correct answer is worth 2.5 points out of 40 questions: 15 gives 37.5, and a
    // 30-question paper answered fully gives 75.
    QTest::newRow("40 correct") << 40 << 0 << 0 << "100";
    QTest::newRow("15 correct") << 15 << 20 << 5 << "37.5";
    QTest::newRow("none correct") << 0 << 30 << 10 << "0";
    QTest::newRow("random 30, all correct") << 30 << 0 << 0 << "75";
    QTest::newRow("12 / 20 / 8") << 12 << 20 << 8 << "30";
}

void TestExamData::scoring()
{
    QFETCH(int, correct);
    QFETCH(int, wrongVisited);
    QFETCH(int, notVisited);
    QFETCH(QString, stored);
    FixtureFolder folder;
    // Paper 3 already has its result row, so scoring updates it.
    folder.addPaperRow("3");
    // A question outside the paper with ks = '1' must not count.
    folder.addQuestion("999", "outside", "c", {{"xz", ""}, {"ks", "1"}});
    QList<exam::Outcome> expected;
    int th = 1;
    // Correct answers spread over the paper: positions must stay put while xz empties.
    const int total = correct + wrongVisited + notVisited;
    int c = correct, v = wrongVisited;
    for (int i = 0; i < total; ++i) {
        // Every paper question is marked and belongs to paper 3.
        QVariantMap fields{{"xz", "1"}, {"gdks", "3"}};
        // While correct answers remain they take the even positions, with fw alternating to show
        // that a visit does not matter. Odd positions go to visited wrong answers, and correct
        // answers left over get ks " 1", whose leading blank must still count. With 40 correct,
        // every odd position takes that branch. With 12/20/8, evens 0..22 are correct, odds 1..23
        // and positions 24..31 are wrong but visited, and 32..39 are not visited.
        if (c > 0 && i % 2 == 0) {
            fields["ks"] = "1";
            fields["fw"] = i % 4 == 0 ? "1" : "";
            expected << exam::Outcome::Correct;
            --c;
        } else if (v > 0) {
            fields["fw"] = "1";
            expected << exam::Outcome::WrongVisited;
            --v;
        } else if (c > 0) {
            fields["ks"] = " 1";
            expected << exam::Outcome::Correct;
            --c;
        } else {
            expected << exam::Outcome::WrongNotVisited;
        }
        folder.addQuestion(QString::number(th++), "t", "c", fields);
    }
    // The stored date uses the form "yyyy-MM-dd hh:mm:ss", as checked below.
    const QDateTime when(QDate(2014, 5, 6), QTime(9, 7, 3));
    const exam::Score score = data::scorePaper(folder.bank(), 3, when);
    QCOMPARE(score.outcomes, expected);
    QCOMPARE(score.correct, correct);
    // Wrong answers are counted against 40 even when the paper is shorter.
    QCOMPARE(score.wrong(), 40 - correct);
    QCOMPARE(mnkc(folder, "3", "ksscore"), stored);
    QCOMPARE(mnkc(folder, "3", "ksdate"), QStringLiteral("2014-05-06 09:07:03"));
    // Exactly the questions not answered correctly stay in the error book.
    QCOMPARE(folder.count("xz = '1'"), total - correct);
    QCOMPARE(folder.count("xz = '1' AND trim(ks) = '1'"), 0);
}

void TestExamData::scoringStoresOnlyItsPaper()
{
    FixtureFolder folder;
    // Five result rows with old values; only paper 3's changes, and no row is added.
    for (const char *sort : {"1", "2", "3", "4", "99"})
        folder.addPaperRow(sort, "2013-01-01 08:00:00", "50");
    folder.addQuestion("1", "t", "c", {{"xz", "1"}, {"ks", "1"}});
    data::scorePaper(folder.bank(), 3, QDateTime(QDate(2020, 2, 3), QTime(4, 5, 6)));
    // One correct answer gives 2.5.
    QCOMPARE(mnkc(folder, "3", "ksscore"), QStringLiteral("2.5"));
    for (const char *sort : {"1", "2", "4", "99"}) {
        QCOMPARE(mnkc(folder, sort, "ksscore"), QStringLiteral("50"));
        QCOMPARE(mnkc(folder, sort, "ksdate"), QStringLiteral("2013-01-01 08:00:00"));
    }
    QCOMPARE(folder.bank().count("SELECT count(*) FROM mnkc"), 5);
}

void TestExamData::missingResultRowIsCompleted()
{
    FixtureFolder folder;
    folder.addPaperRow("1");
    folder.addQuestion("1", "t", "c", {{"xz", "1"}, {"ks", "1"}});
    // Paper 8 has no result row, so scoring inserts exactly one, and examHistory then lists it.
    data::scorePaper(folder.bank(), 8, QDateTime(QDate(2021, 1, 1), QTime(10, 0)));
    QCOMPARE(folder.bank().count("SELECT count(*) FROM mnkc WHERE mnkcsort = '8'"), 1);
    QCOMPARE(mnkc(folder, "8", "ksscore"), QStringLiteral("2.5"));
    QCOMPARE(mnkc(folder, "8", "ksdate"), QStringLiteral("2021-01-01 10:00:00"));
    // The exam room finds it.
    bool found = false;
    for (const data::PaperRecord &row : data::examHistory(folder.bank()))
        found = found || (row.mnkcsort == "8" && row.ksscore == "2.5");
    QVERIFY(found);
}

void TestExamData::failedScoringTakesNothingIn()
{
    FixtureFolder folder;
    folder.addPaperRow("2", "2013-01-01 08:00:00", "50");
    // Questions 1 and 3 are answered correctly, so a successful scoring would clear their marks.
    for (int i = 1; i <= 4; ++i)
        folder.addQuestion(QString::number(i), "t", "c", {{"xz", "1"}, {"ks", i % 2 ? "1" : ""}});
    // Every update of mnkc is refused; since the marks stay set and the old score stays 50,
    // clearing and storing happen in one transaction.
    folder.bank().run("CREATE TRIGGER refuse BEFORE UPDATE ON mnkc BEGIN SELECT RAISE(ABORT, 'locked'); END");
    QVERIFY_THROWS_EXCEPTION(data::DbError, data::scorePaper(folder.bank(), 2, QDateTime::currentDateTime()));
    QCOMPARE(folder.count("xz = '1'"), 4);
    QCOMPARE(mnkc(folder, "2", "ksscore"), QStringLiteral("50"));
}

void TestExamData::flagsAndOneRowTables()
{
    FixtureFolder folder;
    for (int i = 1; i <= 6; ++i)
        folder.addQuestion(QString::number(i), "t", "c", {{"gdks", i <= 3 ? "4" : "5"}, {"bs", ""}});
    // flagQuestion returns true when it sets the flag and false when the question was already
    // flagged.
    QVERIFY(data::flagQuestion(folder.bank(), "2"));
    QVERIFY(!data::flagQuestion(folder.bank(), "2"));
    QCOMPARE(folder.field("2", "bs").toString(), QStringLiteral("(已标识)"));
    QVERIFY(data::flagQuestion(folder.bank(), "5"));
    // Only paper 4's flags are cleared, questions 1 to 3; question 5 of paper 5 keeps its flag.
    data::clearPaperFlags(folder.bank(), 4);
    QCOMPARE(folder.field("2", "bs").toString(), QString());
    QCOMPARE(folder.field("5", "bs").toString(), QStringLiteral("(已标识)"));
    // Clearing for the random paper leaves paper 5's flag in place.
    data::clearPaperFlags(folder.bank(), exam::kRandomPaper);
    QCOMPARE(folder.field("5", "bs").toString(), QStringLiteral("(已标识)"));

    // The second call replaces the stored position instead of adding a row, so jl1 always holds
    // one row with the latest values.
    data::writeExamPosition(folder.bank(), 2245, 2209);
    data::writeExamPosition(folder.bank(), 2100, 2050);
    QCOMPARE(folder.bank().count("SELECT count(*) FROM jl1"), 1);
    QCOMPARE(folder.bank().scalar("SELECT jl FROM jl1").toInt(), 2100);
    QCOMPARE(folder.bank().scalar("SELECT jl1 FROM jl1").toInt(), 2050);
    // The input method name lands in the srf table.
    data::storeInputMethod(folder.bank(), "英文输入法");
    QCOMPARE(folder.bank().scalar("SELECT srf FROM srf").toString(), QStringLiteral("英文输入法"));
}

void TestExamData::history()
{
    FixtureFolder folder;
    // Rows come back in the order they were added, not sorted by mnkcsort.
    folder.addPaperRow("2", "2014-05-06 09:07:03", "87.5");
    // A paper row with default values has an empty score and an invalid date.
    folder.addPaperRow("1");
    // A date written with a 'T' separator is read back as the same time.
    folder.addPaperRow("3", "2014-05-06T09:07:03", "100");
    const QList<data::PaperRecord> rows = data::examHistory(folder.bank());
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).mnkcsort, QStringLiteral("2"));
    QCOMPARE(rows.at(0).ksdate, QDateTime(QDate(2014, 5, 6), QTime(9, 7, 3)));
    QVERIFY(rows.at(1).ksscore.isEmpty());
    QVERIFY(!rows.at(1).ksdate.isValid());
    QCOMPARE(rows.at(2).ksdate, QDateTime(QDate(2014, 5, 6), QTime(9, 7, 3)));
}

QTEST_GUILESS_MAIN(TestExamData)
#include "test_exam_data.moc"
