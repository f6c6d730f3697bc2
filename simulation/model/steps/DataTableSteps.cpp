// 数据→模拟运算表: {=TABLE(row,column)} written over the result block.
#include "../DataTable.h"
#include "../Steps.h"

namespace velmora::formula::steps {

bool dataTableStep(StepContext &ctx)
{
    // datatable R [row=CELL] [col=CELL]: R the whole table, its formulas and
    // the values to put in along its first row and first column.
    if (!ctx.needs(1))
        return false;
    const auto r = ctx.range(1);
    if (!r)
        return ctx.badRange(1);
    std::optional<CellRef> row, column;
    for (int i = 2; i < ctx.words.size(); ++i) {
        const QString &word = ctx.words[i];
        const QString key = word.section(u'=', 0, 0);
        const QString value = word.section(u'=', 1);
        if (key != QLatin1String("row") && key != QLatin1String("col"))
            return fail(ctx.error, QStringLiteral("未知的参数“%1”").arg(word));
        if (value.isEmpty())
            continue;
        const auto cell = parseCellRef(QString(value).remove(u'$'));
        if (!cell)
            return fail(ctx.error, QStringLiteral("输入单元格引用无效。"));
        (key == QLatin1String("row") ? row : column) = *cell;
    }
    if (!row && !column)
        return fail(ctx.error, QStringLiteral("输入单元格引用无效。"));
    if (r->rows() < 2 || r->columns() < 2)
        return fail(ctx.error, QStringLiteral("选定区域无效。"));
    const Range results{CellRef{r->first.row + 1, r->first.column + 1}, r->last};
    for (const auto &input : {row, column}) {
        if (input && r->contains(*input))
            return fail(ctx.error, QStringLiteral("输入单元格引用无效。"));
    }
    Worksheet &ws = ctx.sheet();
    const QString entry = dataTableEntry(row, column);
    for (int i = results.first.row; i <= results.last.row; ++i) {
        for (int j = results.first.column; j <= results.last.column; ++j)
            ws.cells.setInput(CellRef{i, j}, entry);
    }
    return true;
}

} // namespace velmora::formula::steps
