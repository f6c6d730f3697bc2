#pragma once
// 组织结构图: the boxes of a chart, how one is added below, beside or as a
// 助手 of another, and where each box lies for a 版式. Plain data over the
// drawing object's boxes; the org step (steps/OrgSteps.cpp) changes them.
#include "Objects.h"

#include <QMap>
#include <QRectF>
#include <QSizeF>
#include <vector>

namespace velmora::formula {

// A new chart as 插入→图片→组织结构图 gives it: one box on top, three below it, all empty.
std::vector<OrgBox> defaultOrgBoxes();
// How deep box `j` lies (the top one is 1; a 助手 one deeper than the box it helps).
int orgLevel(const std::vector<OrgBox> &boxes, int j);
// 插入形状: a box `how` ("subordinate" 下属, "coworker" 同事, "assistant" 助手) of box `j`; its index, -1 (with why) when refused.
int orgAdd(std::vector<OrgBox> &boxes, int j, const QString &how, QString *error);
// A box deleted: the boxes below it hang from the box above it. The top box goes only alone.
bool orgDelete(std::vector<OrgBox> &boxes, int j, QString *error);
// 版式's values ("" 标准, "both" 两边悬挂, "left" 左悬挂, "right" 右悬挂).
bool isOrgLayout(const QString &layout);
// Each box's rectangle inside a chart of `size` laid out by `layout`.
std::vector<QRectF> orgBoxRects(const std::vector<OrgBox> &boxes, const QString &layout, const QSizeF &size);
// The facts `orgbox N k j` of the chart that is object k of sheet N.
void orgFacts(QMap<QString, QString> &facts, const DrawingObject &chart, const QString &n, int k);

} // namespace velmora::formula
