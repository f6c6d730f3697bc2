// The history window's figures from a small fixture of recorded exams:
// per-chapter shares over the last five exams (weakest first), the trend
// series, the summary read to screen readers and the table, newest first.
#include "study/logic/HistoryFigures.h"

#include <QTest>

using namespace velmora;
using velmora::data::ExamRecord;
using velmora::data::RecordedAnswer;

namespace {
// One exam: `answers` as "chapter:+" (right) or "chapter:-" (wrong).
ExamRecord sat(int day, int paper, double score, const QStringList &answers = {}, bool timedOut = false)
{
    // The fixture builds each record with the day number as its key and the finish time fixed on
    // that day.
    ExamRecord r;
    r.key = QString::number(day);
    r.paper = paper;
    r.finishedAt = QDateTime(QDate(2026, 3, day), QTime(9, 30));
    r.score = score;
    // Every exam used 1925 seconds, which is 32 × 60 + 5; the table test expects this as "32分05秒".
    r.secondsUsed = 1925;
    r.timedOut = timedOut;
    // Answers get question ids "1", "2", … in the order given.
    int th = 1;
    // The chapter is the text before the colon and the answer is right only when it ends in '+'.
    // So " :-" gives a blank chapter and ":-" an empty one.
    for (const QString &a : answers)
        r.answers << RecordedAnswer{QString::number(th++), a.section(QLatin1Char(':'), 0, 0), a.endsWith(QLatin1Char('+'))};
    return r;
}

// "chapter correct/asked" in order.
QStringList shares(const QList<study::ChapterShare> &list)
{
    // Flattens the result so that one string comparison checks order, chapter and both counts
    // together.
    QStringList out;
    for (const study::ChapterShare &s : list)
        out << QStringLiteral("%1 %2/%3").arg(s.chapter).arg(s.correct).arg(s.asked);
    return out;
}
} // namespace

// Each slot with a _data partner runs once per named row, fetching that row's columns.
class TestHistoryFigures : public QObject {
    Q_OBJECT
private slots:
    void chapterShares_data();
    void chapterShares();
    void trendAndSummary_data();
    void trendAndSummary();
    void tableNewestFirst();
};

void TestHistoryFigures::chapterShares_data()
{
    QTest::addColumn<QList<ExamRecord>>("records");
    QTest::addColumn<QStringList>("expected");
    // With no exams there are no chapters to rank.
    QTest::newRow("no exams") << QList<ExamRecord>{} << QStringList{};
    // The shares are A 1/2 = 0.5, B 1/3 ≈ 0.33 and C 2/2 = 1, so the order is B, A, C.
    QTest::newRow("one exam, weakest first")
        << QList<ExamRecord>{sat(1, 1, 50, QStringList{"A:+", "A:-", "B:-", "C:+", "C:+", "B:+", "B:-"})}
        << QStringList{"B 1/3", "A 1/2", "C 2/2"};
    // The two exams are summed per chapter: A is 1/1 + 0/1 = 1/2 and B is 0/1 + 2/2 = 2/3.
    QTest::newRow("summed over exams")
        << QList<ExamRecord>{sat(1, 1, 50, QStringList{"A:+", "B:-"}), sat(2, 99, 50, QStringList{"A:-", "B:+", "B:+"})}
        << QStringList{"A 1/2", "B 2/3"};
    // Six exams: the oldest (day 1, where A was all wrong) is left out,
    // whatever order the records come in.
    QTest::newRow("only the last five")
        << QList<ExamRecord>{sat(4, 1, 0, QStringList{"A:+"}), sat(1, 1, 0, QStringList{"A:-", "A:-", "A:-"}), sat(6, 1, 0, QStringList{"A:+"}),
                             sat(2, 1, 0, QStringList{"A:+", "B:-"}), sat(5, 1, 0, QStringList{"A:+"}), sat(3, 1, 0, QStringList{"A:+"})}
        << QStringList{"B 0/1", "A 5/5"};
    // All three chapters stand at one half. Y was asked 4 times and comes first; X and Z were
    // asked 2 times each and fall back to name order.
    QTest::newRow("equal shares: asked more first, then by name")
        << QList<ExamRecord>{sat(1, 1, 0, QStringList{"Z:+", "Z:-", "Y:+", "Y:-", "Y:+", "Y:-", "X:+", "X:-"})}
        << QStringList{"Y 2/4", "X 1/2", "Z 1/2"};
    // 1/3 against 2/7: compared exactly, 2/7 is weaker.
    QTest::newRow("close shares not rounded")
        << QList<ExamRecord>{sat(1, 1, 0, QStringList{"P:+", "P:-", "P:-", "Q:+", "Q:+", "Q:-", "Q:-", "Q:-", "Q:-", "Q:-"})}
        << QStringList{"Q 2/7", "P 1/3"};
    // Both a blank chapter and an empty chapter are dropped, leaving only A.
    QTest::newRow("questions without a chapter left out")
        << QList<ExamRecord>{sat(1, 1, 0, QStringList{" :-", "A:+", ":-"})} << QStringList{"A 1/1"};
}

void TestHistoryFigures::chapterShares()
{
    QFETCH(QList<ExamRecord>, records);
    QFETCH(QStringList, expected);
    QCOMPARE(shares(study::chapterShares(records)), expected);
}

void TestHistoryFigures::trendAndSummary_data()
{
    QTest::addColumn<QList<ExamRecord>>("records");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("series"); // score, "r" for a random paper, oldest first
    // With no exams the summary is a fixed sentence and the series is empty.
    QTest::newRow("none") << QList<ExamRecord>{} << "还没有考试记录" << "";
    QTest::newRow("one") << QList<ExamRecord>{sat(3, 2, 37.5)} << "最近1次平均分37.5分，最高37.5分" << "37.5";
    // The average is (60 + 100 + 55) / 3 = 71.67, shown as 71.7. The series is ordered by day (2,
    // 3, 5), and paper 99 is marked "r".
    QTest::newRow("three, out of order")
        << QList<ExamRecord>{sat(5, 99, 60), sat(2, 1, 100), sat(3, 4, 55)} << "最近3次平均分71.7分，最高100分"
        << "100 55 60r";
    // Only days 3–7 count: (40 + 50 + 60 + 70 + 80) / 5 = 60, and the highest is 80, even though
    // days 1 and 2 scored 100.
    QTest::newRow("seven: the last five count, the series has all")
        << QList<ExamRecord>{sat(1, 1, 100), sat(2, 1, 100), sat(3, 1, 40), sat(4, 99, 50), sat(5, 1, 60),
                             sat(6, 1, 70), sat(7, 99, 80)}
        << "最近5次平均分60分，最高80分" << "100 100 40 50r 60 70 80r";
}

void TestHistoryFigures::trendAndSummary()
{
    QFETCH(QList<ExamRecord>, records);
    QFETCH(QString, summary);
    QFETCH(QString, series);
    QCOMPARE(study::trendSummary(records), summary);
    QStringList got;
    // Whole scores appear without decimals in the expected strings, e.g. "100" rather than
    // "100.0".
    for (const study::TrendPoint &p : study::trendSeries(records))
        got << exam::shortNumber(p.score) + (p.random ? QStringLiteral("r") : QString());
    QCOMPARE(got.join(QLatin1Char(' ')), series);
}

void TestHistoryFigures::tableNewestFirst()
{
    // The input days are 2, 9 and 4, so the rows must come back as days 9, 4, 2.
    const QList<study::HistoryRow> rows =
        study::historyRows({sat(2, 3, 87.5), sat(9, 99, 57.5, QStringList{}, true), sat(4, 10, 60)});
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).when, QStringLiteral("2026-03-09 09:30"));
    // Paper 99 is shown as the random paper; other papers show their number.
    QCOMPARE(rows.at(0).paper, QStringLiteral("随机试卷"));
    QCOMPARE(rows.at(0).score, QStringLiteral("57.5"));
    QCOMPARE(rows.at(0).timeUsed, QStringLiteral("32分05秒"));
    // Only the timed-out record ends with "时间到"; the others end with "交卷".
    QCOMPARE(rows.at(0).ending, QStringLiteral("时间到"));
    QVERIFY(!rows.at(0).passed);
    QCOMPARE(rows.at(1).paper, QStringLiteral("试卷10"));
    // Together with the row above, this places the pass line above 57.5 and at or below 60.
    QVERIFY(rows.at(1).passed); // 60 passes
    QCOMPARE(rows.at(2).paper, QStringLiteral("试卷3"));
    QCOMPARE(rows.at(2).ending, QStringLiteral("交卷"));
    QCOMPARE(study::trendSeries({sat(2, 3, 87.5)}).at(0).tip, QStringLiteral("2026-03-02 09:30  试卷3  87.5分"));
    // Seconds are padded to two digits, and 3000 seconds is exactly 50 minutes.
    QCOMPARE(study::timeUsedText(0), QStringLiteral("0分00秒"));
    QCOMPARE(study::timeUsedText(3000), QStringLiteral("50分00秒"));
}

// The tests run under a core application without creating any widgets.
QTEST_GUILESS_MAIN(TestHistoryFigures)
#include "test_history_figures.moc"
