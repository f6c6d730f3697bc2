/*
 * Finds the 1-based position one step away. Reaching the edge is checked first. E.g. numbers
 * {"5","9","12"}, current "9", delta +1 gives To 3; an unknown current gives NotOnPaper.
 */
#include "exam/logic/PaperWalk.h"

namespace velmora::exam {

PaperMove stepThrough(const QStringList &numbers, const QString &current, int delta)
{
    if (numbers.isEmpty())
        return {};
    if ((delta > 0 ? numbers.last() : numbers.first()) == current)
        return {PaperMove::Kind::AtEdge, int(delta > 0 ? numbers.size() : 1)};
    const qsizetype index = numbers.indexOf(current);
    if (index < 0)
        return {};
    return {PaperMove::Kind::To, int(index + delta + 1)};
}

} // namespace velmora::exam
