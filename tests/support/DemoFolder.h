#pragma once
// Demo program folders for tests: a bank filled by the demo builder and,
// when asked, the question folders whose launchers run the staged sample
// question program.
#include <QString>

namespace velmora::test {

// The built demo builder and the staged sample question program.
QString demobankTool();
QString sampleQuestionProgram();

// Runs the demo builder into `folder`. Returns an empty string on success,
// otherwise what went wrong (with the tool's output).
QString buildDemoFolder(const QString &folder, int size = 400, bool withPrograms = true);

} // namespace velmora::test
