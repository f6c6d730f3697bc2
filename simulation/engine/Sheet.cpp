#include "Sheet.h"
#include "TableEntry.h"
#include "functions/Library.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <optional>

namespace velmora::formula {

namespace {
// Cells are computed after the cells they need, so a formula's own evaluation
// goes deep only into a cycle, which ends here as #REF! before it exhausts
// the stack (1 MB for a program's main thread on Windows).
constexpr int kMaxChain = 400;

using SheetCell = std::pair<const Sheet *, CellRef>;

// {=TABLE(B1,A2)}, {=TABLE(,A2)}, {=TABLE(B1,)}: a call of TABLE with the two
// input cells (a missing one an empty constant); null for any other entry.
NodePtr tableFormula(const QString &input)
{
    if (!input.startsWith(QLatin1String("{=")))
        return nullptr;
    static const QRegularExpression pattern(
        QStringLiteral("^\\{=TABLE\\(\\s*(\\$?[A-Z]{1,3}\\$?[0-9]+)?\\s*,\\s*(\\$?[A-Z]{1,3}\\$?[0-9]+)?\\s*\\)\\}$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = pattern.match(input);
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(2).isEmpty()))
        return nullptr;
    auto call = std::make_shared<Node>();
    call->type = Node::Type::Call;
    call->name = QStringLiteral("TABLE");
    for (int i = 1; i <= 2; ++i) {
        NodePtr arg = m.captured(i).isEmpty() ? nullptr : parseFormula(m.captured(i)).root;
        if (m.captured(i).isEmpty() || !arg) {
            if (!m.captured(i).isEmpty())
                return nullptr; // beyond the sheet
            auto missing = std::make_shared<Node>();
            arg = missing;
        }
        call->args.push_back(arg);
    }
    return call;
}

} // namespace

bool isDataTableEntry(const QString &input)
{
    return tableFormula(input) != nullptr;
}

class Evaluator {
public:
    explicit Evaluator(const Sheet &sheet) : m_sheet(sheet) {}

    Value cellValue(CellRef ref)
    {
        const auto cached = m_sheet.m_cache.values.find(ref);
        if (cached != m_sheet.m_cache.values.end())
            return cached->second;
        const Sheet::Cell *cell = m_sheet.cell(ref);
        if (!cell)
            return Value();
        if (!cell->isFormula)
            return cell->constant;
        if (const Value *held = m_sheet.heldValue(ref, cell))
            return *held;
        if (!cell->formula)
            return store(ref, Value::error(ErrorCode::Name));
        if (!warming()) {
            computeNeeded(ref);
            const auto done = m_sheet.m_cache.values.find(ref);
            if (done != m_sheet.m_cache.values.end())
                return done->second;
        }
        // One set for every sheet, so that a cycle through other sheets ends too.
        const std::pair<const Sheet *, CellRef> key{&m_sheet, ref};
        if (activeCells().count(key) || activeCells().size() >= size_t(kMaxChain))
            return Value::error(ErrorCode::Ref); // circular (or absurdly deep)
        activeCells().insert(key);
        const CellRef outer = m_self;
        m_self = ref;
        Value result = isTableCell(*cell) ? tableValue(ref, *cell) : evaluate(cell->formula);
        m_self = outer;
        activeCells().erase(key);
        if (result.isEmpty())
            result = Value::number(0);
        return store(ref, result);
    }

    CellRef self() const { return m_self; }
    const Sheet &sheet() const { return m_sheet; }

private:
    friend class velmora::formula::Arguments;

    static std::set<SheetCell> &activeCells()
    {
        static thread_local std::set<SheetCell> active;
        return active;
    }

    static bool &warming()
    {
        static thread_local bool on = false;
        return on;
    }

    // A formula cell of `sheet` whose value is not known yet.
    static bool pending(const Sheet *sheet, CellRef ref)
    {
        const Sheet::Cell *cell = sheet->cell(ref);
        return cell && cell->isFormula && cell->formula && !sheet->m_cache.values.count(ref)
            && !sheet->heldValue(ref, cell);
    }

    // The formula cells a formula reads, on whichever sheet, that are not computed yet.
    void pendingPrecedents(const Sheet *sheet, const Node &node, std::vector<SheetCell> &out) const
    {
        const Sheet *on = nullptr;
        CellRef first, last;
        bool cells = false;
        if (node.type == Node::Type::Reference || node.type == Node::Type::Range) {
            on = node.sheet.isEmpty() ? sheet : (sheet->m_links ? sheet->m_links->sheetNamed(node.sheet) : nullptr);
            first = node.ref;
            last = node.type == Node::Type::Range ? node.refEnd : node.ref;
            cells = true;
        } else if (node.type == Node::Type::Name) {
            on = sheet->m_links ? sheet->m_links->definedName(node.name, &first, &last) : nullptr;
            cells = true;
        }
        if (cells) {
            if (!on)
                return;
            if (first == last) {
                if (pending(on, first))
                    out.emplace_back(on, first);
                return;
            }
            for (const CellRef &ref : on->usedCellsIn(first, last)) {
                if (pending(on, ref))
                    out.emplace_back(on, ref);
            }
            return;
        }
        for (const NodePtr &arg : node.args)
            pendingPrecedents(sheet, *arg, out);
    }

    // Computes, without recursion, every formula cell `ref` needs before it,
    // and then `ref`: a depth-first walk whose cells are computed on the way
    // back, when what they read is known. A cycle is left for the
    // computation itself to find.
    void computeNeeded(CellRef ref)
    {
        struct Frame {
            SheetCell cell;
            std::vector<SheetCell> needs;
            size_t next = 0;
        };
        warming() = true;
        std::vector<Frame> stack;
        std::set<SheetCell> onStack;
        auto push = [&](const SheetCell &cell) {
            Frame frame{cell, {}, 0};
            pendingPrecedents(cell.first, *cell.first->cell(cell.second)->formula, frame.needs);
            onStack.insert(cell);
            stack.push_back(std::move(frame));
        };
        push({&m_sheet, ref});
        while (!stack.empty()) {
            Frame &top = stack.back();
            if (top.next < top.needs.size()) {
                const SheetCell next = top.needs[top.next++];
                if (!onStack.count(next) && pending(next.first, next.second))
                    push(next);
                continue;
            }
            const SheetCell done = top.cell;
            Evaluator(*done.first).cellValue(done.second);
            onStack.erase(done);
            stack.pop_back();
        }
        warming() = false;
    }

    // The sheet a reference is on: its own unless it names another.
    const Sheet *sheetOf(const Node &node) const
    {
        if (node.sheet.isEmpty())
            return &m_sheet;
        return m_sheet.m_links ? m_sheet.m_links->sheetNamed(node.sheet) : nullptr;
    }

    Value valueOn(const Sheet *sheet, CellRef ref)
    {
        if (!sheet)
            return Value::error(ErrorCode::Ref);
        if (sheet == &m_sheet)
            return cellValue(ref);
        return Evaluator(*sheet).cellValue(ref);
    }

    // A defined name as the sheet and cells it stands for; false when unknown.
    bool resolveName(const Node &node, const Sheet **sheet, CellRef *first, CellRef *last) const
    {
        *sheet = m_sheet.m_links ? m_sheet.m_links->definedName(node.name, first, last) : nullptr;
        return *sheet != nullptr;
    }

    // 模拟运算表: a cell of its result block, {=TABLE(row input,column input)}.
    static bool isTableCell(const Sheet::Cell &cell)
    {
        return cell.formula && cell.formula->type == Node::Type::Call && cell.formula->name == QLatin1String("TABLE")
            && cell.input.startsWith(QLatin1String("{="));
    }

    // The table's formula worked out again with the input cells holding this
    // cell's row and column values: on a copy of the sheet (its cells shared,
    // its values its own), so that the sheet itself keeps what it shows. The
    // block is the run of cells with this entry above and left of the cell;
    // the formulas and the values to put in stand in the row above it and the
    // column left of it.
    Value tableValue(CellRef at, const Sheet::Cell &cell)
    {
        static thread_local int depth = 0;
        if (depth > 0) // a table read while another is worked out
            return Value::error(ErrorCode::Ref);
        int top = at.row;
        int left = at.column;
        while (top > 0 && m_sheet.input(CellRef{top - 1, at.column}) == cell.input)
            --top;
        while (left > 0 && m_sheet.input(CellRef{at.row, left - 1}) == cell.input)
            --left;
        auto inputCell = [&cell](size_t i) -> std::optional<CellRef> {
            const Node &arg = *cell.formula->args[i];
            if (arg.type == Node::Type::Reference && arg.sheet.isEmpty())
                return arg.ref;
            return std::nullopt;
        };
        const auto row = inputCell(0);
        const auto column = inputCell(1);
        if (top == 0 || left == 0 || (!row && !column))
            return Value::error(ErrorCode::Ref);
        CellRef formula;
        std::vector<std::pair<CellRef, CellRef>> put; // input cell, the cell whose value it takes
        if (row && column) {
            formula = CellRef{top - 1, left - 1};
            put = {{*row, CellRef{top - 1, at.column}}, {*column, CellRef{at.row, left - 1}}};
        } else if (column) {
            formula = CellRef{top - 1, at.column};
            put = {{*column, CellRef{at.row, left - 1}}};
        } else {
            formula = CellRef{at.row, left - 1};
            put = {{*row, CellRef{top - 1, at.column}}};
        }
        Sheet trial = m_sheet;
        trial.m_holding = false;
        trial.m_held.reset();
        for (const auto &[target, from] : put) {
            Sheet::Cell value;
            value.constant = cellValue(from);
            value.input = value.constant.display();
            trial.ownBlock(target.row)[target] = std::move(value);
        }
        ++depth;
        const Value result = Evaluator(trial).cellValue(formula);
        --depth;
        return result;
    }

    Value store(CellRef ref, const Value &value)
    {
        m_sheet.m_cache.values[ref] = value;
        return value;
    }

    Value evaluate(const NodePtr &node) { return evaluate(*node); }

    Value evaluate(const Node &node)
    {
        switch (node.type) {
        case Node::Type::Constant:
            return node.constant;
        case Node::Type::Reference:
            return valueOn(sheetOf(node), node.ref);
        case Node::Type::Range:
            return sheetOf(node) ? Value::error(ErrorCode::Value) // a range where one value is wanted
                                  : Value::error(ErrorCode::Ref);
        case Node::Type::Name: {
            const Sheet *sheet = nullptr;
            CellRef first, last;
            if (!resolveName(node, &sheet, &first, &last))
                return Value::error(ErrorCode::Name);
            return first == last ? valueOn(sheet, first) : Value::error(ErrorCode::Value);
        }
        case Node::Type::Negate: {
            const Value v = toNumber(evaluate(node.args[0]));
            return v.isError() ? v : Value::number(-v.toDouble());
        }
        case Node::Type::Plus:
            return evaluate(node.args[0]);
        case Node::Type::Percent: {
            const Value v = toNumber(evaluate(node.args[0]));
            return v.isError() ? v : Value::number(v.toDouble() / 100.0);
        }
        case Node::Type::Binary:
            return binary(node.name, evaluate(node.args[0]), evaluate(node.args[1]));
        case Node::Type::Call:
            return call(node);
        case Node::Type::Intersect:
        case Node::Type::Span: {
            Value error;
            const auto area = areaOf(node, &error);
            if (!area)
                return error;
            if (area->first != area->last)
                return Value::error(ErrorCode::Value);
            return valueOn(area->sheet, area->first);
        }
        }
        return Value::error(ErrorCode::Value);
    }

    static Value binary(const QString &op, const Value &left, const Value &right)
    {
        if (left.isError())
            return left;
        if (right.isError())
            return right;
        if (op == QLatin1String("&"))
            return Value::text(toText(left).textValue() + toText(right).textValue());
        if (op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("<")
            || op == QLatin1String(">") || op == QLatin1String("<=") || op == QLatin1String(">=")) {
            const int c = compareValues(left, right);
            if (op == QLatin1String("="))
                return Value::boolean(c == 0);
            if (op == QLatin1String("<>"))
                return Value::boolean(c != 0);
            if (op == QLatin1String("<"))
                return Value::boolean(c < 0);
            if (op == QLatin1String(">"))
                return Value::boolean(c > 0);
            if (op == QLatin1String("<="))
                return Value::boolean(c <= 0);
            return Value::boolean(c >= 0);
        }
        const Value a = toNumber(left);
        if (a.isError())
            return a;
        const Value b = toNumber(right);
        if (b.isError())
            return b;
        const double x = a.toDouble();
        const double y = b.toDouble();
        if (op == QLatin1String("+"))
            return Value::number(x + y);
        if (op == QLatin1String("-"))
            return Value::number(x - y);
        if (op == QLatin1String("*"))
            return Value::number(x * y);
        if (op == QLatin1String("/"))
            return y == 0 ? Value::error(ErrorCode::Div0) : Value::number(x / y);
        if (op == QLatin1String("^")) {
            if (x == 0 && y == 0)
                return Value::error(ErrorCode::Num);
            if (x == 0 && y < 0)
                return Value::error(ErrorCode::Div0);
            return Value::number(std::pow(x, y)); // NaN (negative root) becomes #NUM!
        }
        return Value::error(ErrorCode::Value);
    }

    // Whether a node stands for cells where a reference is wanted: a
    // reference, range, name, intersection, span, or INDEX/CHOOSE over references.
    static bool isReferenceNode(const Node &node)
    {
        switch (node.type) {
        case Node::Type::Reference:
        case Node::Type::Range:
        case Node::Type::Name:
        case Node::Type::Intersect:
        case Node::Type::Span:
            return true;
        case Node::Type::Call:
            if (!referenceEvaluator(node.function) || node.args.empty())
                return false;
            if (node.name == QLatin1String("INDEX"))
                return isReferenceNode(*node.args[0]);
            // CHOOSE: when every choice is one.
            for (size_t i = 1; i < node.args.size(); ++i) {
                if (!isReferenceNode(*node.args[i]))
                    return false;
            }
            return node.args.size() > 1;
        default:
            return false;
        }
    }

    // The cells a reference node stands for; nullopt with `error` set
    // (#REF!, #NAME?, or what the node evaluates to; #VALUE! for no reference).
    std::optional<Area> areaOf(const Node &node, Value *error)
    {
        Area a;
        switch (node.type) {
        case Node::Type::Reference:
        case Node::Type::Range:
            a.sheet = sheetOf(node);
            a.first = node.ref;
            a.last = node.type == Node::Type::Range ? node.refEnd : node.ref;
            if (!a.sheet) {
                *error = Value::error(ErrorCode::Ref);
                return std::nullopt;
            }
            return a;
        case Node::Type::Name:
            if (!resolveName(node, &a.sheet, &a.first, &a.last)) {
                *error = Value::error(ErrorCode::Name);
                return std::nullopt;
            }
            return a;
        case Node::Type::Intersect:
            return intersect(node, error);
        case Node::Type::Span: {
            const auto left = areaOf(*node.args[0], error);
            if (!left)
                return std::nullopt;
            const auto right = areaOf(*node.args[1], error);
            if (!right)
                return std::nullopt;
            if (left->sheet != right->sheet) {
                *error = Value::error(ErrorCode::Value);
                return std::nullopt;
            }
            return Area{left->sheet,
                        CellRef{std::min(left->first.row, right->first.row), std::min(left->first.column, right->first.column)},
                        CellRef{std::max(left->last.row, right->last.row), std::max(left->last.column, right->last.column)}};
        }
        case Node::Type::Call:
            if (const ReferenceEvaluator reference = referenceEvaluator(node.function); reference && isReferenceNode(node)) {
                Arguments args(*this, node);
                return reference(args, error);
            }
            break;
        default:
            break;
        }
        // Not a reference: an error it evaluates to, else #VALUE!.
        const Value v = evaluate(node);
        *error = v.isError() ? v : Value::error(ErrorCode::Value);
        return std::nullopt;
    }

    // The cells two references have in common; #NULL! when none.
    std::optional<Area> intersect(const Node &node, Value *error)
    {
        std::optional<Area> result;
        for (const NodePtr &arg : node.args) {
            auto a = areaOf(*arg, error);
            if (!a)
                return std::nullopt;
            if (result) {
                if (result->sheet != a->sheet) {
                    *error = Value::error(ErrorCode::Value);
                    return std::nullopt;
                }
                a->first = CellRef{std::max(a->first.row, result->first.row), std::max(a->first.column, result->first.column)};
                a->last = CellRef{std::min(a->last.row, result->last.row), std::min(a->last.column, result->last.column)};
                if (a->first.row > a->last.row || a->first.column > a->last.column) {
                    *error = Value::error(ErrorCode::Null);
                    return std::nullopt;
                }
            }
            result = a;
        }
        return result;
    }

    Value call(const Node &node)
    {
        const FunctionEvaluator evaluate = functionEvaluator(node.function);
        if (!evaluate)
            return Value::error(ErrorCode::Name);
        Arguments args(*this, node);
        return evaluate(args);
    }

    const Sheet &m_sheet;
    CellRef m_self;
};

// Arguments, on the evaluator of the formula's sheet.

Value Arguments::value(int i)
{
    return m_evaluator.evaluate(m_call.args[size_t(i)]);
}

Value Arguments::number(int i)
{
    return toNumber(value(i));
}

Value Arguments::integer(int i)
{
    const Value v = number(i);
    return v.isError() ? v : Value::number(std::trunc(v.toDouble()));
}

Value Arguments::text(int i)
{
    return toText(value(i));
}

Value Arguments::truth(int i)
{
    const Value v = value(i);
    switch (v.kind()) {
    case Value::Kind::Error:
        return v;
    case Value::Kind::Empty:
        return Value::boolean(false);
    case Value::Kind::Number:
    case Value::Kind::Boolean:
        return Value::boolean(v.toDouble() != 0);
    case Value::Kind::Text:
        if (v.textValue().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
            return Value::boolean(true);
        if (v.textValue().compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
            return Value::boolean(false);
        return Value::error(ErrorCode::Value);
    }
    return Value::error(ErrorCode::Value);
}

bool Arguments::isReference(int i) const
{
    return Evaluator::isReferenceNode(node(i));
}

std::optional<Area> Arguments::area(int i, Value *error)
{
    return m_evaluator.areaOf(node(i), error);
}

Value Arguments::at(const Area &area, int row, int column)
{
    return m_evaluator.valueOn(area.sheet, CellRef{area.first.row + row, area.first.column + column});
}

std::vector<CellRef> Arguments::used(const Area &area) const
{
    return area.sheet->usedCellsIn(area.first, area.last);
}

Value Arguments::valueOf(const Sheet *sheet, CellRef ref)
{
    return m_evaluator.valueOn(sheet, ref);
}

std::vector<Arguments::Item> Arguments::items(int from)
{
    std::vector<Item> out;
    for (int i = from; i < size(); ++i) {
        if (!isReference(i)) {
            out.push_back({value(i), true});
            continue;
        }
        Value error;
        const auto a = area(i, &error);
        if (!a) {
            out.push_back({error, false});
            continue;
        }
        for (const CellRef &ref : used(*a))
            out.push_back({valueOf(a->sheet, ref), false});
    }
    return out;
}

Value Arguments::collectNumbers(bool skipErrors, std::vector<double> &numbers, int from, int to)
{
    const int end = to < 0 ? size() : std::min(to, size());
    for (int i = from; i < end; ++i) {
        if (isReference(i)) {
            Value error;
            const auto a = area(i, &error);
            if (!a) {
                if (!skipErrors)
                    return error;
                continue;
            }
            for (const CellRef &ref : used(*a)) {
                const Value v = valueOf(a->sheet, ref);
                if (v.isError()) {
                    if (!skipErrors)
                        return v;
                } else if (v.isNumber()) {
                    numbers.push_back(v.toDouble());
                }
            }
            continue;
        }
        const Value v = value(i);
        if (v.isError()) {
            if (!skipErrors)
                return v;
            continue;
        }
        if (v.isEmpty())
            continue;
        const Value n = toNumber(v);
        if (n.isError()) {
            if (!skipErrors)
                return n;
            continue;
        }
        numbers.push_back(n.toDouble());
    }
    return Value();
}

CellRef Arguments::self() const
{
    return m_evaluator.self();
}

bool Arguments::callsFunction(const Sheet *sheet, CellRef ref, const QString &function) const
{
    const Sheet::Cell *cell = sheet->cell(ref);
    return cell && cell->formula && functionsIn(cell->formula).contains(function);
}

Sheet::Sheet(int rows, int columns)
    : m_rows(std::clamp(rows, 1, kMaxRows)), m_columns(std::clamp(columns, 1, kMaxColumns))
{
}

bool Sheet::contains(CellRef ref) const
{
    return ref.row >= 0 && ref.row < m_rows && ref.column >= 0 && ref.column < m_columns;
}

bool Sheet::setInput(CellRef ref, const QString &input)
{
    if (!contains(ref))
        return false;
    m_cache.forget();
    if (m_holding && input != this->input(ref))
        m_stale = true;
    if (input.isEmpty()) {
        const size_t index = size_t(ref.row / kBlockRows);
        if (index < m_blocks.size() && m_blocks[index] && m_blocks[index]->count(ref)) {
            Block &block = ownBlock(ref.row);
            block.erase(ref);
            if (block.empty())
                m_blocks[index].reset();
        }
        return true;
    }
    Cell cell;
    cell.input = input;
    if (input.startsWith(u'=')) {
        cell.isFormula = true;
        ParseResult parsed = parseFormula(input.mid(1));
        cell.formula = parsed.root;
        cell.formulaError = parsed.error;
    } else if (NodePtr table = tableFormula(input)) {
        cell.isFormula = true;
        cell.formula = std::move(table);
    } else {
        cell.constant = parseConstant(input);
    }
    ownBlock(ref.row)[ref] = std::move(cell);
    return true;
}

QString Sheet::input(CellRef ref) const
{
    const Cell *c = cell(ref);
    return c ? c->input : QString();
}

void Sheet::clear()
{
    if (m_holding && !usedCells().empty())
        m_stale = true;
    m_blocks.clear();
    m_cache.forget();
}

const Value *Sheet::heldValue(CellRef ref, const Cell *cell) const
{
    if (!m_held)
        return nullptr;
    const auto it = m_held->find(ref);
    if (it == m_held->end() || it->second.input != cell->input)
        return nullptr;
    return &it->second.value;
}

void Sheet::setHolding(bool on)
{
    m_holding = on;
    if (!on) {
        calculate();
        m_held.reset();
    }
}

void Sheet::hold()
{
    if (!m_holding)
        return;
    auto held = std::make_shared<HeldValues>();
    bool changed = false;
    for (const CellRef &ref : usedCells()) {
        const Cell *c = cell(ref);
        if (!c->isFormula)
            continue;
        if (const Value *kept = heldValue(ref, c)) {
            held->emplace(ref, Held{c->input, *kept});
            continue;
        }
        // Computed from what the other cells show now, held ones included.
        held->emplace(ref, Held{c->input, value(ref)});
        changed = true;
    }
    if (changed || !m_held || m_held->size() != held->size())
        m_held = std::move(held);
}

void Sheet::calculate()
{
    m_held.reset();
    m_cache.forget();
    m_stale = false;
    hold();
}

bool Sheet::isFormula(CellRef ref) const
{
    const Cell *c = cell(ref);
    return c && c->isFormula;
}

QString Sheet::formulaError(CellRef ref) const
{
    const Cell *c = cell(ref);
    return c ? c->formulaError : QString();
}

QStringList Sheet::functionsUsed(CellRef ref) const
{
    const Cell *c = cell(ref);
    return c && c->formula ? functionsIn(c->formula) : QStringList();
}

bool Sheet::formulaRefersToCells(CellRef ref) const
{
    const Cell *c = cell(ref);
    return c && c->formula && refersToCells(c->formula);
}

std::vector<Sheet::Reference> Sheet::references(CellRef ref) const
{
    std::vector<Reference> out;
    const Cell *c = cell(ref);
    if (!c || !c->formula)
        return out;
    auto add = [&out](const Reference &r) {
        if (std::find(out.begin(), out.end(), r) == out.end())
            out.push_back(r);
    };
    std::vector<const Node *> todo{c->formula.get()};
    std::vector<const Node *> order; // depth first, as written
    while (!todo.empty()) {
        const Node *node = todo.back();
        todo.pop_back();
        order.push_back(node);
        for (auto it = node->args.rbegin(); it != node->args.rend(); ++it)
            todo.push_back(it->get());
    }
    for (const Node *node : order) {
        if (node->type == Node::Type::Reference || node->type == Node::Type::Range) {
            Reference r;
            r.sheet = node->sheet.isEmpty() ? this : (m_links ? m_links->sheetNamed(node->sheet) : nullptr);
            const CellRef end = node->type == Node::Type::Range ? node->refEnd : node->ref;
            r.first = CellRef{std::min(node->ref.row, end.row), std::min(node->ref.column, end.column)};
            r.last = CellRef{std::max(node->ref.row, end.row), std::max(node->ref.column, end.column)};
            add(r);
        } else if (node->type == Node::Type::Name && m_links) {
            Reference r;
            r.sheet = m_links->definedName(node->name, &r.first, &r.last);
            if (r.sheet)
                add(r);
        }
    }
    return out;
}

Value Sheet::value(CellRef ref) const
{
    return Evaluator(*this).cellValue(ref);
}

std::vector<CellRef> Sheet::usedCells() const
{
    std::vector<CellRef> refs;
    for (const auto &block : m_blocks) {
        if (!block)
            continue;
        for (const auto &entry : *block)
            refs.push_back(entry.first);
    }
    return refs;
}

std::vector<CellRef> Sheet::usedCellsIn(CellRef first, CellRef last) const
{
    std::vector<CellRef> refs;
    if (first.row > last.row || first.column > last.column)
        return refs;
    const size_t end = std::min(m_blocks.size(), size_t(last.row / kBlockRows) + 1);
    for (size_t index = size_t(std::max(0, first.row) / kBlockRows); index < end; ++index) {
        const Block *block = m_blocks[index].get();
        if (!block)
            continue;
        // Row-major order: from the first corner to the last, skipping the columns outside.
        for (auto it = block->lower_bound(first); it != block->end() && !(last < it->first); ++it) {
            if (it->first.column < first.column)
                it = std::prev(block->lower_bound(CellRef{it->first.row, first.column}));
            else if (it->first.column <= last.column)
                refs.push_back(it->first);
            else
                it = std::prev(block->lower_bound(CellRef{it->first.row + 1, first.column}));
        }
    }
    return refs;
}

const Sheet::Cell *Sheet::cell(CellRef ref) const
{
    const size_t index = size_t(ref.row / kBlockRows);
    if (ref.row < 0 || index >= m_blocks.size() || !m_blocks[index])
        return nullptr;
    const auto it = m_blocks[index]->find(ref);
    return it == m_blocks[index]->end() ? nullptr : &it->second;
}

Sheet::Block &Sheet::ownBlock(int row)
{
    const size_t index = size_t(row / kBlockRows);
    if (index >= m_blocks.size())
        m_blocks.resize(index + 1);
    std::shared_ptr<Block> &block = m_blocks[index];
    if (!block)
        block = std::make_shared<Block>();
    else if (block.use_count() > 1)
        block = std::make_shared<Block>(*block); // shared with a copy: this sheet's own from now on
    return *block;
}

} // namespace velmora::formula
