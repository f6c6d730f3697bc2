// Start-up and memory of the real program against the floor Qt itself sets:
// process start to the first paint of the home screen, and peak resident
// memory (VmHWM) a moment after it, of the staged velmora and of bare_window
// (one 900 x 600 frameless Qt Widgets window, bare and with the home
// screen's picture and title), started in turn in the same run. Both print their first paint when VELMORA_REPORT_FIRST_PAINT is set
// (src/app/FirstPaint.h). Needs an X display; bench/run.sh uses Xvfb.
#include "BenchCommon.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using bench::nowMicroseconds;
using bench::median;

// Peak memory is read this long after the first paint, once start-up work
// queued behind it has run.
constexpr int kSettleMs = 500;
constexpr int kStartBoundMs = 30000;

// VmHWM of a live process, in kB; 0 when unreadable.
double peakKilobytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

struct Start {
    bool ok = false;
    double firstPaintMs = 0;
    double peakKb = 0;
    QString error;
};

Start measure(const QString &program, const QStringList &arguments, const QString &runtimeDir)
{
    Start result;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELMORA_REPORT_FIRST_PAINT"), QStringLiteral("1"));
    // A runtime folder of our own: the single-instance lock of a copy started
    // elsewhere on this machine cannot turn our start into a silent exit.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());

    const qint64 started = nowMicroseconds();
    process.start(program, arguments);
    QByteArray out;
    qint64 painted = 0;
    while (painted == 0 && process.waitForReadyRead(kStartBoundMs)) {
        out += process.readAllStandardOutput();
        for (const QByteArray &line : out.split('\n')) {
            if (line.startsWith("first-paint "))
                painted = line.mid(12).trimmed().toLongLong();
        }
    }
    if (painted == 0) {
        result.error = QStringLiteral("%1 did not paint (%2)").arg(program, QString::fromLocal8Bit(out));
    } else {
        QThread::msleep(kSettleMs);
        result.peakKb = peakKilobytes(process.processId());
        result.firstPaintMs = (painted - started) / 1000.0;
        result.ok = result.peakKb > 0;
        if (!result.ok)
            result.error = QStringLiteral("no VmHWM for %1").arg(program);
    }
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
    return result;
}

// The programs alternate, so a busy moment of the machine falls on all.
void startup(benchmark::State &state)
{
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString picture = QStringLiteral(VELMORA_STAGE_DIR "/images/nav_bg.jpg");
    std::vector<double> ours, bare, dressed, oursKb, bareKb, dressedKb;
    for (auto _ : state) {
        const Start b = measure(QStringLiteral(VELMORA_BARE_WINDOW), {}, runtime.path());
        const Start o = measure(QStringLiteral(VELMORA_PROGRAM), {}, runtime.path());
        const Start d = measure(QStringLiteral(VELMORA_BARE_WINDOW), {QStringLiteral("--dressed"), picture}, runtime.path());
        for (const Start *s : {&b, &o, &d}) {
            if (!s->ok) {
                state.SkipWithError(qPrintable(s->error));
                return;
            }
        }
        bare.push_back(b.firstPaintMs);
        bareKb.push_back(b.peakKb);
        ours.push_back(o.firstPaintMs);
        oursKb.push_back(o.peakKb);
        dressed.push_back(d.firstPaintMs);
        dressedKb.push_back(d.peakKb);
        state.SetIterationTime(o.firstPaintMs / 1e3);
    }
    state.counters["velmora_first_paint_ms"] = median(ours);
    state.counters["bare_first_paint_ms"] = median(bare);
    state.counters["dressed_first_paint_ms"] = median(dressed);
    state.counters["velmora_peak_kb"] = median(oursKb);
    state.counters["bare_peak_kb"] = median(bareKb);
    state.counters["dressed_peak_kb"] = median(dressedKb);
}

} // namespace

BENCHMARK(startup)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
