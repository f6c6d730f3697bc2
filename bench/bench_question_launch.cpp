// Time from starting a question's program to its window embedded, split
// into the program's own start-up (start -> handle written into jc) and the
// shell's share (handle written -> window embedded). Uses the fake question
// program; needs an X display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_question_launch
#include "FakeQuestion.h"
#include "FixtureBank.h"
#include "practice/QuestionHost.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

qint64 nowMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void launchToEmbedded(benchmark::State &state)
{
    FixtureFolder fixture;
    fixture.addQuestion(QStringLiteral("1"), QStringLiteral("question"), QStringLiteral("chapter"));
    QWidget window;
    window.resize(1022, 708);
    auto *panel = new QWidget(&window);
    panel->setGeometry(222, 108, 800, 598);
    window.show();
    velmora::practice::QuestionHost host(fixture.bank(), panel, QSize(817, 639), 0);
    host.setProgramFolder(fixture.path());

    std::vector<double> total, startup, shell;
    for (auto _ : state) {
        state.PauseTiming();
        host.closeCurrent();
        installFakeQuestion(fixture.path(), QStringLiteral("1"));
        state.ResumeTiming();

        const qint64 started = nowMicroseconds();
        const auto outcome = host.load(QStringLiteral("1"));
        const qint64 embedded = nowMicroseconds();
        if (outcome != velmora::practice::QuestionHost::Outcome::Embedded) {
            state.SkipWithError("the question did not embed");
            break;
        }
        const qint64 written = fakeQuestionMark(fixture.path(), QStringLiteral("1"), QStringLiteral("written-at")).toLongLong();
        total.push_back((embedded - started) / 1000.0);
        startup.push_back((written - started) / 1000.0);
        shell.push_back((embedded - written) / 1000.0);
        state.SetIterationTime((embedded - started) / 1e6);
    }
    host.closeCurrent();
    state.counters["median_total_ms"] = median(total);
    state.counters["median_program_ms"] = median(startup);
    state.counters["median_shell_ms"] = median(shell);
}

} // namespace

BENCHMARK(launchToEmbedded)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
