#include "Evaluation.h"

#include "Workbook.h"

#include <QSet>

namespace velmora::formula {

namespace {

// Functions that read where a reference points, not the value there: a
// reference given to them is not a part of its own.
bool takesReferences(const QString &function)
{
    static const QSet<QString> names{
        QStringLiteral("ROW"),       QStringLiteral("COLUMN"),     QStringLiteral("ROWS"),    QStringLiteral("COLUMNS"),
        QStringLiteral("OFFSET"),    QStringLiteral("INDEX"),      QStringLiteral("ISREF"),   QStringLiteral("CELL"),
        QStringLiteral("AREAS"),     QStringLiteral("SUMIF"),      QStringLiteral("COUNTIF"), QStringLiteral("COUNTBLANK"),
        QStringLiteral("SUBTOTAL"),  QStringLiteral("ISBLANK"),    QStringLiteral("COUNT"),   QStringLiteral("COUNTA"),
        QStringLiteral("SUM"),       QStringLiteral("AVERAGE"),    QStringLiteral("MAX"),     QStringLiteral("MIN"),
        QStringLiteral("PRODUCT"),   QStringLiteral("LOOKUP"),     QStringLiteral("VLOOKUP"), QStringLiteral("HLOOKUP"),
        QStringLiteral("MATCH"),     QStringLiteral("RANK"),       QStringLiteral("STDEV"),   QStringLiteral("VAR"),
        QStringLiteral("SUMPRODUCT"), QStringLiteral("LARGE"),     QStringLiteral("SMALL"),   QStringLiteral("MEDIAN"),
        QStringLiteral("MODE"),      QStringLiteral("DCOUNT"),     QStringLiteral("DSUM"),    QStringLiteral("DAVERAGE")};
    // SUM(A1) and SUM(5) differ where A1 holds text: the aggregates keep their references too.
    return names.contains(function);
}

int precedence(const Node *node)
{
    switch (node->type) {
    case Node::Type::Binary: {
        const QString &op = node->name;
        if (op == u"&")
            return 2;
        if (op == u"+" || op == u"-")
            return 3;
        if (op == u"*" || op == u"/")
            return 4;
        if (op == u"^")
            return 5;
        return 1; // comparisons
    }
    case Node::Type::Percent:
        return 6;
    case Node::Type::Negate:
    case Node::Type::Plus:
        return 7;
    default:
        return 9;
    }
}

QString sheetPrefix(const QString &sheet)
{
    if (sheet.isEmpty())
        return QString();
    bool plain = !sheet.at(0).isDigit();
    for (const QChar c : sheet)
        plain = plain && (c.isLetterOrNumber() || c == u'_' || c == u'.');
    return plain ? sheet + u'!' : u'\'' + QString(sheet).replace(u'\'', QStringLiteral("''")) + QStringLiteral("'!");
}

} // namespace

FormulaEvaluation::FormulaEvaluation(const Workbook &book, int sheet, CellRef cell)
    : m_book(&book), m_sheet(sheet), m_cell(cell)
{
    const Sheet &cells = book.sheet(sheet).cells;
    if (!cells.isFormula(cell) || !cells.formulaError(cell).isEmpty())
        return;
    m_root = parseFormula(cells.input(cell).mid(1)).root;
    if (!m_root)
        return;
    // The parts in the order they are worked out: operands before what uses them.
    auto collect = [this](auto &&self, const Node *node, const Node *parent) -> void {
        for (const NodePtr &arg : node->args)
            self(self, arg.get(), node);
        switch (node->type) {
        case Node::Type::Constant:
        case Node::Type::Range:
        case Node::Type::Name:
        case Node::Type::Intersect:
        case Node::Type::Span:
            return; // a block is read by what uses it
        case Node::Type::Reference:
            if (parent && (parent->type == Node::Type::Intersect || parent->type == Node::Type::Span
                           || (parent->type == Node::Type::Call && takesReferences(parent->name))))
                return;
            break;
        default:
            break;
        }
        m_parts.push_back(node);
    };
    collect(collect, m_root.get(), nullptr);
    if (m_parts.empty() || m_parts.back() != m_root.get())
        m_parts.push_back(m_root.get()); // =5, =A1:A3: the whole at once
}

QString FormulaEvaluation::reference() const
{
    return sheetPrefix(m_book->sheet(m_sheet).name) + QStringLiteral("$%1$%2").arg(columnName(m_cell.column)).arg(m_cell.row + 1);
}

const Node *FormulaEvaluation::nextPart() const
{
    for (const Node *part : m_parts) {
        if (!m_done.count(part))
            return part;
    }
    return nullptr;
}

bool FormulaEvaluation::finished() const
{
    return !m_root || m_done.count(m_root.get()) > 0;
}

QString FormulaEvaluation::literal(const Value &value)
{
    switch (value.kind()) {
    case Value::Kind::Empty:
        return QStringLiteral("0");
    case Value::Kind::Text:
        return u'"' + QString(value.textValue()).replace(u'"', QStringLiteral("\"\"")) + u'"';
    case Value::Kind::Number:
        return formatNumber(value.toDouble());
    default:
        return value.display();
    }
}

void FormulaEvaluation::render(const Node *node, QString &out, int parentPrecedence, bool right) const
{
    const bool marked = node == nextPart();
    const int start = int(out.size());
    const auto done = m_done.find(node);
    const int own = done != m_done.end() ? 9 : precedence(node);
    const bool parens = own < parentPrecedence || (right && own == parentPrecedence && own < 9);
    if (parens)
        out += u'(';
    const int inner = int(out.size());
    if (done != m_done.end()) {
        out += done->second;
    } else {
        switch (node->type) {
        case Node::Type::Constant:
            out += node->constant.isText() || node->constant.isEmpty() ? literal(node->constant) : node->constant.display();
            break;
        case Node::Type::Reference:
            out += sheetPrefix(node->sheet) + cellName(node->ref);
            break;
        case Node::Type::Range:
            out += sheetPrefix(node->sheet) + cellName(node->ref) + u':' + cellName(node->refEnd);
            break;
        case Node::Type::Name:
            out += node->name;
            break;
        case Node::Type::Negate:
        case Node::Type::Plus:
            out += node->type == Node::Type::Negate ? u'-' : u'+';
            render(node->args.at(0).get(), out, own, false);
            break;
        case Node::Type::Percent:
            render(node->args.at(0).get(), out, own, false);
            out += u'%';
            break;
        case Node::Type::Binary:
            render(node->args.at(0).get(), out, own, false);
            out += node->name;
            render(node->args.at(1).get(), out, own, true);
            break;
        case Node::Type::Intersect:
        case Node::Type::Span:
            render(node->args.at(0).get(), out, 9, false);
            out += node->type == Node::Type::Span ? u':' : u' ';
            render(node->args.at(1).get(), out, 9, false);
            break;
        case Node::Type::Call:
            out += node->name + u'(';
            for (size_t i = 0; i < node->args.size(); ++i) {
                if (i > 0)
                    out += u',';
                render(node->args[i].get(), out, 0, false);
            }
            out += u')';
            break;
        }
    }
    if (parens)
        out += u')';
    if (marked) {
        m_markStart = parens ? inner : start;
        m_markLength = int(out.size()) - start - (parens ? 2 : 0);
    }
}

QString FormulaEvaluation::text() const
{
    m_markStart = 0;
    m_markLength = 0;
    if (!m_root)
        return m_book->sheet(m_sheet).cells.input(m_cell);
    QString out = QStringLiteral("=");
    render(m_root.get(), out, 0, false);
    if (finished()) {
        m_markLength = 0;
        return m_done.at(m_root.get()); // the value alone, as the dialog ends
    }
    return out;
}

QString FormulaEvaluation::written(const Node *node) const
{
    // The part as first written: nothing of it worked out yet.
    FormulaEvaluation plain(*this);
    plain.m_done.clear();
    QString out;
    plain.render(node, out, 0, false);
    return out;
}

Value FormulaEvaluation::valueOf(const Node *node) const
{
    const Sheet &cells = m_book->sheet(m_sheet).cells;
    if (node == m_root.get())
        return cells.value(m_cell); // the cell's own value: ROW(), COLUMN() and the like read it where it is
    // Worked out in a spare cell of a copy of the sheet: the references are absolute positions already.
    Sheet scratch = cells;
    CellRef spare{kMaxRows - 1, kMaxColumns - 1};
    while (!scratch.input(spare).isEmpty() && spare.row > 0)
        --spare.row;
    QString part = written(node);
    if (node->type == Node::Type::Call && node->args.empty() && (node->name == u"ROW" || node->name == u"COLUMN"))
        part = node->name + u'(' + cellName(m_cell) + u')';
    scratch.setInput(spare, u'=' + part);
    return scratch.value(spare);
}

void FormulaEvaluation::evaluate()
{
    const Node *part = nextPart();
    if (!part)
        return;
    m_done[part] = literal(valueOf(part));
}

bool FormulaEvaluation::nextIsCell(int *sheet, CellRef *cell) const
{
    const Node *part = nextPart();
    if (!part || part->type != Node::Type::Reference)
        return false;
    const int index = part->sheet.isEmpty() ? m_sheet : m_book->indexOf(part->sheet);
    if (index < 0)
        return false;
    if (sheet)
        *sheet = index;
    if (cell)
        *cell = part->ref;
    return true;
}

QString FormulaEvaluation::result() const
{
    return literal(m_book->sheet(m_sheet).cells.value(m_cell));
}

EvaluationStack::EvaluationStack(const Workbook &book, int sheet, CellRef cell)
    : m_book(&book), m_sheet(sheet), m_cell(cell)
{
    m_levels.emplace_back(book, sheet, cell);
}

void EvaluationStack::evaluate()
{
    if (finished()) {
        // 重新启动: from the start again.
        m_levels.clear();
        m_levels.emplace_back(*m_book, m_sheet, m_cell);
        return;
    }
    if (current().finished() && canStepOut())
        return stepOut();
    current().evaluate();
}

bool EvaluationStack::canStepIn() const
{
    int sheet = 0;
    CellRef cell;
    return current().nextIsCell(&sheet, &cell) && m_levels.size() < 16;
}

void EvaluationStack::stepIn()
{
    int sheet = 0;
    CellRef cell;
    if (!canStepIn() || !current().nextIsCell(&sheet, &cell))
        return;
    m_levels.emplace_back(*m_book, sheet, cell);
}

void EvaluationStack::stepOut()
{
    if (!canStepOut())
        return;
    m_levels.pop_back();
    current().evaluate(); // the reference stepped into becomes its value
}

} // namespace velmora::formula
