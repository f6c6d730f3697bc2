// The shell killed (SIGKILL) in the middle of a change of many rows on a
// 200,000-question bank: a chapter reset, the emptying of every handle, the
// assembly of a paper and its scoring. The shell here is the real form set
// in a child process, driven to the change and killed at random moments
// while it runs. Afterwards the bank must be sound and hold the state from
// before the change or from after it, never a mix.
#include "BankChecks.h"
#include "ChildProcess.h"
#include "DemoFolder.h"

#include "app/FormSet.h"
#include "app/logic/ProgramFolder.h"
#include "data/Bank.h"
#include "data/ExamData.h"
#include "exam/Tmnks3.h"
#include "home/TFrm_Navigation.h"
#include "study/TFrm_Main.h"

#include <QApplication>
#include <QCryptographicHash>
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

namespace {

constexpr int kBankSize = 200000;
constexpr int kBigChapter = 100000; // questions moved into the first chapter
constexpr int kKillPoints = 5;
constexpr int kPaper = 3;           // the fixed paper assembled and scored
const QString kDone = QStringLiteral("已完成");

// The columns each change touches; the digest covers them on every row.
QString columnsOf(const QString &op)
{
    if (op == QLatin1String("relearn"))
        return QStringLiteral("list, zt, dycs");
    if (op == QLatin1String("clear-handles"))
        return QStringLiteral("jc");
    return QStringLiteral("xz, dqwz, ks, bs, jc, fw");
}

QByteArray digest(velmora::data::Bank &bank, const QString &op)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QVariantList &row : bank.rows(QStringLiteral("SELECT id, %1 FROM sbsti ORDER BY id").arg(columnsOf(op)))) {
        for (const QVariant &v : row)
            hash.addData(v.isNull() ? QByteArray("\x01") : "\x02" + v.toString().toUtf8());
    }
    return hash.result().toHex();
}

QByteArray digestOf(const QString &bankPath, const QString &op)
{
    try {
        velmora::data::Bank bank(bankPath);
        bank.open();
        return digest(bank, op);
    } catch (const velmora::data::DbError &e) {
        return "error: " + e.message().toUtf8();
    }
}

// One value that flips when the change commits: polled while a whole run
// goes, it tells when the change lands.
QString probe(velmora::data::Bank &bank, const QString &op)
{
    if (op == QLatin1String("relearn"))
        return bank.scalar(QStringLiteral("SELECT zt FROM sbsti WHERE id = 1")).toString();
    if (op == QLatin1String("clear-handles"))
        return bank.scalar(QStringLiteral("SELECT jc FROM sbsti WHERE id = 1")).toString();
    if (op == QLatin1String("assemble"))
        return bank.scalar(QStringLiteral("SELECT count(*) FROM sbsti WHERE xz = '1' AND gdks = '5'")).toString();
    return bank.scalar(QStringLiteral("SELECT ksscore FROM mnkc WHERE mnkcsort = ?"), {QString::number(kPaper)})
        .toString();
}

QString paperScore(const QString &bankPath)
{
    velmora::data::Bank bank(bankPath);
    bank.open();
    return bank.scalar(QStringLiteral("SELECT ksscore FROM mnkc WHERE mnkcsort = ?"), {QString::number(kPaper)})
        .toString();
}

// ---------------------------------------------------------------- the child

// Brings the real shell to the change, says "begin" with the digest of the
// rows it is about to change, makes the change, says "done".
int crashChild(const QString &folder, const QString &op, bool withDigest)
{
    using velmora::test::childSay;
    velmora::test::childReportMessages();
    velmora::setProgramFolder(folder);
    velmora::createFormSet();
    Frm_Navigation->show();
    const QString bankPath = velmora::data::Bank::pathIn(folder);
    velmora::data::Bank mine(bankPath);
    mine.open();
    const auto sayBefore = [&] {
        if (withDigest)
            childSay(QStringLiteral("before\t") + QString::fromLatin1(digest(mine, op)));
    };

    if (op == QLatin1String("relearn")) {
        Frm_Navigation->Img_ChapterClick();
        sayBefore();
        childSay(QStringLiteral("begin"));
        Frm_Main->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    } else if (op == QLatin1String("clear-handles")) {
        sayBefore();
        childSay(QStringLiteral("begin"));
        Frm_Navigation->Img_ChapterClick();
    } else if (op == QLatin1String("assemble")) {
        Frm_Navigation->Img_mnkcClick();
        Frm_Main->mnks_Flag = kPaper;
        auto *exam = new Tmnks3(kPaper);
        sayBefore();
        childSay(QStringLiteral("begin"));
        exam->FormCreate();
    } else if (op == QLatin1String("score")) {
        Frm_Navigation->Img_mnkcClick();
        Frm_Main->mnks_Flag = kPaper;
        auto *exam = new Tmnks3(kPaper);
        if (!exam->FormCreate())
            return 3;
        exam->show();
        // The question programs answer every other question of the paper.
        mine.run(QStringLiteral("UPDATE sbsti SET ks = '1' WHERE xz = '1' AND id % 20 = 3"));
        sayBefore();
        childSay(QStringLiteral("begin"));
        exam->timeUp();
    } else {
        return 2;
    }
    childSay(QStringLiteral("done"));
    // Linger like a running shell: only the kill ends a timed run.
    QTest::qWait(200);
    return 0;
}

QString lineValue(const QStringList &lines, const QString &key)
{
    for (const QString &line : lines) {
        if (line.startsWith(key + QLatin1Char('\t')))
            return line.section(QLatin1Char('\t'), 1);
    }
    return {};
}

} // namespace

class TestFaultCrashes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void killedInTheMiddle_data();
    void killedInTheMiddle();

private:
    // A fresh copy of the prepared 200,000-question program folder.
    QString freshFolder(const QString &name, const QString &op);

    QTemporaryDir m_dir;
    QString m_base;
    QString m_handles;
    quint32 m_seed = 0;
};

void TestFaultCrashes::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_base = m_dir.filePath(QStringLiteral("base"));
    QElapsedTimer built;
    built.start();
    const QString error = velmora::test::buildDemoFolder(m_base, kBankSize, false);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // A candidate's history: a big first chapter done, handles left by the
    // question programs, an earlier exam on paper 5 with answers and flags.
    velmora::data::Bank bank(velmora::data::Bank::pathIn(m_base));
    bank.open();
    bank.transaction([&] {
        const QString first = bank.scalar(QStringLiteral("SELECT list FROM sbslist ORDER BY id LIMIT 1")).toString();
        bank.run(QStringLiteral("UPDATE sbsti SET list = ?, zt = ?, dycs = '3' WHERE id <= ?"),
                  {first, kDone, kBigChapter});
        bank.run(QStringLiteral("UPDATE sbsti SET dqwz = '0'"));
        bank.run(QStringLiteral("UPDATE sbsti SET xz = '1', fw = '1' WHERE gdks = '5'"));
        bank.run(QStringLiteral("UPDATE sbsti SET ks = '1' WHERE gdks = '5' AND id % 3 = 0"));
        bank.run(QStringLiteral("UPDATE sbsti SET bs = '(已标识)' WHERE gdks = '5' AND id % 7 = 0"));
        bank.run(QStringLiteral("UPDATE mnkc SET ksdate = '2013-01-01 08:00:00', ksscore = '87.5' WHERE mnkcsort = ?"),
                  {QString::number(kPaper)});
    });
    bank.close();
    // Handles left on every row, for the change that empties them (the other
    // changes would empty them first, when the study screen shows).
    m_handles = m_dir.filePath(QStringLiteral("handles"));
    QVERIFY(QDir().mkpath(m_handles + QStringLiteral("/data")));
    QVERIFY(QFile::copy(velmora::data::Bank::pathIn(m_base), velmora::data::Bank::pathIn(m_handles)));
    velmora::data::Bank handles(velmora::data::Bank::pathIn(m_handles));
    handles.open();
    handles.run(QStringLiteral("UPDATE sbsti SET jc = '4194305'"));
    handles.close();
    qInfo("200,000-question bank built and prepared in %lld ms", built.elapsed());

    m_seed = qEnvironmentVariableIsSet("VELMORA_FAULT_SEED") ? quint32(qEnvironmentVariableIntValue("VELMORA_FAULT_SEED"))
                                                             : QRandomGenerator::global()->generate();
    qInfo("kill points from seed %u (VELMORA_FAULT_SEED repeats them)", m_seed);
}

QString TestFaultCrashes::freshFolder(const QString &name, const QString &op)
{
    const QString folder = m_dir.filePath(name);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder + QStringLiteral("/data"));
    const QString bank = velmora::data::Bank::pathIn(folder);
    const QString &from = op == QLatin1String("clear-handles") ? m_handles : m_base;
    if (!QFile::copy(velmora::data::Bank::pathIn(from), bank))
        return {};
    QFile::link(QStringLiteral(VELMORA_STAGE_DIR "/images"), folder + QStringLiteral("/images"));
    return folder;
}

void TestFaultCrashes::killedInTheMiddle_data()
{
    QTest::addColumn<QString>("op");
    QTest::newRow("chapter reset of 100,000 questions") << "relearn";
    QTest::newRow("emptying every jc") << "clear-handles";
    QTest::newRow("paper assembly") << "assemble";
    QTest::newRow("scoring") << "score";
}

void TestFaultCrashes::killedInTheMiddle()
{
    QFETCH(QString, op);
    QRandomGenerator random(m_seed ^ qHash(op));

    // A run to the end: when the change lands, and the state after it.
    const QString calibration = freshFolder(op + QStringLiteral("-whole"), op);
    QVERIFY(!calibration.isEmpty());
    Child whole("crash", {calibration, op, "digest"});
    QVERIFY(whole.start());
    if (!whole.waitForLine("begin", 60000))
        QFAIL(qPrintable(whole.finish(1000).describe()));
    QElapsedTimer timer;
    timer.start();
    qint64 landed = -1;
    {
        velmora::data::Bank watch(velmora::data::Bank::pathIn(calibration));
        watch.open();
        const QString first = probe(watch, op);
        while (landed < 0 && timer.elapsed() < 60000) {
            if (probe(watch, op) != first)
                landed = timer.elapsed();
            else if (whole.process().waitForFinished(2))
                break;
        }
    }
    QVERIFY2(landed >= 0, "the change never landed");
    const ChildResult ran = whole.finish(30000);
    QVERIFY2(ran.finished && ran.exitCode == 0, qPrintable(ran.describe()));
    QVERIFY2(ran.lines.filter(QRegularExpression(QStringLiteral("^msg\terror"))).isEmpty(), qPrintable(ran.describe()));
    QVERIFY(ran.lines.contains(QStringLiteral("done")));
    QCOMPARE(velmora::test::integrityCheck(velmora::data::Bank::pathIn(calibration)), QStringLiteral("ok"));
    const QByteArray before = lineValue(ran.lines, QStringLiteral("before")).toLatin1();
    const QByteArray after = digestOf(velmora::data::Bank::pathIn(calibration), op);
    QVERIFY(!before.isEmpty());
    QVERIFY2(before != after, "the change changed nothing");
    QString scoreAfter;
    if (op == QLatin1String("score"))
        scoreAfter = paperScore(velmora::data::Bank::pathIn(calibration));
    const qint64 span = qMax<qint64>(landed, 2);
    qInfo("%s lands about %lld ms after it begins", qPrintable(op), span);

    int sawBefore = 0;
    int sawAfter = 0;
    for (int k = 0; k < kKillPoints; ++k) {
        // Spread over the change, the last one a little after it landed.
        const qint64 killAt = qint64((k + random.generateDouble()) * span * 1.2 / kKillPoints);
        const QString folder = freshFolder(op + QStringLiteral("-kill"), op);
        QVERIFY(!folder.isEmpty());
        const QString bank = velmora::data::Bank::pathIn(folder);
        Child child("crash", {folder, op});
        QVERIFY(child.start());
        if (!child.waitForLine("begin", 60000))
            QFAIL(qPrintable(child.finish(1000).describe()));
        QThread::usleep(killAt * 1000);
        const ChildResult killed = child.kill();
        QVERIFY2(killed.lines.filter(QRegularExpression(QStringLiteral("^msg\terror"))).isEmpty(),
                 qPrintable(killed.describe()));

        QCOMPARE(velmora::test::integrityCheck(bank), QStringLiteral("ok"));
        const QByteArray now = digestOf(bank, op);
        QVERIFY2(now == before || now == after,
                 qPrintable(QStringLiteral("kill at %1 ms left a mix").arg(killAt)));
        (now == before ? sawBefore : sawAfter)++;
        if (op == QLatin1String("score")) {
            // The stored score goes with the marks: both from before, or both from after.
            QCOMPARE(paperScore(bank), now == before ? QStringLiteral("87.5") : scoreAfter);
        }
        qInfo("kill at %lld ms of ~%lld: %s", killAt, span, now == before ? "before" : "after");
    }
    qInfo("%s: %d kills left the state before, %d the state after", qPrintable(op), sawBefore, sawAfter);
}

int main(int argc, char **argv)
{
    QString role;
    QStringList arguments;
    if (velmora::test::childRole(argc, argv, &role, &arguments)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        if (role == QLatin1String("crash"))
            return crashChild(arguments.value(0), arguments.value(1), arguments.value(2) == QLatin1String("digest"));
        return 2;
    }
    QApplication app(argc, argv);
    TestFaultCrashes test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_fault_crashes.moc"
