#include "Parser.h"
#include "Functions.h"

#include <QLocale>

namespace velmora::formula {

namespace {

// Deeply nested input must not exhaust the stack.
constexpr int kMaxDepth = 100;
constexpr int kMaxLength = 8192;

// "A", "$IV": a column alone, as in A:A.
std::optional<int> columnSpec(QStringView text)
{
    if (text.startsWith(u'$'))
        text = text.mid(1);
    if (text.isEmpty() || text.size() > 3)
        return std::nullopt;
    int column = 0;
    for (QChar c : text) {
        if (!c.isLetter() || c.unicode() >= 128)
            return std::nullopt;
        column = column * 26 + (c.toUpper().unicode() - u'A' + 1);
    }
    return column <= kMaxColumns ? std::optional<int>(column - 1) : std::nullopt;
}

// "1", "$65536": a row alone, as in 1:1.
std::optional<int> rowSpec(QStringView text)
{
    if (text.startsWith(u'$'))
        text = text.mid(1);
    if (text.isEmpty() || text.size() > 5)
        return std::nullopt;
    int row = 0;
    for (QChar c : text) {
        if (!c.isDigit() || c.unicode() >= 128)
            return std::nullopt;
        row = row * 10 + (c.unicode() - u'0');
    }
    return row >= 1 && row <= kMaxRows ? std::optional<int>(row - 1) : std::nullopt;
}

// Functions whose result can be a reference (and so one side of ':').
bool givesReference(const QString &upperName)
{
    return upperName == QLatin1String("INDEX") || upperName == QLatin1String("CHOOSE");
}

class Parser {
public:
    explicit Parser(const QString &text) : m_text(text) {}

    ParseResult run()
    {
        if (m_text.size() > kMaxLength)
            return fail(QStringLiteral("公式太长"));
        skipSpaces();
        if (atEnd())
            return fail(QStringLiteral("公式不完整"));
        NodePtr root = comparison();
        if (!m_error.isEmpty())
            return fail(m_error);
        skipSpaces();
        if (!atEnd())
            return fail(QStringLiteral("无法识别“%1”").arg(m_text.mid(m_pos, 12)));
        return ParseResult{root, QString()};
    }

private:
    ParseResult fail(const QString &message) { return ParseResult{nullptr, message}; }

    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek(int ahead = 0) const
    {
        const qsizetype at = m_pos + ahead;
        return at < m_text.size() ? m_text[at] : QChar();
    }
    void skipSpaces()
    {
        while (!atEnd() && m_text[m_pos].isSpace())
            ++m_pos;
    }
    bool accept(QStringView token)
    {
        skipSpaces();
        if (QStringView(m_text).mid(m_pos).startsWith(token)) {
            m_pos += token.size();
            return true;
        }
        return false;
    }
    NodePtr error(const QString &message)
    {
        if (m_error.isEmpty())
            m_error = message;
        return nullptr;
    }
    bool failed() const { return !m_error.isEmpty(); }

    static NodePtr binary(const QString &op, NodePtr left, NodePtr right)
    {
        auto node = std::make_shared<Node>();
        node->type = Node::Type::Binary;
        node->name = op;
        node->args = {std::move(left), std::move(right)};
        return node;
    }

    NodePtr comparison()
    {
        NodePtr left = concat();
        while (!failed()) {
            QString op;
            for (const char *candidate : {"<=", ">=", "<>", "=", "<", ">"}) {
                if (accept(QString::fromLatin1(candidate))) {
                    op = QLatin1String(candidate);
                    break;
                }
            }
            if (op.isEmpty())
                break;
            NodePtr right = concat();
            left = binary(op, left, right);
        }
        return left;
    }

    NodePtr concat()
    {
        NodePtr left = additive();
        while (!failed() && accept(u"&"))
            left = binary(QStringLiteral("&"), left, additive());
        return left;
    }

    NodePtr additive()
    {
        NodePtr left = term();
        while (!failed()) {
            if (accept(u"+"))
                left = binary(QStringLiteral("+"), left, term());
            else if (accept(u"-"))
                left = binary(QStringLiteral("-"), left, term());
            else
                break;
        }
        return left;
    }

    NodePtr term()
    {
        NodePtr left = power();
        while (!failed()) {
            if (accept(u"*"))
                left = binary(QStringLiteral("*"), left, power());
            else if (accept(u"/"))
                left = binary(QStringLiteral("/"), left, power());
            else
                break;
        }
        return left;
    }

    NodePtr power()
    {
        NodePtr left = unary();
        while (!failed() && accept(u"^"))
            left = binary(QStringLiteral("^"), left, unary());
        return left;
    }

    NodePtr unary()
    {
        if (++m_depth > kMaxDepth)
            return error(QStringLiteral("公式嵌套太深"));
        NodePtr result;
        skipSpaces();
        if (peek() == u'-' || peek() == u'+') {
            const bool negate = peek() == u'-';
            ++m_pos;
            NodePtr operand = unary();
            auto node = std::make_shared<Node>();
            node->type = negate ? Node::Type::Negate : Node::Type::Plus;
            node->args = {operand};
            result = node;
        } else {
            result = postfix();
        }
        --m_depth;
        return failed() ? nullptr : result;
    }

    static bool isArea(const NodePtr &node)
    {
        return node && (node->type == Node::Type::Reference || node->type == Node::Type::Range || node->type == Node::Type::Intersect
                        || node->type == Node::Type::Span);
    }

    // A function call that can give a reference, or a plain one.
    static bool canSpan(const NodePtr &node)
    {
        return isArea(node) || (node && (node->type == Node::Type::Name
                                         || (node->type == Node::Type::Call && givesReference(node->name))));
    }

    // An operand with ':' spans: INDEX(A:A,2):B5, A1:INDEX(...).
    NodePtr spanned()
    {
        NodePtr left = primary();
        while (!failed() && canSpan(left) && peek() == u':') {
            const qsizetype colon = m_pos++;
            NodePtr right = primary();
            if (failed())
                return nullptr;
            if (!canSpan(right))
                return error(QStringLiteral("区域“%1”有误").arg(m_text.mid(colon, 12)));
            auto node = std::make_shared<Node>();
            node->type = Node::Type::Span;
            node->args = {left, right};
            left = node;
        }
        return left;
    }

    // References separated by spaces: their intersection.
    NodePtr intersection(NodePtr left)
    {
        while (!failed() && isArea(left)) {
            // Reading a reference may have passed the spaces after it already.
            qsizetype next = m_pos;
            while (next < m_text.size() && m_text[next].isSpace())
                ++next;
            if (next >= m_text.size() || (next == m_pos && !(m_pos > 0 && m_text[m_pos - 1].isSpace())))
                break;
            const QChar c = m_text[next];
            if (!(c.isLetter() || c.isDigit() || c == u'$' || c == u'\''))
                break;
            m_pos = next;
            NodePtr right = spanned();
            if (failed())
                return nullptr;
            if (!isArea(right))
                return error(QStringLiteral("无法识别“%1”").arg(m_text.mid(next, 12)));
            auto node = std::make_shared<Node>();
            node->type = Node::Type::Intersect;
            node->args = {left, right};
            left = node;
        }
        return left;
    }

    NodePtr postfix()
    {
        NodePtr node = intersection(spanned());
        while (!failed() && accept(u"%")) {
            auto percent = std::make_shared<Node>();
            percent->type = Node::Type::Percent;
            percent->args = {node};
            node = percent;
        }
        return node;
    }

    NodePtr constant(const Value &value)
    {
        auto node = std::make_shared<Node>();
        node->type = Node::Type::Constant;
        node->constant = value;
        return node;
    }

    NodePtr primary()
    {
        skipSpaces();
        if (atEnd())
            return error(QStringLiteral("公式不完整"));
        const QChar c = peek();
        if (c == u'(') {
            ++m_pos;
            if (++m_depth > kMaxDepth)
                return error(QStringLiteral("公式嵌套太深"));
            NodePtr inner = comparison();
            --m_depth;
            if (failed())
                return nullptr;
            if (!accept(u")"))
                return error(QStringLiteral("缺少右括号"));
            return inner;
        }
        if (c == u'"')
            return stringLiteral();
        if (c.isDigit()) {
            qsizetype end = m_pos;
            while (end < m_text.size() && m_text[end].isDigit())
                ++end;
            const qsizetype start = m_pos;
            m_pos = end;
            if (NodePtr lines = wholeLines(QStringView(m_text).mid(start, end - start), QString()))
                return lines;
            m_pos = start;
        }
        if (c.isDigit() || c == u'.')
            return numberLiteral();
        if (c == u'#')
            return errorLiteral();
        if (c == u'\'')
            return quotedSheetReference();
        if (c == u'$' || c.isLetter() || c == u'_')
            return nameOrReference();
        return error(QStringLiteral("无法识别“%1”").arg(m_text.mid(m_pos, 12)));
    }

    NodePtr stringLiteral()
    {
        ++m_pos; // opening quote
        QString text;
        while (true) {
            if (atEnd())
                return error(QStringLiteral("缺少右引号"));
            const QChar c = m_text[m_pos++];
            if (c == u'"') {
                if (peek() == u'"') {
                    text += u'"';
                    ++m_pos;
                    continue;
                }
                break;
            }
            text += c;
        }
        return constant(Value::text(text));
    }

    NodePtr numberLiteral()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && (peek().isDigit() || peek() == u'.'))
            ++m_pos;
        if ((peek() == u'e' || peek() == u'E')
            && (peek(1).isDigit() || ((peek(1) == u'+' || peek(1) == u'-') && peek(2).isDigit()))) {
            m_pos += 2;
            while (!atEnd() && peek().isDigit())
                ++m_pos;
        }
        bool ok = false;
        const double v = QLocale::c().toDouble(QStringView(m_text).mid(start, m_pos - start), &ok);
        if (!ok)
            return error(QStringLiteral("数字“%1”有误").arg(m_text.mid(start, m_pos - start)));
        return constant(Value::number(v));
    }

    NodePtr errorLiteral()
    {
        for (ErrorCode code : {ErrorCode::Null, ErrorCode::Div0, ErrorCode::Value, ErrorCode::Ref,
                               ErrorCode::Name, ErrorCode::Num, ErrorCode::NA}) {
            const QString text = errorText(code);
            if (QStringView(m_text).mid(m_pos).startsWith(text, Qt::CaseInsensitive)) {
                m_pos += text.size();
                return constant(Value::error(code));
            }
        }
        return error(QStringLiteral("无法识别“%1”").arg(m_text.mid(m_pos, 12)));
    }

    // 'Sheet 2'!A1: a sheet name with spaces, '' for a quote.
    NodePtr quotedSheetReference()
    {
        const qsizetype start = m_pos++;
        QString sheet;
        while (true) {
            if (atEnd())
                return error(QStringLiteral("缺少右引号"));
            const QChar c = m_text[m_pos++];
            if (c == u'\'') {
                if (peek() == u'\'') {
                    sheet += c;
                    ++m_pos;
                    continue;
                }
                break;
            }
            sheet += c;
        }
        if (sheet.isEmpty() || peek() != u'!')
            return error(QStringLiteral("无法识别“%1”").arg(m_text.mid(start, 12)));
        ++m_pos;
        return sheetReference(sheet, start);
    }

    // The reference or range after "Sheet2!".
    NodePtr sheetReference(const QString &sheet, qsizetype start)
    {
        const qsizetype refStart = m_pos;
        while (!atEnd() && (peek().isLetterOrNumber() || peek() == u'$'))
            ++m_pos;
        const QStringView word = QStringView(m_text).mid(refStart, m_pos - refStart);
        if (NodePtr lines = wholeLines(word, sheet))
            return lines;
        const auto ref = parseCellRef(word);
        if (!ref)
            return error(QStringLiteral("引用“%1”有误").arg(m_text.mid(start, m_pos - start)));
        return referenceFrom(*ref, start, sheet);
    }

    static NodePtr rangeNode(CellRef a, CellRef b, const QString &sheet)
    {
        auto node = std::make_shared<Node>();
        node->type = Node::Type::Range;
        node->ref = {std::min(a.row, b.row), std::min(a.column, b.column)};
        node->refEnd = {std::max(a.row, b.row), std::max(a.column, b.column)};
        node->sheet = sheet;
        return node;
    }

    // Whole columns (A:C) or rows (2:5) when `word`, ending at the parse
    // position, is one side of such a pair; null (position kept) otherwise.
    NodePtr wholeLines(QStringView word, const QString &sheet)
    {
        if (peek() != u':')
            return nullptr;
        const auto column = columnSpec(word);
        const auto row = column ? std::nullopt : rowSpec(word);
        if (!column && !row)
            return nullptr;
        qsizetype end = m_pos + 1;
        while (end < m_text.size() && (m_text[end].isLetterOrNumber() || m_text[end] == u'$'))
            ++end;
        const QStringView other = QStringView(m_text).mid(m_pos + 1, end - m_pos - 1);
        if (column) {
            const auto to = columnSpec(other);
            if (!to)
                return nullptr;
            m_pos = end;
            return rangeNode(CellRef{0, *column}, CellRef{kMaxRows - 1, *to}, sheet);
        }
        const auto to = rowSpec(other);
        if (!to)
            return nullptr;
        m_pos = end;
        return rangeNode(CellRef{*row, 0}, CellRef{*to, kMaxColumns - 1}, sheet);
    }

    // A reference, or a range when a ':' and another cell follow.
    NodePtr referenceFrom(CellRef ref, qsizetype start, const QString &sheet = QString())
    {
        const qsizetype colon = m_pos;
        if (accept(u":")) {
            skipSpaces();
            const qsizetype endStart = m_pos;
            while (!atEnd() && (peek().isLetterOrNumber() || peek() == u'$'))
                ++m_pos;
            const auto end = parseCellRef(QStringView(m_text).mid(endStart, m_pos - endStart));
            if (!end) {
                // A1:INDEX(...) spans to a computed reference; anything else is no range.
                if (m_pos > endStart && !atEnd() && peek() == u'(' ) {
                    m_pos = colon;
                    auto node = std::make_shared<Node>();
                    node->type = Node::Type::Reference;
                    node->ref = ref;
                    node->sheet = sheet;
                    return node;
                }
                return error(QStringLiteral("区域“%1”有误").arg(m_text.mid(start, m_pos - start)));
            }
            return rangeNode(ref, *end, sheet);
        }
        auto node = std::make_shared<Node>();
        node->type = Node::Type::Reference;
        node->ref = ref;
        node->sheet = sheet;
        return node;
    }

    // A word: a cell reference, a range, TRUE/FALSE, a function call, a
    // sheet's name before '!', or a defined name.
    NodePtr nameOrReference()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && (peek().isLetterOrNumber() || peek() == u'$' || peek() == u'_' || peek() == u'.'))
            ++m_pos;
        const QString word = m_text.mid(start, m_pos - start);
        const QString upper = word.toUpper();

        if (peek() == u'!') {
            ++m_pos;
            return sheetReference(word, start);
        }
        if (NodePtr lines = wholeLines(word, QString()))
            return lines;
        skipSpaces();
        if (peek() == u'(')
            return call(upper);

        if (const auto ref = parseCellRef(word))
            return referenceFrom(*ref, start);
        if (upper == QLatin1String("TRUE"))
            return constant(Value::boolean(true));
        if (upper == QLatin1String("FALSE"))
            return constant(Value::boolean(false));
        auto node = std::make_shared<Node>();
        node->type = Node::Type::Name;
        node->name = upper;
        return node;
    }

    NodePtr call(const QString &upperName)
    {
        if (++m_depth > kMaxDepth)
            return error(QStringLiteral("公式嵌套太深"));
        accept(u"(");
        auto node = std::make_shared<Node>();
        node->type = Node::Type::Call;
        node->name = upperName;
        skipSpaces();
        if (!accept(u")")) {
            while (true) {
                skipSpaces();
                if (peek() == u',' || peek() == u')')
                    return error(QStringLiteral("函数 %1 缺少参数").arg(upperName));
                NodePtr arg = comparison();
                if (failed())
                    return nullptr;
                node->args.push_back(arg);
                if (accept(u","))
                    continue;
                if (accept(u")"))
                    break;
                return error(atEnd() ? QStringLiteral("缺少右括号")
                                     : QStringLiteral("无法识别“%1”").arg(m_text.mid(m_pos, 12)));
            }
        }
        --m_depth;
        if (const FunctionInfo *info = findFunctionInfo(upperName)) {
            node->function = int(info - functionCatalogue().data());
            const int count = int(node->args.size());
            if (count < info->minArgs || count > info->maxArgs)
                return error(QStringLiteral("函数 %1 的参数个数不对").arg(upperName));
        }
        return node;
    }

    const QString &m_text;
    qsizetype m_pos = 0;
    int m_depth = 0;
    QString m_error;
};

void collectFunctions(const NodePtr &node, QStringList &names)
{
    if (!node)
        return;
    if (node->type == Node::Type::Call && !names.contains(node->name))
        names << node->name;
    for (const NodePtr &arg : node->args)
        collectFunctions(arg, names);
}

} // namespace

ParseResult parseFormula(const QString &formula)
{
    return Parser(formula).run();
}

QStringList functionsIn(const NodePtr &root)
{
    QStringList names;
    collectFunctions(root, names);
    return names;
}

bool refersToCells(const NodePtr &root)
{
    if (!root)
        return false;
    if (root->type == Node::Type::Reference || root->type == Node::Type::Range || root->type == Node::Type::Name)
        return true;
    for (const NodePtr &arg : root->args) {
        if (refersToCells(arg))
            return true;
    }
    return false;
}

bool isKnownFunction(const QString &upperName)
{
    return findFunctionInfo(upperName) != nullptr;
}

} // namespace velmora::formula
