#pragma once
// Selections of several areas ("A1:B2,D4:E5", made with Ctrl+click): which
// steps act on each area and which the spreadsheet refuses on them.
#include <QString>
#include <QStringList>
#include <QStringView>

namespace velmora::formula {

// The box shown when a command cannot work on several areas.
QString multiAreaMessage();

enum class AreaUse {
    Each,    // run once per area, as one step (one undo)
    Refused, // refused with multiAreaMessage(), nothing changed
    Single,  // takes its argument as it is (a comma there means something else)
};
AreaUse areaUse(QStringView step);

// The areas of a range argument, split at its commas ("A1:B2,D4" -> "A1:B2", "D4");
// one element when there is no comma.
QStringList splitAreas(const QString &text);

} // namespace velmora::formula
