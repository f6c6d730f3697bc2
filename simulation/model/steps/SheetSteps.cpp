// Steps on sheets: insert, delete, rename, move or copy, tab colour, hide, activate.
#include "Steps.h"

#include <QRegularExpression>
#include <algorithm>

namespace velmora::formula::steps {

namespace {

// A formula's "OLD!A1" and "'OLD'!A1" written with the sheet's new name.
QString renameSheetIn(const QString &formula, const QString &oldName, const QString &newName)
{
    static const QRegularExpression plain(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_.]*$"));
    const QString written = plain.match(newName).hasMatch()
                                ? newName
                                : QLatin1Char('\'') + QString(newName).replace(QLatin1String("'"), QLatin1String("''")) + QLatin1Char('\'');
    QString out;
    qsizetype i = 0;
    while (i < formula.size()) {
        const QChar c = formula[i];
        if (c == u'"') {
            const qsizetype end = formula.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? formula.size() : end + 1;
            out += formula.mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == u'\'') {
            QString name;
            qsizetype j = i + 1;
            while (j < formula.size()) {
                if (formula[j] == u'\'') {
                    if (j + 1 < formula.size() && formula[j + 1] == u'\'') {
                        name += u'\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                name += formula[j++];
            }
            const bool renamed = j + 1 < formula.size() && formula[j + 1] == u'!' && name.compare(oldName, Qt::CaseInsensitive) == 0;
            out += renamed ? written : formula.mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        if (c.isLetter() || c == u'_') {
            qsizetype j = i;
            while (j < formula.size() && (formula[j].isLetterOrNumber() || formula[j] == u'_' || formula[j] == u'.' || formula[j] == u'$'))
                ++j;
            const QString word = formula.mid(i, j - i);
            const bool renamed = j < formula.size() && formula[j] == u'!' && word.compare(oldName, Qt::CaseInsensitive) == 0;
            out += renamed ? written : word;
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace

bool insertSheetStep(StepContext &ctx)
{
    const QStringList &w = ctx.words;
    QString *const error = ctx.error;
    // insertsheet NAME [POSITION]: before the active sheet unless placed.
    if (!ctx.needs(1) || !ctx.validName(w[1], -1)) return false;
    int at = ctx.active();
    if (w.size() > 2) {
        at = w[2].toInt() - 1;
        if (at < 0 || at > ctx.book.sheetCount()) return fail(error, QStringLiteral("位置“%1”有误").arg(w[2]));
    }
    Worksheet sheet;
    sheet.name = w[1];
    ctx.sheets().insert(ctx.sheets().begin() + at, sheet);
    ctx.active() = at;
    return true;
}

bool deleteSheetStep(StepContext &ctx)
{
    QString *const error = ctx.error;
    const int i = ctx.sheetArg(1);
    if (i < 0) return ctx.noSheet(1);
    int visible = 0;
    for (const Worksheet &s : ctx.sheets())
        visible += s.hidden ? 0 : 1;
    if (visible <= 1 && !ctx.sheets()[size_t(i)].hidden)
        return fail(error, QStringLiteral("工作簿中至少要有一张可见的工作表"));
    // Names on a deleted sheet go with it.
    for (auto it = ctx.names().begin(); it != ctx.names().end();)
        it = it->second.sheet == ctx.sheets()[size_t(i)].name ? ctx.names().erase(it) : std::next(it);
    // A chart sheet drawn from it stays, with no data: it must not take up a
    // later sheet that happens to get the same name.
    for (Worksheet &other : ctx.sheets()) {
        for (Chart &chart : other.charts) {
            if (!chart.source.isEmpty() && chart.source == ctx.sheets()[size_t(i)].name) {
                chart.source.clear();
                chart.range.clear();
            }
        }
    }
    // Formulas on the other sheets that name it become #REF!.
    const QString gone = ctx.sheets()[size_t(i)].name;
    for (Worksheet &other : ctx.sheets()) {
        if (&other == &ctx.sheets()[size_t(i)])
            continue;
        for (CellRef r : other.cells.usedCells()) {
            if (!other.cells.isFormula(r))
                continue;
            const QString input = other.cells.input(r);
            const QString rewritten = dropSheetReferences(input, gone);
            if (rewritten != input)
                other.cells.setInput(r, rewritten);
        }
    }
    ctx.sheets().erase(ctx.sheets().begin() + i);
    ctx.active() = std::min(ctx.active(), ctx.book.sheetCount() - 1);
    while (ctx.sheets()[size_t(ctx.active())].hidden)
        ctx.active() = (ctx.active() + 1) % ctx.book.sheetCount();
    return true;
}

bool renameSheetStep(StepContext &ctx)
{
    const QStringList &w = ctx.words;
    const int i = ctx.sheetArg(1);
    if (i < 0) return ctx.noSheet(1);
    if (!ctx.needs(2) || !ctx.validName(w[2], i)) return false;
    const QString old = ctx.sheets()[size_t(i)].name;
    ctx.sheets()[size_t(i)].name = w[2];
    // Formulas and names that reach this sheet follow it to its new name.
    for (Worksheet &other : ctx.sheets()) {
        for (CellRef r : other.cells.usedCells()) {
            if (other.cells.isFormula(r))
                other.cells.setInput(r, renameSheetIn(other.cells.input(r), old, w[2]));
        }
    }
    for (auto &[name, defined] : ctx.names()) {
        if (defined.sheet == old)
            defined.sheet = w[2];
    }
    for (Worksheet &other : ctx.sheets()) {
        for (Chart &chart : other.charts) {
            if (chart.source == old)
                chart.source = w[2];
        }
        for (PivotTable &pivot : other.pivots) {
            if (pivot.source == old)
                pivot.source = w[2];
        }
    }
    return true;
}

bool moveSheetStep(StepContext &ctx)
{
    const QString &verb = ctx.words[0];
    const QStringList &w = ctx.words;
    QString *const error = ctx.error;
    // movesheet NAME POSITION / copysheet NAME NEWNAME POSITION (1-based, before that sheet)
    const int i = ctx.sheetArg(1);
    if (i < 0) return ctx.noSheet(1);
    // A hidden sheet is not offered for moving or copying (and would end up active).
    if (ctx.sheets()[size_t(i)].hidden) return fail(error, QStringLiteral("工作表“%1”已隐藏").arg(w[1]));
    const bool copy = verb == QLatin1String("copysheet");
    if (!ctx.needs(copy ? 3 : 2)) return false;
    const int pos = w[copy ? 3 : 2].toInt() - 1;
    if (pos < 0 || pos > ctx.book.sheetCount() - (copy ? 0 : 1))
        return fail(error, QStringLiteral("位置“%1”有误").arg(w[copy ? 3 : 2]));
    Worksheet sheet = ctx.sheets()[size_t(i)];
    if (copy) {
        if (!ctx.validName(w[2], -1)) return false;
        sheet.name = w[2];
    } else {
        ctx.sheets().erase(ctx.sheets().begin() + i);
    }
    ctx.sheets().insert(ctx.sheets().begin() + pos, sheet);
    ctx.active() = pos;
    return true;
}

bool tabColorStep(StepContext &ctx)
{
    const QStringList &w = ctx.words;
    QString *const error = ctx.error;
    const int i = ctx.sheetArg(1);
    if (i < 0) return ctx.noSheet(1);
    if (!ctx.needs(2)) return false;
    const QString v = w[2] == QLatin1String("none") ? QString() : w[2].toLower();
    if (!v.isEmpty() && !isColour(v)) return fail(error, QStringLiteral("颜色“%1”应写成#rrggbb").arg(w[2]));
    ctx.sheets()[size_t(i)].tabColor = v;
    return true;
}

bool hideSheetStep(StepContext &ctx)
{
    const QString &verb = ctx.words[0];
    QString *const error = ctx.error;
    const int i = ctx.sheetArg(1);
    if (i < 0) return ctx.noSheet(1);
    if (verb == QLatin1String("hidesheet")) {
        int visible = 0;
        for (const Worksheet &s : ctx.sheets())
            visible += s.hidden ? 0 : 1;
        if (visible <= 1 && !ctx.sheets()[size_t(i)].hidden)
            return fail(error, QStringLiteral("工作簿中至少要有一张可见的工作表"));
        ctx.sheets()[size_t(i)].hidden = true;
        if (ctx.active() == i) {
            while (ctx.sheets()[size_t(ctx.active())].hidden)
                ctx.active() = (ctx.active() + 1) % ctx.book.sheetCount();
        }
    } else {
        ctx.sheets()[size_t(i)].hidden = false;
    }
    return true;
}

bool activateStep(StepContext &ctx)
{
    const QStringList &w = ctx.words;
    QString *const error = ctx.error;
    const int i = ctx.sheetArg(1);
    if (i < 0) return ctx.noSheet(1);
    if (ctx.sheets()[size_t(i)].hidden) return fail(error, QStringLiteral("工作表“%1”已隐藏").arg(w[1]));
    ctx.active() = i;
    return true;
}

} // namespace velmora::formula::steps
