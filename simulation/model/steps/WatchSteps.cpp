// 公式审核's looking aids: 监视窗口's watches and 公式求值 worked to the end.
// Neither changes a cell; both are window state kept with the book.
#include "Steps.h"

#include "Evaluation.h"

namespace velmora::formula::steps {

namespace {

// "B2" on the active sheet or "Sheet2!B2" as "Sheet2!B2"; empty when no such cell.
QString watchedCell(StepContext &ctx, const QString &text)
{
    QString sheet = ctx.sheet().name;
    QString cell = text;
    const qsizetype bang = text.lastIndexOf(u'!');
    if (bang >= 0) {
        sheet = text.left(bang);
        if (sheet.size() >= 2 && sheet.startsWith(u'\'') && sheet.endsWith(u'\''))
            sheet = sheet.mid(1, sheet.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        cell = text.mid(bang + 1);
    }
    const int index = ctx.book.indexOf(sheet);
    const auto at = parseCellRef(cell);
    if (index < 0 || !at || !ctx.book.sheet(index).cells.contains(*at))
        return QString();
    return ctx.book.sheet(index).name + u'!' + cellName(*at);
}

} // namespace

bool watchStep(StepContext &ctx)
{
    // watch add REF | watch remove REF | watch clear
    if (!ctx.needs(1)) return false;
    QStringList &watches = ctx.extras().watches;
    const QString &how = ctx.words[1];
    if (how == QLatin1String("clear")) {
        watches.clear();
        return true;
    }
    if (how != QLatin1String("add") && how != QLatin1String("remove"))
        return fail(ctx.error, QStringLiteral("监视只能添加（add）、删除（remove）或全部删除（clear）"));
    if (!ctx.needs(2)) return false;
    const QString cell = watchedCell(ctx, ctx.words[2]);
    if (cell.isEmpty()) return ctx.badRange(2);
    if (how == QLatin1String("add")) {
        if (!watches.contains(cell)) // a cell watched already keeps its one line
            watches.append(cell);
        return true;
    }
    if (!watches.removeOne(cell))
        return fail(ctx.error, QStringLiteral("没有监视“%1”").arg(cell));
    return true;
}

bool evaluateStep(StepContext &ctx)
{
    // evaluate CELL: 公式求值 worked the cell's formula out to its value.
    if (!ctx.needs(1)) return false;
    const auto at = parseCellRef(ctx.words[1]);
    if (!at || !ctx.sheet().cells.contains(*at)) return ctx.badRange(1);
    if (!ctx.sheet().cells.isFormula(*at))
        return fail(ctx.error, QStringLiteral("%1 不含公式").arg(cellName(*at)));
    ctx.extras().evaluated = ctx.sheet().name + u'!' + cellName(*at);
    return true;
}

bool resetIgnoredStep(StepContext &ctx)
{
    // 选项→错误检查→重新设置忽略错误: every error ignored on any sheet shows again.
    for (Worksheet &ws : ctx.sheets())
        ws.audit.ignored.clear();
    return true;
}

} // namespace velmora::formula::steps
