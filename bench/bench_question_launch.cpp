// Time from starting a question's program to its window embedded, split
// into the program's own start-up (start -> handle written into jc) and the
// shell's share (handle written -> window embedded), with the fake question
// program, which notes when it wrote its handle; and the sample question
// program's own start-up (the viewer's whole page change with it is
// bench_viewer_page), held against the start of a bare Qt window showing one
// line of Chinese text in the same font (process start to first paint), and
// of one without text, each started in turn with it. Needs an X display:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_question_launch
#include "BenchCommon.h"
#include "DemoFolder.h"
#include "FakeQuestion.h"
#include "FixtureBank.h"
#include "data/Bank.h"
#include "data/QuestionProgramData.h"
#include "platform/Platform.h"
#include "host/QuestionHost.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using bench::nowMicroseconds;
using bench::median;

void launchToEmbedded(benchmark::State &state)
{
    FixtureFolder fixture;
    fixture.addQuestion(QStringLiteral("1"), QStringLiteral("question"), QStringLiteral("chapter"));
    QWidget window;
    window.resize(1022, 708);
    auto *panel = new QWidget(&window);
    panel->setGeometry(222, 108, 800, 598);
    window.show();
    velmora::host::QuestionHost host(fixture.bank(), panel, QSize(817, 639), 0);
    host.setProgramFolder(fixture.path());

    std::vector<double> total, startup, shell;
    for (auto _ : state) {
        state.PauseTiming();
        host.closeCurrent();
        if (!QTest::qWaitFor([&] { return !host.busy(); }, 10000)) {
            state.SkipWithError("the previous question did not close");
            break;
        }
        installFakeQuestion(fixture.path(), QStringLiteral("1"));
        state.ResumeTiming();

        const qint64 started = nowMicroseconds();
        auto outcome = velmora::host::QuestionHost::Outcome::Busy;
        qint64 embedded = 0;
        const QMetaObject::Connection done = QObject::connect(
            &host, &velmora::host::QuestionHost::finished, [&](velmora::host::QuestionHost::Outcome o) {
                embedded = nowMicroseconds();
                outcome = o;
            });
        if (host.start(QStringLiteral("1")))
            (void)QTest::qWaitFor([&] { return embedded != 0; }, 30000); // judged by the outcome below
        QObject::disconnect(done);
        if (outcome != velmora::host::QuestionHost::Outcome::Embedded) {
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
    state.counters["poll_interval_ms"] = velmora::host::QuestionHost::kPollIntervalMs;
}

// Process start to first paint of the bare window (with `arguments`), in ms; 0 when it did not paint.
double bareWindowStart(const QStringList &arguments, const QString &runtimeDir)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELMORA_REPORT_FIRST_PAINT"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    process.setProcessEnvironment(env);
    process.setStandardErrorFile(QProcess::nullDevice());
    const qint64 started = nowMicroseconds();
    process.start(QStringLiteral(VELMORA_BARE_WINDOW), arguments);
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

// The sample program's own start-up: from its start to its handle in jc,
// read every millisecond (the shell reads every poll interval instead).
void sampleProgramStartup(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString error = velmora::test::buildDemoFolder(folder, 10);
    if (!error.isEmpty()) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    velmora::data::Bank bank(velmora::data::Bank::pathIn(folder));
    bank.open();
    const QString th = QStringLiteral("1");
    const QString launcher = QDir(folder).filePath(QStringLiteral("crvq/excel1/crv"));
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    std::vector<double> startup, line, plain;
    for (auto _ : state) {
        // In turn with the program, so that a busy moment of the machine falls on all three.
        state.PauseTiming();
        const double withLine = bareWindowStart({QStringLiteral("--line")}, runtime.path());
        const double without = bareWindowStart({}, runtime.path());
        state.ResumeTiming();
        if (withLine <= 0 || without <= 0) {
            state.SkipWithError("the bare window did not paint");
            break;
        }
        line.push_back(withLine);
        plain.push_back(without);
        velmora::data::clearHandle(bank, th);
        QElapsedTimer clock;
        clock.start();
        const auto launch = velmora::platform::startProgram(launcher.toStdString(), 0);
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
    state.counters["bare_line_first_paint_ms"] = median(line);
    state.counters["bare_first_paint_ms"] = median(plain);
    if (median(line) > 0)
        state.counters["ratio_to_bare_line"] = median(startup) / median(line);
    if (median(plain) > 0)
        state.counters["ratio_to_bare"] = median(startup) / median(plain);
}

} // namespace

BENCHMARK(launchToEmbedded)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(sampleProgramStartup)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
