// What 视图 and 窗口 show beside the cells: the 任务窗格, 全屏显示, the split bars.
#include "Steps.h"

namespace velmora::formula::steps {

const QStringList &taskPanePages()
{
    // The pages by their ids, as the pane's drop-down lists them.
    static const QStringList pages{QStringLiteral("start"), QStringLiteral("clipboard"), QStringLiteral("newbook"),
                                   QStringLiteral("clipart")};
    return pages;
}

bool taskPaneStep(StepContext &ctx)
{
    // taskpane PAGE | off
    if (!ctx.needs(1)) return false;
    const QString &page = ctx.words[1];
    if (page == QLatin1String("off")) {
        ctx.extras().taskPane.clear();
        return true;
    }
    if (!taskPanePages().contains(page))
        return fail(ctx.error, QStringLiteral("没有“%1”任务窗格").arg(page));
    ctx.extras().taskPane = page;
    return true;
}

bool fullScreenStep(StepContext &ctx)
{
    // fullscreen on|off
    if (!ctx.needs(1)) return false;
    if (ctx.words[1] != QLatin1String("on") && ctx.words[1] != QLatin1String("off"))
        return fail(ctx.error, QStringLiteral("全屏显示只能打开（on）或关闭（off）"));
    ctx.extras().fullScreen = ctx.words[1] == QLatin1String("on");
    return true;
}

bool splitStep(StepContext &ctx)
{
    Worksheet &ws = ctx.sheet();
    if (ctx.words[0] == QLatin1String("unsplit")) {
        ws.split = CellRef{0, 0};
        return true;
    }
    // split CELL: bars above and left of CELL (A-column cells: one bar across; row 1: one down).
    if (!ctx.needs(1)) return false;
    const auto at = parseCellRef(ctx.words[1]);
    if (!at || !ws.cells.contains(*at) || *at == CellRef{0, 0}) return ctx.badRange(1);
    ws.split = *at;
    return true;
}

} // namespace velmora::formula::steps
