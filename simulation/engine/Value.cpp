#include "Value.h"

#include "Input.h"

#include <QLocale>
#include <cmath>

namespace velmora::formula {

QString columnName(int column)
{
    QString name;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

QString cellName(CellRef ref)
{
    return columnName(ref.column) + QString::number(ref.row + 1);
}

std::optional<CellRef> parseCellRef(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && text[i] == u'$')
        ++i;
    int column = 0;
    int letters = 0;
    while (i < n && text[i].isLetter() && text[i].unicode() < 128) {
        column = column * 26 + (text[i].toUpper().unicode() - u'A' + 1);
        ++letters;
        ++i;
    }
    if (letters == 0 || letters > 3)
        return std::nullopt;
    if (i < n && text[i] == u'$')
        ++i;
    qint64 row = 0;
    int digits = 0;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        row = row * 10 + (text[i].unicode() - u'0');
        if (row > kMaxRows)
            return std::nullopt;
        ++digits;
        ++i;
    }
    if (digits == 0 || i != n || row < 1 || column > kMaxColumns)
        return std::nullopt;
    return CellRef{int(row) - 1, column - 1};
}

namespace {
struct ErrorName {
    ErrorCode code;
    const char16_t *text;
};
constexpr ErrorName kErrors[] = {
    {ErrorCode::Null, u"#NULL!"}, {ErrorCode::Div0, u"#DIV/0!"}, {ErrorCode::Value, u"#VALUE!"},
    {ErrorCode::Ref, u"#REF!"},   {ErrorCode::Name, u"#NAME?"},  {ErrorCode::Num, u"#NUM!"},
    {ErrorCode::NA, u"#N/A"},
};
} // namespace

QString errorText(ErrorCode code)
{
    for (const ErrorName &e : kErrors) {
        if (e.code == code)
            return QString::fromUtf16(e.text);
    }
    return QStringLiteral("#VALUE!");
}

std::optional<ErrorCode> parseErrorText(QStringView text)
{
    for (const ErrorName &e : kErrors) {
        if (text.compare(QStringView(e.text), Qt::CaseInsensitive) == 0)
            return e.code;
    }
    return std::nullopt;
}

Value Value::number(double v)
{
    if (!std::isfinite(v))
        return error(ErrorCode::Num);
    Value value;
    value.m_kind = Kind::Number;
    value.m_number = v == 0 ? 0.0 : v; // no "-0"
    return value;
}

Value Value::text(const QString &t)
{
    Value value;
    value.m_kind = Kind::Text;
    value.m_text = t;
    return value;
}

Value Value::boolean(bool b)
{
    Value value;
    value.m_kind = Kind::Boolean;
    value.m_number = b ? 1 : 0;
    return value;
}

Value Value::error(ErrorCode code)
{
    Value value;
    value.m_kind = Kind::Error;
    value.m_error = code;
    return value;
}

QString Value::display() const
{
    switch (m_kind) {
    case Kind::Empty:
        return QString();
    case Kind::Number: {
        // General format in a standard-width column: at most 11 characters.
        QString text;
        for (int digits = 11; digits >= 1; --digits) {
            text = formatNumber(m_number, digits);
            if (text.size() <= 11)
                break;
        }
        return text;
    }
    case Kind::Text:
        return m_text;
    case Kind::Boolean:
        return m_number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case Kind::Error:
        return errorText(m_error);
    }
    return QString();
}

bool Value::operator==(const Value &other) const
{
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Kind::Empty:
        return true;
    case Kind::Number:
    case Kind::Boolean:
        return m_number == other.m_number;
    case Kind::Text:
        return m_text == other.m_text;
    case Kind::Error:
        return m_error == other.m_error;
    }
    return false;
}

QString formatNumber(double v, int significant)
{
    if (!std::isfinite(v))
        return errorText(ErrorCode::Num);
    if (v == 0)
        return QStringLiteral("0");
    QString text = QString::number(v, 'g', significant);
    // Upper-case exponent with a sign and at least two digits: 1.5E+20.
    const qsizetype e = text.indexOf(u'e');
    if (e >= 0) {
        QString mantissa = text.left(e);
        QString exponent = text.mid(e + 1);
        QChar sign = u'+';
        if (exponent.startsWith(u'-') || exponent.startsWith(u'+')) {
            sign = exponent[0];
            exponent.remove(0, 1);
        }
        while (exponent.size() > 2 && exponent.startsWith(u'0'))
            exponent.remove(0, 1);
        if (exponent.size() < 2)
            exponent.prepend(u'0');
        text = mantissa + u'E' + sign + exponent;
    }
    return text;
}

std::optional<double> parseNumber(QStringView text)
{
    QStringView t = text.trimmed();
    bool percent = false;
    if (t.endsWith(u'%')) {
        percent = true;
        t.chop(1);
        t = t.trimmed();
    }
    if (t.isEmpty())
        return std::nullopt;
    // Only plain ASCII decimal notation: no hex, no "inf", no "nan".
    for (QChar c : t) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || u == u'.' || u == u'-' || u == u'+' || u == u'e' || u == u'E'))
            return std::nullopt;
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return percent ? v / 100.0 : v;
}

Value parseConstant(const QString &input)
{
    if (input.isEmpty())
        return Value();
    if (input.startsWith(u'\''))
        return Value::text(input.mid(1));
    if (const auto number = parseNumber(input))
        return Value::number(*number);
    if (const auto typed = readTypedNumber(input))
        return Value::number(typed->value);
    const QString trimmed = input.trimmed();
    if (trimmed.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
        return Value::boolean(true);
    if (trimmed.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
        return Value::boolean(false);
    if (const auto code = parseErrorText(trimmed))
        return Value::error(*code);
    return Value::text(input);
}

} // namespace velmora::formula
