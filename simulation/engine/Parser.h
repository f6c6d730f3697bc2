#pragma once
// Formula text to expression tree. Precedence from tight to loose, as the
// imitated spreadsheet has it: unary minus, %, ^, * /, + -, &, comparisons.
// Unary minus binds tighter than ^ (=-2^2 is 4), ^ is left-associative.
// A space between two references is their intersection (=B1:B5 A3:C3 is B3).
// Whole columns and rows (A:A, $B:$D, 1:1, Sheet2!2:5) are ranges to the
// sheet's edge; ':' between references that are not plain cells (a function
// giving a reference, as INDEX does) spans the block enclosing both.
#include "Value.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace velmora::formula {

struct Node;
using NodePtr = std::shared_ptr<const Node>;

struct Node {
    enum class Type { Constant, Reference, Range, Name, Negate, Plus, Percent, Binary, Call, Intersect, Span };
    Type type = Type::Constant;
    Value constant;   // Constant
    CellRef ref;      // Reference; first corner of a Range
    CellRef refEnd;   // other corner of a Range
    QString sheet;    // Reference, Range: the sheet named before '!', empty for the formula's own
    QString name;     // Name, Call (upper case); Binary: the operator ("+", "<=", "&" ...)
    // Intersect: the two references or ranges; Span (`INDEX(...):B5`): the two
    // references whose enclosing block it stands for.
    std::vector<NodePtr> args;
    int function = -1; // Call: the function's row in functionCatalogue(), -1 when unknown
};

struct ParseResult {
    NodePtr root;  // null when the text is not a formula
    QString error; // why not, for the candidate
};

// Parses the text after the leading '='.
ParseResult parseFormula(const QString &formula);

// Upper-case names of the functions a tree calls, each once.
QStringList functionsIn(const NodePtr &root);
// Whether a tree refers to at least one cell or range.
bool refersToCells(const NodePtr &root);

// The functions the sheet knows; any other name evaluates to #NAME?.
bool isKnownFunction(const QString &upperName);

} // namespace velmora::formula
