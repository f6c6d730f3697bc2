#include "Areas.h"

namespace velmora::formula {

QString multiAreaMessage()
{
    return QStringLiteral("不能对多重选定区域使用此命令。");
}

AreaUse areaUse(QStringView step)
{
    // Formats and clearing work area by area.
    static const char *const each[] = {"format", "borders", "clear", "clearformats", "clearall", "clearcomments", "style"};
    // What moves, shapes or reads one block needs exactly one.
    static const char *const refused[] = {"copy",       "move",         "fill",      "series",       "merge",     "unmerge",
                                          "insertcells", "deletecells", "moveinsert", "sort",        "subtotal",  "autofilter",
                                          "advancedfilter", "pivot",    "pastespecial", "fillin",    "fillsheets", "autoformat",
                                          "insertrows", "deleterows",   "insertcols", "deletecols"};
    for (const char *name : each) {
        if (step == QLatin1StringView(name))
            return AreaUse::Each;
    }
    for (const char *name : refused) {
        if (step == QLatin1StringView(name))
            return AreaUse::Refused;
    }
    return AreaUse::Single;
}

QStringList splitAreas(const QString &text)
{
    return text.split(u',', Qt::SkipEmptyParts);
}

} // namespace velmora::formula
