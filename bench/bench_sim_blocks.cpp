// Steps over whole-sheet blocks in the practice simulation, on a sheet whose
// table fills A1:H500: a whole column formatted (A:A, as a column header's
// click and the bold button send it), three whole columns cleared and the
// whole sheet formatted (the select-all corner and a fill colour). Goal: a
// few milliseconds each, as the used range is all that holds anything.
//   build/bench/bench_sim_blocks
#include "BenchCommon.h"

#include "Workbook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <vector>

using namespace velmora::formula;

namespace {

Editor table()
{
    Workbook book;
    for (int r = 0; r < 500; ++r)
        for (int c = 0; c < 8; ++c)
            book.sheet(0).cells.setInput(CellRef{r, c}, QString::number(r * 8 + c));
    Editor editor;
    editor.reset(book);
    return editor;
}

void run(benchmark::State &state, const QString &step)
{
    std::vector<double> times;
    for (auto _ : state) {
        Editor editor = table();
        QElapsedTimer timer;
        timer.start();
        if (!editor.run(step)) {
            state.SkipWithError("the step was refused");
            return;
        }
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000);
        times.push_back(ms);
    }
    state.counters["median_ms"] = bench::median(times);
}

void simFormatColumn(benchmark::State &state) { run(state, QStringLiteral("format A1:A65536 bold=1")); }
void simClearColumns(benchmark::State &state) { run(state, QStringLiteral("clearall A1:C65536")); }
void simFormatSheet(benchmark::State &state) { run(state, QStringLiteral("format A1:IV65536 fill=#ffff00")); }

} // namespace

BENCHMARK(simFormatColumn)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(simClearColumns)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(simFormatSheet)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
