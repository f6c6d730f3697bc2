#pragma once
// What a function's evaluation sees of its call: the arguments, evaluated
// when asked (IF evaluates only the branch it takes), the cells of the ones
// given as references, and the cell the formula is in. Each category's file
// gives a table of its functions; the sheet dispatches through one table
// indexed by the catalogue row the parser found, not by name.
#include "Parser.h"
#include "Value.h"

#include <optional>
#include <vector>

namespace velmora::formula {

class Sheet;
class Evaluator;

// A block of cells an argument refers to.
struct Area {
    const Sheet *sheet = nullptr;
    CellRef first;
    CellRef last;
    int rows() const { return last.row - first.row + 1; }
    int columns() const { return last.column - first.column + 1; }
};

class Arguments {
public:
    Arguments(Evaluator &evaluator, const Node &call) : m_evaluator(evaluator), m_call(call) {}

    int size() const { return int(m_call.args.size()); }
    bool has(int i) const { return i < size(); }
    const Node &node(int i) const { return *m_call.args[size_t(i)]; }

    // The argument's value; a range where one value is wanted is #VALUE!.
    Value value(int i);
    // The value as a number (empty 0, TRUE 1, text read as a number) or the error.
    Value number(int i);
    // A number truncated to an integer, or the error.
    Value integer(int i);
    Value text(int i);
    // TRUE/FALSE of a condition: numbers are true unless 0, "TRUE"/"FALSE" read; else #VALUE!.
    Value truth(int i);

    // Whether the argument is written as a reference, a range or a defined name.
    bool isReference(int i) const;
    // The cells of a reference argument; nullopt with `error` set (#REF!,
    // #NAME?, #VALUE! when it is no reference) otherwise.
    std::optional<Area> area(int i, Value *error);
    // The value of the cell `row`, `column` cells from the area's top left.
    Value at(const Area &area, int row, int column);
    // The cells of the area that hold an entry, row by row.
    std::vector<CellRef> used(const Area &area) const;
    Value valueOf(const Sheet *sheet, CellRef ref);

    // Every value of the arguments from `from` on, typed ones as they are and
    // the cells of references that hold an entry (row by row); `typed` says which.
    struct Item {
        Value value;
        bool typed;
    };
    std::vector<Item> items(int from = 0);

    // The numbers of an aggregate's arguments: in references only numbers
    // count; typed arguments also count TRUE/FALSE and numeric text. The first
    // error met is returned unless errors are skipped (COUNT).
    // Only the arguments from `from` up to `to` (exclusive; -1 for all).
    Value collectNumbers(bool skipErrors, std::vector<double> &numbers, int from = 0, int to = -1);

    // The cell the formula is in.
    CellRef self() const;
    // Whether a cell holds a formula that calls `function`.
    bool callsFunction(const Sheet *sheet, CellRef ref, const QString &function) const;

private:
    Evaluator &m_evaluator;
    const Node &m_call;
};

using FunctionEvaluator = Value (*)(Arguments &);
struct FunctionEntry {
    const char *name;
    FunctionEvaluator evaluate;
};

// Functions whose result can be a reference (INDEX, CHOOSE): the cells they
// stand for where a reference is wanted (SUM(INDEX(A1:C3,0,2)), INDEX(...):B5).
using ReferenceEvaluator = std::optional<Area> (*)(Arguments &, Value *error);
struct ReferenceEntry {
    const char *name;
    ReferenceEvaluator evaluate;
};
const std::vector<ReferenceEntry> &lookupReferences();
// The reference evaluation of the catalogue's row `index`; null when none.
ReferenceEvaluator referenceEvaluator(int index);

// Each category's functions.
const std::vector<FunctionEntry> &mathFunctions();
const std::vector<FunctionEntry> &statisticalFunctions();
const std::vector<FunctionEntry> &logicalFunctions();
const std::vector<FunctionEntry> &informationFunctions();
const std::vector<FunctionEntry> &textFunctions();
const std::vector<FunctionEntry> &dateTimeFunctions();
const std::vector<FunctionEntry> &lookupFunctions();
const std::vector<FunctionEntry> &financialFunctions();
const std::vector<FunctionEntry> &databaseFunctions();

// The evaluation of the catalogue's row `index`; null when none.
FunctionEvaluator functionEvaluator(int index);

// Conversions the sheet applies between values.
// The number an operand stands for in arithmetic: empty is 0, TRUE is 1, text
// only when it reads as a number (also "1,234", "2003-5-1", "13:30").
Value toNumber(const Value &v);
Value toText(const Value &v);
// Ordering across kinds: numbers < text < logical values; text ignores case.
int compareValues(Value a, Value b);
// Half away from zero, after taking the number to 15 significant digits so
// that 2.675 rounds to 2.68 as typed, not as stored in binary.
double roundHalfAway(double x, int digits);
// Text matched against a pattern with * (any run), ? (any one character) and
// ~ (the next character literally), ignoring case.
bool wildcardMatch(const QString &pattern, const QString &text);
// Where the pattern first matches in `text` at or after `from`; -1 when nowhere.
qsizetype wildcardFind(const QString &pattern, const QString &text, qsizetype from);

// A criterion of COUNTIF and SUMIF: a value to equal, or text such as ">=60",
// "<>"&B2, "销售部", "张*" (wildcards * ? ~), "" for empty cells.
class Criterion {
public:
    // Prefix: text without an operator matches text that begins with it, as a
    // criteria range of 高级筛选 and the D-functions reads it ("张" takes 张三).
    enum Mode { Whole, Prefix };
    explicit Criterion(const Value &criteria, Mode mode = Whole);
    bool matches(const Value &cell) const;

private:
    enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };
    bool equals(const Value &cell) const;
    Op m_op = Op::Equal;
    Value m_operand;
    bool m_bare = false; // no operator written: "" also matches text ""
};

// What RAND returns next, in [0, 1).
double sheetRandom();

// Dates as serial numbers: days since 1900-1-0, with the 1900-2-29 that the
// sheet has for compatibility (serial 60).
double serialOf(int year, int month, int day); // normalises months and days out of range
bool dateOf(double serial, int *year, int *month, int *day); // false before 0 or after 9999-12-31

} // namespace velmora::formula
