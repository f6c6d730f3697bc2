// 工具→自定义: the candidate's own toolbars and the buttons put on or taken
// off a bar. What the program shows, not part of the undo history.
#include "Steps.h"

namespace velmora::formula::steps {

bool toolbarStep(StepContext &ctx)
{
    // toolbar new NAME | rename OLD NEW | delete NAME | reset NAME
    //       | add BAR COMMAND [BEFORE] | remove BAR COMMAND
    const QStringList &w = ctx.words;
    if (!ctx.needs(2)) return false;
    Toolbars &bars = ctx.toolbars();
    const QString &what = w[1];
    if (what == QLatin1String("new"))
        return bars.create(w[2], ctx.error);
    if (what == QLatin1String("delete"))
        return bars.remove(w[2], ctx.error);
    if (what == QLatin1String("reset"))
        return bars.reset(w[2], ctx.error);
    if (!ctx.needs(3)) return false;
    if (what == QLatin1String("rename"))
        return bars.rename(w[2], w[3], ctx.error);
    if (what == QLatin1String("add"))
        return bars.addButton(w[2], w[3], w.value(4), ctx.error);
    if (what == QLatin1String("remove"))
        return bars.removeButton(w[2], w[3], ctx.error);
    return fail(ctx.error, QStringLiteral("工具栏只能 new、rename、delete、reset、add 或 remove"));
}

} // namespace velmora::formula::steps
