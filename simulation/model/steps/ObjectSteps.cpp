// Hyperlinks (插入→超链接), comment boxes (显示批注, 设置批注格式, 视图→批注)
// and drawing objects (自选图形, 文本框, 艺术字, pictures, 组合).
#include "OrgChart.h"
#include "PageLayout.h"
#include "Steps.h"

#include <algorithm>
#include <functional>

#include <QRect>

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

// An object moved by (dx, dy) pixels at 100 %: anchored again at the cell its
// corner now lies over, kept on the sheet.
bool moveObject(const Worksheet &ws, DrawingObject &o, const QString &by, QString *error)
{
    const QStringList xy = by.split(u',');
    bool okX = false, okY = false;
    const int dx = xy.value(0).toInt(&okX);
    const int dy = xy.size() == 2 ? xy[1].toInt(&okY) : 0;
    if (!okX || !okY || std::abs(dx) > 100000 || std::abs(dy) > 100000)
        return fail(error, QStringLiteral("对象的“move=%1”有误").arg(by));
    auto place = [](int start, int offset, int by, int cells, const std::function<int(int)> &pixels, int &cell, int &rest) {
        // From the anchor cell's edge, cell by cell to where the corner lands.
        int at = offset + by;
        cell = start;
        while (at < 0 && cell > 0)
            at += pixels(--cell);
        while (cell + 1 < cells && at >= pixels(cell))
            at -= pixels(cell++);
        rest = std::max(0, at);
    };
    int column = 0, x = 0, row = 0, y = 0;
    place(o.cell.column, o.x, dx, ws.cells.columnCount(), [&](int c) { return printColumnPixels(ws, c); }, column, x);
    place(o.cell.row, o.y, dy, ws.cells.rowCount(), [&](int r) { return printRowPixels(ws, r); }, row, y);
    o.cell = CellRef{row, column};
    o.x = std::min(x, 2000);
    o.y = std::min(y, 2000);
    return true;
}

// Where an object's top left corner lies, in pixels at 100 % from the sheet's corner.
QPoint objectCorner(const Worksheet &ws, const DrawingObject &o)
{
    int x = o.x, y = o.y;
    for (int c = 0; c < o.cell.column; ++c)
        x += printColumnPixels(ws, c);
    for (int r = 0; r < o.cell.row; ++r)
        y += printRowPixels(ws, r);
    return QPoint(x, y);
}

} // namespace

// 设置自选图形的默认效果: a new shape or 文本框 takes the default look where the step sets none.
static void takeShapeDefault(DrawingObject &object, const DrawingObject &look, const std::vector<std::pair<QString, QString>> &given)
{
    const QString &kind = object.kind;
    if (kind == QLatin1String("picture") || kind == QLatin1String("clipart") || kind == QLatin1String("wordart")
        || kind == QLatin1String("orgchart"))
        return;
    auto unset = [&](const char *key) {
        return std::none_of(given.begin(), given.end(), [key](const auto &kv) { return kv.first == QLatin1String(key); });
    };
    const bool line = isLineKind(kind);
    if (!line && unset("fill")) object.fill = look.fill;
    if (unset("line")) object.line = look.line;
    if (unset("weight")) object.weight = look.weight;
    if (unset("dash")) object.dash = look.dash;
    if (unset("shadow")) object.shadow = look.shadow;
    if (unset("3d")) object.threeD = look.threeD;
    if (!line && unset("color")) object.color = look.color;
    if (!line && unset("font")) object.font = look.font;
    if (!line && unset("fontsize")) object.size = look.size;
    if (!line && unset("bold")) object.bold = look.bold;
    if (!line && unset("italic")) object.italic = look.italic;
}

bool objectAlignStep(StepContext &ctx)
{
    // objalign K,L,… left|centre|right|top|middle|bottom|across|down: 对齐或分布.
    if (!ctx.needs(2)) return false;
    Worksheet &ws = ctx.sheet();
    auto &objects = ws.objects;
    std::vector<int> picked;
    for (const QString &part : ctx.words[1].split(u',')) {
        bool ok = false;
        const int k = part.toInt(&ok);
        if (!ok || k < 1 || k > int(objects.size()))
            return fail(ctx.error, QStringLiteral("没有第 %1 个对象").arg(part));
        if (std::find(picked.begin(), picked.end(), k - 1) == picked.end())
            picked.push_back(k - 1);
    }
    const QString &how = ctx.words[2];
    static const QStringList ways{QStringLiteral("left"), QStringLiteral("centre"), QStringLiteral("right"), QStringLiteral("top"),
                                  QStringLiteral("middle"), QStringLiteral("bottom"), QStringLiteral("across"), QStringLiteral("down")};
    if (!ways.contains(how))
        return fail(ctx.error, QStringLiteral("没有这种对齐或分布：%1").arg(how));
    const bool spread = how == QLatin1String("across") || how == QLatin1String("down");
    if (picked.size() < (spread ? 3u : 2u))
        return fail(ctx.error, spread ? QStringLiteral("分布至少需要三个对象") : QStringLiteral("对齐至少需要两个对象"));
    std::vector<QRect> boxes;
    for (const int k : picked)
        boxes.emplace_back(objectCorner(ws, objects[size_t(k)]), QSize(objects[size_t(k)].width, objects[size_t(k)].height));
    QRect all = boxes.front();
    for (const QRect &b : boxes)
        all = all.united(b);
    std::vector<QPoint> to;
    if (spread) {
        // The first and last stay; the others get equal gaps between them.
        const bool across = how == QLatin1String("across");
        std::vector<size_t> order(boxes.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return across ? boxes[a].x() < boxes[b].x() : boxes[a].y() < boxes[b].y();
        });
        int taken = 0;
        for (const QRect &b : boxes)
            taken += across ? b.width() : b.height();
        const int room = (across ? all.width() : all.height()) - taken;
        to.assign(boxes.size(), QPoint());
        int at = across ? all.x() : all.y();
        for (size_t i = 0; i < order.size(); ++i) {
            const QRect &b = boxes[order[i]];
            const int gap = i == 0 ? 0 : room * int(i) / int(order.size() - 1) - room * int(i - 1) / int(order.size() - 1);
            at += gap;
            to[order[i]] = across ? QPoint(at, b.y()) : QPoint(b.x(), at);
            at += across ? b.width() : b.height();
        }
    } else {
        for (const QRect &b : boxes) {
            QPoint p = b.topLeft();
            if (how == QLatin1String("left")) p.setX(all.x());
            else if (how == QLatin1String("centre")) p.setX(all.x() + (all.width() - b.width()) / 2);
            else if (how == QLatin1String("right")) p.setX(all.x() + all.width() - b.width());
            else if (how == QLatin1String("top")) p.setY(all.y());
            else if (how == QLatin1String("middle")) p.setY(all.y() + (all.height() - b.height()) / 2);
            else p.setY(all.y() + all.height() - b.height());
            to.push_back(p);
        }
    }
    for (size_t i = 0; i < picked.size(); ++i) {
        const QPoint by = to[i] - boxes[i].topLeft();
        if (!moveObject(ws, objects[size_t(picked[i])], QStringLiteral("%1,%2").arg(by.x()).arg(by.y()), ctx.error))
            return false;
    }
    return true;
}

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
        takeShapeDefault(object, ctx.extras().shapeDefault, pairs);
        if (object.kind == QLatin1String("orgchart") && object.boxes.empty())
            object.boxes = defaultOrgBoxes();
        if (object.width <= 0 && object.height <= 0)
            return fail(ctx.error, QStringLiteral("对象的大小有误"));
        if (!ws.cells.contains(object.cell))
            return fail(ctx.error, QStringLiteral("对象不在工作表内"));
        if (object.kind == QLatin1String("picture") && !object.text.isEmpty()) {
            // 来自文件: a picture of the question's disk, named as the disk has it.
            const auto path = FileStore::normalise(object.text);
            const StoredFile *file = path ? ctx.book.disk().find(*path) : nullptr;
            if (!file)
                return fail(ctx.error, QStringLiteral("找不到文件“%1”").arg(object.text));
            if (file->kind != StoredFile::Kind::Picture)
                return fail(ctx.error, QStringLiteral("“%1”不是图片").arg(object.text));
            object.text = file->path;
        }
        objects.push_back(object);
        return true;
    }
    // "2,3": the objects selected together, changed as one step.
    std::vector<int> picked;
    for (const QString &part : ctx.words[1].split(u',')) {
        bool ok = false;
        const int k = part.toInt(&ok);
        if (!ok || k < 1 || k > int(objects.size()))
            return fail(ctx.error, QStringLiteral("没有第 %1 个对象").arg(part));
        picked.push_back(k);
    }
    std::sort(picked.begin(), picked.end());
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
    const QString &what = ctx.words[2];
    if (what == QLatin1String("delete")) {
        for (auto k = picked.rbegin(); k != picked.rend(); ++k)
            objects.erase(objects.begin() + (*k - 1));
        renumberGroups(objects);
        return true;
    }
    if (what == QLatin1String("front") || what == QLatin1String("back") || what == QLatin1String("forward")
        || what == QLatin1String("backward")) {
        // 叠放次序: 置于顶层, 置于底层, 上移一层, 下移一层.
        if (picked.size() != 1)
            return fail(ctx.error, QStringLiteral("叠放次序一次只改一个对象"));
        const int k = picked.front();
        DrawingObject object = objects[size_t(k - 1)];
        objects.erase(objects.begin() + (k - 1));
        int to = k - 1;
        if (what == QLatin1String("front")) to = int(objects.size());
        else if (what == QLatin1String("back")) to = 0;
        else if (what == QLatin1String("forward")) to = std::min(k, int(objects.size()));
        else to = std::max(0, k - 2);
        objects.insert(objects.begin() + to, object);
        renumberGroups(objects);
        return true;
    }
    std::vector<std::pair<QString, QString>> pairs;
    if (!keyValues(ctx, 2, pairs)) return false;
    for (const int k : picked) {
        DrawingObject &object = objects[size_t(k - 1)];
        for (const auto &[key, value] : pairs) {
            if (key == QLatin1String("kind") || key == QLatin1String("group"))
                return fail(ctx.error, QStringLiteral("对象的“%1”不能更改").arg(key));
            if (key == QLatin1String("move")) {
                if (!moveObject(ws, object, value, ctx.error))
                    return false;
                continue;
            }
            if (!object.set(key, value, ctx.error))
                return false;
        }
        if (!ws.cells.contains(object.cell))
            return fail(ctx.error, QStringLiteral("对象不在工作表内"));
    }
    return true;
}

bool backgroundStep(StepContext &ctx)
{
    // background PATH: 格式→工作表→背景 with a picture of the question's disk; background alone: 删除背景.
    Worksheet &ws = ctx.sheet();
    if (ctx.words.size() == 1) {
        if (ws.background.isEmpty())
            return fail(ctx.error, QStringLiteral("工作表没有背景"));
        ws.background.clear();
        return true;
    }
    const auto path = FileStore::normalise(ctx.words[1]);
    const StoredFile *file = path ? ctx.book.disk().find(*path) : nullptr;
    if (!file)
        return fail(ctx.error, QStringLiteral("找不到文件“%1”").arg(ctx.words[1]));
    if (file->kind != StoredFile::Kind::Picture)
        return fail(ctx.error, QStringLiteral("“%1”不是图片").arg(ctx.words[1]));
    ws.background = file->path;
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
