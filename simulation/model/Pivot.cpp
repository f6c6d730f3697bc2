#include "Pivot.h"

#include "Collation.h"

#include <algorithm>
#include <cmath>

namespace velmora::formula {

namespace {

using Rows = std::vector<int>; // rows of the list, ascending

// One line (or column) of an axis: the items fixing its outer fields, and
// the list's rows under it.
struct AxisEntry {
    enum Kind { Leaf, Subtotal, Grand, Whole } kind = Leaf;
    std::vector<Value> keys;
    Rows rows;
};

QString itemText(const Value &v)
{
    if (v.isEmpty())
        return QStringLiteral("(空白)");
    // Text that reads as a number stays text, as the item was.
    if (v.isText() && parseNumber(v.textValue()))
        return QLatin1Char('\'') + v.textValue();
    return v.isNumber() ? formatNumber(v.toDouble()) : v.display();
}

void build(const Sheet &src, const std::vector<int> &fields, size_t level, std::vector<Value> prefix, const Rows &rows,
           std::vector<AxisEntry> &out)
{
    // Items in ascending order (the sheet's order for text); items equal but for case are one.
    std::vector<std::pair<Value, Rows>> items;
    for (int row : rows) {
        const Value key = src.value(CellRef{row, fields[level]});
        auto it = std::find_if(items.begin(), items.end(), [&](const auto &item) {
            return item.first.isEmpty() == key.isEmpty() && compareCells(item.first, key) == 0;
        });
        if (it == items.end())
            it = items.insert(items.end(), {key, {}});
        it->second.push_back(row);
    }
    std::stable_sort(items.begin(), items.end(), [](const auto &a, const auto &b) { return compareCells(a.first, b.first) < 0; });
    for (const auto &[key, under] : items) {
        std::vector<Value> keys = prefix;
        keys.push_back(key);
        if (level + 1 == fields.size()) {
            out.push_back({AxisEntry::Leaf, keys, under});
        } else {
            build(src, fields, level + 1, keys, under, out);
            out.push_back({AxisEntry::Subtotal, keys, under});
        }
    }
}

std::vector<AxisEntry> axis(const Sheet &src, const std::vector<int> &fields, const Rows &all)
{
    std::vector<AxisEntry> out;
    if (fields.empty()) {
        out.push_back({AxisEntry::Whole, {}, all});
        return out;
    }
    build(src, fields, 0, {}, all, out);
    out.push_back({AxisEntry::Grand, {}, all});
    return out;
}

Rows common(const Rows &a, const Rows &b)
{
    Rows out;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

QString summary(const Sheet &src, const PivotDataField &d, const Rows &rows)
{
    if (rows.empty())
        return {};
    std::vector<double> numbers;
    int filled = 0;
    for (int row : rows) {
        const Value v = src.value(CellRef{row, d.column});
        if (!v.isEmpty())
            ++filled;
        if (v.isNumber())
            numbers.push_back(v.toDouble());
    }
    if (d.func == QLatin1String("count"))
        return QString::number(filled);
    if (d.func == QLatin1String("average") && numbers.empty())
        return QStringLiteral("#DIV/0!");
    if (numbers.empty())
        return QStringLiteral("0");
    double r = 0;
    if (d.func == QLatin1String("sum") || d.func == QLatin1String("average")) {
        for (double x : numbers)
            r += x;
        if (d.func == QLatin1String("average"))
            r /= double(numbers.size());
    } else if (d.func == QLatin1String("max")) {
        r = *std::max_element(numbers.begin(), numbers.end());
    } else if (d.func == QLatin1String("min")) {
        r = *std::min_element(numbers.begin(), numbers.end());
    } else { // product
        r = 1;
        for (double x : numbers)
            r *= x;
    }
    return formatNumber(r);
}

// Whether entry `e` shows its item at `level` on its first line: the first
// entry of its group does, the rest of the group leave the place empty.
bool showsItem(const std::vector<AxisEntry> &entries, size_t i, size_t level)
{
    if (i == 0)
        return true;
    const AxisEntry &prev = entries[i - 1];
    if (prev.kind != AxisEntry::Leaf)
        return true;
    for (size_t l = 0; l <= level; ++l) {
        if (compareCells(prev.keys[l], entries[i].keys[l]) != 0 || prev.keys[l].isEmpty() != entries[i].keys[l].isEmpty())
            return true;
    }
    return false;
}

// Where the table stands: its top row (below the page fields), the rows of
// its head and the first column of figures.
struct Geometry {
    int top, headerRows, firstValueColumn;
};

Geometry geometry(const PivotTable &p)
{
    const int labelColumns = std::max(1, int(p.rows.size()) + (p.data.size() > 1 ? 1 : 0));
    return {p.at.row + (p.pages.empty() ? 0 : int(p.pages.size()) + 1), 1 + std::max(1, int(p.columns.size())),
            p.at.column + labelColumns};
}

} // namespace

const QStringList &pivotFunctions()
{
    static const QStringList names{QStringLiteral("sum"), QStringLiteral("count"), QStringLiteral("average"),
                                   QStringLiteral("max"), QStringLiteral("min"), QStringLiteral("product")};
    return names;
}

QString pivotFunctionName(const QString &func)
{
    static const QStringList texts{QStringLiteral("求和"), QStringLiteral("计数"), QStringLiteral("平均值"),
                                   QStringLiteral("最大值"), QStringLiteral("最小值"), QStringLiteral("乘积")};
    const qsizetype i = pivotFunctions().indexOf(func);
    return i < 0 ? QString() : texts[i];
}

QString pivotCaption(const QString &func, const QString &header)
{
    return pivotFunctionName(func) + QStringLiteral("项:") + header;
}

QString pivotHeader(const Sheet &source, int headerRow, int column)
{
    const Value v = source.value(CellRef{headerRow, column});
    return v.isNumber() ? formatNumber(v.toDouble()) : v.display();
}

QString PivotTable::toText() const
{
    auto fields = [](const std::vector<int> &columns) {
        QStringList names;
        for (int c : columns)
            names << columnName(c);
        return names.join(u',');
    };
    QStringList parts{QStringLiteral("source=%1!%2:%3").arg(source, cellName(first), cellName(last))};
    if (!pages.empty())
        parts << QStringLiteral("page=") + fields(pages);
    if (!rows.empty())
        parts << QStringLiteral("row=") + fields(rows);
    if (!columns.empty())
        parts << QStringLiteral("col=") + fields(columns);
    QStringList data;
    for (const PivotDataField &d : this->data)
        data << columnName(d.column) + u':' + d.func;
    if (!data.isEmpty())
        parts << QStringLiteral("data=") + data.join(u',');
    parts << QStringLiteral("at=") + cellName(at);
    return parts.join(u';');
}

PivotLayout layoutPivot(const PivotTable &p, const Sheet &src)
{
    PivotLayout out;
    auto put = [&](int row, int column, const QString &text) {
        if (!text.isEmpty())
            out.cells[CellRef{row, column}] = text;
    };
    auto header = [&](int column) { return pivotHeader(src, p.first.row, column); };
    // Page fields stand above the table, a blank row between.
    for (size_t i = 0; i < p.pages.size(); ++i) {
        put(p.at.row + int(i), p.at.column, header(p.pages[i]));
        put(p.at.row + int(i), p.at.column + 1, QStringLiteral("(全部)"));
    }
    const Geometry g = geometry(p);
    const int top = g.top;
    const int left = p.at.column;
    Rows all;
    for (int row = p.first.row + 1; row <= p.last.row; ++row)
        all.push_back(row);
    const std::vector<AxisEntry> rowAxis = axis(src, p.rows, all);
    const std::vector<AxisEntry> colAxis = axis(src, p.columns, all);
    const int nData = int(p.data.size());
    const bool dataInRows = nData > 1; // several data fields: the 数据 field beside the row fields
    const int headerRows = g.headerRows;
    const int firstValueColumn = g.firstValueColumn;
    auto caption = [&](int d) { return pivotCaption(p.data[size_t(d)].func, header(p.data[size_t(d)].column)); };

    // The corner: the data field's caption (none for several), the column fields' names.
    if (nData == 1)
        put(top, left, caption(0));
    for (size_t i = 0; i < p.columns.size(); ++i)
        put(top, firstValueColumn + int(i), header(p.columns[i]));
    // The row fields' names (and 数据) on the last header row.
    const int nameRow = top + headerRows - 1;
    for (size_t i = 0; i < p.rows.size(); ++i)
        put(nameRow, left + int(i), header(p.rows[i]));
    if (dataInRows)
        put(nameRow, left + int(p.rows.size()), QStringLiteral("数据"));
    // Column items, one header row per column field.
    for (size_t c = 0; c < colAxis.size(); ++c) {
        const AxisEntry &e = colAxis[c];
        const int column = firstValueColumn + int(c);
        switch (e.kind) {
        case AxisEntry::Whole:
            if (nData > 0)
                put(top + 1, column, QStringLiteral("汇总"));
            break;
        case AxisEntry::Grand: put(top + 1, column, QStringLiteral("总计")); break;
        case AxisEntry::Subtotal:
            put(top + int(e.keys.size()), column, itemText(e.keys.back()) + QStringLiteral(" 汇总"));
            break;
        case AxisEntry::Leaf:
            for (size_t l = 0; l < e.keys.size(); ++l) {
                if (showsItem(colAxis, c, l))
                    put(top + 1 + int(l), column, itemText(e.keys[l]));
            }
            break;
        }
    }
    // The lines: one per row entry, times the data fields when they are in rows.
    // Without data fields the row items still show, one line each, with no figures.
    int line = top + headerRows;
    for (size_t r = 0; r < rowAxis.size(); ++r) {
        const AxisEntry &e = rowAxis[r];
        if (nData == 0 && e.kind == AxisEntry::Whole)
            continue;
        for (int d = 0; d < std::max(1, nData); ++d, ++line) {
            const QString dataCaption = nData > 0 ? caption(d) : QString();
            switch (e.kind) {
            case AxisEntry::Whole:
                put(line, left, dataInRows ? dataCaption : QStringLiteral("汇总"));
                break;
            case AxisEntry::Grand:
                put(line, left, dataInRows ? dataCaption + QStringLiteral("汇总") : QStringLiteral("总计"));
                break;
            case AxisEntry::Subtotal:
                put(line, left + int(e.keys.size()) - 1,
                    itemText(e.keys.back()) + (dataInRows ? QLatin1Char(' ') + dataCaption : QStringLiteral(" 汇总")));
                break;
            case AxisEntry::Leaf:
                if (d == 0) {
                    for (size_t l = 0; l < e.keys.size(); ++l) {
                        if (showsItem(rowAxis, r, l))
                            put(line, left + int(l), itemText(e.keys[l]));
                    }
                }
                if (dataInRows)
                    put(line, left + int(p.rows.size()), dataCaption);
                break;
            }
            for (size_t c = 0; nData > 0 && c < colAxis.size(); ++c)
                put(line, firstValueColumn + int(c), summary(src, p.data[size_t(d)], common(e.rows, colAxis[c].rows)));
        }
    }
    out.end = CellRef{line - 1, firstValueColumn + int(colAxis.size()) - 1};
    if (nData == 0) // room to drop on
        out.end = CellRef{std::max(out.end.row, top + 17), std::max(out.end.column, left + 2)};
    return out;
}

PivotArea PivotZones::at(CellRef ref) const
{
    if (page.contains(ref))
        return PivotArea::Page;
    if (column.contains(ref))
        return PivotArea::Column;
    if (row.contains(ref))
        return PivotArea::Row;
    if (data.contains(ref))
        return PivotArea::Data;
    return PivotArea::None;
}

PivotZones pivotZones(const PivotTable &p)
{
    const Geometry g = geometry(p);
    const int left = p.at.column;
    const int last = std::max(p.end.column, g.firstValueColumn);
    PivotZones z;
    if (!p.pages.empty())
        z.page = {p.at, CellRef{g.top - 2, left + 1}};
    else if (g.top >= 2)
        z.page = {CellRef{g.top - 2, left}, CellRef{g.top - 2, left + 1}};
    const int columnRows = std::max(1, int(p.columns.size()));
    z.column = {CellRef{g.top, g.firstValueColumn}, CellRef{g.top + columnRows - 1, last}};
    z.row = {CellRef{g.top + 1, left}, CellRef{std::max(g.top + 1, p.end.row), g.firstValueColumn - 1}};
    z.data = {CellRef{g.top + 1, g.firstValueColumn}, CellRef{std::max(g.top + 1, p.end.row), last}};
    return z;
}

QString pivotDropHint(PivotArea area)
{
    switch (area) {
    case PivotArea::Page: return QStringLiteral("将页字段拖至此处");
    case PivotArea::Row: return QStringLiteral("将行字段拖至此处");
    case PivotArea::Column: return QStringLiteral("将列字段拖至此处");
    case PivotArea::Data: return QStringLiteral("请将数据项拖至此处");
    case PivotArea::None: break;
    }
    return {};
}

std::vector<PivotButton> pivotButtons(const PivotTable &p)
{
    const Geometry g = geometry(p);
    const int left = p.at.column;
    std::vector<PivotButton> out;
    for (size_t i = 0; i < p.pages.size(); ++i)
        out.push_back({CellRef{p.at.row + int(i), left}, PivotArea::Page, p.pages[i]});
    for (size_t i = 0; i < p.rows.size(); ++i)
        out.push_back({CellRef{g.top + g.headerRows - 1, left + int(i)}, PivotArea::Row, p.rows[i]});
    for (size_t i = 0; i < p.columns.size(); ++i)
        out.push_back({CellRef{g.top, g.firstValueColumn + int(i)}, PivotArea::Column, p.columns[i]});
    if (p.data.size() == 1)
        out.push_back({CellRef{g.top, left}, PivotArea::Data, p.data.front().column});
    return out;
}

} // namespace velmora::formula
