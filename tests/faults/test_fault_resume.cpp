// A mock exam killed (SIGKILL) at random moments: during question changes,
// between two saves of its state, during the hand-in's scoring. The shell is
// the real form set in a child process (question programs faked); a second
// child is the next start. It must offer the exam exactly when it was
// running and not yet scored, give back the question and at most the time
// that was left, and score it once: never lost, never twice.
#include "BankChecks.h"
#include "ChildProcess.h"
#include "FakeQuestionLoader.h"
#include "FixtureBank.h"

#include "app/FormSet.h"
#include "app/logic/ProgramFolder.h"
#include "data/Bank.h"
#include "data/ExamRecords.h"
#include "data/ExamStateFile.h"
#include "exam/InterruptedExam.h"
#include "exam/Tmnks3.h"
#include "exam/Tmnks4.h"
#include "exam/TmnksResume.h"
#include "exam/Tmnksts4.h"
#include "exam/logic/ExamState.h"
#include "home/TFrm_Navigation.h"
#include "study/TFrm_Main.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using velmora::test::Child;
using velmora::test::ChildResult;
using velmora::test::childSay;

namespace {

constexpr int kQuestions = 10;
const QString kEarlierDate = QStringLiteral("2013-01-01 08:00:00");
// The script of the killed exam: on question 1 answered, on 2 answered and
// flagged, then on through the paper and back, then an idle spell, then the
// time-out's hand-in.
const QList<int> kMoves = {+1, +1, +1, +1, -1, +1, +1, +1, -1, -1, +1, +1, +1, +1};

QString valueOf(const QStringList &lines, const QString &key)
{
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (it->startsWith(key + QLatin1Char('\t')))
            return it->section(QLatin1Char('\t'), 1);
    }
    return {};
}

// ---------------------------------------------------------------- children

void quietForms(const QString &folder)
{
    velmora::test::childReportMessages();
    velmora::setProgramFolder(folder);
    auto log = std::make_shared<FakeQuestionLog>();
    FakeQuestionLoader::install(log);
    velmora::createFormSet();
    Frm_Navigation->show();
}

// The exam that is killed: says "begin" once it runs, every question it is
// on ("at"), then goes through its script; `idleMs` of waiting before the hand-in.
int examChild(const QString &folder, int idleMs)
{
    quietForms(folder);
    velmora::data::Bank bank(velmora::data::Bank::pathIn(folder));
    bank.open();
    Frm_Navigation->Img_mnkcClick();
    auto *exam = new Tmnks3(1);
    mnks3 = exam;
    exam->setCandidate(QStringLiteral("07"), QStringLiteral("110101199001011234"));
    if (!exam->FormCreate())
        return 3;
    exam->show();
    childSay(QStringLiteral("e0\t%1").arg(mnks4->countdown().elapsedMs()));
    childSay(QStringLiteral("begin"));
    const auto answer = [&] {
        bank.run(QStringLiteral("UPDATE sbsti SET ks = '1' WHERE th = ?"), {QString::number(exam->js)});
        childSay(QStringLiteral("answered\t%1").arg(exam->js));
    };
    childSay(QStringLiteral("at\t%1").arg(exam->js));
    answer();
    for (int i = 0; i < kMoves.size(); ++i) {
        exam->Timer1Timer(); // the one-second pause of 上一题/下一题, not waited for
        exam->step(kMoves.at(i));
        childSay(QStringLiteral("at\t%1").arg(exam->js));
        if (i == 0) {
            answer();
            exam->flag();
            childSay(QStringLiteral("flagged\t%1").arg(exam->js));
        }
        QTest::qWait(20);
    }
    childSay(QStringLiteral("idle"));
    QTest::qWait(idleMs);
    childSay(QStringLiteral("handin"));
    exam->timeUp();
    childSay(QStringLiteral("scored\t%1").arg(exam->scored() ? 1 : 0));
    childSay(QStringLiteral("done"));
    QTest::qWait(300);
    return 0;
}

// The next start: what it offers, then 继续考试 (resumed and handed in) or 交卷.
int restartChild(const QString &folder, const QString &answer)
{
    quietForms(folder);
    QList<QPointer<Tmnks3>> opened;
    velmora::exam::takeUpInterruptedExam([&](Tmnks3 *exam) { opened << exam; });
    if (!mnksResume) {
        childSay(QStringLiteral("offered\tno"));
    } else {
        childSay(QStringLiteral("offered\t") + mnksResume->question());
        if (answer == QLatin1String("resume")) {
            mnksResume->resumeButton()->click();
            Tmnks3 *exam = opened.value(0);
            if (!exam || !exam->isVisible())
                return 4;
            childSay(QStringLiteral("resumed\t%1\t%2\t%3\t%4")
                         .arg(exam->js)
                         .arg(exam->state().position)
                         .arg(mnks4->countdown().elapsedMs())
                         .arg(mnks4->countdown().remainingMinutes()));
            exam->timeUp();
        } else {
            mnksResume->handInButton()->click();
        }
    }
    for (const QPointer<Tmnks3> &exam : opened) {
        if (exam && exam->scored())
            childSay(QStringLiteral("scored\t1"));
    }
    childSay(QStringLiteral("done"));
    return 0;
}

// ---------------------------------------------------------------- the bank

struct After {
    QString date;       // the paper's stored date
    QString score;
    int errorBook = 0;
    int correct = 0;    // ks = '1' on the paper's rows
    int records = -1;   // exams in the records file
    bool stateLeft = false;
};

After look(const QString &folder)
{
    After a;
    velmora::data::Bank bank(velmora::data::Bank::pathIn(folder));
    bank.open();
    a.date = bank.scalar(QStringLiteral("SELECT ksdate FROM mnkc WHERE mnkcsort = '1'")).toString();
    a.score = bank.scalar(QStringLiteral("SELECT ksscore FROM mnkc WHERE mnkcsort = '1'")).toString();
    a.errorBook = bank.count(QStringLiteral("SELECT count(*) FROM sbsti WHERE xz = '1'"));
    a.correct = bank.count(QStringLiteral("SELECT count(*) FROM sbsti WHERE gdks = '1' AND ks = '1'"));
    try {
        a.records = int(velmora::data::ExamRecords(velmora::data::ExamRecords::pathIn(folder)).all().size());
    } catch (const velmora::data::DbError &) {
        a.records = -1;
    }
    a.stateLeft = velmora::data::ExamStateFile(velmora::data::ExamStateFile::pathIn(folder)).exists();
    return a;
}

} // namespace

class TestFaultResume : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void killedAndStartedAgain_data();
    void killedAndStartedAgain();
    void cleanupTestCase();

private:
    QString freshFolder(const QString &name);

    QTemporaryDir m_dir;
    std::unique_ptr<FixtureFolder> m_base;
    quint32 m_seed = 0;
    qint64 m_span = 0;   // from "begin" to the hand-in landing, without idling
    qint64 m_handIn = 0; // from "begin" to the hand-in's start
    // Totals for the record.
    int m_checks = 0;
    int m_kills = 0, m_offered = 0, m_timedOutAtStart = 0, m_scoredBeforeKill = 0, m_landedOnly = 0, m_resumed = 0, m_handedIn = 0;
    qint64 m_mostCharged = 0; // exam time a resumed exam lost to the interruption, at most
};

void TestFaultResume::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_base = std::make_unique<FixtureFolder>();
    for (int i = 1; i <= kQuestions; ++i)
        m_base->addQuestion(QString::number(300 + i), QStringLiteral("卷一%1").arg(i), QStringLiteral("第%1章").arg(i % 3 + 1),
                            {{"gdks", "1"}});
    for (int i = 1; i <= 5; ++i)
        m_base->addQuestion(QString::number(400 + i), QStringLiteral("卷二%1").arg(i), QStringLiteral("第1章"), {{"gdks", "2"}});
    m_base->addPaperRow(QStringLiteral("1"), kEarlierDate, QStringLiteral("50"));
    m_base->bank().close();
    m_seed = qEnvironmentVariableIsSet("VELMORA_FAULT_SEED") ? quint32(qEnvironmentVariableIntValue("VELMORA_FAULT_SEED"))
                                                             : QRandomGenerator::global()->generate();
    qInfo("kill points from seed %u (VELMORA_FAULT_SEED repeats them)", m_seed);

    // A whole run: how long the changes and the hand-in take.
    const QString folder = freshFolder(QStringLiteral("whole"));
    Child whole("exam", {folder, "0"});
    QVERIFY(whole.start());
    QVERIFY(whole.waitForLine("begin", 30000));
    QElapsedTimer timer;
    timer.start();
    QVERIFY(whole.waitForLine("handin", 30000));
    m_handIn = timer.elapsed();
    QVERIFY(whole.waitForLine("done", 30000));
    m_span = qMax<qint64>(timer.elapsed(), 50);
    const ChildResult ran = whole.finish(10000);
    QVERIFY2(ran.finished && ran.exitCode == 0, qPrintable(ran.describe()));
    QCOMPARE(valueOf(ran.lines, "scored"), QStringLiteral("1"));
    const After after = look(folder);
    QVERIFY(after.date != kEarlierDate);
    QCOMPARE(after.score, QStringLiteral("5"));
    QVERIFY(!after.stateLeft);
    qInfo("an exam's changes and hand-in take about %lld ms, the hand-in begins after %lld ms", m_span, m_handIn);
}

QString TestFaultResume::freshFolder(const QString &name)
{
    const QString folder = m_dir.filePath(name);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder + QStringLiteral("/data"));
    QFile::copy(m_base->bankPath(), velmora::data::Bank::pathIn(folder));
    QFile::link(QStringLiteral(VELMORA_STAGE_DIR "/images"), folder + QStringLiteral("/images"));
    return folder;
}

void TestFaultResume::killedAndStartedAgain_data()
{
    QTest::addColumn<int>("kills");
    QTest::addColumn<int>("idleMs");   // the killed exam's idle spell before its hand-in
    QTest::addColumn<int>("fromMs");   // kills fall between these, after "begin"
    QTest::addColumn<int>("toMs");     // (-1: the span of the changes and the hand-in, and a little more;
                                       //  -2: around the hand-in's scoring)
    QTest::newRow("during changes and the hand-in") << 12 << 0 << 0 << -1;
    QTest::newRow("around the hand-in's scoring") << 10 << 0 << -2 << -2;
    QTest::newRow("between saves, idle past the save interval") << 3 << 30000 << 11000 << 24000;
}

void TestFaultResume::killedAndStartedAgain()
{
    QFETCH(int, kills);
    QFETCH(int, idleMs);
    QFETCH(int, fromMs);
    QFETCH(int, toMs);
    QRandomGenerator random(m_seed ^ quint32(idleMs));
    const qint64 to = toMs == -1 ? m_span * 12 / 10 : toMs == -2 ? m_handIn + 25 : toMs;
    if (fromMs == -2)
        fromMs = int(qMax<qint64>(0, m_handIn - 10));

    for (int k = 0; k < kills; ++k) {
        const qint64 killAt = fromMs + qint64((k + random.generateDouble()) * (to - fromMs) / kills);
        const QString folder = freshFolder(QStringLiteral("kill"));
        Child child("exam", {folder, QString::number(idleMs)});
        QVERIFY(child.start());
        if (!child.waitForLine("begin", 30000))
            QFAIL(qPrintable(child.finish(1000).describe()));
        QThread::usleep(killAt * 1000);
        const ChildResult killed = child.kill();
        ++m_kills;
        QVERIFY2(killed.lines.filter(QRegularExpression(QStringLiteral("^msg\t(error|warning)"))).isEmpty(),
                 qPrintable(killed.describe()));
        const qint64 e0 = valueOf(killed.lines, "e0").toLongLong();
        const After down = look(folder);
        QString stateAfterKill;
        {
            QFile f(velmora::data::ExamStateFile::pathIn(folder));
            if (f.open(QIODevice::ReadOnly))
                stateAfterKill = QString::fromUtf8(f.readAll()).simplified();
        }
        const bool scoredBeforeKill = down.date != kEarlierDate;
        // Both files sound after the kill: the bank, and the records (readable, or not made yet).
        QCOMPARE(velmora::test::integrityCheck(velmora::data::Bank::pathIn(folder)), QStringLiteral("ok"));
        QVERIFY2(down.records >= 0, qPrintable(killed.describe()));
        ++m_checks;
        m_scoredBeforeKill += scoredBeforeKill;
        // Killed after the bank took the hand-in, before its state went.
        const bool landedOnly = scoredBeforeKill && down.stateLeft;
        m_landedOnly += landedOnly;

        // The next start, answering 继续考试 and 交卷 in turn.
        const bool resume = k % 2 == 0;
        const ChildResult again = velmora::test::runChild("restart", {folder, resume ? "resume" : "handin"}, 30000);
        QVERIFY2(again.finished && again.exitCode == 0, qPrintable(again.describe()));
        QVERIFY2(again.lines.filter(QRegularExpression(QStringLiteral("^msg\t(error|warning)"))).isEmpty(),
                 qPrintable(again.describe()));
        const QString offered = valueOf(again.lines, "offered");
        const bool wasOffered = offered != QLatin1String("no");
        m_offered += wasOffered;
        const QString where = QStringLiteral("kill %1 at %2 ms: %3; stored %4; state left: %5")
                                  .arg(k)
                                  .arg(killAt)
                                  .arg(killed.lines.join(QLatin1Char('|')), down.date, stateAfterKill);
        // Offered exactly when it was running and not yet scored.
        // A kill during the time-out's hand-in: the time is over, so the next
        // start scores it at once, with the time-out message, and asks nothing.
        const bool timedOutAtStart =
            !wasOffered && again.lines.contains(QStringLiteral("msg\tinfo\t考试时间到,强制交卷!"));
        m_timedOutAtStart += timedOutAtStart;
        // Taken up exactly when it was running and not yet scored.
        QVERIFY2((wasOffered || timedOutAtStart) != scoredBeforeKill, qPrintable(where));
        if (wasOffered) {
            QVERIFY2(offered.startsWith(QStringLiteral("上次的模拟考试（试卷1）没有交卷，剩余")), qPrintable(offered));
            QCOMPARE(down.score, QStringLiteral("50"));
        }
        if (wasOffered && resume) {
            ++m_resumed;
            const QStringList r = valueOf(again.lines, "resumed").split(QLatin1Char('\t'));
            QCOMPARE(r.size(), 4);
            // The question shown at the crash, or the one a change had saved
            // but not yet reported.
            const QString at = valueOf(killed.lines, "at");
            const int reported = killed.lines.filter(QRegularExpression(QStringLiteral("^at\t"))).size();
            QStringList allowed{at};
            if (reported <= kMoves.size()) {
                const int position = killed.lines.filter(QRegularExpression(QStringLiteral("^at\t"))).size();
                int p = 1;
                for (int i = 0; i < position; ++i)
                    p += kMoves.at(i);
                allowed << QString::number(300 + p);
            }
            QVERIFY2(allowed.contains(r.at(0)), qPrintable(where + QStringLiteral(" resumed on ") + r.at(0)));
            // Time: never more left than at the crash, never less than none,
            // and no more charged than the README promises (the kill lands a
            // little after the moment the parent takes for it).
            const qint64 resumedElapsed = r.at(2).toLongLong();
            const qint64 crashElapsed = e0 + killAt;
            constexpr qint64 kPromisedChargeMs = 5000;
            QVERIFY2(resumedElapsed >= crashElapsed, qPrintable(where + QStringLiteral(" elapsed %1").arg(resumedElapsed)));
            QVERIFY2(resumedElapsed <= crashElapsed + kPromisedChargeMs + 1500,
                     qPrintable(where + QStringLiteral(" elapsed %1").arg(resumedElapsed)));
            m_mostCharged = qMax(m_mostCharged, resumedElapsed - crashElapsed);
            QVERIFY(r.at(3).toInt() >= 0);
        } else if (wasOffered) {
            ++m_handedIn;
        }
        // Scored once in all: by the killed run or by the next start.
        const After after = look(folder);
        QVERIFY2(after.date != kEarlierDate, qPrintable(where));
        velmora::exam::Score expected;
        expected.correct = after.correct;
        QCOMPARE(after.score, expected.pointsText());
        QCOMPARE(after.errorBook, kQuestions - after.correct);
        QVERIFY2(!after.stateLeft, qPrintable(where));
        QCOMPARE(after.records, 1);
        QCOMPARE(valueOf(again.lines, "scored") == QLatin1String("1"), wasOffered || timedOutAtStart);
        // A third start finds nothing.
        const ChildResult third = velmora::test::runChild("restart", {folder, "resume"}, 30000);
        QCOMPARE(valueOf(third.lines, "offered"), QStringLiteral("no"));
        QCOMPARE(look(folder).date, after.date);
        QCOMPARE(look(folder).records, 1);
        qInfo("kill at %lld ms: %s", killAt,
              landedOnly         ? "scored before the kill, recorded and cleaned up by the next start"
              : timedOutAtStart  ? "killed in the time-out's hand-in, scored by the next start"
              : scoredBeforeKill ? "scored before the kill"
              : resume           ? "offered, resumed, scored"
                                 : "offered, handed in");
    }
}

void TestFaultResume::cleanupTestCase()
{
    qInfo("totals: %d kills, %d offered (%d resumed, %d handed in), %d scored at the next start as timed out, %d "
          "scored before the kill (%d of them with the state still there)",
          m_kills, m_offered, m_resumed, m_handedIn, m_timedOutAtStart, m_scoredBeforeKill, m_landedOnly);
    qInfo("integrity_check of the bank after a kill: %d run, all ok; records readable after every kill", m_checks);
    qInfo("most exam time charged to a resumed exam for its interruption: %lld ms", m_mostCharged);
}

int main(int argc, char **argv)
{
    QString role;
    QStringList arguments;
    if (velmora::test::childRole(argc, argv, &role, &arguments)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        if (role == QLatin1String("exam"))
            return examChild(arguments.value(0), arguments.value(1).toInt());
        if (role == QLatin1String("restart"))
            return restartChild(arguments.value(0), arguments.value(1));
        return 2;
    }
    QApplication app(argc, argv);
    TestFaultResume test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_fault_resume.moc"
