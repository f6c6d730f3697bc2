// 成绩记录 used as a person uses it, on the demo bank with ten recorded
// exams: the exam room's button, the chart's tool tip under the pointer, the
// table and the summary, and a chapter's 练习本章 leading into that chapter's
// practice. Every click and move goes through the X server. Also run under
// openbox. With VELMORA_SHOTS set, the window is saved as history.png.
#include "Controls.h"
#include "DemoFolder.h"
#include "XInput.h"

#include "app/FormSet.h"
#include "app/logic/ProgramFolder.h"
#include "data/Bank.h"
#include "data/ExamRecords.h"
#include "exam/logic/ExamLogic.h"
#include "home/TFrm_Navigation.h"
#include "study/THistory.h"
#include "study/TFrm_Main.h"
#include "study/logic/HistoryFigures.h"
#include "ui/MessageBox.h"
#include "ui/ScoreChart.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using velmora::ui::MessageBox;
namespace xinput = velmora::test::xinput;
using namespace velmora;

namespace {
// The tool tip on screen, if one shows.
QString toolTipShown()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->inherits("QTipLabel") && w->isVisible())
            return static_cast<QLabel *>(w)->text();
    }
    return {};
}
} // namespace

class TestPersonHistory : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void historyFromTheExamRoom();

private:
    QTemporaryDir m_dir;
    QString m_folder;
    QList<data::ExamRecord> m_records;
};

void TestPersonHistory::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    m_folder = m_dir.path() + QLatin1Char('/');
    const QString error = test::buildDemoFolder(m_folder, 400, false);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QFile::link(QStringLiteral(VELMORA_STAGE_DIR "/images"), m_folder + "images");
    setProgramFolder(m_folder);

    // Ten exams over three weeks: seven fixed papers, three random ones,
    // the scores climbing unevenly; later chapters answered worse.
    data::Bank bank(data::Bank::pathIn(m_folder));
    bank.open();
    const QList<QVariantList> rows = bank.rows("SELECT th, list, gdks FROM sbsti ORDER BY id");
    data::ExamRecords records(data::ExamRecords::pathIn(m_folder));
    const QList<int> papers = {1, 2, 99, 3, 4, 99, 5, 6, 99, 7};
    const QList<int> correct = {18, 21, 19, 24, 22, 27, 26, 30, 28, 33};
    for (int e = 0; e < papers.size(); ++e) {
        data::ExamRecord r;
        r.key = QStringLiteral("demo-%1").arg(e);
        r.paper = papers.at(e);
        r.finishedAt = QDateTime(QDate(2026, 3, 2).addDays(e * 2), QTime(9 + e % 3, 15));
        r.secondsUsed = 1800 + e * 97;
        r.timedOut = e == 4;
        int k = 0;
        for (const QVariantList &row : rows) {
            const bool onPaper = r.paper == exam::kRandomPaper ? (k + e) % 10 == 0 : row.at(2).toString() == QString::number(r.paper);
            ++k;
            if (!onPaper || r.answers.size() == 40)
                continue;
            // The first answers right, the rest wrong: chapters late in the bank suffer.
            r.answers << data::RecordedAnswer{row.at(0).toString().trimmed(), row.at(1).toString().trimmed(),
                                              r.answers.size() < correct.at(e)};
        }
        r.score = correct.at(e) * 2.5;
        QVERIFY(records.add(r));
        m_records << r;
    }
    MessageBox::setRecording(true);
    createFormSet();
    QVERIFY(MessageBox::takeRecorded().isEmpty());
}

void TestPersonHistory::cleanupTestCase()
{
    destroyFormSet();
    MessageBox::setRecording(false);
    setProgramFolder(QString());
}

void TestPersonHistory::historyFromTheExamRoom()
{
    Frm_Navigation->show();
    QVERIFY(QTest::qWaitForWindowExposed(Frm_Navigation));
    xinput::click(control(Frm_Navigation, "Img_mnkc"));
    QTRY_VERIFY(Frm_Main->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(Frm_Main));
    auto *open = control<QPushButton>(Frm_Main, "btnHistory");
    QTRY_VERIFY(open->isVisible());
    xinput::click(open);
    QTRY_VERIFY(Frm_History && Frm_History->isVisible());
    THistory *history = Frm_History;
    QVERIFY(QTest::qWaitForWindowExposed(history));
    QVERIFY(history->isActiveWindow());

    // Summary (also the chart's description for screen readers) and table.
    QCOMPARE(history->summary(), study::trendSummary(m_records));
    QCOMPARE(history->summary(), QStringLiteral("最近5次平均分72分，最高82.5分"));
    QCOMPARE(history->chart()->accessibleDescription(), history->summary());
    QTableWidget *table = history->table();
    QCOMPARE(table->rowCount(), 10);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("2026-03-20 09:15"));
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("试卷7"));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("82.5"));
    QCOMPARE(table->item(9, 1)->text(), QStringLiteral("试卷1"));
    QCOMPARE(table->item(5, 4)->text(), QStringLiteral("时间到"));

    // The chart: ten points, the random papers told apart, the pass line at 60.
    ui::ScoreChart *chart = history->chart();
    QCOMPARE(chart->points().size(), 10);
    QCOMPARE(chart->points().at(2).random, true);
    QCOMPARE(chart->points().at(3).random, false);
    QVERIFY(chart->pointPosition(9).y() < chart->passLineY()); // 82.5 above the line
    QVERIFY(chart->pointPosition(0).y() > chart->passLineY()); // 45 below it
    // The pointer on the sixth exam's point: its tool tip.
    xinput::moveTo(xinput::screenPoint(chart, chart->pointPosition(5).toPoint()));
    QTRY_COMPARE_WITH_TIMEOUT(toolTipShown(), QStringLiteral("2026-03-12 11:15  随机试卷  67.5分"), 5000);
    xinput::moveTo(xinput::screenPoint(chart, QPoint(chart->width() - 4, 4)));
    QTRY_COMPARE_WITH_TIMEOUT(toolTipShown(), QString(), 5000);
    xinput::shot(QStringLiteral("history"));

    // The breakdown, weakest first; 练习本章 opens that chapter's practice.
    const QStringList chapters = history->listedChapters();
    QVERIFY(chapters.size() >= 2);
    QCOMPARE(chapters, [&] {
        QStringList expected;
        for (const study::ChapterShare &s : study::chapterShares(m_records))
            expected << s.chapter;
        return expected;
    }());
    QPushButton *practise = history->practiceButton(chapters.first());
    QVERIFY(practise);
    xinput::click(practise);
    QTRY_VERIFY(!Frm_History);
    QTRY_VERIFY(Frm_Main->isVisible());
    auto *list = control<QListWidget>(Frm_Main, "ListBox1");
    QTRY_VERIFY(list->isVisible());
    QVERIFY(list->currentItem());
    QCOMPARE(list->currentItem()->text().trimmed(), chapters.first());
    QCOMPARE(Frm_Main->danyuan.contains(chapters.first()), true);
    QVERIFY(MessageBox::takeRecorded().isEmpty());

    // The button again, from the exam room: the window comes back.
    xinput::click(control(Frm_Main, "Img_MoNiKaos"));
    QTRY_VERIFY(open->isVisible());
    xinput::click(open);
    QTRY_VERIFY(Frm_History && Frm_History->isVisible());
    xinput::click(control<QPushButton>(Frm_History, "btnClose"));
    QTRY_VERIFY(!Frm_History);
}

QTEST_MAIN(TestPersonHistory)
#include "test_person_history.moc"
