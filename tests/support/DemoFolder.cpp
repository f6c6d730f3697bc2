/*
 * Finds the demo builder and the sample question program through build-time paths, and runs the
 * builder as a process whose failures become text. buildDemoFolder allows 10 s to start and 120 s
 * to finish, and kills a builder that overruns. It returns an empty string only for a normal exit
 * with code 0.
 */
#include "DemoFolder.h"

#include <QDir>
#include <QProcess>
#include <QStringList>

namespace velmora::test {

QString demobankTool()
{
    return QDir(QStringLiteral(VELMORA_BUILD_DIR)).filePath(QStringLiteral("tools/demobank/velmora-demobank"));
}

QString sampleQuestionProgram()
{
    // Another build's program, for benchmarks that compare two builds side by side.
    const QString other = qEnvironmentVariable("VELMORA_SAMPLE_QUESTION");
    // A non-empty VELMORA_SAMPLE_QUESTION overrides the staged program.
    if (!other.isEmpty())
        return other;
    return QDir(QStringLiteral(VELMORA_STAGE_DIR)).filePath(QStringLiteral("crvq/velmora-question"));
}

QString buildDemoFolder(const QString &folder, int size, bool withPrograms)
{
    QStringList args{QStringLiteral("--out"), folder, QStringLiteral("--size"), QString::number(size)};
    if (withPrograms)
        args << QStringLiteral("--question-program") << sampleQuestionProgram();
    else
        args << QStringLiteral("--no-programs");
    QProcess tool;
    // Merged channels make readAll include stderr in the failure text.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(demobankTool(), args);
    if (!tool.waitForStarted(10000))
        return QStringLiteral("cannot start %1: %2").arg(demobankTool(), tool.errorString());
    if (!tool.waitForFinished(120000)) {
        tool.kill();
        tool.waitForFinished(5000);
        return QStringLiteral("demo builder did not finish");
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return QStringLiteral("demo builder failed (%1): %2")
            .arg(tool.exitCode())
            .arg(QString::fromUtf8(tool.readAll()));
    return QString();
}

} // namespace velmora::test
