// Defined names (插入→名称→定义, the name box).
#include "Steps.h"

namespace velmora::formula::steps {

bool nameStep(StepContext &ctx)
{
    const QStringList &w = ctx.words;
    Worksheet &ws = ctx.sheet();
    QString *const error = ctx.error;
    // name NAME R|SHEET!R defines a name for cells (the active sheet's
    // unless one is named); name NAME alone deletes it.
    if (!ctx.needs(1)) return false;
    const auto existing = ctx.findName(w[1]);
    if (w.size() == 2) {
        if (existing == ctx.names().end())
            return fail(error, QStringLiteral("没有名称“%1”").arg(w[1]));
        ctx.names().erase(existing);
        return true;
    }
    if (!isValidDefinedName(w[1]))
        return fail(error, QStringLiteral("名称“%1”无效").arg(w[1]));
    QString where = w[2];
    if (where.startsWith(u'='))
        where.remove(0, 1);
    QString sheetName = ws.name;
    const qsizetype bang = where.lastIndexOf(u'!');
    if (bang >= 0) {
        sheetName = where.left(bang);
        if (sheetName.size() >= 2 && sheetName.startsWith(u'\'') && sheetName.endsWith(u'\''))
            sheetName = sheetName.mid(1, sheetName.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
        where = where.mid(bang + 1);
    }
    const int sheet = ctx.book.indexOf(sheetName);
    if (sheet < 0)
        return fail(error, QStringLiteral("没有名为“%1”的工作表").arg(sheetName));
    if (ctx.sheets()[size_t(sheet)].chartSheet)
        return fail(error, QStringLiteral("图表工作表上没有单元格"));
    const auto r = parseRange(where);
    if (!r || !ctx.sheets()[size_t(sheet)].cells.contains(r->first) || !ctx.sheets()[size_t(sheet)].cells.contains(r->last))
        return fail(error, QStringLiteral("引用位置“%1”有误").arg(w[2]));
    const QString key = existing == ctx.names().end() ? w[1] : existing->first;
    ctx.names()[key] = DefinedName{ctx.sheets()[size_t(sheet)].name, *r};
    return true;
}

} // namespace velmora::formula::steps
