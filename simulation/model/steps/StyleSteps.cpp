// 格式→样式, and the fitting sizes of 格式→行/列: 最适合的行高, 最适合的列宽, 标准列宽.
#include "Steps.h"

#include <cmath>

namespace velmora::formula::steps {

namespace {

struct BuiltInStyle {
    const char *name;
    const char *numberFormat; // the only part of a cell these styles set
};

// As a Chinese installation names them; 常规 is a cell's own default.
const BuiltInStyle kBuiltIn[] = {
    {"常规", ""},
    {"货币", "_ \"¥\"* #,##0.00_ ;_ \"¥\"* -#,##0.00_ ;_ \"¥\"* \"-\"??_ ;_ @_ "},
    {"货币[0]", "_ \"¥\"* #,##0_ ;_ \"¥\"* -#,##0_ ;_ \"¥\"* \"-\"_ ;_ @_ "},
    {"百分比", "0%"},
    {"千位分隔", "_ * #,##0.00_ ;_ * -#,##0.00_ ;_ * \"-\"??_ ;_ @_ "},
    {"千位分隔[0]", "_ * #,##0_ ;_ * -#,##0_ ;_ * \"-\"_ ;_ @_ "},
};

const BuiltInStyle *builtIn(const QString &name)
{
    for (const BuiltInStyle &s : kBuiltIn) {
        if (name == QString::fromUtf8(s.name))
            return &s;
    }
    return nullptr;
}

// What a cell takes on from style `name` (with the style's name in it).
std::optional<CellFormat> styleFormat(StepContext &ctx, const QString &name, const CellFormat &own)
{
    const auto &styles = ctx.extras().styles;
    const auto defined = styles.find(name);
    if (defined != styles.end()) {
        CellFormat f = defined->second;
        f.style = name;
        return f;
    }
    const BuiltInStyle *b = builtIn(name);
    if (!b)
        return std::nullopt;
    if (name == QLatin1String("常规"))
        return CellFormat{};
    // The number styles change the number format alone.
    CellFormat f = own;
    f.numberFormat = QString::fromUtf8(b->numberFormat);
    f.style = name;
    return f;
}

void setFormat(Worksheet &ws, CellRef at, const CellFormat &format)
{
    if (format.isDefault())
        ws.formats.erase(at);
    else
        ws.formats[at] = format;
}

bool underMerge(const Worksheet &ws, CellRef at)
{
    for (const Range &m : ws.merges) {
        if (m.contains(at))
            return true;
    }
    return false;
}

// A shown text's width in the sheet's characters: a Chinese (full-width) character counts two.
double textUnits(const QString &text)
{
    double units = 0;
    for (const QChar c : text)
        units += c.unicode() >= 0x2E80 ? 2 : 1;
    return units;
}

} // namespace

QStringList styleNames(const Workbook &book)
{
    QStringList names;
    for (const BuiltInStyle &s : kBuiltIn)
        names << QString::fromUtf8(s.name);
    for (const auto &[name, format] : book.extras().styles) {
        if (!names.contains(name))
            names << name;
    }
    return names;
}

CellFormat styleOf(const Workbook &book, const QString &name)
{
    const auto defined = book.extras().styles.find(name);
    if (defined != book.extras().styles.end())
        return defined->second;
    CellFormat f;
    if (const BuiltInStyle *b = builtIn(name))
        f.numberFormat = QString::fromUtf8(b->numberFormat);
    return f;
}

bool styleStep(StepContext &ctx)
{
    // style R NAME: 格式→样式 applied to the range.
    if (!ctx.needs(2)) return false;
    const auto r = ctx.range(1);
    if (!r) return ctx.badRange(1);
    Worksheet &ws = ctx.sheet();
    for (int row = r->first.row; row <= r->last.row; ++row) {
        for (int col = r->first.column; col <= r->last.column; ++col) {
            const auto f = styleFormat(ctx, ctx.words[2], ws.format(CellRef{row, col}));
            if (!f)
                return fail(ctx.error, QStringLiteral("没有“%1”样式").arg(ctx.words[2]));
            setFormat(ws, CellRef{row, col}, *f);
        }
    }
    return true;
}

bool defineStyleStep(StepContext &ctx)
{
    // definestyle NAME key=value …: 样式's 添加 (按例) or 修改; cells of that style follow it.
    if (!ctx.needs(1)) return false;
    const QString &name = ctx.words[1];
    if (name.trimmed().isEmpty() || name.size() > 255)
        return fail(ctx.error, QStringLiteral("样式名无效"));
    if (name == QLatin1String("常规") && ctx.words.size() > 2)
        return fail(ctx.error, QStringLiteral("不能修改“常规”样式"));
    CellFormat f;
    for (int i = 2; i < ctx.words.size(); ++i) {
        const qsizetype eq = ctx.words[i].indexOf(u'=');
        if (eq <= 0 || ctx.words[i].left(eq) == QLatin1String("style"))
            return fail(ctx.error, QStringLiteral("“%1”应写作 名称=值").arg(ctx.words[i]));
        if (!f.set(ctx.words[i].left(eq), ctx.words[i].mid(eq + 1), ctx.error))
            return false;
    }
    ctx.extras().styles[name] = f;
    for (Worksheet &ws : ctx.sheets()) {
        for (auto &[at, format] : ws.formats) {
            if (format.style == name) {
                format = f;
                format.style = name;
            }
        }
    }
    return true;
}

bool deleteStyleStep(StepContext &ctx)
{
    // deletestyle NAME: 样式's 删除; its cells go back to 常规.
    if (!ctx.needs(1)) return false;
    const QString &name = ctx.words[1];
    if (!ctx.extras().styles.erase(name)) {
        if (builtIn(name))
            return fail(ctx.error, QStringLiteral("不能删除内置样式“%1”").arg(name));
        return fail(ctx.error, QStringLiteral("没有“%1”样式").arg(name));
    }
    for (Worksheet &ws : ctx.sheets()) {
        for (auto it = ws.formats.begin(); it != ws.formats.end();)
            it = it->second.style == name ? ws.formats.erase(it) : std::next(it);
    }
    return true;
}

bool autoFitStep(StepContext &ctx)
{
    // autofitcols B:D / autofitrows 2:5: 最适合的列宽 (the widest shown entry; an
    // empty column keeps its width) and 最适合的行高 (the largest font of the row).
    if (!ctx.needs(1)) return false;
    const bool columns = ctx.words[0] == QLatin1String("autofitcols");
    const auto span = parseSpan(ctx.words[1], columns);
    if (!span) return ctx.badRange(1);
    Worksheet &ws = ctx.sheet();
    std::map<int, double> widest;
    std::map<int, int> largest;
    for (CellRef at : ws.cells.usedCells()) {
        const int line = columns ? at.column : at.row;
        if (line < span->first || line > span->second || underMerge(ws, at))
            continue;
        const CellFormat f = ws.format(at);
        const int size = f.size > 0 ? f.size : 12;
        const QString shown = displayValue(ws.cells.value(at), f.numberFormat);
        widest[line] = std::max(widest[line], textUnits(shown) * size / 12.0);
        largest[line] = std::max(largest[line], size);
    }
    for (int line = span->first; line <= span->second; ++line) {
        if (columns) {
            const auto w = widest.find(line);
            if (w != widest.end() && w->second > 0)
                ws.columnWidths[line] = std::max(1, int(std::ceil(w->second)));
        } else {
            const auto l = largest.find(line);
            if (l == largest.end() || l->second <= 12)
                ws.rowHeights.erase(line);
            else
                ws.rowHeights[line] = int(std::ceil(l->second * 1.25));
        }
    }
    return true;
}

bool standardWidthStep(StepContext &ctx)
{
    // stdwidth N: 标准列宽, the width of every column not set on its own.
    if (!ctx.needs(1)) return false;
    bool ok = false;
    const int width = ctx.words[1].toInt(&ok);
    if (!ok || width < 0 || width > 255)
        return fail(ctx.error, QStringLiteral("列宽必须介于 0 和 255 之间"));
    ctx.sheet().standardWidth = width;
    return true;
}

} // namespace velmora::formula::steps
