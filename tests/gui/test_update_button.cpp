// The home screen's update check: the button's three answers, the updater
// hand-over and the upgrade picture, and the one silent automatic run, all
// against a local HTTP server and a fake updater in a temporary program folder.
#include "FixtureBank.h"
#include "LocalHttpServer.h"
#include "TestPictures.h"
#include "home/TFrm_Navigation.h"
#include "home/logic/UpdateCheck.h"
#include "ui/MessageBox.h"
#include "ui/PictureButton.h"

#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

using velmora::ui::MessageBox;
using Outcome = velmora::update::UpdateCheck::Outcome;

namespace {
// The three pictures are written in these distinct colours so testpictures::shows can tell which
// of the three files a button displays; they must stay distinct from each other.
const QColor kNormal(0, 0, 255);   // sy_rjfz_01.png, Image8 at rest
const QColor kHover(0, 255, 0);    // sy_rjfz_02.png
const QColor kUpgrade(255, 0, 0);  // shengji.png

// These are the exact texts the update check shows. manualCheck compares the first recorded text
// for equality, so a change in wording must be made here too.
const QString kNetwork = QStringLiteral("请检查网络连接!");
const QString kNewVersion = QStringLiteral("发现新版本，请立即升级!");
const QString kCurrent = QStringLiteral("已经是最新版本!");

// Builds a release file with CRLF line ends where only Date varies. For example,
// releaseFile("2014-06-01") is dated after predate.ini's 2014-05-20, and the rows expect
// kNewVersion for it.
QByteArray releaseFile(const char *date)
{
    return QByteArray("[File1]\r\nDate=") + date + "\r\nbanben=1.0.0.1\r\n";
}

// On failure, QVERIFY2 returns only from this helper. The calling test goes on running, but QtTest
// has already recorded the failure.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(content);
}
} // namespace

// init() gives each test function a fresh program folder and navigation screen. The server and
// MessageBox recording last for the whole run.
class TestUpdateButton : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void manualCheck_data();
    void manualCheck();
    void manualCheckKeepsTheWindowAlive();
    void automaticCheckRunsOnceAndSilently_data();
    void automaticCheckRunsOnceAndSilently();

private:
    void pointAt(quint16 port);
    QString serverPath() const;
    // Joined without a separator, like the other file names built from path(), so path() is taken
    // to end with one. The fake updater writes this file beside itself.
    QString startedLog() const { return m_folder->path() + QStringLiteral("app_upd.started"); }
    PictureButton *button(const char *name) const { return m_nav->findChild<PictureButton *>(QLatin1String(name)); }

    // Built once with the test object. init() only clears its replies, so the port stays the same
    // for every row.
    LocalHttpServer m_server;
    std::unique_ptr<FixtureFolder> m_folder;
    std::unique_ptr<TFrm_Navigation> m_nav;
    QString m_images;
};

void TestUpdateButton::initTestCase()
{
    // A failure in initTestCase stops every test function, which would otherwise all fail for the
    // same reason.
    QVERIFY(m_server.isListening());
    // Recording lets each test read every shown text back through takeRecorded().
    MessageBox::setRecording(true);
}

void TestUpdateButton::init()
{
    // Drains any texts left by the previous test function, so each one starts from an empty
    // record.
    MessageBox::takeRecorded();
    m_server.clearReplies();
    m_folder = std::make_unique<FixtureFolder>();
    m_folder->activate();
    m_images = testpictures::ownImagesFolder(*m_folder);
    testpictures::write(m_images, QStringLiteral("sy_rjfz_01.png"), kNormal);
    testpictures::write(m_images, QStringLiteral("sy_rjfz_02.png"), kHover);
    testpictures::write(m_images, QStringLiteral("shengji.png"), kUpgrade);
    // predate.ini holds 2014-05-20, the date the rows compare against: replies dated 2014-06-01
    // count as newer, and 2014-05-20 as current.
    writeFile(m_folder->path() + QStringLiteral("predate.ini"), releaseFile("2014-05-20"));
    // update.ini names the local server. Rows that want no listener rewrite it later with a closed
    // port.
    pointAt(m_server.port());

    // The fake updater notes that it ran, next to itself.
    const QString updater = velmora::update::updaterPath(m_folder->path());
    // The script appends a line on each run. A row that expects no start checks that the file
    // never appears, and the script needs the exec bits to run at all.
    writeFile(updater, "#!/bin/sh\necho started >> \"$(dirname \"$0\")/app_upd.started\"\n");
    QFile::setPermissions(updater, QFile::permissions(updater) | QFile::ExeOwner | QFile::ExeUser);

    m_nav = std::make_unique<TFrm_Navigation>();
    // A fixed clock and a fixed online answer keep the rows independent of the real date and
    // network. manualCheck replaces the online answer for each row.
    m_nav->updateCheck()->setClock([] { return QDate(2024, 3, 1); });
    m_nav->updateCheck()->setOnlineCheck([] { return true; });
    m_nav->show();
    // The window must be exposed before clicks and enter events reach it, and Image8 must show its
    // resting picture before any row starts.
    QVERIFY(QTest::qWaitForWindowExposed(m_nav.get()));
    QVERIFY(testpictures::shows(button("Image8"), kNormal));
}

void TestUpdateButton::cleanup()
{
    // The screen is destroyed before the folder it was set up over. Afterwards no override cursor
    // may remain, so a busy cursor left behind by a row shows up here.
    m_nav.reset();
    m_folder.reset();
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestUpdateButton::pointAt(quint16 port)
{
    writeFile(m_folder->path() + QStringLiteral("update.ini"),
              QStringLiteral("[Server]\r\nAddress=http://127.0.0.1:%1\r\n").arg(port).toUtf8());
}

QString TestUpdateButton::serverPath() const
{
    // The reply is registered under this path, so it must match the path the check requests, which
    // includes FileVersion().
    return QStringLiteral("/velnet/excel60/%1/tmp.txt").arg(velmora::update::FileVersion());
}

void TestUpdateButton::manualCheck_data()
{
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("status");        // 0: nothing listens
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("oldTmp"); // null: no tmp.ini yet
    QTest::addColumn<bool>("updaterThere");
    QTest::addColumn<bool>("pictureThere");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("updaterStarted");

    const QByteArray none;
    // When the server fails or sends something unusable, the verdict comes from the earlier
    // tmp.ini. For example, a 500 with an earlier 2014-06-01 file still reports the new version
    // and starts the updater.
    QTest::newRow("newer release") << true << 200 << releaseFile("2014-06-01") << none << true << true
                                   << QStringList{kNewVersion} << true;
    QTest::newRow("same release") << true << 200 << releaseFile("2014-05-20") << releaseFile("2014-06-01") << true
                                  << true << QStringList{kCurrent} << false;
    QTest::newRow("offline") << false << 200 << releaseFile("2014-06-01") << none << true << true
                             << QStringList{kNetwork} << false;
    QTest::newRow("server down, no earlier file") << true << 0 << none << none << true << true
                                                  << QStringList{kNetwork} << false;
    QTest::newRow("server error, earlier file is newer") << true << 500 << none << releaseFile("2014-06-01") << true
                                                         << true << QStringList{kNewVersion} << true;
    QTest::newRow("server sends garbage, earlier file is current")
        << true << 200 << QByteArray("<html>502 Bad Gateway</html>") << releaseFile("2014-05-20") << true << true
        << QStringList{kCurrent} << false;
    // Without an updater the new version is still announced, but nothing starts.
    QTest::newRow("newer, updater missing") << true << 200 << releaseFile("2014-06-01") << none << false << true
                                            << QStringList{kNewVersion} << false;
    // A missing upgrade picture adds a second text naming the file. That text is only checked to
    // contain the name, and the updater still starts.
    QTest::newRow("newer, upgrade picture missing") << true << 200 << releaseFile("2014-06-01") << none << true
                                                    << false << QStringList{kNewVersion, QStringLiteral("shengji.png")}
                                                    << true;
}

void TestUpdateButton::manualCheck()
{
    QFETCH(bool, online);
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, oldTmp);
    QFETCH(bool, updaterThere);
    QFETCH(bool, pictureThere);
    QFETCH(QStringList, messages);
    QFETCH(bool, updaterStarted);

    m_nav->updateCheck()->setOnlineCheck([online] { return online; });
    if (status == 0)
        pointAt(LocalHttpServer::closedPort());
    else
        m_server.setReply(serverPath(), status, reply);
    // A null array means no tmp.ini. An empty but non-null array would still write an empty file.
    if (!oldTmp.isNull())
        writeFile(m_folder->path() + QStringLiteral("tmp.ini"), oldTmp);
    if (!updaterThere)
        QFile::remove(velmora::update::updaterPath(m_folder->path()));
    if (!pictureThere)
        QFile::remove(m_images + QStringLiteral("/shengji.png"));

    // The spy exists before the click, so a finished signal emitted during the click is not
    // missed.
    QSignalSpy finished(m_nav->updateCheck(), &velmora::update::UpdateCheck::finished);
    QTest::mouseClick(button("Image6"), Qt::LeftButton);
    QVERIFY(finished.wait(20000));

    const QStringList shown = MessageBox::takeRecorded();
    // Sizes are compared first so that at(i) stays in range. Later texts only need to contain the
    // expected part, such as the file name.
    QCOMPARE(shown.size(), messages.size());
    QCOMPARE(shown.first(), messages.first());
    for (int i = 1; i < messages.size(); ++i)
        QVERIFY2(shown.at(i).contains(messages.at(i)), qPrintable(shown.at(i)));

    // QTRY_VERIFY polls because the updater is a separate process that may write its log after
    // finished. The negative case is checked once.
    if (updaterStarted)
        QTRY_VERIFY(QFile::exists(startedLog()));
    else
        QVERIFY(!QFile::exists(startedLog()));

    PictureButton *image8 = button("Image8");
    // The upgrade picture is expected only when a new version was reported and shengji.png exists.
    // Otherwise Image8 keeps its resting picture.
    const bool upgraded = messages.first() == kNewVersion && pictureThere;
    QVERIFY(testpictures::shows(image8, upgraded ? kUpgrade : kNormal));
    if (upgraded) {
        // The upgrade picture gives way to the button's own on the next leave.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(image8, &leave);
        QVERIFY(testpictures::shows(image8, kNormal));
    }
}

void TestUpdateButton::manualCheckKeepsTheWindowAlive()
{
    // With a silent reply and a 1000 ms timeout, the check can only end through its own timeout,
    // and then it reports kNetwork.
    LocalHttpServer::Reply silent;
    silent.silent = true;
    m_server.setReply(serverPath(), silent);
    m_nav->updateCheck()->setTimeout(1000);
    // Requests are counted from here, so the comparison at the end shows that the second click
    // added none.
    const qsizetype before = m_server.requests().size();

    QSignalSpy finished(m_nav->updateCheck(), &velmora::update::UpdateCheck::finished);
    QSignalSpy asked(&m_server, &LocalHttpServer::requestReceived);
    QTest::mouseClick(button("Image6"), Qt::LeftButton);
    // The busy cursor is already set when the click returns, before the server has been reached.
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);

    // The server hears the request while the window keeps running its events.
    QVERIFY(asked.wait(10000));
    // The request is still open, so finished must not have fired yet.
    QVERIFY(finished.isEmpty());
    // Image8 still switches to its hover picture, which shows that the window handles events
    // during the check.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(button("Image8"), &enter);
    QVERIFY(testpictures::shows(button("Image8"), kHover));
    // A second press meanwhile starts nothing new.
    QTest::mouseClick(button("Image6"), Qt::LeftButton);

    QVERIFY(finished.wait(20000));
    // Two clicks must produce exactly one request and one finished signal.
    QCOMPARE(m_server.requests().size(), before + 1);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(MessageBox::takeRecorded(), QStringList{kNetwork});
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestUpdateButton::automaticCheckRunsOnceAndSilently_data()
{
    QTest::addColumn<int>("status"); // 0: nothing listens
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("newer release") << 200 << releaseFile("2014-06-01") << QStringList{kNewVersion};
    // Only a newer release shows a text. The same release, no server and a server error all stay
    // silent.
    QTest::newRow("same release") << 200 << releaseFile("2014-05-20") << QStringList{};
    QTest::newRow("server down") << 0 << QByteArray() << QStringList{};
    QTest::newRow("server error") << 503 << QByteArray("busy") << QStringList{};
}

void TestUpdateButton::automaticCheckRunsOnceAndSilently()
{
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, messages);

    // A fresh screen: armed before it is first shown, as the program does.
    m_nav.reset();
    m_nav = std::make_unique<TFrm_Navigation>();
    m_nav->updateCheck()->setClock([] { return QDate(2024, 3, 1); });
    // Offline as far as the system knows: the automatic check tries anyway.
    m_nav->updateCheck()->setOnlineCheck([] { return false; });
    if (status == 0)
        pointAt(LocalHttpServer::closedPort());
    else
        m_server.setReply(serverPath(), status, reply);
    const qsizetype before = m_server.requests().size();

    // armAutomaticCheck does not start Timer1 by itself. The timer starts when the screen is
    // shown, so the spy is set up before show().
    QVERIFY(!m_nav->Timer1->isActive());
    m_nav->armAutomaticCheck();
    QVERIFY(!m_nav->Timer1->isActive());
    QSignalSpy finished(m_nav->updateCheck(), &velmora::update::UpdateCheck::finished);
    m_nav->show();
    QVERIFY(m_nav->Timer1->isActive());
    QVERIFY(finished.wait(20000));

    QCOMPARE(MessageBox::takeRecorded(), messages);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QVERIFY(!QFile::exists(startedLog())); // the automatic check starts no updater
    QVERIFY(testpictures::shows(button("Image8"), kNormal));
    // With a closed port the request never reaches the test server, hence no added request for
    // status 0.
    QCOMPARE(m_server.requests().size(), before + (status == 0 ? 0 : 1));

    // Once only: showing the screen again does not run it again.
    m_nav->hide();
    m_nav->show();
    // After the hide and show, Timer1 stays idle and no check is running, which shows the check
    // ran only once.
    QVERIFY(!m_nav->Timer1->isActive());
    QVERIFY(!m_nav->updateCheck()->isRunning());
}

QTEST_MAIN(TestUpdateButton)
#include "test_update_button.moc"
