// Hyperlinks (插入→超链接), comment boxes (显示批注, 设置批注格式, 视图→批注)
// and drawing objects (自选图形, 文本框, 艺术字, pictures, 组合).
#include "Steps.h"

#include <algorithm>

namespace velmora::formula::steps {

namespace {

// "key=value" words from `from` on into pairs; false (with why) for a word without '='.
bool keyValues(StepContext &ctx, int from, std::vector<std::pair<QString, QString>> &out)
{
    for (int i = from; i < ctx.words.size(); ++i) {
        const QString &word = ctx.words[i];
        const qsizetype eq = word.indexOf(u'=');
        if (eq <= 0)
            return fail(ctx.error, QStringLiteral("“%1”应为 名称=值").arg(word));
        out.emplace_back(word.left(eq), word.mid(eq + 1));
    }
    return true;
}

// The cell a step names on the active sheet.
std::optional<CellRef> cellArg(StepContext &ctx, int i)
{
    const auto r = parseCellRef(ctx.words[i]);
    if (!r || !ctx.sheet().cells.contains(*r)) {
        ctx.badRange(i);
        return std::nullopt;
    }
    return r;
}

// A place in this workbook as 本文档中的位置 gives it: "Sheet2!A1", "'一 月'!B3" or a defined name.
bool placeExists(StepContext &ctx, const QString &place)
{
    if (ctx.findName(place) != ctx.names().end())
        return true;
    const qsizetype bang = place.lastIndexOf(u'!');
    if (bang <= 0)
        return false;
    QString sheet = place.left(bang);
    if (sheet.size() >= 2 && sheet.startsWith(u'\'') && sheet.endsWith(u'\''))
        sheet = sheet.mid(1, sheet.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    const int index = ctx.book.indexOf(sheet);
    if (index < 0 || ctx.sheets()[size_t(index)].chartSheet)
        return false;
    const auto range = parseRange(place.mid(bang + 1));
    return range && ctx.sheets()[size_t(index)].cells.contains(range->last);
}

std::optional<bool> onOff(const QString &word)
{
    if (word == QLatin1String("on"))
        return true;
    if (word == QLatin1String("off"))
        return false;
    return std::nullopt;
}

// Groups numbered in the order they stand, so the same grouping gives the same facts.
void renumberGroups(std::vector<DrawingObject> &objects)
{
    std::map<int, int> renumber;
    for (DrawingObject &o : objects) {
        if (!o.group)
            continue;
        const auto found = renumber.find(o.group);
        const int n = found != renumber.end() ? found->second : int(renumber.size()) + 1;
        renumber.emplace(o.group, n);
        o.group = n;
    }
}

} // namespace

bool linkStep(StepContext &ctx)
{
    // link A1 address=… sub=… text=… tip=…; link A1 alone is 取消超链接 (the text stays).
    if (!ctx.needs(1)) return false;
    const auto at = cellArg(ctx, 1);
    if (!at) return false;
    Worksheet &ws = ctx.sheet();
    if (ctx.words.size() == 2) {
        if (!ws.links.erase(*at))
            return fail(ctx.error, QStringLiteral("%1 没有超链接").arg(cellName(*at)));
        return true;
    }
    std::vector<std::pair<QString, QString>> pairs;
    if (!keyValues(ctx, 2, pairs)) return false;
    Hyperlink link;
    std::optional<QString> text;
    for (const auto &[key, value] : pairs) {
        if (key == QLatin1String("address"))
            link.address = value.trimmed();
        else if (key == QLatin1String("sub"))
            link.sub = value.trimmed();
        else if (key == QLatin1String("tip"))
            link.tip = value;
        else if (key == QLatin1String("text"))
            text = value;
        else
            return fail(ctx.error, QStringLiteral("超链接没有“%1”这一项").arg(key));
    }
    if (link.address.isEmpty() && link.sub.isEmpty())
        return fail(ctx.error, QStringLiteral("请指定链接到的文件、网页或位置"));
    if (link.address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive) && link.address.size() <= 7)
        return fail(ctx.error, QStringLiteral("请键入电子邮件地址"));
    if (!link.sub.isEmpty() && !placeExists(ctx, link.sub))
        return fail(ctx.error, QStringLiteral("引用无效：%1").arg(link.sub));
    // 要显示的文字 is the cell's entry; an empty cell shows where the link leads.
    if (text && !text->isEmpty())
        ws.cells.setInput(*at, *text);
    else if (ws.cells.input(*at).isEmpty())
        ws.cells.setInput(*at, link.address.isEmpty() ? link.sub
                                                      : link.sub.isEmpty() ? link.address
                                                                           : link.address + u'#' + link.sub);
    ws.links[*at] = link;
    return true;
}

bool commentShowStep(StepContext &ctx)
{
    // commentshow A1 on|off: 显示批注 / 隐藏批注.
    if (!ctx.needs(2)) return false;
    const auto at = cellArg(ctx, 1);
    if (!at) return false;
    Worksheet &ws = ctx.sheet();
    if (!ws.comments.count(*at))
        return fail(ctx.error, QStringLiteral("%1 没有批注").arg(cellName(*at)));
    const auto on = onOff(ctx.words[2]);
    if (!on)
        return fail(ctx.error, QStringLiteral("应为 on 或 off：%1").arg(ctx.words[2]));
    ws.commentLooks[*at].shown = *on;
    if (ws.commentLooks[*at] == CommentLook{})
        ws.commentLooks.erase(*at);
    return true;
}

bool commentFormatStep(StepContext &ctx)
{
    // commentformat A1 key=value …: 设置批注格式 (an empty value puts the default back).
    if (!ctx.needs(2)) return false;
    const auto at = cellArg(ctx, 1);
    if (!at) return false;
    Worksheet &ws = ctx.sheet();
    if (!ws.comments.count(*at))
        return fail(ctx.error, QStringLiteral("%1 没有批注").arg(cellName(*at)));
    std::vector<std::pair<QString, QString>> pairs;
    if (!keyValues(ctx, 2, pairs)) return false;
    CommentLook &look = ws.commentLooks[*at];
    for (const auto &[key, value] : pairs) {
        if (!look.set(key, value, ctx.error))
            return false;
    }
    if (look == CommentLook{})
        ws.commentLooks.erase(*at);
    return true;
}

bool showCommentsStep(StepContext &ctx)
{
    // showcomments on|off: 视图→批注.
    if (!ctx.needs(1)) return false;
    const auto on = onOff(ctx.words[1]);
    if (!on)
        return fail(ctx.error, QStringLiteral("应为 on 或 off：%1").arg(ctx.words[1]));
    ctx.allComments() = *on;
    return true;
}

bool objectStep(StepContext &ctx)
{
    // object new kind=… cell=… size=WxH …   an object drawn or inserted
    // object K key=value …                  changed (moved, resized, formatted)
    // object K delete | front | back | forward | backward
    if (!ctx.needs(2)) return false;
    Worksheet &ws = ctx.sheet();
    auto &objects = ws.objects;
    if (ctx.words[1] == QLatin1String("new")) {
        std::vector<std::pair<QString, QString>> pairs;
        if (!keyValues(ctx, 2, pairs)) return false;
        DrawingObject object;
        for (const auto &[key, value] : pairs) {
            if (key == QLatin1String("group"))
                return fail(ctx.error, QStringLiteral("新对象不能直接组合"));
            if (!object.set(key, value, ctx.error))
                return false;
        }
        if (object.kind.isEmpty())
            return fail(ctx.error, QStringLiteral("缺少对象的种类 kind="));
        if (object.width <= 0 && object.height <= 0)
            return fail(ctx.error, QStringLiteral("对象的大小有误"));
        if (!ws.cells.contains(object.cell))
            return fail(ctx.error, QStringLiteral("对象不在工作表内"));
        objects.push_back(object);
        return true;
    }
    bool ok = false;
    const int k = ctx.words[1].toInt(&ok);
    if (!ok || k < 1 || k > int(objects.size()))
        return fail(ctx.error, QStringLiteral("没有第 %1 个对象").arg(ctx.words[1]));
    const auto it = objects.begin() + (k - 1);
    const QString &what = ctx.words[2];
    if (what == QLatin1String("delete")) {
        objects.erase(it);
        return true;
    }
    if (what == QLatin1String("front") || what == QLatin1String("back") || what == QLatin1String("forward")
        || what == QLatin1String("backward")) {
        // 叠放次序: 置于顶层, 置于底层, 上移一层, 下移一层.
        DrawingObject object = *it;
        objects.erase(it);
        int to = k - 1;
        if (what == QLatin1String("front")) to = int(objects.size());
        else if (what == QLatin1String("back")) to = 0;
        else if (what == QLatin1String("forward")) to = std::min(k, int(objects.size()));
        else to = std::max(0, k - 2);
        objects.insert(objects.begin() + to, object);
        return true;
    }
    std::vector<std::pair<QString, QString>> pairs;
    if (!keyValues(ctx, 2, pairs)) return false;
    for (const auto &[key, value] : pairs) {
        if (key == QLatin1String("kind") || key == QLatin1String("group"))
            return fail(ctx.error, QStringLiteral("对象的“%1”不能更改").arg(key));
        if (!it->set(key, value, ctx.error))
            return false;
    }
    if (!ws.cells.contains(it->cell))
        return fail(ctx.error, QStringLiteral("对象不在工作表内"));
    return true;
}

bool objectGroupStep(StepContext &ctx)
{
    // group K L …: 组合 (two or more objects); ungroup K: 取消组合 of K's group.
    if (!ctx.needs(1)) return false;
    auto &objects = ctx.sheet().objects;
    std::vector<int> picked;
    for (int i = 1; i < ctx.words.size(); ++i) {
        bool ok = false;
        const int k = ctx.words[i].toInt(&ok);
        if (!ok || k < 1 || k > int(objects.size()))
            return fail(ctx.error, QStringLiteral("没有第 %1 个对象").arg(ctx.words[i]));
        picked.push_back(k - 1);
    }
    if (ctx.words[0] == QLatin1String("objungroup")) {
        const int group = objects[size_t(picked.front())].group;
        if (!group)
            return fail(ctx.error, QStringLiteral("所选对象不是组合"));
        for (DrawingObject &o : objects) {
            if (o.group == group)
                o.group = 0;
        }
        renumberGroups(objects);
        return true;
    }
    std::sort(picked.begin(), picked.end());
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
    if (picked.size() < 2)
        return fail(ctx.error, QStringLiteral("组合至少需要两个对象"));
    // A group taken into a new one comes whole.
    int next = 1;
    for (const DrawingObject &o : objects)
        next = std::max(next, o.group + 1);
    std::set<int> old;
    for (int k : picked)
        if (objects[size_t(k)].group)
            old.insert(objects[size_t(k)].group);
    for (size_t k = 0; k < objects.size(); ++k) {
        if (std::binary_search(picked.begin(), picked.end(), int(k)) || old.count(objects[k].group))
            objects[k].group = next;
    }
    renumberGroups(objects);
    return true;
}

} // namespace velmora::formula::steps
