#include "Outline.h"

#include <algorithm>

namespace velmora::formula {

namespace {
struct Function {
    const char *name;
    int number;
};
// As the 分类汇总 dialog lists them.
constexpr Function kFunctions[] = {
    {"sum", 9}, {"count", 3}, {"average", 1}, {"max", 4}, {"min", 5}, {"product", 6},
    {"countnums", 2}, {"stdev", 7}, {"stdevp", 8}, {"var", 10}, {"varp", 11},
};
} // namespace

int subtotalFunction(const QString &name)
{
    for (const Function &f : kFunctions) {
        if (name == QLatin1String(f.name))
            return f.number;
    }
    return 0;
}

const QStringList &subtotalFunctionNames()
{
    static const QStringList names = [] {
        QStringList out;
        for (const Function &f : kFunctions)
            out << QString::fromLatin1(f.name);
        return out;
    }();
    return names;
}

std::vector<std::tuple<int, int, int>> outlineRuns(const std::map<int, int> &rowLevels)
{
    std::vector<std::tuple<int, int, int>> runs;
    for (const auto &[row, level] : rowLevels) {
        if (level <= 0)
            continue;
        if (!runs.empty() && std::get<1>(runs.back()) == row - 1 && std::get<2>(runs.back()) == level)
            std::get<1>(runs.back()) = row;
        else
            runs.emplace_back(row, row, level);
    }
    return runs;
}

int outlineButtons(const std::map<int, int> &rowLevels)
{
    int deepest = 0;
    for (const auto &[row, level] : rowLevels)
        deepest = std::max(deepest, level);
    return deepest ? deepest + 1 : 0;
}

} // namespace velmora::formula
