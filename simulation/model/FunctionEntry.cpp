#include "FunctionEntry.h"

#include "Region.h"

#include <algorithm>

namespace velmora::formula {

std::vector<const FunctionInfo *> searchFunctions(const QString &query)
{
    const QStringList words = query.simplified().split(u' ', Qt::SkipEmptyParts);
    std::vector<const FunctionInfo *> byName;
    std::vector<const FunctionInfo *> byText;
    if (words.isEmpty())
        return {};
    for (const FunctionInfo &f : functionCatalogue()) {
        const QString name = QLatin1String(f.name);
        const QString text = QString::fromUtf8(f.description);
        const bool all = std::all_of(words.begin(), words.end(), [&](const QString &w) {
            return name.contains(w, Qt::CaseInsensitive) || text.contains(w, Qt::CaseInsensitive);
        });
        if (!all)
            continue;
        if (std::any_of(words.begin(), words.end(), [&](const QString &w) { return name.contains(w, Qt::CaseInsensitive); }))
            byName.push_back(&f);
        else
            byText.push_back(&f);
    }
    byName.insert(byName.end(), byText.begin(), byText.end());
    return byName;
}

std::optional<FunctionCall> splitCall(const QString &formula)
{
    QString text = formula.trimmed();
    if (!text.startsWith(u'='))
        return std::nullopt;
    text = text.mid(1).trimmed();
    const qsizetype open = text.indexOf(u'(');
    if (open <= 0 || !text.endsWith(u')'))
        return std::nullopt;
    const QString name = text.left(open).trimmed().toUpper();
    if (!findFunctionInfo(name))
        return std::nullopt;
    FunctionCall call{name, {}};
    QString current;
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            current += c;
            if (c == u'"')
                quoted = false;
            continue;
        }
        if (c == u'"') {
            quoted = true;
        } else if (c == u'(' || c == u'{') {
            ++depth;
        } else if (c == u')' || c == u'}') {
            if (depth == 0) {
                if (i != text.size() - 1)
                    return std::nullopt; // the call is only part of the formula
                call.arguments.append(current.trimmed());
                if (call.arguments.size() == 1 && call.arguments.first().isEmpty())
                    call.arguments.clear();
                return call;
            }
            --depth;
        } else if (c == u',' && depth == 0) {
            call.arguments.append(current.trimmed());
            current.clear();
            continue;
        }
        current += c;
    }
    return std::nullopt;
}

QString joinCall(const QString &name, const QStringList &arguments)
{
    QStringList kept = arguments;
    while (!kept.isEmpty() && kept.last().trimmed().isEmpty())
        kept.removeLast();
    for (QString &a : kept)
        a = a.trimmed();
    return QStringLiteral("=%1(%2)").arg(name, kept.join(u','));
}

namespace {

// "Number1" -> ("Number", 1); a name without a number at its end gives 0.
std::pair<QString, int> splitNumbered(const QString &name)
{
    qsizetype digits = name.size();
    while (digits > 0 && name.at(digits - 1).isDigit())
        --digits;
    if (digits == name.size())
        return {name, 0};
    return {name.left(digits), name.mid(digits).toInt()};
}

bool repeats(const FunctionInfo &info)
{
    return !info.arguments.empty() && info.maxArgs > int(info.arguments.size())
           && splitNumbered(QLatin1String(info.arguments.back().name)).second > 0;
}

} // namespace

QStringList argumentLabels(const FunctionInfo &info, int filled)
{
    QStringList labels;
    for (const FunctionArgument &a : info.arguments)
        labels.append(QLatin1String(a.name));
    if (!repeats(info))
        return labels;
    const auto [stem, first] = splitNumbered(labels.last());
    // One empty box after the filled ones, the first time one after the fixed ones.
    const int wanted = std::min(info.maxArgs, std::max(int(labels.size()) + 1, filled + 1));
    for (int n = first + 1; labels.size() < wanted; ++n)
        labels.append(stem + QString::number(n));
    return labels;
}

QString argumentDescription(const FunctionInfo &info, int index)
{
    if (info.arguments.empty() || index < 0)
        return {};
    const auto i = std::min<size_t>(size_t(index), info.arguments.size() - 1);
    return QString::fromUtf8(info.arguments[i].description);
}

namespace {

QString shown(const Value &v)
{
    if (v.isText())
        return u'"' + v.textValue() + u'"';
    if (v.isEmpty())
        return QStringLiteral("0");
    return v.display();
}

} // namespace

std::optional<CallAtCaret> callAtCaret(const QString &text, qsizetype caret)
{
    if (!text.startsWith(u'=') || caret < 1 || caret > text.size())
        return std::nullopt;
    auto isWord = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.'; };
    // The calls still open at the caret: where each name starts.
    struct Open {
        qsizetype name;
        qsizetype paren;
        bool call;
    };
    std::vector<Open> open;
    bool quoted = false;
    for (qsizetype i = 1; i < caret; ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == u'(') {
            qsizetype j = i;
            while (j > 1 && isWord(text[j - 1]))
                --j;
            open.push_back({j, i, j < i && findFunctionInfo(text.mid(j, i - j).toUpper()) != nullptr});
        } else if (c == u')' && !open.empty()) {
            open.pop_back();
        }
    }
    while (!open.empty() && !open.back().call)
        open.pop_back();
    if (open.empty()) {
        // =SUM with the caret just after the name: the call is still to be written.
        qsizetype j = caret;
        while (j > 1 && isWord(text[j - 1]))
            --j;
        const QString name = text.mid(j, caret - j).toUpper();
        if (quoted || j == caret || !findFunctionInfo(name) || (caret < text.size() && isWord(text[caret])))
            return std::nullopt;
        return CallAtCaret{j, caret, FunctionCall{name, {}}};
    }
    // The call runs to its ')' or, not closed yet, to the end.
    const Open &at = open.back();
    qsizetype end = text.size();
    int depth = 0;
    quoted = false;
    for (qsizetype i = at.paren + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'(')
            ++depth;
        else if (c == u')' && depth-- == 0) {
            end = i + 1;
            break;
        }
    }
    QString whole = text.mid(at.name, end - at.name);
    if (end == text.size() && !(whole.endsWith(u')') && depth < 0))
        whole += u')';
    const auto call = splitCall(u'=' + whole);
    if (!call)
        return std::nullopt;
    return CallAtCaret{at.name, end, *call};
}

QString argumentHint(const FunctionInfo &info, int index)
{
    if (info.arguments.empty())
        return {};
    const QString name = QString::fromUtf8(info.arguments[size_t(std::min<int>(index, int(info.arguments.size()) - 1))].name)
                             .toLower();
    auto is = [&name](std::initializer_list<const char *> words) {
        return std::any_of(words.begin(), words.end(), [&name](const char *w) { return name.startsWith(QLatin1String(w)); });
    };
    if (is({"logical", "range_lookup", "method"}))
        return QStringLiteral("= 逻辑值");
    if (is({"value", "lookup_value", "field", "criteria"}) && !(name == QLatin1String("criteria") && info.category == FunctionCategory::Database))
        return QStringLiteral("= 任意");
    if (is({"ref", "range", "sum_range", "database", "criteria"}))
        return QStringLiteral("= 引用");
    if (is({"array", "table_array", "lookup_array", "lookup_vector", "result_vector"}))
        return QStringLiteral("= 数组");
    if (is({"text", "old_text", "new_text", "find_text", "within_text", "format_text", "date_text", "time_text"}))
        return QStringLiteral("= 文本");
    return QStringLiteral("= 数值");
}

QString argumentValue(const Sheet &cells, CellRef at, const QString &argument)
{
    const QString text = argument.trimmed();
    if (text.isEmpty())
        return {};
    if (const auto range = parseRange(text); range && (range->rows() > 1 || range->columns() > 1)) {
        // The first cells of the range, as an array.
        constexpr int kShown = 30;
        QString array;
        int n = 0;
        for (int r = range->first.row; r <= range->last.row && n < kShown; ++r) {
            if (r > range->first.row)
                array += u';';
            for (int c = range->first.column; c <= range->last.column && n < kShown; ++c, ++n) {
                if (c > range->first.column)
                    array += u',';
                array += shown(cells.value(CellRef{r, c}));
            }
        }
        if (n >= kShown && range->rows() * qint64(range->columns()) > kShown)
            array += QStringLiteral("...");
        return QStringLiteral("= {%1}").arg(array);
    }
    Sheet scratch = cells;
    if (!scratch.setInput(at, u'=' + settledArgument(cells, at, text)) || !scratch.formulaError(at).isEmpty())
        return {};
    return QStringLiteral("= ") + shown(scratch.value(at));
}

QString settledArgument(const Sheet &cells, CellRef at, const QString &argument)
{
    const QString text = argument.trimmed();
    static const QString operators = QStringLiteral("=<>+-*/^&,:!$%(){}\"'");
    if (text.isEmpty() || parseNumber(text) || std::any_of(text.begin(), text.end(), [](QChar c) { return operators.contains(c); }))
        return text;
    Sheet scratch = cells;
    if (!scratch.setInput(at, u'=' + text))
        return text;
    const Value v = scratch.value(at);
    if (!scratch.formulaError(at).isEmpty() || (v.isError() && v.errorCode() == ErrorCode::Name))
        return u'"' + text + u'"';
    return text;
}

QString formulaResult(const Sheet &cells, CellRef at, const QString &formula)
{
    Sheet scratch = cells;
    if (!scratch.setInput(at, formula) || !scratch.formulaError(at).isEmpty())
        return {};
    const Value v = scratch.value(at);
    return v.isEmpty() ? QStringLiteral("0") : v.display();
}

RecentFunctions::RecentFunctions()
    : m_names{QStringLiteral("SUM"), QStringLiteral("AVERAGE"), QStringLiteral("IF"), QStringLiteral("HYPERLINK"),
              QStringLiteral("COUNT"), QStringLiteral("MAX"), QStringLiteral("SIN"), QStringLiteral("SUMIF"),
              QStringLiteral("PMT"), QStringLiteral("STDEV")}
{
}

void RecentFunctions::use(const QStringList &names)
{
    // The last written is the latest used.
    for (const QString &name : names) {
        m_names.removeAll(name);
        m_names.prepend(name);
    }
    while (m_names.size() > 10)
        m_names.removeLast();
}

void RecentFunctions::setNames(const QStringList &names)
{
    m_names.clear();
    for (const QString &name : names) {
        const QString upper = name.trimmed().toUpper();
        if (!upper.isEmpty() && !m_names.contains(upper) && m_names.size() < 10)
            m_names.append(upper);
    }
}

AutoSumPlan planAutoSum(const Sheet &cells, const Range &block, CellRef active)
{
    AutoSumPlan plan;
    const qint64 size = block.rows() * qint64(block.columns());
    if (size <= 1 || size > 100000) {
        plan.proposal = autoSumRange(cells, active);
        return plan;
    }
    auto empty = [&](CellRef ref) { return cells.input(ref).isEmpty(); };
    bool lastRowEmpty = block.rows() > 1;
    for (int c = block.first.column; c <= block.last.column && lastRowEmpty; ++c)
        lastRowEmpty = empty(CellRef{block.last.row, c});
    bool lastColumnEmpty = block.columns() > 1;
    for (int r = block.first.row; r <= block.last.row && lastColumnEmpty; ++r)
        lastColumnEmpty = empty(CellRef{r, block.last.column});
    if (!lastRowEmpty && !lastColumnEmpty) {
        // A block full of entries: the totals go right below it (to its right for one row).
        if (block.rows() > 1 || block.last.column + 1 >= kMaxColumns) {
            if (block.last.row + 1 >= kMaxRows)
                return plan;
            for (int c = block.first.column; c <= block.last.column; ++c)
                plan.totals.emplace_back(CellRef{block.last.row + 1, c}, Range{CellRef{block.first.row, c}, CellRef{block.last.row, c}});
        } else {
            plan.totals.emplace_back(CellRef{block.first.row, block.last.column + 1}, block);
        }
        return plan;
    }
    if (lastColumnEmpty) {
        const int lastRow = lastRowEmpty ? block.last.row - 1 : block.last.row;
        for (int r = block.first.row; r <= lastRow; ++r)
            plan.totals.emplace_back(CellRef{r, block.last.column},
                                     Range{CellRef{r, block.first.column}, CellRef{r, block.last.column - 1}});
    }
    if (lastRowEmpty) {
        for (int c = block.first.column; c <= block.last.column; ++c)
            plan.totals.emplace_back(CellRef{block.last.row, c}, Range{CellRef{block.first.row, c}, CellRef{block.last.row - 1, c}});
    }
    return plan;
}

} // namespace velmora::formula
