#pragma once
// What lies on a sheet besides its cells' entries and formats: hyperlinks on
// cells, how a comment's box looks, and drawing objects (自选图形, 文本框,
// 艺术字, pictures and clip art) floating over the cells. Plain data; the
// steps in steps/ObjectSteps.cpp change them and Workbook::facts writes them.
#include "Value.h"

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace velmora::formula {

// 插入→超链接: where a click on the cell leads. The text the cell shows is its entry.
struct Hyperlink {
    QString address; // a file or web page ("http://…", "成绩.xls"), "mailto:…?subject=…"
    QString sub;     // a place in this workbook: "Sheet2!A1" or a defined name
    QString tip;     // 屏幕提示
    bool operator==(const Hyperlink &) const = default;
    // "address=…;sub=…;text=…;tip=…", only what is set; `text` is the cell's entry.
    QString toText(const QString &text) const;
};

// A comment box's look: shown beside its cell all the time (显示批注), and
// what 设置批注格式 set on it.
struct CommentLook {
    bool shown = false;
    // "bold", "italic", "size", "font", "color", "align", "fill", "line", "width", "height"
    std::map<QString, QString> format;
    bool operator==(const CommentLook &) const = default;
    // "align=center;bold=1;fill=#ffff00", keys sorted; empty for the default.
    QString formatText() const;
    // false (with why) for a key or value 设置批注格式 has no place for.
    bool set(const QString &key, const QString &value, QString *error);
};

// One box of a 组织结构图: its text ("" shows 单击并添加文字), the box it hangs
// from (-1 for the top one) and whether it hangs there as a 助手.
struct OrgBox {
    QString text;
    int parent = -1;
    bool assistant = false;
    bool operator==(const OrgBox &) const = default;
};

// 自选图形, lines, 文本框, 艺术字, pictures and clip art.
struct DrawingObject {
    QString kind;    // see drawingKinds()
    QString text;    // 文本框, 艺术字 and shapes with added text; a picture's file name
    CellRef cell;    // the cell its top left corner lies over
    int x = 0;       // offset inside that cell, pixels at 100%
    int y = 0;
    int width = 0;   // pixels at 100%
    int height = 0;
    int rotation = 0; // degrees clockwise, 0..359
    QString fill;    // "#rrggbb"; "none" for 无填充颜色; "" the kind's own
    QString line;    // "#rrggbb"; "none" for 无线条颜色; "" the kind's own
    QString color;   // text colour
    QString font;    // text face, "" the default
    int size = 0;    // text points, 0 the default
    bool bold = false;
    bool italic = false;
    int style = 0;   // 艺术字库's style, 1..30
    int group = 0;   // objects 组合 together share a number; 0 for none
    bool flipH = false; // 水平翻转 / 垂直翻转
    bool flipV = false;
    int shadow = 0;  // 阴影样式 1..20; 0 none
    int threeD = 0;  // 三维效果样式 1..20; 0 none
    QString weight;  // 线型: the line's points ("0.75", "2.25"); "" the default ¾ point
    QString dash;    // 虚线线型: see dashStyles(); "" solid
    QString arrowBegin; // 箭头样式 at each end: see arrowHeads(); "" the kind's own
    QString arrowEnd;
    // Pictures (设置图片格式's 图片 tab, the 图片 toolbar).
    QString image;   // 颜色: "gray", "bw", "washout"; "" 自动
    int brightness = 50; // 0..100
    int contrast = 50;
    int cropLeft = 0, cropTop = 0, cropRight = 0, cropBottom = 0; // pixels at 100 %
    QString transparent; // 设置透明色: the picture's colour no longer drawn, "#rrggbb"
    // 压缩图片: 删除图片的剪裁区域 moved the crop here for good (重设图片 cannot bring it back),
    // 更改分辨率 ("web" 96 dpi, "print" 200 dpi; "" unchanged) and 压缩图片 as an option.
    int trimLeft = 0, trimTop = 0, trimRight = 0, trimBottom = 0;
    QString resolution;
    bool compressed = false;
    // 组织结构图: its boxes (the top one first) and 版式 ("" 标准, "both" 两边悬挂, "left", "right").
    std::vector<OrgBox> boxes;
    QString orgLayout;
    bool operator==(const DrawingObject &) const = default;
    // "kind=rect;text=…;cell=B3;size=120x80;fill=#ff0000;…", only what is set.
    QString toText() const;
    // Applies one "key=value" of the object step; false (with why) for an unknown one.
    bool set(const QString &key, const QString &value, QString *error);
};

// Every key an object's fact may carry, in the order toText writes them (the
// checker splits a fact at them, so a text with ';' stays whole).
const QStringList &drawingFactKeys();
// The kinds an object can be: lines and arrows, the shapes of the 自选图形
// palettes, "textbox" / "vtextbox" (文本框 横排 / 竖排), "wordart", "picture", "clipart".
const QStringList &drawingKinds();
// What a new object of `kind` is drawn with until formatted: 文本框 white with a
// black line, shapes white, 艺术字 its style's.
QString defaultFill(const QString &kind);
// Whether the kind is a line (no fill, drawn from corner to corner).
bool isLineKind(const QString &kind);
// 虚线线型's dashes and 箭头样式's heads, as the object keys write them.
const QStringList &dashStyles();
const QStringList &arrowHeads();
// 线型's weights in points, thinnest first.
const QStringList &lineWeights();

} // namespace velmora::formula
