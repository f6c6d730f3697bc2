// 数据库: D-functions over a list whose first row holds the column labels,
// with a criteria range as 高级筛选 takes it (labels over conditions; the
// conditions of a row must all hold, any row may).
#include "Library.h"

#include <cmath>

namespace velmora::formula {

namespace {

struct Query {
    Area list;
    int field = -1;            // column within the list; -1 for DCOUNT without a field
    std::vector<int> rows;     // the list's records that meet the criteria, 1-based within the list
};

QString label(Arguments &args, const Area &area, int row, int column)
{
    return toText(args.at(area, row, column)).textValue().trimmed();
}

// The list's column whose label is `name`, ignoring case; -1 when none.
int columnLabelled(Arguments &args, const Area &list, const QString &name)
{
    for (int c = 0; c < list.columns(); ++c) {
        if (label(args, list, 0, c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

// Reads the three arguments and finds the matching records; an error value otherwise.
Value query(Arguments &args, Query &q, bool fieldOptional = false)
{
    Value error;
    const auto list = args.area(0, &error);
    if (!list)
        return error;
    q.list = *list;
    if (list->rows() < 1)
        return Value::error(ErrorCode::Value);
    const Value field = args.value(1);
    if (field.isError())
        return field;
    if (field.isEmpty() && fieldOptional) {
        q.field = -1;
    } else if (field.isNumber() || field.isBoolean()) {
        const int n = int(std::trunc(field.toDouble()));
        if (n < 1 || n > list->columns())
            return Value::error(ErrorCode::Value);
        q.field = n - 1;
    } else {
        q.field = columnLabelled(args, *list, toText(field).textValue().trimmed());
        if (q.field < 0)
            return Value::error(ErrorCode::Value);
    }
    const auto criteria = args.area(2, &error);
    if (!criteria)
        return error;
    if (criteria->rows() < 2)
        return Value::error(ErrorCode::Value);

    // Each condition row as (list column, criterion) pairs; a condition under a
    // label the list does not have matches no record.
    struct Condition {
        int column;
        Criterion criterion;
    };
    std::vector<std::vector<Condition>> alternatives;
    std::vector<bool> impossible;
    for (int r = 1; r < criteria->rows(); ++r) {
        std::vector<Condition> all;
        bool none = false;
        for (int c = 0; c < criteria->columns(); ++c) {
            const Value condition = args.at(*criteria, r, c);
            if (condition.isEmpty() || (condition.isText() && condition.textValue().isEmpty()))
                continue;
            const int column = columnLabelled(args, *list, label(args, *criteria, 0, c));
            if (column < 0) {
                none = true;
                continue;
            }
            all.push_back({column, Criterion(condition, Criterion::Prefix)});
        }
        alternatives.push_back(std::move(all));
        impossible.push_back(none);
    }
    for (int row = 1; row < list->rows(); ++row) {
        for (size_t a = 0; a < alternatives.size(); ++a) {
            if (impossible[a])
                continue;
            bool all = true;
            for (const Condition &condition : alternatives[a]) {
                if (!condition.criterion.matches(args.at(*list, row, condition.column))) {
                    all = false;
                    break;
                }
            }
            if (all) {
                q.rows.push_back(row);
                break;
            }
        }
    }
    return Value();
}

// The numbers of the field in the matching records (text, logical values and empty cells skipped).
Value numbers(Arguments &args, std::vector<double> &out)
{
    Query q;
    const Value error = query(args, q);
    if (error.isError())
        return error;
    for (int row : q.rows) {
        const Value v = args.at(q.list, row, q.field);
        if (v.isError())
            return v;
        if (v.isNumber())
            out.push_back(v.toDouble());
    }
    return Value();
}

Value dsum(Arguments &args)
{
    std::vector<double> values;
    const Value error = numbers(args, values);
    if (error.isError())
        return error;
    double total = 0;
    for (double v : values)
        total += v;
    return Value::number(total);
}

Value daverage(Arguments &args)
{
    std::vector<double> values;
    const Value error = numbers(args, values);
    if (error.isError())
        return error;
    if (values.empty())
        return Value::error(ErrorCode::Div0);
    double total = 0;
    for (double v : values)
        total += v;
    return Value::number(total / double(values.size()));
}

template <bool largest>
Value dextreme(Arguments &args)
{
    std::vector<double> values;
    const Value error = numbers(args, values);
    if (error.isError())
        return error;
    if (values.empty())
        return Value::number(0);
    double best = values.front();
    for (double v : values)
        best = largest ? std::max(best, v) : std::min(best, v);
    return Value::number(best);
}

Value dproduct(Arguments &args)
{
    std::vector<double> values;
    const Value error = numbers(args, values);
    if (error.isError())
        return error;
    if (values.empty())
        return Value::number(0);
    double product = 1;
    for (double v : values)
        product *= v;
    return Value::number(product);
}

// DCOUNT counts numbers, DCOUNTA non-empty cells; without a field, the records.
template <bool any>
Value dcount(Arguments &args)
{
    Query q;
    const Value error = query(args, q, true);
    if (error.isError())
        return error;
    if (q.field < 0)
        return Value::number(double(q.rows.size()));
    int n = 0;
    for (int row : q.rows) {
        const Value v = args.at(q.list, row, q.field);
        if (any ? !(v.isEmpty() || (v.isText() && v.textValue().isEmpty())) : v.isNumber())
            ++n;
    }
    return Value::number(n);
}

// DGET: the field of the one matching record; #VALUE! for none, #NUM! for several.
Value dget(Arguments &args)
{
    Query q;
    const Value error = query(args, q);
    if (error.isError())
        return error;
    if (q.rows.empty())
        return Value::error(ErrorCode::Value);
    if (q.rows.size() > 1)
        return Value::error(ErrorCode::Num);
    const Value v = args.at(q.list, q.rows.front(), q.field);
    return v.isEmpty() ? Value::number(0) : v;
}

} // namespace

const std::vector<FunctionEntry> &databaseFunctions()
{
    static const std::vector<FunctionEntry> table = {
        {"DAVERAGE", daverage},
        {"DCOUNT", dcount<false>},
        {"DCOUNTA", dcount<true>},
        {"DGET", dget},
        {"DMAX", dextreme<true>},
        {"DMIN", dextreme<false>},
        {"DPRODUCT", dproduct},
        {"DSUM", dsum},
    };
    return table;
}

} // namespace velmora::formula
