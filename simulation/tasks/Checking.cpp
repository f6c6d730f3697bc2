#include "Checking.h"

#include "Region.h"

#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <optional>

namespace velmora::formula {

namespace {

// The view, and where a chart object sits, count only when a task names them.
bool onlyWhenAsked(const QString &key)
{
    return key.startsWith(QLatin1String("view ")) || key.startsWith(QLatin1String("option "))
        || (key.startsWith(QLatin1String("chart ")) && (key.endsWith(QLatin1String(" from")) || key.endsWith(QLatin1String(" to"))));
}

} // namespace

QMap<QString, QString> diffFacts(const QMap<QString, QString> &before, const QMap<QString, QString> &after)
{
    QMap<QString, QString> out;
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (before.value(it.key()) != it.value() || !before.contains(it.key()))
            out.insert(it.key(), it.value());
    }
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (!after.contains(it.key()))
            out.insert(it.key(), QString());
    }
    return out;
}

namespace {

// An object fact's keys ("kind=rect;text=a;b;cell=B3" keeps "a;b" as the text).
std::map<QString, QString> objectKeys(const QString &fact)
{
    static const QRegularExpression split(QStringLiteral(";(?=(%1)=)").arg(drawingFactKeys().join(u'|')));
    std::map<QString, QString> out;
    for (const QString &part : fact.split(split)) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq > 0)
            out[part.left(eq)] = part.mid(eq + 1);
    }
    return out;
}

// A drawn object is placed and sized by hand: where it lies (cell, offset)
// and how big it is count only where the task names them.
bool sameObject(const QString &wanted, const QString &got)
{
    if (wanted.isEmpty() || got.isEmpty())
        return false;
    auto w = objectKeys(wanted);
    auto h = objectKeys(got);
    for (const char *placed : {"cell", "offset", "size"}) {
        const QString key = QLatin1String(placed);
        if (!w.count(key))
            h.erase(key);
    }
    return w == h;
}

} // namespace

bool matchesExpected(const Workbook &book, const QMap<QString, QString> &startFacts,
                     const QMap<QString, QString> &expected, QString *why)
{
    QMap<QString, QString> want = startFacts;
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        if (it.value().isEmpty())
            want.remove(it.key());
        else
            want.insert(it.key(), it.value());
    }
    QMap<QString, QString> have = book.facts();
    // A format under a merged area counts only where the task asks for it
    // (a fact gone from the solution's facts is only one that got covered).
    std::map<int, std::vector<Range>> wantMerges;
    for (auto it = want.begin(); it != want.end(); ++it) {
        if (it.key().startsWith(QLatin1String("merge ")) && it.value() == QLatin1String("1")) {
            const qsizetype bang = it.key().indexOf(u'!');
            if (const auto r = parseRange(it.key().mid(bang + 1)))
                wantMerges[it.key().mid(6, bang - 6).toInt()].push_back(*r);
        }
    }
    for (auto it = want.begin(); it != want.end();) {
        bool hidden = false;
        if (it.key().startsWith(QLatin1String("format ")) && expected.value(it.key()).isEmpty()) {
            const qsizetype bang = it.key().indexOf(u'!');
            const auto ref = parseCellRef(it.key().mid(bang + 1));
            for (const Range &m : wantMerges[it.key().mid(7, bang - 7).toInt()])
                hidden = hidden || (ref && m.contains(*ref) && m.first != *ref);
        }
        it = hidden ? want.erase(it) : std::next(it);
    }
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        if (!it.key().startsWith(QLatin1String("format ")) || it.value().isEmpty())
            continue;
        const qsizetype bang = it.key().indexOf(u'!');
        const int sheet = it.key().mid(7, bang - 7).toInt();
        const auto ref = parseCellRef(it.key().mid(bang + 1));
        if (ref && sheet >= 1 && sheet <= book.sheetCount() && hiddenUnderMerge(book.sheet(sheet - 1), *ref)) {
            const CellFormat format = book.sheet(sheet - 1).format(*ref);
            if (!format.isDefault())
                have.insert(it.key(), format.toText());
        }
    }
    // What the window shows counts only where the task asks about it: a
    // candidate may click about, zoom or hide a bar on the way.
    auto dropView = [&expected](QMap<QString, QString> &m) {
        for (auto it = m.begin(); it != m.end();)
            it = onlyWhenAsked(it.key()) && !expected.contains(it.key()) ? m.erase(it) : std::next(it);
    };
    dropView(want);
    dropView(have);
    // The expected workbook's values, to compare formulas by what they give:
    // its sheets and names as the facts have them, so that formulas reaching
    // other sheets or names give what they would in the answer.
    std::optional<Workbook> wanted;
    auto wantValue = [&](int sheet, CellRef ref) {
        if (!wanted) {
            wanted.emplace();
            Workbook &w = *wanted;
            const int count = want.value(QStringLiteral("sheets")).toInt();
            while (w.sheetCount() < count)
                w.run(QStringLiteral("insertsheet %1 %2").arg(quoteWord(QStringLiteral("_%1").arg(w.sheetCount())))
                          .arg(w.sheetCount() + 1), nullptr);
            for (int i = 1; i <= w.sheetCount(); ++i) {
                const QString name = want.value(QStringLiteral("sheet %1 name").arg(i));
                if (!name.isEmpty() && name.compare(w.sheet(i - 1).name, Qt::CaseInsensitive) != 0)
                    w.sheet(i - 1).name = name;
            }
            for (auto f = want.begin(); f != want.end(); ++f) {
                if (f.key().startsWith(QLatin1String("cell "))) {
                    const qsizetype bang = f.key().indexOf(u'!');
                    const int i = f.key().mid(5, bang - 5).toInt();
                    const auto r = parseCellRef(f.key().mid(bang + 1));
                    if (r && i >= 1 && i <= w.sheetCount())
                        w.sheet(i - 1).cells.setInput(*r, f.value());
                } else if (f.key().startsWith(QLatin1String("name "))) {
                    const qsizetype bang = f.value().indexOf(u'!');
                    const int i = f.value().left(bang).toInt();
                    if (i >= 1 && i <= w.sheetCount())
                        w.run(QStringLiteral("name %1 %2!%3").arg(f.key().mid(5), quoteWord(QStringLiteral("'%1'").arg(w.sheet(i - 1).name)),
                                                                  f.value().mid(bang + 1)), nullptr);
                }
            }
        }
        if (sheet < 1 || sheet > wanted->sheetCount())
            return Value::error(ErrorCode::Ref);
        return wanted->sheet(sheet - 1).cells.value(ref);
    };
    auto differs = [why](const QString &key, const QString &wanted, const QString &got) {
        if (why)
            *why = QStringLiteral("%1：应为“%2”，实为“%3”").arg(key, wanted, got);
        return false;
    };
    QSet<QString> keys;
    for (auto it = want.begin(); it != want.end(); ++it)
        keys.insert(it.key());
    for (auto it = have.begin(); it != have.end(); ++it)
        keys.insert(it.key());
    QStringList sorted(keys.begin(), keys.end());
    sorted.sort();
    for (const QString &key : sorted) {
        const QString w = want.value(key);
        const QString h = have.value(key);
        if (w == h)
            continue;
        if (key.startsWith(QLatin1String("cell "))) {
            const qsizetype bang = key.indexOf(u'!');
            const int sheet = key.mid(5, bang - 5).toInt();
            const auto ref = parseCellRef(key.mid(bang + 1));
            if (!ref || sheet < 1 || sheet > book.sheetCount())
                return differs(key, w, h);
            const Sheet &cells = book.sheet(sheet - 1).cells;
            const bool wantFormula = w.startsWith(u'=');
            if (wantFormula != cells.isFormula(*ref))
                return differs(key, w, h);
            const Value expect = wantValue(sheet, *ref);
            const Value got = cells.value(*ref);
            const bool same = expect.isNumber() && got.isNumber() ? std::abs(expect.toDouble() - got.toDouble()) <= 1e-9
                                                                 : expect == got;
            if (!same)
                return differs(key, w, h);
            continue;
        }
        if (key.startsWith(QLatin1String("object ")) && sameObject(w, h))
            continue;
        return differs(key, w, h);
    }
    return true;
}

} // namespace velmora::formula
