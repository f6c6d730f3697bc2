// The practice simulation's sheet at its full size: a sheet of 65,536 rows
// with a table at its top and entries at its end, scrolled from the top to
// the last row and back a page at a time, each step painted at once. The
// goal is a paint under 16 ms (one frame): no visible wait anywhere on the sheet.
#include "SheetModel.h"
#include "SheetView.h"
#include "Workbook.h"

#include "BenchCommon.h"

#include <QApplication>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
using velmora::formula::Editor;
using velmora::formula::Workbook;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A table of 2,000 rows x 8 columns (text, numbers, formulas, borders,
// fills), a long text that runs over its neighbours, and entries in the last rows.
Workbook bookForTheBench()
{
    Editor editor;
    editor.run(QStringLiteral("enter A1 名称"));
    for (int r = 2; r <= 2000; ++r) {
        editor.run(QStringLiteral("enter A%1 项目%1").arg(r));
        for (int c = 1; c < 7; ++c)
            editor.run(QStringLiteral("enter %1%2 %3").arg(QChar(u'A' + c)).arg(r).arg(r * 7 + c * 0.25));
        editor.run(QStringLiteral("enter H%1 =SUM(B%1:G%1)").arg(r));
    }
    editor.run(QStringLiteral("format A1:H2000 border=all"));
    editor.run(QStringLiteral("format A1:H1 fill=#ffff00 bold=1 border-bottom=double"));
    editor.run(QStringLiteral("enter J5 这是一段很长的说明文字，会越过右边的空单元格一直显示下去"));
    for (int r = 65500; r <= 65536; ++r)
        editor.run(QStringLiteral("enter A%1 末尾%1").arg(r));
    return editor.book();
}

void sheetPaint(benchmark::State &state)
{
    Editor editor;
    editor.reset(bookForTheBench());
    SheetModel model(editor);
    SheetView view;
    view.setModel(&model);
    view.resize(1000, 700);
    view.show();
    QApplication::processEvents();
    QScrollBar *bar = view.verticalScrollBar();
    std::vector<double> top;
    std::vector<double> end;
    std::vector<double> all;
    auto paint = [&]() {
        const auto start = Clock::now();
        view.viewport()->repaint();
        return msSince(start);
    };
    for (auto _ : state) {
        const auto start = Clock::now();
        bar->setValue(0);
        top.push_back(paint());
        // Down to the end a few pages at a time, and back.
        for (int row = 0; row < bar->maximum(); row += 6553) {
            bar->setValue(row);
            all.push_back(paint());
        }
        bar->setValue(bar->maximum());
        end.push_back(paint());
        all.push_back(end.back());
        for (int row = bar->maximum(); row > 0; row -= 6553) {
            bar->setValue(row);
            all.push_back(paint());
        }
        bar->setValue(0);
        all.push_back(paint());
        state.SetIterationTime(msSince(start) / 1000.0);
    }
    state.counters["median_top_ms"] = bench::median(top);
    state.counters["median_end_ms"] = bench::median(end);
    state.counters["median_paint_ms"] = bench::median(all);
    state.counters["max_paint_ms"] = *std::max_element(all.begin(), all.end());
    state.counters["median_ms"] = bench::median(all);
}

} // namespace

BENCHMARK(sheetPaint)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
