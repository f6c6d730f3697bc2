#include "Auditing.h"
#include "Input.h"
#include "Workbook.h"

#include <QDate>
#include <QRegularExpression>
#include <array>
#include <algorithm>
#include <map>

namespace velmora::formula {

namespace {

bool inBlock(CellRef ref, CellRef first, CellRef last)
{
    return ref.row >= first.row && ref.row <= last.row && ref.column >= first.column && ref.column <= last.column;
}

QString sheetNameOf(const Workbook &book, const Sheet *cells)
{
    for (int i = 0; i < book.sheetCount(); ++i) {
        if (&book.sheet(i).cells == cells)
            return book.sheet(i).name;
    }
    return {};
}

bool known(const std::vector<AuditArrow> &a, const std::vector<AuditArrow> &b, const AuditArrow &arrow)
{
    auto same = [&arrow](const AuditArrow &other) {
        return other.first == arrow.first && other.last == arrow.last && other.fromSheet == arrow.fromSheet
            && other.to == arrow.to && other.toSheet == arrow.toSheet && other.error == arrow.error;
    };
    return std::any_of(a.begin(), a.end(), same) || std::any_of(b.begin(), b.end(), same);
}

// The arrows from what `cell`'s formula reads to it.
std::vector<AuditArrow> directPrecedents(const Workbook &book, const Sheet &cells, CellRef cell)
{
    std::vector<AuditArrow> out;
    for (const Sheet::Reference &r : cells.references(cell)) {
        if (!r.sheet)
            continue;
        AuditArrow arrow;
        arrow.first = r.first;
        arrow.last = r.last;
        if (r.sheet != &cells)
            arrow.fromSheet = sheetNameOf(book, r.sheet);
        arrow.to = cell;
        out.push_back(arrow);
    }
    return out;
}


// A formula as it reads copied from `from` to `to`: relative references move along.
QString shiftedFormula(const QString &formula, CellRef from, CellRef to)
{
    const int rows = to.row - from.row;
    const int columns = to.column - from.column;
    return rewriteReferences(formula, [rows, columns](CellRef at, bool absRow, bool absColumn) -> std::optional<CellRef> {
        const CellRef moved{absRow ? at.row : at.row + rows, absColumn ? at.column : at.column + columns};
        if (moved.row < 0 || moved.column < 0 || moved.row >= kMaxRows || moved.column >= kMaxColumns)
            return std::nullopt;
        return moved;
    });
}

bool sameFormula(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The neighbour a formula breaking the pattern of its region takes its formula
// from: the cells above and below (or left and right) agree, this one differs.
struct Pattern {
    CellRef from;
    bool vertical;
};
std::optional<Pattern> brokenPattern(const Sheet &cells, CellRef cell)
{
    if (!cells.isFormula(cell))
        return std::nullopt;
    for (const bool vertical : {true, false}) {
        const CellRef before = vertical ? CellRef{cell.row - 1, cell.column} : CellRef{cell.row, cell.column - 1};
        const CellRef after = vertical ? CellRef{cell.row + 1, cell.column} : CellRef{cell.row, cell.column + 1};
        if (!cells.contains(before) || !cells.contains(after) || !cells.isFormula(before) || !cells.isFormula(after))
            continue;
        const QString pattern = cells.input(before);
        if (sameFormula(shiftedFormula(pattern, before, after), cells.input(after))
            && !sameFormula(shiftedFormula(pattern, before, cell), cells.input(cell)))
            return Pattern{before, vertical};
    }
    return std::nullopt;
}

// "98-3-5" or "98/3/5" kept as text: the year's two digits, the month and the day.
std::optional<std::array<int, 3>> textDate(const Sheet &cells, CellRef cell)
{
    if (cells.isFormula(cell))
        return std::nullopt;
    const Value v = cells.value(cell);
    if (!v.isText())
        return std::nullopt;
    static const QRegularExpression pattern(QStringLiteral("^(\\d{2})([-/])(\\d{1,2})\\2(\\d{1,2})$"));
    const auto m = pattern.match(v.textValue().trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int month = m.captured(3).toInt();
    const int day = m.captured(4).toInt();
    // A day the month has in any year of either century (29 February in a leap year of both).
    const QDate a(1900 + m.captured(1).toInt(), month, day);
    const QDate b(2000 + m.captured(1).toInt(), month, day);
    if (!a.isValid() && !b.isValid())
        return std::nullopt;
    return std::array<int, 3>{m.captured(1).toInt(), month, day};
}

} // namespace

QString AuditArrow::text() const
{
    QString from = cellName(first);
    if (last != first)
        from += u':' + cellName(last);
    if (!fromSheet.isEmpty())
        from = fromSheet + u'!' + from;
    const QString end = toSheet.isEmpty() ? cellName(to) : toSheet;
    return (error ? QStringLiteral("error:") : QString()) + from + u'>' + end;
}

std::vector<AuditArrow> precedentArrows(const Workbook &book, int sheet, CellRef cell)
{
    const Worksheet &ws = book.sheet(sheet);
    const std::vector<AuditArrow> &shown = ws.audit.arrows;
    // The cells traced back to already: their formulas are the next level.
    std::vector<CellRef> traced{cell};
    std::set<CellRef> seen{cell};
    for (size_t i = 0; i < traced.size(); ++i) {
        for (const AuditArrow &a : shown) {
            if (a.dependent || !a.fromSheet.isEmpty() || !a.toSheet.isEmpty() || a.to != traced[i])
                continue;
            for (const CellRef &ref : ws.cells.usedCellsIn(a.first, a.last)) {
                if (seen.insert(ref).second)
                    traced.push_back(ref);
            }
        }
    }
    std::vector<AuditArrow> out;
    for (const CellRef &ref : traced) {
        for (const AuditArrow &a : directPrecedents(book, ws.cells, ref)) {
            if (!known(shown, out, a))
                out.push_back(a);
        }
    }
    return out;
}

std::vector<AuditArrow> dependentArrows(const Workbook &book, int sheet, CellRef cell)
{
    const Worksheet &ws = book.sheet(sheet);
    const std::vector<AuditArrow> &shown = ws.audit.arrows;
    std::vector<CellRef> traced{cell};
    std::set<CellRef> seen{cell};
    for (size_t i = 0; i < traced.size(); ++i) {
        for (const AuditArrow &a : shown) {
            if (a.dependent && a.toSheet.isEmpty() && inBlock(traced[i], a.first, a.last) && seen.insert(a.to).second)
                traced.push_back(a.to);
        }
    }
    // Who reads what, on every sheet, once.
    struct Reader {
        int sheet;
        CellRef cell;
        std::vector<Sheet::Reference> refs;
    };
    std::vector<Reader> readers;
    for (int k = 0; k < book.sheetCount(); ++k) {
        const Sheet &cells = book.sheet(k).cells;
        for (const CellRef &ref : cells.usedCells()) {
            if (cells.isFormula(ref))
                readers.push_back({k, ref, cells.references(ref)});
        }
    }
    std::vector<AuditArrow> out;
    for (const CellRef &ref : traced) {
        for (const Reader &reader : readers) {
            const bool reads = std::any_of(reader.refs.begin(), reader.refs.end(), [&](const Sheet::Reference &r) {
                return r.sheet == &ws.cells && inBlock(ref, r.first, r.last);
            });
            if (!reads)
                continue;
            AuditArrow a;
            a.first = a.last = ref;
            a.dependent = true;
            if (reader.sheet == sheet) {
                a.to = reader.cell;
            } else {
                a.to = ref;
                a.toSheet = book.sheet(reader.sheet).name;
            }
            if (!known(shown, out, a))
                out.push_back(a);
        }
    }
    return out;
}

std::optional<std::vector<AuditArrow>> errorArrows(const Workbook &book, int sheet, CellRef cell)
{
    const Sheet &cells = book.sheet(sheet).cells;
    if (!cells.value(cell).isError())
        return std::nullopt;
    std::vector<AuditArrow> out;
    std::set<CellRef> visited{cell};
    CellRef at = cell;
    for (;;) {
        // The first cell the formula reads that shows an error from a formula of its own.
        std::optional<CellRef> source;
        for (const Sheet::Reference &r : cells.references(at)) {
            if (r.sheet != &cells)
                continue;
            for (const CellRef &ref : cells.usedCellsIn(r.first, r.last)) {
                if (!visited.count(ref) && cells.isFormula(ref) && cells.value(ref).isError()) {
                    source = ref;
                    break;
                }
            }
            if (source)
                break;
        }
        if (!source) {
            for (const AuditArrow &a : directPrecedents(book, cells, at)) {
                if (!known(book.sheet(sheet).audit.arrows, out, a))
                    out.push_back(a);
            }
            return out;
        }
        AuditArrow red;
        red.first = red.last = *source;
        red.to = at;
        red.error = true;
        if (!known(book.sheet(sheet).audit.arrows, out, red))
            out.push_back(red);
        visited.insert(*source);
        at = *source;
    }
}

void removeLevel(std::vector<AuditArrow> &arrows, CellRef cell, bool dependents)
{
    // Each arrow of the kind reached from the cell gets its distance; the farthest go.
    std::map<size_t, int> level;
    std::vector<std::pair<CellRef, CellRef>> frontier{{cell, cell}};
    for (int depth = 1; !frontier.empty(); ++depth) {
        std::vector<std::pair<CellRef, CellRef>> next;
        for (size_t i = 0; i < arrows.size(); ++i) {
            const AuditArrow &a = arrows[i];
            if (a.dependent != dependents || level.count(i))
                continue;
            const bool reached = std::any_of(frontier.begin(), frontier.end(), [&](const auto &block) {
                return dependents ? inBlock(a.first, block.first, block.second) && a.first == a.last
                                  : a.toSheet.isEmpty() && inBlock(a.to, block.first, block.second);
            });
            if (!reached)
                continue;
            level[i] = depth;
            if (dependents && a.toSheet.isEmpty())
                next.emplace_back(a.to, a.to);
            else if (!dependents && a.fromSheet.isEmpty())
                next.emplace_back(a.first, a.last);
        }
        frontier = std::move(next);
    }
    int farthest = 0;
    for (const auto &[i, depth] : level)
        farthest = std::max(farthest, depth);
    std::vector<AuditArrow> kept;
    for (size_t i = 0; i < arrows.size(); ++i) {
        const auto it = level.find(i);
        if (it == level.end() || it->second != farthest)
            kept.push_back(arrows[i]);
    }
    arrows = std::move(kept);
}

std::vector<CellRef> invalidCells(const Worksheet &ws)
{
    std::set<CellRef> found;
    for (const Validation &v : ws.validations) {
        for (const CellRef &ref : ws.cells.usedCellsIn(v.range.first, v.range.last)) {
            if (!v.allows(ws.cells.value(ref)))
                found.insert(ref);
        }
    }
    return {found.begin(), found.end()};
}

std::optional<CellProblem> cellProblem(const Worksheet &ws, CellRef cell, const Options *rules)
{
    if (ws.audit.ignored.count(cell) || ws.cells.input(cell).isEmpty())
        return std::nullopt;
    auto ruleOn = [rules](const char *rule) {
        if (rules)
            return rules->on(QLatin1String(rule));
        for (const OptionItem &item : optionItems()) {
            if (qstrcmp(item.name, rule) == 0)
                return qstrcmp(item.byDefault, "1") == 0;
        }
        return false;
    };
    // 列表数据验证错误 concerns the cells of a 列表 (数据→列表), which sheets here
    // have none of: an entry its 有效性 refuses is shown by 圈释无效数据 instead.
    if (ws.cells.isFormula(cell)) {
        const Value v = ws.cells.value(cell);
        if (!v.isError()) {
            // In the order the 选项 tab lists the rules: the first one broken is shown.
            if (ruleOn("ruleinconsistent")) {
                if (const auto broken = brokenPattern(ws.cells, cell))
                    return CellProblem{QStringLiteral("inconsistent"), QStringLiteral("公式不一致"),
                                       QStringLiteral("此单元格中的公式与电子表格中该区域中的公式不同。"),
                                       {{broken->vertical ? QStringLiteral("从上部复制公式(&A)") : QStringLiteral("从左侧复制公式(&L)"),
                                         QStringLiteral("copyformula %1")}}};
            }
            if (ruleOn("ruleomitted") && widenedFormula(ws, cell))
                return CellProblem{QStringLiteral("omitted"), QStringLiteral("公式遗漏了相邻的单元格"),
                                   QStringLiteral("此单元格中的公式引用的区域旁边还有其他数字。"),
                                   {{QStringLiteral("更新公式以包含单元格(&U)"), QStringLiteral("includecells %1")}}};
            if (ruleOn("ruleunlocked") && !ws.format(cell).locked)
                return CellProblem{QStringLiteral("unlocked"), QStringLiteral("未保护的公式"),
                                   QStringLiteral("此单元格包含公式，但未锁定以防止被更改。"),
                                   {{QStringLiteral("锁定单元格(&L)"), QStringLiteral("format %1 locked=1")}}};
            if (ruleOn("ruleempty")) {
                for (const Sheet::Reference &r : ws.cells.references(cell)) {
                    if (r.sheet && r.first == r.last && r.sheet->input(r.first).isEmpty())
                        return CellProblem{QStringLiteral("empty-reference"), QStringLiteral("公式引用空单元格"),
                                           QStringLiteral("此单元格中的公式引用了空单元格。"),
                                           {{QStringLiteral("追踪空单元格(&T)"), QStringLiteral("audit precedents %1")}}};
                }
            }
            return std::nullopt;
        }
        if (!ruleOn("ruleerrors"))
            return std::nullopt;
        struct Named {
            const char *code;
            const char *title;
            const char *detail;
        };
        static const Named named[] = {
            {"#DIV/0!", "“被零除”错误", "公式或函数被零或空单元格除。"},
            {"#NAME?", "“无效名称”错误", "公式中包含不可识别的文本。"},
            {"#N/A", "“值不可用”错误", "数值对函数或公式不可用。"},
            {"#NULL!", "“空值”错误", "公式中的两个区域没有交叉部分。"},
            {"#NUM!", "“数字”错误", "公式或函数中使用了无效的数值。"},
            {"#REF!", "“无效单元格引用”错误", "公式引用了无效的单元格。"},
            {"#VALUE!", "“值”错误", "公式中所用的某个值是错误的数据类型。"},
        };
        const QString code = v.display();
        for (const Named &n : named) {
            if (code == QLatin1String(n.code))
                return CellProblem{QStringLiteral("error"), QString::fromUtf8(n.title), QString::fromUtf8(n.detail), {}};
        }
        return CellProblem{QStringLiteral("error"), QStringLiteral("错误值"), code, {}};
    }
    const Value v = ws.cells.value(cell);
    if (ruleOn("ruletextdate") && textDate(ws.cells, cell))
        return CellProblem{QStringLiteral("text-date"), QStringLiteral("包含两位数年份的文本日期"),
                           QStringLiteral("此单元格包含一个只用两位数表示年份的文本日期。"),
                           {{QStringLiteral("将 XX 转换为 19XX(&C)"), QStringLiteral("textdate %1 19")},
                            {QStringLiteral("将 XX 转换为 20XX(&2)"), QStringLiteral("textdate %1 20")}}};
    if (ruleOn("ruletext") && v.isText() && parseNumber(v.textValue().trimmed()))
        return CellProblem{QStringLiteral("text-number"), QStringLiteral("以文本形式存储的数字"),
                           QStringLiteral("此单元格中的数字为文本格式，或者其前面有撇号。"),
                           {{QStringLiteral("转换为数字(&C)"), QStringLiteral("tonumber %1")}}};
    return std::nullopt;
}

std::vector<CellRef> problemCells(const Worksheet &ws, const Options *rules)
{
    std::vector<CellRef> out;
    for (const CellRef &ref : ws.cells.usedCells()) {
        if (cellProblem(ws, ref, rules))
            out.push_back(ref);
    }
    return out;
}

std::optional<QString> convertedNumber(const Worksheet &ws, CellRef cell)
{
    const auto problem = cellProblem(ws, cell);
    if (!problem || problem->rule != QLatin1String("text-number"))
        return std::nullopt;
    return formatNumber(*parseNumber(ws.cells.value(cell).textValue().trimmed()));
}

std::optional<QString> consistentFormula(const Worksheet &ws, CellRef cell)
{
    const auto broken = brokenPattern(ws.cells, cell);
    if (!broken)
        return std::nullopt;
    return shiftedFormula(ws.cells.input(broken->from), broken->from, cell);
}

std::optional<QString> widenedFormula(const Worksheet &ws, CellRef cell)
{
    const Sheet &cells = ws.cells;
    if (!cells.isFormula(cell))
        return std::nullopt;
    // A number next to the range, not the formula's own cell.
    auto number = [&cells, cell](CellRef at) {
        return at != cell && cells.contains(at) && !cells.input(at).isEmpty() && cells.value(at).isNumber();
    };
    bool widened = false;
    // Ranges written into the formula on its own sheet, one row or one column of
    // them: widened at both ends over the numbers that go on from them.
    const QString out = rewriteSheetRanges(cells.input(cell), QString(), [&](Range r) -> std::optional<Range> {
        const bool column = r.columns() == 1 && r.rows() > 1;
        const bool row = r.rows() == 1 && r.columns() > 1;
        if (!column && !row)
            return r;
        const int dr = column ? 1 : 0;
        const int dc = row ? 1 : 0;
        while (number(CellRef{r.first.row - dr, r.first.column - dc})) {
            r.first = CellRef{r.first.row - dr, r.first.column - dc};
            widened = true;
        }
        while (number(CellRef{r.last.row + dr, r.last.column + dc})) {
            r.last = CellRef{r.last.row + dr, r.last.column + dc};
            widened = true;
        }
        return r;
    });
    if (!widened)
        return std::nullopt;
    return out;
}

std::optional<QString> fullYearDate(const Worksheet &ws, CellRef cell, int century)
{
    const auto date = textDate(ws.cells, cell);
    if (!date || (century != 19 && century != 20))
        return std::nullopt;
    const QDate full(century * 100 + (*date)[0], (*date)[1], (*date)[2]);
    if (!full.isValid())
        return std::nullopt;
    return QStringLiteral("%1-%2-%3").arg(full.year()).arg(full.month()).arg(full.day());
}

void auditFacts(QMap<QString, QString> &facts, const Worksheet &ws, const QString &n)
{
    auto cellList = [](const auto &cells) {
        QStringList names;
        for (const CellRef &ref : cells)
            names << cellName(ref);
        return names.join(u',');
    };
    if (!ws.audit.arrows.empty()) {
        QStringList texts;
        for (const AuditArrow &a : ws.audit.arrows)
            texts << a.text();
        texts.sort();
        texts.removeDuplicates();
        facts.insert(QStringLiteral("view arrows %1").arg(n), texts.join(u','));
    }
    if (ws.audit.circles) {
        const std::vector<CellRef> circled = invalidCells(ws);
        if (!circled.empty())
            facts.insert(QStringLiteral("view circles %1").arg(n), cellList(circled));
    }
    if (!ws.audit.ignored.empty())
        facts.insert(QStringLiteral("view ignored %1").arg(n), cellList(ws.audit.ignored));
}

} // namespace velmora::formula
