// The study screen's, the exam's and the viewer's statements at three bank
// sizes, each against the naive way of doing the same thing: walk every row
// of the result and edit-and-post it in autocommit mode (one UPDATE, one
// commit per row), and fill lists item by item. Run by bench/run.sh, which
// builds the banks and points VELMORA_BENCH_BANKS at them:
//   <banks>/<size>/data/crvbank.db   for every size in VELMORA_BENCH_SIZES
// The banks are copied before use; the pristine ones stay as they are.
//
// Naive walks that would take minutes (one commit per row over 20,000 or
// 200,000 rows) write a sample of rows and are extrapolated from it; their
// results carry the counter extrapolated = 1.
#include "BenchCommon.h"
#include "app/FormSet.h"
#include "app/logic/ProgramFolder.h"
#include "data/Bank.h"
#include "data/ExamData.h"
#include "data/PracticeData.h"
#include "data/QuestionProgramData.h"
#include "data/StudyData.h"
#include "study/QuestionListView.h"
#include "study/TFrm_Main.h"
#include "study/logic/QuestionListModel.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using velmora::data::Bank;
using velmora::data::Mark;
using velmora::data::QuestionRow;
using velmora::data::StatusFilter;

namespace {

using bench::median;

const QString kDone = QStringLiteral("已完成");
// About 1 % of every demo bank's question texts name this item.
const QString kSearchText = QStringLiteral("计算器");
// Rows a naive per-row-commit walk writes before the rest is extrapolated.
constexpr int kNaiveSample = 1000;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

template <class Work>
double timed(Work &&work)
{
    const auto start = Clock::now();
    work();
    return secondsSince(start);
}

// Per-iteration times: reported to the library and as a median counter,
// which a machine shared with other work needs more than a mean.
class Times {
public:
    explicit Times(benchmark::State &state) : m_state(state) {}
    ~Times()
    {
        m_state.counters["median_ms"] = median(m_ms);
    }
    void add(double seconds)
    {
        m_state.SetIterationTime(seconds);
        m_ms.push_back(seconds * 1e3);
    }

private:
    benchmark::State &m_state;
    std::vector<double> m_ms;
};

// Statements the bench itself needs: preparing marks between iterations and
// the naive baselines. The system's own statements are the data layer's.
void run(Bank &bank, const QString &sql, const QVariantList &values = {})
{
    bank.run(sql, values);
}

// ---- One bank per size ------------------------------------------------------

struct SizedBank {
    int size = 0;
    QString folder;               // a program folder of its own (work copy)
    std::unique_ptr<Bank> bank;
    QString firstChapter;         // trimmed, as the study screen uses it
};

std::vector<std::unique_ptr<SizedBank>> g_banks;
std::unique_ptr<QTemporaryDir> g_work;

// Marks a used bank carries: a third of the questions done, 1 % favourites,
// half of paper 1 in the error book, no handles.
void prepareMarks(Bank &bank)
{
    bank.transaction([&] {
        run(bank, QStringLiteral("UPDATE sbsti SET zt = CASE WHEN id % 3 = 0 THEN ? ELSE '' END,"
                                 " sc = CASE WHEN id % 100 = 7 THEN '1' ELSE '' END,"
                                 " xz = CASE WHEN gdks = '1' AND id % 20 = 1 THEN '1' ELSE '' END,"
                                 " ks = '', fw = '', bs = '', jc = ''"),
            {kDone});
    });
}

std::unique_ptr<SizedBank> openBank(const QString &pristineFolder, int size)
{
    auto sized = std::make_unique<SizedBank>();
    sized->size = size;
    sized->folder = g_work->filePath(QString::number(size)) + QLatin1Char('/');
    QDir().mkpath(sized->folder + QStringLiteral("data"));
    const QString from = Bank::pathIn(pristineFolder);
    const QString to = Bank::pathIn(sized->folder);
    if (!QFile::copy(from, to)) {
        std::fprintf(stderr, "bench_data: cannot copy %s\n", qPrintable(from));
        return nullptr;
    }
    // The real form loads its pictures from the program folder.
    QFile::link(QStringLiteral(VELMORA_STAGE_DIR "/images"), sized->folder + QStringLiteral("images"));
    sized->bank = std::make_unique<Bank>(to);
    sized->bank->open();
    prepareMarks(*sized->bank);
    const auto chapters = velmora::data::chapters(*sized->bank);
    if (!chapters.isEmpty())
        sized->firstChapter = chapters.first().name.trimmed();
    return sized;
}

// A stale handle, as a question program leaves one behind.
void leaveHandle(Bank &bank)
{
    run(bank, QStringLiteral("UPDATE sbsti SET jc = '4194305' WHERE id = 1"));
}

// ---- Lists: ours (model and view) and item by item --------------------------

class Lists {
public:
    Lists()
    {
        for (QWidget *window : {&m_oursWindow, &m_naiveWindow})
            window->resize(1000, 660);
        m_ours = new QuestionListView(&m_oursWindow);
        m_ours->setGeometry(0, 0, 793, 405);
        m_model = new velmora::study::QuestionListModel(&m_oursWindow);
        m_ours->setModel(m_model);
        m_oursChapters = new QListWidget(&m_oursWindow);
        m_oursChapters->setUniformItemSizes(true); // as the study screen's ListBox1
        m_oursChapters->setGeometry(800, 0, 200, 500);

        // Generous to the baseline: uniform rows, no decoration, one item per row
        // (a table widget would need three).
        m_tree = new QTreeWidget(&m_naiveWindow);
        m_tree->setGeometry(0, 0, 793, 405);
        m_tree->setColumnCount(3);
        m_tree->setHeaderLabels({QStringLiteral("题号"), QStringLiteral("要求"), QStringLiteral("状态")});
        m_tree->setRootIsDecorated(false);
        m_tree->setUniformRowHeights(true);
        m_tree->setColumnWidth(1, 613);
        m_naiveChapters = new QListWidget(&m_naiveWindow);
        m_naiveChapters->setGeometry(800, 0, 200, 500);

        m_oursWindow.show();
        m_naiveWindow.show();
        QApplication::processEvents();
    }

    // What the study screen does with a list the data layer returned.
    void fillOurs(QList<QuestionRow> rows)
    {
        m_model->setRows(std::move(rows));
        m_ours->scrollToTop();
        if (m_model->rowCount() > 0)
            m_ours->selectRow(0);
        m_ours->repaint();
    }

    void fillOursChapters(const QList<velmora::data::Chapter> &chapters)
    {
        fillChapterList(m_oursChapters, [&](const std::function<void(const QString &)> &add) {
            for (const auto &chapter : chapters)
                add(chapter.name);
        });
    }

    // A walk over the query, one item per row, read by field name.
    void fillNaive(QSqlQuery &query)
    {
        m_tree->setUpdatesEnabled(false);
        m_tree->clear();
        const QString th = QStringLiteral("th"), ti = QStringLiteral("ti"), zt = QStringLiteral("zt");
        while (query.next()) {
            new QTreeWidgetItem(m_tree, QStringList{query.value(th).toString().trimmed(), query.value(ti).toString(),
                                                    query.value(zt).toString()});
        }
        query.finish();
        m_tree->setUpdatesEnabled(true);
        if (m_tree->topLevelItemCount() > 0)
            m_tree->setCurrentItem(m_tree->topLevelItem(0));
        m_tree->repaint();
    }

    // The same, from rows already read.
    void fillNaive(const QList<QuestionRow> &rows)
    {
        m_tree->setUpdatesEnabled(false);
        m_tree->clear();
        for (const QuestionRow &row : rows)
            new QTreeWidgetItem(m_tree, QStringList{row.th.trimmed(), row.ti, row.zt});
        m_tree->setUpdatesEnabled(true);
        if (m_tree->topLevelItemCount() > 0)
            m_tree->setCurrentItem(m_tree->topLevelItem(0));
        m_tree->repaint();
    }

    void fillNaiveChapters(QSqlQuery &query)
    {
        fillChapterList(m_naiveChapters, [&](const std::function<void(const QString &)> &add) {
            while (query.next())
                add(query.value(QStringLiteral("list")).toString());
            query.finish();
        });
    }

    int oursRows() const { return m_model->rowCount(); }
    int naiveRows() const { return m_tree->topLevelItemCount(); }

private:
    template <class Source>
    static void fillChapterList(QListWidget *list, Source &&source)
    {
        {
            const QSignalBlocker blocker(list);
            list->clear();
            source([list](const QString &name) { list->addItem(name); });
            if (list->count() > 0)
                list->setCurrentRow(0);
        }
        list->repaint();
    }

    QWidget m_oursWindow;
    QWidget m_naiveWindow;
    QuestionListView *m_ours = nullptr;
    velmora::study::QuestionListModel *m_model = nullptr;
    QListWidget *m_oursChapters = nullptr;
    QTreeWidget *m_tree = nullptr;
    QListWidget *m_naiveChapters = nullptr;
};

Lists *g_lists = nullptr;

struct PaintCounter : QObject {
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// ---- Naive building blocks ---------------------------------------------------

QSqlQuery naiveSelect(Bank &bank, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(bank.database());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        qFatal("naive select failed: %s", qPrintable(sql));
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        qFatal("naive select failed: %s", qPrintable(sql));
    return query;
}

// The ids of a result, read to the client first as a client-side recordset
// holds them (a pending read would keep SQLite from committing each row).
std::vector<qint64> naiveReadIds(Bank &bank, const QString &sql, const QVariantList &values = {})
{
    std::vector<qint64> ids;
    QSqlQuery query = naiveSelect(bank, sql, values);
    const QString id = QStringLiteral("id");
    while (query.next())
        ids.push_back(query.value(id).toLongLong());
    query.finish();
    return ids;
}

struct NaiveWalk {
    double seconds = 0;     // measured, or extrapolated from the sample
    bool extrapolated = false;
    int rows = 0;
    double commitMs = 0;    // one row's UPDATE and commit
};

// Edit and post every row: one UPDATE in autocommit mode per row. Writes at
// most `sample` rows and scales the write time to all of them.
NaiveWalk naivePostEach(Bank &bank, const std::vector<qint64> &ids, const QString &set, const QVariantList &values,
                        int sample)
{
    NaiveWalk walk;
    walk.rows = int(ids.size());
    const int written = std::min<int>(walk.rows, sample);
    QSqlQuery update(bank.database());
    update.prepare(QStringLiteral("UPDATE sbsti SET %1 WHERE id = ?").arg(set));
    const double seconds = timed([&] {
        for (int i = 0; i < written; ++i) {
            int bound = 0;
            for (const QVariant &value : values)
                update.bindValue(bound++, value);
            update.bindValue(bound, ids[size_t(i)]);
            if (!update.exec())
                qFatal("naive update failed");
        }
    });
    update.finish();
    walk.extrapolated = written < walk.rows;
    walk.seconds = written > 0 ? seconds * walk.rows / written : 0;
    walk.commitMs = written > 0 ? seconds * 1e3 / written : 0;
    return walk;
}

void setNaiveCounters(benchmark::State &state, bool extrapolated, int rows)
{
    state.counters["extrapolated"] = extrapolated ? 1 : 0;
    state.counters["rows"] = rows;
    if (extrapolated)
        state.counters["sample_rows"] = kNaiveSample;
}

// ---- Study screen ------------------------------------------------------------

double oursEmptyHandles(SizedBank &b)
{
    return timed([&] { velmora::data::clearAllHandles(*b.bank); });
}

NaiveWalk naiveEmptyHandles(SizedBank &b)
{
    NaiveWalk walk;
    std::vector<qint64> ids;
    const double read = timed([&] { ids = naiveReadIds(*b.bank, QStringLiteral("SELECT * FROM sbsti")); });
    walk = naivePostEach(*b.bank, ids, QStringLiteral("jc = ?"), {QStringLiteral("")}, kNaiveSample);
    walk.seconds += read;
    return walk;
}

double oursChapterList(SizedBank &b)
{
    return timed([&] { g_lists->fillOursChapters(velmora::data::chapters(*b.bank)); });
}

double naiveChapterList(SizedBank &b)
{
    return timed([&] {
        QSqlQuery query = naiveSelect(*b.bank, QStringLiteral("SELECT * FROM sbslist ORDER BY id"));
        g_lists->fillNaiveChapters(query);
    });
}

QString naiveStatusCondition(StatusFilter filter)
{
    switch (filter) {
    case StatusFilter::Done: return QStringLiteral(" AND zt = '已完成'");
    case StatusFilter::NotDone: return QStringLiteral(" AND (zt IS NULL OR zt = '')");
    case StatusFilter::All: break;
    }
    return {};
}

double oursChapterQuestions(SizedBank &b, StatusFilter filter)
{
    return timed([&] { g_lists->fillOurs(velmora::data::chapterQuestions(*b.bank, b.firstChapter, filter)); });
}

double naiveChapterQuestions(SizedBank &b, StatusFilter filter)
{
    return timed([&] {
        QSqlQuery query = naiveSelect(
            *b.bank, QStringLiteral("SELECT * FROM sbsti WHERE list = ?%1 ORDER BY id").arg(naiveStatusCondition(filter)),
            {b.firstChapter});
        g_lists->fillNaive(query);
    });
}

double oursChapterCounts(SizedBank &b)
{
    return timed([&] { benchmark::DoNotOptimize(velmora::data::chapterProgress(*b.bank, b.firstChapter)); });
}

// Two count(*) statements, as the counts were always read.
double naiveCounts(SizedBank &b, const QString &where, const QVariantList &values)
{
    return timed([&] {
        for (const QString &extra : {QString(), QStringLiteral("zt = '已完成' AND ")}) {
            QSqlQuery query = naiveSelect(*b.bank, QStringLiteral("SELECT count(*) FROM sbsti WHERE %1%2").arg(extra, where),
                                          values);
            query.next();
            benchmark::DoNotOptimize(query.value(0).toInt());
            query.finish();
        }
    });
}

double naiveChapterCounts(SizedBank &b)
{
    return naiveCounts(b, QStringLiteral("list = ?"), {b.firstChapter});
}

QString markColumn(Mark mark)
{
    return mark == Mark::Favourite ? QStringLiteral("sc") : QStringLiteral("xz");
}

double oursMarkedList(SizedBank &b, Mark mark, StatusFilter filter)
{
    return timed([&] { g_lists->fillOurs(velmora::data::markedQuestions(*b.bank, mark, filter)); });
}

double naiveMarkedList(SizedBank &b, Mark mark, StatusFilter filter)
{
    return timed([&] {
        QSqlQuery query = naiveSelect(*b.bank, QStringLiteral("SELECT * FROM sbsti WHERE %1 = '1'%2 ORDER BY th")
                                                   .arg(markColumn(mark), naiveStatusCondition(filter)));
        g_lists->fillNaive(query);
    });
}

double oursMarkedModule(SizedBank &b, Mark mark)
{
    return timed([&] { benchmark::DoNotOptimize(velmora::data::markedProgress(*b.bank, mark)); })
        + oursMarkedList(b, mark, StatusFilter::All);
}

double naiveMarkedModule(SizedBank &b, Mark mark)
{
    return naiveCounts(b, markColumn(mark) + QStringLiteral(" = '1'"), {}) + naiveMarkedList(b, mark, StatusFilter::All);
}

double oursChapterModule(SizedBank &b)
{
    return oursChapterList(b) + oursChapterQuestions(b, StatusFilter::All) + oursChapterCounts(b);
}

double naiveChapterModule(SizedBank &b)
{
    return naiveChapterList(b) + naiveChapterQuestions(b, StatusFilter::All) + naiveChapterCounts(b);
}

// ---- Registration --------------------------------------------------------------

using Body = std::function<void(benchmark::State &, SizedBank &)>;

int iterationsFor(int size, int small, int medium, int large)
{
    return size <= 1000 ? small : size <= 50000 ? medium : large;
}

void add(const QString &op, const char *variant, SizedBank &b, int iterations, Body body)
{
    const std::string name = QStringLiteral("%1/%2/%3").arg(op, QLatin1String(variant)).arg(b.size).toStdString();
    benchmark::RegisterBenchmark(name.c_str(), [body, &b](benchmark::State &state) { body(state, b); })
        ->Iterations(iterations)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// An operation without writes: the same call in every iteration.
void addPair(const QString &op, SizedBank &b, int iterations, std::function<double(SizedBank &)> ours,
             std::function<double(SizedBank &)> naive, int naiveIterations = 0)
{
    add(op, "ours", b, iterations, [ours](benchmark::State &state, SizedBank &bank) {
        Times times(state);
        for (auto _ : state)
            times.add(ours(bank));
    });
    add(op, "naive", b, naiveIterations ? naiveIterations : iterations, [naive](benchmark::State &state, SizedBank &bank) {
        Times times(state);
        for (auto _ : state)
            times.add(naive(bank));
    });
}

void registerStudy(SizedBank &b)
{
    const int fast = iterationsFor(b.size, 50, 30, 20);
    const int naiveWalk = iterationsFor(b.size, 3, 2, 2);

    add(QStringLiteral("study.empty_jc"), "ours", b, fast, [](benchmark::State &state, SizedBank &bank) {
        Times times(state);
        for (auto _ : state) {
            leaveHandle(*bank.bank);
            times.add(oursEmptyHandles(bank));
        }
    });
    add(QStringLiteral("study.empty_jc"), "naive", b, naiveWalk, [](benchmark::State &state, SizedBank &bank) {
        Times times(state);
        NaiveWalk walk;
        std::vector<double> commits;
        for (auto _ : state) {
            leaveHandle(*bank.bank);
            walk = naiveEmptyHandles(bank);
            times.add(walk.seconds);
            commits.push_back(walk.commitMs);
        }
        setNaiveCounters(state, walk.extrapolated, walk.rows);
        // What the disk takes for one commit decides every naive walk.
        state.counters["commit_ms"] = median(commits);
    });

    addPair(QStringLiteral("study.chapter_list"), b, fast, oursChapterList, naiveChapterList);
    addPair(QStringLiteral("study.first_chapter"), b, fast,
            [](SizedBank &bank) { return oursChapterQuestions(bank, StatusFilter::All); },
            [](SizedBank &bank) { return naiveChapterQuestions(bank, StatusFilter::All); });
    addPair(QStringLiteral("study.counts"), b, fast, oursChapterCounts, naiveChapterCounts);

    // All of it, as every showing of the study screen on chapter practice does.
    add(QStringLiteral("study.data"), "ours", b, fast, [](benchmark::State &state, SizedBank &bank) {
        Times times(state);
        for (auto _ : state) {
            leaveHandle(*bank.bank);
            times.add(oursEmptyHandles(bank) + oursChapterModule(bank));
        }
    });
    add(QStringLiteral("study.data"), "naive", b, naiveWalk, [](benchmark::State &state, SizedBank &bank) {
        Times times(state);
        NaiveWalk walk;
        for (auto _ : state) {
            leaveHandle(*bank.bank);
            walk = naiveEmptyHandles(bank);
            times.add(walk.seconds + naiveChapterModule(bank));
        }
        setNaiveCounters(state, walk.extrapolated, walk.rows);
    });

    // The real study screen shown on chapter practice: FormShow through the
    // form set, its own connection and every control.
    add(QStringLiteral("study.form_shown"), "ours", b, fast, [](benchmark::State &state, SizedBank &bank) {
        velmora::ui::MessageBox::setRecording(true);
        velmora::setProgramFolder(bank.folder);
        velmora::createFormSet();
        // The list's paints are counted: every showing must have drawn it.
        PaintCounter painted;
        Frm_Main->findChild<QuestionListView *>(QStringLiteral("ListView1"))->viewport()->installEventFilter(&painted);
        Times times(state);
        for (auto _ : state) {
            Frm_Main->hide();
            QCoreApplication::processEvents();
            leaveHandle(*bank.bank);
            const int before = painted.count;
            times.add(timed([] {
                Frm_Main->showModule(1);
                // The window is exposed, and drawn, by the events that follow.
                QCoreApplication::processEvents();
            }));
            if (painted.count == before) {
                state.SkipWithError("the study screen's list was not drawn");
                break;
            }
        }
        const QStringList messages = velmora::ui::MessageBox::takeRecorded();
        if (!messages.isEmpty())
            state.SkipWithError(qPrintable(messages.join(QLatin1Char(' '))));
        velmora::destroyFormSet();
        velmora::setProgramFolder(QString());
        velmora::ui::MessageBox::setRecording(false);
    });

    addPair(QStringLiteral("open.chapters"), b, fast, oursChapterModule, naiveChapterModule);
    addPair(QStringLiteral("open.favourites"), b, fast,
            [](SizedBank &bank) { return oursMarkedModule(bank, Mark::Favourite); },
            [](SizedBank &bank) { return naiveMarkedModule(bank, Mark::Favourite); });
    addPair(QStringLiteral("open.error_book"), b, fast,
            [](SizedBank &bank) { return oursMarkedModule(bank, Mark::ErrorBook); },
            [](SizedBank &bank) { return naiveMarkedModule(bank, Mark::ErrorBook); });

    const std::pair<StatusFilter, const char *> filters[] = {
        {StatusFilter::All, "all"}, {StatusFilter::Done, "done"}, {StatusFilter::NotDone, "not_done"}};
    for (const auto &[filter, name] : filters) {
        const StatusFilter f = filter;
        addPair(QStringLiteral("filter.chapter.%1").arg(QLatin1String(name)), b, fast,
                [f](SizedBank &bank) { return oursChapterQuestions(bank, f); },
                [f](SizedBank &bank) { return naiveChapterQuestions(bank, f); });
        addPair(QStringLiteral("filter.favourites.%1").arg(QLatin1String(name)), b, fast,
                [f](SizedBank &bank) { return oursMarkedList(bank, Mark::Favourite, f); },
                [f](SizedBank &bank) { return naiveMarkedList(bank, Mark::Favourite, f); });
        addPair(QStringLiteral("filter.error_book.%1").arg(QLatin1String(name)), b, fast,
                [f](SizedBank &bank) { return oursMarkedList(bank, Mark::ErrorBook, f); },
                [f](SizedBank &bank) { return naiveMarkedList(bank, Mark::ErrorBook, f); });
    }

    // The search: the statement and the list.
    add(QStringLiteral("study.search"), "ours", b, fast, [](benchmark::State &state, SizedBank &bank) {
        Times times(state);
        for (auto _ : state)
            times.add(timed([&] { g_lists->fillOurs(velmora::data::searchQuestions(*bank.bank, kSearchText)); }));
        state.counters["rows"] = g_lists->oursRows();
    });
    add(QStringLiteral("study.search"), "naive", b, fast, [](benchmark::State &state, SizedBank &bank) {
        Times times(state);
        for (auto _ : state) {
            times.add(timed([&] {
                QSqlQuery query = naiveSelect(*bank.bank, QStringLiteral("SELECT * FROM sbsti WHERE ti LIKE ?"),
                                              {QLatin1Char('%') + kSearchText + QLatin1Char('%')});
                g_lists->fillNaive(query);
            }));
        }
        state.counters["rows"] = g_lists->naiveRows();
    });

    // The same rows of the search put into a list: our model and view against
    // one item per row.
    add(QStringLiteral("list.fill"), "ours", b, fast, [](benchmark::State &state, SizedBank &bank) {
        const QList<QuestionRow> rows = velmora::data::searchQuestions(*bank.bank, kSearchText);
        Times times(state);
        for (auto _ : state) {
            QList<QuestionRow> copy = rows;
            times.add(timed([&] { g_lists->fillOurs(std::move(copy)); }));
        }
        state.counters["rows"] = g_lists->oursRows();
    });
    add(QStringLiteral("list.fill"), "naive", b, fast, [](benchmark::State &state, SizedBank &bank) {
        const QList<QuestionRow> rows = velmora::data::searchQuestions(*bank.bank, kSearchText);
        Times times(state);
        for (auto _ : state)
            times.add(timed([&] { g_lists->fillNaive(rows); }));
        state.counters["rows"] = g_lists->naiveRows();
    });

    // The chapter's progress emptied: zt and dycs of every question in it.
    const auto remark = [](SizedBank &bank) {
        run(*bank.bank, QStringLiteral("UPDATE sbsti SET zt = ?, dycs = '1' WHERE list = ? AND id % 3 = 0"),
            {kDone, bank.firstChapter});
    };
    add(QStringLiteral("study.chapter_reset"), "ours", b, fast, [remark](benchmark::State &state, SizedBank &bank) {
        Times times(state);
        for (auto _ : state) {
            remark(bank);
            times.add(timed([&] { velmora::data::resetChapter(*bank.bank, bank.firstChapter); }));
        }
    });
    add(QStringLiteral("study.chapter_reset"), "naive", b, naiveWalk, [remark](benchmark::State &state, SizedBank &bank) {
        Times times(state);
        NaiveWalk walk;
        for (auto _ : state) {
            remark(bank);
            const auto start = Clock::now();
            const std::vector<qint64> ids
                = naiveReadIds(*bank.bank, QStringLiteral("SELECT * FROM sbsti WHERE list = ?"), {bank.firstChapter});
            const double read = secondsSince(start);
            walk = naivePostEach(*bank.bank, ids, QStringLiteral("dycs = ?, zt = ?"),
                                 {QStringLiteral(""), QStringLiteral("")}, kNaiveSample);
            times.add(read + walk.seconds);
        }
        setNaiveCounters(state, walk.extrapolated, walk.rows);
        remark(bank);
    });
}

// ---- Mock exam ------------------------------------------------------------------

constexpr int kFixedPaper = 1;

// The exam's reset, the naive way: the five statements one after the other.
void naiveResetMarks(Bank &bank)
{
    for (const char *set : {"xz = ''", "dqwz = '2'", "ks = ''", "bs = ''", "jc = ''"})
        run(bank, QStringLiteral("UPDATE sbsti SET %1").arg(QLatin1String(set)));
}

// The first question of the paper marked visited and read, the naive way.
void naiveOpenFirst(Bank &bank)
{
    const std::vector<qint64> paper
        = naiveReadIds(bank, QStringLiteral("SELECT * FROM sbsti WHERE xz = '1' ORDER BY id"));
    if (!paper.empty())
        run(bank, QStringLiteral("UPDATE sbsti SET fw = '1' WHERE id = ?"), {paper.front()});
}

double naiveAssembleFixed(Bank &bank)
{
    return timed([&] {
        naiveResetMarks(bank);
        const std::vector<qint64> ids = naiveReadIds(bank, QStringLiteral("SELECT * FROM sbsti WHERE gdks = ? ORDER BY id"),
                                                     {QString::number(kFixedPaper)});
        naivePostEach(bank, ids, QStringLiteral("xz = ?"), {QStringLiteral("1")}, int(ids.size()));
        naiveOpenFirst(bank);
    });
}

// The whole bank read in id order, the drawn rows posted one at a time.
double naiveAssembleRandom(Bank &bank, QRandomGenerator &random)
{
    return timed([&] {
        naiveResetMarks(bank);
        const std::vector<qint64> all = naiveReadIds(bank, QStringLiteral("SELECT * FROM sbsti ORDER BY id"));
        std::vector<qint64> drawn;
        for (int index : velmora::exam::drawRandomPaper(int(all.size()), random))
            drawn.push_back(all[size_t(index)]);
        naivePostEach(bank, drawn, QStringLiteral("xz = ?"), {QStringLiteral("1")}, int(drawn.size()));
        naiveOpenFirst(bank);
    });
}

// Paper 1 as the exam leaves it before the hand-in: every second question right.
void paperToScore(Bank &bank)
{
    run(bank, QStringLiteral("UPDATE sbsti SET xz = '1', ks = CASE WHEN id % 20 = 1 THEN '1' ELSE '' END,"
                             " fw = '1' WHERE gdks = ?"),
        {QString::number(kFixedPaper)});
}

double naiveScore(Bank &bank)
{
    return timed([&] {
        QSqlQuery query = naiveSelect(bank, QStringLiteral("SELECT * FROM sbsti WHERE xz = '1' ORDER BY id"));
        std::vector<qint64> right;
        int correct = 0;
        while (query.next()) {
            if (query.value(QStringLiteral("ks")).toString().trimmed() == QLatin1String("1")) {
                right.push_back(query.value(QStringLiteral("id")).toLongLong());
                ++correct;
            }
        }
        query.finish();
        naivePostEach(bank, right, QStringLiteral("xz = ?"), {QStringLiteral("")}, int(right.size()));
        const std::vector<qint64> paperRow = naiveReadIds(bank, QStringLiteral("SELECT * FROM mnkc WHERE mnkcsort = ?"),
                                                          {QString::number(kFixedPaper)});
        if (!paperRow.empty()) {
            run(bank, QStringLiteral("UPDATE mnkc SET ksdate = ?, ksscore = ? WHERE id = ?"),
                {QStringLiteral("2024-01-01 00:00:00"), QString::number(correct * 2.5), paperRow.front()});
        }
    });
}

// Before an exam the practice viewer has left every row in practice mode,
// so an assembly changes every row's dqwz, as it does for the candidate.
void practiceMode(SizedBank &bank)
{
    velmora::data::setProgramMode(*bank.bank, QStringLiteral("0"));
}

void registerExam(SizedBank &b)
{
    const int heavy = iterationsFor(b.size, 20, 10, 5);
    const int naiveHeavy = iterationsFor(b.size, 3, 3, 3);

    add(QStringLiteral("exam.assemble_fixed"), "ours", b, heavy, [](benchmark::State &state, SizedBank &bank) {
        QRandomGenerator random(1);
        Times times(state);
        for (auto _ : state) {
            practiceMode(bank);
            times.add(timed([&] { velmora::data::assemblePaper(*bank.bank, kFixedPaper, random); }));
        }
    });
    add(QStringLiteral("exam.assemble_fixed"), "naive", b, naiveHeavy, [](benchmark::State &state, SizedBank &bank) {
        Times times(state);
        for (auto _ : state) {
            practiceMode(bank);
            times.add(naiveAssembleFixed(*bank.bank));
        }
    });
    add(QStringLiteral("exam.assemble_random"), "ours", b, heavy, [](benchmark::State &state, SizedBank &bank) {
        QRandomGenerator random(2);
        Times times(state);
        for (auto _ : state) {
            practiceMode(bank);
            times.add(timed([&] { velmora::data::assemblePaper(*bank.bank, velmora::exam::kRandomPaper, random); }));
        }
    });
    add(QStringLiteral("exam.assemble_random"), "naive", b, naiveHeavy, [](benchmark::State &state, SizedBank &bank) {
        QRandomGenerator random(2);
        Times times(state);
        for (auto _ : state) {
            practiceMode(bank);
            times.add(naiveAssembleRandom(*bank.bank, random));
        }
    });
    // The floor of an assembly: every row changes, so one statement that
    // sets the five reset columns; against it, the five statements in turn.
    add(QStringLiteral("exam.floor"), "ours", b, heavy, [](benchmark::State &state, SizedBank &bank) {
        Times times(state);
        for (auto _ : state) {
            practiceMode(bank);
            times.add(timed([&] {
                run(*bank.bank, QStringLiteral("UPDATE sbsti SET xz = '', dqwz = '2', ks = '', bs = '', jc = ''"));
            }));
        }
    });
    add(QStringLiteral("exam.floor"), "naive", b, naiveHeavy, [](benchmark::State &state, SizedBank &bank) {
        Times times(state);
        for (auto _ : state) {
            practiceMode(bank);
            times.add(timed([&] { naiveResetMarks(*bank.bank); }));
        }
    });

    add(QStringLiteral("exam.score"), "ours", b, iterationsFor(b.size, 30, 20, 10),
        [](benchmark::State &state, SizedBank &bank) {
            const QDateTime now = QDateTime::currentDateTime();
            Times times(state);
            for (auto _ : state) {
                paperToScore(*bank.bank);
                times.add(timed([&] { velmora::data::scorePaper(*bank.bank, kFixedPaper, now); }));
            }
        });
    add(QStringLiteral("exam.score"), "naive", b, naiveHeavy, [](benchmark::State &state, SizedBank &bank) {
        Times times(state);
        for (auto _ : state) {
            paperToScore(*bank.bank);
            times.add(naiveScore(*bank.bank));
        }
    });
}

// ---- Practice viewer ----------------------------------------------------------

void registerPractice(SizedBank &b)
{
    // Its opening, after a mock exam has left every row in exam mode: every
    // handle emptied and every row back in practice mode.
    add(QStringLiteral("practice.open"), "ours", b, iterationsFor(b.size, 20, 10, 5),
        [](benchmark::State &state, SizedBank &bank) {
            Times times(state);
            for (auto _ : state) {
                velmora::data::setProgramMode(*bank.bank, QStringLiteral("2"));
                leaveHandle(*bank.bank);
                times.add(timed([&] {
                    velmora::data::clearAllHandles(*bank.bank);
                    velmora::data::setProgramMode(*bank.bank, QStringLiteral("0"));
                }));
            }
        });
    add(QStringLiteral("practice.open"), "naive", b, 3, [](benchmark::State &state, SizedBank &bank) {
        Times times(state);
        for (auto _ : state) {
            velmora::data::setProgramMode(*bank.bank, QStringLiteral("2"));
            leaveHandle(*bank.bank);
            times.add(timed([&] {
                run(*bank.bank, QStringLiteral("UPDATE sbsti SET jc = ''"));
                run(*bank.bank, QStringLiteral("UPDATE sbsti SET dqwz = 0"));
            }));
        }
    });

    // "收藏本题" on the question shown: one row by its id.
    const auto unmark = [](SizedBank &bank, qint64 id) {
        run(*bank.bank, QStringLiteral("UPDATE sbsti SET sc = '' WHERE id = ?"), {id});
    };
    const qint64 id = b.size / 2 + 1;
    add(QStringLiteral("practice.favourite"), "ours", b, 10, [unmark, id](benchmark::State &state, SizedBank &bank) {
        Times times(state);
        for (auto _ : state) {
            unmark(bank, id);
            times.add(timed([&] { velmora::data::markFavourite(*bank.bank, id); }));
        }
        unmark(bank, id);
    });
    add(QStringLiteral("practice.favourite"), "naive", b, 10, [unmark, id](benchmark::State &state, SizedBank &bank) {
        Times times(state);
        for (auto _ : state) {
            unmark(bank, id);
            times.add(timed([&] {
                const std::vector<qint64> row = naiveReadIds(*bank.bank, QStringLiteral("SELECT * FROM sbsti WHERE id = ?"), {id});
                naivePostEach(*bank.bank, row, QStringLiteral("sc = ?"), {QStringLiteral("1")}, 1);
            }));
        }
        unmark(bank, id);
    });
}

std::vector<int> sizesFromEnvironment()
{
    std::vector<int> sizes;
    const QString text = qEnvironmentVariable("VELMORA_BENCH_SIZES", QStringLiteral("400 20000 200000"));
    for (const QString &part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        sizes.push_back(part.toInt());
    return sizes;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    const QString banks = qEnvironmentVariable("VELMORA_BENCH_BANKS");
    if (banks.isEmpty()) {
        std::fprintf(stderr, "bench_data: set VELMORA_BENCH_BANKS (bench/run.sh does)\n");
        return 2;
    }
    g_work = std::make_unique<QTemporaryDir>(QDir(banks).filePath(QStringLiteral("work-XXXXXX")));
    Lists lists;
    g_lists = &lists;
    for (int size : sizesFromEnvironment()) {
        auto sized = openBank(QDir(banks).filePath(QString::number(size)), size);
        if (!sized)
            return 1;
        g_banks.push_back(std::move(sized));
    }
    // The exam's assembly rewrites the marks the study lists show: study first.
    for (auto &sized : g_banks) {
        registerStudy(*sized);
        registerPractice(*sized);
        registerExam(*sized);
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_banks.clear();
    return 0;
}
