#pragma once
// 组织结构图 drawn: its boxes where the 版式 puts them, joined by their
// lines, each with its text or, while empty, 单击并添加文字 in grey.
#include "Objects.h"

#include <QRectF>

class QPainter;

namespace orgchartview {

// The chart `o` into `box`; `selectedBox` (-1 none) drawn with its frame of handles.
void paint(QPainter &p, const velmora::formula::DrawingObject &o, const QRectF &box, int zoom, int selectedBox = -1);
// The box under `at` (object coordinates inside a chart of `size`), -1 for none.
int boxAt(const velmora::formula::DrawingObject &o, const QSizeF &size, const QPointF &at);
// Box `j`'s rectangle in a chart of `size`.
QRectF boxRect(const velmora::formula::DrawingObject &o, const QSizeF &size, int j);

} // namespace orgchartview
