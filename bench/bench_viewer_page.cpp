// Time of one page change of the practice viewer ("下一题" until the next
// question's window is embedded, the previous program closed first), with the
// sample question program on a demo program folder. Needs an X display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_viewer_page
#include "DemoFolder.h"

#include "app/logic/ProgramFolder.h"
#include "practice/TFrm_Problem.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

void pageChange(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString error = velmora::test::buildDemoFolder(folder, 40);
    if (!error.isEmpty()) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    velmora::setProgramFolder(folder);
    velmora::ui::MessageBox::setRecording(true);

    QStringList ths;
    for (int i = 1; i <= 40; ++i)
        ths << QString::number(i);
    auto *viewer = new TFrm_Problem;
    viewer->Problem_type = 1;
    viewer->Problem_count = ths.size();
    viewer->setQuestionList(ths, 1, QStringLiteral("bench"));
    QSignalSpy changed(viewer, &TFrm_Problem::pageChanged);
    viewer->show();
    if (!changed.wait(30000)) {
        state.SkipWithError("the first question did not come up");
        delete viewer;
        return;
    }
    auto *next = viewer->findChild<QPushButton *>(QStringLiteral("btn_next"));

    std::vector<double> times;
    for (auto _ : state) {
        changed.clear();
        QElapsedTimer timer;
        timer.start();
        next->click();   // the change runs on; pageChanged ends it
        if (changed.isEmpty())
            (void)changed.wait(30000); // judged below
        const double ms = timer.nsecsElapsed() / 1e6;
        if (changed.isEmpty() || !changed.first().at(1).toBool()) {
            state.SkipWithError("the question did not embed");
            break;
        }
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        state.counters["median_ms"] = times[times.size() / 2];
        state.counters["max_ms"] = times.back();
    }
    delete viewer;
    velmora::setProgramFolder(QString());
}

} // namespace

BENCHMARK(pageChange)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
