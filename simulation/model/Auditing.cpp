#include "Auditing.h"
#include "Workbook.h"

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
            if (ruleOn("ruleunlocked") && !ws.format(cell).locked)
                return CellProblem{QStringLiteral("unlocked"), QStringLiteral("未锁定的单元格包含公式"),
                                   QStringLiteral("此单元格包含公式，但未锁定以防止被更改。")};
            if (ruleOn("ruleempty")) {
                for (const Sheet::Reference &r : ws.cells.references(cell)) {
                    if (r.sheet && r.first == r.last && r.sheet->input(r.first).isEmpty())
                        return CellProblem{QStringLiteral("empty-reference"), QStringLiteral("公式引用空单元格"),
                                           QStringLiteral("此单元格中的公式引用了空单元格。")};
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
                return CellProblem{QStringLiteral("error"), QString::fromUtf8(n.title), QString::fromUtf8(n.detail)};
        }
        return CellProblem{QStringLiteral("error"), QStringLiteral("错误值"), code};
    }
    const Value v = ws.cells.value(cell);
    if (ruleOn("ruletext") && v.isText() && parseNumber(v.textValue().trimmed()))
        return CellProblem{QStringLiteral("text-number"), QStringLiteral("以文本形式存储的数字"),
                           QStringLiteral("此单元格中的数字为文本格式，或者其前面有撇号。")};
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
