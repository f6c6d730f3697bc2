#include "TextColumns.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>

namespace velmora::formula {

namespace {

const std::pair<const char *, QChar> kSeparators[] = {{"tab", u'\t'}, {"semicolon", u';'}, {"comma", u','}, {"space", u' '}};

bool isDateOrder(const QString &f)
{
    static const QStringList orders{QStringLiteral("ymd"), QStringLiteral("mdy"), QStringLiteral("dmy"),
                                    QStringLiteral("ydm"), QStringLiteral("myd"), QStringLiteral("dym")};
    return orders.contains(f);
}

} // namespace

bool TextSplit::set(const QString &key, const QString &value, QString *error)
{
    auto bad = [&] {
        if (error)
            *error = QStringLiteral("分列的设置“%1=%2”有误").arg(key, value);
        return false;
    };
    if (key == QLatin1String("type")) {
        if (value != QLatin1String("delimited") && value != QLatin1String("fixed"))
            return bad();
        fixed = value == QLatin1String("fixed");
    } else if (key == QLatin1String("sep")) {
        QString own;
        for (const QString &name : value.split(u',', Qt::SkipEmptyParts)) {
            const auto *found = std::find_if(std::begin(kSeparators), std::end(kSeparators),
                                             [&](const auto &s) { return name == QLatin1String(s.first); });
            if (found == std::end(kSeparators))
                return bad();
            own += found->second;
        }
        // 其他 stays as it was.
        for (const QChar c : std::as_const(separators)) {
            if (std::none_of(std::begin(kSeparators), std::end(kSeparators), [&](const auto &s) { return s.second == c; }))
                own += c;
        }
        separators = own;
    } else if (key == QLatin1String("other")) {
        if (value.size() > 1)
            return bad();
        separators.remove(QRegularExpression(QStringLiteral("[^\\t;, ]")));
        separators += value;
    } else if (key == QLatin1String("merge")) {
        merge = value == QLatin1String("1");
    } else if (key == QLatin1String("quote")) {
        if (value == QLatin1String("none")) quote = QChar();
        else if (value == QLatin1String("\"") || value == QLatin1String("'")) quote = value.at(0);
        else return bad();
    } else if (key == QLatin1String("breaks")) {
        breaks.clear();
        for (const QString &b : value.split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int at = b.toInt(&ok);
            if (!ok || at <= 0 || at > 32767 || (!breaks.empty() && at <= breaks.back()))
                return bad();
            breaks.push_back(at);
        }
    } else if (key == QLatin1String("formats")) {
        formats = value.split(u',');
        for (const QString &f : std::as_const(formats)) {
            if (f != QLatin1String("general") && f != QLatin1String("text") && f != QLatin1String("skip") && !isDateOrder(f))
                return bad();
        }
    } else {
        if (error)
            *error = QStringLiteral("未知的分列设置“%1”").arg(key);
        return false;
    }
    return true;
}

QStringList TextSplit::words() const
{
    QStringList w;
    w << QStringLiteral("type=%1").arg(fixed ? QStringLiteral("fixed") : QStringLiteral("delimited"));
    if (fixed) {
        QStringList b;
        for (const int at : breaks)
            b << QString::number(at);
        if (!b.isEmpty())
            w << QStringLiteral("breaks=") + b.join(u',');
    } else {
        QStringList names;
        for (const auto &[name, c] : kSeparators) {
            if (separators.contains(c))
                names << QLatin1String(name);
        }
        QString other;
        for (const QChar c : separators) {
            if (std::none_of(std::begin(kSeparators), std::end(kSeparators), [&](const auto &s) { return s.second == c; }))
                other = c;
        }
        if (names != QStringList{QStringLiteral("tab")})
            w << QStringLiteral("sep=") + names.join(u',');
        if (!other.isEmpty())
            w << QStringLiteral("other=") + other;
        if (merge)
            w << QStringLiteral("merge=1");
        if (quote != u'"')
            w << QStringLiteral("quote=") + (quote.isNull() ? QStringLiteral("none") : QString(quote));
    }
    QStringList f = formats;
    while (!f.isEmpty() && f.last() == QLatin1String("general"))
        f.removeLast();
    if (!f.isEmpty())
        w << QStringLiteral("formats=") + f.join(u',');
    return w;
}

QStringList splitLine(const QString &line, const TextSplit &split)
{
    QStringList fields;
    if (split.fixed) {
        int from = 0;
        for (const int at : split.breaks) {
            fields << line.mid(from, std::max(0, at - from));
            from = std::max(from, at);
        }
        fields << line.mid(from);
        // Fixed widths keep the spaces that pad the columns only inside the text.
        for (QString &f : fields)
            f = f.trimmed();
        return fields;
    }
    QString field;
    bool quoted = false;   // inside the text qualifier
    bool lastWasSep = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (!split.quote.isNull() && c == split.quote) {
            if (quoted && i + 1 < line.size() && line.at(i + 1) == split.quote) {
                field += c; // a doubled qualifier inside stands for itself
                ++i;
            } else if (quoted) {
                quoted = false;
            } else if (field.isEmpty()) {
                quoted = true;
            } else {
                field += c;
            }
            lastWasSep = false;
            continue;
        }
        if (!quoted && split.separators.contains(c)) {
            if (!(split.merge && lastWasSep))
                fields << field;
            field.clear();
            lastWasSep = true;
            continue;
        }
        field += c;
        lastWasSep = false;
    }
    if (!(split.merge && lastWasSep && field.isEmpty()) || fields.isEmpty())
        fields << field;
    return fields;
}

QString columnEntry(const QString &field, const QString &format)
{
    if (field.isEmpty())
        return field;
    if (format == QLatin1String("text"))
        return field.startsWith(u'=') || field.front().isDigit() || field.front() == u'-' || field.front() == u'+'
                       || field.front() == u'.' || field.front() == u'\''
                   ? QLatin1Char('\'') + field
                   : field;
    if (isDateOrder(format)) {
        static const QRegularExpression parts(QStringLiteral("^(\\d{1,4})[-/.年](\\d{1,4})[-/.月](\\d{1,4})日?$"));
        const auto m = parts.match(field.trimmed());
        if (!m.hasMatch())
            return field;
        int y = 0, mo = 0, d = 0;
        for (int i = 0; i < 3; ++i) {
            const int n = m.captured(i + 1).toInt();
            const QChar which = format.at(i);
            if (which == u'y') y = n;
            else if (which == u'm') mo = n;
            else d = n;
        }
        if (y < 100)
            y += y < 30 ? 2000 : 1900; // two-digit years as the sheet reads them
        const QDate date(y, mo, d);
        if (!date.isValid())
            return field;
        return QStringLiteral("%1-%2-%3").arg(y).arg(mo).arg(d);
    }
    // 常规: as if typed; a leading '=' would make a formula of data.
    return field.startsWith(u'=') ? QLatin1Char('\'') + field : field;
}

QString cellText(const Value &value)
{
    return value.isNumber() ? formatNumber(value.toDouble()) : value.display();
}

std::vector<QStringList> splitLines(const QStringList &lines, const TextSplit &split)
{
    std::vector<QStringList> rows;
    for (const QString &line : lines) {
        const QStringList fields = splitLine(line, split);
        QStringList row;
        for (qsizetype c = 0; c < fields.size(); ++c) {
            const QString format = c < split.formats.size() ? split.formats.at(c) : QStringLiteral("general");
            if (format != QLatin1String("skip"))
                row << columnEntry(fields.at(c), format);
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<int> proposedBreaks(const QStringList &lines)
{
    qsizetype width = 0;
    for (const QString &l : lines)
        width = std::max(width, l.size());
    std::vector<int> breaks;
    bool previousBlank = false;
    for (qsizetype at = 0; at < width; ++at) {
        bool blank = true;
        bool any = false;
        for (const QString &l : lines) {
            if (at < l.size()) {
                any = true;
                if (l.at(at) != u' ')
                    blank = false;
            }
        }
        blank = blank && any;
        if (previousBlank && !blank && at > 0)
            breaks.push_back(int(at));
        previousBlank = blank;
    }
    return breaks;
}

} // namespace velmora::formula
