// Turns the JSON results of the benchmark programs into one table: every
// operation at every bank size, ours against its baseline, with the ratio
// baseline / ours; then the goals with their figures. Prints the table and,
// with --out, writes the whole report (machine, command, table, goals).
//
//   velmora-bench-report [--out RESULTS.md] [--machine TEXT] [--command TEXT]
//                        [--seconds N] result.json...
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMap>
#include <QStringList>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

struct Result {
    double ms = 0;        // median of the iterations
    bool extrapolated = false;
    int rows = -1;
    int sample = 0;
    QString error;
    QJsonObject raw;
};

// "op/variant/size" -> result, from the data benchmarks; other programs by
// their benchmark's own name.
QMap<QString, Result> g_results;
const QList<int> kSizes = {400, 20000, 200000};

void load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "velmora-bench-report: cannot read %s\n", qPrintable(path));
        return;
    }
    const QJsonArray benchmarks = QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("benchmarks")).toArray();
    for (const QJsonValue &value : benchmarks) {
        const QJsonObject b = value.toObject();
        if (b.value(QStringLiteral("run_type")).toString() == QLatin1String("aggregate"))
            continue;
        // Drop the library's suffixes: "/iterations:10", "/manual_time".
        QStringList parts = b.value(QStringLiteral("name")).toString().split(QLatin1Char('/'));
        while (!parts.isEmpty() && (parts.last().contains(QLatin1Char(':')) || parts.last() == QLatin1String("manual_time")))
            parts.removeLast();
        Result r;
        r.raw = b;
        r.ms = b.contains(QStringLiteral("median_ms")) ? b.value(QStringLiteral("median_ms")).toDouble()
                                                        : b.value(QStringLiteral("real_time")).toDouble();
        r.extrapolated = b.value(QStringLiteral("extrapolated")).toDouble() > 0;
        if (b.contains(QStringLiteral("rows")))
            r.rows = int(b.value(QStringLiteral("rows")).toDouble());
        r.sample = int(b.value(QStringLiteral("sample_rows")).toDouble());
        if (b.value(QStringLiteral("error_occurred")).toBool())
            r.error = b.value(QStringLiteral("error_message")).toString();
        g_results.insert(parts.join(QLatin1Char('/')), r);
    }
}

std::optional<Result> find(const QString &key)
{
    const auto it = g_results.constFind(key);
    if (it == g_results.constEnd() || !it->error.isEmpty())
        return std::nullopt;
    return *it;
}

std::optional<double> counter(const QString &benchmark, const QString &name)
{
    const auto r = find(benchmark);
    if (!r || !r->raw.contains(name))
        return std::nullopt;
    return r->raw.value(name).toDouble();
}

QString number(double value, int decimals)
{
    return QLocale(QLocale::English).toString(value, 'f', decimals);
}

QString formatMs(double ms)
{
    if (ms >= 1000)
        return number(ms / 1000, ms >= 100000 ? 0 : ms >= 10000 ? 1 : 2) + QStringLiteral(" s");
    if (ms >= 100)
        return number(ms, 0) + QStringLiteral(" ms");
    if (ms >= 10)
        return number(ms, 1) + QStringLiteral(" ms");
    if (ms >= 1)
        return number(ms, 2) + QStringLiteral(" ms");
    return number(ms, 3) + QStringLiteral(" ms");
}

QString formatRatio(double ratio)
{
    if (!std::isfinite(ratio) || ratio <= 0)
        return QStringLiteral("—");
    if (ratio >= 100)
        return number(ratio, 0) + QStringLiteral("×");
    if (ratio >= 10)
        return number(ratio, 1) + QStringLiteral("×");
    return number(ratio, 2) + QStringLiteral("×");
}

// One figure of a cell: a result, a counter of it, or nothing.
struct Figure {
    std::optional<double> value;
    bool approximate = false;
    QString unit = QStringLiteral("ms");

    QString text() const
    {
        if (!value)
            return QStringLiteral("—");
        const QString shown = unit == QLatin1String("MB") ? number(*value, 1) + QStringLiteral(" MB") : formatMs(*value);
        return approximate ? QStringLiteral("≈ ") + shown : shown;
    }
};

Figure timeOf(const QString &key)
{
    Figure f;
    if (const auto r = find(key)) {
        f.value = r->ms;
        f.approximate = r->extrapolated;
    }
    return f;
}

Figure fromCounter(const QString &benchmark, const QString &name, double scale = 1, const QString &unit = QStringLiteral("ms"))
{
    Figure f;
    f.unit = unit;
    if (const auto v = counter(benchmark, name))
        f.value = *v * scale;
    return f;
}

struct Row {
    QString label;
    // Per size (index into kSizes): ours and its baseline.
    std::function<Figure(int)> ours;
    std::function<Figure(int)> baseline;
};

QString rowsNote(const QString &key)
{
    QStringList counts;
    for (int size : kSizes) {
        const auto r = find(QStringLiteral("%1/ours/%2").arg(key).arg(size));
        counts << (r && r->rows >= 0 ? number(r->rows, 0) : QStringLiteral("?"));
    }
    return counts.join(QStringLiteral(" / "));
}

std::vector<Row> dataRows()
{
    std::vector<Row> rows;
    const auto pair = [&rows](const QString &label, const QString &op, const char *baseline = "naive") {
        const QString base = QString::fromLatin1(baseline);
        rows.push_back({label, [op](int size) { return timeOf(QStringLiteral("%1/ours/%2").arg(op).arg(size)); },
                        [op, base](int size) { return timeOf(QStringLiteral("%1/%2/%3").arg(op, base).arg(size)); }});
    };
    pair(QStringLiteral("**Study screen's data** (all four below)"), QStringLiteral("study.data"));
    pair(QStringLiteral("· empty every `jc`"), QStringLiteral("study.empty_jc"));
    pair(QStringLiteral("· chapter list"), QStringLiteral("study.chapter_list"));
    pair(QStringLiteral("· first chapter's list"), QStringLiteral("study.first_chapter"));
    pair(QStringLiteral("· counts"), QStringLiteral("study.counts"));
    rows.push_back({QStringLiteral("Study screen shown, the real form (chapter practice)"),
                    [](int size) { return timeOf(QStringLiteral("study.form_shown/ours/%1").arg(size)); },
                    [](int) { return Figure{}; }});
    pair(QStringLiteral("Opening chapter practice"), QStringLiteral("open.chapters"));
    pair(QStringLiteral("Opening the favourites"), QStringLiteral("open.favourites"));
    pair(QStringLiteral("Opening the error book"), QStringLiteral("open.error_book"));
    const std::pair<const char *, const char *> lists[] = {
        {"chapter", "chapter"}, {"favourites", "favourites"}, {"error_book", "error book"}};
    const std::pair<const char *, const char *> filters[] = {
        {"all", "全部"}, {"done", "已完成"}, {"not_done", "未完成"}};
    for (const auto &[list, listName] : lists) {
        for (const auto &[filter, filterName] : filters) {
            pair(QStringLiteral("Filter %1 \"%2\"").arg(QString::fromUtf8(listName), QString::fromUtf8(filterName)),
                 QStringLiteral("filter.%1.%2").arg(QLatin1String(list), QLatin1String(filter)));
        }
    }
    pair(QStringLiteral("Search matching 1 % (%1 rows)").arg(rowsNote(QStringLiteral("study.search"))),
         QStringLiteral("study.search"));
    pair(QStringLiteral("· its rows put into the list alone"), QStringLiteral("list.fill"));
    pair(QStringLiteral("Paper assembly, fixed paper"), QStringLiteral("exam.assemble_fixed"));
    pair(QStringLiteral("Paper assembly, random paper"), QStringLiteral("exam.assemble_random"));
    rows.push_back({QStringLiteral("· floor: one UPDATE of the five reset columns"),
                    [](int size) { return timeOf(QStringLiteral("exam.floor/ours/%1").arg(size)); },
                    [](int size) { return timeOf(QStringLiteral("exam.floor/naive/%1").arg(size)); }});
    pair(QStringLiteral("Scoring a paper"), QStringLiteral("exam.score"));
    pair(QStringLiteral("Chapter reset (重新学习)"), QStringLiteral("study.chapter_reset"));
    pair(QStringLiteral("Marking a favourite (收藏本题)"), QStringLiteral("practice.favourite"));
    pair(QStringLiteral("Practice viewer opening after an exam (every `jc` emptied, practice mode)"),
         QStringLiteral("practice.open"));
    return rows;
}

// Rows that do not depend on the bank's size: shown in the first column group.
std::vector<Row> shellRows()
{
    std::vector<Row> rows;
    const auto once = [](std::function<Figure()> figure) {
        return [figure](int size) { return size == kSizes.first() ? figure() : Figure{}; };
    };
    rows.push_back({QStringLiteral("Question switch: the shell's share (handle written → embedded, shown)"),
                    once([] { return fromCounter(QStringLiteral("launchToEmbedded"), QStringLiteral("median_shell_ms")); }),
                    once([] { return Figure{}; })});
    rows.push_back({QStringLiteral("· the fake program's own start-up (start → handle written)"),
                    once([] { return fromCounter(QStringLiteral("launchToEmbedded"), QStringLiteral("median_program_ms")); }),
                    once([] { return Figure{}; })});
    rows.push_back({QStringLiteral("Practice viewer's page change (下一题) with the sample question program: close, start, wait, embed "
                                   "(baseline: the bare window with the home screen's picture and title, started in the same run)"),
                    once([] { return fromCounter(QStringLiteral("pageChange"), QStringLiteral("median_ms")); }),
                    once([] { return fromCounter(QStringLiteral("pageChange"), QStringLiteral("dressed_first_paint_ms")); })});
    rows.push_back({QStringLiteral("· the sample program's own start-up (start → handle written)"),
                    once([] { return fromCounter(QStringLiteral("sampleProgramStartup"), QStringLiteral("median_program_ms")); }),
                    once([] { return Figure{}; })});
    rows.push_back({QStringLiteral("Start-up to the home screen's first paint (baseline: bare Qt window)"),
                    once([] { return fromCounter(QStringLiteral("startup"), QStringLiteral("velmora_first_paint_ms")); }),
                    once([] { return fromCounter(QStringLiteral("startup"), QStringLiteral("bare_first_paint_ms")); })});
    rows.push_back({QStringLiteral("· baseline: the bare window with the home screen's picture and title"),
                    once([] { return fromCounter(QStringLiteral("startup"), QStringLiteral("velmora_first_paint_ms")); }),
                    once([] { return fromCounter(QStringLiteral("startup"), QStringLiteral("dressed_first_paint_ms")); })});
    const auto megabytes = [](const char *name) {
        return fromCounter(QStringLiteral("startup"), QString::fromLatin1(name), 1 / 1024.0, QStringLiteral("MB"));
    };
    rows.push_back({QStringLiteral("Peak resident memory (baseline: bare Qt window)"),
                    once([megabytes] { return megabytes("velmora_peak_kb"); }),
                    once([megabytes] { return megabytes("bare_peak_kb"); })});
    rows.push_back({QStringLiteral("· baseline: the bare window with the home screen's picture and title"),
                    once([megabytes] { return megabytes("velmora_peak_kb"); }),
                    once([megabytes] { return megabytes("dressed_peak_kb"); })});
    return rows;
}

QString table()
{
    QString out;
    QTextStream s(&out);
    s << "| operation |";
    for (int size : kSizes)
        s << ' ' << number(size, 0) << ": ours | baseline | baseline ÷ ours |";
    s << "\n|---|";
    for (int i = 0; i < kSizes.size(); ++i)
        s << "---:|---:|---:|";
    s << '\n';
    std::vector<Row> rows = dataRows();
    for (Row &row : shellRows())
        rows.push_back(std::move(row));
    for (const Row &row : rows) {
        s << "| " << row.label << " |";
        for (int size : kSizes) {
            const Figure ours = row.ours(size);
            const Figure base = row.baseline(size);
            const QString ratio = ours.value && base.value ? formatRatio(*base.value / *ours.value) : QStringLiteral("—");
            s << ' ' << ours.text() << " | " << base.text() << " | " << ratio << " |";
        }
        s << '\n';
    }
    return out;
}

// ---- Goals ---------------------------------------------------------------------

struct Goal {
    QString text;
    QString figure;
    std::optional<bool> met;
};

std::optional<double> msOf(const QString &key)
{
    const auto r = find(key);
    return r ? std::optional<double>(r->ms) : std::nullopt;
}

std::vector<Goal> goals()
{
    std::vector<Goal> out;
    const auto under = [&out](const QString &text, std::optional<double> value, double limit, const QString &detail = {}) {
        Goal g{text, QStringLiteral("not measured"), std::nullopt};
        if (value) {
            g.figure = formatMs(*value) + detail;
            g.met = *value < limit;
        }
        out.push_back(g);
    };
    const auto within = [&out](const QString &text, std::optional<double> ours, std::optional<double> base, double factor,
                               const QString &unit) {
        Goal g{text, QStringLiteral("not measured"), std::nullopt};
        if (ours && base && *base > 0) {
            const double ratio = *ours / *base;
            g.figure = QStringLiteral("%1 against %2: %3 of it").arg(
                unit == QLatin1String("MB") ? number(*ours / 1024, 1) + QStringLiteral(" MB") : formatMs(*ours),
                unit == QLatin1String("MB") ? number(*base / 1024, 1) + QStringLiteral(" MB") : formatMs(*base),
                formatRatio(ratio));
            g.met = ratio <= factor;
        }
        out.push_back(g);
    };

    under(QStringLiteral("Study screen's data at 200,000 questions under 50 ms"), msOf(QStringLiteral("study.data/ours/200000")), 50);
    {
        Goal g{QStringLiteral("Study screen's data at 20,000: at least 1,000 times faster than the naive way"),
               QStringLiteral("not measured"), std::nullopt};
        const auto ours = msOf(QStringLiteral("study.data/ours/20000"));
        const auto naive = find(QStringLiteral("study.data/naive/20000"));
        if (ours && naive) {
            const double ratio = naive->ms / *ours;
            g.figure = QStringLiteral("%1 against %2%3: %4").arg(formatMs(*ours), naive->extrapolated ? QStringLiteral("≈ ") : QString(),
                                                                   formatMs(naive->ms), formatRatio(ratio));
            g.met = ratio >= 1000;
        }
        out.push_back(g);
    }
    const auto floor = msOf(QStringLiteral("exam.floor/ours/200000"));
    within(QStringLiteral("Fixed paper assembly at 200,000 within 1.5 × one UPDATE of the five reset columns"),
           msOf(QStringLiteral("exam.assemble_fixed/ours/200000")), floor, 1.5, QStringLiteral("ms"));
    within(QStringLiteral("Random paper assembly at 200,000 within 1.5 × the same floor"),
           msOf(QStringLiteral("exam.assemble_random/ours/200000")), floor, 1.5, QStringLiteral("ms"));
    under(QStringLiteral("Scoring at 200,000 under 50 ms"), msOf(QStringLiteral("exam.score/ours/200000")), 50);
    {
        const auto search = find(QStringLiteral("study.search/ours/200000"));
        const auto filled = find(QStringLiteral("list.fill/ours/200000"));
        std::optional<double> fill;
        QString detail;
        if (search && filled) {
            fill = filled->ms;
            detail = QStringLiteral(" for %1 rows (the whole search, statement included: %2)")
                         .arg(number(filled->rows, 0), formatMs(search->ms));
        }
        under(QStringLiteral("A search returning about 2,000 rows fills the list in under 50 ms"), fill, 50, detail);
    }
    {
        const auto shell = counter(QStringLiteral("launchToEmbedded"), QStringLiteral("median_shell_ms"));
        const auto poll = counter(QStringLiteral("launchToEmbedded"), QStringLiteral("poll_interval_ms"));
        under(QStringLiteral("Shell's share of a question switch under one poll interval + 10 ms (%1 ms)")
                  .arg(poll ? number(*poll + 10, 0) : QStringLiteral("?")),
              shell, poll ? *poll + 10 : 0);
    }
    within(QStringLiteral("Practice viewer's page change within 1.5 × the start of the bare Qt program with the home screen's picture and title"),
           counter(QStringLiteral("pageChange"), QStringLiteral("median_ms")),
           counter(QStringLiteral("pageChange"), QStringLiteral("dressed_first_paint_ms")), 1.5, QStringLiteral("ms"));
    within(QStringLiteral("Start-up to first paint within 1.5 × the bare Qt program's with the home screen's picture and title"),
           counter(QStringLiteral("startup"), QStringLiteral("velmora_first_paint_ms")),
           counter(QStringLiteral("startup"), QStringLiteral("dressed_first_paint_ms")), 1.5, QStringLiteral("ms"));
    within(QStringLiteral("Peak memory within 1.5 × the bare Qt program's with the home screen's picture and title"),
           counter(QStringLiteral("startup"), QStringLiteral("velmora_peak_kb")),
           counter(QStringLiteral("startup"), QStringLiteral("dressed_peak_kb")), 1.5, QStringLiteral("MB"));
    under(QStringLiteral("A sheet of 65,536 rows scrolled to its end and back: its slowest paint under 16 ms"),
          counter(QStringLiteral("sheetPaint"), QStringLiteral("max_paint_ms")), 16,
          counter(QStringLiteral("sheetPaint"), QStringLiteral("median_paint_ms"))
              ? QStringLiteral(" (median %1)").arg(formatMs(*counter(QStringLiteral("sheetPaint"), QStringLiteral("median_paint_ms"))))
              : QString());
    return out;
}

QString goalList()
{
    QString out;
    QTextStream s(&out);
    for (const Goal &g : goals()) {
        const char *verdict = !g.met ? "not measured" : *g.met ? "met" : "missed";
        s << "- " << g.text << ": " << g.figure << " — **" << verdict << "**\n";
    }
    return out;
}

QString failures()
{
    QString out;
    for (auto it = g_results.constBegin(); it != g_results.constEnd(); ++it) {
        if (!it->error.isEmpty())
            out += QStringLiteral("- %1 failed: %2\n").arg(it.key(), it->error);
    }
    return out;
}

QString notes()
{
    int sample = 0;
    for (const Result &r : g_results) {
        if (r.extrapolated)
            sample = r.sample;
    }
    QString out;
    QTextStream s(&out);
    s << "- Figures are medians of the iterations. Baselines: the naive way (every row of the result walked and "
         "edited one at a time, one UPDATE and one commit per row in autocommit mode; lists filled item by item, one "
         "QTreeWidgetItem per row, or a QListWidget item per chapter), measured in the same run on the same bank; "
         "for start-up and memory a bare Qt Widgets program showing one 900 × 600 frameless window, and the same "
         "window dressed with the home screen's picture, title and tile captions in the home screen's fonts "
         "(the goals read against the dressed one: the Chinese font alone is a large share of the memory).\n";
    if (sample > 0)
        s << "- ≈: extrapolated. A naive walk that would commit tens of thousands of rows one by one writes "
          << sample << " of them; its time is the measured read of the whole result plus the sample's write time "
                       "scaled to every row.\n";
    s << "- Banks: built by `velmora-demobank --size N` (about 50 questions a chapter, ten fixed papers of 40), then "
         "a third of the questions marked done, 1 % favourites, half of paper 1 in the error book.\n"
         "- The lists are drawn (offscreen) as part of each list operation, ours and naive alike.\n"
         "- A write of one row is one commit: its time is the disk's flush, not the statement's (on the machine "
         "above a commit takes from about 0.2 ms to about 4 ms, with the disk's other work). "
         "The naive ways pay it once per row.\n";
    QStringList commits;
    for (int size : kSizes) {
        if (const auto c = counter(QStringLiteral("study.empty_jc/naive/%1").arg(size), QStringLiteral("commit_ms")))
            commits << QStringLiteral("%1 ms (%2 questions)").arg(number(*c, 2), number(size, 0));
    }
    if (!commits.isEmpty())
        s << "- One row's UPDATE and commit took, in this run: " << commits.join(QStringLiteral(", "))
          << ". Every ratio against a naive walk scales with it.\n";
    s << "- Start-up: from the process start to the first paint of the home screen (printed by the program when "
         "VELMORA_REPORT_FIRST_PAINT is set); peak memory: VmHWM half a second after that paint, when the "
         "forms built after the first paint are there too. The staged program and its demo bank of 400 "
         "questions.\n";
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString outPath, machine, command, seconds;
    QStringList inputs;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--out") && i + 1 < args.size())
            outPath = args[++i];
        else if (a == QLatin1String("--machine") && i + 1 < args.size())
            machine = args[++i];
        else if (a == QLatin1String("--command") && i + 1 < args.size())
            command = args[++i];
        else if (a == QLatin1String("--seconds") && i + 1 < args.size())
            seconds = args[++i];
        else
            inputs << a;
    }
    for (const QString &input : inputs)
        load(input);

    const QString theTable = table();
    QTextStream(stdout) << theTable << '\n' << goalList() << failures();

    if (!outPath.isEmpty()) {
        QFile out(outPath);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::fprintf(stderr, "velmora-bench-report: cannot write %s\n", qPrintable(outPath));
            return 1;
        }
        QTextStream s(&out);
        s << "# Benchmark results\n\n"
          << "Written by `bench/run.sh`; run it again to replace this file.\n\n"
          << "Machine: " << machine << "\n\n"
          << "Command: `" << command << "`";
        if (!seconds.isEmpty())
            s << " (took " << seconds << " s)";
        s << "\n\n" << theTable << "\n## Goals\n\n" << goalList();
        const QString failed = failures();
        if (!failed.isEmpty())
            s << "\n## Failed\n\n" << failed;
        s << "\n## How to read it\n\n" << notes();
    }
    return 0;
}
