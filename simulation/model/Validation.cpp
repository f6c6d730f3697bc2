// 数据→有效性: reading a rule from a step, its facts, and checking entries.
#include "Validation.h"

#include "Input.h"
#include "NumberFormat.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace velmora::formula {

namespace {

bool comparedType(const QString &type)
{
    static const QStringList types{QStringLiteral("whole"), QStringLiteral("decimal"), QStringLiteral("date"),
                                   QStringLiteral("time"), QStringLiteral("length")};
    return types.contains(type);
}

bool twoBounds(const QString &op)
{
    return op == QLatin1String("between") || op == QLatin1String("notbetween");
}

bool compare(const QString &op, double x, double a, double b)
{
    if (op == QLatin1String("between")) return x >= a && x <= b;
    if (op == QLatin1String("notbetween")) return x < a || x > b;
    if (op == QLatin1String("=")) return x == a;
    if (op == QLatin1String("<>")) return x != a;
    if (op == QLatin1String(">")) return x > a;
    if (op == QLatin1String("<")) return x < a;
    if (op == QLatin1String(">=")) return x >= a;
    return x <= a;
}

// A bound as the rule's type reads it: dates and times as typed ("2024/1/1",
// "8:30"), the others as numbers.
std::optional<double> readBound(const QString &type, const QString &text)
{
    if (type == QLatin1String("date") || type == QLatin1String("time")) {
        const auto typed = readTypedNumber(text);
        if (!typed)
            return std::nullopt;
        const bool isDate = typed->numberFormat.contains(u'y') || typed->numberFormat.contains(u'd');
        const bool isTime = typed->numberFormat.contains(u'h');
        if (type == QLatin1String("date") && (isDate || (typed->numberFormat.isEmpty() && typed->value >= 0)))
            return std::floor(typed->value);
        if (type == QLatin1String("time") && (isTime || (typed->numberFormat.isEmpty() && typed->value >= 0 && typed->value < 1)))
            return typed->value;
        return std::nullopt;
    }
    return parseNumber(text);
}

// A bound written the one way, so that "2024/1/1" and "2024-01-01" are the same rule.
QString writeBound(const QString &type, double v)
{
    if (type == QLatin1String("date"))
        return formatWithCode(Value::number(v), QStringLiteral("yyyy-m-d"));
    if (type == QLatin1String("time"))
        return formatWithCode(Value::number(v), QStringLiteral("h:mm:ss"));
    return formatNumber(v);
}

// The text a number or text shows for 序列 and 文本长度.
QString shown(const Value &v)
{
    return v.isNumber() ? formatNumber(v.toDouble()) : v.display();
}

int sheetIndex(const Workbook &book, const Worksheet &ws)
{
    for (int i = 0; i < book.sheetCount(); ++i) {
        if (&book.sheet(i) == &ws)
            return i;
    }
    return book.active();
}

// The cells a list's "=…" source gives: a range of the sheet or a defined name.
const Sheet *sourceCells(const Workbook &book, const Worksheet &ws, const QString &source, Range *cells)
{
    const QString ref = source.mid(1).trimmed();
    if (const auto r = parseRange(ref.toUpper())) {
        *cells = *r;
        return &ws.cells;
    }
    return book.definedName(ref, &cells->first, &cells->last);
}

bool customAllows(const Workbook &book, const Worksheet &ws, const Validation &rule, CellRef at, const QString &entry)
{
    // The formula as it stands for this cell (written for the range's first),
    // worked out on a copy holding the entry.
    const int dr = at.row - rule.range.first.row;
    const int dc = at.column - rule.range.first.column;
    const QString formula = rewriteReferences(rule.source, [&](CellRef ref, bool absRow, bool absColumn) -> std::optional<CellRef> {
        CellRef moved{absRow ? ref.row : ref.row + dr, absColumn ? ref.column : ref.column + dc};
        if (moved.row < 0 || moved.column < 0 || moved.row >= kMaxRows || moved.column >= kMaxColumns)
            return std::nullopt;
        return moved;
    });
    Workbook trial = book;
    Worksheet &sheet = trial.sheet(sheetIndex(book, ws));
    sheet.cells.setInput(at, entry);
    CellRef spare{kMaxRows - 1, kMaxColumns - 1};
    if (spare == at)
        spare.column -= 1;
    sheet.cells.setInput(spare, formula);
    const Value v = sheet.cells.value(spare);
    if (v.isBoolean() || v.isNumber())
        return v.toDouble() != 0;
    return false;
}

} // namespace

QString invalidEntryMessage()
{
    return QStringLiteral("输入值非法。\n\n其他用户已经限定了可以输入该单元格的数值。");
}

QString validationErrorText(const Validation &rule)
{
    QString text = rule.errorText.isEmpty() ? invalidEntryMessage() : rule.errorText;
    return text.replace(QLatin1String("\\n"), QLatin1String("\n"));
}

QString Validation::toText() const
{
    QString text;
    if (type == QLatin1String("list"))
        text = QStringLiteral("type=list;source=%1").arg(source);
    else if (type == QLatin1String("custom"))
        text = QStringLiteral("type=custom;formula=%1").arg(source);
    else if (type == QLatin1String("any"))
        text = QStringLiteral("type=any");
    else {
        text = QStringLiteral("type=%1;op=%2;min=%3").arg(type, op, min);
        if (twoBounds(op))
            text += QStringLiteral(";max=") + max;
    }
    // Only what differs from a new rule, so that the older facts read as they did.
    auto add = [&](const char *key, const QString &value) { text += QStringLiteral(";%1=%2").arg(QLatin1String(key), value); };
    if (!blank && type != QLatin1String("any")) add("blank", QStringLiteral("0"));
    if (!dropdown && type == QLatin1String("list")) add("dropdown", QStringLiteral("0"));
    if (!inputShow) add("input-show", QStringLiteral("0"));
    if (!inputTitle.isEmpty()) add("input-title", inputTitle);
    if (!inputText.isEmpty()) add("input", inputText);
    if (!errorShow) add("error-show", QStringLiteral("0"));
    if (errorStyle != QLatin1String("stop")) add("error-style", errorStyle);
    if (!errorTitle.isEmpty()) add("error-title", errorTitle);
    if (!errorText.isEmpty()) add("error", errorText);
    return text;
}

bool Validation::allows(const Value &typed) const
{
    if (typed.isEmpty() || type == QLatin1String("any") || type == QLatin1String("custom"))
        return true;
    if (type == QLatin1String("list")) {
        if (source.startsWith(u'='))
            return true; // the cells are the sheet's: validationAllows reads them
        const QString text = shown(typed);
        const QStringList items = source.split(u',');
        return std::any_of(items.begin(), items.end(), [&](const QString &item) { return item.trimmed() == text; });
    }
    double x = 0;
    if (type == QLatin1String("length")) {
        x = shown(typed).size();
    } else {
        if (!typed.isNumber())
            return false;
        x = typed.toDouble();
    }
    if (type == QLatin1String("whole") && x != std::floor(x))
        return false;
    const auto a = readBound(type, min);
    const auto b = twoBounds(op) ? readBound(type, max) : std::optional<double>(0);
    if (!a || !b)
        return true;
    return compare(op, x, *a, *b);
}

const Validation *validationAt(const Worksheet &ws, CellRef at)
{
    for (auto v = ws.validations.rbegin(); v != ws.validations.rend(); ++v) {
        if (v->range.contains(at))
            return &*v;
    }
    return nullptr;
}

QStringList validationItems(const Workbook &book, const Worksheet &ws, const Validation &rule)
{
    if (rule.type != QLatin1String("list"))
        return {};
    if (!rule.source.startsWith(u'='))
        return rule.source.split(u',', Qt::SkipEmptyParts);
    Range cells;
    const Sheet *sheet = sourceCells(book, ws, rule.source, &cells);
    QStringList items;
    if (!sheet)
        return items;
    for (int r = cells.first.row; r <= cells.last.row; ++r) {
        for (int c = cells.first.column; c <= cells.last.column; ++c) {
            const Value v = sheet->value(CellRef{r, c});
            if (!v.isEmpty())
                items << shown(v);
        }
    }
    return items;
}

bool validationAllows(const Workbook &book, const Worksheet &ws, const Validation &rule, CellRef at, const QString &entry)
{
    if (entry.startsWith(u'='))
        return true; // formulas are not checked
    const Value typed = parseConstant(entry);
    if (typed.isEmpty())
        return true;
    if (rule.type == QLatin1String("custom"))
        return customAllows(book, ws, rule, at, entry);
    if (rule.type == QLatin1String("list") && rule.source.startsWith(u'=')) {
        Range cells;
        const Sheet *sheet = sourceCells(book, ws, rule.source, &cells);
        if (!sheet)
            return false;
        const QString text = shown(typed);
        bool blankSeen = false;
        for (int r = cells.first.row; r <= cells.last.row; ++r) {
            for (int c = cells.first.column; c <= cells.last.column; ++c) {
                const Value v = sheet->value(CellRef{r, c});
                if (v.isEmpty())
                    blankSeen = true;
                else if (shown(v) == text)
                    return true;
            }
        }
        // 忽略空值: a list with an empty cell in it takes anything.
        return blankSeen && rule.blank;
    }
    return rule.allows(typed);
}

bool entryMeetsRule(const Workbook &book, const Worksheet &ws, CellRef at, const QString &entry)
{
    const Validation *rule = validationAt(ws, at);
    return !rule || !rule->errorShow || validationAllows(book, ws, *rule, at, entry);
}

std::optional<Validation> readValidation(const Workbook &book, const Range &range, const QStringList &settings, QString *error)
{
    auto fail = [&](const QString &why) -> std::optional<Validation> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    auto flag = [](const QString &value) { return value != QLatin1String("0"); };
    Validation v;
    v.range = range;
    for (const QString &word : settings) {
        const qsizetype eq = word.indexOf(u'=');
        if (eq < 0)
            return fail(QStringLiteral("有效性项目“%1”缺少“=”").arg(word));
        const QString k = word.left(eq);
        const QString value = word.mid(eq + 1).trimmed();
        if (k == QLatin1String("type")) v.type = value;
        else if (k == QLatin1String("op")) v.op = value;
        else if (k == QLatin1String("min")) v.min = value;
        else if (k == QLatin1String("max")) v.max = value;
        else if (k == QLatin1String("source") || k == QLatin1String("formula")) v.source = value;
        else if (k == QLatin1String("blank")) v.blank = flag(value);
        else if (k == QLatin1String("dropdown")) v.dropdown = flag(value);
        else if (k == QLatin1String("input-show")) v.inputShow = flag(value);
        else if (k == QLatin1String("input-title")) v.inputTitle = value;
        else if (k == QLatin1String("input")) v.inputText = value;
        else if (k == QLatin1String("error-show")) v.errorShow = flag(value);
        else if (k == QLatin1String("error-style")) v.errorStyle = value;
        else if (k == QLatin1String("error-title")) v.errorTitle = value;
        else if (k == QLatin1String("error")) v.errorText = value;
        else return fail(QStringLiteral("未知的有效性项目“%1”").arg(k));
    }
    static const QStringList styles{QStringLiteral("stop"), QStringLiteral("warning"), QStringLiteral("information")};
    if (!styles.contains(v.errorStyle))
        return fail(QStringLiteral("出错警告的样式“%1”有误").arg(v.errorStyle));
    // The titles hold at most 32 characters, the messages 255, as the dialog takes them.
    if (v.inputTitle.size() > 32 || v.errorTitle.size() > 32 || v.inputText.size() > 255 || v.errorText.size() > 255)
        return fail(QStringLiteral("标题最多 32 个字符，信息最多 255 个字符"));
    static const QStringList ops{QStringLiteral("between"), QStringLiteral("notbetween"), QStringLiteral("="), QStringLiteral("<>"),
                                 QStringLiteral(">"), QStringLiteral("<"), QStringLiteral(">="), QStringLiteral("<=")};
    if (v.type == QLatin1String("any")) {
        v.op.clear();
        v.min.clear();
        v.max.clear();
        v.source.clear();
    } else if (v.type == QLatin1String("list")) {
        v.op.clear();
        if (v.source.startsWith(u'=')) {
            const QString ref = v.source.mid(1).trimmed();
            if (const auto r = parseRange(ref.toUpper())) {
                // Written absolute, as pointing at the cells writes it.
                const QString first = cellName(r->first);
                const QString last = cellName(r->last);
                auto absolute = [](const QString &cell) {
                    const qsizetype digit = cell.indexOf(QRegularExpression(QStringLiteral("\\d")));
                    return QStringLiteral("$%1$%2").arg(cell.left(digit), cell.mid(digit));
                };
                if (r->rows() > 1 && r->columns() > 1)
                    return fail(QStringLiteral("列表源必须是划定分界的数据列表，或是对单一行或一列的引用。"));
                v.source = QLatin1Char('=') + absolute(first) + (r->first == r->last ? QString() : QLatin1Char(':') + absolute(last));
            } else if (CellRef a, b; book.definedName(ref, &a, &b)) {
                v.source = QLatin1Char('=') + ref;
            } else {
                return fail(QStringLiteral("源当前包含错误。"));
            }
        } else {
            QStringList items;
            for (const QString &item : v.source.split(u',')) {
                if (!item.trimmed().isEmpty())
                    items << item.trimmed();
            }
            if (items.isEmpty())
                return fail(QStringLiteral("序列的来源不能为空"));
            v.source = items.join(u',');
        }
    } else if (v.type == QLatin1String("custom")) {
        v.op.clear();
        if (!v.source.startsWith(u'='))
            v.source.prepend(u'=');
        const QString completed = v.source.size() > 1 ? completeFormula(v.source) : QString();
        if (completed.isEmpty())
            return fail(QStringLiteral("公式有误：自定义的有效性须为返回 TRUE 或 FALSE 的公式"));
        v.source = completed;
    } else if (comparedType(v.type)) {
        v.source.clear();
        if (!ops.contains(v.op))
            return fail(QStringLiteral("未知的比较方式“%1”").arg(v.op));
        const bool two = twoBounds(v.op);
        const auto a = readBound(v.type, v.min);
        const auto b = two ? readBound(v.type, v.max) : std::optional<double>(0);
        if (!a || !b) {
            if (v.type == QLatin1String("date")) return fail(QStringLiteral("输入的日期有误：最小值和最大值须为日期"));
            if (v.type == QLatin1String("time")) return fail(QStringLiteral("输入的时间有误：最小值和最大值须为时间"));
            return fail(QStringLiteral("最小值和最大值须为数字"));
        }
        if (v.type == QLatin1String("length") && (*a < 0 || (two && *b < 0)))
            return fail(QStringLiteral("文本长度须为不小于 0 的数字"));
        if (two && *a > *b)
            return fail(QStringLiteral("最大值必须大于或等于最小值"));
        v.min = writeBound(v.type, *a);
        v.max = two ? writeBound(v.type, *b) : QString();
    } else {
        return fail(QStringLiteral("有效性的允许类型“%1”有误").arg(v.type));
    }
    return v;
}

} // namespace velmora::formula
