// The study screen driven through its object names: module switching, the
// chapter lists with counts and filters, the chapter reset, favourites and
// error book, the search, and the opening of the practice viewer.
#include "FixtureBank.h"

#include "app/FormSet.h"
#include "home/TFrm_Navigation.h"
#include "practice/TFrm_Problem.h"
#include "study/QuestionListView.h"
#include "study/TFrm_Main.h"
#include "ui/MessageBox.h"
#include "ui/logic/Placement.h"
#include "ui/PictureButton.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using velmora::ui::MessageBox;

namespace {
// The status value counted as done; the done and not-done figures below all come from matching it
// exactly.
const QString kDone = QStringLiteral("已完成");
// Stored in init with a leading blank and two trailing ones, while titles and lookups expect the
// trimmed name.
const QString kFirst = QStringLiteral("基础操作");
const QString kSecond = QStringLiteral("公式与函数");

template <class T>
T *find(const QString &name)
{
    // Controls are found by object name among the study screen's children; Frm_Main must exist, so
    // this works only after createFormSet.
    T *widget = Frm_Main->findChild<T *>(name);
    // A missing control aborts the whole run, since no later step could run against it.
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}

QuestionListView *list(const QString &name) { return find<QuestionListView>(name); }

// The rows of a list as the candidate sees them: 题号|要求|状态.
QStringList shown(const QString &listName)
{
    const QAbstractItemModel *model = list(listName)->model();
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 3; ++c)
            cells << model->index(r, c).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The first section of each row, in the order the list shows them.
QStringList numbersShown(const QString &listName)
{
    QStringList numbers;
    for (const QString &row : shown(listName))
        numbers << row.section(QLatin1Char('|'), 0, 0);
    return numbers;
}

QString text(const QString &label) { return find<QLabel>(label)->text(); }

// Emits the button's clicked signal through the meta-object, so no mouse position is needed; a
// failed invoke fails the test from inside this helper.
void toolbar(const char *button)
{
    // The toolbar's picture buttons report a click through their signal.
    QVERIFY(QMetaObject::invokeMethod(find<PictureButton>(QString::fromLatin1(button)), "clicked"));
}

// Radio buttons are named after their group with _0, _1 or _2; click() changes the checked item as
// a user would.
void pickFilter(const QString &group, int item)
{
    find<QRadioButton>(group + QLatin1Char('_') + QString::number(item))->click();
}

// Gives -1 when none of the three is checked.
int checkedFilter(const QString &group)
{
    for (int i = 0; i < 3; ++i) {
        if (find<QRadioButton>(group + QLatin1Char('_') + QString::number(i))->isChecked())
            return i;
    }
    return -1;
}

// Setting the current row fires only on a change. clickingTheSelectedChapterReloadsIt uses real
// mouse clicks instead, since a click on the row already current must also reload it.
void pickChapter(int row) { find<QListWidget>(QStringLiteral("ListBox1"))->setCurrentRow(row); }

void click(const QString &button) { find<QPushButton>(button)->click(); }

// The module panel the candidate sees: the one under the middle of the panel area.
QString panelInFront()
{
    // The widget on top at this point in the study screen decides which of the stacked module
    // panels is in front.
    const QWidget *hit = Frm_Main->childAt(500, 400);
    for (const char *name : {"rzpnlChapter", "pnlMoNiKaoChang", "PnlShouCang", "pnlErrorProblem"}) {
        const QWidget *panel = Frm_Main->findChild<QWidget *>(QString::fromLatin1(name));
        // Matches the panel itself or any widget inside it; an empty string means no listed panel
        // was hit.
        if (hit && (hit == panel || panel->isAncestorOf(hit)))
            return QString::fromLatin1(name);
    }
    return {};
}

void doubleClickRow(const QString &listName, int row)
{
    QuestionListView *view = list(listName);
    // Aims at the middle of the row's second column, inside the row.
    const QPoint at = view->visualRect(view->model()->index(row, 1)).center();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

void doubleClickBelowRows(const QString &listName)
{
    QuestionListView *view = list(listName);
    // Five pixels above the viewport's bottom edge; the QVERIFY makes sure the list is short
    // enough for no row to lie there.
    const QPoint at(view->viewport()->width() / 2, view->viewport()->height() - 5);
    QVERIFY(!view->indexAt(at).isValid());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

QColor middleColour(QProgressBar *bar)
{
    const QImage image = bar->grab().toImage();
    // A pixel near the bar's left end at half height, inside the filled part whenever the value is
    // above zero.
    return image.pixelColor(4, image.height() / 2);
}
} // namespace

class TestStudyScreen : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showingOpensFirstChapterWithCounts();
    void chapterFilter_data();
    void chapterFilter();
    void anotherChapterLoadsItsListTitleAndCounts();
    void clickingTheSelectedChapterReloadsIt();
    void switchingModulesKeepsEachPanel();
    void reopeningResetsChapterButKeepsRadioItem();
    void chapterAskedForShowsItsWholeList_data();
    void chapterAskedForShowsItsWholeList();
    void relearningEmptiesTheChapterStatus();
    void markedModules_data();
    void markedModules();
    void removingNeedsASelection();
    void removingAFavouriteKeepsCountsAndFilter();
    void removingFromErrorBookResetsFilter();
    void search_data();
    void search();
    void enterInSearchBoxSearches();
    void openingTheViewer_data();
    void openingTheViewer();
    void emptyListsAnswerWithMessage_data();
    void emptyListsAnswerWithMessage();
    void doubleClickRule();
    void bankWithoutChapters();
    void missingBankOpensTheModuleAsked_data();
    void missingBankOpensTheModuleAsked();
    void databaseErrorsAreShownAndLoseNothing();

private:
    void open(int module);
    std::unique_ptr<FixtureFolder> m_folder;
};

void TestStudyScreen::init()
{
    m_folder = std::make_unique<FixtureFolder>();
    FixtureFolder &f = *m_folder;
    // The first chapter is stored with blanks around it; the tests expect the item text to keep
    // them and the title to drop them.
    f.addChapter(QStringLiteral(" ") + kFirst + QStringLiteral("  "));
    f.addChapter(kSecond);
    f.addChapter(QStringLiteral("图表"));

    // The question number is stored as " 3" with a leading blank; lists show "3", while the viewer
    // receives " 3" unchanged.
    f.addQuestion(" 3", QStringLiteral("在A1单元格输入标题"), kFirst, {{"jc", "4194305"}});
    // zt is the empty string here, while question 3 has no zt at all. Both count as not done in
    // the 未完成 filter; question 5's other text does not.
    f.addQuestion("1", QStringLiteral("it's 50% 的数据"), kFirst, {{"zt", ""}});
    // This row's dycs of 3 is expected to be emptied by the chapter reset, along with its status.
    f.addQuestion("2", QStringLiteral("设置字体"), kFirst, {{"zt", kDone}, {"dycs", "3"}});
    f.addQuestion("5", QStringLiteral("合并单元格"), kFirst, {{"zt", QStringLiteral("进行中")}});
    f.addQuestion("4", QStringLiteral("a_b 的格式"), kFirst, {{"zt", kDone}});

    // Among the marked rows, only an exact "1" in sc or xz counts: 10 with xz " 1" is no
    // error-book entry and 11 with sc " 1" is no favourite. That gives favourites 9, 10 and 100,
    // and the error book 9, 100 and 11.
    f.addQuestion("9", QStringLiteral("求和 SUM"), kSecond, {{"sc", "1"}, {"xz", "1"}, {"zt", kDone}, {"jc", "77"}});
    f.addQuestion("10", QStringLiteral("求和  平均"), kSecond, {{"sc", "1"}, {"xz", " 1"}});
    f.addQuestion("100", QStringLiteral("条件格式"), kSecond, {{"sc", "1"}, {"xz", "1"}, {"zt", ""}});
    f.addQuestion("11", QStringLiteral("axb 筛选"), kSecond, {{"sc", " 1"}, {"xz", "1"}, {"zt", QStringLiteral("做过")}});
    // Empty marks and no status: in the chapter list only, never in the favourites or the error
    // book.
    f.addQuestion("12", QStringLiteral("排序"), kSecond, {{"sc", ""}, {"xz", ""}});

    f.activate();
    MessageBox::setRecording(true);
    // The set is built but nothing is shown; open() shows the home screen when a test needs it.
    velmora::createFormSet();
    QVERIFY(MessageBox::takeRecorded().isEmpty());
}

void TestStudyScreen::cleanup()
{
    // Frm_Problem is a guarded pointer: whatever viewer a test left open is deleted, and a null
    // one deletes nothing.
    delete Frm_Problem.data();
    velmora::destroyFormSet();
    // Recording is switched off again after each test, as init switches it on.
    MessageBox::setRecording(false);
    m_folder.reset();
}

void TestStudyScreen::open(int module)
{
    // The home screen is shown first, as a tile handler works from a visible home screen.
    Frm_Navigation->show();
    // Calls the tile's handler directly; module 2 has no list here and is refused.
    switch (module) {
    case 1: Frm_Navigation->Img_ChapterClick(); break;
    case 3: Frm_Navigation->Img_shoucangClick(); break;
    case 4: Frm_Navigation->Img_Error_ProblemClick(); break;
    default: QFAIL("no such module");
    }
    QVERIFY(Frm_Main->isVisible());
}

void TestStudyScreen::showingOpensFirstChapterWithCounts()
{
    open(1);
    // Opening the chapters module empties every question's jc, including 3's and 9's from init.
    QCOMPARE(m_folder->count("jc <> ''"), 0);
    QCOMPARE(panelInFront(), QStringLiteral("rzpnlChapter"));
    QCOMPARE(Frm_Navigation->Main_Module, 1);

    auto *chapters = find<QListWidget>("ListBox1");
    QCOMPARE(chapters->count(), 3);
    QCOMPARE(chapters->item(0)->text(), QStringLiteral(" ") + kFirst + QStringLiteral("  "));   // as stored
    QCOMPARE(chapters->currentRow(), 0);
    // The title numbers the chapter by its row and uses the trimmed name, with two blanks between.
    QCOMPARE(Frm_Main->danyuan, QStringLiteral("第1章  ") + kFirst);

    // Rows keep the bank's order, not numeric order, with " 3" shown trimmed.
    QCOMPARE(shown("ListView1"), (QStringList{QStringLiteral("3|在A1单元格输入标题|"), QStringLiteral("1|it's 50% 的数据|"),
                                              QStringLiteral("2|设置字体|已完成"), QStringLiteral("5|合并单元格|进行中"),
                                              QStringLiteral("4|a_b 的格式|已完成")}));
    QCOMPARE(list("ListView1")->selectedRow(), 0);
    QCOMPARE(list("ListView1")->columnWidth(1), 613);
    QCOMPARE(list("ListView1")->columnWidth(2), 100);

    // Not done is total minus done, 5 - 2 = 3, although only two rows match the 未完成 filter.
    QCOMPARE(text("Lbl_Total"), QStringLiteral("试  题  量：5题"));
    QCOMPARE(text("Lbl_NoAlreaddy"), QStringLiteral("未完成：3题"));
    QCOMPARE(text("Lbl_Alreaddy"), QStringLiteral("已完成：2题"));
    auto *done = find<QProgressBar>("ProgressBar_Already");
    auto *notDone = find<QProgressBar>("ProgressBar_NoAlready");
    // Both bars share the chapter's total as maximum; their values are the done and not-done
    // counts.
    QCOMPARE(done->maximum(), 5);
    QCOMPARE(done->value(), 2);
    QCOMPARE(notDone->maximum(), 5);
    QCOMPARE(notDone->value(), 3);
    const QColor red = middleColour(notDone);
    // The not-done bar is drawn red, checked on its filled left end; the done bar is not.
    QVERIFY2(red.red() > 180 && red.green() < 100 && red.blue() < 100, qPrintable(red.name()));
    QVERIFY(middleColour(done).red() < 150);
}

void TestStudyScreen::chapterFilter_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("全部") << 0 << QStringList{"3", "1", "2", "5", "4"};
    QTest::newRow("已完成") << 1 << QStringList{"2", "4"};
    // The not-done filter keeps rows with null or empty status; 5 with its other status text drops
    // out.
    QTest::newRow("未完成: null and empty, not other text") << 2 << QStringList{"3", "1"};
}

void TestStudyScreen::chapterFilter()
{
    QFETCH(int, item);
    QFETCH(QStringList, numbers);
    open(1);
    pickFilter("RzRadioGroup1", 2 - item);   // start from another item
    pickFilter("RzRadioGroup1", item);
    QCOMPARE(numbersShown("ListView1"), numbers);
    // Each filter change selects the first row again.
    QCOMPARE(list("ListView1")->selectedRow(), 0);
    // The counts and the title cover the whole chapter whatever the filter.
    QCOMPARE(text("Lbl_Total"), QStringLiteral("试  题  量：5题"));
    QCOMPARE(text("Lbl_Alreaddy"), QStringLiteral("已完成：2题"));
    // The title is not touched by a filter change.
    QCOMPARE(Frm_Main->danyuan, QStringLiteral("第1章  ") + kFirst);
}

void TestStudyScreen::anotherChapterLoadsItsListTitleAndCounts()
{
    open(1);
    // Picking a chapter after a filter shows its whole list while the radio keeps its item.
    pickFilter("RzRadioGroup1", 1);
    pickChapter(1);
    QCOMPARE(Frm_Main->danyuan, QStringLiteral("第2章  ") + kSecond);
    QCOMPARE(numbersShown("ListView1"), (QStringList{"9", "10", "100", "11", "12"}));   // unfiltered
    QCOMPARE(checkedFilter("RzRadioGroup1"), 1);
    QCOMPARE(text("Lbl_Total"), QStringLiteral("试  题  量：5题"));
    // Four not done: 5 - 1, as only 9 is done in the second chapter.
    QCOMPARE(text("Lbl_NoAlreaddy"), QStringLiteral("未完成：4题"));
    QCOMPARE(text("Lbl_Alreaddy"), QStringLiteral("已完成：1题"));

    // The third chapter has no questions: everything shows zero and nothing is reported.
    pickChapter(2);   // a chapter without questions
    QCOMPARE(Frm_Main->danyuan, QStringLiteral("第3章  图表"));
    QVERIFY(shown("ListView1").isEmpty());
    QCOMPARE(text("Lbl_Total"), QStringLiteral("试  题  量：0题"));
    QCOMPARE(find<QProgressBar>("ProgressBar_Already")->value(), 0);
    QCOMPARE(find<QProgressBar>("ProgressBar_NoAlready")->value(), 0);
    QVERIFY(MessageBox::takeRecorded().isEmpty());
}

void TestStudyScreen::clickingTheSelectedChapterReloadsIt()
{
    open(1);
    auto *chapters = find<QListWidget>("ListBox1");
    const auto clickChapter = [chapters](int row) {
        QTest::mouseClick(chapters->viewport(), Qt::LeftButton, {}, chapters->visualItemRect(chapters->item(row)).center());
    };
    // A search runs across chapters, so the first chapter's list then shows two questions of the
    // second.
    find<QLineEdit>("edtSelectContent")->setText(QStringLiteral("求和"));
    click("W7SpeedButton4");
    QCOMPARE(numbersShown("ListView1"), (QStringList{"9", "10"}));
    // A click on the chapter already current reloads its whole list.
    clickChapter(0);
    QCOMPARE(numbersShown("ListView1"), (QStringList{"3", "1", "2", "5", "4"}));

    // The filter set before the click does not narrow the list that the chapter click loads.
    pickFilter("RzRadioGroup1", 1);
    clickChapter(1);
    QCOMPARE(chapters->currentRow(), 1);
    QCOMPARE(numbersShown("ListView1"), (QStringList{"9", "10", "100", "11", "12"}));
    QCOMPARE(Frm_Main->danyuan, QStringLiteral("第2章  ") + kSecond);
    QVERIFY(MessageBox::takeRecorded().isEmpty());
}

void TestStudyScreen::switchingModulesKeepsEachPanel()
{
    open(1);
    pickChapter(1);
    // With the done filter, the second chapter's list holds only question 9.
    pickFilter("RzRadioGroup1", 1);
    const QStringList chapterList = shown("ListView1");
    QCOMPARE(chapterList.size(), 1);

    toolbar("Img_main_MySC");
    QCOMPARE(panelInFront(), QStringLiteral("PnlShouCang"));
    QCOMPARE(Frm_Navigation->Main_Module, 3);
    // Favourites in text order of the number, so 10 and 100 come before 9.
    QCOMPARE(numbersShown("ListView2"), (QStringList{"10", "100", "9"}));
    pickFilter("RzRadioGroup2", 2);
    QCOMPARE(numbersShown("ListView2"), (QStringList{"10", "100"}));

    toolbar("Img_Err_Problem");
    QCOMPARE(panelInFront(), QStringLiteral("pnlErrorProblem"));
    QCOMPARE(Frm_Navigation->Main_Module, 4);
    // The exam room has a panel but no list here; choosing it still sets Main_Module to 2.
    toolbar("Img_MoNiKaos");
    QCOMPARE(panelInFront(), QStringLiteral("pnlMoNiKaoChang"));
    QCOMPARE(Frm_Navigation->Main_Module, 2);

    // The panels behind kept what they showed.
    QCOMPARE(shown("ListView1"), chapterList);
    QCOMPARE(find<QListWidget>("ListBox1")->currentRow(), 1);
    QCOMPARE(Frm_Main->danyuan, QStringLiteral("第2章  ") + kSecond);
    QCOMPARE(numbersShown("ListView2"), (QStringList{"10", "100"}));
    QCOMPARE(checkedFilter("RzRadioGroup2"), 2);

    // Only the module clicked reloads its own panel.
    toolbar("Img_main_Chapter");
    QCOMPARE(panelInFront(), QStringLiteral("rzpnlChapter"));
    // The chapters toolbar button reloads its own panel, going back to the first chapter; the
    // favourites panel behind keeps its filtered rows.
    QCOMPARE(find<QListWidget>("ListBox1")->currentRow(), 0);
    QCOMPARE(numbersShown("ListView2"), (QStringList{"10", "100"}));
    QVERIFY(MessageBox::takeRecorded().isEmpty());
}

void TestStudyScreen::reopeningResetsChapterButKeepsRadioItem()
{
    open(1);
    pickChapter(1);
    pickFilter("RzRadioGroup1", 1);
    // Marks " 3" as done and fills its jc, to show that reopening recomputes counts and empties jc
    // again.
    m_folder->bank().run("UPDATE sbsti SET jc = '555', zt = '已完成' WHERE th = ' 3'");

    Frm_Main->hide();
    open(1);
    // Reopening clears jc once more, goes back to the first chapter and shows the whole list,
    // while the radio keeps item 1.
    QCOMPARE(m_folder->count("jc <> ''"), 0);
    QCOMPARE(find<QListWidget>("ListBox1")->currentRow(), 0);
    QCOMPARE(Frm_Main->danyuan, QStringLiteral("第1章  ") + kFirst);
    QCOMPARE(numbersShown("ListView1"), (QStringList{"3", "1", "2", "5", "4"}));
    QCOMPARE(checkedFilter("RzRadioGroup1"), 1);
    // Three done now: 2, 4 and the newly marked 3.
    QCOMPARE(text("Lbl_Alreaddy"), QStringLiteral("已完成：3题"));   // recomputed
}

void TestStudyScreen::chapterAskedForShowsItsWholeList_data()
{
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<bool>("onScreen");
    QTest::addColumn<QStringList>("numbers");
    const QStringList first{"3", "1", "2", "5", "4"};
    const QStringList second{"9", "10", "100", "11", "12"};
    QTest::newRow("first chapter, screen hidden") << kFirst << false << first;
    QTest::newRow("first chapter, screen shown") << kFirst << true << first;
    QTest::newRow("second chapter, screen hidden") << kSecond << false << second;
    QTest::newRow("second chapter, screen shown") << kSecond << true << second;
}

// 练习本章 of the history window: the chapter's list, not what a search or
// a filter left in the boxes.
void TestStudyScreen::chapterAskedForShowsItsWholeList()
{
    QFETCH(QString, chapter);
    QFETCH(bool, onScreen);
    QFETCH(QStringList, numbers);
    open(1);
    // A filter and a search leave only 12 listed, so every row below proves that showChapter
    // discards both.
    pickFilter("RzRadioGroup1", 2);
    find<QLineEdit>("edtSelectContent")->setText(QStringLiteral("排序"));
    click("W7SpeedButton4");
    QCOMPARE(numbersShown("ListView1"), QStringList{"12"});
    // Half the rows call showChapter with the study screen hidden; it must show the screen itself.
    if (!onScreen)
        Frm_Main->hide();

    Frm_Main->showChapter(chapter);
    QVERIFY(Frm_Main->isVisible());
    // The item is matched with its blanks trimmed, as the first chapter is stored with them.
    QCOMPARE(find<QListWidget>("ListBox1")->currentItem()->text().trimmed(), chapter);
    QCOMPARE(find<QLineEdit>("edtSelectContent")->text(), QString());
    // The search box is emptied and the radio goes back to 全部, unlike on a chapter or module
    // switch.
    QCOMPARE(checkedFilter("RzRadioGroup1"), 0);
    QCOMPARE(numbersShown("ListView1"), numbers);
    QVERIFY(MessageBox::takeRecorded().isEmpty());
}

void TestStudyScreen::relearningEmptiesTheChapterStatus()
{
    open(1);
    pickFilter("RzRadioGroup1", 1);
    // Resets the first chapter with the done filter checked; no confirmation or message is
    // recorded.
    click("BitBtn1");
    QVERIFY(MessageBox::takeRecorded().isEmpty());
    QCOMPARE(shown("ListView1"), (QStringList{QStringLiteral("3|在A1单元格输入标题|"), QStringLiteral("1|it's 50% 的数据|"),
                                              QStringLiteral("2|设置字体|"), QStringLiteral("5|合并单元格|"),
                                              QStringLiteral("4|a_b 的格式|")}));
    // The radio keeps its item, yet the whole chapter is listed with every status emptied.
    QCOMPARE(checkedFilter("RzRadioGroup1"), 1);
    QCOMPARE(text("Lbl_NoAlreaddy"), QStringLiteral("未完成：5题"));
    QCOMPARE(text("Lbl_Alreaddy"), QStringLiteral("已完成：0题"));
    // The reset also empties dycs.
    QCOMPARE(m_folder->field("2", "dycs").toString(), QString());
    // Question 9 lies in the second chapter, so its done status is kept.
    QCOMPARE(m_folder->field("9", "zt").toString(), kDone);   // other chapters untouched
}

void TestStudyScreen::markedModules_data()
{
    QTest::addColumn<int>("module");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("all");
    QTest::addColumn<QStringList>("done");
    QTest::addColumn<QStringList>("notDone");
    QTest::addColumn<QStringList>("labels");

    // Text order of th; only an exact '1' marks a question.
    QTest::newRow("favourites") << 3 << QString("PnlShouCang|ListView2|RzRadioGroup2")
                                << QStringList{"10", "100", "9"} << QStringList{"9"} << QStringList{"10", "100"}
                                << QStringList{"Lbl_Sc_Total", "总  题  量：3题", "Lbl_No_Study", "未完成：2题",
                                               "Lbl_Study", "已完成：1题"};
    QTest::newRow("error book") << 4 << QString("pnlErrorProblem|ListView3|RzRadioGroup3")
                                << QStringList{"100", "11", "9"} << QStringList{"9"} << QStringList{"100"}
                                << QStringList{"Lbl_Error_Total", "总  題  量：3题", "Lbl_No_Error_Study", "未完成：2题",
                                               "Lbl_Error_Study", "已完成：1题"};
}

void TestStudyScreen::markedModules()
{
    QFETCH(int, module);
    QFETCH(QString, prefix);
    QFETCH(QStringList, all);
    QFETCH(QStringList, done);
    QFETCH(QStringList, notDone);
    QFETCH(QStringList, labels);
    // Splits prefix back into the three object names.
    const QString panel = prefix.section('|', 0, 0);
    const QString view = prefix.section('|', 1, 1);
    const QString group = prefix.section('|', 2, 2);

    open(module);
    QCOMPARE(panelInFront(), panel);
    QCOMPARE(find<QGroupBox>(group)->title(), QStringLiteral("学习情况"));
    // The favourites and error-book lists expect different widths for the requirement column.
    QCOMPARE(list(view)->columnWidth(1), module == 3 ? 836 : 830);
    // Label names and expected texts come in pairs, hence the step of two.
    for (int i = 0; i < labels.size(); i += 2)
        QCOMPARE(text(labels.at(i)), labels.at(i + 1));
    QCOMPARE(numbersShown(view), all);
    QCOMPARE(list(view)->selectedRow(), 0);

    pickFilter(group, 1);
    QCOMPARE(numbersShown(view), done);
    pickFilter(group, 2);
    QCOMPARE(numbersShown(view), notDone);
    pickFilter(group, 0);
    QCOMPARE(numbersShown(view), all);

    // Opening the module again loads the whole list while the radio keeps its item.
    pickFilter(group, 1);
    Frm_Main->hide();
    open(module);
    QCOMPARE(numbersShown(view), all);
    QCOMPARE(checkedFilter(group), 1);
}

void TestStudyScreen::removingNeedsASelection()
{
    // Both marked modules, each with its list and its remove button, are checked in the same way.
    for (const auto &[module, view, button] : {std::tuple{3, "ListView2", "W7SpeedButton3"},
                                               std::tuple{4, "ListView3", "W7SpeedButton16"}}) {
        open(module);
        list(view)->clearSelection();
        click(button);
        // With nothing selected the remove button only asks for a selection; the list keeps its
        // three rows.
        QCOMPARE(MessageBox::takeRecorded(), QStringList{QStringLiteral("请选择清除的题目！")});
        QCOMPARE(shown(view).size(), 3);
        Frm_Main->hide();
    }
    // No mark was removed in the bank by either attempt.
    QCOMPARE(m_folder->count("sc = '1'"), 3);
    QCOMPARE(m_folder->count("xz = '1'"), 3);
}

void TestStudyScreen::removingAFavouriteKeepsCountsAndFilter()
{
    open(3);
    pickFilter("RzRadioGroup2", 2);
    QCOMPARE(numbersShown("ListView2"), (QStringList{"10", "100"}));
    // Row 1 of the filtered list is 100.
    list("ListView2")->selectRow(1);
    click("W7SpeedButton3");
    QCOMPARE(MessageBox::takeRecorded(), QStringList{QStringLiteral("清除成功！")});
    // Removing a favourite empties sc only; the error-book mark xz stays.
    QCOMPARE(m_folder->field("100", "sc").toString(), QString());
    QCOMPARE(m_folder->field("100", "xz").toString(), QStringLiteral("1"));
    // After removal the whole list is shown again while the radio keeps item 2.
    QCOMPARE(numbersShown("ListView2"), (QStringList{"10", "9"}));   // the whole list again
    QCOMPARE(checkedFilter("RzRadioGroup2"), 2);
    // The count labels keep their old figures until the module is opened again.
    QCOMPARE(text("Lbl_Sc_Total"), QStringLiteral("总  题  量：3题"));   // until reopened

    // Row 0 is removed twice: first 10, then 9.
    list("ListView2")->selectRow(0);
    click("W7SpeedButton3");
    list("ListView2")->selectRow(0);
    click("W7SpeedButton3");
    QCOMPARE(MessageBox::takeRecorded(), (QStringList{QStringLiteral("清除成功！"), QStringLiteral("清除成功！")}));
    QVERIFY(shown("ListView2").isEmpty());
    // With nothing left, the button that opens the viewer answers with a message instead.
    click("W7SpeedButton2");
    QCOMPARE(MessageBox::takeRecorded(), QStringList{QStringLiteral("无收藏！")});

    Frm_Main->hide();
    open(3);
    QCOMPARE(text("Lbl_Sc_Total"), QStringLiteral("总  题  量：0题"));
    // Reopening recomputes the figures from the bank.
    QCOMPARE(find<QProgressBar>("ProgressBar_Sc_No_Study")->value(), 0);
}

void TestStudyScreen::removingFromErrorBookResetsFilter()
{
    open(4);
    pickFilter("RzRadioGroup3", 1);
    QCOMPARE(numbersShown("ListView3"), QStringList{"9"});
    // No row is selected explicitly; the filter change has selected row 0, which is 9.
    click("W7SpeedButton16");
    QCOMPARE(MessageBox::takeRecorded(), QStringList{QStringLiteral("清除成功！")});
    // Only xz is emptied; the favourite mark and the status stay.
    QCOMPARE(m_folder->field("9", "xz").toString(), QString());
    QCOMPARE(m_folder->field("9", "sc").toString(), QStringLiteral("1"));
    QCOMPARE(m_folder->field("9", "zt").toString(), kDone);
    // Unlike in favourites, the radio goes back to 全部 after a removal from the error book.
    QCOMPARE(numbersShown("ListView3"), (QStringList{"100", "11"}));
    QCOMPARE(checkedFilter("RzRadioGroup3"), 0);
    QCOMPARE(text("Lbl_Error_Total"), QStringLiteral("总  題  量：3题"));
}

void TestStudyScreen::search_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("numbers");

    const QStringList unchanged{"3", "1", "2", "5", "4"};
    const QStringList none;
    // Empty and blank-only input give a message and leave the list as it was.
    QTest::newRow("empty") << "" << QStringList{QStringLiteral("请输入查询内容！")} << unchanged;
    QTest::newRow("blanks") << "   " << QStringList{QStringLiteral("请输入查询内容！")} << unchanged;
    QTest::newRow("no match") << QStringLiteral("透视表") << none << QStringList{};
    // Quote, percent and underscore are matched as themselves: "a_b" finds only 4 and not "axb
    // 筛选", and a lone quote finds question 1.
    QTest::newRow("quote and percent") << "it's 50%" << none << QStringList{"1"};
    QTest::newRow("lone quote") << "'" << none << QStringList{"1"};
    QTest::newRow("underscore") << "a_b" << none << QStringList{"4"};
    // The search covers all chapters and trims outer blanks: 3 and 5 both hold 单元格.
    QTest::newRow("all chapters, outer blanks trimmed") << QStringLiteral("  单元格 ") << none << QStringList{"3", "5"};
    QTest::newRow("across chapters") << QStringLiteral("求和") << none << QStringList{"9", "10"};
    // Inner blanks are kept, so two blanks match only 10's "求和  平均".
    QTest::newRow("inner blanks kept") << QStringLiteral("求和  平") << none << QStringList{"10"};
}

void TestStudyScreen::search()
{
    QFETCH(QString, input);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, numbers);
    open(1);
    pickChapter(0);
    // Going through item 2 and back to 0 leaves 全部 checked, so the search is not narrowed by a
    // filter.
    pickFilter("RzRadioGroup1", 2);
    pickFilter("RzRadioGroup1", 0);
    find<QLineEdit>("edtSelectContent")->setText(input);
    click("W7SpeedButton4");
    QCOMPARE(MessageBox::takeRecorded(), messages);
    QCOMPARE(numbersShown("ListView1"), numbers);
    // The rest of the panel keeps what it showed.
    QCOMPARE(find<QListWidget>("ListBox1")->currentRow(), 0);
    QCOMPARE(Frm_Main->danyuan, QStringLiteral("第1章  ") + kFirst);
    QCOMPARE(text("Lbl_Total"), QStringLiteral("试  题  量：5题"));
    QCOMPARE(find<QLineEdit>("edtSelectContent")->text(), input);
}

void TestStudyScreen::enterInSearchBoxSearches()
{
    // Return and Enter in the box do what 查询 does, message for an empty box included.
    open(1);
    auto *box = find<QLineEdit>("edtSelectContent");
    box->setText(QStringLiteral("求和"));
    click("W7SpeedButton4");
    const QStringList found = numbersShown("ListView1");
    // Fewer than the chapter's five rows shows the search narrowed the list.
    QVERIFY(found.size() < 5);
    auto *chapters = find<QListWidget>("ListBox1");
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Back to the whole chapter first (a click on it reloads it).
        QTest::mouseClick(chapters->viewport(), Qt::LeftButton, {}, chapters->visualItemRect(chapters->item(0)).center());
        QCOMPARE(numbersShown("ListView1").size(), 5);
        box->setText(QStringLiteral("求和"));
        box->setFocus();
        QTest::keyClick(box, key);
        QCOMPARE(numbersShown("ListView1"), found);
    }
    // Blanks only, so Return gives the same message as 查询 would.
    box->setText(QStringLiteral("  "));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(MessageBox::takeRecorded(), QStringList{QStringLiteral("请输入查询内容！")});
}

void TestStudyScreen::openingTheViewer_data()
{
    QTest::addColumn<int>("module");
    // Steps separated by |, each a verb and an argument: filter, chapter, search, select (-1
    // clears) or dblclick.
    QTest::addColumn<QString>("setup");   // what the candidate did before opening
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("numbers");
    // Positions are counted from 1: a double click on row 3 starts at 4, and no selection starts
    // at 1.
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("topOffset");

    // The numbers handed to the viewer keep " 3" as stored, unlike the list's column.
    const QStringList chapter{" 3", "1", "2", "5", "4"};
    const QString title1 = QStringLiteral("第1章  ") + kFirst;
    QTest::newRow("chapter, double click on row 4") << 1 << "dblclick 3" << 1 << chapter << 4 << title1 << 2000;
    QTest::newRow("chapter, 开始学习 on selected row") << 1 << "select 2" << 1 << chapter << 3 << title1 << 2000;
    QTest::newRow("chapter, no selection starts at 1") << 1 << "select -1" << 1 << chapter << 1 << title1 << 2000;
    QTest::newRow("chapter, filtered list") << 1 << "filter 2|select 1" << 1 << QStringList{" 3", "1"} << 2 << title1 << 2000;
    // A search in the chapters module may list questions of the second chapter; the title still
    // names the first.
    QTest::newRow("chapter, search result") << 1 << QStringLiteral("search 求和|select 1") << 1 << QStringList{"9", "10"} << 2
                                            << title1 << 2000;
    QTest::newRow("second chapter") << 1 << "chapter 1|select 0" << 1 << QStringList{"9", "10", "100", "11", "12"} << 1
                                    << QStringLiteral("第2章  ") + kSecond << 2000;
    QTest::newRow("favourites") << 3 << "select 2" << 2 << QStringList{"10", "100", "9"} << 3 << QStringLiteral("题目收藏") << 2108;
    QTest::newRow("favourites, filtered") << 3 << "filter 2|select -1" << 2 << QStringList{"10", "100"} << 1
                                          << QStringLiteral("题目收藏") << 2108;
    QTest::newRow("error book") << 4 << "select 1" << 3 << QStringList{"100", "11", "9"} << 2 << QStringLiteral("错题复习") << 2108;
}

void TestStudyScreen::openingTheViewer()
{
    QFETCH(int, module);
    QFETCH(QString, setup);
    QFETCH(int, type);
    QFETCH(QStringList, numbers);
    QFETCH(int, start);
    QFETCH(QString, title);
    QFETCH(int, topOffset);

    const QString view = module == 1 ? "ListView1" : module == 3 ? "ListView2" : "ListView3";
    const QString group = module == 1 ? "RzRadioGroup1" : module == 3 ? "RzRadioGroup2" : "RzRadioGroup3";
    const QString button = module == 1 ? "W7SpeedButton1" : module == 3 ? "W7SpeedButton2" : "W7SpeedButton15";
    open(module);
    // A fixed position; the viewer's place and the jl record both derive from it.
    Frm_Main->move(37, 51);
    bool doubleClicked = false;
    // section(' ', 1) keeps everything after the first blank, so a search word with blanks stays
    // whole.
    for (const QString &step : setup.split('|')) {
        const QString what = step.section(' ', 0, 0);
        const QString arg = step.section(' ', 1);
        if (what == "filter") {
            pickFilter(group, arg.toInt());
        } else if (what == "chapter") {
            pickChapter(arg.toInt());
        } else if (what == "search") {
            find<QLineEdit>("edtSelectContent")->setText(arg);
            click("W7SpeedButton4");
        } else if (what == "select") {
            if (arg.toInt() < 0)
                list(view)->clearSelection();
            else
                list(view)->selectRow(arg.toInt());
        } else if (what == "dblclick") {
            doubleClickRow(view, arg.toInt());
            doubleClicked = true;
        }
    }
    // Without a double click, the module's open button starts the viewer.
    if (!doubleClicked)
        click(button);

    QVERIFY(!Frm_Problem.isNull());
    QVERIFY(Frm_Problem->isVisible());
    // The study screen hides while the viewer shows.
    QVERIFY(!Frm_Main->isVisible());
    // Where the study screen's place puts it, kept on a small screen.
    QCOMPARE(Frm_Problem->pos(), velmora::ui::placeWithin(QRect(QPoint(37, 51), Frm_Problem->size()),
                                                          QGuiApplication::primaryScreen()->availableGeometry()));
    QCOMPARE(Frm_Problem->Problem_type, type);
    QCOMPARE(Frm_Problem->Problem_count, numbers.size());
    QCOMPARE(Frm_Problem->questionList(), numbers);
    QCOMPARE(Frm_Problem->startPosition(), start);
    QCOMPARE(Frm_Problem->findChild<QLabel *>("Label4")->text(), title);
    // jl holds a single row: 37 + 2000 = 2037, and 51 + topOffset, so 2051 for chapters and 2159
    // for the marked modules.
    QCOMPARE(m_folder->bank().count("SELECT count(*) FROM jl"), 1);
    QCOMPARE(m_folder->bank().scalar("SELECT jl FROM jl").toInt(), 37 + 2000);
    QCOMPARE(m_folder->bank().scalar("SELECT jl1 FROM jl").toInt(), 51 + topOffset);
    // Discards whatever the viewer recorded, so it does not leak into later checks.
    MessageBox::takeRecorded();

    // Leaving the viewer shows the study screen, which reopens the module.
    m_folder->bank().run("UPDATE sbsti SET jc = '99'");
    Frm_Problem->findChild<QPushButton *>("Btn_Exit")->click();
    // The viewer is removed through the event loop, hence the wait until the guarded pointer is
    // null.
    QTRY_VERIFY(Frm_Problem.isNull());
    QVERIFY(Frm_Main->isVisible());
    QCOMPARE(m_folder->count("jc <> ''"), 0);
    QCOMPARE(Frm_Navigation->Main_Module, module);
    // In the chapters module, reopening also brings back the first chapter, unfiltered.
    if (module == 1) {
        QCOMPARE(find<QListWidget>("ListBox1")->currentRow(), 0);
        QCOMPARE(numbersShown("ListView1"), (QStringList{"3", "1", "2", "5", "4"}));
    }

    // Each opening writes the position anew.
    Frm_Main->move(140, 90);
    click(button);
    QVERIFY(!Frm_Problem.isNull());
    // Still one row, rewritten: 140 + 2000 = 2140 and 90 + topOffset.
    QCOMPARE(m_folder->bank().count("SELECT count(*) FROM jl"), 1);
    QCOMPARE(m_folder->bank().scalar("SELECT jl FROM jl").toInt(), 140 + 2000);
    QCOMPARE(m_folder->bank().scalar("SELECT jl1 FROM jl").toInt(), 90 + topOffset);
}

void TestStudyScreen::emptyListsAnswerWithMessage_data()
{
    QTest::addColumn<int>("module");
    // A value beginning with UPDATE is run on the bank before the module opens; the other two
    // values are handled after opening.
    QTest::addColumn<QString>("emptying");   // statement that empties the list, or a search
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("chapter without questions") << 1 << "chapter 2" << "W7SpeedButton1" << QStringLiteral("无错题！");
    QTest::newRow("search without match") << 1 << "search" << "W7SpeedButton1" << QStringLiteral("无错题！");
    QTest::newRow("no favourites") << 3 << "UPDATE sbsti SET sc = ''" << "W7SpeedButton2" << QStringLiteral("无收藏！");
    QTest::newRow("empty error book") << 4 << "UPDATE sbsti SET xz = ''" << "W7SpeedButton15" << QStringLiteral("无错题！");
}

void TestStudyScreen::emptyListsAnswerWithMessage()
{
    QFETCH(int, module);
    QFETCH(QString, emptying);
    QFETCH(QString, button);
    QFETCH(QString, message);
    // Marks are emptied before opening, so the module opens with an empty list.
    if (emptying.startsWith("UPDATE"))
        m_folder->bank().run(emptying);
    open(module);
    if (emptying == "chapter 2")
        pickChapter(2);
    if (emptying == "search") {
        find<QLineEdit>("edtSelectContent")->setText(QStringLiteral("没有这样的题"));
        click("W7SpeedButton4");
    }
    click(button);
    QCOMPARE(MessageBox::takeRecorded(), QStringList{message});
    QVERIFY(Frm_Problem.isNull());
    QVERIFY(Frm_Main->isVisible());
    // No position record is written when the viewer does not open.
    QCOMPARE(m_folder->bank().count("SELECT count(*) FROM jl"), 0);
}

void TestStudyScreen::doubleClickRule()
{
    open(1);
    list("ListView1")->clearSelection();
    // With no selection, a double click below the rows opens nothing but selects the first row.
    doubleClickBelowRows("ListView1");
    QVERIFY(Frm_Problem.isNull());
    QCOMPARE(list("ListView1")->selectedRow(), 0);
    QVERIFY(MessageBox::takeRecorded().isEmpty());

    // A press below the rows clears the selection, as in a report list.
    QTest::mouseClick(list("ListView1")->viewport(), Qt::LeftButton, {},
                      QPoint(10, list("ListView1")->viewport()->height() - 5));
    QCOMPARE(list("ListView1")->selectedRow(), -1);

    doubleClickBelowRows("ListView1");
    QVERIFY(Frm_Problem.isNull());
    QCOMPARE(list("ListView1")->selectedRow(), 0);
    // With a row selected, a double click below the rows opens nothing either; its first press
    // clears the selection.
    doubleClickBelowRows("ListView1");
    QVERIFY(Frm_Problem.isNull());   // the press cleared the selection again
    doubleClickRow("ListView1", 0);
    QVERIFY(!Frm_Problem.isNull());
    // A double click on row 0 opens the viewer at position 1.
    QCOMPARE(Frm_Problem->startPosition(), 1);
    Frm_Problem->findChild<QPushButton *>("Btn_Exit")->click();
    QTRY_VERIFY(Frm_Problem.isNull());

    // An empty list ignores double clicks, without a message.
    pickChapter(2);
    doubleClickBelowRows("ListView1");
    QVERIFY(Frm_Problem.isNull());
    QVERIFY(MessageBox::takeRecorded().isEmpty());

    // The favourites and the error book open only by their buttons.
    toolbar("Img_main_MySC");
    // In favourites a double click on a row opens nothing.
    doubleClickRow("ListView2", 0);
    QVERIFY(Frm_Problem.isNull());
}

void TestStudyScreen::bankWithoutChapters()
{
    // Deleting every chapter leaves the questions in the bank but no chapter to list them under.
    m_folder->bank().run("DELETE FROM sbslist");
    open(1);
    QCOMPARE(find<QListWidget>("ListBox1")->count(), 0);
    QVERIFY(shown("ListView1").isEmpty());
    QCOMPARE(text("Lbl_Total"), QStringLiteral("试  题  量：0题"));
    // With no chapter selected, the reset and the filter change nothing and report nothing; the
    // three done statuses, 2, 4 and 9, remain.
    click("BitBtn1");
    pickFilter("RzRadioGroup1", 1);
    QVERIFY(MessageBox::takeRecorded().isEmpty());
    QCOMPARE(m_folder->count("zt = '已完成'"), 3);
    click("W7SpeedButton1");
    QCOMPARE(MessageBox::takeRecorded(), QStringList{QStringLiteral("无错题！")});
}

void TestStudyScreen::missingBankOpensTheModuleAsked_data()
{
    QTest::addColumn<int>("module");
    QTest::addColumn<QString>("panel");
    QTest::newRow("章节练习") << 1 << "rzpnlChapter";
    QTest::newRow("模拟考场") << 2 << "pnlMoNiKaoChang";
    QTest::newRow("题目收藏") << 3 << "PnlShouCang";
    QTest::newRow("错题复习") << 4 << "pnlErrorProblem";
}

// The bank cannot be read: each tile of the home screen says so and opens
// its own module, empty.
void TestStudyScreen::missingBankOpensTheModuleAsked()
{
    QFETCH(int, module);
    QFETCH(QString, panel);
    // The set is rebuilt after the bank is removed, so its start-up reports the failure at least
    // once.
    velmora::destroyFormSet();
    m_folder->bank().close();
    QVERIFY(QFile::remove(m_folder->bankPath()));
    velmora::createFormSet();
    QVERIFY(!MessageBox::takeRecorded().isEmpty());
    Frm_Navigation->show();
    switch (module) {
    case 1: Frm_Navigation->Img_ChapterClick(); break;
    case 2: Frm_Navigation->Img_mnkcClick(); break;
    case 3: Frm_Navigation->Img_shoucangClick(); break;
    default: Frm_Navigation->Img_Error_ProblemClick(); break;
    }
    QVERIFY(Frm_Main->isVisible());
    // Each tile reports the unreadable bank once more, then still opens its own module's panel and
    // sets Main_Module.
    QCOMPARE(MessageBox::takeRecorded().size(), 1);
    QCOMPARE(panelInFront(), panel);
    QCOMPARE(Frm_Navigation->Main_Module, module);
}

void TestStudyScreen::databaseErrorsAreShownAndLoseNothing()
{
    open(1);
    const QStringList before = shown("ListView1");

    // The position record cannot be written: the candidate stays on this screen.
    m_folder->bank().run("ALTER TABLE jl RENAME TO jl_gone");
    click("W7SpeedButton1");
    QCOMPARE(MessageBox::takeRecorded().size(), 1);
    QVERIFY(Frm_Problem.isNull());
    QVERIFY(Frm_Main->isVisible());

    // A failed search or filter keeps the rows the list showed.
    m_folder->bank().run("ALTER TABLE sbsti RENAME TO sbsti_gone");
    find<QLineEdit>("edtSelectContent")->setText(QStringLiteral("求和"));
    click("W7SpeedButton4");
    pickFilter("RzRadioGroup1", 1);
    click("BitBtn1");
    QCOMPARE(MessageBox::takeRecorded().size(), 3);
    QCOMPARE(shown("ListView1"), before);
    QCOMPARE(text("Lbl_Total"), QStringLiteral("试  题  量：5题"));
}

// Creates the QApplication and runs the slots of TestStudyScreen.
QTEST_MAIN(TestStudyScreen)
#include "test_study_screen.moc"
