#include "AutoFilter.h"

#include "Input.h"
#include "functions/Library.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace velmora::formula {

namespace {

struct Comparison {
    QString op;
    QString operand;
};

Comparison split(const QString &text)
{
    static const QRegularExpression compare(QStringLiteral("^(>=|<=|<>|>|<|=)(.*)$"));
    const auto m = compare.match(text);
    if (!m.hasMatch())
        return {QStringLiteral("="), text};
    return {m.captured(1), m.captured(2)};
}

// (前10个…): "top\t10" or "bottom\t10%".
struct Top {
    bool top = true;
    double count = 0;
    bool percent = false;
};

std::optional<Top> readTop(const QString &condition)
{
    const QStringList parts = condition.split(u'\t');
    if (parts.size() != 2 || (parts[0] != QLatin1String("top") && parts[0] != QLatin1String("bottom")))
        return std::nullopt;
    QString n = parts[1];
    const bool percent = n.endsWith(u'%');
    if (percent)
        n.chop(1);
    bool ok = false;
    const int count = n.toInt(&ok);
    if (!ok || count < 1 || count > (percent ? 100 : 500))
        return std::nullopt;
    return Top{parts[0] == QLatin1String("top"), double(count), percent};
}

} // namespace

bool filterComparison(const Value &value, const QString &comparison)
{
    const auto [op, operand] = split(comparison);
    if (operand.isEmpty()) {
        // 等于 nothing: the blank cells; 不等于 nothing: the others.
        return op == QLatin1String("=") ? value.isEmpty() : op == QLatin1String("<>") ? !value.isEmpty() : false;
    }
    const auto number = parseNumber(operand);
    if (number && value.isNumber()) {
        const double v = value.toDouble();
        const double n = *number;
        if (op == QLatin1String(">=")) return v >= n;
        if (op == QLatin1String("<=")) return v <= n;
        if (op == QLatin1String(">")) return v > n;
        if (op == QLatin1String("<")) return v < n;
        if (op == QLatin1String("<>")) return v != n;
        return v == n;
    }
    const QString text = value.isNumber() ? formatNumber(value.toDouble()) : value.display();
    if (op == QLatin1String("=") || op == QLatin1String("<>")) {
        const bool equal = !value.isEmpty() && wildcardMatch(operand, text);
        return op == QLatin1String("=") ? equal : !equal;
    }
    // Text against text in the sorting order; a number against text never.
    if (number || value.isEmpty() || value.isNumber())
        return false;
    const int c = compareValues(Value::text(text), Value::text(operand));
    if (op == QLatin1String(">=")) return c >= 0;
    if (op == QLatin1String("<=")) return c <= 0;
    if (op == QLatin1String(">")) return c > 0;
    return c < 0;
}

bool filterAccepts(const Worksheet &ws, const Range &range, int column, int row, const QString &condition)
{
    const Value value = ws.cells.value(CellRef{row, column});
    if (const auto top = readTop(condition)) {
        if (!value.isNumber())
            return false;
        std::vector<double> numbers;
        for (int r = range.first.row + 1; r <= range.last.row; ++r) {
            const Value v = ws.cells.value(CellRef{r, column});
            if (v.isNumber())
                numbers.push_back(v.toDouble());
        }
        if (top->top)
            std::sort(numbers.begin(), numbers.end(), std::greater<>());
        else
            std::sort(numbers.begin(), numbers.end());
        // Per cent of the numbers, at least one; equal values at the edge all show.
        const size_t wanted = top->percent ? size_t(std::max(1.0, std::floor(numbers.size() * top->count / 100.0)))
                                           : size_t(top->count);
        const double edge = numbers[std::min(wanted, numbers.size()) - 1];
        return top->top ? value.toDouble() >= edge : value.toDouble() <= edge;
    }
    const QStringList parts = condition.split(u'\t');
    if (parts.size() == 3) {
        const bool a = filterComparison(value, parts[0]);
        const bool b = filterComparison(value, parts[2]);
        return parts[1] == QLatin1String("or") ? a || b : a && b;
    }
    return filterComparison(value, condition);
}

bool validFilterCondition(const QString &condition, QString *why)
{
    const QStringList parts = condition.split(u'\t');
    auto refuse = [why](const QString &text) {
        if (why)
            *why = text;
        return false;
    };
    if (parts.size() == 1)
        return true;
    if (parts.size() == 2)
        return readTop(condition) ? true : refuse(QStringLiteral("前10个的设置“%1”有误").arg(filterConditionText(condition)));
    if (parts.size() == 3 && (parts[1] == QLatin1String("and") || parts[1] == QLatin1String("or")))
        return true;
    return refuse(QStringLiteral("筛选条件“%1”有误").arg(filterConditionText(condition)));
}

QString filterConditionText(const QString &condition)
{
    return QString(condition).replace(u'\t', u' ');
}

} // namespace velmora::formula
