#include "PageLayout.h"
#include "Steps.h"

#include <algorithm>
#include <cmath>

namespace velmora::formula {

namespace {

constexpr double kPixelsPerCm = 96.0 / 2.54;
constexpr int kDefaultRowPixels = 19;
constexpr int kDefaultColumnPixels = 72;
// Printed 行号列标: the row numbers' column and the letters' row.
constexpr int kHeadingWidth = 32;
constexpr int kHeadingHeight = 19;

// Where each band of rows (or columns) starts, given each one's size, the
// room on a page, the room the repeated titles take on pages that start
// after them, and the manual breaks (ignored when the pages are fitted).
std::vector<int> bands(int first, int last, const std::vector<int> &sizes, double room, double titleRoom, int titleLast,
                       const std::set<int> &breaks)
{
    std::vector<int> starts;
    int start = first;
    while (start <= last) {
        starts.push_back(start);
        const double avail = room - (start > titleLast && titleLast >= 0 ? titleRoom : 0.0);
        double used = 0;
        int i = start;
        for (; i <= last; ++i) {
            if (i > start && breaks.count(i))
                break;
            const int size = sizes[size_t(i - first)];
            if (used + size > avail && used > 0)
                break;
            used += size;
        }
        start = std::max(i, start + 1);
    }
    return starts;
}

struct Axis {
    int first = 0, last = -1;
    std::vector<int> sizes;
    double titleSize = 0;
    int titleLast = -1;
};

int titleSpan(const QString &text, bool columns, int *first)
{
    if (text.isEmpty())
        return -1;
    const auto span = steps::parseSpan(text, columns);
    if (!span)
        return -1;
    *first = span->first;
    return span->second;
}

} // namespace

const std::vector<PaperSize> &paperSizes()
{
    static const std::vector<PaperSize> sizes{
        {QStringLiteral("A4"), 21.0, 29.7},       {QStringLiteral("A3"), 29.7, 42.0},
        {QStringLiteral("B5"), 18.2, 25.7},       {QStringLiteral("Letter"), 21.59, 27.94},
        {QStringLiteral("A5"), 14.8, 21.0},       {QStringLiteral("B4"), 25.7, 36.4},
        {QStringLiteral("Legal"), 21.59, 35.56},  {QStringLiteral("16开"), 18.4, 26.0},
        {QStringLiteral("32开"), 13.0, 18.4},     {QStringLiteral("大32开"), 14.0, 20.3},
    };
    return sizes;
}

std::optional<PaperSize> paperSize(const QString &name)
{
    for (const PaperSize &p : paperSizes()) {
        if (p.name == name)
            return p;
    }
    return std::nullopt;
}

PageMargins pageMargins(const PageSetup &page)
{
    PageMargins m;
    const QStringList four = page.margins.split(u',', Qt::SkipEmptyParts);
    if (four.size() == 4) {
        m.top = four[0].toDouble();
        m.bottom = four[1].toDouble();
        m.left = four[2].toDouble();
        m.right = four[3].toDouble();
    }
    const QStringList two = page.hfMargins.split(u',', Qt::SkipEmptyParts);
    if (two.size() == 2) {
        m.header = two[0].toDouble();
        m.footer = two[1].toDouble();
    }
    return m;
}

int printRowPixels(const Worksheet &ws, int row)
{
    if (ws.hiddenRows.count(row))
        return 0;
    const auto it = ws.rowHeights.find(row);
    return it == ws.rowHeights.end() ? kDefaultRowPixels : std::max(2, it->second * 4 / 3);
}

int printColumnPixels(const Worksheet &ws, int column)
{
    if (ws.hiddenColumns.count(column))
        return 0;
    const auto it = ws.columnWidths.find(column);
    return it == ws.columnWidths.end() ? kDefaultColumnPixels : std::max(2, it->second * 7 + 5);
}

int PageLayout::rowBandEnd(int band) const
{
    return size_t(band + 1) < rowStarts.size() ? rowStarts[size_t(band + 1)] - 1 : area.last.row;
}

int PageLayout::columnBandEnd(int band) const
{
    return size_t(band + 1) < columnStarts.size() ? columnStarts[size_t(band + 1)] - 1 : area.last.column;
}

int PageLayout::pageOf(CellRef cell) const
{
    for (size_t i = 0; i < pages.size(); ++i) {
        const Range &r = pages[i].cells;
        if (cell.row >= r.first.row && cell.row <= r.last.row && cell.column >= r.first.column && cell.column <= r.last.column)
            return int(i);
    }
    return -1;
}

PageLayout layoutPages(const Worksheet &ws)
{
    const PageSetup &page = ws.page;
    PageLayout out;
    const PaperSize paper = paperSize(page.paper).value_or(paperSizes().front());
    const bool landscape = page.orientation == QLatin1String("landscape");
    out.paperWidth = landscape ? paper.height : paper.width;
    out.paperHeight = landscape ? paper.width : paper.height;
    out.margins = pageMargins(page);

    // What prints: the print area, else every cell holding something and every merge.
    if (const auto r = parseRange(page.printArea)) {
        out.area = *r;
        out.empty = false;
    } else {
        Range used{CellRef{kMaxRows, kMaxColumns}, CellRef{-1, -1}};
        auto take = [&](CellRef c) {
            used.first.row = std::min(used.first.row, c.row);
            used.first.column = std::min(used.first.column, c.column);
            used.last.row = std::max(used.last.row, c.row);
            used.last.column = std::max(used.last.column, c.column);
        };
        for (CellRef c : ws.cells.usedCells())
            take(c);
        for (const Range &m : ws.merges) {
            take(m.first);
            take(m.last);
        }
        if (used.last.row < 0)
            return out;
        // Printing starts at A1, as the used part of a sheet does.
        out.area = Range{CellRef{0, 0}, used.last};
        out.empty = false;
    }

    const bool filtered = !ws.filterRange.isEmpty() || !ws.advancedList.isEmpty();
    Axis rows, columns;
    rows.first = out.area.first.row;
    rows.last = out.area.last.row;
    columns.first = out.area.first.column;
    columns.last = out.area.last.column;
    rows.sizes.reserve(size_t(rows.last - rows.first + 1));
    for (int r = rows.first; r <= rows.last; ++r)
        rows.sizes.push_back(filtered && ws.filteredOut(r) ? 0 : printRowPixels(ws, r));
    for (int c = columns.first; c <= columns.last; ++c)
        columns.sizes.push_back(printColumnPixels(ws, c));

    rows.titleLast = titleSpan(page.titleRows, false, &out.titleFirstRow);
    if (rows.titleLast >= 0) {
        out.titleLastRow = rows.titleLast;
        for (int r = out.titleFirstRow; r <= out.titleLastRow; ++r)
            rows.titleSize += printRowPixels(ws, r);
    } else {
        out.titleFirstRow = -1;
    }
    columns.titleLast = titleSpan(page.titleColumns, true, &out.titleFirstColumn);
    if (columns.titleLast >= 0) {
        out.titleLastColumn = columns.titleLast;
        for (int c = out.titleFirstColumn; c <= out.titleLastColumn; ++c)
            columns.titleSize += printColumnPixels(ws, c);
    } else {
        out.titleFirstColumn = -1;
    }

    const double width = std::max(0.5, out.paperWidth - out.margins.left - out.margins.right) * kPixelsPerCm;
    const double height = std::max(0.5, out.paperHeight - out.margins.top - out.margins.bottom) * kPixelsPerCm;
    const std::set<int> none;
    auto layAt = [&](int percent, std::vector<int> &rowStarts, std::vector<int> &columnStarts) {
        const double s = percent / 100.0;
        const double w = width / s - (page.headings ? kHeadingWidth : 0);
        const double h = height / s - (page.headings ? kHeadingHeight : 0);
        rowStarts = bands(rows.first, rows.last, rows.sizes, h, rows.titleSize, rows.titleLast,
                          page.fits() ? none : page.breaks);
        columnStarts = bands(columns.first, columns.last, columns.sizes, w, columns.titleSize, columns.titleLast,
                             page.fits() ? none : page.columnBreaks);
    };

    if (page.fits()) {
        // The largest whole percent, up to 100, at which the pages fit.
        out.scale = 10;
        for (int percent = 100; percent >= 10; --percent) {
            std::vector<int> r, c;
            layAt(percent, r, c);
            if ((page.fitTall <= 0 || int(r.size()) <= page.fitTall) && (page.fitWide <= 0 || int(c.size()) <= page.fitWide)) {
                out.scale = percent;
                break;
            }
        }
    } else {
        out.scale = std::clamp(page.scale, 10, 400);
    }
    layAt(out.scale, out.rowStarts, out.columnStarts);

    const int rowBands = int(out.rowStarts.size());
    const int columnBands = int(out.columnStarts.size());
    auto add = [&](int rb, int cb) {
        PrintedPage p;
        p.rowBand = rb;
        p.columnBand = cb;
        p.cells = Range{CellRef{out.rowStarts[size_t(rb)], out.columnStarts[size_t(cb)]},
                        CellRef{out.rowBandEnd(rb), out.columnBandEnd(cb)}};
        p.titleRows = out.titleLastRow >= 0 && p.cells.first.row > out.titleLastRow;
        p.titleColumns = out.titleLastColumn >= 0 && p.cells.first.column > out.titleLastColumn;
        p.number = (page.firstPage > 0 ? page.firstPage : 1) + int(out.pages.size());
        out.pages.push_back(p);
    };
    if (page.overThenDown) {
        for (int rb = 0; rb < rowBands; ++rb)
            for (int cb = 0; cb < columnBands; ++cb)
                add(rb, cb);
    } else {
        for (int cb = 0; cb < columnBands; ++cb)
            for (int rb = 0; rb < rowBands; ++rb)
                add(rb, cb);
    }
    return out;
}

namespace {

QString resolveCodes(const QString &text, const PrintContext &context)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == u'&') {
            out += u'&';
            ++i;
            continue;
        }
        const qsizetype close = text.indexOf(u']', i);
        if (i + 1 < text.size() && text[i + 1] == u'[' && close > i) {
            const QStringView code = QStringView(text).mid(i + 2, close - i - 2);
            QString value;
            bool known = true;
            if (code == u"页码")
                value = QString::number(context.page);
            else if (code == u"总页数")
                value = QString::number(context.pages);
            else if (code == u"日期")
                value = context.now.date().toString(QStringLiteral("yyyy-M-d"));
            else if (code == u"时间")
                value = context.now.time().toString(QStringLiteral("H:mm"));
            else if (code == u"路径")
                value = context.path;
            else if (code == u"文件")
                value = context.file;
            else if (code == u"标签")
                value = context.sheet;
            else
                known = false;
            if (known) {
                out += value;
                i = close;
                continue;
            }
        }
        out += u'&';
    }
    return out;
}

} // namespace

std::vector<HeaderFooterRun> headerFooterRuns(const QString &text, const PrintContext &context)
{
    std::vector<HeaderFooterRun> runs;
    HeaderFooterRun run;
    QString piece;
    auto flush = [&] {
        if (!piece.isEmpty()) {
            run.text = resolveCodes(piece, context);
            runs.push_back(run);
        }
        piece.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        if (c != u'&') {
            piece += c;
            continue;
        }
        if (next == u'&') {
            piece += QStringLiteral("&&");
            ++i;
            continue;
        }
        // &"宋体,加粗": face and style (常规, 倾斜, 加粗, 加粗 倾斜); "-" keeps the face.
        if (next == u'"') {
            const qsizetype close = text.indexOf(u'"', i + 2);
            if (close < 0) {
                piece += c;
                continue;
            }
            flush();
            const QStringList parts = text.mid(i + 2, close - i - 2).split(u',');
            if (!parts.value(0).trimmed().isEmpty() && parts.value(0).trimmed() != u"-")
                run.face = parts.value(0).trimmed();
            if (parts.size() > 1) {
                const QString style = parts[1];
                run.bold = style.contains(QStringLiteral("加粗"));
                run.italic = style.contains(QStringLiteral("倾斜"));
            }
            i = close;
            continue;
        }
        // &12 or &10.5: the size in points.
        if (next.isDigit()) {
            qsizetype end = i + 1;
            while (end < text.size() && text[end].isDigit() && end - i <= 3)
                ++end;
            if (end + 1 < text.size() && text[end] == u'.' && text[end + 1] == u'5')
                end += 2;
            flush();
            run.size = std::clamp(text.mid(i + 1, end - i - 1).toDouble(), 1.0, 409.0);
            i = end - 1;
            continue;
        }
        // &B &I &U &S turn bold, italic, underline, strikethrough on and off.
        if (next == u'B' || next == u'I' || next == u'U' || next == u'S') {
            flush();
            bool &flag = next == u'B' ? run.bold : next == u'I' ? run.italic : next == u'U' ? run.underline : run.strike;
            flag = !flag;
            ++i;
            continue;
        }
        piece += c;
    }
    flush();
    return runs;
}

QString resolveHeaderFooter(const QString &text, const PrintContext &context)
{
    QString out;
    for (const HeaderFooterRun &run : headerFooterRuns(text, context))
        out += run.text;
    return out;
}

std::vector<HeaderFooterPreset> headerFooterPresets(const QString &sheet, const QString &book, const QDate &today)
{
    const QString date = today.toString(QStringLiteral("yyyy-M-d"));
    const QString pageCode = QStringLiteral("第 &[页码] 页");
    return {
        {QStringLiteral("(无)"), {}, {}, {}},
        {QStringLiteral("第 1 页"), {}, pageCode, {}},
        {QStringLiteral("第 1 页，共 ? 页"), {}, QStringLiteral("第 &[页码] 页，共 &[总页数] 页"), {}},
        {sheet, {}, QStringLiteral("&[标签]"), {}},
        {QStringLiteral("机密, %1, 第 1 页").arg(date), QStringLiteral("机密"), QStringLiteral("&[日期]"), pageCode},
        {book, {}, QStringLiteral("&[文件]"), {}},
        {QStringLiteral("%1, 第 1 页").arg(sheet), {}, QStringLiteral("&[标签], 第 &[页码] 页"), {}},
        {QStringLiteral("%1, 机密, 第 1 页").arg(sheet), QStringLiteral("&[标签]"), QStringLiteral("机密"), pageCode},
        {QStringLiteral("%1, 第 1 页").arg(book), {}, QStringLiteral("&[文件], 第 &[页码] 页"), {}},
        {QStringLiteral("第 1 页, %1").arg(sheet), {}, QStringLiteral("第 &[页码] 页, &[标签]"), {}},
        {QStringLiteral("第 1 页, %1").arg(book), {}, QStringLiteral("第 &[页码] 页, &[文件]"), {}},
        {QStringLiteral("%1, %2").arg(book, sheet), {}, QStringLiteral("&[文件], &[标签]"), {}},
        {QStringLiteral("%1, %2").arg(sheet, book), {}, QStringLiteral("&[标签], &[文件]"), {}},
        {QStringLiteral("第 1 页, %1, %2").arg(sheet, book), {}, QStringLiteral("第 &[页码] 页, &[标签], &[文件]"), {}},
    };
}

} // namespace velmora::formula
