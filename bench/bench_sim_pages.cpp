// Turning the pages of a 2,000-row sheet (8 columns of text and numbers,
// title rows repeated, a few manual breaks): laying out which rows and
// columns land on each page, as 打印预览 does on every turn. Also the
// 调整为 1 页宽 case, which tries the scales down from 100%. Goal: well
// under 100 ms a page.
//   build/bench/bench_sim_pages
#include "BenchCommon.h"

#include "PageLayout.h"
#include "Workbook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

using namespace velmora::formula;

namespace {

constexpr int kRows = 2000;

Editor sheetOfRows(const QString &page)
{
    Workbook book;
    Sheet &cells = book.sheet(0).cells;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < 8; ++c)
            cells.setInput(CellRef{r, c}, c % 2 ? QString::number(r * 8 + c) : QStringLiteral("第%1行").arg(r + 1));
    }
    Editor editor;
    editor.reset(book);
    for (const QString &step : {QStringLiteral("page titlerows=1:2"), QStringLiteral("pagebreak 500"),
                                QStringLiteral("pagebreak 1200"), QStringLiteral("rowheight 100:140 30"), page}) {
        if (!step.isEmpty() && !editor.run(step))
            qFatal("%s", qPrintable(step));
    }
    return editor;
}

void turnPages(benchmark::State &state, const QString &page)
{
    const Editor editor = sheetOfRows(page);
    std::vector<double> times;
    size_t pages = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const PageLayout layout = layoutPages(editor.book().current());
        // A turn also finds the page's cells, as the preview draws them.
        const PrintedPage &last = layout.pages.back();
        benchmark::DoNotOptimize(editor.book().current().cells.usedCellsIn(last.cells.first, last.cells.last));
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        pages = layout.pages.size();
        state.SetIterationTime(ms / 1000);
        times.push_back(ms);
    }
    state.counters["median_ms"] = bench::median(times);
    state.counters["pages"] = double(pages);
}

void simPagesAtScale(benchmark::State &state) { turnPages(state, QString()); }
void simPagesFitWide(benchmark::State &state) { turnPages(state, QStringLiteral("page fit=1x0")); }

} // namespace

BENCHMARK(simPagesAtScale)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(simPagesFitWide)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
