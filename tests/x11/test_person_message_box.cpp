// The message box as a person sees it, short texts included: wide enough for
// its caption beside the window's icon and close button, with no minimise or
// maximise, and closed by its OK through the X server. Also run under openbox
// (test_person_message_box_openbox), where the window manager draws the
// title bar: what the box asks of it and what it offers are read from the X
// server.
#include "XInput.h"

#include "ui/MessageBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using velmora::ui::MessageBox;
namespace xinput = velmora::test::xinput;

namespace {
// A property of a window as the X server holds it (xprop's text).
QString property(quintptr window, const char *name)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), QString::fromLatin1(name)});
    if (!xprop.waitForFinished(10000))
        return {};
    return QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
}

// What a shown box must be; the caller closes it whatever this finds.
void checkBox(QMessageBox *box, const QString &text)
{
    QCOMPARE(box->windowTitle(), QStringLiteral("Velmora"));
    // No button but close in the title bar.
    const Qt::WindowFlags flags = box->windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    // The caption, the window's icon and three title buttons' room at least.
    const int caption = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(box->windowTitle());
    QVERIFY2(box->width() >= caption + 150, qPrintable(QString::number(box->width())));
    if (velmora::test::windowManagerRunning()) {
        QTRY_VERIFY(property(box->winId(), "_NET_WM_ALLOWED_ACTIONS").contains(QLatin1String("_NET_WM_ACTION_CLOSE")));
        xinput::shot(QStringLiteral("message-box-%1").arg(text.size()));
        // What the box asks of the window manager: move and close, neither
        // minimise nor maximise (openbox keeps its minimise button whatever
        // a window asks; others leave it out).
        const QStringList hints = property(box->winId(), "_MOTIF_WM_HINTS").section(QLatin1Char('='), 1).split(QLatin1Char(','));
        QVERIFY2(hints.size() >= 2, qPrintable(hints.join(QLatin1Char(','))));
        const uint functions = hints.at(1).trimmed().toUInt(nullptr, 16);
        QVERIFY2(functions & 0x20, qPrintable(hints.join(QLatin1Char(',')))); // close
        QVERIFY2(!(functions & (0x08 | 0x10)), qPrintable(hints.join(QLatin1Char(',')))); // minimise, maximise
        const QString actions = property(box->winId(), "_NET_WM_ALLOWED_ACTIONS");
        QVERIFY2(!actions.contains(QLatin1String("MAXIMIZE")), qPrintable(actions));
        QVERIFY2(property(box->winId(), "_NET_FRAME_EXTENTS").contains(QLatin1Char('=')),
                 "the window manager gave the box no frame");
        xinput::shot(QStringLiteral("message-box-%1").arg(text.size()));
    }
}
} // namespace

class TestPersonMessageBox : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void shortTextsKeepTheirCaption_data();
    void shortTextsKeepTheirCaption();
};

void TestPersonMessageBox::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    MessageBox::setRecording(false);
}

void TestPersonMessageBox::shortTextsKeepTheirCaption_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("无收藏") << QStringLiteral("无收藏！");
    QTest::newRow("one character") << QStringLiteral("是");
    QTest::newRow("a sentence") << QStringLiteral("题库中没有试题，无法开始随机考试！");
}

void TestPersonMessageBox::shortTextsKeepTheirCaption()
{
    QFETCH(QString, text);
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));

    bool seen = false;
    auto *poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [&, poll] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->windowHandle() || !box->windowHandle()->isExposed())
            return;
        poll->stop();
        poll->deleteLater();
        seen = true;
        checkBox(box, text);
        xinput::click(box->button(QMessageBox::Ok));
    });
    poll->start(50);
    MessageBox::information(&owner, text); // returns once OK is pressed
    QVERIFY(seen);
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(TestPersonMessageBox)
#include "test_person_message_box.moc"
