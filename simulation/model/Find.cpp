#include "Find.h"

#include <QRegularExpression>
#include <algorithm>

namespace velmora::formula {

namespace {

// Full-width letters, digits and signs as their half-width twins (区分全/半角 off).
QString halfWidth(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFEE0));
        else if (u == 0x3000)
            c = QChar(u' ');
    }
    return out;
}

QRegularExpression pattern(const FindOptions &o, bool whole)
{
    const QString what = o.matchWidth ? o.what : halfWidth(o.what);
    QString re;
    for (qsizetype i = 0; i < what.size(); ++i) {
        const QChar c = what[i];
        if (c == u'~' && i + 1 < what.size()) {
            re += QRegularExpression::escape(QString(what[++i]));
        } else if (c == u'*') {
            re += QStringLiteral(".*");
        } else if (c == u'?') {
            re += u'.';
        } else {
            re += QRegularExpression::escape(QString(c));
        }
    }
    if (whole)
        re = QStringLiteral("\\A(?:%1)\\z").arg(re);
    QRegularExpression::PatternOptions options = QRegularExpression::DotMatchesEverythingOption;
    if (!o.matchCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(re, options);
}

QString lookedAt(const Worksheet &ws, CellRef at, const FindOptions &o)
{
    if (o.lookIn == QLatin1String("comments")) {
        const auto it = ws.comments.find(at);
        return it == ws.comments.end() ? QString() : it->second;
    }
    if (o.lookIn == QLatin1String("values"))
        return displayValue(ws.cells.value(at), ws.format(at).numberFormat);
    return ws.cells.input(at);
}

bool formatFits(const Worksheet &ws, CellRef at, const QString &wanted)
{
    if (wanted.isEmpty())
        return true;
    // The wanted settings laid over the cell's own change nothing when it has them.
    const CellFormat own = ws.format(at);
    CellFormat laid = own;
    for (const QString &pair : wanted.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(u'=');
        if (eq <= 0 || !laid.set(pair.left(eq), pair.mid(eq + 1), nullptr))
            return false;
    }
    return laid == own;
}

// Cells worth looking at: those with an entry, a comment or (for a format search) a format.
std::vector<CellRef> candidates(const Worksheet &ws, const FindOptions &o)
{
    std::vector<CellRef> cells;
    if (o.lookIn == QLatin1String("comments")) {
        for (const auto &[at, text] : ws.comments)
            cells.push_back(at);
    } else {
        cells = ws.cells.usedCells();
        if (o.what.isEmpty() && !o.format.isEmpty()) {
            for (const auto &[at, f] : ws.formats)
                cells.push_back(at);
        }
    }
    std::sort(cells.begin(), cells.end(), [&](CellRef a, CellRef b) {
        return o.byColumns ? std::pair(a.column, a.row) < std::pair(b.column, b.row) : std::pair(a.row, a.column) < std::pair(b.row, b.column);
    });
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return cells;
}

bool lessInOrder(const FoundCell &a, const FoundCell &b, bool byColumns)
{
    if (a.sheet != b.sheet)
        return a.sheet < b.sheet;
    return byColumns ? std::pair(a.at.column, a.at.row) < std::pair(b.at.column, b.at.row)
                     : std::pair(a.at.row, a.at.column) < std::pair(b.at.row, b.at.column);
}

} // namespace

bool findMatches(const QString &text, const FindOptions &options)
{
    if (options.what.isEmpty())
        return true;
    const QString subject = options.matchWidth ? text : halfWidth(text);
    return pattern(options, options.wholeCell).match(subject).hasMatch();
}

std::vector<FoundCell> findAll(const Workbook &book, const FindOptions &options)
{
    std::vector<FoundCell> found;
    for (int i = 0; i < book.sheetCount(); ++i) {
        if (!options.workbook && i != book.active())
            continue;
        const Worksheet &ws = book.sheet(i);
        if (ws.hidden || ws.chartSheet)
            continue;
        for (CellRef at : candidates(ws, options)) {
            if (options.what.isEmpty() && options.format.isEmpty())
                continue;
            if (findMatches(lookedAt(ws, at, options), options) && formatFits(ws, at, options.format))
                found.push_back(FoundCell{i, at});
        }
    }
    return found;
}

std::optional<FoundCell> findNext(const Workbook &book, const FindOptions &options, int sheet, CellRef from)
{
    const std::vector<FoundCell> all = findAll(book, options);
    if (all.empty())
        return std::nullopt;
    const FoundCell here{sheet, from};
    for (const FoundCell &f : all) {
        if (lessInOrder(here, f, options.byColumns))
            return f;
    }
    return all.front();
}

QString replaceMatches(const QString &input, const FindOptions &options, const QString &with)
{
    if (options.wholeCell)
        return findMatches(input, options) ? with : input;
    if (options.matchWidth)
        return QString(input).replace(pattern(options, false), QString(with).replace(u'\\', QStringLiteral("\\\\")));
    // Matched in half-width letters, replaced in the entry as typed (the same length).
    const QString subject = halfWidth(input);
    QString out;
    qsizetype last = 0;
    auto it = pattern(options, false).globalMatch(subject);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.capturedLength() == 0)
            continue;
        out += input.mid(last, m.capturedStart() - last) + with;
        last = m.capturedEnd();
    }
    return out + input.mid(last);
}

} // namespace velmora::formula
