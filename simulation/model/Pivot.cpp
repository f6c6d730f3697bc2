#include "Pivot.h"

#include "Collation.h"

#include <algorithm>
#include <cmath>
#include <functional>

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

void build(const Sheet &src, const PivotTable &p, const std::vector<int> &fields, size_t level, std::vector<Value> prefix,
           const Rows &rows, std::vector<AxisEntry> &out)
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
        // An item whose detail is hidden is one line (column) with its totals.
        const auto hidden = p.collapsed.find(fields[level]);
        if (level + 1 == fields.size() || (hidden != p.collapsed.end() && hidden->second.count(itemText(key)))) {
            out.push_back({AxisEntry::Leaf, keys, under});
        } else {
            build(src, p, fields, level + 1, keys, under, out);
            out.push_back({AxisEntry::Subtotal, keys, under});
        }
    }
}

std::vector<AxisEntry> axis(const Sheet &src, const PivotTable &p, const std::vector<int> &fields, const Rows &all, bool grand)
{
    std::vector<AxisEntry> out;
    if (fields.empty()) {
        out.push_back({AxisEntry::Whole, {}, all});
        return out;
    }
    build(src, p, fields, 0, {}, all, out);
    if (grand)
        out.push_back({AxisEntry::Grand, {}, all});
    return out;
}

// A calculated field's formula evaluated over the sums of the fields it names.
class CalcNames : public SheetLinks {
public:
    CalcNames(const PivotTable &p, const Sheet &src, const Rows &rows) : m_values(1, int(p.last.column - p.first.column + 2))
    {
        for (int c = p.first.column; c <= p.last.column; ++c) {
            double sum = 0;
            for (int row : rows) {
                const Value v = src.value(CellRef{row, c});
                if (v.isNumber())
                    sum += v.toDouble();
            }
            m_names.push_back(pivotHeader(src, p.first.row, c).toUpper());
            m_values.setInput(CellRef{0, c - p.first.column}, formatNumber(sum));
        }
    }
    const Sheet *sheetNamed(const QString &) const override { return nullptr; }
    const Sheet *definedName(const QString &name, CellRef *first, CellRef *last) const override
    {
        const qsizetype i = m_names.indexOf(name.toUpper());
        if (i < 0)
            return nullptr;
        *first = *last = CellRef{0, int(i)};
        return &m_values;
    }
    Value evaluate(const QString &formula) const
    {
        Sheet scratch(1, 1);
        scratch.setLinks(this);
        scratch.setInput(CellRef{0, 0}, formula.startsWith(u'=') ? formula : u'=' + formula);
        return scratch.value(CellRef{0, 0});
    }

private:
    QStringList m_names;
    Sheet m_values;
};

Rows common(const Rows &a, const Rows &b)
{
    Rows out;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

QString summary(const Sheet &src, const PivotTable &p, const PivotDataField &d, const Rows &rows)
{
    if (rows.empty())
        return {};
    if (const PivotCalcField *calc = p.calc(d.column)) {
        // Worked out from the other fields' sums, whatever the 汇总方式.
        const Value v = CalcNames(p, src, rows).evaluate(calc->formula);
        return v.isNumber() ? formatNumber(v.toDouble()) : v.display();
    }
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
        if (l >= prev.keys.size())
            return true; // after an item shown without its detail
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

QString pivotFieldName(const PivotTable &p, const Sheet &source, int column)
{
    if (const PivotCalcField *c = p.calc(column))
        return c->name;
    return pivotHeader(source, p.first.row, column);
}

QString pivotCalcError(const PivotTable &p, const Sheet &source, const QString &formula)
{
    const QString text = formula.startsWith(u'=') ? formula : u'=' + formula;
    const ParseResult parsed = parseFormula(text.mid(1));
    if (!parsed.error.isEmpty())
        return parsed.error;
    // Every name must be a field of the list; cells have no place in it.
    std::function<bool(const NodePtr &)> cells = [&](const NodePtr &n) {
        if (!n)
            return false;
        if (n->type == Node::Type::Reference || n->type == Node::Type::Range)
            return true;
        return std::any_of(n->args.begin(), n->args.end(), cells);
    };
    if (cells(parsed.root))
        return QStringLiteral("计算字段的公式不能引用单元格");
    Rows none;
    const Value v = CalcNames(p, source, none).evaluate(text);
    if (v.isError() && v.display() == QLatin1String("#NAME?"))
        return QStringLiteral("公式中有不是字段的名称");
    return {};
}

QString pivotName(const PivotTable &p, int number)
{
    return p.name.isEmpty() ? QStringLiteral("数据透视表%1").arg(number) : p.name;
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
        data << (calc(d.column) ? calc(d.column)->name : columnName(d.column)) + u':' + d.func;
    if (!data.isEmpty())
        parts << QStringLiteral("data=") + data.join(u',');
    parts << QStringLiteral("at=") + cellName(at);
    if (!name.isEmpty())
        parts << QStringLiteral("name=") + name;
    if (!rowTotals)
        parts << QStringLiteral("rowtotals=0");
    if (!columnTotals)
        parts << QStringLiteral("coltotals=0");
    if (!style.isEmpty())
        parts << QStringLiteral("format=") + style;
    if (includeHidden)
        parts << QStringLiteral("includehidden=1");
    if (!alwaysShow)
        parts << QStringLiteral("alwaysshow=0");
    QStringList hidden;
    for (const auto &[column, items] : collapsed) {
        if (!items.empty())
            hidden << columnName(column) + u':' + QStringList(items.begin(), items.end()).join(u'|');
    }
    if (!hidden.isEmpty())
        parts << QStringLiteral("collapsed=") + hidden.join(u',');
    for (const PivotCalcField &c : calcs)
        parts << QStringLiteral("calc=%1:%2").arg(c.name, c.formula);
    return parts.join(u';');
}

PivotLayout layoutPivot(const PivotTable &p, const Sheet &src)
{
    PivotLayout out;
    auto put = [&](int row, int column, const QString &text) {
        if (!text.isEmpty())
            out.cells[CellRef{row, column}] = text;
    };
    auto header = [&](int column) { return pivotFieldName(p, src, column); };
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
    const int nData = int(p.data.size());
    // 始终显示项目 off: without a data field the fields show their names but no items.
    const bool items = nData > 0 || p.alwaysShow;
    const std::vector<AxisEntry> rowAxis = items ? axis(src, p, p.rows, all, p.columnTotals) : std::vector<AxisEntry>{};
    const std::vector<AxisEntry> colAxis = items ? axis(src, p, p.columns, all, p.rowTotals) : std::vector<AxisEntry>{{AxisEntry::Whole, {}, all}};
    const bool dataInRows = nData > 1; // several data fields: the 数据 field beside the row fields
    const int headerRows = g.headerRows;
    const int firstValueColumn = g.firstValueColumn;
    auto caption = [&](int d) { return pivotCaption(p.data[size_t(d)].func, header(p.data[size_t(d)].column)); };
    out.top = top;
    out.left = left;
    out.headerRows = headerRows;
    out.labelColumns = firstValueColumn - left;
    out.lines.assign(size_t(headerRows), PivotLayout::Head);
    out.columns.assign(size_t(out.labelColumns), PivotLayout::Head);
    auto part = [](const AxisEntry &e) {
        return e.kind == AxisEntry::Subtotal ? PivotLayout::Subtotal
             : e.kind == AxisEntry::Grand   ? PivotLayout::Grand
                                            : PivotLayout::Item;
    };
    for (const AxisEntry &e : colAxis)
        out.columns.push_back(part(e));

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
                if (showsItem(colAxis, c, l)) {
                    put(top + 1 + int(l), column, itemText(e.keys[l]));
                    out.items[CellRef{top + 1 + int(l), column}] = {p.columns[l], itemText(e.keys[l])};
                }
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
            out.lines.push_back(part(e));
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
                        if (showsItem(rowAxis, r, l)) {
                            put(line, left + int(l), itemText(e.keys[l]));
                            out.items[CellRef{line, left + int(l)}] = {p.rows[l], itemText(e.keys[l])};
                        }
                    }
                }
                if (dataInRows)
                    put(line, left + int(p.rows.size()), dataCaption);
                break;
            }
            for (size_t c = 0; nData > 0 && c < colAxis.size(); ++c)
                put(line, firstValueColumn + int(c), summary(src, p, p.data[size_t(d)], common(e.rows, colAxis[c].rows)));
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

const QStringList &pivotStyles()
{
    static const QStringList names = [] {
        QStringList out;
        for (int i = 1; i <= 10; ++i)
            out << QStringLiteral("报表%1").arg(i);
        for (int i = 1; i <= 10; ++i)
            out << QStringLiteral("表%1").arg(i);
        out << QStringLiteral("无");
        return out;
    }();
    return names;
}

PivotLook pivotLook(const QString &style, PivotLayout::Part line, PivotLayout::Part column, bool label)
{
    // Each style's head fill and font, its subtotal fill and its grand total's fill; the
    // 报表 looks colour the item labels, the 表 looks the head; 无 and the plain look nothing.
    struct Scheme {
        const char *head, *headFont, *subtotal, *grand;
    };
    static const Scheme schemes[] = {
        {"#000080", "#ffffff", "#c0c0c0", "#c0c0c0"}, {"#808080", "#ffffff", "#ffffcc", "#ffff99"},
        {"#003366", "#ffffff", "#ccffff", "#99ccff"}, {"#800000", "#ffffff", "#ffcc99", "#ff9966"},
        {"#008080", "#ffffff", "#ccffcc", "#99cc99"}, {"#333399", "#ffffff", "#ccccff", "#9999ff"},
        {"#993366", "#ffffff", "#ffccff", "#ff99cc"}, {"#000000", "#ffffff", "#e3e3e3", "#c0c0c0"},
        {"#336600", "#ffffff", "#ffffcc", "#ccff99"}, {"#c0c0c0", "#000000", "#ffffff", "#969696"},
    };
    const qsizetype index = pivotStyles().indexOf(style);
    if (index < 0 || index >= 20)
        return {};
    const Scheme &s = schemes[index % 10];
    const bool report = index < 10;
    PivotLook look;
    if (line == PivotLayout::Head) {
        if (!report || label) {
            look.fill = QString::fromLatin1(s.head);
            look.color = QString::fromLatin1(s.headFont);
        }
        look.bold = true;
    } else if (line == PivotLayout::Grand || column == PivotLayout::Grand) {
        look.fill = QString::fromLatin1(s.grand);
        look.bold = true;
        look.lineAbove = line == PivotLayout::Grand;
    } else if (line == PivotLayout::Subtotal || column == PivotLayout::Subtotal) {
        look.fill = QString::fromLatin1(s.subtotal);
        look.bold = report;
    } else if (report && label) {
        look.bold = true;
    }
    return look;
}

std::vector<std::pair<CellRef, CellRef>> pivotSelection(const PivotTable &p, PivotPart part)
{
    const Geometry g = geometry(p);
    const int left = p.at.column;
    const CellRef end = p.end;
    const int body = g.top + g.headerRows;
    std::vector<std::pair<CellRef, CellRef>> out;
    switch (part) {
    case PivotPart::Whole: out.push_back({p.at, end}); break;
    case PivotPart::LabelsAndData: out.push_back({CellRef{g.top, left}, end}); break;
    case PivotPart::Data:
        if (!p.data.empty())
            out.push_back({CellRef{body, g.firstValueColumn}, end});
        break;
    case PivotPart::Labels:
        if (!p.rows.empty() || p.data.size() > 1)
            out.push_back({CellRef{body, left}, CellRef{end.row, g.firstValueColumn - 1}});
        if (!p.columns.empty())
            out.push_back({CellRef{g.top + 1, g.firstValueColumn}, CellRef{body - 1, end.column}});
        break;
    }
    return out;
}

} // namespace velmora::formula
