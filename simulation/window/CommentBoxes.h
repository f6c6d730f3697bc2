#pragma once
// The boxes of comments shown on the sheet (显示批注, 视图→批注): a pale
// yellow note to the right of its cell with a line to the cell's red
// triangle, its author's name in bold above the text, as 设置批注格式 left it.
#include "Objects.h"

#include <QRect>
#include <QString>

class QPainter;

namespace commentbox {

// Who wrote the comments: the name line of a new comment.
QString authorName();
// The box of a comment on the cell drawn at `cell`, at `zoom` percent.
QRect boxFor(const QRect &cell, const velmora::formula::CommentLook *look, int zoom);
// The box, its line from the cell's corner and its text.
void paint(QPainter &p, const QRect &cell, const QRect &box, const QString &text, const velmora::formula::CommentLook *look,
           int zoom);

} // namespace commentbox
