// Banks that misbehave, thrown at the real shell: the form set and every
// button of the study screen run in a child process against a bank that is
// missing, unreadable, damaged, incomplete or empty, and in this process
// against a bank another process keeps locked.
#include "BankChecks.h"
#include "ChildProcess.h"
#include "Controls.h"
#include "FixtureBank.h"

#include "app/FormSet.h"
#include "app/logic/ProgramFolder.h"
#include "data/Bank.h"
#include "exam/Tmnks2.h"
#include "exam/Tmnks3.h"
#include "exam/TmnksLogin.h"
#include "exam/HandInPrompt.h"
#include "exam/Tmnks4.h"
#include "exam/Tmnksts4.h"
#include "FakeQuestion.h"
#include "platform/Platform.h"
#include "home/TFrm_Navigation.h"
#include "practice/TFrm_Problem.h"
#include "study/QuestionListView.h"
#include "study/TFrm_Main.h"
#include "ui/MessageBox.h"
#include "ui/PictureButton.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

#include <functional>
#include <unistd.h>

using velmora::test::Child;
using velmora::test::ChildMessage;
using velmora::test::ChildResult;
using velmora::ui::MessageBox;

namespace {

const QString kDone = QStringLiteral("已完成");
const QString kFirst = QStringLiteral("基础操作");
const QString kSecond = QStringLiteral("公式与函数");

// The texts the screens answer with when a list is empty or input is missing.
const QStringList kPrompts{QStringLiteral("无错题！"), QStringLiteral("无收藏！"), QStringLiteral("请选择清除的题目！"),
                           QStringLiteral("请输入查询内容！"), QStringLiteral("清除成功！"),
                           QStringLiteral("调用试题失败！！！"), QStringLiteral("考试时间到,强制交卷!"),
                           QStringLiteral("题库中没有试题，无法开始随机考试！")};

bool isPrompt(const QString &text)
{
    static const QRegularExpression emptyPaper(QStringLiteral("^试卷\\d+中没有试题，无法开始考试！$"));
    return kPrompts.contains(text) || emptyPaper.match(text).hasMatch();
}

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

void toolbar(const char *button)
{
    QMetaObject::invokeMethod(control<PictureButton>(Frm_Main, button), "clicked");
}

void press(const char *button)
{
    control<QPushButton>(Frm_Main, button)->click();
    settle();
    // A viewer that opened is left again at once; this tour is about the study screen.
    if (!Frm_Problem.isNull()) {
        if (auto *exit = Frm_Problem->findChild<QPushButton *>(QStringLiteral("Btn_Exit")))
            exit->click();
        else
            Frm_Problem->close();
        settle();
    }
}

void pick(const QString &radio)
{
    control<QRadioButton>(Frm_Main, radio.toLatin1().constData())->click();
}

// Every start button of the exam room; a login that opens is left at once.
void pressExamStarts()
{
    for (int button : {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 18, 19}) {
        press(QStringLiteral("W7SpeedButton%1").arg(button).toLatin1().constData());
        if (mnksLogin)
            mnksLogin->Image3Click();
        settle();
    }
}

// Paper 1 from the start button to the result screen, through a time-out.
void takeExam()
{
    press("W7SpeedButton5");
    velmora::test::childSay(QStringLiteral("state\texam started\t%1").arg(!mnksLogin.isNull()));
    if (mnksLogin)
        mnksLogin->Image2Click();
    // The transfer screen opens the exam window, or gives up on it.
    (void)QTest::qWaitFor([] { return (mnks3 && mnks3->isVisible()) || !mnks2; }, 10000);
    if (mnks3 && mnks3->isVisible()) {
        mnks3->timeUp();
        if (mnks3->resultScreen())
            mnks3->resultScreen()->RzBitBtn3Click();
    }
    (void)QTest::qWaitFor([] { return !mnks2 && !mnks3; }, 10000);
    velmora::test::childSay(QStringLiteral("state\texam over\t%1").arg(!mnks2 && !mnks3));
}

// Every screen and button a candidate can reach from the home screen without
// a question program, in the order a candidate might press them.
int tour(const QString &programFolder)
{
    using velmora::test::childSay;
    velmora::test::childReportMessages();
    velmora::setProgramFolder(programFolder);
    Tmnks2::setTiming(1, 1, 1);
    const QList<std::pair<const char *, std::function<void()>>> steps{
        {"start", [] { velmora::createFormSet(); Frm_Navigation->show(); }},
        {"chapters", [] { Frm_Navigation->Img_ChapterClick(); }},
        {"chapter click", [] { Frm_Main->ListBox1Click(); }},
        {"filter done", [] { pick(QStringLiteral("RzRadioGroup1_1")); }},
        {"filter not done", [] { pick(QStringLiteral("RzRadioGroup1_2")); }},
        {"filter all", [] { pick(QStringLiteral("RzRadioGroup1_0")); }},
        {"search empty", [] {
             control<QLineEdit>(Frm_Main, "edtSelectContent")->clear();
             press("W7SpeedButton4");
         }},
        {"search", [] {
             control<QLineEdit>(Frm_Main, "edtSelectContent")->setText(QStringLiteral("求和"));
             press("W7SpeedButton4");
         }},
        {"start study", [] { press("W7SpeedButton1"); }},
        {"relearn", [] { Frm_Main->ListBox1Click(); press("BitBtn1"); }},
        {"favourites", [] { toolbar("Img_main_MySC"); }},
        {"favourites filters", [] {
             pick(QStringLiteral("RzRadioGroup2_1"));
             pick(QStringLiteral("RzRadioGroup2_2"));
             pick(QStringLiteral("RzRadioGroup2_0"));
         }},
        {"favourites start", [] { press("W7SpeedButton2"); }},
        {"favourites remove", [] { Frm_Main->Img_main_MySCClick(); press("W7SpeedButton3"); }},
        {"error book", [] { toolbar("Img_Err_Problem"); }},
        {"error book filters", [] {
             pick(QStringLiteral("RzRadioGroup3_1"));
             pick(QStringLiteral("RzRadioGroup3_2"));
             pick(QStringLiteral("RzRadioGroup3_0"));
         }},
        {"error book start", [] { press("W7SpeedButton15"); }},
        {"error book remove", [] { Frm_Main->Img_Err_ProblemClick(); press("W7SpeedButton16"); }},
        {"exam room", [] { toolbar("Img_MoNiKaos"); }},
        {"exam room starts", [] { pressExamStarts(); }},
        {"exam", [] { takeExam(); }},
        {"home", [] { toolbar("Img_HomePage"); }},
        {"home exam room", [] { Frm_Navigation->Img_mnkcClick(); toolbar("Img_HomePage"); }},
        {"home favourites", [] { Frm_Navigation->Img_shoucangClick(); toolbar("Img_HomePage"); }},
        {"home error book", [] { Frm_Navigation->Img_Error_ProblemClick(); toolbar("Img_HomePage"); }},
        {"chapters again", [] { Frm_Navigation->Img_ChapterClick(); }},
    };
    for (const auto &[name, step] : steps) {
        childSay(QStringLiteral("step\t") + QLatin1String(name));
        step();
        settle();
    }
    childSay(QStringLiteral("state\tvisible\t%1").arg(Frm_Main->isVisible()));
    childSay(QStringLiteral("state\tLbl_Total\t") + control<QLabel>(Frm_Main, "Lbl_Total")->text());
    childSay(QStringLiteral("state\tchapters\t%1").arg(control<QListWidget>(Frm_Main, "ListBox1")->count()));
    velmora::destroyFormSet();
    childSay(QStringLiteral("end"));
    return 0;
}

// Takes the write lock as a question program does, writes one answer, keeps
// the lock `ms` milliseconds, then commits.
int holdLock(const QString &bankPath, int ms, const QString &th)
{
    using velmora::test::childSay;
    try {
        velmora::data::Bank bank(bankPath);
        bank.open();
        bank.run(QStringLiteral("BEGIN IMMEDIATE"));
        bank.run(QStringLiteral("UPDATE sbsti SET zt = ? WHERE th = ?"), {kDone, th});
        childSay(QStringLiteral("locked"));
        QThread::msleep(ms);
        bank.run(QStringLiteral("COMMIT"));
        childSay(QStringLiteral("released"));
    } catch (const velmora::data::DbError &e) {
        childSay(QStringLiteral("error\t") + e.message());
        return 1;
    }
    return 0;
}

// A small bank the candidate has worked in: two chapters, marks, papers.
void fill(FixtureFolder &f)
{
    f.addChapter(kFirst);
    f.addChapter(kSecond);
    for (int i = 1; i <= 6; ++i)
        f.addQuestion(QString::number(i), QStringLiteral("第%1题 求和").arg(i), kFirst,
                      {{"zt", kDone}, {"dycs", "2"}, {"sc", i <= 2 ? "1" : ""}, {"xz", i >= 5 ? "1" : ""},
                       {"gdks", "1"}});
    for (int i = 7; i <= 12; ++i)
        f.addQuestion(QString::number(i), QStringLiteral("第%1题 排序").arg(i), kSecond,
                      {{"zt", ""}, {"sc", "1"}, {"xz", "1"}, {"jc", "4194305"}});
    for (int n = 1; n <= 10; ++n)
        f.addPaperRow(QString::number(n));
    f.addPaperRow(QStringLiteral("99"));
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Runs a child as an ordinary user when we are root: root ignores file modes.
QStringList unprivileged()
{
    if (::geteuid() != 0)
        return {};
    return {QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
            QStringLiteral("--clear-groups")};
}

QStringList errorsOf(const QList<ChildMessage> &messages)
{
    QStringList texts;
    for (const ChildMessage &m : messages) {
        if (m.kind == QLatin1String("error"))
            texts << m.step + QStringLiteral(": ") + m.text;
    }
    return texts;
}

QString stateOf(const QStringList &lines, const QString &name)
{
    for (const QString &line : lines) {
        if (line.startsWith(QStringLiteral("state\t") + name + QLatin1Char('\t')))
            return line.section(QLatin1Char('\t'), 2);
    }
    return {};
}

} // namespace

class TestFaultBanks : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyButtonCopes_data();
    void everyButtonCopes();
    void lockedBank_data();
    void lockedBank();

private:
    std::unique_ptr<FixtureFolder> m_folder;
};

void TestFaultBanks::init()
{
    m_folder = std::make_unique<FixtureFolder>();
    fill(*m_folder);
}

void TestFaultBanks::cleanup()
{
    // An exam still running is ended the way an exam ends.
    if (mnks3) {
        if (!mnks3->resultScreen())
            mnks3->timeUp();
        if (mnks3->resultScreen())
            mnks3->resultScreen()->RzBitBtn3Click();
        QTRY_VERIFY_WITH_TIMEOUT(!mnks2 && !mnks3, 10000);
    }
    delete Frm_Problem.data();
    if (Frm_Main)
        velmora::destroyFormSet();
    MessageBox::setRecording(false);
    m_folder.reset();
}

void TestFaultBanks::everyButtonCopes_data()
{
    // damage: what is done to the bank; errors: whether database errors are
    // the expected answer (the bank cannot serve) or a fault (it can);
    // exam: whether a paper can still be started (its login opens).
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("errors");
    QTest::addColumn<bool>("exam");
    QTest::newRow("missing") << "missing" << true << false;
    QTest::newRow("empty file") << "empty" << true << false;
    QTest::newRow("random bytes") << "random" << true << false;
    QTest::newRow("truncated bank") << "truncated" << true << false;
    QTest::newRow("another program's database") << "foreign" << true << false;
    QTest::newRow("sbsti without zt") << "no-zt" << true << true;
    QTest::newRow("no sbslist table") << "no-sbslist" << true << true;
    QTest::newRow("read-only file") << "ro-file" << true << true;
    QTest::newRow("read-only folder") << "ro-folder" << true << false;
    QTest::newRow("read-only file in read-only folder") << "ro-both" << true << false;
    QTest::newRow("no chapters") << "no-chapters" << false << true;
    QTest::newRow("no questions") << "no-questions" << false << false;
    QTest::newRow("nothing at all") << "empty-tables" << false << false;
}

void TestFaultBanks::everyButtonCopes()
{
    QFETCH(QString, damage);
    QFETCH(bool, errors);
    QFETCH(bool, exam);
    FixtureFolder &f = *m_folder;
    const QString bank = f.bankPath();
    const QString data = QFileInfo(bank).absolutePath();
    QStringList wrapper;

    if (damage == "no-chapters") {
        f.bank().run("DELETE FROM sbslist");
    } else if (damage == "no-questions") {
        f.bank().run("DELETE FROM sbsti");
    } else if (damage == "empty-tables") {
        for (const char *table : {"sbsti", "sbslist", "mnkc", "jl", "jl1", "srf"})
            f.bank().run(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    } else if (damage == "no-zt") {
        f.bank().run("ALTER TABLE sbsti DROP COLUMN zt");
    } else if (damage == "no-sbslist") {
        f.bank().run("DROP TABLE sbslist");
    }
    f.bank().close();

    if (damage == "missing") {
        QVERIFY(QFile::remove(bank));
    } else if (damage == "empty") {
        QVERIFY(writeFile(bank, {}));
    } else if (damage == "random") {
        QByteArray bytes(64 * 1024, '\0');
        QRandomGenerator generator(20240607);
        generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        QVERIFY(writeFile(bank, bytes));
    } else if (damage == "truncated") {
        QFile file(bank);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray head = file.read(file.size() / 2);
        file.close();
        QVERIFY(writeFile(bank, head));
    } else if (damage == "foreign") {
        QVERIFY(QFile::remove(bank));
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
        db.setDatabaseName(bank);
        QVERIFY(db.open());
        QSqlQuery(db).exec("CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT)");
        QSqlQuery(db).exec("INSERT INTO notes (text) VALUES ('not a question bank')");
        db.close();
        db = {};
        QSqlDatabase::removeDatabase("foreign");
    } else if (damage.startsWith("ro-")) {
        // The other user must reach the folder, nothing more.
        QFile::setPermissions(f.path(), QFile::permissions(f.path()) | QFile::ReadOther | QFile::ExeOther);
        if (damage != "ro-folder")
            QVERIFY(QFile::setPermissions(bank, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        else
            QVERIFY(QFile::setPermissions(bank, QFile::permissions(bank) | QFile::ReadOther | QFile::WriteOther));
        if (damage != "ro-file")
            QVERIFY(QFile::setPermissions(data, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                    | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        else
            QFile::setPermissions(data, QFile::permissions(data) | QFile::ReadOther | QFile::WriteOther
                                            | QFile::ExeOther);
        wrapper = unprivileged();
    }
    const QByteArray before = velmora::test::fileDigest(bank);
    const bool untouched = damage != "no-zt" && damage != "no-sbslist";
    const QByteArray schemaBefore = untouched ? QByteArray() : velmora::test::tableDigest(bank, "sqlite_master");
    QStringList filesBefore = QDir(data).entryList(QDir::Files);

    const ChildResult run = velmora::test::runChild("tour", {f.path()}, 60000, wrapper);

    // Restore the modes first, so that the folder can be removed whatever happens.
    QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (QFile::exists(bank))
        QFile::setPermissions(bank, QFile::ReadOwner | QFile::WriteOwner);

    QVERIFY2(run.finished, qPrintable("the shell hung:\n" + run.describe()));
    QVERIFY2(!run.crashed && run.exitCode == 0, qPrintable("the shell crashed:\n" + run.describe()));
    QVERIFY2(run.lines.contains("end"), qPrintable(run.describe()));
    QCOMPARE(stateOf(run.lines, "visible"), QStringLiteral("1"));
    QCOMPARE(stateOf(run.lines, "exam started"), exam ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(stateOf(run.lines, "exam over"), QStringLiteral("1"));

    const QList<ChildMessage> messages = velmora::test::childMessages(run.lines);
    const QStringList errorTexts = errorsOf(messages);
    for (const ChildMessage &m : messages) {
        if (m.kind != QLatin1String("error"))
            QVERIFY2(isPrompt(m.text), qPrintable(m.step + ": " + m.text));
        QVERIFY2(!m.text.trimmed().isEmpty(), qPrintable(m.step));
    }
    if (!errors) {
        QVERIFY2(errorTexts.isEmpty(), qPrintable(errorTexts.join('\n')));
        return;
    }
    // A bank that cannot serve: it is reported at start-up and wherever it is used,
    // and it is left exactly as it was; none is created in its place.
    QVERIFY2(!errorTexts.isEmpty(), qPrintable(run.describe()));
    QStringList firstLines;
    for (const ChildMessage &m : messages) {
        if (m.kind != QLatin1String("error"))
            continue;
        // Said in the candidate's words first, whatever the driver adds below.
        const QString first = m.text.section('\n', 0, 0);
        QVERIFY2(first.contains(QStringLiteral("题库")), qPrintable(m.step + ": " + m.text));
        if (!firstLines.contains(first))
            firstLines << first;
    }
    qInfo("%s", qPrintable(firstLines.join(" | ")));
    if (untouched) {
        QCOMPARE(velmora::test::fileDigest(bank), before);
    } else {
        // Partly usable: its rows may change, its tables and columns never do.
        QCOMPARE(velmora::test::tableDigest(bank, "sqlite_master"), schemaBefore);
        QCOMPARE(velmora::test::integrityCheck(bank), QStringLiteral("ok"));
    }
    // No bank is made where there was none (SQLite's own -wal/-shm may come and go).
    // An exam that was scored is recorded beside the bank; the state of the
    // running exam is gone once it is over.
    const auto bankFiles = [&] {
        QStringList files = QDir(data).entryList(QDir::Files);
        files.removeIf([&](const QString &name) {
            return name.endsWith("-wal") || name.endsWith("-shm") || (exam && name == "velmora-records.db");
        });
        return files;
    };
    QCOMPARE(bankFiles(), filesBefore);
}

void TestFaultBanks::lockedBank_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("holdMs");
    // Two seconds: within the busy timeout, the action waits and succeeds.
    // Longer than it: a clear error, the action abandoned, nothing written.
    for (const char *action : {"relearn", "remove favourite", "open viewer", "show study screen", "start exam",
                               "hand in", "time-out"}) {
        QTest::addRow("%s, locked 2 s", action) << QString::fromLatin1(action) << 2000;
        QTest::addRow("%s, locked past the timeout", action) << QString::fromLatin1(action) << 6500;
    }
}

void TestFaultBanks::lockedBank()
{
    QFETCH(QString, action);
    QFETCH(int, holdMs);
    FixtureFolder &f = *m_folder;
    f.activate();
    MessageBox::setRecording(true);
    Tmnks2::setTiming(1, 1, 1);
    velmora::createFormSet();
    QVERIFY(MessageBox::takeRecorded().isEmpty());

    // The paper's question programs, so that an exam that starts shows its first question.
    for (int th = 1; th <= 6; ++th)
        installFakeQuestion(f.path(), QString::number(th));
    Frm_Navigation->show();
    Frm_Navigation->Img_ChapterClick();
    const auto done = [&] { return f.count(QStringLiteral("list = '%1' AND zt = '已完成'").arg(kFirst)); };
    std::function<void()> act;
    std::function<bool()> changed;
    if (action == "relearn") {
        act = [] { control<QPushButton>(Frm_Main, "BitBtn1")->click(); };
        changed = [&] { return done() == 0; };
    } else if (action == "remove favourite") {
        Frm_Main->Img_main_MySCClick();
        act = [] { control<QPushButton>(Frm_Main, "W7SpeedButton3")->click(); };
        changed = [&] { return f.field("1", "sc").toString().isEmpty(); };
    } else if (action == "open viewer") {
        f.bank().run("DELETE FROM jl");
        act = [] { control<QPushButton>(Frm_Main, "W7SpeedButton1")->click(); };
        changed = [&] { return f.bank().count("SELECT count(*) FROM jl") == 1 && !Frm_Problem.isNull(); };
    } else if (action == "show study screen") {
        Frm_Main->hide();
        f.bank().run("UPDATE sbsti SET jc = '4194305'");
        act = [] { Frm_Navigation->Img_ChapterClick(); };
        changed = [&] { return f.count("jc <> ''") == 0; };
    } else if (action == "start exam") {
        // Paper assembly: the transfer screen's tick builds the paper.
        Frm_Main->Img_MoNiKaosClick();
        act = [] {
            control<QPushButton>(Frm_Main, "W7SpeedButton5")->click();
            if (mnksLogin)
                mnksLogin->Image2Click();
            (void)QTest::qWaitFor([] { return (mnks3 && mnks3->isVisible()) || !mnks2; }, 20000);
        };
        changed = [&] { return mnks3 && f.count("xz = '1'") == 6 && f.count("gdks = '1' AND xz = '1'") == 6; };
    } else {
        // Scoring: the third confirmation's "交  卷" scores the paper.
        Frm_Main->Img_MoNiKaosClick();
        control<QPushButton>(Frm_Main, "W7SpeedButton5")->click();
        QVERIFY(mnksLogin);
        mnksLogin->Image2Click();
        QTRY_VERIFY_WITH_TIMEOUT(mnks3 && mnks3->isVisible() && mnks4, 20000);
        // Question 1 is on screen (its program has written its handle).
        QTRY_COMPARE_WITH_TIMEOUT(mnks3->dd, 1, 20000);
        f.bank().run("UPDATE sbsti SET ks = '1' WHERE th IN ('1', '2', '3')");
        if (action == "hand in") {
            act = [] {
                control<QPushButton>(mnks4, "BitBtn6")->click();
                for (int i = 0; i < 3; ++i) {
                    if (auto *prompt = qobject_cast<HandInPrompt *>(QApplication::activeModalWidget()))
                        control<QPushButton>(prompt, "BitBtn1")->click();
                }
            };
        } else {
            // The countdown's end, as the toolbar reports it.
            act = [] { mnks3->timeUp(); };
        }
        changed = [&] {
            return mnks3 && mnks3->resultScreen() && f.count("xz = '1'") == 3
                && f.bank().scalar("SELECT ksscore FROM mnkc WHERE mnkcsort = '1'").toString() == "7.5";
        };
    }
    MessageBox::takeRecorded();
    const QByteArray unrelated = velmora::test::tableDigest(f.bankPath(), "mnkc");
    QVERIFY(!changed());
    QCOMPARE(done(), 6);
    const QByteArray marks = velmora::test::tableDigest(f.bankPath(), "sbsti");

    // The holder writes question 12's answer, as a question program would.
    Child holder("hold-lock", {f.bankPath(), QString::number(holdMs), "12"});
    QVERIFY(holder.start());
    if (!holder.waitForLine("locked", 10000))
        QFAIL(qPrintable(holder.finish(1000).describe()));
    act();
    const QStringList messages = MessageBox::takeRecorded();
    const ChildResult held = holder.finish(holdMs + 10000);
    QVERIFY2(held.finished && held.exitCode == 0, qPrintable(held.describe()));
    QCOMPARE(f.field("12", "zt").toString(), kDone);   // the other writer's work landed too

    const QString timeUp = QStringLiteral("考试时间到,强制交卷!");
    const QStringList success = action == "remove favourite" ? QStringList{QStringLiteral("清除成功！")}
                                : action == "time-out"       ? QStringList{timeUp}
                                                             : QStringList{};
    if (holdMs < 5000) {
        QCOMPARE(messages, success);
        QVERIFY(changed());
    } else {
        // Only the time-out says something before the error.
        const QStringList first = action == "time-out" ? QStringList{timeUp} : QStringList{};
        QCOMPARE(messages.size(), first.size() + 1);
        QCOMPARE(messages.mid(0, first.size()), first);
        const QString error = messages.last();
        QCOMPARE(error.section('\n', 0, 0), QStringLiteral("题库正被其他程序使用，本次操作没有完成，请稍后再试。"));
        QVERIFY2(error.contains("database is locked"), qPrintable(error));
        QVERIFY(!changed());
        QCOMPARE(done(), 6);
        QVERIFY(Frm_Problem.isNull());
        if (action == "start exam" || action == "hand in" || action == "time-out") {
            // Not one mark of the paper changed; only the other writer's answer landed.
            f.bank().run("UPDATE sbsti SET zt = '' WHERE th = '12'");
            QCOMPARE(velmora::test::tableDigest(f.bankPath(), "sbsti"), marks);
        }
        if (action == "start exam") {
            QVERIFY(!mnks3 && !mnks2);
            QVERIFY(Frm_Main->isVisible());
        }
        if (action == "hand in") {
            // Back to the paper: the exam goes on and can be handed in again.
            QVERIFY(mnks3 && !mnks3->scored());
            QVERIFY(mnks4 && mnks4->isVisible());
        }
        if (action == "time-out") {
            // Time is up: no more answering, and the hand-in is tried again by
            // itself until it lands, once.
            QVERIFY(mnks3 && !mnks3->scored() && !mnks3->resultScreen());
            QVERIFY(!mnks4->isVisible());
            const qint64 program = fakeQuestionMark(f.path(), "1", "pid").toLongLong();
            QVERIFY(program > 0);
            QTRY_VERIFY_WITH_TIMEOUT(!velmora::platform::isProcessAlive(program), 10000);
            QTRY_VERIFY_WITH_TIMEOUT(changed(), 15000);
            QVERIFY(MessageBox::takeRecorded().isEmpty());
            QCOMPARE(mnks3->findChildren<Tmnksts4 *>().size(), 1);
        } else {
            // Usable afterwards: the same action now goes through (the study
            // screen is showing already, so the candidate comes back to it).
            if (action == "show study screen")
                toolbar("Img_HomePage");
            act();
            QCOMPARE(MessageBox::takeRecorded(), success);
            QVERIFY(changed());
        }
    }
    if (action != "hand in" && action != "time-out")
        QCOMPARE(velmora::test::tableDigest(f.bankPath(), "mnkc"), unrelated);
    QCOMPARE(velmora::test::integrityCheck(f.bankPath()), QStringLiteral("ok"));
}

int main(int argc, char **argv)
{
    QString role;
    QStringList arguments;
    if (velmora::test::childRole(argc, argv, &role, &arguments)) {
        if (role == "hold-lock") {
            QCoreApplication app(argc, argv);
            return holdLock(arguments.value(0), arguments.value(1).toInt(), arguments.value(2));
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        if (role == "tour")
            return tour(arguments.value(0));
        return 2;
    }
    QApplication app(argc, argv);
    TestFaultBanks test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_fault_banks.moc"
