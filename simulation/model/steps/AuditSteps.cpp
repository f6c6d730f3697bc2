// 重新计算 (F9, Shift+F9), 公式审核's arrows and circles, and what 错误检查 mends or ignores.
#include "../Steps.h"
#include "Input.h"

namespace velmora::formula::steps {

namespace {

// The cell argument `i`, or the active cell when the step names none.
std::optional<CellRef> cellArg(StepContext &ctx, int i)
{
    if (ctx.words.size() <= i)
        return ctx.sheet().selection.first;
    const auto r = ctx.range(i);
    if (!r)
        return std::nullopt;
    return r->first;
}

} // namespace

bool recalcStep(StepContext &ctx)
{
    // recalc: F9, every sheet; recalc sheet: Shift+F9, the active one.
    if (ctx.words.size() > 1) {
        if (ctx.words[1] != QLatin1String("sheet"))
            return fail(ctx.error, QStringLiteral("未知的计算方式“%1”").arg(ctx.words[1]));
        ctx.sheet().cells.calculate();
        return true;
    }
    for (Worksheet &ws : ctx.sheets())
        ws.cells.calculate();
    return true;
}

bool auditStep(StepContext &ctx)
{
    // audit precedents|dependents|error|removeprecedents|removedependents [CELL]; audit clear|circles|clearcircles
    if (!ctx.needs(1))
        return false;
    const QString what = ctx.words[1];
    SheetAudit &audit = ctx.sheet().audit;
    if (what == QLatin1String("clear")) {
        audit.arrows.clear();
        return true;
    }
    if (what == QLatin1String("circles") || what == QLatin1String("clearcircles")) {
        audit.circles = what == QLatin1String("circles");
        return true;
    }
    const auto cell = cellArg(ctx, 2);
    if (!cell)
        return ctx.badRange(2);
    std::vector<AuditArrow> added;
    if (what == QLatin1String("precedents")) {
        if (!ctx.sheet().cells.isFormula(*cell) || ctx.sheet().cells.references(*cell).empty())
            return fail(ctx.error, QStringLiteral("此单元格中的公式没有引用任何单元格，无可追踪的引用单元格。"));
        added = precedentArrows(ctx.book, ctx.book.active(), *cell);
    } else if (what == QLatin1String("dependents")) {
        added = dependentArrows(ctx.book, ctx.book.active(), *cell);
        if (added.empty() && std::none_of(audit.arrows.begin(), audit.arrows.end(), [](const AuditArrow &a) { return a.dependent; }))
            return fail(ctx.error, QStringLiteral("没有公式引用此单元格，无可追踪的从属单元格。"));
    } else if (what == QLatin1String("error")) {
        const auto arrows = errorArrows(ctx.book, ctx.book.active(), *cell);
        if (!arrows)
            return fail(ctx.error, QStringLiteral("活动单元格中不包含错误值。"));
        added = *arrows;
    } else if (what == QLatin1String("removeprecedents") || what == QLatin1String("removedependents")) {
        removeLevel(audit.arrows, *cell, what == QLatin1String("removedependents"));
        return true;
    } else {
        return fail(ctx.error, QStringLiteral("未知的审核操作“%1”").arg(what));
    }
    audit.arrows.insert(audit.arrows.end(), added.begin(), added.end());
    return true;
}

bool errorCellStep(StepContext &ctx)
{
    // ignoreerror R: 忽略错误; tonumber R: 转换为数字; copyformula R: 从上部/左侧复制公式;
    // includecells R: 更新公式以包含单元格; textdate R 19|20: 将 XX 转换为 19XX / 20XX;
    // each on every cell of R that breaks the rule.
    if (!ctx.needs(1))
        return false;
    const auto r = ctx.range(1);
    if (!r)
        return ctx.badRange(1);
    Worksheet &ws = ctx.sheet();
    const QString verb = ctx.words[0];
    int century = 0;
    if (verb == QLatin1String("textdate")) {
        if (!ctx.needs(2))
            return false;
        century = ctx.words[2].toInt();
        if (century != 19 && century != 20)
            return fail(ctx.error, QStringLiteral("世纪应为 19 或 20，而不是“%1”").arg(ctx.words[2]));
    }
    // The new entries are worked out before any is made: a mended cell must
    // not change what its neighbours' rules see.
    std::vector<std::pair<CellRef, QString>> mended;
    bool any = false;
    for (const CellRef &ref : ws.cells.usedCellsIn(r->first, r->last)) {
        std::optional<QString> entry;
        if (verb == QLatin1String("tonumber"))
            entry = convertedNumber(ws, ref);
        else if (verb == QLatin1String("copyformula"))
            entry = consistentFormula(ws, ref);
        else if (verb == QLatin1String("includecells"))
            entry = widenedFormula(ws, ref);
        else if (verb == QLatin1String("textdate"))
            entry = fullYearDate(ws, ref, century);
        else if (cellProblem(ws, ref, &ctx.book.options())) {
            ws.audit.ignored.insert(ref);
            any = true;
        }
        if (entry)
            mended.emplace_back(ref, *entry);
    }
    for (const auto &[ref, entry] : mended) {
        // A date brings its format, as typed.
        const auto typed = readTypedNumber(entry);
        ws.cells.setInput(ref, typed ? typed->entry : entry);
        if (typed && !typed->numberFormat.isEmpty() && ws.format(ref).numberFormat.isEmpty())
            ws.formats[ref].numberFormat = typed->numberFormat;
    }
    if (!any && mended.empty()) {
        if (verb == QLatin1String("tonumber"))
            return fail(ctx.error, QStringLiteral("所选单元格中没有以文本形式存储的数字。"));
        if (verb == QLatin1String("copyformula"))
            return fail(ctx.error, QStringLiteral("所选单元格中没有与区域中的其他公式不匹配的公式。"));
        if (verb == QLatin1String("includecells"))
            return fail(ctx.error, QStringLiteral("所选单元格中没有遗漏了区域中的单元格的公式。"));
        if (verb == QLatin1String("textdate"))
            return fail(ctx.error, QStringLiteral("所选单元格中没有用两位数表示年份的文本日期。"));
        return fail(ctx.error, QStringLiteral("所选单元格中没有错误。"));
    }
    return true;
}

} // namespace velmora::formula::steps
