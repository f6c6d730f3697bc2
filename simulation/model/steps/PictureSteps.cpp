// 压缩图片: the pictures' 更改分辨率, 压缩图片 and 删除图片的剪裁区域, for the
// selected pictures or every picture of the workbook; 组织结构图's shapes,
// text and 版式; 设置自选图形的默认效果.
#include "OrgChart.h"
#include "Steps.h"

namespace velmora::formula::steps {

namespace {

bool isPicture(const DrawingObject &o)
{
    return o.kind == QLatin1String("picture");
}

void compress(DrawingObject &o, const QString &resolution, bool compressed, bool deleteCrop)
{
    if (!resolution.isEmpty())
        o.resolution = resolution;
    o.compressed = o.compressed || compressed;
    if (deleteCrop) {
        // What was cropped off is gone for good: the picture is now only what shows.
        o.trimLeft += o.cropLeft;
        o.trimTop += o.cropTop;
        o.trimRight += o.cropRight;
        o.trimBottom += o.cropBottom;
        o.cropLeft = o.cropTop = o.cropRight = o.cropBottom = 0;
    }
}

} // namespace

bool compressStep(StepContext &ctx)
{
    // compress all|K[,L] [resolution=web|print|keep] [compress=1|0] [deletecrop=1|0]
    // (the dialog's 确定; both options are ticked unless said otherwise).
    if (!ctx.needs(1)) return false;
    QString resolution;
    bool compressed = true, deleteCrop = true;
    for (int i = 2; i < ctx.words.size(); ++i) {
        const QString &word = ctx.words[i];
        const qsizetype eq = word.indexOf(u'=');
        const QString key = word.left(eq), value = eq > 0 ? word.mid(eq + 1) : QString();
        if (key == QLatin1String("resolution") && (value == QLatin1String("web") || value == QLatin1String("print")))
            resolution = value;
        else if (key == QLatin1String("resolution") && value == QLatin1String("keep"))
            resolution.clear();
        else if ((key == QLatin1String("compress") || key == QLatin1String("deletecrop"))
                 && (value == QLatin1String("1") || value == QLatin1String("0")))
            (key == QLatin1String("compress") ? compressed : deleteCrop) = value == QLatin1String("1");
        else
            return fail(ctx.error, QStringLiteral("压缩图片没有“%1”这一项").arg(word));
    }
    if (ctx.words[1] == QLatin1String("all")) {
        // 文档中的所有图片: every sheet's.
        int found = 0;
        for (Worksheet &ws : ctx.sheets()) {
            for (DrawingObject &o : ws.objects) {
                if (isPicture(o)) {
                    compress(o, resolution, compressed, deleteCrop);
                    ++found;
                }
            }
        }
        if (!found)
            return fail(ctx.error, QStringLiteral("工作簿中没有图片"));
        return true;
    }
    auto &objects = ctx.sheet().objects;
    for (const QString &part : ctx.words[1].split(u',')) {
        bool ok = false;
        const int k = part.toInt(&ok);
        if (!ok || k < 1 || k > int(objects.size()))
            return fail(ctx.error, QStringLiteral("没有第 %1 个对象").arg(part));
        if (!isPicture(objects[size_t(k - 1)]))
            return fail(ctx.error, QStringLiteral("第 %1 个对象不是图片").arg(part));
        compress(objects[size_t(k - 1)], resolution, compressed, deleteCrop);
    }
    return true;
}

bool orgStep(StepContext &ctx)
{
    // org K add J subordinate|coworker|assistant   插入形状 下属 / 同事 / 助手 of box J
    // org K text J TEXT                            the text typed into box J ("" back to 单击并添加文字)
    // org K delete J                               a box deleted
    // org K layout standard|both|left|right        版式
    if (!ctx.needs(3)) return false;
    auto &objects = ctx.sheet().objects;
    bool ok = false;
    const int k = ctx.words[1].toInt(&ok);
    if (!ok || k < 1 || k > int(objects.size()))
        return fail(ctx.error, QStringLiteral("没有第 %1 个对象").arg(ctx.words[1]));
    DrawingObject &chart = objects[size_t(k - 1)];
    if (chart.kind != QLatin1String("orgchart"))
        return fail(ctx.error, QStringLiteral("第 %1 个对象不是组织结构图").arg(k));
    const QString &what = ctx.words[2];
    if (what == QLatin1String("layout"))
        return chart.set(QStringLiteral("layout"), ctx.words[3], ctx.error);
    if (!ctx.needs(3)) return false;
    const int j = ctx.words[3].toInt(&ok);
    if (!ok || j < 1 || j > int(chart.boxes.size()))
        return fail(ctx.error, QStringLiteral("组织结构图没有第 %1 个形状").arg(ctx.words[3]));
    if (what == QLatin1String("add")) {
        if (!ctx.needs(4)) return false;
        return orgAdd(chart.boxes, j - 1, ctx.words[4], ctx.error) >= 0;
    }
    if (what == QLatin1String("delete"))
        return orgDelete(chart.boxes, j - 1, ctx.error);
    if (what == QLatin1String("text")) {
        chart.boxes[size_t(j - 1)].text = ctx.words.mid(4).join(u' ');
        return true;
    }
    return fail(ctx.error, QStringLiteral("组织结构图没有“%1”这一操作").arg(what));
}

bool shapeDefaultStep(StepContext &ctx)
{
    // shapedefault K: the look of object K (a shape or 文本框) becomes the one new shapes take.
    if (!ctx.needs(1)) return false;
    auto &objects = ctx.sheet().objects;
    bool ok = false;
    const int k = ctx.words[1].toInt(&ok);
    if (!ok || k < 1 || k > int(objects.size()))
        return fail(ctx.error, QStringLiteral("没有第 %1 个对象").arg(ctx.words[1]));
    const DrawingObject &o = objects[size_t(k - 1)];
    if (o.kind == QLatin1String("picture") || o.kind == QLatin1String("clipart") || o.kind == QLatin1String("wordart")
        || o.kind == QLatin1String("orgchart"))
        return fail(ctx.error, QStringLiteral("请选定一个自选图形"));
    DrawingObject look;
    look.fill = o.fill;
    look.line = o.line;
    look.weight = o.weight;
    look.dash = o.dash;
    look.shadow = o.shadow;
    look.threeD = o.threeD;
    look.color = o.color;
    look.font = o.font;
    look.size = o.size;
    look.bold = o.bold;
    look.italic = o.italic;
    // A line gives its line only: the fill and text of the shapes stay as they were.
    if (isLineKind(o.kind)) {
        const DrawingObject &was = ctx.extras().shapeDefault;
        look.fill = was.fill;
        look.color = was.color;
        look.font = was.font;
        look.size = was.size;
        look.bold = was.bold;
        look.italic = was.italic;
    }
    ctx.extras().shapeDefault = look;
    return true;
}

} // namespace velmora::formula::steps
