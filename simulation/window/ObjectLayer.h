#pragma once
// Drawing objects as the sheet shows them: 自选图形 (lines, basic shapes,
// arrows, flowchart symbols, stars and banners, callouts), 文本框, 艺术字 in
// its gallery style, and the pictures and clip art we draw ourselves.
#include "FileStore.h"
#include "Objects.h"

#include <QColor>
#include <QPixmap>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;

namespace objectlayer {

// The outline of a shape of `kind` filling `box` (lines: from corner to corner).
QPainterPath shapePath(const QString &kind, const QRectF &box);
// One object drawn into `box` (its place on the screen, unrotated), at `zoom` percent.
void paint(QPainter &p, const velmora::formula::DrawingObject &object, const QRectF &box, int zoom);
// A picture's object with its file's colour (invalid: the file is not on the disk).
void paint(QPainter &p, const velmora::formula::DrawingObject &object, const QRectF &box, int zoom, const QColor &picture);
// 艺术字库's style `style` (1-30) painting `text` into `box`: the gallery and the sheet use it alike.
void paintWordArt(QPainter &p, int style, const QString &text, const QRectF &box, const QFont &font);
// 设置透明色: the picture's own colour at `at` (object pixels at 100 %, unturned), invalid off it.
QColor pictureColourAt(const velmora::formula::DrawingObject &object, const QColor &file, QPointF at);
// A picture file of the question's disk drawn whole into `size` (its 缩略图, a 背景's tile).
QPixmap pictureImage(const velmora::formula::StoredFile &file, QSize size);
// The pictures of our small 剪贴画 gallery, by name, drawn into `box`.
QStringList clipArtNames();
void paintClipArt(QPainter &p, const QString &name, const QRectF &box);
// The 自选图形 toolbar's palettes: each category's title and its kinds.
struct Palette {
    const char *title;
    QStringList kinds;
};
const std::vector<Palette> &autoShapePalettes();
// The tooltip name of a kind ("矩形", "五角星").
QString kindName(const QString &kind);

} // namespace objectlayer
