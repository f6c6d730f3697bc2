// Page setup, manual page breaks and printing.
#include "PageLayout.h"
#include "Steps.h"

namespace velmora::formula::steps {

namespace {

bool flag(const QString &v, bool *out)
{
    if (v == QLatin1String("1") || v == QLatin1String("0") || v.isEmpty()) {
        *out = v == QLatin1String("1");
        return true;
    }
    return false;
}

// "a,b,…" of `count` numbers of cm between 0 and 50; empty stays empty, and
// the defaults are written as empty.
bool centimetres(const QString &v, int count, const QString &defaults, QString *out)
{
    QStringList cm;
    for (const QString &part : v.split(u',', Qt::SkipEmptyParts)) {
        const auto n = parseNumber(part.trimmed());
        if (!n || *n < 0 || *n > 50)
            return false;
        cm << QString::number(*n);
    }
    if (!cm.isEmpty() && cm.size() != count)
        return false;
    *out = cm.join(u',') == defaults ? QString() : cm.join(u',');
    return true;
}

std::optional<int> positive(const QString &v, int max)
{
    bool ok = false;
    const int n = v.toInt(&ok);
    if (!ok || n < 1 || n > max)
        return std::nullopt;
    return n;
}

// "B" or "$A:$C": columns by letters only ("A1" is no column).
std::optional<std::pair<int, int>> columnSpan(const QString &v)
{
    for (QChar c : v) {
        if (c.isDigit())
            return std::nullopt;
    }
    return parseSpan(v, true);
}

} // namespace

bool pageStep(StepContext &ctx)
{
    const QStringList &w = ctx.words;
    Worksheet &ws = ctx.sheet();
    QString *const error = ctx.error;
    PageSetup p = ws.page;
    for (int i = 1; i < w.size(); ++i) {
        const qsizetype eq = w[i].indexOf(u'=');
        const QString k = w[i].left(eq);
        const QString v = eq < 0 ? QString() : w[i].mid(eq + 1);
        bool ok = true;
        if (k == QLatin1String("orientation") && (v == QLatin1String("portrait") || v == QLatin1String("landscape"))) {
            p.orientation = v;
        } else if (k == QLatin1String("scale")) {
            const int s = v.toInt(&ok);
            if (!ok || s < 10 || s > 400) return fail(error, QStringLiteral("缩放比例应在10%到400%之间"));
            p.scale = s;
            p.fitWide = p.fitTall = 0;
        } else if (k == QLatin1String("fit")) {
            // 调整为 W 页宽 T 页高; a side of 0 is left empty (as many pages as it takes).
            if (v.isEmpty()) {
                p.fitWide = p.fitTall = 0;
                continue;
            }
            const QStringList parts = v.split(u'x');
            bool okW = false, okT = false;
            const int fw = parts.value(0).toInt(&okW);
            const int ft = parts.value(1).toInt(&okT);
            if (parts.size() != 2 || !okW || !okT || fw < 0 || ft < 0 || fw > 32767 || ft > 32767 || fw + ft == 0)
                return fail(error, QStringLiteral("调整为“%1”有误").arg(v));
            p.fitWide = fw;
            p.fitTall = ft;
        } else if (k == QLatin1String("paper") && paperSize(v)) {
            p.paper = v;
        } else if (k == QLatin1String("quality")) {
            const int q = v.toInt(&ok);
            if (!ok || (q != 600 && q != 300 && q != 150 && q != 75)) return fail(error, QStringLiteral("打印质量“%1”有误").arg(v));
            p.quality = q;
        } else if (k == QLatin1String("firstpage")) {
            if (v.isEmpty() || v == QLatin1String("auto")) {
                p.firstPage = 0;
            } else if (const auto n = positive(v, 32767)) {
                p.firstPage = *n;
            } else {
                return fail(error, QStringLiteral("起始页码“%1”有误").arg(v));
            }
        } else if (k == QLatin1String("margins")) {
            // top,bottom,left,right in cm; the default is no setting.
            if (!centimetres(v, 4, QStringLiteral("2.5,2.5,1.9,1.9"), &p.margins))
                return fail(error, QStringLiteral("页边距“%1”有误，要有上、下、左、右四个数").arg(v));
        } else if (k == QLatin1String("hfmargins")) {
            if (!centimetres(v, 2, QStringLiteral("1.3,1.3"), &p.hfMargins))
                return fail(error, QStringLiteral("页眉、页脚边距“%1”有误").arg(v));
        } else if (k == QLatin1String("center")) {
            if (!v.isEmpty() && v != QLatin1String("h") && v != QLatin1String("v") && v != QLatin1String("hv"))
                return fail(error, QStringLiteral("居中方式“%1”有误").arg(v));
            p.centerH = v.contains(u'h');
            p.centerV = v.contains(u'v');
        } else if (k == QLatin1String("header")) {
            p.header = v;
        } else if (k == QLatin1String("header-left")) {
            p.headerLeft = v;
        } else if (k == QLatin1String("header-right")) {
            p.headerRight = v;
        } else if (k == QLatin1String("footer")) {
            p.footer = v;
        } else if (k == QLatin1String("footer-left")) {
            p.footerLeft = v;
        } else if (k == QLatin1String("footer-right")) {
            p.footerRight = v;
        } else if (k == QLatin1String("printarea")) {
            if (!v.isEmpty()) {
                const auto r = parseRange(v);
                if (!r || !ws.cells.contains(r->first) || !ws.cells.contains(r->last))
                    return fail(error, QStringLiteral("打印区域“%1”有误").arg(v));
                p.printArea = rangeName(*r);
            } else {
                p.printArea.clear();
            }
        } else if (k == QLatin1String("titlerows")) {
            const auto rows = parseSpan(v, false);
            if (!v.isEmpty() && (!rows || rows->second >= ws.cells.rowCount()))
                return fail(error, QStringLiteral("顶端标题行“%1”有误").arg(v));
            p.titleRows = v.isEmpty() ? QString() : QStringLiteral("$%1:$%2").arg(rows->first + 1).arg(rows->second + 1);
        } else if (k == QLatin1String("titlecols")) {
            const auto columns = columnSpan(v);
            if (!v.isEmpty() && (!columns || columns->second >= ws.cells.columnCount()))
                return fail(error, QStringLiteral("左端标题列“%1”有误").arg(v));
            p.titleColumns = v.isEmpty() ? QString()
                                         : QStringLiteral("$%1:$%2").arg(columnName(columns->first), columnName(columns->second));
        } else if (k == QLatin1String("gridlines")) {
            ok = flag(v, &p.gridlines);
        } else if (k == QLatin1String("mono")) {
            ok = flag(v, &p.mono);
        } else if (k == QLatin1String("draft")) {
            ok = flag(v, &p.draft);
        } else if (k == QLatin1String("headings")) {
            ok = flag(v, &p.headings);
        } else if (k == QLatin1String("comments")
                   && (v.isEmpty() || v == QLatin1String("none") || v == QLatin1String("end") || v == QLatin1String("asshown"))) {
            p.comments = v == QLatin1String("none") ? QString() : v;
        } else if (k == QLatin1String("errors")
                   && (v.isEmpty() || v == QLatin1String("shown") || v == QLatin1String("blank") || v == QLatin1String("dashes")
                       || v == QLatin1String("na"))) {
            p.errors = v == QLatin1String("shown") ? QString() : v;
        } else if (k == QLatin1String("order") && (v == QLatin1String("down") || v == QLatin1String("over"))) {
            p.overThenDown = v == QLatin1String("over");
        } else {
            ok = false;
        }
        if (!ok)
            return fail(error, QStringLiteral("页面设置“%1”有误").arg(w[i]));
    }
    ws.page = p;
    return true;
}

// pagebreak/removebreak 10 (above row 10), D (left of column D), or C5: the
// breaks 插入→分页符 puts at the active cell (above its row unless it is row 1,
// left of its column unless it is column A).
bool pageBreakStep(StepContext &ctx)
{
    const bool insert = ctx.words[0] == QLatin1String("pagebreak");
    Worksheet &ws = ctx.sheet();
    if (!ctx.needs(1)) return false;
    const QString &at = ctx.words[1];
    std::optional<int> row, column;
    if (const auto span = parseSpan(at, false)) {
        row = span->first;
    } else if (const auto cols = columnSpan(at)) {
        column = cols->first;
    } else if (const auto cell = parseRange(at); cell && cell->first == cell->last) {
        if (cell->first.row > 0) row = cell->first.row;
        if (cell->first.column > 0) column = cell->first.column;
        if (!row && !column) return fail(ctx.error, QStringLiteral("A1 上不能插入分页符"));
    }
    if ((!row && !column) || (row && (*row == 0 || *row >= ws.cells.rowCount()))
        || (column && (*column == 0 || *column >= ws.cells.columnCount())))
        return ctx.badRange(1);
    if (row) {
        if (insert) ws.page.breaks.insert(*row);
        else ws.page.breaks.erase(*row);
    }
    if (column) {
        if (insert) ws.page.columnBreaks.insert(*column);
        else ws.page.columnBreaks.erase(*column);
    }
    return true;
}

// movebreak 10 15 / movebreak D F: a manual break dragged in 分页预览.
bool moveBreakStep(StepContext &ctx)
{
    if (!ctx.needs(2)) return false;
    Worksheet &ws = ctx.sheet();
    const auto fromRow = parseSpan(ctx.words[1], false), toRow = parseSpan(ctx.words[2], false);
    const auto fromColumn = columnSpan(ctx.words[1]), toColumn = columnSpan(ctx.words[2]);
    if (fromRow && toRow) {
        if (!ws.page.breaks.count(fromRow->first)) return fail(ctx.error, QStringLiteral("第%1行上没有分页符").arg(ctx.words[1]));
        if (toRow->first == 0 || toRow->first >= ws.cells.rowCount()) return ctx.badRange(2);
        ws.page.breaks.erase(fromRow->first);
        ws.page.breaks.insert(toRow->first);
    } else if (fromColumn && toColumn) {
        if (!ws.page.columnBreaks.count(fromColumn->first)) return fail(ctx.error, QStringLiteral("%1列左边没有分页符").arg(ctx.words[1]));
        if (toColumn->first == 0) return ctx.badRange(2);
        ws.page.columnBreaks.erase(fromColumn->first);
        ws.page.columnBreaks.insert(toColumn->first);
    } else {
        return ctx.badRange(1);
    }
    return true;
}

// 重置所有分页符.
bool resetBreaksStep(StepContext &ctx)
{
    ctx.sheet().page.breaks.clear();
    ctx.sheet().page.columnBreaks.clear();
    return true;
}

// print what=sheet|selection|book pages=all|2-3 copies=2 collate=1: what the
// 打印 dialog sent to the printer, kept on the active sheet.
bool printStep(StepContext &ctx)
{
    QString what = QStringLiteral("sheet"), pages = QStringLiteral("all");
    int copies = 1;
    bool collate = true;
    Worksheet &ws = ctx.sheet();
    for (int i = 1; i < ctx.words.size(); ++i) {
        const QString &word = ctx.words[i];
        const qsizetype eq = word.indexOf(u'=');
        const QString k = word.left(eq);
        const QString v = eq < 0 ? QString() : word.mid(eq + 1);
        bool ok = true;
        if (k == QLatin1String("what")) {
            ok = v == QLatin1String("sheet") || v == QLatin1String("selection") || v == QLatin1String("book");
            what = v;
        } else if (k == QLatin1String("pages")) {
            const QStringList ends = v.split(u'-');
            if (v != QLatin1String("all")) {
                const auto from = positive(ends.value(0), 32767);
                const auto to = positive(ends.value(ends.size() - 1), 32767);
                ok = ends.size() <= 2 && from && to && *from <= *to;
                if (ok) pages = QStringLiteral("%1-%2").arg(*from).arg(*to);
            } else {
                pages = v;
            }
        } else if (k == QLatin1String("copies")) {
            const auto n = positive(v, 999);
            ok = n.has_value();
            copies = n.value_or(1);
        } else if (k == QLatin1String("collate")) {
            ok = flag(v, &collate);
        } else {
            ok = false;
        }
        if (!ok)
            return fail(ctx.error, QStringLiteral("打印“%1”有误").arg(word));
    }
    QString done = QStringLiteral("what=%1").arg(what);
    if (what == QLatin1String("selection"))
        done += QStringLiteral(";range=") + rangeName(ws.selection);
    done += QStringLiteral(";pages=%1;copies=%2;collate=%3").arg(pages).arg(copies).arg(collate ? 1 : 0);
    ws.printed = done;
    return true;
}

} // namespace velmora::formula::steps
