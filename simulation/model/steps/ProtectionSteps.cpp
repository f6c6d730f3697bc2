// Steps of 工具→保护 and 工具→选项: protecting a sheet or the workbook and
// taking it off again, 允许用户编辑区域, and the program's options.
#include "Steps.h"

namespace velmora::formula::steps {

namespace {

// "key=value" words after the step's fixed arguments, in a map; false with
// why for a word without '=' or a key not in `keys`.
bool keyValues(StepContext &ctx, int from, const QStringList &keys, std::map<QString, QString> &out)
{
    for (int i = from; i < ctx.words.size(); ++i) {
        const QString &word = ctx.words[i];
        const qsizetype eq = word.indexOf(u'=');
        const QString key = word.left(eq);
        if (eq < 0 || !keys.contains(key))
            return fail(ctx.error, QStringLiteral("设置“%1”有误").arg(word));
        out[key] = word.mid(eq + 1);
    }
    return true;
}

bool onOff(StepContext &ctx, const std::map<QString, QString> &values, const QString &key, bool byDefault, bool &out)
{
    const auto it = values.find(key);
    if (it == values.end()) {
        out = byDefault;
        return true;
    }
    if (it->second != QLatin1String("0") && it->second != QLatin1String("1"))
        return fail(ctx.error, QStringLiteral("设置“%1”应为0或1").arg(key));
    out = it->second == QLatin1String("1");
    return true;
}

} // namespace

bool protectStep(StepContext &ctx)
{
    // protect [password=…] [allow=select-locked,select-unlocked,…] [contents=0]
    Worksheet &sheet = ctx.sheet();
    if (sheet.protection.on)
        return fail(ctx.error, QStringLiteral("工作表已受保护"));
    std::map<QString, QString> values;
    if (!keyValues(ctx, 1, {QStringLiteral("password"), QStringLiteral("allow"), QStringLiteral("contents")}, values))
        return false;
    SheetProtection p;
    p.on = true;
    p.password = values[QStringLiteral("password")];
    if (!onOff(ctx, values, QStringLiteral("contents"), true, p.contents))
        return false;
    if (values.count(QStringLiteral("allow"))) {
        const QStringList asked = values[QStringLiteral("allow")].split(u',', Qt::SkipEmptyParts);
        p.allowed.clear();
        // Kept in the list's order, so any order of typing is the same fact.
        for (const AllowItem &item : allowItems()) {
            if (asked.contains(QLatin1String(item.key)))
                p.allowed << QLatin1String(item.key);
        }
        for (const QString &key : asked) {
            if (!p.allowed.contains(key))
                return fail(ctx.error, QStringLiteral("未知的允许项目“%1”").arg(key));
        }
    }
    sheet.protection = p;
    sheet.unlockedRanges.clear();
    return true;
}

bool unprotectStep(StepContext &ctx)
{
    // unprotect [password]
    Worksheet &sheet = ctx.sheet();
    if (!sheet.protection.on)
        return fail(ctx.error, QStringLiteral("工作表未受保护"));
    if (ctx.words.value(1) != sheet.protection.password)
        return fail(ctx.error, wrongPasswordMessage());
    sheet.protection = SheetProtection();
    sheet.unlockedRanges.clear();
    return true;
}

bool protectBookStep(StepContext &ctx)
{
    // protectbook [structure=1] [windows=0] [password=…]: 结构 unless told otherwise, as the dialog opens.
    BookProtection &book = ctx.book.bookProtection();
    if (book.on())
        return fail(ctx.error, QStringLiteral("工作簿已受保护"));
    std::map<QString, QString> values;
    if (!keyValues(ctx, 1, {QStringLiteral("structure"), QStringLiteral("windows"), QStringLiteral("password")}, values))
        return false;
    BookProtection p;
    if (!onOff(ctx, values, QStringLiteral("structure"), true, p.structure) || !onOff(ctx, values, QStringLiteral("windows"), false, p.windows))
        return false;
    if (!p.on())
        return fail(ctx.error, QStringLiteral("请选择保护结构或窗口"));
    p.password = values[QStringLiteral("password")];
    book = p;
    return true;
}

bool unprotectBookStep(StepContext &ctx)
{
    BookProtection &book = ctx.book.bookProtection();
    if (!book.on())
        return fail(ctx.error, QStringLiteral("工作簿未受保护"));
    if (ctx.words.value(1) != book.password)
        return fail(ctx.error, wrongPasswordMessage());
    book = BookProtection();
    return true;
}

bool editRangeStep(StepContext &ctx)
{
    // editrange TITLE RANGE [password=…] [was=OLD] adds one or changes OLD
    // (or TITLE); editrange TITLE alone deletes it.
    if (!ctx.needs(1))
        return false;
    std::vector<EditRange> &ranges = ctx.sheet().editRanges;
    const QString title = ctx.words[1];
    auto find = [&ranges](const QString &t) {
        return std::find_if(ranges.begin(), ranges.end(), [&t](const EditRange &r) { return r.title == t; });
    };
    if (ctx.words.size() == 2) {
        const auto it = find(title);
        if (it == ranges.end())
            return fail(ctx.error, QStringLiteral("没有区域“%1”").arg(title));
        ranges.erase(it);
        return true;
    }
    const auto range = ctx.range(2);
    if (!range)
        return ctx.badRange(2);
    std::map<QString, QString> values;
    if (!keyValues(ctx, 3, {QStringLiteral("password"), QStringLiteral("was")}, values))
        return false;
    EditRange r{title, rangeName(*range), values[QStringLiteral("password")]};
    const QString old = values.count(QStringLiteral("was")) ? values[QStringLiteral("was")] : title;
    auto it = find(old);
    if (old != title && it == ranges.end())
        return fail(ctx.error, QStringLiteral("没有区域“%1”").arg(old));
    if (old != title && find(title) != ranges.end())
        return fail(ctx.error, QStringLiteral("区域标题“%1”已经存在").arg(title));
    if (it == ranges.end())
        ranges.push_back(r);
    else
        *it = r;
    return true;
}

bool unlockRangeStep(StepContext &ctx)
{
    // unlockrange TITLE PASSWORD: the password typed when a cell of the range is edited.
    if (!ctx.needs(1))
        return false;
    Worksheet &sheet = ctx.sheet();
    for (const EditRange &r : sheet.editRanges) {
        if (r.title != ctx.words[1])
            continue;
        if (ctx.words.value(2) != r.password)
            return fail(ctx.error, wrongPasswordMessage());
        sheet.unlockedRanges.insert(r.title);
        return true;
    }
    return fail(ctx.error, QStringLiteral("没有区域“%1”").arg(ctx.words[1]));
}

bool optionStep(StepContext &ctx)
{
    // option NAME [VALUE]: no value puts a text option back to empty.
    if (!ctx.needs(1))
        return false;
    return ctx.book.options().set(ctx.words[1], ctx.words.mid(2).join(u' '), ctx.error);
}

} // namespace velmora::formula::steps
