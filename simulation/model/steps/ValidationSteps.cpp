// 数据→有效性 as a step: validate R key=value … / validate R off.
#include "Steps.h"

#include "Validation.h"

namespace velmora::formula::steps {

bool validateStep(StepContext &ctx)
{
    const QStringList &w = ctx.words;
    Worksheet &ws = ctx.sheet();
    const auto r = ctx.range(1);
    if (!r) return ctx.badRange(1);
    if (!ctx.needs(2)) return false;
    if (w[2] == QLatin1String("off")) {
        std::erase_if(ws.validations, [&](const Validation &old) { return r->contains(old.range.first) && r->contains(old.range.last); });
        return true;
    }
    const auto rule = readValidation(ctx.book, *r, w.mid(2), ctx.error);
    if (!rule)
        return false;
    // One rule per range: a new one replaces it.
    std::erase_if(ws.validations, [&](const Validation &old) { return old.range == *r; });
    ws.validations.push_back(*rule);
    return true;
}

} // namespace velmora::formula::steps
