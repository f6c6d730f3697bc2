// The study screen's statements against a small bank that holds the awkward
// values: null, empty and other zt texts, marks '1', ' 1', '', null and other
// text, question numbers 9 and 10, quotes, % and _ in texts and names.
#include "FixtureBank.h"

#include "data/StudyData.h"

#include <QtTest>

using namespace velmora::data;

namespace {
// Collects the question numbers (th) in the order the query returned them, so comparisons check
// order as well as membership.
QStringList numbers(const QList<QuestionRow> &rows)
{
    QStringList result;
    for (const QuestionRow &row : rows)
        result << row.th;
    return result;
}

const QString kDone = QStringLiteral("已完成");
// The quote and percent sign test that chapter names are matched exactly, with neither breaking
// the statement nor acting as a wildcard.
const QString kChapter = QStringLiteral("第一章 It's 50%");
const QString kOther = QStringLiteral("第二章");
} // namespace

class TestStudyData : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void chaptersInIdOrderAsStored();
    void chapterLists_data();
    void chapterLists();
    void chapterProgressCountsWholeChapter();
    void markedLists_data();
    void markedLists();
    void markedProgress_data();
    void markedProgress();
    void clearMarkTouchesOnlyThatMarkOfThatQuestion();
    void resetChapterEmptiesStatusOfThatChapterOnly();
    void resetChapterIsAllOrNothing();
    void search_data();
    void search();
    void clearAllHandlesEmptiesEveryHandle();

private:
    std::unique_ptr<FixtureFolder> m_folder;
};

void TestStudyData::init()
{
    m_folder = std::make_unique<FixtureFolder>();
    FixtureFolder &f = *m_folder;
    // The first chapter is stored with padding around its name. chapters() returns it padded,
    // while its questions name the chapter without padding.
    f.addChapter(QStringLiteral("  ") + kChapter + QStringLiteral(" "));
    f.addChapter(kOther);
    f.addChapter(QStringLiteral("第三章"));

    // Chapter one, inserted out of number order: lists follow id, not th.
    f.addQuestion("3", "zt null", kChapter, {{"dycs", "7"}});
    f.addQuestion("1", "zt empty", kChapter, {{"zt", ""}, {"dycs", "2"}});
    f.addQuestion("2", "zt done", kChapter, {{"zt", kDone}, {"dycs", "1"}});
    f.addQuestion("5", "zt other text", kChapter, {{"zt", QStringLiteral("进行中")}});
    // Other text such as 进行中, or 已完成 with a trailing space, is neither exactly 已完成 nor empty. Such
    // a question is in neither the Done nor the NotDone list.
    f.addQuestion("4", "zt done, padded", kChapter, {{"zt", kDone + " "}});
    f.addQuestion("6", "zt done again", kChapter, {{"zt", kDone}});

    // Marks: only the exact text '1' counts.
    f.addQuestion("9", "it's 50% of the total", kOther, {{"sc", "1"}, {"xz", "1"}, {"zt", kDone}});
    f.addQuestion("10", "about 50 percent", kOther, {{"sc", "1"}, {"xz", " 1"}});
    f.addQuestion("100", "a_b in a cell", kOther, {{"sc", "1"}, {"xz", "1"}, {"zt", ""}});
    f.addQuestion("11", "axb in a cell", kOther, {{"sc", "1"}, {"xz", "1"}, {"zt", QStringLiteral("做过")}});
    f.addQuestion("12", "path C:\\data\\book.xls", kOther, {{"sc", " 1"}, {"xz", ""}});
    f.addQuestion("13", QStringLiteral("求和 SUM 函数"), kOther, {{"sc", ""}, {"xz", "x"}});
    f.addQuestion("14", QStringLiteral("求和  两个空格"), QStringLiteral("第三章"), {{"sc", "x"}, {"xz", "1"}, {"zt", kDone}});
    f.addQuestion("15", QStringLiteral("条件求和"), QStringLiteral("第三章"), {{"sc", "1 "}});
}

void TestStudyData::cleanup()
{
    m_folder.reset();
}

void TestStudyData::chaptersInIdOrderAsStored()
{
    const QList<Chapter> list = chapters(m_folder->bank());
    QCOMPARE(list.size(), 3);
    QCOMPARE(list.at(0).name, QStringLiteral("  ") + kChapter + QStringLiteral(" "));
    QCOMPARE(list.at(1).name, kOther);
    QCOMPARE(list.at(2).name, QStringLiteral("第三章"));
    QVERIFY(list.at(0).id < list.at(1).id && list.at(1).id < list.at(2).id);
}

void TestStudyData::chapterLists_data()
{
    QTest::addColumn<QString>("chapter");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("expected");

    // All returns the six chapter-one questions in insertion order, 3 1 2 5 4 6, not sorted by
    // number.
    QTest::newRow("all, id order") << kChapter << int(StatusFilter::All) << QStringList{"3", "1", "2", "5", "4", "6"};
    QTest::newRow("done: exactly 已完成") << kChapter << int(StatusFilter::Done) << QStringList{"2", "6"};
    // NotDone covers null or empty zt only, so 5 and 4, with other text, are left out.
    QTest::newRow("not done: null or empty") << kChapter << int(StatusFilter::NotDone) << QStringList{"3", "1"};
    // 第一章 alone does not match the longer stored name, so there is no prefix matching.
    QTest::newRow("name compared exactly") << QStringLiteral("第一章") << int(StatusFilter::All) << QStringList{};
    QTest::newRow("chapter without questions") << QStringLiteral("第四章") << int(StatusFilter::All) << QStringList{};
}

void TestStudyData::chapterLists()
{
    QFETCH(QString, chapter);
    QFETCH(int, filter);
    QFETCH(QStringList, expected);
    const QList<QuestionRow> rows = chapterQuestions(m_folder->bank(), chapter, StatusFilter(filter));
    QCOMPARE(numbers(rows), expected);
    for (const QuestionRow &row : rows)
        QCOMPARE(row.zt, m_folder->field(row.th, "zt").toString());
}

void TestStudyData::chapterProgressCountsWholeChapter()
{
    Progress p = chapterProgress(m_folder->bank(), kChapter);
    QCOMPARE(p.total, 6);
    QCOMPARE(p.done, 2);
    // Here done is 2 (questions 2 and 6) and notDone is total minus done, 4, so 3, 1, 5 and 4 all
    // count as not done.
    QCOMPARE(p.notDone(), 4);   // other texts count as not done here, as in the labels
    p = chapterProgress(m_folder->bank(), QStringLiteral("第四章"));
    QCOMPARE(p.total, 0);
    // A chapter with no questions gives zeros rather than failing.
    QCOMPARE(p.done, 0);
}

void TestStudyData::markedLists_data()
{
    QTest::addColumn<int>("mark");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QStringList>("expected");

    // th is text: 10 before 100 before 11 before 9.
    QTest::newRow("favourites, all") << int(Mark::Favourite) << int(StatusFilter::All) << QStringList{"10", "100", "11", "9"};
    QTest::newRow("favourites, done") << int(Mark::Favourite) << int(StatusFilter::Done) << QStringList{"9"};
    // Favourites not done are 10 (zt null) and 100 (zt empty). 11, with zt 做过, is left out.
    QTest::newRow("favourites, not done") << int(Mark::Favourite) << int(StatusFilter::NotDone) << QStringList{"10", "100"};
    QTest::newRow("error book, all") << int(Mark::ErrorBook) << int(StatusFilter::All) << QStringList{"100", "11", "14", "9"};
    // Error-book done: 14 and 9 both hold exactly 已完成.
    QTest::newRow("error book, done") << int(Mark::ErrorBook) << int(StatusFilter::Done) << QStringList{"14", "9"};
    QTest::newRow("error book, not done") << int(Mark::ErrorBook) << int(StatusFilter::NotDone) << QStringList{"100"};
}

void TestStudyData::markedLists()
{
    QFETCH(int, mark);
    QFETCH(int, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(numbers(markedQuestions(m_folder->bank(), Mark(mark), StatusFilter(filter))), expected);
}

void TestStudyData::markedProgress_data()
{
    QTest::addColumn<int>("mark");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("done");
    // Favourites: 10, 100, 11 and 9 are marked, and only 9 is done.
    QTest::newRow("favourites") << int(Mark::Favourite) << 4 << 1;
    // Error book: 100, 11, 14 and 9 are marked, and of these 14 and 9 are done, giving 4 and 2.
    QTest::newRow("error book") << int(Mark::ErrorBook) << 4 << 2;
}

void TestStudyData::markedProgress()
{
    QFETCH(int, mark);
    QFETCH(int, total);
    QFETCH(int, done);
    const Progress p = velmora::data::markedProgress(m_folder->bank(), Mark(mark));
    QCOMPARE(p.total, total);
    QCOMPARE(p.done, done);
}

void TestStudyData::clearMarkTouchesOnlyThatMarkOfThatQuestion()
{
    clearMark(m_folder->bank(), Mark::Favourite, "10");
    QCOMPARE(m_folder->field("10", "sc"), QVariant(QString()));
    QCOMPARE(m_folder->field("10", "sc").isNull(), false);   // stored as the empty text
    // Question 10's error-book mark ' 1' is left as it was, and so is question 100's favourite
    // mark.
    QCOMPARE(m_folder->field("10", "xz").toString(), QStringLiteral(" 1"));
    QCOMPARE(m_folder->field("100", "sc").toString(), QStringLiteral("1"));
    QCOMPARE(numbers(markedQuestions(m_folder->bank(), Mark::Favourite, StatusFilter::All)), (QStringList{"100", "11", "9"}));

    clearMark(m_folder->bank(), Mark::ErrorBook, "9");
    QCOMPARE(m_folder->field("9", "xz").toString(), QString());
    // Clearing 9's error-book mark leaves its favourite mark and its done status.
    QCOMPARE(m_folder->field("9", "sc").toString(), QStringLiteral("1"));
    QCOMPARE(m_folder->field("9", "zt").toString(), kDone);
}

void TestStudyData::resetChapterEmptiesStatusOfThatChapterOnly()
{
    resetChapter(m_folder->bank(), kChapter);
    // The count finds any row of the chapter whose zt or dycs is non-empty or null. Zero means
    // reset wrote the empty text into both for all six rows. The quote in the name is doubled
    // inside the SQL literal.
    QCOMPARE(m_folder->count(QStringLiteral("list = '第一章 It''s 50%' AND (zt <> '' OR dycs <> '' OR zt IS NULL OR dycs IS NULL)")), 0);
    QCOMPARE(chapterProgress(m_folder->bank(), kChapter).done, 0);
    // All six now count as NotDone, which requires null or empty zt.
    QCOMPARE(numbers(chapterQuestions(m_folder->bank(), kChapter, StatusFilter::NotDone)).size(), 6);
    // Other chapters keep their progress.
    QCOMPARE(m_folder->field("9", "zt").toString(), kDone);
    QCOMPARE(m_folder->field("14", "zt").toString(), kDone);
}

void TestStudyData::resetChapterIsAllOrNothing()
{
    // A failure on one row of the chapter must leave every row as it was.
    m_folder->bank()
        .run("CREATE TRIGGER fail_reset BEFORE UPDATE OF zt ON sbsti WHEN old.th = '6' "
              "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");
    QVERIFY_THROWS_EXCEPTION(DbError, resetChapter(m_folder->bank(), kChapter));
    // After the throw, questions 2 and 3 still hold 已完成, 1 and 7, and the chapter still counts 2
    // done.
    QCOMPARE(m_folder->field("2", "zt").toString(), kDone);
    QCOMPARE(m_folder->field("2", "dycs").toString(), QStringLiteral("1"));
    QCOMPARE(m_folder->field("3", "dycs").toString(), QStringLiteral("7"));
    QCOMPARE(chapterProgress(m_folder->bank(), kChapter).done, 2);
    // The connection is usable afterwards.
    m_folder->bank().run("DROP TRIGGER fail_reset");
    // With the trigger gone, the same reset succeeds on the same connection.
    resetChapter(m_folder->bank(), kChapter);
    QCOMPARE(chapterProgress(m_folder->bank(), kChapter).done, 0);
}

void TestStudyData::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("quote") << "it's" << QStringList{"9"};
    // A lone quote matches only question 9's text and must not break the statement.
    QTest::newRow("lone quote") << "'" << QStringList{"9"};
    QTest::newRow("percent is literal") << "50%" << QStringList{"9"};
    // A lone % matches only the text that holds that character, not every text as a LIKE wildcard
    // would.
    QTest::newRow("lone percent") << "%" << QStringList{"9"};
    // a_b finds 100 but not 11's axb, so _ is no single-character wildcard.
    QTest::newRow("underscore is literal") << "a_b" << QStringList{"100"};
    QTest::newRow("backslash is literal") << "C:\\data" << QStringList{"12"};
    QTest::newRow("lone backslash") << "\\" << QStringList{"12"};
    // Search spans chapters: 13, 14 and 15 all contain 求和 and come back in id order.
    QTest::newRow("all chapters, id order") << QStringLiteral("求和") << QStringList{"13", "14", "15"};
    // Inner blanks are kept as typed: one blank finds only 13, and two blanks find only 14.
    QTest::newRow("one inner blank") << QStringLiteral("求和 S") << QStringList{"13"};
    QTest::newRow("two inner blanks") << QStringLiteral("求和  两") << QStringList{"14"};
    QTest::newRow("no match") << "no such words" << QStringList{};
    // Both characters are taken literally here too, so 60% does not match 50%.
    QTest::newRow("quote and percent, no match") << "it's 60%" << QStringList{};
}

void TestStudyData::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    const QList<QuestionRow> rows = searchQuestions(m_folder->bank(), text);
    QCOMPARE(numbers(rows), expected);
    for (const QuestionRow &row : rows)
        QCOMPARE(row.ti, m_folder->field(row.th, "ti").toString());
}

void TestStudyData::clearAllHandlesEmptiesEveryHandle()
{
    // Gives questions 1 and 9 a non-empty jc and question 2 an empty one before clearing.
    m_folder->bank().run("UPDATE sbsti SET jc = '4194305' WHERE th IN ('1', '9')");
    m_folder->bank().run("UPDATE sbsti SET jc = '' WHERE th = '2'");
    clearAllHandles(m_folder->bank());
    // A row whose jc is null is not counted by <> '', so this checks only that no non-empty value
    // is left.
    QCOMPARE(m_folder->count("jc <> ''"), 0);
    QCOMPARE(m_folder->field("1", "jc").toString(), QString());
}

QTEST_GUILESS_MAIN(TestStudyData)
#include "test_study_data.moc"
