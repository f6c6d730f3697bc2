// The conversions every category shares, and the one dispatch table.
#include "Clock.h"
#include "Functions.h"
#include "Input.h"
#include "Library.h"

#include <QDate>
#include <QRandomGenerator>
#include <cmath>

namespace velmora::formula {

Value toNumber(const Value &v)
{
    switch (v.kind()) {
    case Value::Kind::Empty:
        return Value::number(0);
    case Value::Kind::Number:
        return v;
    case Value::Kind::Boolean:
        return Value::number(v.toDouble());
    case Value::Kind::Text:
        if (const auto n = parseNumber(v.textValue()))
            return Value::number(*n);
        // Text as it would be typed: "1,234", "¥12", "2003-5-1", "13:30".
        if (const auto typed = readTypedNumber(v.textValue(), entryYear()))
            return Value::number(typed->value);
        return Value::error(ErrorCode::Value);
    case Value::Kind::Error:
        return v;
    }
    return Value::error(ErrorCode::Value);
}

Value toText(const Value &v)
{
    switch (v.kind()) {
    case Value::Kind::Empty:
        return Value::text(QString());
    case Value::Kind::Number:
        return Value::text(formatNumber(v.toDouble(), 15));
    case Value::Kind::Boolean:
        return Value::text(v.display());
    case Value::Kind::Text:
    case Value::Kind::Error:
        return v;
    }
    return v;
}

int compareValues(Value a, Value b)
{
    auto blankLike = [](const Value &other) {
        if (other.isText())
            return Value::text(QString());
        if (other.isBoolean())
            return Value::boolean(false);
        return Value::number(0);
    };
    if (a.isEmpty())
        a = blankLike(b);
    if (b.isEmpty())
        b = blankLike(a);
    auto rank = [](const Value &v) { return v.isNumber() ? 0 : v.isText() ? 1 : 2; };
    if (rank(a) != rank(b))
        return rank(a) < rank(b) ? -1 : 1;
    if (a.isText())
        return QString::compare(a.textValue(), b.textValue(), Qt::CaseInsensitive);
    const double x = a.toDouble();
    const double y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
}

double roundHalfAway(double x, int digits)
{
    if (digits > 15)
        return x;
    const double clean = QString::number(x, 'g', 15).toDouble();
    if (digits < -308)
        return 0;
    const double scale = std::pow(10.0, std::abs(digits));
    double scaled = digits >= 0 ? clean * scale : clean / scale;
    scaled += std::copysign(std::abs(scaled) * 1e-15, scaled);
    const double rounded = std::round(scaled);
    return digits >= 0 ? rounded / scale : rounded * scale;
}

namespace {

// A pattern as its parts: a character to equal (ignoring case), ? or *.
struct PatternPart {
    enum Kind { Literal, One, Any } kind;
    QChar c;
};

std::vector<PatternPart> partsOf(const QString &pattern)
{
    std::vector<PatternPart> parts;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'~' && i + 1 < pattern.size() && (pattern[i + 1] == u'*' || pattern[i + 1] == u'?' || pattern[i + 1] == u'~'))
            parts.push_back({PatternPart::Literal, pattern[++i].toCaseFolded()});
        else if (c == u'*')
            parts.push_back({PatternPart::Any, QChar()});
        else if (c == u'?')
            parts.push_back({PatternPart::One, QChar()});
        else
            parts.push_back({PatternPart::Literal, c.toCaseFolded()});
    }
    return parts;
}

// The whole of `text` from `from` matched, going back only to the last * met,
// so that no pattern takes more than length × pattern steps.
bool matchParts(const std::vector<PatternPart> &parts, const QString &text, qsizetype from)
{
    size_t p = 0;
    qsizetype t = from;
    size_t starPart = size_t(-1);
    qsizetype starText = 0;
    while (t < text.size()) {
        if (p < parts.size() && (parts[p].kind == PatternPart::One
                                 || (parts[p].kind == PatternPart::Literal && parts[p].c == text[t].toCaseFolded()))) {
            ++p;
            ++t;
        } else if (p < parts.size() && parts[p].kind == PatternPart::Any) {
            starPart = p++;
            starText = t;
        } else if (starPart != size_t(-1)) {
            p = starPart + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < parts.size() && parts[p].kind == PatternPart::Any)
        ++p;
    return p == parts.size();
}

} // namespace

bool wildcardMatch(const QString &pattern, const QString &text)
{
    return matchParts(partsOf(pattern), text, 0);
}

qsizetype wildcardFind(const QString &pattern, const QString &text, qsizetype from)
{
    // A match starting at `start` is the pattern and anything after it matching the rest.
    std::vector<PatternPart> parts = partsOf(pattern);
    parts.push_back({PatternPart::Any, QChar()});
    for (qsizetype start = from; start <= text.size(); ++start) {
        if (matchParts(parts, text, start))
            return start;
    }
    return -1;
}

double serialOf(int year, int month, int day)
{
    // Months beyond 12 or below 1 move the year; days move from the month's first.
    const int months = year * 12 + (month - 1);
    const int y = months >= 0 ? months / 12 : -((-months + 11) / 12);
    const int m = months - y * 12 + 1;
    const QDate first(y, m, 1);
    // Months from 1900-3 on start one further: the sheet counts a 1900-2-29,
    // which day offsets from January or February reach.
    qint64 firstSerial = QDate(1899, 12, 31).daysTo(first);
    if (first >= QDate(1900, 3, 1))
        ++firstSerial;
    return double(firstSerial + (day - 1));
}

bool dateOf(double serial, int *year, int *month, int *day)
{
    if (!(serial >= 0) || serial >= 2958466)
        return false;
    const qint64 days = qint64(std::floor(serial));
    if (days == 0 || days == 60) {
        *year = 1900;
        *month = days == 0 ? 1 : 2;
        *day = days == 0 ? 0 : 29;
        return true;
    }
    const QDate date = QDate(1899, 12, 31).addDays(days < 60 ? days : days - 1);
    date.getDate(year, month, day);
    return true;
}

namespace {

std::vector<FunctionEvaluator> buildDispatch()
{
    const std::vector<FunctionInfo> &catalogue = functionCatalogue();
    std::vector<FunctionEvaluator> table(catalogue.size(), nullptr);
    for (const auto *category : {&mathFunctions(), &statisticalFunctions(), &logicalFunctions(), &informationFunctions(),
                                 &textFunctions(), &dateTimeFunctions(), &lookupFunctions(), &financialFunctions(),
                                 &databaseFunctions()}) {
        for (const FunctionEntry &entry : *category) {
            if (const FunctionInfo *info = findFunctionInfo(QLatin1String(entry.name)))
                table[size_t(info - catalogue.data())] = entry.evaluate;
        }
    }
    return table;
}

std::vector<ReferenceEvaluator> buildReferenceDispatch()
{
    const std::vector<FunctionInfo> &catalogue = functionCatalogue();
    std::vector<ReferenceEvaluator> table(catalogue.size(), nullptr);
    for (const ReferenceEntry &entry : lookupReferences()) {
        if (const FunctionInfo *info = findFunctionInfo(QLatin1String(entry.name)))
            table[size_t(info - catalogue.data())] = entry.evaluate;
    }
    return table;
}

} // namespace

ReferenceEvaluator referenceEvaluator(int index)
{
    static const std::vector<ReferenceEvaluator> table = buildReferenceDispatch();
    return index >= 0 && size_t(index) < table.size() ? table[size_t(index)] : nullptr;
}

FunctionEvaluator functionEvaluator(int index)
{
    static const std::vector<FunctionEvaluator> table = buildDispatch();
    return index >= 0 && size_t(index) < table.size() ? table[size_t(index)] : nullptr;
}

} // namespace velmora::formula

namespace velmora::formula {

Criterion::Criterion(const Value &criteria, Mode mode)
{
    if (!criteria.isText()) {
        m_operand = criteria.isEmpty() ? Value::number(0) : criteria;
        return;
    }
    QString text = criteria.textValue();
    static const std::pair<const char *, Op> ops[] = {{"<=", Op::LessEqual}, {">=", Op::GreaterEqual}, {"<>", Op::NotEqual},
                                                      {"=", Op::Equal},      {"<", Op::Less},          {">", Op::Greater}};
    m_bare = true;
    for (const auto &[token, op] : ops) {
        if (text.startsWith(QLatin1String(token))) {
            m_op = op;
            m_bare = false;
            text = text.mid(qsizetype(qstrlen(token)));
            break;
        }
    }
    if (text.isEmpty())
        m_operand = Value();
    else if (const auto n = parseNumber(text))
        m_operand = Value::number(*n);
    else if (const auto typed = readTypedNumber(text, entryYear()))
        m_operand = Value::number(typed->value);
    else if (text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
        m_operand = Value::boolean(true);
    else if (text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
        m_operand = Value::boolean(false);
    else if (const auto error = parseErrorText(text))
        m_operand = Value::error(*error);
    else
        m_operand = Value::text(mode == Prefix && m_bare ? text + u'*' : text);
}

bool Criterion::equals(const Value &cell) const
{
    switch (m_operand.kind()) {
    case Value::Kind::Empty:
        // "=" wants an empty cell; "" also takes text that is empty.
        return cell.isEmpty() || (m_bare && cell.isText() && cell.textValue().isEmpty());
    case Value::Kind::Number:
        if (cell.isNumber())
            return cell.toDouble() == m_operand.toDouble();
        if (cell.isText()) {
            const auto n = parseNumber(cell.textValue());
            return n && *n == m_operand.toDouble();
        }
        return false;
    case Value::Kind::Text:
        return cell.isText() && wildcardMatch(m_operand.textValue(), cell.textValue());
    case Value::Kind::Boolean:
        return cell.isBoolean() && cell.boolValue() == m_operand.boolValue();
    case Value::Kind::Error:
        return cell.isError() && cell.errorCode() == m_operand.errorCode();
    }
    return false;
}

bool Criterion::matches(const Value &cell) const
{
    if (m_op == Op::Equal)
        return equals(cell);
    if (m_op == Op::NotEqual)
        return m_operand.isEmpty() ? !cell.isEmpty() : !equals(cell);
    // Orderings compare like with like: numbers with numbers, text with text.
    const bool comparable = (m_operand.isNumber() && cell.isNumber()) || (m_operand.isText() && cell.isText())
        || (m_operand.isBoolean() && cell.isBoolean());
    if (!comparable)
        return false;
    const int c = compareValues(cell, m_operand);
    switch (m_op) {
    case Op::Less: return c < 0;
    case Op::LessEqual: return c <= 0;
    case Op::Greater: return c > 0;
    case Op::GreaterEqual: return c >= 0;
    default: return false;
    }
}

namespace {
QDateTime g_now;
} // namespace

QDateTime sheetNow()
{
    return g_now.isValid() ? g_now : QDateTime::currentDateTime();
}

void setSheetNow(const QDateTime &moment)
{
    g_now = moment;
}

double sheetRandom()
{
    return QRandomGenerator::global()->generateDouble();
}

} // namespace velmora::formula
