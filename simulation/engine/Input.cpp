#include "Input.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <set>

namespace velmora::formula {

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A character that continues a word, so that a reference cannot start or end beside it.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'$';
}

// One cell reference as written: where it starts and ends, and which parts are anchored.
struct RefToken {
    qsizetype start = 0;
    qsizetype columnStart = 0; // the first letter
    qsizetype rowStart = 0;    // the first digit
    qsizetype end = 0;
    bool absColumn = false;
    bool absRow = false;
};

// Reads a reference ("b7", "$B$7") at `at`; false when there is none there.
bool readRef(const QString &text, qsizetype at, RefToken *token)
{
    qsizetype i = at;
    const qsizetype n = text.size();
    token->start = at;
    token->absColumn = i < n && text[i] == u'$';
    if (token->absColumn)
        ++i;
    token->columnStart = i;
    while (i < n && isAsciiLetter(text[i]))
        ++i;
    if (i == token->columnStart)
        return false;
    token->absRow = i < n && text[i] == u'$';
    if (token->absRow)
        ++i;
    token->rowStart = i;
    while (i < n && isAsciiDigit(text[i]))
        ++i;
    if (i == token->rowStart)
        return false;
    token->end = i;
    if (i < n && (isWordChar(text[i]) || text[i] == u'(' || text[i] == u'!'))
        return false; // a longer word, a function or a sheet's name
    QString plain = text.mid(token->columnStart, token->rowStart - token->columnStart);
    if (token->absRow)
        plain.chop(1);
    plain += text.mid(token->rowStart, token->end - token->rowStart);
    return parseCellRef(plain).has_value();
}

// The reference written with the anchoring after (column, row) in F4's order.
QString cycled(const QString &text, const RefToken &ref, bool absColumn, bool absRow)
{
    QString letters = text.mid(ref.columnStart, (ref.absRow ? ref.rowStart - 1 : ref.rowStart) - ref.columnStart);
    const QString digits = text.mid(ref.rowStart, ref.end - ref.rowStart);
    return (absColumn ? QStringLiteral("$") : QString()) + letters + (absRow ? QStringLiteral("$") : QString()) + digits;
}

} // namespace

ReferenceCycle cycleReference(const QString &text, qsizetype caret)
{
    caret = std::clamp<qsizetype>(caret, 0, text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == u'"' || c == u'\'') {
            // Text in quotes and quoted sheet names hold no references.
            const QChar quote = c;
            ++i;
            while (i < n && text[i] != quote)
                ++i;
            if (i < n && quote == u'\'' && i + 1 < n && text[i + 1] == u'!')
                i += 2; // the reference after 'Sheet 2'! is read next
            else
                ++i;
            continue;
        }
        RefToken first;
        if (!readRef(text, i, &first)) {
            if (!isWordChar(c)) {
                ++i;
                continue;
            }
            while (i < n && isWordChar(text[i]))
                ++i; // a word that is no reference: a name, a function, a number
            continue;
        }
        RefToken second;
        const bool range = first.end < n && text[first.end] == u':' && readRef(text, first.end + 1, &second);
        const qsizetype end = range ? second.end : first.end;
        if (caret < first.start || caret > end) {
            i = end;
            continue;
        }
        // A1 -> $A$1 -> A$1 -> $A1 -> A1; a range follows its first end.
        bool absColumn = false;
        bool absRow = false;
        if (!first.absColumn && !first.absRow) {
            absColumn = absRow = true;
        } else if (first.absColumn && first.absRow) {
            absRow = true;
        } else if (first.absRow) {
            absColumn = true;
        }
        QString replacement = cycled(text, first, absColumn, absRow);
        if (range)
            replacement += u':' + cycled(text, second, absColumn, absRow);
        const QString result = text.left(first.start) + replacement + text.mid(end);
        return ReferenceCycle{result, first.start + replacement.size()};
    }
    return ReferenceCycle{text, caret};
}

QString completeFromColumn(const Sheet &sheet, int column, int row, const QString &typed)
{
    if (typed.isEmpty() || column < 0 || column >= sheet.columnCount())
        return QString();
    QString match;
    std::set<QString> seen; // distinct entries, ignoring case
    auto consider = [&](int r) {
        const CellRef ref{r, column};
        const QString entry = sheet.input(ref);
        if (entry.isEmpty())
            return false; // the end of the block
        if (sheet.isFormula(ref) || !sheet.value(ref).isText())
            return true;
        const QString text = sheet.value(ref).textValue();
        if (text.startsWith(typed, Qt::CaseInsensitive) && seen.insert(text.toCaseFolded()).second)
            match = seen.size() == 1 ? text : QString();
        return true;
    };
    for (int r = row - 1; r >= 0 && consider(r); --r) {
    }
    for (int r = row + 1; r < sheet.rowCount() && consider(r); ++r) {
    }
    return seen.size() == 1 ? match : QString();
}

namespace {

const QString kDateFormat = QStringLiteral("yyyy-m-d");
const QString kChineseDateFormat = QStringLiteral("yyyy\"年\"m\"月\"d\"日\"");
const QString kMonthDayFormat = QStringLiteral("m\"月\"d\"日\"");

std::optional<TypedNumber> date(int year, int month, int day, const QString &format)
{
    if (year < 1900 || year > 9999 || !QDate::isValid(year, month, day))
        return std::nullopt;
    return TypedNumber{dateSerial(year, month, day), format,
                       QStringLiteral("%1-%2-%3").arg(year).arg(month).arg(day)};
}

std::optional<TypedNumber> readDate(const QString &t, int thisYear)
{
    static const QRegularExpression full(QStringLiteral("^(\\d{4})([-/])(\\d{1,2})\\2(\\d{1,2})$"));
    static const QRegularExpression chinese(QStringLiteral("^(\\d{4})年(\\d{1,2})月(\\d{1,2})日$"));
    static const QRegularExpression monthDay(QStringLiteral("^(\\d{1,2})(?:[-/](\\d{1,2})|月(\\d{1,2})日)$"));
    QRegularExpressionMatch m = full.match(t);
    if (m.hasMatch())
        return date(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt(), kDateFormat);
    m = chinese.match(t);
    if (m.hasMatch())
        return date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), kChineseDateFormat);
    m = monthDay.match(t);
    if (m.hasMatch() && thisYear > 0) {
        const QString day = m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
        return date(thisYear, m.captured(1).toInt(), day.toInt(), kMonthDayFormat);
    }
    return std::nullopt;
}

std::optional<TypedNumber> readTime(const QString &t)
{
    static const QRegularExpression time(
        QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?(?:\\s*([AaPp][Mm]))?$"));
    const QRegularExpressionMatch m = time.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    const bool seconds = !m.captured(3).isEmpty();
    const int second = m.captured(3).toInt();
    const QString half = m.captured(4).toUpper();
    if (minute > 59 || second > 59)
        return std::nullopt;
    if (!half.isEmpty()) {
        if (hour > 12)
            return std::nullopt;
        hour = hour % 12 + (half == QLatin1String("PM") ? 12 : 0);
    } else if (hour > 23) {
        return std::nullopt;
    }
    QString format = seconds ? QStringLiteral("h:mm:ss") : QStringLiteral("h:mm");
    if (!half.isEmpty())
        format += QStringLiteral(" AM/PM");
    return TypedNumber{(hour * 3600 + minute * 60 + second) / 86400.0, format,
                       QStringLiteral("%1:%2:%3").arg(hour).arg(minute, 2, 10, QLatin1Char('0')).arg(second, 2, 10, QLatin1Char('0'))};
}

// "0 1/2", "-1 3/4": a whole part, a space, then the fraction.
std::optional<TypedNumber> readFraction(const QString &t)
{
    static const QRegularExpression fraction(QStringLiteral("^([+-]?)(\\d+) +(\\d+)/(\\d{1,3})$"));
    const QRegularExpressionMatch m = fraction.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const double denominator = m.captured(4).toDouble();
    if (denominator == 0)
        return std::nullopt;
    double value = m.captured(2).toDouble() + m.captured(3).toDouble() / denominator;
    if (m.captured(1) == QLatin1String("-"))
        value = -value;
    const QString places(m.captured(4).size(), u'?');
    return TypedNumber{value, QStringLiteral("# %1/%1").arg(places), formatNumber(value)};
}

// Thousands separators, a currency sign, a percent sign.
std::optional<TypedNumber> readDecorated(const QString &t)
{
    static const QRegularExpression decorated(QStringLiteral(
        "^([+-]?)([¥￥]?)([+-]?)((?:\\d{1,3}(?:,\\d{3})+|\\d*))(\\.\\d*)?(%?)$"));
    const QRegularExpressionMatch m = decorated.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const bool currency = !m.captured(2).isEmpty();
    const bool percent = !m.captured(6).isEmpty();
    const bool thousands = m.captured(4).contains(u',');
    const QString decimals = m.captured(5);
    if ((currency && percent) || (!m.captured(1).isEmpty() && !m.captured(3).isEmpty()))
        return std::nullopt;
    QString digits = m.captured(4) + decimals;
    digits.remove(u',');
    if (!digits.contains(QRegularExpression(QStringLiteral("\\d"))))
        return std::nullopt;
    bool ok = false;
    double value = QLocale::c().toDouble(digits, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    if (m.captured(1) == QLatin1String("-") || m.captured(3) == QLatin1String("-"))
        value = -value;
    const bool fractional = decimals.size() > 1;
    if (percent) {
        return TypedNumber{value / 100.0, fractional ? QStringLiteral("0.00%") : QStringLiteral("0%"),
                           formatNumber(value) + u'%'};
    }
    QString format;
    if (currency)
        format = fractional ? QStringLiteral("¥#,##0.00") : QStringLiteral("¥#,##0");
    else if (thousands)
        format = fractional ? QStringLiteral("#,##0.00") : QStringLiteral("#,##0");
    return TypedNumber{value, format, formatNumber(value)};
}

} // namespace

void serialToDate(qint64 days, int *year, int *month, int *day)
{
    if (days == 0 || days == 60) {
        *year = 1900;
        *month = days == 0 ? 1 : 2;
        *day = days == 0 ? 0 : 29;
        return;
    }
    const QDate date = days < 60 ? QDate(1899, 12, 31).addDays(days) : QDate(1899, 12, 30).addDays(days);
    date.getDate(year, month, day);
}

double dateSerial(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (date < QDate(1900, 3, 1))
        return double(QDate(1899, 12, 31).daysTo(date));
    return double(QDate(1899, 12, 30).daysTo(date));
}

std::optional<TypedNumber> readTypedNumber(const QString &typed, int year)
{
    const QString t = typed.trimmed();
    if (t.isEmpty() || t.size() > 64)
        return std::nullopt;
    if (const auto plain = parseNumber(t)) {
        // As typed, unless it is a percentage, which brings its format.
        QString format;
        if (t.endsWith(u'%'))
            format = t.contains(u'.') ? QStringLiteral("0.00%") : QStringLiteral("0%");
        return TypedNumber{*plain, format, typed};
    }
    bool digit = false;
    for (QChar c : t)
        digit = digit || (c >= u'0' && c <= u'9');
    if (!digit)
        return std::nullopt;
    if (auto n = readDecorated(t))
        return n;
    if (auto n = readDate(t, year))
        return n;
    if (auto n = readTime(t))
        return n;
    return readFraction(t);
}

namespace {
int g_entryYear = 0;
} // namespace

int entryYear()
{
    return g_entryYear > 0 ? g_entryYear : QDate::currentDate().year();
}

void setEntryYear(int year)
{
    g_entryYear = year;
}

QString formulaErrorMessage()
{
    return QStringLiteral("您键入的公式中包含错误。");
}

QString completeFormula(const QString &typed)
{
    if (!typed.startsWith(u'='))
        return QString();
    QString out = QStringLiteral("=");
    const qsizetype n = typed.size();
    qsizetype i = 1;
    int open = 0;
    auto nextNonSpace = [&](qsizetype at) {
        while (at < n && typed[at].isSpace())
            ++at;
        return at < n ? typed[at] : QChar();
    };
    while (i < n) {
        const QChar c = typed[i];
        if (c == u'"' || c == u'\'') {
            // Text and quoted sheet names as typed; '' and "" are the quote itself.
            const qsizetype start = i++;
            while (true) {
                if (i >= n)
                    return QString(); // no closing quote
                if (typed[i] == c) {
                    if (i + 1 < n && typed[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            out += typed.mid(start, i - start);
            continue;
        }
        if (c == u'#') {
            bool known = false;
            for (ErrorCode code : {ErrorCode::Null, ErrorCode::Div0, ErrorCode::Value, ErrorCode::Ref,
                                   ErrorCode::Name, ErrorCode::Num, ErrorCode::NA}) {
                const QString text = errorText(code);
                if (QStringView(typed).mid(i).startsWith(text, Qt::CaseInsensitive)) {
                    out += text;
                    i += text.size();
                    known = true;
                    break;
                }
            }
            if (!known)
                return QString();
            continue;
        }
        if (isWordChar(c)) {
            const qsizetype start = i;
            while (i < n && isWordChar(typed[i]))
                ++i;
            const QString word = typed.mid(start, i - start);
            const QString upper = word.toUpper();
            const QChar after = nextNonSpace(i);
            if (after == u'(')
                out += isKnownFunction(upper) ? upper : word;
            else if (i < n && typed[i] == u'!')
                out += word; // a sheet's name
            else if (parseCellRef(word) || upper == QLatin1String("TRUE") || upper == QLatin1String("FALSE"))
                out += upper;
            else if (((i < n && typed[i] == u':') || (start > 0 && typed[start - 1] == u':'))
                     && QRegularExpression(QStringLiteral("^\\$?[A-Za-z]{1,3}$")).match(word).hasMatch())
                out += upper; // a whole column, as in a:c
            else if (c.isDigit() || c == u'.')
                out += word; // a number
            else
                out += word; // a defined name, shown as typed
            continue;
        }
        if (c == u'(')
            ++open;
        else if (c == u')' && --open < 0)
            return QString();
        out += c;
        ++i;
    }
    // Closing parentheses left out at the end are added.
    while (open-- > 0)
        out += u')';
    if (!parseFormula(out.mid(1)).root)
        return QString();
    return out;
}

} // namespace velmora::formula
