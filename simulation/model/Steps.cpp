#include "Steps.h"

#include <QRegularExpression>
#include <algorithm>

namespace velmora::formula::steps {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

std::optional<int> columnIndex(QStringView text)
{
    const auto ref = parseCellRef(QString(text.toString() + QLatin1Char('1')));
    if (!ref)
        return std::nullopt;
    return ref->column;
}

std::optional<std::pair<int, int>> parseSpan(const QString &text, bool columns)
{
    const QStringList parts = text.split(u':');
    if (parts.isEmpty() || parts.size() > 2)
        return std::nullopt;
    std::vector<int> at;
    for (QString p : parts) {
        p.remove(u'$');
        if (columns) {
            const auto c = columnIndex(p);
            if (!c)
                return std::nullopt;
            at.push_back(*c);
        } else {
            bool ok = false;
            const int r = p.toInt(&ok);
            if (!ok || r < 1)
                return std::nullopt;
            at.push_back(r - 1);
        }
    }
    const int a = at.front();
    const int b = at.back();
    return std::make_pair(std::min(a, b), std::max(a, b));
}

bool isColour(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^#[0-9a-f]{6}$"));
    return pattern.match(text).hasMatch();
}

bool StepContext::needs(int n)
{
    if (words.size() < n + 1)
        return fail(error, QStringLiteral("操作“%1”缺少参数").arg(words[0]));
    return true;
}

std::optional<Range> StepContext::range(int i) const
{
    if (i >= words.size())
        return std::nullopt;
    auto r = parseRange(words[i]);
    const Worksheet &ws = book.current();
    if (r && (!ws.cells.contains(r->first) || !ws.cells.contains(r->last)))
        return std::nullopt;
    return r;
}

bool StepContext::badRange(int i)
{
    return fail(error, QStringLiteral("区域“%1”有误").arg(i < words.size() ? words[i] : QString()));
}

int StepContext::sheetArg(int i) const
{
    return i < words.size() ? book.indexOf(words[i]) : -1;
}

bool StepContext::noSheet(int i)
{
    return fail(error, QStringLiteral("没有名为“%1”的工作表").arg(i < words.size() ? words[i] : QString()));
}

bool StepContext::validName(const QString &name, int except)
{
    static const QRegularExpression bad(QStringLiteral("[:\\\\/?*\\[\\]]"));
    if (name.isEmpty() || name.size() > 31 || bad.match(name).hasMatch())
        return fail(error, QStringLiteral("工作表名称“%1”无效").arg(name));
    const int other = book.indexOf(name);
    if (other >= 0 && other != except)
        return fail(error, QStringLiteral("工作表名称“%1”已被使用").arg(name));
    return true;
}

} // namespace velmora::formula::steps
