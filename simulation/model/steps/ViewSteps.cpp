// What the window shows: frozen panes, the selection, bars and zoom.
#include "Steps.h"

namespace velmora::formula::steps {

bool freezeStep(StepContext &ctx)
{
    const QStringList &w = ctx.words;
    Worksheet &ws = ctx.sheet();
    if (!ctx.needs(1)) return false;
    const auto r = parseCellRef(w[1]);
    if (!r || !ws.cells.contains(*r)) return ctx.badRange(1);
    ws.freeze = *r;
    return true;
}

bool unfreezeStep(StepContext &ctx)
{
    Worksheet &ws = ctx.sheet();
    ws.freeze = CellRef{0, 0};
    return true;
}

bool selectStep(StepContext &ctx)
{
    Worksheet &ws = ctx.sheet();
    // select R: the block the candidate selected (mouse, name box, 定位).
    const auto r = ctx.range(1);
    if (!r) return ctx.badRange(1);
    ws.selection = *r;
    return true;
}

bool barStep(StepContext &ctx)
{
    const QStringList &w = ctx.words;
    QString *const error = ctx.error;
    // bar NAME on|off: 视图→工具栏 (any toolbar, the candidate's own too), 视图→编辑栏, 视图→状态栏.
    if (!ctx.needs(2)) return false;
    if (!ctx.toolbars().isBar(w[1]))
        return fail(error, QStringLiteral("没有“%1”栏").arg(w[1]));
    if (w[2] != QLatin1String("on") && w[2] != QLatin1String("off"))
        return fail(error, QStringLiteral("栏只能显示（on）或隐藏（off）"));
    return ctx.toolbars().setShown(w[1], w[2] == QLatin1String("on"), error);
}

bool zoomStep(StepContext &ctx)
{
    const QStringList &w = ctx.words;
    Worksheet &ws = ctx.sheet();
    QString *const error = ctx.error;
    if (!ctx.needs(1)) return false;
    bool ok = false;
    const int z = w[1].toInt(&ok);
    if (!ok || z < 10 || z > 400) return fail(error, QStringLiteral("显示比例应在10%到400%之间"));
    ws.zoom = z;
    return true;
}

} // namespace velmora::formula::steps
