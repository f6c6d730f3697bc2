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

namespace velmora::formula {

namespace {

// Rows for columns: the one reading of a chart by rows and by columns.
CellRef flip(CellRef c) { return CellRef{c.column, c.row}; }
Range flip(const Range &r) { return Range{flip(r.first), flip(r.last)}; }
QString flipName(const QString &text)
{
    const auto r = parseRange(text);
    return r ? rangeName(flip(*r)) : text;
}
ChartSources flip(const ChartSources &s)
{
    ChartSources out;
    for (const ChartSeriesItem &item : s.series)
        out.series.push_back({item.name.startsWith(u'=') ? u'=' + flipName(item.name.mid(1)) : item.name, flipName(item.values)});
    out.categories = flipName(s.categories);
    return out;
}

// The column-wise reading (series down columns) of obviousAddition.
std::optional<ChartAddition> obviousByColumns(const ChartSources &sources, const Range &added)
{
    std::vector<Range> values;
    for (const ChartSeriesItem &s : sources.series) {
        const auto r = parseRange(s.values);
        if (!r || r->columns() != 1) return std::nullopt;
        values.push_back(*r);
    }
    if (values.empty()) return std::nullopt;
    const Range &v = values.front();
    ChartAddition how;
    // The same rows as the values (and the names' row above them): new series.
    if (added.last.row == v.last.row && (added.first.row == v.first.row || added.first.row == v.first.row - 1)) {
        how.names = added.first.row == v.first.row - 1;
        return how;
    }
    // Columns standing for the series one by one (the categories' first), below or above them: new points.
    if (added.last.row < v.first.row || added.first.row > v.last.row) {
        const auto categories = parseRange(sources.categories);
        const bool withCategories = categories && categories->columns() == 1 && added.first.column == categories->first.column;
        const int first = added.first.column + (withCategories ? 1 : 0);
        if (added.last.column - first + 1 != int(values.size())) return std::nullopt;
        for (size_t i = 0; i < values.size(); ++i) {
            if (values[i].first.column != first + int(i)) return std::nullopt;
        }
        how.newSeries = false;
        how.categories = withCategories;
        return how;
    }
    return std::nullopt;
}

std::optional<ChartSources> addByColumns(const ChartSources &sources, const Range &added, const ChartAddition &how, QString *why)
{
    auto refuse = [why](const QString &text) -> std::optional<ChartSources> {
        if (why) *why = text;
        return std::nullopt;
    };
    ChartSources out = sources;
    const int top = added.first.row + (how.names ? 1 : 0);
    const int firstColumn = added.first.column + (how.categories ? 1 : 0);
    if (top > added.last.row || firstColumn > added.last.column) return refuse(QStringLiteral("选定区域中没有可添加的数值"));
    auto one = [](int row, int column) { return rangeName(Range{CellRef{row, column}, CellRef{row, column}}); };
    if (how.newSeries) {
        for (int c = firstColumn; c <= added.last.column; ++c)
            out.series.push_back({how.names ? u'=' + one(added.first.row, c) : QString(),
                                  rangeName(Range{CellRef{top, c}, CellRef{added.last.row, c}})});
        if (how.categories && (how.replace || out.categories.isEmpty()))
            out.categories = rangeName(Range{CellRef{top, added.first.column}, CellRef{added.last.row, added.first.column}});
        return out;
    }
    // New points: each column goes on the end (or the start) of the series in its place.
    auto extend = [&](const QString &text, int column) -> std::optional<QString> {
        const auto r = parseRange(text);
        if (!r || r->columns() != 1 || r->first.column != column) return std::nullopt;
        if (top == r->last.row + 1) return rangeName(Range{r->first, CellRef{added.last.row, column}});
        if (added.last.row == r->first.row - 1) return rangeName(Range{CellRef{top, column}, r->last});
        return std::nullopt;
    };
    const int count = added.last.column - firstColumn + 1;
    if (count > int(out.series.size())) return refuse(QStringLiteral("选定区域的系列数多于图表中的系列"));
    for (int i = 0; i < count; ++i) {
        ChartSeriesItem &s = out.series[size_t(i)];
        const auto values = extend(s.values, firstColumn + i);
        if (!values) return refuse(QStringLiteral("新建点应紧接在各系列的数值之后"));
        s.values = *values;
        if (how.names) s.name = u'=' + one(added.first.row, firstColumn + i);
    }
    if (how.categories && !out.categories.isEmpty()) {
        const auto categories = extend(out.categories, added.first.column);
        if (!categories) return refuse(QStringLiteral("新建点的类别应紧接在原有类别之后"));
        out.categories = *categories;
    }
    return out;
}

} // namespace

std::optional<ChartAddition> obviousAddition(const Sheet &, const ChartSources &sources, bool seriesByRows, const Range &added)
{
    auto how = seriesByRows ? obviousByColumns(flip(sources), flip(added)) : obviousByColumns(sources, added);
    if (how) how->byColumns = !seriesByRows;
    return how;
}

ChartAddition guessedAddition(const Sheet &cells, const Range &added)
{
    ChartAddition how;
    how.byColumns = chartSeriesFromShape(added.rows(), added.columns()) == QLatin1String("cols");
    // Text along the first line names the series, text down the first across it the categories.
    auto text = [&](int row, int column) { return cells.value(CellRef{row, column}).isText(); };
    const Range r = how.byColumns ? added : flip(added);
    auto at = [&](int row, int column) {
        return how.byColumns ? text(row, column) : text(column, row);
    };
    if (r.columns() > 1) {
        for (int row = r.first.row + 1; row <= r.last.row && !how.categories; ++row) how.categories = at(row, r.first.column);
    }
    if (r.rows() > 1) {
        for (int c = r.first.column + (how.categories ? 1 : 0); c <= r.last.column && !how.names; ++c) how.names = at(r.first.row, c);
    }
    return how;
}

std::optional<ChartSources> addToSources(const ChartSources &sources, const Range &added, const ChartAddition &how, QString *why)
{
    if (how.byColumns) return addByColumns(sources, added, how, why);
    auto out = addByColumns(flip(sources), flip(added), how, why);
    if (out) *out = flip(*out);
    return out;
}

} // namespace velmora::formula
