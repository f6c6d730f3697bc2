// Which Qt platform Velmora and the question programs ask for: X11 (XWayland
// in a Wayland session) unless the user chose one.
#include "app/logic/DisplayPlatform.h"

#include <QtTest>
#include <vector>

// Data-driven rows check platformToAsk; a separate slot checks that askForX11Platform writes the
// answer into QT_QPA_PLATFORM and leaves a user's own value alone.
class TestDisplayPlatform : public QObject {
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
    void setBeforeTheApplication();
};

void TestDisplayPlatform::choice_data()
{
    QTest::addColumn<QByteArray>("environment");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("asked");
    // With no variable and no platform argument the answer is "xcb", even in a Wayland session.
    QTest::newRow("nothing chosen (a Wayland session too)") << QByteArray() << QStringList{} << QByteArray("xcb");
    // A variable holding only blanks counts as no choice.
    QTest::newRow("blank variable") << QByteArray(" ") << QStringList{} << QByteArray("xcb");
    // Arguments that name no platform do not count as a choice.
    QTest::newRow("other arguments") << QByteArray() << QStringList{"--question-dir", "x"} << QByteArray("xcb");
    // When the user has chosen, the answer is an empty QByteArray, so nothing is asked for.
    QTest::newRow("QT_QPA_PLATFORM=wayland") << QByteArray("wayland") << QStringList{} << QByteArray();
    QTest::newRow("QT_QPA_PLATFORM=offscreen") << QByteArray("offscreen") << QStringList{} << QByteArray();
    // Both the single-dash and double-dash spellings of the platform option count as a choice.
    QTest::newRow("-platform wayland") << QByteArray() << QStringList{"-platform", "wayland"} << QByteArray();
    QTest::newRow("--platform offscreen") << QByteArray() << QStringList{"--platform", "offscreen"} << QByteArray();
}

void TestDisplayPlatform::choice()
{
    QFETCH(QByteArray, environment);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, asked);
    // The UTF-8 copies live in storage for the whole call, and argv is filled only after storage
    // is complete, because a later push_back could reallocate and leave earlier pointers dangling.
    std::vector<QByteArray> storage{QByteArray("velmora")};
    for (const QString &a : arguments)
        storage.push_back(a.toUtf8());
    std::vector<const char *> argv;
    for (const QByteArray &a : storage)
        argv.push_back(a.constData());
    QCOMPARE(velmora::platformToAsk(environment, int(argv.size()), argv.data()), asked);
}

// The choice lands in the environment, where Qt and the question programs
// started later read it; a choice of the user's stays.
void TestDisplayPlatform::setBeforeTheApplication()
{
    // The caller's QT_QPA_PLATFORM is saved and restored at the end; isNull tells an unset
    // variable apart from one set to an empty value.
    const QByteArray saved = qgetenv("QT_QPA_PLATFORM");
    char name[] = "velmora";
    char *argv[] = {name, nullptr};
    qunsetenv("QT_QPA_PLATFORM");
    velmora::askForX11Platform(1, argv);
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb"));
    // A value already in the environment stands for the user's choice and must survive a second
    // call.
    qputenv("QT_QPA_PLATFORM", "wayland");
    velmora::askForX11Platform(1, argv);
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("wayland"));
    if (saved.isNull())
        qunsetenv("QT_QPA_PLATFORM");
    else
        qputenv("QT_QPA_PLATFORM", saved);
}

QTEST_GUILESS_MAIN(TestDisplayPlatform)
#include "test_display_platform.moc"
