// Steps on formats: 单元格格式, 条件格式, 自动套用格式 and merged cells.
#include "Steps.h"

#include <algorithm>
#include <set>

namespace velmora::formula::steps {

bool formatStep(StepContext &ctx)
{
    const QStringList &w = ctx.words;
    Worksheet &ws = ctx.sheet();
    QString *const error = ctx.error;
    const auto r = ctx.range(1);
    if (!r) return ctx.badRange(1);
    // A range alone is not enough; at least one key=value word must follow it.
    if (w.size() < 3) return ctx.needs(2);
    // The step's keys laid on one format, `row` and `col` placing it in the block.
    auto apply = [&](CellFormat &f, int row, int col) {
        for (int i = 2; i < w.size(); ++i) {
            const qsizetype eq = w[i].indexOf(u'=');
            // A word with no "=" fails, but "=x" passes with an empty key and is left to
            // CellFormat::set to judge.
            if (eq < 0)
                return fail(error, QStringLiteral("格式项目“%1”缺少“=”").arg(w[i]));
            const QString key = w[i].left(eq);
            const QString value = w[i].mid(eq + 1);
            // 边框 of a block: the outer edges on its outer cells only, the
            // inner lines on both cells of each shared edge.
            QStringList edges;
            if (key == QLatin1String("outer-top")) {
                if (row == r->first.row) edges << QStringLiteral("border-top");
            } else if (key == QLatin1String("outer-bottom")) {
                if (row == r->last.row) edges << QStringLiteral("border-bottom");
            } else if (key == QLatin1String("outer-left")) {
                if (col == r->first.column) edges << QStringLiteral("border-left");
            } else if (key == QLatin1String("outer-right")) {
                if (col == r->last.column) edges << QStringLiteral("border-right");
            } else if (key == QLatin1String("inner-horizontal")) {
                if (row > r->first.row) edges << QStringLiteral("border-top");
                if (row < r->last.row) edges << QStringLiteral("border-bottom");
            } else if (key == QLatin1String("inner-vertical")) {
                if (col > r->first.column) edges << QStringLiteral("border-left");
                if (col < r->last.column) edges << QStringLiteral("border-right");
            } else {
                // Any other key, including a plain border-top, goes to CellFormat::set unchanged.
                edges << key;
            }
            for (const QString &edge : edges) {
                if (!f.set(edge, value, error))
                    return false;
            }
        }
        return true;
    };
    // Whole columns, rows or the sheet: the lines keep the format, and the cells
    // that hold anything get it too, so the step costs what the sheet holds.
    const bool wholeColumns = r->first.row == 0 && r->last.row == kMaxRows - 1;
    const bool wholeRows = r->first.column == 0 && r->last.column == kMaxColumns - 1;
    // The outer- and inner- keys depend on where each cell sits in the block, so any of them sends
    // even a whole-column range through the cell-by-cell loop at the end.
    const bool blockEdges = std::any_of(w.begin() + 2, w.end(), [](const QString &word) {
        return word.startsWith(QLatin1String("outer-")) || word.startsWith(QLatin1String("inner-"));
    });
    if ((wholeColumns || wholeRows) && !blockEdges) {
        // Only the cells in the range that hold a value or have a format of their own are visited.
        std::set<CellRef> held;
        for (CellRef at : ws.cells.usedCells())
            if (r->contains(at)) held.insert(at);
        for (const auto &[at, f] : ws.formats)
            if (r->contains(at)) held.insert(at);
        // Where a formatted row crosses the columns (a formatted column the rows).
        if (wholeColumns && !wholeRows)
            for (const auto &[row, f] : ws.rowFormats)
                for (int col = r->first.column; col <= r->last.column; ++col) held.insert(CellRef{row, col});
        if (wholeRows && !wholeColumns)
            for (const auto &[col, f] : ws.columnFormats)
                for (int row = r->first.row; row <= r->last.row; ++row) held.insert(CellRef{row, col});
        // Each cell's new format is computed here but stored only after the lines succeed, so a
        // bad key found in this loop leaves the sheet unchanged.
        std::vector<std::pair<CellRef, CellFormat>> cells;
        for (CellRef at : held) {
            CellFormat f = ws.format(at);
            if (!apply(f, at.row, at.column))
                return false;
            cells.emplace_back(at, f);
        }
        // Each line starts from its own format, or a default one, and gets the keys. Lines whose
        // format ends up default are erased, so the maps hold only formatted lines. The position
        // 0,0 is harmless here because block-edge keys never reach this path.
        auto lines = [&](std::map<int, CellFormat> &formats, int first, int last) {
            for (int line = first; line <= last; ++line) {
                CellFormat f = formats.count(line) ? formats[line] : CellFormat{};
                if (!apply(f, 0, 0))
                    return false;
                if (f.isDefault())
                    formats.erase(line);
                else
                    formats[line] = f;
            }
            return true;
        };
        if (wholeColumns && !lines(ws.columnFormats, r->first.column, r->last.column))
            return false;
        // For rows alone, rows first..last are updated. For the whole sheet, only rows that
        // already have a format are updated, so their formats, which cross every column, take the
        // keys as well.
        if (wholeRows) {
            // The whole sheet: every row that has a format of its own follows too.
            std::vector<int> rows;
            for (const auto &[row, f] : ws.rowFormats)
                rows.push_back(row);
            if (!wholeColumns && !lines(ws.rowFormats, r->first.row, r->last.row))
                return false;
            for (int row : rows)
                if (wholeColumns && !lines(ws.rowFormats, row, row)) return false;
        }
        for (const auto &[at, f] : cells)
            ws.setFormat(at, f);
        return true;
    }
    // For an ordinary block, every cell gets its own format.
    for (int row = r->first.row; row <= r->last.row; ++row) {
        for (int col = r->first.column; col <= r->last.column; ++col) {
            CellFormat f = ws.format(CellRef{row, col});
            if (!apply(f, row, col))
                return false;
            ws.setFormat(CellRef{row, col}, f);
        }
    }
    return true;
}

// The 边框 button's choices: each edge of the range's outside (or every edge)
// in one step, so one undo takes the whole choice back.
bool bordersStep(StepContext &ctx)
{
    Worksheet &ws = ctx.sheet();
    QString *const error = ctx.error;
    const auto r = ctx.range(1);
    if (!r) return ctx.badRange(1);
    if (!ctx.needs(2)) return false;
    // Each choice names the line to set on each of the four sides.
    struct Kind {
        const char *name;
        const char *top, *bottom, *left, *right; // nullptr leaves the edge as it is
    };
    static const Kind kinds[] = {
        {"none", "none", "none", "none", "none"},
        {"bottom", nullptr, "thin", nullptr, nullptr},
        {"left", nullptr, nullptr, "thin", nullptr},
        {"right", nullptr, nullptr, nullptr, "thin"},
        {"all", "thin", "thin", "thin", "thin"},
        {"outline", "thin", "thin", "thin", "thin"},
        {"thick-outline", "medium", "medium", "medium", "medium"},
        {"double-bottom", nullptr, "double", nullptr, nullptr},
        {"thick-bottom", nullptr, "medium", nullptr, nullptr},
        {"top-bottom", "thin", "thin", nullptr, nullptr},
        {"top-thick-bottom", "thin", "medium", nullptr, nullptr},
        {"top-double-bottom", "thin", "double", nullptr, nullptr},
    };
    const QString &wanted = ctx.words[2];
    const Kind *kind = nullptr;
    // The names are distinct, so at most one entry matches.
    for (const Kind &k : kinds) {
        if (wanted == QLatin1String(k.name))
            kind = &k;
    }
    if (!kind)
        return fail(error, QStringLiteral("未知的边框“%1”").arg(wanted));
    // "all" and "none" reach the inner edges as well. Every other choice sets a side only where it
    // lies on the range's outside. For example, outline on B2:C3 gives B2 a top and a left line
    // and C3 a bottom and a right line.
    const bool every = wanted == QLatin1String("all") || wanted == QLatin1String("none");
    for (int row = r->first.row; row <= r->last.row; ++row) {
        for (int col = r->first.column; col <= r->last.column; ++col) {
            CellFormat f = ws.format(CellRef{row, col});
            // Edges are set with a null error pointer, so the step reports nothing from these
            // calls.
            const auto edge = [&](const char *key, const char *line, bool outside) {
                if (line && (every || outside))
                    f.set(QLatin1String(key), QLatin1String(line), nullptr);
            };
            if (wanted == QLatin1String("all")) {
                // As the 所有框线 the facts have always known.
                f.set(QStringLiteral("border"), QStringLiteral("all"), nullptr);
            } else {
                if (wanted == QLatin1String("none")) {
                    // "none" first drops the diagonals and every border, then sets each of the
                    // four sides to "none".
                    f.border.clear();
                    f.diagonalDown = f.diagonalUp = BorderLine{};
                }
                edge("border-top", kind->top, row == r->first.row);
                edge("border-bottom", kind->bottom, row == r->last.row);
                edge("border-left", kind->left, col == r->first.column);
                edge("border-right", kind->right, col == r->last.column);
            }
            // A cell whose format returns to default is removed from the map rather than stored.
            if (f.isDefault())
                ws.formats.erase(CellRef{row, col});
            else
                ws.formats[CellRef{row, col}] = f;
        }
    }
    return true;
}

bool condFormatStep(StepContext &ctx)
{
    const QStringList &w = ctx.words;
    Worksheet &ws = ctx.sheet();
    QString *const error = ctx.error;
    // condformat RANGE OP VALUE key=value … (one condition per range; a new one replaces it)
    const auto r = ctx.range(1);
    if (!r) return ctx.badRange(1);
    if (!ctx.needs(4)) return false;
    static const QStringList ops{QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<"),
                                 QStringLiteral("<="), QStringLiteral("="), QStringLiteral("<>")};
    if (!ops.contains(w[2]))
        return fail(error, QStringLiteral("未知的比较方式“%1”").arg(w[2]));
    // The comparison value is kept as typed. Only the operator is checked here.
    Condition c{*r, w[2], w[3], CellFormat{}};
    for (int i = 4; i < w.size(); ++i) {
        const qsizetype eq = w[i].indexOf(u'=');
        // A missing "=" gets its own message, while a rejected key keeps the message set by
        // CellFormat::set.
        if (eq < 0 || !c.format.set(w[i].left(eq), w[i].mid(eq + 1), error))
            return eq < 0 ? fail(error, QStringLiteral("格式项目“%1”缺少“=”").arg(w[i])) : false;
    }
    // Only a condition on exactly the same range is replaced. Overlapping but different ranges
    // keep theirs.
    std::erase_if(ws.conditions, [&](const Condition &old) { return old.range == *r; });
    ws.conditions.push_back(c);
    return true;
}

bool autoFormatStep(StepContext &ctx)
{
    const QStringList &w = ctx.words;
    Worksheet &ws = ctx.sheet();
    QString *const error = ctx.error;
    // autoformat R STYLE: the range's formats replaced by the style's
    const auto r = ctx.range(1);
    if (!r) return ctx.badRange(1);
    if (!ctx.needs(2)) return false;
    // A range of one row fails here.
    if (r->rows() < 2) return fail(error, QStringLiteral("自动套用格式需要至少两行的区域"));
    // The style is checked first, so the result of autoFormatCell is dereferenced only for a known
    // style.
    if (!autoFormatStyles().contains(w[2]))
        return fail(error, QStringLiteral("未知的自动套用格式“%1”").arg(w[2]));
    for (int row = r->first.row; row <= r->last.row; ++row) {
        for (int column = r->first.column; column <= r->last.column; ++column) {
            const CellRef at{row, column};
            // Each cell's format comes from its offset within the range, the range's size and
            // whether the cell holds a number. The format replaces the cell's old one completely
            // rather than merging with it.
            const CellFormat f = *autoFormatCell(w[2], row - r->first.row, column - r->first.column, r->rows(), r->columns(),
                                                 ws.cells.value(at).isNumber());
            if (f.isDefault())
                ws.formats.erase(at);
            else
                ws.formats[at] = f;
        }
    }
    return true;
}

bool clearConditionsStep(StepContext &ctx)
{
    Worksheet &ws = ctx.sheet();
    const auto r = ctx.range(1);
    if (!r) return ctx.badRange(1);
    // As with condformat, only a condition whose range equals this one exactly is removed.
    std::erase_if(ws.conditions, [&](const Condition &old) { return old.range == *r; });
    return true;
}

bool mergeStep(StepContext &ctx)
{
    // Any verb other than "merge" only removes the overlapping merges.
    const QString &verb = ctx.words[0];
    Worksheet &ws = ctx.sheet();
    const auto r = ctx.range(1);
    if (!r) return ctx.badRange(1);
    // Any merge that overlaps goes first.
    std::erase_if(ws.merges, [&](const Range &m) {
        // Two rectangles overlap unless one lies wholly above, below, left of or right of the
        // other. For example, a merge A1:B2 and a range B2:C3 share B2, so A1:B2 is removed.
        return !(m.last.row < r->first.row || m.first.row > r->last.row || m.last.column < r->first.column
                 || m.first.column > r->last.column);
    });
    // A single cell clears the overlapping merges but records no merge of its own.
    if (verb == QLatin1String("merge") && r->first != r->last) {
        ws.merges.push_back(*r);
        // The list is kept in the order given by Range's comparison.
        std::sort(ws.merges.begin(), ws.merges.end());
        // Only the top-left cell's alignment changes, and its other format keys are kept.
        CellFormat f = ws.format(r->first);
        f.align = QStringLiteral("center");
        ws.formats[r->first] = f;
    }
    return true;
}

} // namespace velmora::formula::steps
