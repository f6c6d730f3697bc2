// The mock exam's rules without screens or bank: login check, random
// paper, scoring, countdown, moves through the paper and the grids' geometry.
#include "exam/logic/Countdown.h"
#include "exam/logic/ExamLogic.h"
#include "exam/logic/PaperWalk.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

using namespace velmora::exam;

// Pure rules, checked without a database or widgets.
class TestExamLogic : public QObject {
    Q_OBJECT
private slots:
    void loginCheck_data();
    void loginCheck();
    void randomPaperBelow80Rows_data();
    void randomPaperBelow80Rows();
    void randomPaperInvariants_data();
    void randomPaperInvariants();
    void randomPaperIsSeeded();
    void scoring_data();
    void scoring();
    void marksCountOnlyWhenExactlyOne();
    void countdownFollowsTheClock();
    void gridAndScreenGeometry();
    void stepsThroughThePaper_data();
    void stepsThroughThePaper();
};

void TestExamLogic::loginCheck_data()
{
    QTest::addColumn<QString>("seat");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("warning");
    // A passing check has an empty warning.
    const int pass = int(LoginCheck::Pass);
    QTest::newRow("pre-filled") << "28" << "110105198001010018" << pass << "";
    // The seat is checked before the id, so both empty gives NeedSeat.
    QTest::newRow("both empty") << "" << "" << int(LoginCheck::NeedSeat) << "请填写座位号";
    // A seat of blanks counts as empty, and it outranks a wrong-length id.
    QTest::newRow("seat of blanks") << "   " << "12345" << int(LoginCheck::NeedSeat) << "请填写座位号";
    QTest::newRow("id empty") << "28" << "" << int(LoginCheck::NeedId) << "请填写身份证号";
    QTest::newRow("id of blanks") << "28" << "    " << int(LoginCheck::NeedId) << "请填写身份证号";
    // The id must be exactly 18 characters long; 17 and 19 fail.
    QTest::newRow("17 characters") << "28" << "11010519800101001" << int(LoginCheck::WrongIdLength) << "身份证号位数不对！";
    QTest::newRow("19 characters") << "28" << "1101051980010100189" << int(LoginCheck::WrongIdLength) << "身份证号位数不对！";
    // Length is counted on the untrimmed text in characters, so letters, blanks and CJK characters
    // all count. An 18-character id passes even without a seat, and a leading blank brings 17
    // digits up to 18.
    QTest::newRow("18 with letters and blanks") << "28" << "AB 0519800101 01X " << pass << "";
    QTest::newRow("18 blanks, no seat") << "" << QString(18, QLatin1Char(' ')) << pass << "";
    QTest::newRow("18 CJK characters") << "" << QString(18, QChar(0x4E00)) << pass << "";
    QTest::newRow("untrimmed 17 plus blank") << "28" << " 11010519800101001" << pass << "";
}

void TestExamLogic::loginCheck()
{
    QFETCH(QString, seat);
    QFETCH(QString, id);
    QFETCH(int, result);
    QFETCH(QString, warning);
    const LoginCheck check = checkLogin(seat, id);
    QCOMPARE(int(check), result);
    QCOMPARE(loginWarning(check), warning);
}

void TestExamLogic::randomPaperBelow80Rows_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("expected");
    // Below 80 rows the draw is fixed. It takes the odd indexes up to 40 of them, and adds the
    // last row when that row is missing. Five rows give 1 and 3, then 4; 79 rows give 39 odd
    // indexes, then 78. One row gives index 0.
    QTest::newRow("empty bank") << 0 << QList<int>{};
    QTest::newRow("one row") << 1 << QList<int>{0};
    QTest::newRow("two rows") << 2 << QList<int>{1};
    QTest::newRow("five rows: last row joins") << 5 << QList<int>{1, 3, 4};
    QList<int> thirty;
    for (int i = 1; i < 30; i += 2)
        thirty << i;
    QTest::newRow("30 rows") << 30 << thirty;
    QList<int> seventyNine;
    for (int i = 1; i < 78; i += 2)
        seventyNine << i;
    seventyNine << 78;
    QTest::newRow("79 rows: 39 then the last") << 79 << seventyNine;
}

void TestExamLogic::randomPaperBelow80Rows()
{
    QFETCH(int, rows);
    QFETCH(QList<int>, expected);
    // block is 0 or 1: the draw cannot matter.
    for (quint32 seed : {1u, 2u, 77u}) {
        QRandomGenerator random(seed);
        QCOMPARE(drawRandomPaper(rows, random), expected);
    }
}

void TestExamLogic::randomPaperInvariants_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("block");
    // Each block listed equals rows / 40 rounded down; for example, 839 gives 20.
    QTest::newRow("80 rows") << 80 << 2;
    QTest::newRow("100 rows") << 100 << 2;
    QTest::newRow("800 rows") << 800 << 20;
    QTest::newRow("839 rows") << 839 << 20;
    QTest::newRow("5000 rows") << 5000 << 125;
}

void TestExamLogic::randomPaperInvariants()
{
    QFETCH(int, rows);
    QFETCH(int, block);
    QSet<int> firstOffsets;
    // 1500 seeds give the check below a good chance to see every first offset, even the 125 of the
    // largest bank.
    for (quint32 seed = 1; seed <= 1500; ++seed) {
        QRandomGenerator random(seed);
        const QList<int> chosen = drawRandomPaper(rows, random);
        QVERIFY(!chosen.isEmpty());
        QVERIFY2(chosen.size() <= 40, qPrintable(QString::number(chosen.size())));
        // The first pass marks 1..block rows beyond the first row.
        QVERIFY(chosen.first() >= 1 && chosen.first() <= block);
        firstOffsets << chosen.first();
        for (int i = 1; i < chosen.size(); ++i) {
            // Indexes strictly increase, so no row is taken twice.
            QVERIFY(chosen.at(i) > chosen.at(i - 1));
            // A pass consumes at most block + 1 rows and marks within the next block.
            QVERIFY(chosen.at(i) - chosen.at(i - 1) <= 2 * block + 1);
        }
        // Every index lies inside the bank, and a short paper ends on the last row.
        QVERIFY(chosen.last() < rows);
        if (chosen.size() < 40)
            QCOMPARE(chosen.last(), rows - 1);
    }
    // Every distance of the block is drawn.
    QCOMPARE(firstOffsets.size(), block);
}

void TestExamLogic::randomPaperIsSeeded()
{
    // The same seed repeats the draw, another seed changes it, and 800 rows fill all 40 questions.
    QRandomGenerator a(42), b(42), c(43);
    const QList<int> first = drawRandomPaper(800, a);
    QCOMPARE(drawRandomPaper(800, b), first);
    QVERIFY(drawRandomPaper(800, c) != first);
    QCOMPARE(first.size(), 40);
}

void TestExamLogic::scoring_data()
{
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("wrongVisited");
    QTest::addColumn<int>("notVisited");
    QTest::addColumn<QString>("points");
    QTest::addColumn<int>("wrong");
    QTest::addColumn<QString>("totals");
    // Points are correct × 2.5, and wrong is 40 − correct even for a 30-question paper.
    QTest::newRow("all 40 correct") << 40 << 0 << 0 << "100" << 0 << "蓝色-正确(40)题,红色-错误(0)题,得分：100分.";
    QTest::newRow("15 correct") << 15 << 25 << 0 << "37.5" << 25 << "蓝色-正确(15)题,红色-错误(25)题,得分：37.5分.";
    QTest::newRow("none correct") << 0 << 10 << 30 << "0" << 40 << "蓝色-正确(0)题,红色-错误(40)题,得分：0分.";
    QTest::newRow("30-question paper all correct") << 30 << 0 << 0 << "75" << 10 << "蓝色-正确(30)题,红色-错误(10)题,得分：75分.";
    QTest::newRow("12 / 20 / 8") << 12 << 20 << 8 << "30" << 28 << "蓝色-正确(12)题,红色-错误(28)题,得分：30分.";
}

void TestExamLogic::scoring()
{
    QFETCH(int, correct);
    QFETCH(int, wrongVisited);
    QFETCH(int, notVisited);
    QFETCH(QString, points);
    QFETCH(int, wrong);
    QFETCH(QString, totals);
    // Interleave the outcomes so that positions are checked, not just counts.
    QList<QuestionState> paper;
    QList<Outcome> expected;
    int c = correct, v = wrongVisited, n = notVisited;
    qint64 id = 100;
    while (c + v + n > 0) {
        // Each field is built as {id, answer, visited}. Round by round, one question of each kind
        // is added while any remain. The post-decrement drives a finished count to −1, and qMax
        // resets it to 0.
        if (c-- > 0) { paper << QuestionState{id++, "1", "1"}; expected << Outcome::Correct; }
        if (v-- > 0) { paper << QuestionState{id++, "", "1"}; expected << Outcome::WrongVisited; }
        if (n-- > 0) { paper << QuestionState{id++, "", ""}; expected << Outcome::WrongNotVisited; }
        c = qMax(c, 0); v = qMax(v, 0); n = qMax(n, 0);
    }
    const Score score = scoreOf(paper);
    QCOMPARE(score.outcomes, expected);
    QCOMPARE(score.correct, correct);
    QCOMPARE(score.pointsText(), points);
    QCOMPARE(score.wrong(), wrong);
    QCOMPARE(score.totalsLine(), totals);
}

void TestExamLogic::marksCountOnlyWhenExactlyOne()
{
    // A mark counts only when its trimmed text is exactly "1".
    QVERIFY(isMarked("1"));
    QVERIFY(isMarked(" 1 "));
    QVERIFY(!isMarked("11"));
    QVERIFY(!isMarked(""));
    QVERIFY(!isMarked("0"));
    // A correct answer counts whether or not the question was visited.
    const Score score = scoreOf({{1, " 1", ""}, {2, "yes", "1"}, {3, "", "x"}});
    QCOMPARE(score.outcomes, (QList<Outcome>{Outcome::Correct, Outcome::WrongVisited, Outcome::WrongNotVisited}));
    // Any non-blank text is a flag; blanks alone are not.
    QVERIFY(isFlagged("(已标识)"));
    QVERIFY(isFlagged("x"));
    QVERIFY(!isFlagged("   "));
    // Whole values carry no decimals, as the stored "100" and "0" in the scoring rows show; halves
    // keep their one decimal.
    QCOMPARE(shortNumber(87.5), QStringLiteral("87.5"));
    QCOMPARE(shortNumber(2.5), QStringLiteral("2.5"));
}

void TestExamLogic::countdownFollowsTheClock()
{
    qint64 now = 5000;
    // The 50 minutes last 1000 ms each here, and the clock lambda reads now by reference so the
    // test can move time by hand.
    Countdown countdown(50, 1000, [&] { return now; });
    QCOMPARE(countdown.remainingMinutes(), 50);
    now += 10 * 1000; // nothing runs before the start
    QCOMPARE(countdown.elapsedMinutes(), 0);
    countdown.start();
    now += 999;
    QCOMPARE(countdown.elapsedMinutes(), 0);
    // At 999 ms into the first minute, 1 ms remains until it turns.
    QCOMPARE(countdown.msToNextMinute(), 1);
    now += 1;
    QCOMPARE(countdown.elapsedMinutes(), 1);
    countdown.start(); // a second start does not restart the minute
    now += 500;
    QCOMPARE(countdown.elapsedMinutes(), 1);
    QCOMPARE(countdown.msToNextMinute(), 500);
    // A stalled interface does not stretch the exam: three minutes pass at once.
    now += 3000;
    QCOMPARE(countdown.remainingMinutes(), 46);
    // Past the end, elapsed stays at 50 and no next minute is due.
    now += 100 * 1000;
    QVERIFY(countdown.expired());
    QCOMPARE(countdown.elapsedMinutes(), 50);
    QCOMPARE(countdown.remainingMinutes(), 0);
    QCOMPARE(countdown.msToNextMinute(), 0);

    Countdown stopped(50, 1000, [&] { return now; });
    stopped.start();
    now += 2500;
    // stop freezes the 2500 ms already run, which is 2 minutes, however long the clock goes on.
    stopped.stop();
    now += 60 * 1000;
    QCOMPARE(stopped.elapsedMinutes(), 2);
    QVERIFY(!stopped.running());

    // An exam that goes on after a crash: the time used before counts, the
    // minute turns where it would have, and more than the exam is never used.
    Countdown resumed(50, 1000, [&] { return now; });
    // 20400 ms used before is 20 minutes, leaving 30; the 400 ms into the running minute means the
    // next turn comes after 600 ms.
    resumed.setAlreadyElapsed(20 * 1000 + 400);
    QCOMPARE(resumed.remainingMinutes(), 30);
    resumed.start();
    resumed.setAlreadyElapsed(0); // too late: it runs
    QCOMPARE(resumed.msToNextMinute(), 600);
    now += 600;
    QCOMPARE(resumed.remainingMinutes(), 29);
    QCOMPARE(resumed.elapsedMs(), 21000);
    Countdown over(50, 1000, [&] { return now; });
    // Time used before is capped at the exam's 50000 ms.
    over.setAlreadyElapsed(99 * 1000);
    QCOMPARE(over.elapsedMs(), 50000);
    QVERIFY(over.expired());
}

void TestExamLogic::gridAndScreenGeometry()
{
    // Ten buttons per row, each 28×23; x is 20 + 35 × column and y is 25 + 30 × row, so button 39
    // sits at column 9, row 3.
    QCOMPARE(gridButtonRect(0), QRect(20, 25, 28, 23));
    QCOMPARE(gridButtonRect(9), QRect(335, 25, 28, 23));
    QCOMPARE(gridButtonRect(10), QRect(20, 55, 28, 23));
    QCOMPARE(gridButtonRect(39), QRect(335, 115, 28, 23));

    // For 1280×1024 the position values 2245 and 2209 are the question panel's left and top plus
    // 2000.
    const ExamGeometry big(1280, 1024);
    QCOMPARE(big.questionPanel, QRect(245, 209, 800, 601));
    QCOMPARE(big.positionJl(), 2245);
    QCOMPARE(big.positionJl1(), 2209);
    QCOMPARE(big.toolbar, QPoint(905, 576));
    QCOMPARE(big.selectionPanel.topLeft(), QPoint(446, 312));
    QCOMPARE(big.loginPanel, QPoint(248, 223));
    QCOMPARE(big.transferPanel, QPoint(239, 211));
    // Odd screen sizes halve with truncation, moving the panel one pixel.
    const ExamGeometry odd(1279, 767); // halves truncate
    QCOMPARE(odd.questionPanel.topLeft(), QPoint(244, 80));
    // centred halves the leftover space: (1280 − 318) / 2 = 481 and (1024 − 182) / 2 = 421.
    QCOMPARE(centred(QSize(1280, 1024), QSize(318, 182)), QPoint(481, 421));
}


void TestExamLogic::stepsThroughThePaper_data()
{
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("position");
    using Kind = PaperMove::Kind;
    // Numbers in paper order, which is not numeric order.
    const QStringList paper{"24", "3", "117", "8"};
    // Positions are 1-based in paper order: "24" is 1, so the next is 2, and "117" at 3 steps back
    // to 2 or forward to 4.
    QTest::newRow("next from the first") << paper << "24" << 1 << int(Kind::To) << 2;
    QTest::newRow("previous from the middle") << paper << "117" << -1 << int(Kind::To) << 2;
    QTest::newRow("next to the last") << paper << "117" << 1 << int(Kind::To) << 4;
    // At an edge the move reports the current position.
    QTest::newRow("previous at the first") << paper << "24" << -1 << int(Kind::AtEdge) << 1;
    QTest::newRow("next at the last") << paper << "8" << 1 << int(Kind::AtEdge) << 4;
    QTest::newRow("one question: both edges") << QStringList{"5"} << "5" << 1 << int(Kind::AtEdge) << 1;
    // A number not on the paper, or an empty paper, gives position 0.
    QTest::newRow("not on the paper") << paper << "99" << 1 << int(Kind::NotOnPaper) << 0;
    QTest::newRow("empty paper") << QStringList{} << "1" << -1 << int(Kind::NotOnPaper) << 0;
}

void TestExamLogic::stepsThroughThePaper()
{
    QFETCH(QStringList, numbers);
    QFETCH(QString, current);
    QFETCH(int, delta);
    QFETCH(int, kind);
    QFETCH(int, position);
    const PaperMove move = stepThrough(numbers, current, delta);
    QCOMPARE(int(move.kind), kind);
    QCOMPARE(move.position, position);
    // isOnPaper accepts positions 1 through the paper size only.
    QVERIFY(!isOnPaper(0, 4));
    QVERIFY(isOnPaper(4, 4));
    QVERIFY(!isOnPaper(5, 4));
}

QTEST_APPLESS_MAIN(TestExamLogic)
#include "test_exam_logic.moc"
