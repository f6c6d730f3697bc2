// Bad input thrown at the real screens: search texts that mean something to
// SQL or to LIKE, huge, with control characters and emoji; login fields of
// 10,000 characters and of emoji; update-server replies that are empty,
// binary or huge. Each answer is literal or a clear message, and the bank
// and the shell's files stay as they were.
#include "BankChecks.h"
#include "Controls.h"
#include "FixtureBank.h"
#include "LocalHttpServer.h"

#include "app/FormSet.h"
#include "exam/Tmnks2.h"
#include "exam/Tmnks3.h"
#include "exam/TmnksLogin.h"
#include "exam/Tmnksts4.h"
#include "home/TFrm_Navigation.h"
#include "home/logic/UpdateCheck.h"
#include "study/QuestionListView.h"
#include "study/TExamRoom.h"
#include "study/TFrm_Main.h"
#include "ui/MessageBox.h"
#include "ui/PictureButton.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

using velmora::ui::MessageBox;

namespace {

// The exact texts the screens must show; the tests compare them with what MessageBox records, so a
// change of even one character fails a row.
const QString kWrongLength = QStringLiteral("身份证号位数不对！");
const QString kNeedSeat = QStringLiteral("请填写座位号");
const QString kNeedId = QStringLiteral("请填写身份证号");
const QString kEmptySearch = QStringLiteral("请输入查询内容！");

// One character of ten thousand UTF-16 units, used as the whole text of question 8 and as search
// and login input.
const QString kEmoji = QStringLiteral("😀");     // two UTF-16 units
const QString kLong = QString(10000, QChar(u'中'));

// Question texts that hold what the searches look for, literally.
const QList<QPair<QString, QString>> kTexts{
    {"1", QStringLiteral("it's 50% done")},
    {"2", QStringLiteral("a_b 的格式")},
    {"3", QStringLiteral("路径 C:\\data\\book.xls")},
    {"4", QStringLiteral("引号 \"双引号\" 和 '单引号'")},
    {"5", QStringLiteral("'; drop table sbsti; --")},
    {"6", QStringLiteral("控制\x01字符")},
    {"7", QStringLiteral("表情") + kEmoji + QStringLiteral("符号")},
    {"8", kLong},
    {"9", QStringLiteral("100%% 与 __ 与 \\%")},
    {"10", QStringLiteral("aXb 的格式")},
    {"11", QStringLiteral("itXs 50 done")},
    {"12", QStringLiteral("SUM 求和")},
};

// Reads column 0 of every row of the model behind ListView1, in order, so a comparison also
// catches a changed order of questions.
QStringList numbersShown()
{
    const QAbstractItemModel *model = control<QuestionListView>(Frm_Main, "ListView1")->model();
    QStringList numbers;
    for (int r = 0; r < model->rowCount(); ++r)
        numbers << model->index(r, 0).data().toString();
    return numbers;
}

// Every table, row by row: equal digests, nothing changed.
QByteArray bankDigest(const QString &bank)
{
    // The schema table sqlite_master is included, so a dropped or added table changes the result
    // as well as a changed row.
    QByteArray all;
    for (const char *table : {"sqlite_master", "sbsti", "sbslist", "mnkc", "jl", "jl1", "srf"})
        all += velmora::test::tableDigest(bank, QString::fromLatin1(table));
    return all;
}

// An unreadable or missing file gives an empty array.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncate replaces earlier content; if the file cannot be opened, nothing is written and nothing
// is reported.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

// A release file with CRLF lines and a Date key; the test stores an early date as the current
// release.
QByteArray releaseFile(const char *date)
{
    return QByteArray("[File1]\r\nDate=") + date + "\r\nbanben=1.0.0.1\r\n";
}

} // namespace

class TestFaultInput : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void searchIsLiteral_data();
    void searchIsLiteral();
    void loginFields_data();
    void loginFields();
    void updateReplies_data();
    void updateReplies();

private:
    // Rebuilt for each data row in init and released in cleanup, so no row sees another row's
    // bank.
    std::unique_ptr<FixtureFolder> m_folder;
};

// Questions alternate between the chapters by index: "1" goes to the first chapter, "2" to the
// second, and so on. Recording is turned on before the form set is made, so any message box shown
// during creation is caught.
void TestFaultInput::init()
{
    m_folder = std::make_unique<FixtureFolder>();
    m_folder->addChapter(QStringLiteral("第一章"));
    m_folder->addChapter(QStringLiteral("第二章"));
    int i = 0;
    for (const auto &[th, ti] : kTexts)
        m_folder->addQuestion(th, ti, i++ % 2 ? QStringLiteral("第二章") : QStringLiteral("第一章"), {{"gdks", "1"}});
    m_folder->addPaperRow(QStringLiteral("1"));
    m_folder->activate();
    MessageBox::setRecording(true);
    velmora::createFormSet();
    QVERIFY(MessageBox::takeRecorded().isEmpty());
}

// The form set is destroyed before the fixture folder is released, the reverse of init.
void TestFaultInput::cleanup()
{
    velmora::destroyFormSet();
    MessageBox::setRecording(false);
    m_folder.reset();
}

void TestFaultInput::searchIsLiteral_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found"); // null list: "请输入查询内容！"

    // Each expected list is the questions whose text holds the search text literally. "%" finds
    // only 1 and 9, where a bare LIKE wildcard would match all twelve. "a_b" finds 2 but not 10
    // ("aXb"). "50%" finds 1 but not 11 ("itXs 50 done").
    QTest::newRow("apostrophe") << "'" << QStringList{"1", "4", "5"};
    QTest::newRow("double quote") << "\"" << QStringList{"4"};
    QTest::newRow("percent") << "%" << QStringList{"1", "9"};
    QTest::newRow("percent sign in text") << "50%" << QStringList{"1"};
    QTest::newRow("underscore") << "_" << QStringList{"2", "9"};
    QTest::newRow("underscore in text") << "a_b" << QStringList{"2"};
    QTest::newRow("two percent signs") << "%%" << QStringList{"9"};
    QTest::newRow("backslash") << "\\" << QStringList{"3", "9"};
    QTest::newRow("backslash and percent") << "\\%" << QStringList{"9"};
    QTest::newRow("path") << "C:\\data\\" << QStringList{"3"};
    QTest::newRow("SQL") << "'; drop table sbsti; --" << QStringList{"5"};
    // Matches nothing; the digest check afterwards shows that no row was deleted either.
    QTest::newRow("SQL, not in any text") << "x'; DELETE FROM sbsti; --" << QStringList{};
    QTest::newRow("quotes") << QStringLiteral("\"双引号\" 和 '单") << QStringList{"4"};
    QTest::newRow("control character") << QStringLiteral("控制\x01字") << QStringList{"6"};
    QTest::newRow("control character alone") << "\x01" << QStringList{"6"};
    QTest::newRow("emoji") << kEmoji << QStringList{"7"};
    QTest::newRow("emoji in text") << QStringLiteral("情") + kEmoji + QStringLiteral("符") << QStringList{"7"};
    QTest::newRow("10,000 characters") << kLong << QStringList{"8"};
    // No question text is longer than kLong, so one more character finds nothing.
    QTest::newRow("10,000 characters, one more") << kLong + QStringLiteral("中") << QStringList{};
    QTest::newRow("10,000 percent signs") << QString(10000, QChar(u'%')) << QStringList{};
    QTest::newRow("10,000 backslashes") << QString(10000, QChar(u'\\')) << QStringList{};
    QTest::newRow("5,000 emoji") << kEmoji.repeated(5000) << QStringList{};
    // QLineEdit's default maxLength is 32767, so this is the longest text the box accepts whole.
    QTest::newRow("as long as the box takes") << QString(32767, QChar(u'中')) << QStringList{};
    // Only whitespace: after trimming it takes the empty-search branch, where the found list is
    // not used.
    QTest::newRow("blanks and tabs only") << " \t  " << QStringList();
}

// Opens the chapter screen, notes its list, runs the search from W7SpeedButton4, then checks the
// messages, the list, the unchanged bank and a return to the chapter list.
void TestFaultInput::searchIsLiteral()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    const QByteArray before = bankDigest(m_folder->bankPath());
    Frm_Navigation->show();
    Frm_Navigation->Img_ChapterClick();
    const QStringList chapterList = numbersShown();

    auto *box = control<QLineEdit>(Frm_Main, "edtSelectContent");
    box->setText(text);
    QCOMPARE(box->text(), text);   // the box took all of it
    control<QPushButton>(Frm_Main, "W7SpeedButton4")->click();

    if (text.trimmed().isEmpty()) {
        QCOMPARE(MessageBox::takeRecorded(), QStringList{kEmptySearch});
        QCOMPARE(numbersShown(), chapterList);
    } else {
        const QStringList messages = MessageBox::takeRecorded();
        // Failure output is cut to 500 characters, since a message may echo a 32767-character
        // search.
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n').left(500)));
        QCOMPARE(numbersShown(), found);
    }
    // A search reads; the bank is exactly as it was, and the screen goes on.
    QCOMPARE(bankDigest(m_folder->bankPath()), before);
    // Choosing a chapter again must bring back the list from before the search, which shows the
    // screen still works.
    Frm_Main->ListBox1Click();
    QCOMPARE(numbersShown(), chapterList);
}

// The ID length is counted in UTF-16 units: 9 emoji are 18 units and pass, 16 digits plus an emoji
// are 18 and pass, 17 digits plus an emoji are 19 and fail. A seat of blanks and a tab gets the
// seat message even with a wrong ID, and 10,000 blanks get the missing-ID message rather than the
// length one. 18 control characters pass, so only the length is checked.
void TestFaultInput::loginFields_data()
{
    QTest::addColumn<QString>("seat");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("message"); // empty: the login passes

    const QString id18 = QStringLiteral("110105198001010018");
    QTest::newRow("seat of 10,000 characters") << kLong << id18 << "";
    QTest::newRow("ID of 10,000 characters") << "28" << kLong << kWrongLength;
    QTest::newRow("both of 10,000 characters") << kLong << kLong << kWrongLength;
    QTest::newRow("ID of 9 emoji: 18 UTF-16 units") << "28" << kEmoji.repeated(9) << "";
    QTest::newRow("ID of 18 emoji: 36 units") << "28" << kEmoji.repeated(18) << kWrongLength;
    QTest::newRow("ID of 16 digits and an emoji") << "28" << id18.left(16) + kEmoji << "";
    QTest::newRow("ID of 17 digits and an emoji") << "28" << id18.left(17) + kEmoji << kWrongLength;
    QTest::newRow("seat of emoji, short ID") << kEmoji << id18.left(17) << kWrongLength;
    QTest::newRow("seat of blanks and a tab, ID of 10,000") << " \t " << kLong << kNeedSeat;
    QTest::newRow("ID of blanks only, 10,000 long") << "28" << QString(10000, QChar(u' ')) << kNeedId;
    QTest::newRow("ID of 18 control characters") << "28" << QString(18, QChar(u'\x01')) << "";
    QTest::newRow("SQL in both") << "'; drop table sbsti; --" << "'; drop table sbsti;--" << kWrongLength;
}

void TestFaultInput::loginFields()
{
    QFETCH(QString, seat);
    QFETCH(QString, id);
    QFETCH(QString, message);
    Tmnks2::setTiming(1, 1, 1);
    Frm_Navigation->show();
    Frm_Navigation->Img_mnkcClick();
    control<QPushButton>(Frm_Main, "W7SpeedButton5")->click();
    // The login screen is reached through the global mnksLogin.
    QVERIFY(mnksLogin);
    TmnksLogin *login = mnksLogin;
    auto *edit1 = control<QLineEdit>(login, "Edit1");
    auto *edit2 = control<QLineEdit>(login, "Edit2");
    edit1->setText(seat);
    edit2->setText(id);
    QCOMPARE(edit1->text(), seat);
    QCOMPARE(edit2->text(), id);
    // Submits the login.
    login->Image2Click();

    // On a rejected login, the login screen stays, no transfer screen (mnks2) is made, the fields
    // keep their text, and closing it must clear mnksLogin within 5 s.
    if (!message.isEmpty()) {
        QCOMPARE(MessageBox::takeRecorded(), QStringList{message});
        QVERIFY(login->isVisible());
        QVERIFY(!mnks2);
        // What was typed stays, all of it.
        QCOMPARE(edit1->text(), seat);
        QCOMPARE(edit2->text(), id);
        login->Image3Click();
        QTRY_VERIFY_WITH_TIMEOUT(!mnksLogin, 5000);
        return;
    }
    QVERIFY(MessageBox::takeRecorded().isEmpty());
    QVERIFY(mnks2);
    // The transfer screen shows exactly what was typed, in its fixed places.
    QCOMPARE(control<QLabel>(mnks2, "Label5")->text(), seat);
    QCOMPARE(control<QLabel>(mnks2, "Label4")->text(), id);
    // The fixed sizes show that a 10,000-character text does not stretch the labels.
    QCOMPARE(control<QLabel>(mnks2, "Label5")->size(), QSize(76, 28));
    QCOMPARE(control<QLabel>(mnks2, "Label4")->size(), QSize(332, 28));
    // And the exam goes on to its end.
    QTRY_VERIFY_WITH_TIMEOUT(mnks3 && mnks3->isVisible(), 15000);
    mnks3->timeUp();
    QVERIFY(mnks3->resultScreen());
    mnks3->resultScreen()->RzBitBtn3Click();
    QTRY_VERIFY_WITH_TIMEOUT(!mnks2 && !mnks3, 10000);
    // Messages from the finished exam are dropped, not checked.
    MessageBox::takeRecorded();
}

void TestFaultInput::updateReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("announced"); // Content-Length sent

    // 4096 bytes filled from a fixed seed (77), so every run sends the same bytes; fillRange
    // writes size / 4 = 1024 words.
    QByteArray binary(4096, '\0');
    QRandomGenerator(77).fillRange(reinterpret_cast<quint32 *>(binary.data()), binary.size() / 4);
    // Begins with a release file of a later date, followed by 32 MiB of filler, yet the row still
    // expects the "latest version" outcome.
    const QByteArray huge = releaseFile("2099-01-01") + QByteArray(32 * 1024 * 1024, 'x');
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("empty, no length") << QByteArray() << false;
    QTest::newRow("binary") << binary << true;
    QTest::newRow("huge, length announced") << huge << true;
    QTest::newRow("huge, streamed") << huge << false;
    // The explicit length 27 keeps the embedded NUL and the bytes after it; the const char *
    // constructor would stop at the NUL.
    QTest::newRow("NUL bytes in a release file") << QByteArray("[File1]\r\nDate=2099-01-01\0\r\n", 27) << true;
}

// Points update.ini at a local server and stores the earlier release as tmp.ini and predate.ini.
// The updater is a script that leaves app_upd.started when run, so the file's absence shows no
// update was started.
void TestFaultInput::updateReplies()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, announced);
    LocalHttpServer server;
    QVERIFY(server.isListening());
    const QString folder = m_folder->path();
    writeFile(folder + QStringLiteral("update.ini"),
              QStringLiteral("[Server]\r\nAddress=%1\r\n").arg(server.baseAddress()).toUtf8());
    // The release file fetched last time: the current release.
    const QByteArray earlier = releaseFile("2014-05-20");
    writeFile(folder + QStringLiteral("tmp.ini"), earlier);
    writeFile(folder + QStringLiteral("predate.ini"), earlier);
    const QString updater = velmora::update::updaterPath(folder);
    writeFile(updater, "#!/bin/sh\necho started >> \"$(dirname \"$0\")/app_upd.started\"\n");
    QFile::setPermissions(updater, QFile::permissions(updater) | QFile::ExeOwner);

    LocalHttpServer::Reply answer;
    answer.body = reply;
    answer.contentLength = announced;
    // The server answers only the path built from FileVersion(); the single request checked at the
    // end shows the check asked exactly once.
    server.setReply(QStringLiteral("/velnet/excel60/%1/tmp.txt").arg(velmora::update::FileVersion()), answer);

    TFrm_Navigation *home = Frm_Navigation;
    // The online check always reports true, so the check goes to the local server without a real
    // network test.
    home->updateCheck()->setOnlineCheck([] { return true; });
    home->show();
    QSignalSpy finished(home->updateCheck(), &velmora::update::UpdateCheck::finished);
    // The shell keeps running its events while the reply comes in.
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(5);
    QTest::mouseClick(home->findChild<PictureButton *>(QStringLiteral("Image6")), Qt::LeftButton);
    QVERIFY(finished.wait(30000));
    ticker.stop();

    // A reply that is not a release file changes nothing: the earlier file decides.
    QCOMPARE(MessageBox::takeRecorded(), QStringList{QStringLiteral("已经是最新版本!")});
    QCOMPARE(readFile(folder + QStringLiteral("tmp.ini")), earlier);
    QVERIFY(!QFile::exists(folder + QStringLiteral("app_upd.started")));
    // The wait cursor must be removed again after every reply.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(server.requests().size(), 1);
    qInfo("%d ticks of the shell's own timer during the check", ticks);
}

// QApplication is needed because the tests create real widgets.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestFaultInput test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_fault_input.moc"
