// Time from starting a question's program to its window embedded, split
// into the program's own start-up (start -> handle written into jc) and the
// shell's share (handle written -> window embedded), with the fake question
// program, which notes when it wrote its handle. Then the same with the
// sample question program: its own start-up, and a whole page change of the
// practice viewer (the previous program closed, the next started, awaited,
// embedded and shown).
// The sample program needs a program folder with question folders, given in
// VELMORA_BENCH_PROGRAMS (bench/run.sh builds one). Needs an X display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_question_launch
#include "FakeQuestion.h"
#include "FixtureBank.h"
#include "app/logic/ProgramFolder.h"
#include "data/Bank.h"
#include "data/QuestionProgramData.h"
#include "platform/Platform.h"
#include "practice/QuestionHost.h"
#include "practice/TFrm_Problem.h"
#include "ui/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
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
    state.counters["poll_interval_ms"] = velmora::practice::QuestionHost::kPollIntervalMs;
}

QString samplePrograms()
{
    return qEnvironmentVariable("VELMORA_BENCH_PROGRAMS");
}

// The launcher of question `th` in the sample program folder.
QString launcher(const QString &th)
{
    return QDir(samplePrograms()).filePath(QStringLiteral("crvq/excel%1/crv").arg(th));
}

// The sample program's own start-up: from its start to its handle in jc,
// read every millisecond (the shell reads every poll interval instead).
void sampleProgramStartup(benchmark::State &state)
{
    if (samplePrograms().isEmpty()) {
        state.SkipWithError("VELMORA_BENCH_PROGRAMS is not set");
        return;
    }
    velmora::data::Bank bank(velmora::data::Bank::pathIn(samplePrograms()));
    bank.open();
    const QString th = QStringLiteral("1");
    std::vector<double> startup;
    for (auto _ : state) {
        velmora::data::clearHandle(bank, th);
        QElapsedTimer clock;
        clock.start();
        const auto launch = velmora::platform::startProgram(launcher(th).toStdString(), 0);
        if (!launch.ok()) {
            state.SkipWithError("the sample question program did not start");
            break;
        }
        QString jc;
        while (jc.isEmpty() && clock.elapsed() < 20000) {
            jc = velmora::data::readHandle(bank, th);
            if (jc.isEmpty())
                QThread::msleep(1);
        }
        const double ms = clock.nsecsElapsed() / 1e6;
        if (jc.isEmpty()) {
            state.SkipWithError("the sample question program wrote no handle");
            break;
        }
        startup.push_back(ms);
        state.SetIterationTime(ms / 1e3);
        velmora::platform::requestWindowClose(jc.toULongLong());
        QElapsedTimer closing;
        closing.start();
        while (velmora::platform::isProcessAlive(launch.pid) && closing.elapsed() < 3000)
            QThread::msleep(2);
        if (velmora::platform::isProcessAlive(launch.pid))
            velmora::platform::killProcess(launch.pid);
    }
    state.counters["median_program_ms"] = median(startup);
}

// A page change of the practice viewer with the sample program ("下一题"):
// the row read again, the previous question's program closed, the next one
// started, its handle awaited at the shell's poll interval, its window
// embedded and shown, text, position and grid updated.
void samplePageChange(benchmark::State &state)
{
    if (samplePrograms().isEmpty()) {
        state.SkipWithError("VELMORA_BENCH_PROGRAMS is not set");
        return;
    }
    velmora::ui::MessageBox::setRecording(true);
    velmora::setProgramFolder(samplePrograms());
    QStringList ths;
    for (int th = 1; th <= 20; ++th)
        ths << QString::number(th);
    QPointer<TFrm_Problem> viewer = new TFrm_Problem;
    viewer->Problem_type = 1;
    viewer->Problem_count = int(ths.size());
    viewer->setQuestionList(ths, 1, QStringLiteral("第1章  Excel 2003基础知识"));
    bool embedded = false;
    bool changed = false;
    QObject::connect(viewer, &TFrm_Problem::pageChanged, viewer, [&](int, bool inPlace) {
        changed = true;
        embedded = inPlace;
    });
    viewer->show();
    QElapsedTimer first;
    first.start();
    while (!changed && first.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    std::vector<double> change;
    for (auto _ : state) {
        if (!embedded) {
            state.SkipWithError(qPrintable(velmora::ui::MessageBox::takeRecorded().join(QLatin1Char(' '))));
            break;
        }
        const int next = viewer->CurrentPage % int(ths.size()) + 1;
        changed = false;
        QElapsedTimer clock;
        clock.start();
        viewer->gotoPage(next);
        viewer->repaint();
        const double ms = clock.nsecsElapsed() / 1e6;
        if (!changed) {
            state.SkipWithError("the page change did not end");
            break;
        }
        change.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    delete viewer.data();
    // The last program is ended without waiting; give it the moment it needs.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    velmora::setProgramFolder(QString());
    velmora::ui::MessageBox::setRecording(false);
    state.counters["median_ms"] = median(change);
    state.counters["poll_interval_ms"] = velmora::practice::QuestionHost::kPollIntervalMs;
}

} // namespace

BENCHMARK(launchToEmbedded)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(sampleProgramStartup)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(samplePageChange)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
