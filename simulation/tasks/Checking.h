#pragma once
// Checking a workbook against what a task expects, in facts
// (Workbook::facts, one line per thing that differs from an empty workbook).
#include "Workbook.h"

#include <QMap>
#include <QString>

namespace velmora::formula {

// The facts of `after` that differ from `before`; a fact gone is written
// with an empty value.
QMap<QString, QString> diffFacts(const QMap<QString, QString> &before, const QMap<QString, QString> &after);

// Whether `book` is in the expected state: the start's facts overlaid with
// `expected`. Cells: a formula expected needs a formula with the same value.
// View facts count only when `expected` names one. `why` gets the first difference.
bool matchesExpected(const Workbook &book, const QMap<QString, QString> &startFacts,
                     const QMap<QString, QString> &expected, QString *why = nullptr);

} // namespace velmora::formula
