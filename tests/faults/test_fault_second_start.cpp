// A second start while the first copy is in a mock exam. The first copy is
// this process: it holds the single-instance token, as the program does at
// its start, and runs the real screens into a mock exam with the sample
// question program embedded. The second is the staged program itself,
// started from the same program folder. It must end at once and silently,
// and the exam must go on exactly as it was.
#include "BankChecks.h"
#include "DemoFolder.h"

#include "app/FormSet.h"
#include "app/logic/ProgramFolder.h"
#include "data/Bank.h"
#include "exam/Tmnks2.h"
#include "exam/Tmnks3.h"
#include "exam/Tmnks4.h"
#include "exam/TmnksLogin.h"
#include "exam/Tmnksts4.h"
#include "home/TFrm_Navigation.h"
#include "platform/Platform.h"
#include "study/TFrm_Main.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using velmora::ui::MessageBox;
namespace platform = velmora::platform;

namespace {

QByteArray bankDigest(const QString &bank)
{
    QByteArray all;
    for (const char *table : {"sbsti", "sbslist", "mnkc", "jl", "jl1", "srf"})
        all += velmora::test::tableDigest(bank, QString::fromLatin1(table));
    return all;
}

// The lock lives in the session's runtime folder; this run has its own, so
// that other programs on the machine neither block it nor see it.
QTemporaryDir &runtimeFolder()
{
    static QTemporaryDir dir;
    return dir;
}

} // namespace

class TestFaultSecondStart : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void secondStartDuringAnExam();

private:
    QTemporaryDir m_dir;
    QString m_folder;
};

void TestFaultSecondStart::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X display (run under xvfb-run)");
    QVERIFY(QFile::exists(QStringLiteral(VELMORA_STAGE_DIR "/velmora")));
    // This process is the first copy.
    QVERIFY(platform::isOneInstance());

    m_folder = m_dir.filePath(QStringLiteral("program"));
    const QString error = velmora::test::buildDemoFolder(m_folder, 40, true);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(QFile::copy(QStringLiteral(VELMORA_STAGE_DIR "/velmora"), m_folder + QStringLiteral("/velmora")));
    QFile::link(QStringLiteral(VELMORA_STAGE_DIR "/images"), m_folder + QStringLiteral("/images"));
    // Nobody answers the automatic update check, quietly.
    QFile ini(m_folder + QStringLiteral("/update.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Server]\nAddress=http://127.0.0.1:9\n");
    ini.close();

    velmora::setProgramFolder(m_folder);
    MessageBox::setRecording(true);
    Tmnks2::setTiming(1, 1, 1);
    velmora::createFormSet();
}

void TestFaultSecondStart::cleanupTestCase()
{
    if (Frm_Main)
        velmora::destroyFormSet();
    MessageBox::setRecording(false);
}

void TestFaultSecondStart::secondStartDuringAnExam()
{
    Frm_Navigation->show();
    Frm_Navigation->Img_mnkcClick();
    Frm_Main->findChild<QPushButton *>(QStringLiteral("W7SpeedButton5"))->click();
    QVERIFY(mnksLogin);
    mnksLogin->Image2Click();
    QTRY_VERIFY_WITH_TIMEOUT(mnks3 && mnks3->isVisible() && mnks4, 30000);
    Tmnks3 *exam = mnks3;
    // The sample question program comes on screen.
    QWidget *container = nullptr;
    QTRY_VERIFY2_WITH_TIMEOUT((container = exam->questionPanel()->findChild<QWidget *>(QStringLiteral("QuestionWindow")))
                                  && container->isVisible(),
                              qPrintable(MessageBox::takeRecorded().join('\n')), 30000);
    const QString bank = velmora::data::Bank::pathIn(m_folder);
    const QString handle = [&] {
        velmora::data::Bank b(bank);
        b.open();
        return b.scalar(QStringLiteral("SELECT jc FROM sbsti WHERE th = ?"), {QString::number(exam->js)}).toString();
    }();
    QVERIFY(!handle.isEmpty());
    const int question = exam->js;
    const QString caption = mnks4->findChild<QLabel *>(QStringLiteral("Label4"))->text();
    const QByteArray before = bankDigest(bank);
    QVERIFY(MessageBox::takeRecorded().isEmpty());

    for (int attempt = 0; attempt < 3; ++attempt) {
        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder().path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        second.setProcessEnvironment(environment);
        second.setWorkingDirectory(m_folder);
        second.start(m_folder + QStringLiteral("/velmora"), {});
        QVERIFY(second.waitForStarted(10000));
        // The exam's own events run meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 10000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(second.readAllStandardOutput(), QByteArray());
        QCOMPARE(second.readAllStandardError(), QByteArray());
    }

    // The exam goes on untouched: the same question, its program, its marks.
    QCOMPARE(bankDigest(bank), before);
    QVERIFY(mnks3 == exam && exam->isVisible());
    QCOMPARE(exam->js, question);
    QVERIFY(container->isVisible());
    QVERIFY(platform::windowExists(handle.toULongLong()));
    QVERIFY(mnks4 && mnks4->isVisible());
    QCOMPARE(mnks4->findChild<QLabel *>(QStringLiteral("Label4"))->text(), caption);
    QVERIFY(!exam->scored());
    QVERIFY(MessageBox::takeRecorded().isEmpty());

    // And still ends as an exam does.
    exam->timeUp();
    QVERIFY(exam->resultScreen());
    exam->resultScreen()->RzBitBtn3Click();
    QTRY_VERIFY_WITH_TIMEOUT(!mnks2 && !mnks3, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!platform::windowExists(handle.toULongLong()), 10000);
}

int main(int argc, char **argv)
{
    qputenv("XDG_RUNTIME_DIR", runtimeFolder().path().toLocal8Bit());
    QApplication app(argc, argv);
    TestFaultSecondStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_fault_second_start.moc"
