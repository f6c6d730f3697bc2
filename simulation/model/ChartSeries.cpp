#include "ChartSeries.h"

#include "Chart.h"

namespace velmora::formula {

namespace {

// A run of cells along one line: the range from `a` to `b` (single cells stay "B1").
QString lineName(CellRef a, CellRef b)
{
    return rangeName(Range{a, b});
}

} // namespace

std::optional<std::vector<ChartSeriesItem>> parseSeriesList(const QString &text, QString *why)
{
    std::vector<ChartSeriesItem> out;
    if (text.trimmed().isEmpty()) return out;
    for (const QString &part : text.split(u',')) {
        const qsizetype bar = part.lastIndexOf(u'|');
        ChartSeriesItem item;
        item.name = bar >= 0 ? part.left(bar) : QString();
        const QString values = (bar >= 0 ? part.mid(bar + 1) : part).trimmed();
        const auto range = parseRange(values);
        if (!range || (range->rows() > 1 && range->columns() > 1)) {
            if (why) *why = QStringLiteral("系列的值“%1”应为一行或一列单元格").arg(values);
            return std::nullopt;
        }
        item.values = rangeName(*range);
        if (item.name.startsWith(u'=')) {
            const auto cell = parseRange(QStringView(item.name).mid(1));
            if (!cell || cell->first != cell->last) {
                if (why) *why = QStringLiteral("系列名称“%1”应为一个单元格").arg(item.name);
                return std::nullopt;
            }
            item.name = u'=' + rangeName(*cell);
        }
        out.push_back(item);
    }
    return out;
}

QString seriesListText(const std::vector<ChartSeriesItem> &list)
{
    QStringList parts;
    for (const ChartSeriesItem &s : list)
        parts << s.name + u'|' + s.values;
    return parts.join(u',');
}

ChartSources chartSources(const Sheet &cells, const Chart &chart)
{
    ChartSources out;
    if (const auto list = parseSeriesList(chart.option(QStringLiteral("serieslist"))); list && !list->empty()) {
        out.series = *list;
        out.categories = chart.option(QStringLiteral("categories"));
        return out;
    }
    // Read off the block the same way chartData reads it.
    const auto range = parseRange(chart.range);
    if (!range) return out;
    const bool byRows = chart.series == QLatin1String("rows");
    auto at = [&](int series, int category) {
        return byRows ? CellRef{range->first.row + series, range->first.column + category}
                      : CellRef{range->first.row + category, range->first.column + series};
    };
    const int seriesCount = byRows ? range->rows() : range->columns();
    const int categoryCount = byRows ? range->columns() : range->rows();
    const bool namesFirst = !cells.value(at(std::min(1, seriesCount - 1), 0)).isNumber();
    const bool categoriesFirst = !cells.value(at(0, std::min(1, categoryCount - 1))).isNumber();
    const int s0 = categoriesFirst ? 1 : 0;
    const int c0 = namesFirst ? 1 : 0;
    if (categoriesFirst && c0 < categoryCount) out.categories = lineName(at(0, c0), at(0, categoryCount - 1));
    for (int s = s0; s < seriesCount; ++s) {
        if (c0 >= categoryCount) break;
        out.series.push_back({namesFirst ? u'=' + rangeName(Range{at(s, 0), at(s, 0)}) : QString(),
                              lineName(at(s, c0), at(s, categoryCount - 1))});
    }
    return out;
}

std::optional<std::vector<Range>> parseAreas(const QString &text)
{
    std::vector<Range> areas;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        const auto r = parseRange(part.trimmed());
        if (!r) return std::nullopt;
        areas.push_back(*r);
    }
    if (areas.empty()) return std::nullopt;
    return areas;
}

std::optional<ChartSources> sourcesFromAreas(const Sheet &cells, const std::vector<Range> &areas, QString *series)
{
    if (areas.empty()) return std::nullopt;
    const Range &first = areas.front();
    bool sameRows = true, sameColumns = true;
    for (const Range &a : areas) {
        sameRows = sameRows && a.first.row == first.first.row && a.last.row == first.last.row;
        sameColumns = sameColumns && a.first.column == first.first.column && a.last.column == first.last.column;
    }
    if (!sameRows && !sameColumns) return std::nullopt;
    // The areas' lines side by side: columns when they share rows, else rows.
    const bool columns = sameRows;
    std::vector<std::pair<CellRef, CellRef>> lines; // each line's first and last cell
    for (const Range &a : areas) {
        const int n = columns ? a.columns() : a.rows();
        for (int i = 0; i < n; ++i) {
            if (columns)
                lines.push_back({CellRef{a.first.row, a.first.column + i}, CellRef{a.last.row, a.first.column + i}});
            else
                lines.push_back({CellRef{a.first.row + i, a.first.column}, CellRef{a.first.row + i, a.last.column}});
        }
    }
    const int length = columns ? first.rows() : first.columns();
    auto cell = [&](int line, int i) {
        const CellRef a = lines[size_t(line)].first;
        return columns ? CellRef{a.row + i, a.column} : CellRef{a.row, a.column + i};
    };
    // The first line labels the others when its top cell is empty or it holds text.
    bool textFirst = cells.value(cell(0, 0)).isEmpty();
    for (int i = length > 1 ? 1 : 0; i < length && !textFirst; ++i)
        textFirst = !cells.value(cell(0, i)).isNumber() && !cells.value(cell(0, i)).isEmpty();
    const bool categoriesFirst = lines.size() > 1 && textFirst;
    // A text cell at the head of a series names it.
    const int dataLine = categoriesFirst ? 1 : 0;
    const bool namesFirst = length > 1 && !cells.value(cell(dataLine, 0)).isNumber();
    const int start = namesFirst ? 1 : 0;
    ChartSources out;
    if (categoriesFirst) out.categories = lineName(cell(0, start), cell(0, length - 1));
    for (int line = dataLine; line < int(lines.size()); ++line) {
        out.series.push_back({namesFirst ? u'=' + rangeName(Range{cell(line, 0), cell(line, 0)}) : QString(),
                              lineName(cell(line, start), cell(line, length - 1))});
    }
    if (series) *series = columns ? QStringLiteral("cols") : QStringLiteral("rows");
    return out;
}

ChartData chartDataFromSources(const Sheet &cells, const ChartSources &sources)
{
    ChartData data;
    auto cellsOf = [](const Range &r) {
        std::vector<CellRef> out;
        for (int row = r.first.row; row <= r.last.row; ++row) {
            for (int column = r.first.column; column <= r.last.column; ++column)
                out.push_back(CellRef{row, column});
        }
        return out;
    };
    size_t count = 0;
    for (const ChartSeriesItem &s : sources.series) {
        if (const auto r = parseRange(s.values)) count = std::max(count, cellsOf(*r).size());
    }
    const auto categories = parseRange(sources.categories);
    if (categories) {
        for (const CellRef &c : cellsOf(*categories)) data.categories << cells.value(c).display();
    }
    for (size_t i = data.categories.size(); i < count; ++i) data.categories << QString::number(i + 1);
    int n = 0;
    for (const ChartSeriesItem &s : sources.series) {
        ++n;
        QString name = s.name;
        if (name.startsWith(u'=')) {
            const auto r = parseRange(QStringView(name).mid(1));
            name = r ? cells.value(r->first).display() : QString();
        }
        data.names << (name.isEmpty() ? QStringLiteral("系列%1").arg(n) : name);
        std::vector<double> line;
        if (const auto r = parseRange(s.values)) {
            for (const CellRef &c : cellsOf(*r)) {
                const Value v = cells.value(c);
                line.push_back(v.isNumber() ? v.toDouble() : 0);
            }
        }
        line.resize(size_t(data.categories.size()), 0);
        data.values.push_back(line);
    }
    return data;
}

QString shiftSeriesList(const QString &text, const std::function<std::optional<Range>(Range)> &move)
{
    const auto list = parseSeriesList(text);
    if (!list) return text;
    std::vector<ChartSeriesItem> kept;
    for (ChartSeriesItem s : *list) {
        const auto values = move(*parseRange(s.values));
        if (!values) continue;
        s.values = rangeName(*values);
        if (s.name.startsWith(u'=')) {
            const auto name = move(*parseRange(QStringView(s.name).mid(1)));
            s.name = name ? u'=' + rangeName(*name) : QString();
        }
        kept.push_back(s);
    }
    return seriesListText(kept);
}

} // namespace velmora::formula
