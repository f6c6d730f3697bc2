// The practice viewer without real windows: its layout, what it does when it
// opens, the numbered grid, the position line, the first/last messages, the
// favourite mark, the band that moves it, and pages whose question program
// is missing. Embedding needs an X display: tests/x11/test_practice_viewer.
#include "FakeQuestion.h"
#include "FixtureBank.h"

#include "practice/TFrm_Problem.h"
#include "ui/MessageBox.h"
#include "ui/PictureButton.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QtTest>

using velmora::ui::MessageBox;

namespace {
// The message expected after every failed question launch.
const QString kLaunchFailed = QStringLiteral("调用试题失败！！！");

// Grabs the button as rendered and samples one pixel, so tests can tell the current page's button
// (green) from the rest.
QColor centreColour(QWidget *button)
{
    const QImage image = button->grab().toImage();
    // Below the caption, in the lower half of the glass.
    return image.pixelColor(4, image.height() - 5);
}
} // namespace

// init gives every test a fresh bank of 12 questions with recorded message boxes; cleanup removes
// the viewer before the folder it reads from.
class TestPracticeViewer : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void positionLineFitsLongLists();
    void positionLineIsEven_data();
    void positionLineIsEven();
    void openingClearsHandlesAndBuildsTheGrid();
    void pageWithoutProgram();
    void firstAndLastMessages();
    void gridJumpAndNavigation();
    void favouriteMarking();
    void missingRowAndDatabaseErrorReleaseTheGuard();
    void bandMovesTheViewer();
    void minimiseTakesTheWholeApplication();
    void leavingFreesTheViewer_data();
    void leavingFreesTheViewer();

private:
    // Opens a viewer on the first `count` questions, at `start`, and waits
    // for its first page change.
    TFrm_Problem *open(int count, int start = 1);
    // Missing controls end the whole run through qFatal instead of returning null into a test.
    template <class T>
    T *find(const QString &name)
    {
        T *widget = m_viewer->findChild<T *>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }
    // Runs one page change by `action` and waits until it has ended.
    void change(const std::function<void()> &action);

    // Owned so that cleanup can drop it only after the viewer is gone.
    std::unique_ptr<FixtureFolder> m_folder;
    // A QPointer becomes null when the viewer deletes itself, which leavingFreesTheViewer checks
    // and which keeps cleanup from deleting it twice.
    QPointer<TFrm_Problem> m_viewer;
};

void TestPracticeViewer::init()
{
    m_folder = std::make_unique<FixtureFolder>();
    // Every question starts with a non-empty jc and a dqwz of '2', so
    // openingClearsHandlesAndBuildsTheGrid can see both reset when the viewer opens.
    for (int i = 1; i <= 12; ++i) {
        m_folder->addQuestion(QString::number(i), QStringLiteral("第%1题的要求").arg(i), QStringLiteral("第一章"),
                              {{"jc", QString::number(4194300 + i)}, {"dqwz", "2"}});
    }
    m_folder->activate();
    // While recording, message boxes are collected for MessageBox::takeRecorded instead of waiting
    // for a click.
    MessageBox::setRecording(true);
}

void TestPracticeViewer::cleanup()
{
    // If the viewer already freed itself, data() is null and this delete does nothing.
    delete m_viewer.data();
    MessageBox::setRecording(false);
    m_folder.reset();
}

TFrm_Problem *TestPracticeViewer::open(int count, int start)
{
    QStringList ths;
    for (int i = 1; i <= count; ++i)
        ths << QString::number(i);
    // Problem_type is set before setQuestionList, and the spy is created before show, so the
    // pageChanged emitted while showing is not missed.
    m_viewer = new TFrm_Problem;
    m_viewer->Problem_type = 1;
    m_viewer->setQuestionList(ths, start, QStringLiteral("第1章  第一章"));
    QSignalSpy changed(m_viewer.data(), &TFrm_Problem::pageChanged);
    m_viewer->show();
    // Waits up to ten seconds; a first page that never loads stops the run instead of letting
    // later checks read an empty viewer.
    if (!changed.wait(10000))
        qFatal("the first page did not load");
    return m_viewer;
}

void TestPracticeViewer::change(const std::function<void()> &action)
{
    // The spy exists before the action runs, and QTRY_COMPARE polls until exactly one page change
    // has been seen.
    QSignalSpy changed(m_viewer.data(), &TFrm_Problem::pageChanged);
    action();
    QTRY_COMPARE(changed.count(), 1);
}

void TestPracticeViewer::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");   // in the window's coordinates
    QTest::addColumn<QString>("text");

    // An x of -1 checks only y, and a width of -1 skips the size check; children of the column are
    // written as its offset 2, 108 plus their own position.
    QTest::newRow("top band") << "rzpnlTop" << QRect(0, 0, 1022, 108) << "";
    QTest::newRow("band picture") << "Image11" << QRect(0, 0, 1022, 108) << "";
    QTest::newRow("title") << "Label1" << QRect(201, 15, -1, -1) << QStringLiteral("Excel 2003中文电子表格");
    QTest::newRow("module title") << "Label4" << QRect(220, 51, -1, -1) << QStringLiteral("第1章  第一章");
    QTest::newRow("minimise") << "imgMin" << QRect(968, 0, 27, 22) << "";
    QTest::newRow("close") << "imgClose" << QRect(995, 0, 27, 22) << "";
    QTest::newRow("column") << "Panel2" << QRect(2, 108, 220, 598) << "";
    QTest::newRow("question text") << "RichEdit1" << QRect(2 + 4, 108 + 32, 213, 209) << "";
    QTest::newRow("第") << "Label5" << QRect(2 + 41, 108 + 260, -1, -1) << QStringLiteral("第");
    // The rest of the line follows its numbers (positionLineIsEven): x -1.
    QTest::newRow("n") << "Label6" << QRect(-1, 108 + 260, -1, -1) << "";
    QTest::newRow("题，共") << "Label7" << QRect(-1, 108 + 260, -1, -1) << QStringLiteral("题，共");
    QTest::newRow("N") << "Label8" << QRect(-1, 108 + 260, -1, -1) << "7";
    QTest::newRow("题") << "Label9" << QRect(-1, 108 + 260, -1, -1) << QStringLiteral("题");
    QTest::newRow("grid") << "ScrollBox1" << QRect(2 + 4, 108 + 331, 212, 151) << "";
    QTest::newRow("previous") << "Btn_prior" << QRect(2 + 5, 108 + 497, 102, 33) << QStringLiteral("上一题");
    QTest::newRow("next") << "btn_next" << QRect(2 + 113, 108 + 498, 102, 33) << QStringLiteral("下一题");
    QTest::newRow("favourite") << "Btn_Sc_Problem" << QRect(6, 648, 102, 33) << QStringLiteral("收藏本题");
    QTest::newRow("return") << "Btn_Exit" << QRect(114, 648, 102, 33) << QStringLiteral("返回");
    QTest::newRow("host") << "Pnl_Problem_Lx" << QRect(222, 108, 800, 598) << "";
}

void TestPracticeViewer::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    // Seven questions, so Label8 shows "7" as the layout data expects.
    open(7);
    QCOMPARE(m_viewer->size(), QSize(1022, 708));
    QVERIFY(m_viewer->windowFlags() & Qt::FramelessWindowHint);

    QWidget *control = find<QWidget>(name);
    // The control's top-left is mapped into the viewer's coordinates so nested controls compare
    // with the window-relative data.
    const QRect at(control->mapTo(m_viewer.data(), QPoint(0, 0)), control->size());
    if (place.x() >= 0)
        QCOMPARE(at.topLeft(), place.topLeft());
    else
        QCOMPARE(at.y(), place.y());
    if (place.width() >= 0)
        QCOMPARE(at.size(), place.size());
    // Nothing of the control lies outside the window.
    QVERIFY(m_viewer->rect().contains(at));
    // Label text is compared only where the data gives one, while every button's caption is
    // compared, including an empty caption.
    if (auto *label = qobject_cast<QLabel *>(control); label && !text.isEmpty())
        QCOMPARE(label->text(), text);
    if (auto *button = qobject_cast<QPushButton *>(control))
        QCOMPARE(button->text(), text);
}

// "第 n 题，共 N 题" with three-digit numbers: every number whole, the labels
// in their order without overlapping.
void TestPracticeViewer::positionLineFitsLongLists()
{
    // Adds questions 13 to 120 to the 12 from init, so both numbers in the line are three digits
    // when opened at 120.
    for (int i = 13; i <= 120; ++i)
        m_folder->addQuestion(QString::number(i), QStringLiteral("第%1题的要求").arg(i), QStringLiteral("第一章"));
    open(120, 120);
    QCOMPARE(find<QLabel>("Label8")->text(), QStringLiteral("120"));
    const QList<QLabel *> line{find<QLabel>("Label5"), find<QLabel>("Label6"), find<QLabel>("Label7"),
                               find<QLabel>("Label8"), find<QLabel>("Label9")};
    QCOMPARE(line.first()->x(), 41);
    for (int i = 0; i < line.size(); ++i) {
        QLabel *label = line.at(i);
        QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()), qPrintable(label->objectName()));
        // QRect::right() is x + width - 1, so each label must start at least one pixel past the
        // end of the one before it.
        if (i > 0)
            QVERIFY(label->x() >= line.at(i - 1)->geometry().right() + 1);
    }
    QVERIFY(find<QWidget>("Panel2")->rect().contains(line.last()->geometry()));
}

void TestPracticeViewer::positionLineIsEven_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("pages");
    QTest::newRow("one digit of 7") << 7 << QList<int>{5};
    // The first listed page is where the viewer opens; the others are reached through gotoPage.
    QTest::newRow("331 questions") << 331 << QList<int>{5, 50, 331};
    QTest::newRow("12 questions") << 12 << QList<int>{9, 10};
}

// "第 n 题，共 N 题": the same gap on either side of every number, whatever
// its length ("第 50题" and "共 331题" were cramped, "第 5 题" was not).
void TestPracticeViewer::positionLineIsEven()
{
    QFETCH(int, count);
    QFETCH(QList<int>, pages);
    for (int i = 13; i <= count; ++i)
        m_folder->addQuestion(QString::number(i), QStringLiteral("第%1题的要求").arg(i), QStringLiteral("第一章"));
    // Programs that end at once: the page shows its position and fails quickly.
    for (int page : pages)
        installFakeQuestion(m_folder->path(), QString::number(page), {QStringLiteral("exit-before-handle")});
    open(count, pages.first());
    for (int page : pages) {
        // The opening page needs no change; any other is reached through change so its pageChanged
        // is awaited.
        if (page != m_viewer->CurrentPage)
            change([&] { m_viewer->gotoPage(page); });
        const QList<QLabel *> line{find<QLabel>("Label5"), find<QLabel>("Label6"), find<QLabel>("Label7"),
                                   find<QLabel>("Label8"), find<QLabel>("Label9")};
        QCOMPARE(line.at(1)->text(), QString::number(page));
        QCOMPARE(line.at(3)->text(), QString::number(count));
        QCOMPARE(line.first()->x(), 41);
        QList<int> gaps;
        // A gap runs from the end of a label's text, not of the label itself, to the next label;
        // for example, text ending at 60 and a next label at 64 gives a gap of 4, and all four
        // gaps must equal the first and be positive.
        for (int i = 0; i + 1 < line.size(); ++i)
            gaps << line.at(i + 1)->x() - (line.at(i)->x() + line.at(i)->fontMetrics().horizontalAdvance(line.at(i)->text()));
        QVERIFY2(gaps.at(0) > 0 && gaps == QList<int>(gaps.size(), gaps.at(0)),
                 qPrintable(QStringLiteral("page %1: gaps %2").arg(page).arg(
                     [&] { QStringList t; for (int g : gaps) t << QString::number(g); return t.join(QLatin1Char(' ')); }())));
        QVERIFY(find<QWidget>("Panel2")->rect().contains(line.last()->geometry()));
    }
    // Empties the messages the launches recorded, which this test does not check.
    MessageBox::takeRecorded();
}

void TestPracticeViewer::openingClearsHandlesAndBuildsTheGrid()
{
    open(7, 3);
    // Every handle emptied, every row in practice mode, before the first launch.
    QCOMPARE(m_folder->count("jc <> ''"), 0);
    QCOMPARE(m_folder->count("dqwz = '0'"), 12);

    auto *text = find<QTextEdit>("RichEdit1");
    QVERIFY(text->isReadOnly());
    QCOMPARE(text->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(text->font().pixelSize(), 16);
    QCOMPARE(find<QLabel>("Label6")->palette().color(QPalette::WindowText), QColor(Qt::red));
    QVERIFY(find<QLabel>("Label8")->font().bold());

    // N buttons 27 x 27 in the grid, captions 1..N, placed by the count.
    QScrollArea *grid = find<QScrollArea>("ScrollBox1");
    for (int i = 1; i <= 7; ++i) {
        auto *button = find<QPushButton>(QStringLiteral("Dy_panel%1").arg(i));
        QCOMPARE(button->text(), QString::number(i));
        QCOMPARE(button->size(), QSize(27, 27));
        QVERIFY(grid->widget()->isAncestorOf(button));
    }
    QVERIFY(!m_viewer->findChild<QPushButton *>("Dy_panel8"));
    // Columns step by 30 from x 10, six to a row: button 6 ends the first row at x 160 and button
    // 7 starts the next row at x 10.
    QCOMPARE(find<QPushButton>("Dy_panel6")->pos(), QPoint(160, 31));
    QCOMPARE(find<QPushButton>("Dy_panel7")->pos(), QPoint(10, 53));
    QCOMPARE(m_viewer->CurrentPage, 3);
}

void TestPracticeViewer::pageWithoutProgram()
{
    // No program folder under crvq: every launch fails.
    open(7, 3);
    // Exactly one failure is reported for the opening page, and the viewer stays on page 3 with
    // if_exit at 1 and the host panel hidden.
    QCOMPARE(MessageBox::takeRecorded(), QStringList{kLaunchFailed});
    QCOMPARE(m_viewer->CurrentPage, 3);
    QCOMPARE(m_viewer->if_exit, 1);
    QVERIFY(!find<QWidget>("Pnl_Problem_Lx")->isVisible());
    // The text and the position keep what they showed (nothing yet) ...
    QCOMPARE(find<QTextEdit>("RichEdit1")->toPlainText(), QString());
    QCOMPARE(find<QLabel>("Label6")->text(), QString());
    // ... while the grid shows where the candidate is.
    QCOMPARE(centreColour(find<QPushButton>("Dy_panel3")), QColor(0, 128, 0));
    for (int i : {1, 2, 4, 7})
        QCOMPARE(centreColour(find<QPushButton>(QStringLiteral("Dy_panel%1").arg(i))), QColor(255, 251, 240));
}

void TestPracticeViewer::firstAndLastMessages()
{
    open(5, 1);
    // Drains the failure from opening page 1 so the next check sees only the first-page message.
    MessageBox::takeRecorded();
    // At the first page, previous shows a message and changes no page, so it is not wrapped in
    // change.
    find<QPushButton>("Btn_prior")->click();
    QCOMPARE(MessageBox::takeRecorded(), QStringList{QStringLiteral("已经是第一题")});
    QCOMPARE(m_viewer->CurrentPage, 1);

    // Grid button 5 jumps straight to the last page.
    change([&] { find<QPushButton>("Dy_panel5")->click(); });
    MessageBox::takeRecorded();
    find<QPushButton>("btn_next")->click();
    QCOMPARE(MessageBox::takeRecorded(), QStringList{QStringLiteral("已经是最后一题")});
    QCOMPARE(m_viewer->CurrentPage, 5);
    QCOMPARE(centreColour(find<QPushButton>("Dy_panel5")), QColor(0, 128, 0));
}

void TestPracticeViewer::gridJumpAndNavigation()
{
    // The launches at pages 2, 9, 10, 9 and 8 all fail, which gives the five messages counted
    // below.
    open(12, 2);
    change([&] { find<QPushButton>("Dy_panel9")->click(); });
    QCOMPARE(m_viewer->CurrentPage, 9);
    QCOMPARE(m_viewer->currentQuestion()->th, QStringLiteral("9"));
    change([&] { find<QPushButton>("btn_next")->click(); });
    QCOMPARE(m_viewer->currentQuestion()->th, QStringLiteral("10"));
    change([&] { find<QPushButton>("Btn_prior")->click(); });
    change([&] { find<QPushButton>("Btn_prior")->click(); });
    QCOMPARE(m_viewer->CurrentPage, 8);
    QCOMPARE(m_viewer->currentQuestion()->th, QStringLiteral("8"));
    // Each failed launch was reported and left the viewer usable.
    QCOMPARE(MessageBox::takeRecorded(), QStringList(5, kLaunchFailed));
    // The grid highlight follows the current page and leaves the page before it.
    QCOMPARE(centreColour(find<QPushButton>("Dy_panel8")), QColor(0, 128, 0));
    QCOMPARE(centreColour(find<QPushButton>("Dy_panel9")), QColor(255, 251, 240));
}

void TestPracticeViewer::favouriteMarking()
{
    // Question 4 is a favourite before opening; question 2, where the viewer opens, is not.
    m_folder->bank().run("UPDATE sbsti SET sc = '1' WHERE th = '4'");
    open(6, 2);
    auto *favourite = find<QPushButton>("Btn_Sc_Problem");
    QCOMPARE(favourite->text(), QStringLiteral("收藏本题"));
    MessageBox::takeRecorded();

    favourite->click();
    QCOMPARE(MessageBox::takeRecorded(), QStringList{QStringLiteral("收藏成功！")});
    QCOMPARE(m_folder->field("2", "sc").toString(), QStringLiteral("1"));
    // The two favourites are now questions 2 and 4.
    QCOMPARE(m_folder->count("sc = '1'"), 2);
    // The caption follows at the next page change.
    QCOMPARE(favourite->text(), QStringLiteral("收藏本题"));
    // Page 3 is not a favourite; going back to page 2 shows the marked caption.
    change([&] { find<QPushButton>("btn_next")->click(); });
    QCOMPARE(favourite->text(), QStringLiteral("收藏本题"));
    change([&] { find<QPushButton>("Btn_prior")->click(); });
    QCOMPARE(favourite->text(), QStringLiteral("已收藏"));
    // A favourite already: marking it again stores '1' and says so.
    change([&] { find<QPushButton>("Dy_panel4")->click(); });
    QCOMPARE(favourite->text(), QStringLiteral("已收藏"));
    MessageBox::takeRecorded();
    favourite->click();
    QCOMPARE(MessageBox::takeRecorded(), QStringList{QStringLiteral("收藏成功！")});
    QCOMPARE(m_folder->field("4", "sc").toString(), QStringLiteral("1"));
}

void TestPracticeViewer::missingRowAndDatabaseErrorReleaseTheGuard()
{
    open(6, 1);
    MessageBox::takeRecorded();

    // A question removed from the bank after the list was shown.
    m_folder->bank().run("DELETE FROM sbsti WHERE th = '2'");
    change([&] { find<QPushButton>("btn_next")->click(); });
    QCOMPARE(MessageBox::takeRecorded(), QStringList{QStringLiteral("题库中没有第2题。")});
    // The page still advances to 2 and if_exit is 1, yet no current question is set.
    QCOMPARE(m_viewer->CurrentPage, 2);
    QCOMPARE(m_viewer->if_exit, 1);
    QVERIFY(!m_viewer->currentQuestion());
    // Nothing to mark as a favourite then.
    find<QPushButton>("Btn_Sc_Problem")->click();
    QVERIFY(MessageBox::takeRecorded().isEmpty());

    // A bank that fails: the error is shown, and the next click works.
    m_folder->bank().run("ALTER TABLE sbsti RENAME TO sbsti_away");
    change([&] { find<QPushButton>("btn_next")->click(); });
    const QStringList shown = MessageBox::takeRecorded();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains("sbsti"), qPrintable(shown.first()));
    QCOMPARE(m_viewer->if_exit, 1);
    m_folder->bank().run("ALTER TABLE sbsti_away RENAME TO sbsti");
    // The failed page still counted as page 3, so after the table is restored, next reaches page
    // 4, whose only message is the launch failure.
    change([&] { find<QPushButton>("btn_next")->click(); });
    QCOMPARE(m_viewer->CurrentPage, 4);
    QCOMPARE(m_viewer->currentQuestion()->th, QStringLiteral("4"));
    QCOMPARE(MessageBox::takeRecorded(), QStringList{kLaunchFailed});
}

void TestPracticeViewer::bandMovesTheViewer()
{
    open(3);
    m_viewer->move(100, 80);
    // A press over the band's picture reaches the band.
    const QPoint at(600, 90);
    QWidget *hit = m_viewer->childAt(at);
    QCOMPARE(hit, find<QWidget>("rzpnlTop"));
    // Both the left and the right button must drag the viewer by the mouse's offset.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        const QPoint before = m_viewer->pos();
        QTest::mousePress(hit, button, {}, at);
        // The move event is built by hand so it carries the pressed button in both its button and
        // buttons fields.
        QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(30, 20)), hit->mapToGlobal(QPointF(at + QPoint(30, 20))),
                         button, button, {});
        QApplication::sendEvent(hit, &move);
        QTest::mouseRelease(hit, button, {}, at + QPoint(30, 20));
        QCOMPARE(m_viewer->pos(), before + QPoint(30, 20));
    }
}

void TestPracticeViewer::minimiseTakesTheWholeApplication()
{
    // A second top-level window shows whether minimising reaches beyond the viewer.
    QWidget other;
    other.show();
    open(3);
    // The picture button's clicked signal is invoked by name rather than pressed with the mouse.
    QVERIFY(QMetaObject::invokeMethod(find<PictureButton>("imgMin"), "clicked"));
    // QTRY lets a minimise that the window system applies later still pass.
    QTRY_VERIFY(m_viewer->isMinimized());
    QTRY_VERIFY(other.isMinimized());
}

void TestPracticeViewer::leavingFreesTheViewer_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("返回") << "Btn_Exit";
    QTest::newRow("close button") << "imgClose";
}

// Both ways of leaving must end with the viewer deleted, seen as the QPointer turning null.
void TestPracticeViewer::leavingFreesTheViewer()
{
    QFETCH(QString, how);
    open(3);
    if (how == "Btn_Exit")
        find<QPushButton>(how)->click();
    else
        QVERIFY(QMetaObject::invokeMethod(find<PictureButton>(how), "clicked"));
    QTRY_VERIFY(m_viewer.isNull());
}

QTEST_MAIN(TestPracticeViewer)
#include "test_practice_viewer.moc"
