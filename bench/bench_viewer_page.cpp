// Time of one page change of the practice viewer ("下一题", pressed while a
// question is on screen, until the next question's window is embedded, the
// previous program asked to close first), with the
// sample question program on a demo program folder, against the start of a
// bare Qt window with the home screen's picture and Chinese title (process
// start to first paint), started after each change in the same run. Needs an
// X display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_viewer_page
#include "BenchCommon.h"
#include "DemoFolder.h"
#include "XInput.h"

#include "app/logic/ProgramFolder.h"
#include "host/QuestionHost.h"
#include "practice/TFrm_Problem.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// Process start to first paint of the dressed bare window, in ms; 0 when it did not paint.
double bareWindowStart(const QString &runtimeDir)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELMORA_REPORT_FIRST_PAINT"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    process.setProcessEnvironment(env);
    process.setStandardErrorFile(QProcess::nullDevice());
    const qint64 started = bench::nowMicroseconds();
    process.start(QStringLiteral(VELMORA_BARE_WINDOW),
                  {QStringLiteral("--dressed"), QStringLiteral(VELMORA_STAGE_DIR "/images/nav_bg.jpg")});
    QByteArray out;
    qint64 painted = 0;
    while (painted == 0 && process.waitForReadyRead(30000)) {
        out += process.readAllStandardOutput();
        for (const QByteArray &line : out.split('\n')) {
            if (line.startsWith("first-paint "))
                painted = line.mid(12).trimmed().toLongLong();
        }
    }
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
    return painted ? (painted - started) / 1000.0 : 0;
}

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

    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    std::vector<double> times;
    std::vector<double> bare;
    for (auto _ : state) {
        // A change from a question on screen, as a candidate makes it.
        state.PauseTiming();
        const quintptr shown = viewer->questionHost()->aa();
        (void)QTest::qWaitFor([shown] { return velmora::test::xinput::isViewable(shown); }, 10000);
        state.ResumeTiming();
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
        // In turn with the changes, so that a busy moment of the machine falls on both.
        state.PauseTiming();
        const double b = bareWindowStart(runtime.path());
        state.ResumeTiming();
        if (b <= 0) {
            state.SkipWithError("the bare window did not paint");
            break;
        }
        bare.push_back(b);
    }
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        state.counters["median_ms"] = times[times.size() / 2];
        state.counters["max_ms"] = times.back();
    }
    if (!bare.empty()) {
        state.counters["dressed_first_paint_ms"] = bench::median(bare);
        if (!times.empty())
            state.counters["ratio_to_dressed"] = times[times.size() / 2] / bench::median(bare);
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
