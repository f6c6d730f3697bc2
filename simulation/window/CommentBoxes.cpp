#include "CommentBoxes.h"

#include <QPainter>

#include <algorithm>

namespace commentbox {

namespace {

QString key(const velmora::formula::CommentLook *look, const char *name)
{
    if (!look)
        return QString();
    const auto found = look->format.find(QLatin1String(name));
    return found == look->format.end() ? QString() : found->second;
}

} // namespace

QString authorName()
{
    return QStringLiteral("Administrator");
}

QRect boxFor(const QRect &cell, const velmora::formula::CommentLook *look, int zoom)
{
    // 设置批注格式's 大小 is in points; a new box is 108 x 59 points.
    const int width = key(look, "width").isEmpty() ? 108 : key(look, "width").toInt();
    const int height = key(look, "height").isEmpty() ? 59 : key(look, "height").toInt();
    const double scale = zoom / 100.0 * 4.0 / 3.0;
    return QRect(cell.right() + int(15 * zoom / 100.0), cell.top() - int(8 * zoom / 100.0), int(width * scale), int(height * scale));
}

void paint(QPainter &p, const QRect &cell, const QRect &box, const QString &text, const velmora::formula::CommentLook *look, int zoom)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF corner(cell.right(), cell.top());
    const QPointF end(box.left(), box.top() + std::min(box.height() / 3, int(12 * zoom / 100.0)));
    // The line with its arrowhead at the cell's corner.
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(corner, end);
    QLineF back(corner, end);
    back.setLength(6);
    QLineF left = back;
    left.setAngle(back.angle() + 25);
    QLineF right = back;
    right.setAngle(back.angle() - 25);
    p.setBrush(Qt::black);
    const QPointF head[] = {corner, left.p2(), right.p2()};
    p.drawPolygon(head, 3);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QString fill = key(look, "fill");
    const QString line = key(look, "line");
    p.setBrush(fill == QLatin1String("none") ? QBrush(Qt::NoBrush) : QBrush(QColor(fill.isEmpty() ? QStringLiteral("#ffffe1") : fill)));
    p.setPen(line == QLatin1String("none") ? QPen(Qt::NoPen) : QPen(QColor(line.isEmpty() ? QStringLiteral("#000000") : line), 1));
    p.drawRect(box.adjusted(0, 0, -1, -1));
    // The text: the author's line in bold, then the comment in 宋体 9 points unless formatted.
    QFont font(key(look, "font").isEmpty() ? QStringLiteral("宋体") : key(look, "font"));
    const int points = key(look, "size").isEmpty() ? 9 : key(look, "size").toInt();
    font.setPixelSize(std::max(6, int(points * 4 / 3.0 * zoom / 100.0)));
    font.setItalic(key(look, "italic") == QLatin1String("1"));
    const QString align = key(look, "align");
    const Qt::Alignment horizontal = align == QLatin1String("center") ? Qt::AlignHCenter
                                   : align == QLatin1String("right")  ? Qt::AlignRight
                                                                      : Qt::AlignLeft;
    p.setPen(QColor(key(look, "color").isEmpty() ? QStringLiteral("#000000") : key(look, "color")));
    const QRect inner = box.adjusted(3, 2, -3, -2);
    p.setClipRect(box);
    QFont bold = font;
    bold.setBold(true);
    p.setFont(bold);
    const QString name = authorName() + u':';
    const QRect nameRect = p.boundingRect(inner, int(horizontal | Qt::AlignTop), name);
    p.drawText(inner, int(horizontal | Qt::AlignTop), name);
    font.setBold(key(look, "bold") == QLatin1String("1"));
    p.setFont(font);
    p.drawText(inner.adjusted(0, nameRect.height(), 0, 0), int(horizontal | Qt::AlignTop | Qt::TextWordWrap), text);
    p.restore();
}

} // namespace commentbox
