// An exam interrupted (its window gone without a hand-in, as in a crash) is
// taken up at the next start: offered with the time left, resumed where it
// was, or handed in as it stands; scored at once when its time ran out; only
// cleaned up when its hand-in had landed. Offscreen, with a fake question loader.
#include "FakeQuestionLoader.h"
#include "FixtureBank.h"

#include "data/ExamData.h"
#include "data/ExamRecords.h"
#include "data/ExamStateFile.h"
#include "data/TDm_Sqlite.h"
#include "exam/ExamForms.h"
#include "exam/InterruptedExam.h"
#include "exam/Tmnks3.h"
#include "exam/Tmnks4.h"
#include "exam/TmnksResume.h"
#include "exam/Tmnksts4.h"
#include "exam/logic/ExamLogic.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using velmora::ui::MessageBox;
using namespace velmora;

// Each test gets a new folder holding paper 1 of ten questions, numbered 201 to 210, the permanent
// exam forms and a clock that the test moves by hand.
class TestExamResume : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void keptWhileTheExamRuns();
    void resumedWhereItWas();
    void handedInAsItStands();
    void timeRanOutWhileDown();
    void landedHandInIsOnlyCleanedUp();
    void nothingToResumeAfterAHandIn();
    void changedPaperOrUnreadableState_data();
    void changedPaperOrUnreadableState();
    void bankThatDoesNotOpenKeepsTheExam();
    void everyScoredExamIsRecordedOnce();
    void recordsThatCannotTakeIt_data();
    void recordsThatCannotTakeIt();

private:
    // Paper 1: ten questions; the candidate answers two, flags one, stops at the third.
    void interruptExam();
    // Runs the take-up, collecting every exam it opens into m_opened. It returns null unless the
    // resume prompt is both visible and the active modal widget; otherwise it presses resume or
    // hand-in and returns the exam opened last.
    Tmnks3 *takeUp(bool resume);
    data::ExamStateFile stateFile() const
    {
        return data::ExamStateFile(data::ExamStateFile::pathIn(m_folder->path()));
    }
    QString field(const QString &th, const QString &name) { return m_folder->field(th, name).toString(); }
    QList<data::ExamRecord> records()
    {
        return data::ExamRecords(data::ExamRecords::pathIn(m_folder->path())).all();
    }
    // Reads ksscore from the paper 1 row of mnkc. Each correct answer adds 2.5 in these tests: one
    // gives "2.5", two give "5", three give "7.5".
    QString storedScore() { return m_folder->bank().scalar("SELECT ksscore FROM mnkc WHERE mnkcsort = '1'").toString(); }

    std::unique_ptr<FixtureFolder> m_folder;
    std::shared_ptr<FakeQuestionLog> m_log;
    // Milliseconds returned by the clock that Tmnks4 reads; tests add to it to let exam time pass.
    qint64 m_now = 0;
    // QPointer turns into null when its exam is deleted elsewhere, so cleanup's delete of data()
    // is then a no-op.
    QList<QPointer<Tmnks3>> m_opened;
};

void TestExamResume::init()
{
    m_folder = std::make_unique<FixtureFolder>();
    m_folder->activate();
    // Questions 201 to 210, with the chapter from i % 3 + 1: 201 falls in chapter 2, 202 in
    // chapter 3, 203 in chapter 1.
    for (int i = 1; i <= 10; ++i)
        m_folder->addQuestion(QString::number(200 + i), QStringLiteral("卷一%1").arg(i), QStringLiteral("第%1章").arg(i % 3 + 1),
                              {{"gdks", "1"}});
    m_folder->addPaperRow("1", "2013-01-01 08:00:00", "50");
    Dm_Sqlite = new TDm_Sqlite(m_folder->path());
    Dm_Sqlite->DataModuleCreate();
    // The data module is set up before the permanent forms; cleanup tears them down in the reverse
    // order.
    exam::createPermanentForms();
    MessageBox::setRecording(true);
    m_log = std::make_shared<FakeQuestionLog>();
    FakeQuestionLoader::install(m_log);
    m_now = 1000;
    Tmnks4::setClock([this] { return m_now; });
    m_opened.clear();
}

void TestExamResume::cleanup()
{
    for (const QPointer<Tmnks3> &exam : m_opened)
        delete exam.data();
    // Exams opened outside the take-up callbacks are not in m_opened, so the current exam and
    // resume prompt are deleted here too; the pointer is null when already gone.
    delete mnks3.data();
    delete mnksResume.data();
    exam::destroyPermanentForms();
    delete Dm_Sqlite;
    Dm_Sqlite = nullptr;
    Tmnks4::resetTiming();
    exam::setLoaderFactory({});
    MessageBox::setRecording(false);
    m_folder.reset();
}

void TestExamResume::interruptExam()
{
    // The exam opens on question 201. After two answers, one flag and a clock advance to 440000
    // ms, the move to 203 saves the state with that elapsed time; deleting the window then stands
    // in for the crash.
    auto *exam = new Tmnks3(1);
    exam->setCandidate(QStringLiteral("07"), QStringLiteral("110101199001011234"));
    QVERIFY(exam->FormCreate());
    exam->show();
    // The question programs: questions 1 and 2 answered correctly.
    m_folder->bank().run("UPDATE sbsti SET ks = '1' WHERE th IN ('201', '202')");
    mnks4->findChild<QPushButton *>("BitBtn2")->click(); // 下一题: question 2
    exam->Timer1Timer();
    mnks4->findChild<QPushButton *>("BitBtn4")->click(); // 标识本题
    // 7 × 60000 + 20000 = 440000 ms, that is 7:20 of exam time.
    m_now += 7 * 60000 + 20000;
    mnks4->findChild<QPushButton *>("BitBtn2")->click(); // question 3
    QCOMPARE(exam->js, 203);
    // The crash: the window goes without a hand-in.
    delete exam;
    QVERIFY(MessageBox::takeRecorded().isEmpty());
}

Tmnks3 *TestExamResume::takeUp(bool resume)
{
    exam::takeUpInterruptedExam([this](Tmnks3 *exam) { m_opened << exam; });
    TmnksResume *prompt = mnksResume;
    if (!prompt)
        return nullptr;
    // A prompt shown but not modal also counts as failure, and then no button is pressed.
    if (!prompt->isVisible() || QApplication::activeModalWidget() != prompt)
        return nullptr;
    (resume ? prompt->resumeButton() : prompt->handInButton())->click();
    return m_opened.isEmpty() ? nullptr : m_opened.last().data();
}

void TestExamResume::keptWhileTheExamRuns()
{
    interruptExam();
    const std::optional<exam::ExamState> state = stateFile().load();
    QVERIFY(state.has_value());
    QCOMPARE(state->paper, 1);
    QCOMPARE(state->seat, QStringLiteral("07"));
    QCOMPARE(state->candidateId, QStringLiteral("110101199001011234"));
    QCOMPARE(state->questions.size(), 10);
    QCOMPARE(state->shown, 203);
    // position is the 1-based place in the paper (third), while shown is the question number.
    QCOMPARE(state->position, 3);
    // Saved at the question change: the time used then.
    QCOMPARE(state->elapsedMs, 7 * 60000 + 20000);
    QCOMPARE(state->phase, exam::ExamState::Phase::Answering);
}

void TestExamResume::resumedWhereItWas()
{
    interruptExam();
    m_log->events.clear();
    // The jump of m_now is not counted as exam time, because elapsed time comes back from the
    // saved state.
    m_now = 500000; // another run of the program: its clock starts anew
    Tmnks3 *exam = takeUp(true);
    QVERIFY(exam);
    QVERIFY(exam->isVisible());
    QCOMPARE(exam->js, 203);
    QCOMPARE(m_log->events, QStringList{"load 203"});
    QCOMPARE(mnks4->windowTitle(), QStringLiteral("第3题"));
    // 7:20 used at the save, plus the save interval: 7:25 used, "43" shown.
    QCOMPARE(mnks4->countdown().remainingMinutes(), 43);
    QCOMPARE(mnks4->countdown().elapsedMs(), 7 * 60000 + 20000 + exam::kSaveIntervalMs);
    // Visits and the flag are as they were; answers count.
    QCOMPARE(m_folder->count("fw = '1'"), 3);
    QCOMPARE(field("202", "bs"), QStringLiteral("(已标识)"));
    QCOMPARE(m_folder->count("xz = '1'"), 10);
    QCOMPARE(m_folder->count("dqwz = '2'"), 10);
    // The exam goes on: moves work and the state follows them.
    mnks4->findChild<QPushButton *>("BitBtn1")->click(); // 上一题
    QCOMPARE(exam->js, 202);
    QCOMPARE(stateFile().load()->position, 2);
    // Time-out: scored once, with the two answers.
    m_now += 43 * 60000;
    mnks4->Timer1Timer();
    QCOMPARE(MessageBox::takeRecorded(), QStringList{QStringLiteral("考试时间到,强制交卷!")});
    QVERIFY(exam->scored());
    QCOMPARE(storedScore(), QStringLiteral("5"));
    QVERIFY(!stateFile().exists());
}

void TestExamResume::handedInAsItStands()
{
    interruptExam();
    m_log->events.clear();
    Tmnks3 *exam = takeUp(false);
    QVERIFY(exam);
    QVERIFY(exam->scored());
    QVERIFY(!exam->isVisible());
    // No question program was started for a paper that is only handed in.
    QCOMPARE(m_log->events, QStringList{});
    QVERIFY(exam->resultScreen() && exam->resultScreen()->isVisible());
    QCOMPARE(storedScore(), QStringLiteral("5"));
    // The error book: the eight not answered correctly.
    QCOMPARE(m_folder->count("xz = '1'"), 8);
    QVERIFY(!stateFile().exists());
    QVERIFY(MessageBox::takeRecorded().isEmpty());
    QSignalSpy finished(exam, &Tmnks3::finished);
    exam->resultScreen()->findChild<QPushButton *>("RzBitBtn3")->click();
    QCOMPARE(finished.count(), 1);
    // The flags of the paper are cleared as after every exam.
    QCOMPARE(field("202", "bs"), QString());
}

void TestExamResume::timeRanOutWhileDown()
{
    interruptExam();
    exam::ExamState state = *stateFile().load();
    // The state is left only 4 s short of the full time. With the save interval added on take-up,
    // as in resumedWhereItWas, no time remains, so it is scored at once and no prompt appears.
    state.elapsedMs = exam::kExamMinutes * 60000 - 4000;
    QCOMPARE(stateFile().save(state), QString());
    exam::takeUpInterruptedExam([this](Tmnks3 *exam) { m_opened << exam; });
    QVERIFY(!mnksResume);
    QCOMPARE(MessageBox::takeRecorded(), QStringList{QStringLiteral("考试时间到,强制交卷!")});
    QCOMPARE(m_opened.size(), 1);
    QVERIFY(m_opened.first()->scored());
    QVERIFY(m_opened.first()->resultScreen()->isVisible());
    QCOMPARE(storedScore(), QStringLiteral("5"));
    QVERIFY(!stateFile().exists());
}

void TestExamResume::landedHandInIsOnlyCleanedUp()
{
    interruptExam();
    // The hand-in planned its date, the bank took it, the crash came before
    // the state was removed.
    exam::ExamState state = *stateFile().load();
    // The state claims a hand-in under way, and the bank is scored at the very moment written into
    // scoredAt. Take-up must then only remove the state file, leaving score and error book exactly
    // as they were.
    state.phase = exam::ExamState::Phase::Scoring;
    state.previousDate = QStringLiteral("2013-01-01 08:00:00");
    const QDateTime when(QDate(2026, 3, 4), QTime(9, 40, 0));
    state.scoredAt = data::dateText(when);
    QCOMPARE(stateFile().save(state), QString());
    data::scorePaper(m_folder->bank(), 1, when);
    const QString score = storedScore();
    const int errorBook = m_folder->count("xz = '1'");

    exam::takeUpInterruptedExam([this](Tmnks3 *exam) { m_opened << exam; });
    QVERIFY(!mnksResume);
    QVERIFY(m_opened.isEmpty());
    QVERIFY(MessageBox::takeRecorded().isEmpty());
    QVERIFY(!stateFile().exists());
    QCOMPARE(storedScore(), score);
    QCOMPARE(m_folder->count("xz = '1'"), errorBook);
}

void TestExamResume::nothingToResumeAfterAHandIn()
{
    auto *exam = new Tmnks3(1);
    m_opened << exam;
    QVERIFY(exam->FormCreate());
    exam->show();
    QVERIFY(stateFile().exists());
    exam->timeUp();
    QVERIFY(exam->scored());
    QVERIFY(!stateFile().exists());
    MessageBox::takeRecorded();
    exam::takeUpInterruptedExam([this](Tmnks3 *e) { m_opened << e; });
    QVERIFY(!mnksResume);
    QCOMPARE(m_opened.size(), 1);
}

void TestExamResume::changedPaperOrUnreadableState_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("asked");
    // A changed paper is still offered on the prompt before its message; a truncated state file is
    // dropped without one.
    QTest::newRow("another paper in the bank") << "paper" << "上次的模拟考试不能继续：题库中的试卷已经改变。" << true;
    QTest::newRow("state file cut short") << "cut" << "上次模拟考试的进度无法读取，已放弃。" << false;
}

void TestExamResume::changedPaperOrUnreadableState()
{
    QFETCH(QString, what);
    QFETCH(QString, message);
    QFETCH(bool, asked);
    interruptExam();
    if (what == QLatin1String("paper")) {
        // Changing one question row of the paper is enough for the saved exam to be refused.
        m_folder->bank().run("UPDATE sbsti SET xz = '' WHERE th = '205'");
    } else {
        QFile f(stateFile().path());
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Halving the file leaves a state that cannot be read.
        QVERIFY(f.resize(f.size() / 2));
    }
    const QString scoreBefore = storedScore();
    Tmnks3 *exam = takeUp(true);
    // When asked is true this always holds. When false it requires that no resume prompt was
    // created.
    QCOMPARE(bool(mnksResume) || asked, asked);
    QVERIFY(!exam || !exam->isVisible());
    QCOMPARE(MessageBox::takeRecorded(), QStringList{message});
    QVERIFY(!stateFile().exists());
    QCOMPARE(storedScore(), scoreBefore);
}

void TestExamResume::bankThatDoesNotOpenKeepsTheExam()
{
    interruptExam();
    const QString bank = m_folder->bankPath();
    // With the bank moved away the take-up must do nothing and keep the state. After it is moved
    // back, the same state resumes at 203.
    QVERIFY(QFile::rename(bank, bank + QStringLiteral(".away")));
    exam::takeUpInterruptedExam([this](Tmnks3 *e) { m_opened << e; });
    // Already reported by the forms at start-up: not again, and nothing lost.
    QVERIFY(!mnksResume);
    QVERIFY(MessageBox::takeRecorded().isEmpty());
    QVERIFY(stateFile().exists());
    QVERIFY(QFile::rename(bank + QStringLiteral(".away"), bank));
    QVERIFY(takeUp(true));
    QCOMPARE(mnks3->js, 203);
}

void TestExamResume::everyScoredExamIsRecordedOnce()
{
    // A hand-in at the time-out.
    auto *exam = new Tmnks3(1);
    m_opened << exam;
    QVERIFY(exam->FormCreate());
    exam->show();
    // Three correct answers give 3 × 2.5 = 7.5. The 50 minutes added make the next tick a
    // time-out, with 3000 seconds used.
    m_folder->bank().run("UPDATE sbsti SET ks = '1' WHERE th IN ('201', '203', '206')");
    m_now += 50 * 60000;
    mnks4->Timer1Timer();
    QVERIFY(exam->scored());
    QList<data::ExamRecord> all = records();
    QCOMPARE(all.size(), 1);
    QCOMPARE(all.at(0).paper, 1);
    QCOMPARE(all.at(0).score, 7.5);
    QCOMPARE(all.at(0).secondsUsed, 50 * 60);
    QVERIFY(all.at(0).timedOut);
    QCOMPARE(all.at(0).key, exam->state().key());
    QCOMPARE(all.at(0).answers.size(), 10);
    QCOMPARE(all.at(0).answers.at(0).th, QStringLiteral("201"));
    QCOMPARE(all.at(0).answers.at(0).chapter, QStringLiteral("第2章"));
    QVERIFY(all.at(0).answers.at(0).correct);
    QVERIFY(!all.at(0).answers.at(1).correct);
    QVERIFY(all.at(0).answers.at(2).correct);
    QVERIFY(qAbs(all.at(0).finishedAt.secsTo(QDateTime::currentDateTime())) < 60);
    MessageBox::takeRecorded();

    // An interrupted exam handed in at the next start, and one whose
    // hand-in landed before the crash: each recorded once.
    interruptExam();
    QVERIFY(takeUp(false));
    QCOMPARE(records().size(), 2);
    QCOMPARE(records().at(1).score, 5.0);
    QVERIFY(!records().at(1).timedOut);

    interruptExam();
    exam::ExamState state = *stateFile().load();
    state.phase = exam::ExamState::Phase::Scoring;
    // previousDate stays empty when no score was stored yet; otherwise it carries the paper's
    // stored date.
    state.previousDate = storedScore().isEmpty() ? QString() : data::storedPaperDate(m_folder->bank(), 1);
    // Five seconds past now, so this hand-in's moment comes after those of the two records before
    // it.
    const QDateTime when = QDateTime::currentDateTime().addSecs(5);
    state.scoredAt = data::dateText(when);
    QCOMPARE(stateFile().save(state), QString());
    data::scorePaper(m_folder->bank(), 1, when);
    exam::takeUpInterruptedExam([this](Tmnks3 *e) { m_opened << e; });
    QCOMPARE(records().size(), 3);
    QCOMPARE(records().at(2).key, state.key());
    QCOMPARE(records().at(2).score, 5.0);
    // Seconds used come from the saved elapsed time, cut down to whole seconds: 440000 ms gives
    // 440.
    QCOMPARE(records().at(2).secondsUsed, int(state.elapsedMs / 1000));
    QVERIFY(MessageBox::takeRecorded().isEmpty());
}

void TestExamResume::recordsThatCannotTakeIt_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why"); // empty: recorded, no message
    QTest::newRow("missing (created)") << "missing" << "";
    QTest::newRow("unreadable") << "garbage" << "成绩记录文件已损坏。";
    QTest::newRow("from a newer version") << "newer" << "成绩记录文件来自较新版本的 Velmora（格式 7）";
    QTest::newRow("locked by another writer") << "locked" << "成绩记录文件正被其他程序使用。";
    QTest::newRow("a folder in its place") << "folder" << "无法打开或创建成绩记录文件。";
}

void TestExamResume::recordsThatCannotTakeIt()
{
    QFETCH(QString, kind);
    QFETCH(QString, why);
    const QString path = data::ExamRecords::pathIn(m_folder->path());
    const QString locker = QStringLiteral("test-locker");
    if (kind == QLatin1String("garbage")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 8192 bytes of 'x' are not an SQLite file.
        f.write(QByteArray(8192, 'x'));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("newer") || kind == QLatin1String("locked")) {
        // One record is added first, so the file exists in its normal form before the second
        // connection changes its version or takes its write lock.
        data::ExamRecords(path).add(data::ExamRecord{QStringLiteral("old"), 2, QDateTime::currentDateTime(), 40, 60, false, {}});
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), locker);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        if (kind == QLatin1String("newer")) {
            QVERIFY(q.exec(QStringLiteral("PRAGMA user_version = 7")));
        } else {
            // BEGIN IMMEDIATE takes the write lock, and the uncommitted DELETE keeps it held until
            // the ROLLBACK at the end of the test.
            QVERIFY(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
            QVERIFY(q.exec(QStringLiteral("DELETE FROM answers")));
        }
    }
    auto *exam = new Tmnks3(1);
    m_opened << exam;
    QVERIFY(exam->FormCreate());
    exam->show();
    // One correct answer gives the score 2.5.
    m_folder->bank().run("UPDATE sbsti SET ks = '1' WHERE th = '204'");
    exam->timeUp();
    // The exam is scored into the bank and its result shown whatever the records file is.
    QVERIFY(exam->scored());
    QVERIFY(exam->resultScreen()->isVisible());
    QCOMPARE(storedScore(), QStringLiteral("2.5"));
    QVERIFY(!stateFile().exists());
    QStringList shown = MessageBox::takeRecorded();
    QCOMPARE(shown.takeFirst(), QStringLiteral("考试时间到,强制交卷!"));
    if (why.isEmpty()) {
        QVERIFY(shown.isEmpty());
        QCOMPARE(records().size(), 1);
    } else {
        QCOMPARE(shown.size(), 1);
        // Only the start of the message is compared; further text may follow it.
        QVERIFY2(shown.first().startsWith(data::notRecordedMessage(why)), qPrintable(shown.first()));
    }
    if (QSqlDatabase::contains(locker)) {
        {
            QSqlDatabase db = QSqlDatabase::database(locker);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(locker);
    }
}

QTEST_MAIN(TestExamResume)
#include "test_exam_resume.moc"
