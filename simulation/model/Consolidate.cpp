#include "Consolidate.h"

#include <algorithm>
#include <cmath>

namespace velmora::formula {

namespace {

struct Function {
    const char *name;
    const char *sheetFunction;
};
// As the 函数 list shows them: 求和, 计数, 平均值, 最大值, 最小值, 乘积, 数值计数,
// 标准偏差, 总体标准偏差, 方差, 总体方差.
constexpr Function kFunctions[] = {
    {"sum", "SUM"},     {"count", "COUNTA"},      {"average", "AVERAGE"}, {"max", "MAX"},
    {"min", "MIN"},     {"product", "PRODUCT"},   {"countnums", "COUNT"}, {"stdev", "STDEV"},
    {"stdevp", "STDEVP"}, {"var", "VAR"},         {"varp", "VARP"},
};

// Where a label goes: its index among those seen, added when new.
int labelIndex(QStringList &labels, const QString &label)
{
    for (int i = 0; i < labels.size(); ++i) {
        if (labels[i].compare(label, Qt::CaseInsensitive) == 0)
            return i;
    }
    labels << label;
    return int(labels.size()) - 1;
}

} // namespace

const QStringList &consolidateFunctionNames()
{
    static const QStringList names = [] {
        QStringList out;
        for (const Function &f : kFunctions)
            out << QString::fromLatin1(f.name);
        return out;
    }();
    return names;
}

QString consolidateSheetFunction(const QString &name)
{
    for (const Function &f : kFunctions) {
        if (name == QLatin1String(f.name))
            return QString::fromLatin1(f.sheetFunction);
    }
    return {};
}

Value consolidateValues(const QString &function, const std::vector<Value> &values)
{
    std::vector<double> numbers;
    int filled = 0;
    for (const Value &v : values) {
        if (v.isEmpty())
            continue;
        ++filled;
        if (v.isNumber())
            numbers.push_back(v.toDouble());
    }
    const double n = double(numbers.size());
    double sum = 0;
    for (double x : numbers)
        sum += x;
    auto squares = [&] {
        const double mean = sum / n;
        double s = 0;
        for (double x : numbers)
            s += (x - mean) * (x - mean);
        return s;
    };
    if (function == QLatin1String("count"))
        return Value::number(filled);
    if (function == QLatin1String("countnums"))
        return Value::number(n);
    if (function == QLatin1String("sum"))
        return Value::number(sum);
    if (function == QLatin1String("average"))
        return n > 0 ? Value::number(sum / n) : Value::error(ErrorCode::Div0);
    if (function == QLatin1String("max") || function == QLatin1String("min")) {
        if (numbers.empty())
            return Value::number(0);
        const bool max = function == QLatin1String("max");
        double best = numbers.front();
        for (double x : numbers)
            best = max ? std::max(best, x) : std::min(best, x);
        return Value::number(best);
    }
    if (function == QLatin1String("product")) {
        if (numbers.empty())
            return Value::number(0);
        double p = 1;
        for (double x : numbers)
            p *= x;
        return Value::number(p);
    }
    if (function == QLatin1String("stdev") || function == QLatin1String("var"))
        return n < 2 ? Value::error(ErrorCode::Div0)
                     : Value::number(function == QLatin1String("var") ? squares() / (n - 1) : std::sqrt(squares() / (n - 1)));
    if (function == QLatin1String("stdevp") || function == QLatin1String("varp"))
        return n < 1 ? Value::error(ErrorCode::Div0)
                     : Value::number(function == QLatin1String("varp") ? squares() / n : std::sqrt(squares() / n));
    return Value::error(ErrorCode::Value);
}

Consolidation consolidate(const std::vector<ConsolidateSource> &sources, const QString &function, bool topRow,
                          bool leftColumn, const std::function<Value(int sheet, CellRef at)> &value)
{
    Consolidation out;
    // Each source's data rows and columns mapped to the result's.
    struct Mapped {
        std::vector<int> rows, columns;
    };
    std::vector<Mapped> maps;
    int rowCount = 0, columnCount = 0;
    for (const ConsolidateSource &s : sources) {
        Mapped m;
        const int firstRow = s.range.first.row + (topRow ? 1 : 0);
        const int firstColumn = s.range.first.column + (leftColumn ? 1 : 0);
        for (int row = firstRow; row <= s.range.last.row; ++row) {
            m.rows.push_back(leftColumn ? labelIndex(out.rowLabels, value(s.sheet, CellRef{row, s.range.first.column}).display())
                                        : row - firstRow);
        }
        for (int c = firstColumn; c <= s.range.last.column; ++c) {
            m.columns.push_back(topRow ? labelIndex(out.columnLabels, value(s.sheet, CellRef{s.range.first.row, c}).display())
                                       : c - firstColumn);
        }
        for (int r : m.rows)
            rowCount = std::max(rowCount, r + 1);
        for (int c : m.columns)
            columnCount = std::max(columnCount, c + 1);
        maps.push_back(m);
    }
    out.cells.assign(size_t(rowCount), std::vector<Consolidation::Cell>(size_t(columnCount)));
    std::vector<std::vector<std::vector<Value>>> values{size_t(rowCount)};
    for (auto &line : values)
        line.resize(size_t(columnCount));
    for (size_t i = 0; i < sources.size(); ++i) {
        const ConsolidateSource &s = sources[i];
        const int firstRow = s.range.first.row + (topRow ? 1 : 0);
        const int firstColumn = s.range.first.column + (leftColumn ? 1 : 0);
        for (size_t r = 0; r < maps[i].rows.size(); ++r) {
            for (size_t c = 0; c < maps[i].columns.size(); ++c) {
                const CellRef at{firstRow + int(r), firstColumn + int(c)};
                const auto to = std::pair{size_t(maps[i].rows[r]), size_t(maps[i].columns[c])};
                out.cells[to.first][to.second].from.emplace_back(int(i), at);
                values[to.first][to.second].push_back(value(s.sheet, at));
            }
        }
    }
    for (size_t r = 0; r < out.cells.size(); ++r) {
        for (size_t c = 0; c < out.cells[r].size(); ++c) {
            const auto &in = values[r][c];
            if (std::any_of(in.begin(), in.end(), [](const Value &v) { return !v.isEmpty(); }))
                out.cells[r][c].value = consolidateValues(function, in);
        }
    }
    return out;
}

} // namespace velmora::formula
