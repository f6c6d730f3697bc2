// The running exam's state kept for a crash: what the next start does with
// it (offer, score at once as timed out, or only finish a hand-in that
// landed), the time it gives back, and the file that holds it.
#include "FixtureBank.h"

#include "data/ExamData.h"
#include "data/ExamStateFile.h"
#include "exam/logic/ExamLogic.h"
#include "exam/logic/ExamState.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using velmora::exam::ExamState;
using velmora::exam::Pending;

namespace {
constexpr qint64 kMinute = 60000;
constexpr qint64 kExamMs = exam::kExamMinutes * kMinute;

ExamState running(qint64 elapsedMs)
{
    ExamState s;
    s.paper = 1;
    s.seat = QStringLiteral("12");
    s.candidateId = QStringLiteral("110101199001011234");
    s.startedAt = QDateTime(QDate(2026, 3, 4), QTime(9, 0, 0, 125));
    s.questions = {11, 12, 13};
    s.shown = 207;
    s.position = 3;
    s.elapsedMs = elapsedMs;
    return s;
}
} // namespace

Q_DECLARE_METATYPE(velmora::exam::Pending)

class TestExamState : public QObject {
    Q_OBJECT
private slots:
    void timeGivenBack_data();
    void timeGivenBack();
    void whatTheNextStartDoes_data();
    void whatTheNextStartDoes();
    void question();
    void fileRoundTrip();
    void unusableFiles_data();
    void unusableFiles();
    void handInTimeNeverRepeatsTheStoredDate();
    void paperCheckAndReopen();
};

void TestExamState::timeGivenBack_data()
{
    QTest::addColumn<qint64>("saved");
    QTest::addColumn<qint64>("crashedAt"); // the true elapsed time when the shell died
    QTest::addColumn<qint64>("resumed");
    QTest::addColumn<int>("minutesShown");
    // The README promises at most 5 s charged for an interruption.
    QTest::newRow("crash right after a save") << 0LL << 0LL << 5000LL << 50;
    QTest::newRow("crash just before the next save") << 60000LL << 64999LL << 65000LL << 49;
    QTest::newRow("middle of the exam") << 25 * kMinute << 25 * kMinute + 4000 << 25 * kMinute + 5000 << 25;
    QTest::newRow("last seconds of a minute") << 9 * kMinute - 3000 << 9 * kMinute - 1000 << 9 * kMinute + 2000 << 41;
    QTest::newRow("less than an interval left") << kExamMs - 3000 << kExamMs - 1000 << kExamMs << 0;
    QTest::newRow("already over") << kExamMs << kExamMs << kExamMs << 0;
}

void TestExamState::timeGivenBack()
{
    QFETCH(qint64, saved);
    QFETCH(qint64, crashedAt);
    QFETCH(qint64, resumed);
    QFETCH(int, minutesShown);
    const qint64 got = exam::resumedElapsedMs(running(saved), kExamMs);
    QCOMPARE(got, resumed);
    // Never more time left than at the crash, never less than none, and
    // within one save interval of it.
    QVERIFY(kExamMs - got <= kExamMs - crashedAt);
    QVERIFY(kExamMs - got >= 0);
    QVERIFY((kExamMs - crashedAt) - (kExamMs - got) <= exam::kSaveIntervalMs);
    QCOMPARE(exam::remainingMinutes(got, kMinute, exam::kExamMinutes), minutesShown);
}

void TestExamState::whatTheNextStartDoes_data()
{
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<bool>("scoring");
    QTest::addColumn<bool>("timedOut");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<Pending>("expected");
    const QString before = QStringLiteral("2026-03-01 10:00:00");
    const QString planned = QStringLiteral("2026-03-04 09:40:00");
    QTest::newRow("answering, time left") << 10 * kMinute << false << false << "" << before << Pending::Offer;
    QTest::newRow("answering, no row stored") << 10 * kMinute << false << false << "" << "" << Pending::Offer;
    QTest::newRow("answering, last seconds") << kExamMs - 5000 << false << false << "" << before << Pending::TimedOut;
    QTest::newRow("scoring, not landed") << 10 * kMinute << true << false << before << before << Pending::Offer;
    QTest::newRow("scoring, landed") << 10 * kMinute << true << false << before << planned << Pending::AlreadyScored;
    QTest::newRow("scoring a time-out, not landed") << kExamMs << true << true << before << before << Pending::TimedOut;
    QTest::newRow("scoring a time-out, landed") << kExamMs << true << true << before << planned << Pending::AlreadyScored;
    QTest::newRow("scoring, first result of the paper") << 10 * kMinute << true << false << "" << planned << Pending::AlreadyScored;
    // The date planned equals the one stored before: nothing can be told
    // from it, and the hand-in never plans that (handInTime).
    QTest::newRow("scoring, planned date already there") << 10 * kMinute << true << false << planned << planned << Pending::Offer;
}

void TestExamState::whatTheNextStartDoes()
{
    QFETCH(qint64, elapsed);
    QFETCH(bool, scoring);
    QFETCH(bool, timedOut);
    QFETCH(QString, previous);
    QFETCH(QString, stored);
    QFETCH(Pending, expected);
    ExamState s = running(elapsed);
    if (scoring) {
        s.phase = ExamState::Phase::Scoring;
        s.scoredAt = QStringLiteral("2026-03-04 09:40:00");
        s.previousDate = previous;
    }
    s.timedOut = timedOut;
    QCOMPARE(exam::pendingExam(s, stored, kExamMs), expected);
}

void TestExamState::question()
{
    QCOMPARE(exam::resumeQuestion(1, 37), QStringLiteral("上次的模拟考试（试卷1）没有交卷，剩余37分钟。是否继续考试？"));
    QCOMPARE(exam::resumeQuestion(10, 1), QStringLiteral("上次的模拟考试（试卷10）没有交卷，剩余1分钟。是否继续考试？"));
    QCOMPARE(exam::resumeQuestion(exam::kRandomPaper, 50),
             QStringLiteral("上次的模拟考试（随机试卷）没有交卷，剩余50分钟。是否继续考试？"));
}

void TestExamState::fileRoundTrip()
{
    QTemporaryDir dir;
    const data::ExamStateFile file(data::ExamStateFile::pathIn(dir.path()));
    QCOMPARE(file.path(), dir.filePath(QStringLiteral("data/velmora-exam.json")));
    QVERIFY(!file.load().has_value());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("data")));

    ExamState s = running(123456);
    s.phase = ExamState::Phase::Scoring;
    s.scoredAt = QStringLiteral("2026-03-04 09:40:00");
    s.previousDate = QStringLiteral("2026-03-01 10:00:00");
    s.timedOut = true;
    QCOMPARE(file.save(s), QString());
    const std::optional<ExamState> back = file.load();
    QVERIFY(back.has_value());
    QCOMPARE(back->paper, 1);
    QCOMPARE(back->seat, s.seat);
    QCOMPARE(back->candidateId, s.candidateId);
    QCOMPARE(back->startedAt, s.startedAt);
    QCOMPARE(back->questions, s.questions);
    QCOMPARE(back->shown, 207);
    QCOMPARE(back->position, 3);
    QCOMPARE(back->elapsedMs, 123456);
    QCOMPARE(back->phase, ExamState::Phase::Scoring);
    QCOMPARE(back->scoredAt, s.scoredAt);
    QCOMPARE(back->previousDate, s.previousDate);
    QVERIFY(back->timedOut);
    QCOMPARE(back->key(), s.key());
    // Two sittings of one paper a millisecond apart are two exams.
    ExamState later = s;
    later.startedAt = s.startedAt.addMSecs(1);
    QVERIFY(later.key() != s.key());

    QVERIFY(file.remove());
    QVERIFY(!file.exists());
    QVERIFY(file.remove()); // nothing there: nothing to do
}

void TestExamState::unusableFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    const QByteArray good = running(1000).toJson();
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut short") << good.left(good.size() / 2);
    QTest::newRow("not JSON") << QByteArray("\x00\x01garbage", 9);
    QTest::newRow("a later format") << QByteArray(good).replace("\"format\": 1", "\"format\": 2");
    QTest::newRow("unknown paper") << QByteArray(good).replace("\"paper\": 1", "\"paper\": 42");
    QTest::newRow("no questions") << QByteArray(good).replace("11,", "").replace("12,", "").replace("13", "");
    QTest::newRow("negative time") << QByteArray(good).replace("\"elapsedMs\": 1000", "\"elapsedMs\": -5");
    QTest::newRow("position off the paper") << QByteArray(good).replace("\"position\": 3", "\"position\": 9");
}

void TestExamState::unusableFiles()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const data::ExamStateFile file(dir.filePath(QStringLiteral("state.json")));
    QFile f(file.path());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    bool unreadable = false;
    QVERIFY(!file.load(&unreadable).has_value());
    QVERIFY(unreadable);
}

void TestExamState::handInTimeNeverRepeatsTheStoredDate()
{
    const QDateTime now(QDate(2026, 3, 4), QTime(9, 40, 0, 400));
    QCOMPARE(data::handInTime(now, QStringLiteral("2026-03-01 10:00:00")), now);
    QCOMPARE(data::handInTime(now, QString()), now);
    QCOMPARE(data::handInTime(now, QStringLiteral("2026-03-04 09:40:00")), now.addSecs(1));
}

void TestExamState::paperCheckAndReopen()
{
    FixtureFolder folder;
    QList<qint64> ids;
    for (int i = 1; i <= 5; ++i)
        ids << folder.addQuestion(QString::number(i), QStringLiteral("题"), QStringLiteral("第1章"),
                                  {{"xz", i <= 3 ? "1" : ""}, {"dqwz", "0"}, {"jc", "777"}});
    folder.addPaperRow(QStringLiteral("1"), QStringLiteral("2026-03-01 10:00:00"), QStringLiteral("50"));
    const QList<qint64> paper = ids.mid(0, 3);
    QVERIFY(data::paperIs(folder.bank(), paper));
    QVERIFY(!data::paperIs(folder.bank(), ids.mid(0, 2)));
    QVERIFY(!data::paperIs(folder.bank(), ids));
    data::reopenPaper(folder.bank(), paper);
    QCOMPARE(folder.count(QStringLiteral("dqwz = '2' AND jc = ''")), 3);
    QCOMPARE(folder.count(QStringLiteral("dqwz = '0' AND jc = '777'")), 2);
    QCOMPARE(data::storedPaperDate(folder.bank(), 1), QStringLiteral("2026-03-01 10:00:00"));
    QCOMPARE(data::storedPaperDate(folder.bank(), 2), QString());
}

QTEST_GUILESS_MAIN(TestExamState)
#include "test_exam_state.moc"
