// The window-free parts of the question-program contract: the program's
// path, reading the handle, and the handshake statements.
#include "FixtureBank.h"
#include "data/QuestionProgramData.h"
#include "data/StudyData.h"
#include "practice/logic/QuestionProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

using namespace velmora;

class TestQuestionContract : public QObject {
    Q_OBJECT

private slots:
    void parseHandle_data();
    void parseHandle();
    void programPath_data();
    void programPath();
    void handshakeStatements();
};

void TestQuestionContract::parseHandle_data()
{
    QTest::addColumn<QString>("jc");
    // The table needs qulonglong values, so the literals carry the ull suffix.
    QTest::addColumn<qulonglong>("expected"); // 0: no handle
    QTest::newRow("plain") << "12582919" << 12582919ull;
    QTest::newRow("blanks around") << " 4194305 \n" << 4194305ull;
    QTest::newRow("leading zeros") << "007" << 7ull;
    // The largest accepted value is 2^32 − 1; one more is refused further down.
    QTest::newRow("largest 32-bit") << "4294967295" << 4294967295ull;
    QTest::newRow("empty") << "" << 0ull;
    QTest::newRow("blank") << "   " << 0ull;
    QTest::newRow("zero") << "0" << 0ull;
    QTest::newRow("negative") << "-1" << 0ull;
    QTest::newRow("plus sign") << "+12" << 0ull;
    QTest::newRow("hex") << "0x1f" << 0ull;
    QTest::newRow("letters") << "abc" << 0ull;
    QTest::newRow("trailing text") << "12abc" << 0ull;
    QTest::newRow("inner blank") << "12 34" << 0ull;
    QTest::newRow("decimal point") << "12.0" << 0ull;
    QTest::newRow("beyond 32 bits") << "4294967296" << 0ull;
    // Thirty nines overflow any integer type, and this must give no value rather than a wrapped
    // one.
    QTest::newRow("30 digits") << QString(30, QLatin1Char('9')) << 0ull;
    // Only ASCII digits count; full-width digits give no handle.
    QTest::newRow("full-width digits") << QString::fromUtf8("１２３") << 0ull;
}

void TestQuestionContract::parseHandle()
{
    QFETCH(QString, jc);
    QFETCH(qulonglong, expected);
    const std::optional<quint64> handle = practice::parseWindowHandle(jc);
    // An expected 0 means the parser must return no value. That is why the "zero" row cannot be
    // told apart from an outright refusal.
    if (expected == 0) {
        QVERIFY(!handle.has_value());
    } else {
        QVERIFY(handle.has_value());
        QCOMPARE(*handle, expected);
    }
}

void TestQuestionContract::programPath_data()
{
    QTest::addColumn<QString>("th");
    QTest::addColumn<QString>("expected"); // relative to the folder; empty: refused
    QTest::newRow("number") << "12" << "crvq/excel12/crv";
    QTest::newRow("blanks trimmed") << " 7 " << "crvq/excel7/crv";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("parent folder") << "1/../../x" << "";
    QTest::newRow("dots") << ".." << "";
    QTest::newRow("letters") << "a1" << "";
    QTest::newRow("negative") << "-3" << "";
}

void TestQuestionContract::programPath()
{
    QFETCH(QString, th);
    QFETCH(QString, expected);
    // The folder is a fixed string. The expected path is built by joining it with QDir::filePath,
    // so separators match on every platform.
    const QString folder = QStringLiteral("/opt/velmora");
    const QString path = practice::questionProgramPath(folder, th);
    QCOMPARE(path, expected.isEmpty() ? QString() : QDir(folder).filePath(expected));
    // isQuestionNumber must agree with questionProgramPath: every number the path builder refuses
    // is also not a question number.
    QCOMPARE(practice::isQuestionNumber(th), !expected.isEmpty());
}

void TestQuestionContract::handshakeStatements()
{
    FixtureFolder fixture;
    // The fourth number carries quotes. If it were pasted into SQL it would match every row.
    for (const char *th : {"1", "2", "3", "1' OR '1'='1"})
        fixture.addQuestion(QString::fromUtf8(th), QStringLiteral("text"), QStringLiteral("chapter"));
    data::Bank &bank = fixture.bank();
    // Each row's jc becomes 'x' followed by its own number, for example x2 for row 2.
    bank.run(QStringLiteral("UPDATE sbsti SET jc = 'x' || th"));

    QCOMPARE(data::readHandle(bank, QStringLiteral("2")), QStringLiteral("x2"));
    QCOMPARE(data::readHandle(bank, QStringLiteral("99")), QString());

    // Bound, not pasted: the quote-laden number touches its own row only.
    data::clearHandle(bank, QStringLiteral("1' OR '1'='1"));
    // Exactly one row, the quote-laden one, ends with an empty jc.
    QCOMPARE(bank.count(QStringLiteral("SELECT count(*) FROM sbsti WHERE jc = ''")), 1);
    data::clearHandle(bank, QStringLiteral("2"));
    QCOMPARE(data::readHandle(bank, QStringLiteral("2")), QString());
    QCOMPARE(data::readHandle(bank, QStringLiteral("3")), QStringLiteral("x3"));

    // Polling reads leave nothing open: a program writing through its own
    // connection, and we ourselves, can still write.
    data::Bank program(fixture.bankPath());
    program.open();
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(data::readHandle(bank, QStringLiteral("3")), QStringLiteral("x3"));
        // Each pass interleaves writes through both connections, so any read left open by
        // readHandle would show up as a failed write.
        program.run(QStringLiteral("UPDATE sbsti SET jc = ? WHERE th = ?"), {QStringLiteral("77"), QStringLiteral("1")});
        data::clearHandle(bank, QStringLiteral("3"));
        bank.run(QStringLiteral("UPDATE sbsti SET jc = 'x3' WHERE th = '3'"));
    }
    QCOMPARE(data::readHandle(bank, QStringLiteral("1")), QStringLiteral("77"));

    data::setProgramMode(bank, QStringLiteral("2"));
    // All four fixture rows are expected to carry dqwz = '2' afterwards, not just row 2.
    QCOMPARE(bank.count(QStringLiteral("SELECT count(*) FROM sbsti WHERE dqwz = '2'")), 4);
    data::clearAllHandles(bank);
    // No row may keep a non-empty jc, including row 1's "77" written through the other connection.
    QCOMPARE(bank.count(QStringLiteral("SELECT count(*) FROM sbsti WHERE jc <> ''")), 0);
}

QTEST_GUILESS_MAIN(TestQuestionContract)
#include "test_question_contract.moc"
