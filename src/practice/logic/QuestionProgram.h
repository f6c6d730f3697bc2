#pragma once
// The parts of the question-program contract that need no window: where a
// question's program lives and how the handle it writes is read.
#include <QString>
#include <QtGlobal>
#include <optional>

namespace velmora::practice {

// True for a question number that may name a program folder: digits only.
bool isQuestionNumber(const QString &th);

// <programFolder>/crvq/excel<th>/crv; empty when `th` is not a question number
// (a number is all that may go into the path).
QString questionProgramPath(const QString &programFolder, const QString &th);

// The window handle a program wrote into `jc`: decimal digits, surrounding
// blanks allowed, 1 to 2^32-1 (X11 ids and Win32 handles both fit). Anything
// else is no handle.
std::optional<quint64> parseWindowHandle(const QString &jc);

} // namespace velmora::practice
