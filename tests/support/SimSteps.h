#pragma once
// Building a test's workbook from steps: a step the book refuses is a fault
// of the test's set-up, so the test ends at once with the step and why.
#include "Workbook.h"

#include <QString>
#include <QtGlobal>

namespace velmora::test {

inline void must(velmora::formula::Editor &e, const QString &step)
{
    QString error;
    if (!e.run(step, &error))
        qFatal("%s: %s", qPrintable(step), qPrintable(error));
}

} // namespace velmora::test
