// 查找与引用.
#include "Library.h"

#include <cmath>

namespace velmora::formula {

namespace {

// The values of a one-row or one-column stretch of an area, empty cells included.
std::vector<Value> line(Arguments &args, const Area &area, bool row, int index)
{
    const Area part = row ? Area{area.sheet, CellRef{area.first.row + index, area.first.column}, CellRef{area.first.row + index, area.last.column}}
                          : Area{area.sheet, CellRef{area.first.row, area.first.column + index}, CellRef{area.last.row, area.first.column + index}};
    // Empty cells past the last used one match nothing: a whole column (A:A)
    // gives as many values as it has used rows, not 65,536.
    const std::vector<CellRef> used = args.used(part);
    std::vector<Value> values;
    if (!used.empty())
        values.resize(size_t(row ? used.back().column - part.first.column : used.back().row - part.first.row) + 1);
    for (const CellRef &ref : used)
        values[size_t(row ? ref.column - part.first.column : ref.row - part.first.row)] = args.valueOf(area.sheet, ref);
    return values;
}

bool sameKind(const Value &a, const Value &b)
{
    return (a.isNumber() && b.isNumber()) || (a.isText() && b.isText()) || (a.isBoolean() && b.isBoolean());
}

// The first value equal to `wanted` (text ignoring case, with wildcards); -1 when none.
int exactMatch(const std::vector<Value> &values, const Value &wanted)
{
    for (size_t i = 0; i < values.size(); ++i) {
        const Value &v = values[i];
        if (!sameKind(v, wanted))
            continue;
        if (wanted.isText() ? wildcardMatch(wanted.textValue(), v.textValue()) : compareValues(v, wanted) == 0)
            return int(i);
    }
    return -1;
}

// On values sorted ascending (descending when `descending`): the last one not
// greater (not less) than `wanted`, comparing only values of its kind; -1 when
// the first is already beyond it.
int sortedMatch(const std::vector<Value> &values, const Value &wanted, bool descending = false)
{
    int found = -1;
    for (size_t i = 0; i < values.size(); ++i) {
        const Value &v = values[i];
        if (!sameKind(v, wanted))
            continue;
        const int c = compareValues(v, wanted);
        if (descending ? c < 0 : c > 0)
            break;
        found = int(i);
        if (c == 0 && descending)
            break;
    }
    return found;
}

// The lookup value, which an empty cell makes 0.
Value wantedValue(Arguments &args)
{
    const Value v = args.value(0);
    return v.isEmpty() ? Value::number(0) : v;
}

// VLOOKUP and HLOOKUP.
Value tableLookup(Arguments &args, bool vertical)
{
    const Value wanted = wantedValue(args);
    if (wanted.isError())
        return wanted;
    Value error;
    const auto table = args.area(1, &error);
    if (!table)
        return error;
    const Value index = args.integer(2);
    if (index.isError())
        return index;
    bool approximate = true;
    if (args.has(3)) {
        const Value t = args.truth(3);
        if (t.isError())
            return t;
        approximate = t.boolValue();
    }
    if (index.toDouble() < 1)
        return Value::error(ErrorCode::Value);
    if (index.toDouble() > (vertical ? table->columns() : table->rows()))
        return Value::error(ErrorCode::Ref);
    const std::vector<Value> keys = line(args, *table, !vertical, 0);
    const int at = approximate ? sortedMatch(keys, wanted) : exactMatch(keys, wanted);
    if (at < 0)
        return Value::error(ErrorCode::NA);
    const int other = int(index.toDouble()) - 1;
    return vertical ? args.at(*table, at, other) : args.at(*table, other, at);
}

Value vlookup(Arguments &args) { return tableLookup(args, true); }
Value hlookup(Arguments &args) { return tableLookup(args, false); }

// MATCH(value, array, type): 1 or left out, the last not greater on ascending
// data; 0 the first equal; -1 the last not less on descending data.
Value match(Arguments &args)
{
    const Value wanted = wantedValue(args);
    if (wanted.isError())
        return wanted;
    Value error;
    const auto area = args.area(1, &error);
    if (!area)
        return error;
    double type = 1;
    if (args.has(2)) {
        const Value t = args.number(2);
        if (t.isError())
            return t;
        type = t.toDouble();
    }
    if (area->rows() > 1 && area->columns() > 1)
        return Value::error(ErrorCode::NA);
    const std::vector<Value> values = line(args, *area, area->rows() == 1, 0);
    const int at = type == 0 ? exactMatch(values, wanted) : sortedMatch(values, wanted, type < 0);
    if (at < 0)
        return Value::error(ErrorCode::NA);
    return Value::number(at + 1);
}

// LOOKUP(value, lookup_vector, result_vector) and LOOKUP(value, array): the
// array's first row or column (the longer side) searched, its last returned.
Value lookup(Arguments &args)
{
    const Value wanted = wantedValue(args);
    if (wanted.isError())
        return wanted;
    Value error;
    const auto area = args.area(1, &error);
    if (!area)
        return error;
    const bool acrossRow = area->columns() > area->rows();
    const std::vector<Value> keys = line(args, *area, acrossRow, 0);
    const int at = sortedMatch(keys, wanted);
    if (at < 0)
        return Value::error(ErrorCode::NA);
    if (!args.has(2))
        return acrossRow ? args.at(*area, area->rows() - 1, at) : args.at(*area, at, area->columns() - 1);
    const auto result = args.area(2, &error);
    if (!result)
        return error;
    const bool resultRow = result->columns() > result->rows();
    if (at >= (resultRow ? result->columns() : result->rows()))
        return Value::error(ErrorCode::NA);
    return resultRow ? args.at(*result, 0, at) : args.at(*result, at, 0);
}

// INDEX(array, row, column): the cell at row and column of the area; a 0
// (or a left out number) takes the whole row or column. A one-row area takes
// its one number as the column.
std::optional<Area> indexReference(Arguments &args, Value *error)
{
    const auto area = args.area(0, error);
    if (!area)
        return std::nullopt;
    auto fail = [error](const Value &v) {
        *error = v;
        return std::nullopt;
    };
    double row = 0, column = 0;
    const Value r = args.integer(1);
    if (r.isError())
        return fail(r);
    row = r.toDouble();
    if (args.has(2)) {
        const Value c = args.integer(2);
        if (c.isError())
            return fail(c);
        column = c.toDouble();
    } else if (area->rows() == 1 && area->columns() > 1) {
        column = row;
        row = 0;
    }
    if (row < 0 || column < 0)
        return fail(Value::error(ErrorCode::Value));
    if (row > area->rows() || column > area->columns())
        return fail(Value::error(ErrorCode::Ref));
    Area part = *area;
    if (row > 0)
        part.first.row = part.last.row = area->first.row + int(row) - 1;
    if (column > 0)
        part.first.column = part.last.column = area->first.column + int(column) - 1;
    return part;
}

// As a value: only a single cell gives one.
Value index(Arguments &args)
{
    Value error;
    const auto part = indexReference(args, &error);
    if (!part)
        return error;
    if (part->first != part->last)
        return Value::error(ErrorCode::Value);
    return args.valueOf(part->sheet, part->first);
}

// CHOOSE(n, A1:A3, B1:B3): the n-th reference where one is wanted.
std::optional<Area> chooseReference(Arguments &args, Value *error)
{
    const Value which = args.integer(0);
    if (which.isError()) {
        *error = which;
        return std::nullopt;
    }
    if (which.toDouble() < 1 || which.toDouble() >= args.size()) {
        *error = Value::error(ErrorCode::Value);
        return std::nullopt;
    }
    return args.area(int(which.toDouble()), error);
}

Value choose(Arguments &args)
{
    const Value which = args.integer(0);
    if (which.isError())
        return which;
    if (which.toDouble() < 1 || which.toDouble() >= args.size())
        return Value::error(ErrorCode::Value);
    return args.value(int(which.toDouble()));
}

// ROW and COLUMN: of the reference's first cell, or of the formula's own.
template <bool row>
Value position(Arguments &args)
{
    if (!args.has(0)) {
        const CellRef self = args.self();
        return Value::number((row ? self.row : self.column) + 1);
    }
    Value error;
    const auto area = args.area(0, &error);
    if (!area)
        return error;
    return Value::number((row ? area->first.row : area->first.column) + 1);
}

// ROWS and COLUMNS: of a reference; a single value is one.
template <bool rows>
Value extent(Arguments &args)
{
    if (!args.isReference(0)) {
        const Value v = args.value(0);
        return v.isError() ? v : Value::number(1);
    }
    Value error;
    const auto area = args.area(0, &error);
    if (!area)
        return error;
    return Value::number(rows ? area->rows() : area->columns());
}

} // namespace

const std::vector<ReferenceEntry> &lookupReferences()
{
    static const std::vector<ReferenceEntry> table = {
        {"CHOOSE", chooseReference},
        {"INDEX", indexReference},
    };
    return table;
}

const std::vector<FunctionEntry> &lookupFunctions()
{
    static const std::vector<FunctionEntry> table = {
        {"CHOOSE", choose},
        {"COLUMN", position<false>},
        {"COLUMNS", extent<false>},
        {"HLOOKUP", hlookup},
        {"INDEX", index},
        {"LOOKUP", lookup},
        {"MATCH", match},
        {"ROW", position<true>},
        {"ROWS", extent<true>},
        {"VLOOKUP", vlookup},
    };
    return table;
}

} // namespace velmora::formula
