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

std::vector<OutlineGroup> outlineGroups(const std::map<int, int> &rowLevels, bool after)
{
    std::vector<OutlineGroup> groups;
    const int deepest = std::max(0, outlineButtons(rowLevels) - 1);
    for (int level = 1; level <= deepest; ++level) {
        int first = -1;
        int previous = -2;
        auto close = [&] {
            if (first >= 0)
                groups.push_back(OutlineGroup{first, previous, after ? previous + 1 : first - 1, level});
            first = -1;
        };
        for (const auto &[row, rowLevel] : rowLevels) {
            if (rowLevel < level)
                continue;
            if (row != previous + 1)
                close();
            if (first < 0)
                first = row;
            previous = row;
        }
        close();
    }
    std::stable_sort(groups.begin(), groups.end(), [](const OutlineGroup &a, const OutlineGroup &b) {
        return a.summary != b.summary ? a.summary < b.summary : a.level < b.level;
    });
    return groups;
}

std::optional<OutlineGroup> groupAbove(const std::map<int, int> &rowLevels, int summary, bool after)
{
    for (const OutlineGroup &g : outlineGroups(rowLevels, after)) {
        if (g.summary == summary)
            return g;
    }
    return std::nullopt;
}

std::optional<OutlineGroup> groupAt(const std::map<int, int> &levels, int line, bool after)
{
    std::optional<OutlineGroup> inner;
    for (const OutlineGroup &g : outlineGroups(levels, after)) {
        if (g.summary == line)
            return g;
        if (line >= g.first && line <= g.last && (!inner || g.level > inner->level))
            inner = g;
    }
    return inner;
}

bool groupLines(std::map<int, int> &levels, int first, int last)
{
    for (int line = first; line <= last; ++line) {
        const auto at = levels.find(line);
        if (at != levels.end() && at->second >= kOutlineDeepest)
            return false;
    }
    for (int line = first; line <= last; ++line)
        ++levels[line];
    return true;
}

bool ungroupLines(std::map<int, int> &levels, int first, int last)
{
    bool any = false;
    for (int line = first; line <= last; ++line) {
        const auto at = levels.find(line);
        if (at == levels.end())
            continue;
        any = true;
        if (--at->second <= 0)
            levels.erase(at);
    }
    return any;
}

std::set<int> hiddenAtLevel(const std::map<int, int> &rowLevels, std::set<int> hidden, int button)
{
    for (const auto &[row, level] : rowLevels) {
        if (level <= 0)
            continue;
        if (level >= button)
            hidden.insert(row);
        else
            hidden.erase(row);
    }
    return hidden;
}

std::set<int> hiddenAfterToggle(const std::map<int, int> &rowLevels, std::set<int> hidden,
                                const OutlineGroup &group, bool expand)
{
    for (int row = group.first; row <= group.last; ++row) {
        const auto at = rowLevels.find(row);
        const int level = at == rowLevels.end() ? 0 : at->second;
        if (!expand)
            hidden.insert(row);
        else if (level == group.level)
            hidden.erase(row);
    }
    return hidden;
}

} // namespace velmora::formula
