// 宏: a recording kept, run again, deleted.
#include "../Steps.h"

#include <algorithm>

namespace velmora::formula::steps {

namespace {

// How deep runmacro is inside runmacro: a macro running itself must stop.
int g_depth = 0;

std::vector<Macro>::iterator findMacro(std::vector<Macro> &macros, const QString &name)
{
    return std::find_if(macros.begin(), macros.end(), [&](const Macro &m) { return m.name.compare(name, Qt::CaseInsensitive) == 0; });
}

// The macro the step's first word names (any case); null, with the step's error, when there is none.
Macro *namedMacro(StepContext &ctx)
{
    if (!ctx.needs(1))
        return nullptr;
    std::vector<Macro> &macros = ctx.extras().macros;
    const auto it = findMacro(macros, ctx.words[1]);
    if (it == macros.end()) {
        fail(ctx.error, QStringLiteral("找不到宏“%1”").arg(ctx.words[1]));
        return nullptr;
    }
    return &*it;
}

// `step` with every word that is a cell or range moved by `rows`, `columns`.
QString moved(const QString &step, int rows, int columns)
{
    QStringList words = velmora::formula::splitStep(step);
    for (qsizetype i = 1; i < words.size(); ++i) {
        auto r = parseRange(words[i]);
        if (!r)
            continue;
        r->first.row += rows;
        r->last.row += rows;
        r->first.column += columns;
        r->last.column += columns;
        if (r->first.row < 0 || r->first.column < 0)
            return {};
        words[i] = r->first == r->last ? cellName(r->first) : rangeName(*r);
    }
    for (QString &w : words) {
        if (w.contains(u' ') || w.contains(u'"') || w.isEmpty())
            w = u'"' + QString(w).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    }
    return words.join(u' ');
}

} // namespace

bool macroStep(StepContext &ctx)
{
    // macro NAME [key=q] [from=B2] ["step=…" …]: a recording kept in the workbook
    // (one of that name replaced); `from` is the active cell it started on.
    if (!ctx.needs(1))
        return false;
    const QStringList &w = ctx.words;
    Macro m;
    m.name = w[1];
    if (!isValidMacroName(m.name))
        return fail(ctx.error, QStringLiteral("宏名无效"));
    for (int i = 2; i < w.size(); ++i) {
        const qsizetype eq = w[i].indexOf(u'=');
        const QString k = w[i].left(eq), v = w[i].mid(eq + 1);
        if (eq > 0 && k == QLatin1String("key") && (v.isEmpty() || isValidMacroKey(v)))
            m.key = v;
        else if (eq > 0 && k == QLatin1String("from") && parseCellRef(v))
            m.from = v;
        else if (eq > 0 && k == QLatin1String("desc"))
            m.description = v;
        else if (eq > 0 && k == QLatin1String("step") && !v.trimmed().isEmpty())
            m.steps << v.trimmed();
        else
            return fail(ctx.error, QStringLiteral("宏的设置“%1”有误").arg(w[i]));
    }
    std::vector<Macro> &macros = ctx.extras().macros;
    if (auto it = findMacro(macros, m.name); it != macros.end())
        *it = m;
    else
        macros.push_back(m);
    return true;
}

bool runMacroStep(StepContext &ctx)
{
    // runmacro NAME [at=C5]: its steps again, in order, as one step; with `at`,
    // the cells they name moved as far as C5 is from where the recording started.
    const Macro *found = namedMacro(ctx);
    if (!found)
        return false;
    const Macro m = *found;
    int rows = 0, columns = 0;
    if (ctx.words.size() > 2) {
        const QString &a = ctx.words[2];
        const auto to = a.startsWith(QLatin1String("at=")) ? parseCellRef(a.mid(3)) : std::nullopt;
        if (!to)
            return fail(ctx.error, QStringLiteral("宏的位置“%1”有误").arg(a));
        if (const auto from = parseCellRef(m.from)) {
            rows = to->row - from->row;
            columns = to->column - from->column;
        }
    }
    if (g_depth >= 8)
        return fail(ctx.error, QStringLiteral("宏“%1”调用自身过多").arg(m.name));
    ++g_depth;
    for (const QString &step : m.steps) {
        const QString s = rows || columns ? moved(step, rows, columns) : step;
        QString why;
        if (s.isEmpty() || !ctx.book.run(s, &why)) {
            --g_depth;
            return fail(ctx.error, QStringLiteral("宏“%1”运行到“%2”时出错：%3").arg(m.name, step, why));
        }
    }
    --g_depth;
    return true;
}

bool macroOptionStep(StepContext &ctx)
{
    // macrooption NAME key=q desc=…: 宏选项, the steps kept.
    Macro *const it = namedMacro(ctx);
    if (!it)
        return false;
    for (int i = 2; i < ctx.words.size(); ++i) {
        const QString &w = ctx.words[i];
        if (w.startsWith(QLatin1String("key=")) && (w.size() == 4 || isValidMacroKey(w.mid(4))))
            it->key = w.mid(4);
        else if (w.startsWith(QLatin1String("desc=")))
            it->description = w.mid(5);
        else
            return fail(ctx.error, QStringLiteral("宏的设置“%1”有误").arg(w));
    }
    return true;
}

bool deleteMacroStep(StepContext &ctx)
{
    const Macro *const it = namedMacro(ctx);
    if (!it)
        return false;
    std::vector<Macro> &macros = ctx.extras().macros;
    macros.erase(macros.begin() + (it - macros.data()));
    return true;
}

} // namespace velmora::formula::steps
