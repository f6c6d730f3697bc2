#include "Input.h"

#include <algorithm>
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

} // namespace velmora::formula
