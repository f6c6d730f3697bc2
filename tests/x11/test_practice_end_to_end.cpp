// Practice from end to end on a demo program folder with the sample question
// program: the chapter list opens the viewer on the selected question, the
// simulation is embedded, the candidate clicks into it and types the answer
// (real X input through xdotool), and after "返回" the study screen counts
// the question as done.
#include "DemoFolder.h"
#include "Task.h"

#include "app/FormSet.h"
#include "app/logic/ProgramFolder.h"
#include "data/Bank.h"
#include "home/TFrm_Navigation.h"
#include "platform/Platform.h"
#include "host/QuestionHost.h"
#include "practice/TFrm_Problem.h"
#include "study/QuestionListView.h"
#include "study/TFrm_Main.h"
#include "ui/MessageBox.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <xcb/xcb.h>

using velmora::ui::MessageBox;
namespace platform = velmora::platform;

namespace {

bool isViewable(quintptr window)
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return false;
    xcb_get_window_attributes_reply_t *reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, xcb_window_t(window)), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

bool isPlainAscii(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return !text.isEmpty();
}

} // namespace

class TestPracticeEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void answerInTheEmbeddedSimulation();

private:
    QTemporaryDir m_dir;
    QString m_folder;
};

void TestPracticeEndToEnd::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() == "xcb", "needs an X display (run under xvfb-run)");
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "needs xdotool");
    m_folder = m_dir.path() + QLatin1Char('/');
    const QString error = velmora::test::buildDemoFolder(m_folder, 400);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QFile::link(QStringLiteral(VELMORA_STAGE_DIR "/images"), m_folder + "images");
    velmora::setProgramFolder(m_folder);
    MessageBox::setRecording(true);
    velmora::createFormSet();
    QVERIFY(MessageBox::takeRecorded().isEmpty());
}

void TestPracticeEndToEnd::cleanupTestCase()
{
    delete Frm_Problem.data();
    velmora::destroyFormSet();
    MessageBox::setRecording(false);
    velmora::setProgramFolder(QString());
}

void TestPracticeEndToEnd::answerInTheEmbeddedSimulation()
{
    Frm_Navigation->show();
    Frm_Navigation->Img_ChapterClick();
    QVERIFY(Frm_Main->isVisible());
    Frm_Main->move(40, 30);
    auto *list = Frm_Main->findChild<QuestionListView *>("ListView1");
    auto *done = Frm_Main->findChild<QLabel *>("Lbl_Alreaddy");
    QCOMPARE(done->text(), QStringLiteral("已完成：0题"));

    // A question past the first whose model answer can be typed as it stands.
    const QAbstractItemModel *rows = list->model();
    int row = -1;
    std::optional<velmora::formula::Task> task;
    for (int r = 1; r < rows->rowCount() && row < 0; ++r) {
        const QString th = rows->index(r, 0).data().toString();
        QString error;
        task = velmora::formula::loadTaskFile(m_folder + "crvq/excel" + th + "/task.ini", &error);
        if (task && !task->isOperation() && isPlainAscii(task->answer))
            row = r;
    }
    QVERIFY2(row > 0, "no question with a typeable answer in the first chapter");
    const QString th = rows->index(row, 0).data().toString();
    const int total = rows->rowCount();
    list->selectRow(row);

    Frm_Main->findChild<QPushButton *>("W7SpeedButton1")->click();
    QVERIFY(!Frm_Problem.isNull());
    QSignalSpy changed(Frm_Problem.data(), &TFrm_Problem::pageChanged);
    QVERIFY(changed.wait(30000));
    QCOMPARE(changed.at(0).at(0).toInt(), row + 1);
    QVERIFY2(changed.at(0).at(1).toBool(), qPrintable(MessageBox::takeRecorded().join(" | ")));

    // The simulation sits in the host panel at 817 x 639.
    velmora::host::QuestionHost *host = Frm_Problem->questionHost();
    QWidget *panel = Frm_Problem->findChild<QWidget *>("Pnl_Problem_Lx");
    QCOMPARE(host->currentQuestion(), th);
    QCOMPARE(host->container()->parentWidget(), panel);
    QCOMPARE(host->container()->geometry(), QRect(0, 0, 817, 639));
    QVERIFY(platform::isWindowInside(host->aa(), Frm_Problem->winId()));
    QTRY_VERIFY_WITH_TIMEOUT(isViewable(host->aa()), 10000);

    // The candidate clicks into the task line above the sheet, which leaves
    // the sheet's current cell at A1, then walks to the target and types.
    const QPoint taskLine = host->container()->mapToGlobal(QPoint(60, 14));
    QVERIFY(xdotool({"mousemove", "--sync", QString::number(taskLine.x()), QString::number(taskLine.y()), "click", "1"}));
    QTRY_VERIFY_WITH_TIMEOUT(platform::isWindowInside(platform::keyboardFocusWindow(), host->aa()), 5000);
    QStringList keys{"key", "--delay", "40"};
    for (int i = 0; i < task->target.column; ++i)
        keys << "Right";
    for (int i = 0; i < task->target.row; ++i)
        keys << "Down";
    if (keys.size() > 3)
        QVERIFY(xdotool(keys));
    QVERIFY(xdotool({"type", "--delay", "40", task->answer}));
    QVERIFY(xdotool({"key", "Return"}));

    velmora::data::Bank bank(velmora::data::Bank::pathIn(m_folder));
    bank.open();
    QTRY_COMPARE_WITH_TIMEOUT(bank.scalar("SELECT zt FROM sbsti WHERE th = ?", {th}).toString(),
                              QStringLiteral("已完成"), 10000);

    // "返回": the study screen shows again and counts the question as done.
    const qint64 pid = host->programPid();
    Frm_Problem->findChild<QPushButton *>("Btn_Exit")->click();
    QTRY_VERIFY(Frm_Problem.isNull());
    QVERIFY(Frm_Main->isVisible());
    QCOMPARE(done->text(), QStringLiteral("已完成：1题"));
    QCOMPARE(Frm_Main->findChild<QLabel *>("Lbl_NoAlreaddy")->text(), QStringLiteral("未完成：%1题").arg(total - 1));
    QCOMPARE(rows->index(row, 2).data().toString(), QStringLiteral("已完成"));
    QTRY_VERIFY_WITH_TIMEOUT(!platform::isProcessAlive(pid), 10000);
    QVERIFY(MessageBox::takeRecorded().isEmpty());
}

QTEST_MAIN(TestPracticeEndToEnd)
#include "test_practice_end_to_end.moc"
