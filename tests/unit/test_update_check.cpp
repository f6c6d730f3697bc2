// The update check without a screen: the download against a real HTTP server
// on 127.0.0.1, reading and comparing the release dates, the version text and
// the address built from it.
#include "LocalHttpServer.h"
#include "home/logic/FileDownload.h"
#include "home/logic/UpdateCheck.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using velmora::update::DownloadOptions;
using velmora::update::FileDownload;
using velmora::update::UpdateCheck;
using Outcome = velmora::update::UpdateCheck::Outcome;

// Registers Outcome with the meta-type system so it can be a QTest data column and be read back
// from signal arguments with value<Outcome>().
Q_DECLARE_METATYPE(velmora::update::UpdateCheck::Outcome)

namespace {
// A valid release file: a [File1] section with a Date and a banben key, a comment line, and
// Windows line ends.
const QByteArray kReleaseFile = "[File1]\r\nDate=2014-06-01\r\nbanben=1.0.0.1\r\n; 新版本说明\r\n";

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // QVERIFY2 here returns from writeFile only; the failure is still recorded for the running
    // test.
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(content);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file reads as the marker "<missing>", which the data rows use to
    // expect that no file exists.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Runs one download to the end; returns its result.
bool download(FileDownload &loader, const QUrl &url, const QString &file, const DownloadOptions &options)
{
    // Waits up to 30 seconds for finished; a timeout counts as a failed download. Otherwise the
    // first argument of the first emission is the result.
    QSignalSpy done(&loader, &FileDownload::finished);
    loader.DownLoadFile(url, file, options);
    if (!done.wait(30000))
        return false;
    return done.first().first().toBool();
}
} // namespace

class TestUpdateCheck : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void downloadWritesTheReplyByteForByte();
    void failedDownloadKeepsTheOldFile_data();
    void failedDownloadKeepsTheOldFile();
    void releaseFileCheck_data();
    void releaseFileCheck();
    void comparison_data();
    void comparison();
    void fileVersion_data();
    void fileVersion();
    void addressFromVersionAndUpdateIni_data();
    void addressFromVersionAndUpdateIni();
    void checkAgainstServer_data();
    void checkAgainstServer();

private:
    // One local server serves every test of this class, and each test sets the reply for its own
    // path.
    LocalHttpServer m_server;
};

void TestUpdateCheck::initTestCase()
{
    qRegisterMetaType<Outcome>();
    QVERIFY(m_server.isListening());
}

void TestUpdateCheck::downloadWritesTheReplyByteForByte()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("tmp.ini"));
    // The target already exists with other content, which the download must replace entirely.
    writeFile(target, "[File1]\nDate=2000-01-01\n");
    // Every byte value, so no text conversion can slip in unnoticed.
    QByteArray body = kReleaseFile;
    for (int i = 0; i < 256; ++i)
        body += char(i);
    m_server.setReply(QStringLiteral("/file.txt"), 200, body);
    const qsizetype before = m_server.requests().size();

    FileDownload loader;
    QVERIFY(download(loader, m_server.url(QStringLiteral("/file.txt")), target, {}));
    QCOMPARE(readFile(target), body);
    // Only tmp.ini is left. QDir::Hidden also lists dot-named files, so a hidden temporary file
    // would show up here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("tmp.ini")});

    // Exactly one request reached the server for this download.
    QCOMPARE(m_server.requests().size(), before + 1);
    const LocalHttpServer::Request request = m_server.requests().last();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.path, QByteArray("/file.txt"));
    // The request must carry exactly these accept and user-agent values and no authorization
    // header.
    QCOMPARE(request.headers.value("accept"),
             QByteArray("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));
    QCOMPARE(request.headers.value("user-agent"), QByteArray("Mozilla/3.0 (compatible; Indy Library)"));
    QVERIFY(!request.headers.contains("authorization"));
}

void TestUpdateCheck::failedDownloadKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("checkContent");

    // Each row must end in a failed download. In the last three rows the body is also judged by
    // isReleaseFile, which checkContent installs as options.accept.
    QTest::newRow("404") << "404" << false;
    QTest::newRow("500 with a body") << "500" << false;
    QTest::newRow("connection refused") << "refused" << false;
    QTest::newRow("server never answers") << "silent" << false;
    QTest::newRow("oversized, length announced") << "big-announced" << false;
    QTest::newRow("oversized, length not announced") << "big-streamed" << false;
    QTest::newRow("not http") << "file-scheme" << false;
    QTest::newRow("target folder missing") << "no-folder" << false;
    QTest::newRow("empty reply") << "empty" << true;
    QTest::newRow("binary garbage") << "garbage" << true;
    QTest::newRow("html error page with 200") << "html" << true;
}

void TestUpdateCheck::failedDownloadKeepsTheOldFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, checkContent);

    QTemporaryDir dir;
    QString target = dir.filePath(QStringLiteral("tmp.ini"));
    const QByteArray old = "[File1]\nDate=2000-01-01\n";
    writeFile(target, old);

    const QString path = QStringLiteral("/") + kind;
    LocalHttpServer::Reply reply;
    QUrl url = m_server.url(path);
    DownloadOptions options;
    options.timeoutMs = 1000; // the silent server: a short wait is enough
    if (checkContent)
        options.accept = velmora::update::isReleaseFile;

    if (kind == QLatin1String("404")) {
        reply.status = 404;
        reply.body = kReleaseFile;
    } else if (kind == QLatin1String("500")) {
        reply.status = 500;
        reply.body = kReleaseFile;
    } else if (kind == QLatin1String("refused")) {
        // closedPort gives the port the refused connection is made to.
        url = QUrl(QStringLiteral("http://127.0.0.1:%1/tmp.txt").arg(LocalHttpServer::closedPort()));
    } else if (kind == QLatin1String("silent")) {
        reply.silent = true;
    } else if (kind == QLatin1String("big-announced")) {
        // 64 KiB of padding after the release text, with the length announced in the header.
        reply.body = kReleaseFile + QByteArray(64 * 1024, 'x');
    } else if (kind == QLatin1String("big-streamed")) {
        // 1 MiB sent without a Content-Length, so the size only shows as the body streams in.
        reply.body = kReleaseFile + QByteArray(1024 * 1024, 'x');
        reply.contentLength = false;
    } else if (kind == QLatin1String("file-scheme")) {
        // A file: URL pointing at tmp.ini itself; the row expects it to be refused as not http.
        url = QUrl::fromLocalFile(dir.filePath(QStringLiteral("tmp.ini")));
    } else if (kind == QLatin1String("no-folder")) {
        reply.body = kReleaseFile;
        // The target moves into a folder that does not exist. The check below still reads the
        // original tmp.ini, which must be untouched.
        target = dir.filePath(QStringLiteral("missing/tmp.ini"));
    } else if (kind == QLatin1String("empty")) {
        reply.body.clear();
    } else if (kind == QLatin1String("garbage")) {
        QByteArray noise(4096, Qt::Uninitialized);
        // A fixed seed gives the same 4096 bytes on every run, so a failure can be repeated.
        QRandomGenerator generator(8);
        for (char &c : noise)
            c = char(generator.bounded(256));
        reply.body = noise;
    } else if (kind == QLatin1String("html")) {
        // A 200 reply that is an HTML page, not a release file.
        reply.body = "<html><body>维护中</body></html>";
    }
    m_server.setReply(path, reply);

    FileDownload loader;
    QVERIFY(!download(loader, url, target, options));
    QVERIFY(!loader.lastError().isEmpty());
    // The original path is read even when the target was changed, so the old content shows that
    // nothing was overwritten.
    QCOMPARE(readFile(dir.filePath(QStringLiteral("tmp.ini"))), old);
    // Nothing half-written lies around either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("tmp.ini")});
}

void TestUpdateCheck::releaseFileCheck_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("windows line ends") << kReleaseFile << true;
    QTest::newRow("unix line ends") << QByteArray("[File1]\nDate=2014-06-01\n") << true;
    // Section and key names match in any case, a UTF-8 byte order mark is skipped, and other
    // sections do not matter, even one with its own Date after [File1].
    QTest::newRow("names in other case") << QByteArray("[file1]\ndate=2014-06-01\n") << true;
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[File1]\r\nDate=2014-06-01\r\n") << true;
    QTest::newRow("other sections around")
        << QByteArray("[Info]\nName=x\n[File1]\nbanben=1.0\nDate=2014-06-01\n[More]\nDate=1999-01-01\n") << true;
    QTest::newRow("no date key") << QByteArray("[File1]\nbanben=1.0.0.1\n") << false;
    QTest::newRow("date in another section") << QByteArray("[File2]\nDate=2014-06-01\n") << false;
    // The Date must be in [File1] and be a real date in the form yyyy-mm-dd, with nothing after
    // it.
    QTest::newRow("impossible date") << QByteArray("[File1]\nDate=2014-13-45\n") << false;
    QTest::newRow("other date form") << QByteArray("[File1]\nDate=2014/06/01\n") << false;
    QTest::newRow("date with a tail") << QByteArray("[File1]\nDate=2014-06-01x\n") << false;
    QTest::newRow("empty") << QByteArray() << false;
    // A valid release text padded with 70000 semicolons is rejected for its size alone.
    QTest::newRow("oversized") << QByteArray("[File1]\nDate=2014-06-01\n") + QByteArray(70000, ';') << false;
}

void TestUpdateCheck::releaseFileCheck()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, accepted);
    QCOMPARE(velmora::update::isReleaseFile(body), accepted);
}

void TestUpdateCheck::comparison_data()
{
    // Content of tmp.ini and predate.ini; a null array means the file is absent.
    QTest::addColumn<QByteArray>("server");
    QTest::addColumn<QByteArray>("installed");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<Outcome>("expected");

    // A fixed today of 2024-03-01 for every row, fed to the check through setClock.
    const QDate today(2024, 3, 1);
    const auto ini = [](const char *date) { return QByteArray("[File1]\nDate=") + date + '\n'; };
    // With both files, a later server date gives NewVersion; an equal or earlier one gives
    // Current.
    QTest::newRow("later on the server") << ini("2014-06-01") << ini("2014-05-20") << today << Outcome::NewVersion;
    QTest::newRow("same date") << ini("2014-06-01") << ini("2014-06-01") << today << Outcome::Current;
    QTest::newRow("older on the server") << ini("2014-05-20") << ini("2014-06-01") << today << Outcome::Current;
    // Without tmp.ini, the install date is compared with today. 2014-05-20 is older, so
    // NewVersion; 2024-03-01 equals today, so Current.
    QTest::newRow("no tmp.ini, older install") << QByteArray() << ini("2014-05-20") << today << Outcome::NewVersion;
    QTest::newRow("no tmp.ini, install today") << QByteArray() << ini("2024-03-01") << today << Outcome::Current;
    // Without predate.ini, the server date is compared with today: the day before gives Current,
    // the day after NewVersion.
    QTest::newRow("no predate.ini, server earlier than today")
        << ini("2024-02-29") << QByteArray() << today << Outcome::Current;
    QTest::newRow("no predate.ini, server later than today")
        << ini("2024-03-02") << QByteArray() << today << Outcome::NewVersion;
    // A tmp.ini with no Date gives the same outcome as a missing one, so the older install leads
    // to NewVersion.
    QTest::newRow("no date key on the server, older install")
        << QByteArray("[File1]\nbanben=1.0.0.1\n") << ini("2014-05-20") << today << Outcome::NewVersion;
    QTest::newRow("neither file") << QByteArray() << QByteArray() << today << Outcome::Current;
    // 2014-10-01 and 2014-09-30 first differ at the sixth character, '1' against '0', so the
    // server text is later.
    QTest::newRow("compared as text: 2014-10 after 2014-09")
        << ini("2014-10-01") << ini("2014-09-30") << today << Outcome::NewVersion;
    // Upper-case section and key names are read like [File1] and Date.
    QTest::newRow("names in other case") << QByteArray("[FILE1]\nDATE=2014-06-02\n") << ini("2014-06-01") << today
                                         << Outcome::NewVersion;
}

void TestUpdateCheck::comparison()
{
    QFETCH(QByteArray, server);
    QFETCH(QByteArray, installed);
    QFETCH(QDate, today);
    QFETCH(Outcome, expected);

    QTemporaryDir dir;
    if (!server.isNull())
        writeFile(dir.filePath(QStringLiteral("tmp.ini")), server);
    if (!installed.isNull())
        writeFile(dir.filePath(QStringLiteral("predate.ini")), installed);

    UpdateCheck check;
    check.setProgramFolder(dir.path());
    check.setClock([today] { return today; });
    QCOMPARE(check.compareFiles(), expected);
}

void TestUpdateCheck::fileVersion_data()
{
    QTest::addColumn<QString>("compiled");
    QTest::addColumn<QString>("text");

    QTest::newRow("four numbers") << "1.0.0.0" << "1.0.0.0";
    QTest::newRow("leading zeros dropped") << "01.002.0.10" << "1.2.0.10";
    QTest::newRow("fewer than four") << "2.5" << "2.5.0.0";
    // An empty version gives unknown. A word, five parts or a part that is too large gives
    // 0.0.0.0.
    QTest::newRow("none compiled in") << "" << "unknown";
    QTest::newRow("not a version") << "beta" << "0.0.0.0";
    QTest::newRow("five numbers") << "1.2.3.4.5" << "0.0.0.0";
    QTest::newRow("out of range") << "1.70000.0.0" << "0.0.0.0";
}

void TestUpdateCheck::fileVersion()
{
    QFETCH(QString, compiled);
    QFETCH(QString, text);
    QCOMPARE(velmora::update::FileVersion(compiled), text);
}

void TestUpdateCheck::addressFromVersionAndUpdateIni_data()
{
    QTest::addColumn<QByteArray>("updateIni"); // null: no update.ini
    QTest::addColumn<QString>("base");

    // The built-in address is the expected base for every row where update.ini is missing or
    // unusable.
    const QString ours = velmora::update::defaultBaseAddress();
    QTest::newRow("no update.ini") << QByteArray() << ours;
    QTest::newRow("address given") << QByteArray("[Server]\nAddress=http://10.0.0.5:8080\n")
                                   << "http://10.0.0.5:8080";
    QTest::newRow("names in other case") << QByteArray("[server]\naddress=https://up.example.org/\n")
                                         << "https://up.example.org/";
    // An http or https Address with a host replaces the default. ftp, an empty host, an unreadable
    // file or a missing key all fall back to it.
    QTest::newRow("not http") << QByteArray("[Server]\nAddress=ftp://up.example.org\n") << ours;
    QTest::newRow("no host") << QByteArray("[Server]\nAddress=http://\n") << ours;
    QTest::newRow("garbage") << QByteArray("\x01\x02[Server\nAddress\n") << ours;
    QTest::newRow("key missing") << QByteArray("[Server]\nHost=up.example.org\n") << ours;
}

void TestUpdateCheck::addressFromVersionAndUpdateIni()
{
    QFETCH(QByteArray, updateIni);
    QFETCH(QString, base);

    QTemporaryDir dir;
    if (!updateIni.isNull())
        writeFile(dir.filePath(QStringLiteral("update.ini")), updateIni);
    QCOMPARE(velmora::update::baseAddress(dir.path()), base);

    QString trimmed = base;
    while (trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    // FileVersion of an empty string is unknown, which becomes the version part of the path.
    QCOMPARE(velmora::update::sChkURL(base, velmora::update::FileVersion(QString())),
             trimmed + QStringLiteral("/velnet/excel60/unknown/tmp.txt"));

    // This build carries its version; the check asks for that version's file.
    const QString version = velmora::update::FileVersion();
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(version).hasMatch(),
             qPrintable(version));
    UpdateCheck check;
    check.setProgramFolder(dir.path());
    // The check's address is the base from update.ini in the program folder, joined with this
    // build's version.
    QCOMPARE(check.address(), trimmed + QStringLiteral("/velnet/excel60/") + version + QStringLiteral("/tmp.txt"));
}

void TestUpdateCheck::checkAgainstServer_data()
{
    QTest::addColumn<bool>("manual");
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("status");        // 0: connection refused
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("oldTmp"); // null: no tmp.ini before
    QTest::addColumn<Outcome>("expected");
    QTest::addColumn<QByteArray>("tmpAfter");

    // The predate.ini written below holds 2014-05-20, so newer leads to NewVersion and same to
    // Current.
    const QByteArray newer = "[File1]\nDate=2014-06-01\n";
    const QByteArray same = "[File1]\nDate=2014-05-20\n";
    const QByteArray none;

    QTest::newRow("manual, newer on the server") << true << true << 200 << newer << same << Outcome::NewVersion << newer;
    QTest::newRow("manual, same date") << true << true << 200 << same << newer << Outcome::Current << same;
    // The online check says no, so no request is made, NoConnection is reported and the old
    // tmp.ini stays.
    QTest::newRow("manual, offline: nothing fetched") << true << false << 200 << newer << same
                                                      << Outcome::NoConnection << same;
    // After a 404, the old tmp.ini dated 2014-06-01 is kept and compared, giving NewVersion.
    QTest::newRow("manual, fetch fails: old tmp.ini decides")
        << true << true << 404 << same << newer << Outcome::NewVersion << newer;
    // The connection is refused and there is no earlier tmp.ini, so the result is NoConnection and
    // no tmp.ini is created.
    QTest::newRow("manual, fetch fails, no tmp.ini") << true << true << 0 << none << none << Outcome::NoConnection
                                                     << QByteArray("<missing>");
    // A PNG header fails the release check, so the old tmp.ini with the same date decides:
    // Current.
    QTest::newRow("manual, garbage reply: old tmp.ini decides")
        << true << true << 200 << QByteArray("\x89PNG\r\n\x1a\n") << same << Outcome::Current << same;
    QTest::newRow("automatic, newer") << false << true << 200 << newer << none << Outcome::NewVersion << newer;
    QTest::newRow("automatic, same") << false << true << 200 << same << none << Outcome::Current << same;
    // Automatic mode reports Unreachable where manual mode fell back on the old tmp.ini, which is
    // kept here.
    QTest::newRow("automatic, unreachable, old tmp.ini kept")
        << false << true << 0 << none << newer << Outcome::Unreachable << newer;
    // A 500 in automatic mode also gives Unreachable and writes no tmp.ini.
    QTest::newRow("automatic, 500") << false << true << 500 << newer << none << Outcome::Unreachable
                                    << QByteArray("<missing>");
}

void TestUpdateCheck::checkAgainstServer()
{
    QFETCH(bool, manual);
    QFETCH(bool, online);
    QFETCH(int, status);
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, oldTmp);
    QFETCH(Outcome, expected);
    QFETCH(QByteArray, tmpAfter);

    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("predate.ini")), "[File1]\nDate=2014-05-20\n");
    if (!oldTmp.isNull())
        writeFile(dir.filePath(QStringLiteral("tmp.ini")), oldTmp);
    // Status 0 points update.ini at the closed port; any other status points it at the local
    // server.
    const quint16 port = status == 0 ? LocalHttpServer::closedPort() : m_server.port();
    writeFile(dir.filePath(QStringLiteral("update.ini")),
              QStringLiteral("[Server]\nAddress=http://127.0.0.1:%1\n").arg(port).toUtf8());

    // The reply is set on the path the check builds from this build's version, the same one
    // address() yields.
    const QString path = QStringLiteral("/velnet/excel60/%1/tmp.txt").arg(velmora::update::FileVersion());
    m_server.setReply(path, status, reply);
    const qsizetype before = m_server.requests().size();

    UpdateCheck check;
    check.setProgramFolder(dir.path());
    check.setClock([] { return QDate(2024, 3, 1); });
    check.setOnlineCheck([online] { return online; });
    QSignalSpy finished(&check, &UpdateCheck::finished);
    check.start(manual ? UpdateCheck::Mode::Manual : UpdateCheck::Mode::Automatic);
    // start() returns with the check running. The result arrives only through finished, exactly
    // once, while the event loop runs.
    QVERIFY(check.isRunning());
    QCOMPARE(finished.size(), 0); // never answered from inside start()
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().value<Outcome>(), expected);
    QVERIFY(!check.isRunning());
    QCOMPARE(readFile(dir.filePath(QStringLiteral("tmp.ini"))), tmpAfter);
    // When offline or refused, the server saw no new request; otherwise its last request was for
    // the version path.
    if (!online || status == 0)
        QCOMPARE(m_server.requests().size(), before);
    else
        QCOMPARE(m_server.requests().last().path, path.toUtf8());
}

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "test_update_check.moc"
