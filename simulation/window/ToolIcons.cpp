#include "ToolIcons.h"

#include <QApplication>
#include <QFont>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <functional>
#include <map>

namespace {

const QColor kInk(0x20, 0x20, 0x20);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kBlue(0x1f, 0x4e, 0xa8);
const QColor kRed(0xd0, 0x10, 0x10);
const QColor kYellow(0xff, 0xe0, 0x00);
const QColor kGreen(0x1c, 0x8c, 0x3c);

// A sheet of paper with its corner folded.
void page(QPainter &p, QRectF r)
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 3, r.top());
    path.lineTo(r.right(), r.top() + 3);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - 3, r.top()), QPointF(r.right() - 3, r.top() + 3));
    p.drawLine(QPointF(r.right() - 3, r.top() + 3), QPointF(r.right(), r.top() + 3));
}

void text(QPainter &p, const QRectF &r, const QString &s, int pixels, bool bold = false, bool italic = false,
          bool underline = false, const QColor &colour = kInk)
{
    QFont f(QStringLiteral("Sans Serif"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, s);
}

// Horizontal lines as the alignment buttons draw them.
void lines(QPainter &p, Qt::Alignment align)
{
    p.setPen(QPen(kInk, 1));
    for (int i = 0; i < 5; ++i) {
        const int width = i % 2 ? 8 : 12;
        const int y = 3 + 2 * i;
        const int x = align == Qt::AlignLeft ? 2 : align == Qt::AlignRight ? 14 - width : 8 - width / 2;
        // On the pixel's middle, so antialiasing keeps it one sharp pixel.
        p.drawLine(QPointF(x, y + 0.5), QPointF(x + width, y + 0.5));
    }
}

// A curved arrow: undo turns left, redo right.
void turn(QPainter &p, bool left)
{
    p.setPen(QPen(kBlue, 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    if (left) {
        path.moveTo(13, 12);
        path.cubicTo(13, 4, 6, 4, 4, 8);
    } else {
        path.moveTo(3, 12);
        path.cubicTo(3, 4, 10, 4, 12, 8);
    }
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    static const QPointF headLeft[] = {{1, 5}, {7, 6}, {3, 11}};
    static const QPointF headRight[] = {{15, 5}, {9, 6}, {13, 11}};
    p.drawPolygon(left ? headLeft : headRight, 3);
}

void sortIcon(QPainter &p, bool descending)
{
    text(p, QRectF(0, 0, 9, 8), descending ? QStringLiteral("Z") : QStringLiteral("A"), 8, true, false, false, kBlue);
    text(p, QRectF(0, 8, 9, 8), descending ? QStringLiteral("A") : QStringLiteral("Z"), 8, true, false, false, kRed);
    p.setPen(QPen(kInk, 1));
    p.drawLine(QPointF(12.5, 2), QPointF(12.5, 12));
    p.setBrush(kInk);
    const QPointF head[] = {{10, 11}, {15, 11}, {12.5, 14.5}};
    p.drawPolygon(head, 3);
}

void decimals(QPainter &p, bool more)
{
    text(p, QRectF(0, 0, 16, 8), more ? QStringLiteral(".0") : QStringLiteral(".00"), 7, true);
    text(p, QRectF(0, 8, 16, 8), more ? QStringLiteral(".00") : QStringLiteral(".0"), 7, true);
    p.setPen(QPen(kBlue, 1));
    p.drawLine(QPointF(1.5, 3), QPointF(1.5, 12));
}

// A tipped bucket; the colour it pours goes in the bar below.
void bucket(QPainter &p)
{
    QPainterPath path;
    path.moveTo(4, 3);
    path.lineTo(10, 1);
    path.lineTo(13, 7);
    path.lineTo(7, 10);
    path.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawPath(path);
    // Paint running off its lip.
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    p.drawLine(QPointF(3.5, 4), QPointF(3.5, 9));
}

void colourBar(QPainter &p, const QColor &colour)
{
    if (!colour.isValid())
        return;
    p.setPen(colour.lightness() > 230 ? QPen(QColor(0xa0, 0xa0, 0xa0), 1) : Qt::NoPen);
    p.setBrush(colour);
    p.drawRect(QRectF(1.5, 12.5, 13, 3));
}

// Lines with an arrow pointing in (more) or out (less), as the indent buttons draw them.
void indent(QPainter &p, bool more)
{
    p.setPen(QPen(kInk, 1));
    for (int i = 0; i < 5; ++i) {
        const int y = 2 + 3 * i;
        const int left = i == 0 || i == 4 ? 1 : 8;
        p.drawLine(QPointF(left, y + 0.5), QPointF(15, y + 0.5));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    static const QPointF in[] = {{1, 5}, {6, 8}, {1, 11}};
    static const QPointF out[] = {{6, 5}, {1, 8}, {6, 11}};
    p.drawPolygon(more ? in : out, 3);
}

// A sheet of 2x2 cells with the edges of a 边框 choice drawn over its grey grid.
void borderPicture(QPainter &p, const QString &kind)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 1, Qt::DotLine));
    p.drawRect(1, 1, 13, 13);
    p.drawLine(8, 1, 8, 14);
    p.drawLine(1, 8, 14, 8);
    const QPen thin(kInk, 1);
    auto line = [&p](const QPen &pen, int x1, int y1, int x2, int y2) {
        p.setPen(pen);
        p.drawLine(x1, y1, x2, y2);
    };
    auto bottom = [&](const QString &how) {
        if (how == QLatin1String("thin"))
            line(thin, 1, 14, 14, 14);
        else if (how == QLatin1String("medium"))
            p.fillRect(1, 13, 14, 2, kInk);
        else if (how == QLatin1String("double")) {
            line(thin, 1, 12, 14, 12);
            line(thin, 1, 14, 14, 14);
        }
    };
    if (kind == QLatin1String("bottom")) bottom(QStringLiteral("thin"));
    else if (kind == QLatin1String("left")) line(thin, 1, 1, 1, 14);
    else if (kind == QLatin1String("right")) line(thin, 14, 1, 14, 14);
    else if (kind == QLatin1String("double-bottom")) bottom(QStringLiteral("double"));
    else if (kind == QLatin1String("thick-bottom")) bottom(QStringLiteral("medium"));
    else if (kind.startsWith(QLatin1String("top-"))) {
        line(thin, 1, 1, 14, 1);
        bottom(kind == QLatin1String("top-bottom") ? QStringLiteral("thin")
               : kind == QLatin1String("top-thick-bottom") ? QStringLiteral("medium") : QStringLiteral("double"));
    } else if (kind == QLatin1String("all")) {
        p.setPen(thin);
        p.setBrush(Qt::NoBrush);
        p.drawRect(1, 1, 13, 13);
        p.drawLine(8, 1, 8, 14);
        p.drawLine(1, 8, 14, 8);
    } else if (kind == QLatin1String("outline")) {
        p.setPen(thin);
        p.setBrush(Qt::NoBrush);
        p.drawRect(1, 1, 13, 13);
    } else if (kind == QLatin1String("thick-outline")) {
        p.setPen(QPen(kInk, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(1.5, 1.5, 12, 12));
    }
}

// 公式审核's pictures: two cells with a blue arrow between them (to the
// dotted cell for precedents, from it for dependents), an eraser for the
// 移去 buttons, red for errors and the circles.
void auditCells(QPainter &p, bool precedents, const QColor &arrow)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(0.5, 1.5, 5, 4));
    p.drawRect(QRectF(10.5, 9.5, 5, 4));
    p.setPen(QPen(arrow, 1.2));
    const QPointF from = precedents ? QPointF(3, 4) : QPointF(13, 11);
    const QPointF to = precedents ? QPointF(12, 10) : QPointF(3, 5);
    p.drawLine(from, to);
    p.setBrush(arrow);
    p.drawEllipse(from, 1.5, 1.5);
}

void eraser(QPainter &p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(0xff, 0xa0, 0xc0));
    const QPointF shape[] = {{8, 15}, {12, 11}, {15, 14}, {14, 15}};
    p.drawPolygon(shape, 4);
}

const std::map<QString, std::function<void(QPainter &)>> &painters()
{
    static const std::map<QString, std::function<void(QPainter &)>> all = {
        {QStringLiteral("toolNew"), [](QPainter &p) { page(p, QRectF(3.5, 1.5, 9, 13)); }},
        {QStringLiteral("toolSave"),
         [](QPainter &p) {
             // A floppy disk: body, label, shutter.
             p.setPen(QPen(kInk, 1));
             p.setBrush(kBlue);
             p.drawRect(QRectF(1.5, 1.5, 13, 13));
             p.setBrush(kPaper);
             p.drawRect(QRectF(3.5, 1.5, 9, 6));
             p.setBrush(QColor(0xc0, 0xc0, 0xc0));
             p.drawRect(QRectF(4.5, 10.5, 7, 4));
         }},
        {QStringLiteral("toolPreview"),
         [](QPainter &p) {
             page(p, QRectF(1.5, 1.5, 9, 12));
             p.setPen(QPen(kInk, 1.5));
             p.setBrush(QColor(0xcc, 0xe6, 0xff));
             p.drawEllipse(QPointF(10, 9), 3.5, 3.5);
             p.drawLine(QPointF(12.5, 11.5), QPointF(15, 14.5));
         }},
        {QStringLiteral("toolCut"),
         [](QPainter &p) {
             p.setPen(QPen(kInk, 1));
             p.drawLine(QPointF(5, 1), QPointF(10, 10));
             p.drawLine(QPointF(11, 1), QPointF(6, 10));
             p.setPen(QPen(kBlue, 1.5));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QPointF(4.5, 12.5), 2.5, 2.5);
             p.drawEllipse(QPointF(11.5, 12.5), 2.5, 2.5);
         }},
        {QStringLiteral("toolCopy"),
         [](QPainter &p) {
             page(p, QRectF(1.5, 1.5, 8, 10));
             page(p, QRectF(6.5, 4.5, 8, 10));
         }},
        {QStringLiteral("toolPaste"),
         [](QPainter &p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(QColor(0xc0, 0x90, 0x50));
             p.drawRect(QRectF(1.5, 2.5, 10, 12));
             p.setBrush(QColor(0xa0, 0xa0, 0xa0));
             p.drawRect(QRectF(4.5, 1.5, 4, 2));
             page(p, QRectF(7.5, 6.5, 7, 8));
         }},
        {QStringLiteral("toolPainter"),
         [](QPainter &p) {
             // A brush: bristles on a handle.
             p.setPen(QPen(kInk, 1));
             p.setBrush(kYellow);
             p.drawRect(QRectF(2.5, 1.5, 11, 5));
             p.setBrush(QColor(0x90, 0x90, 0x90));
             p.drawRect(QRectF(6.5, 6.5, 3, 3));
             p.setBrush(QColor(0xa0, 0x60, 0x20));
             p.drawRect(QRectF(7, 9.5, 2, 6));
         }},
        {QStringLiteral("toolUndo"), [](QPainter &p) { turn(p, true); }},
        {QStringLiteral("toolRedo"), [](QPainter &p) { turn(p, false); }},
        {QStringLiteral("toolAutoSum"), [](QPainter &p) { text(p, QRectF(0, -1, 16, 17), QStringLiteral("Σ"), 15, true, false, false, kInk); }},
        {QStringLiteral("toolSortAscending"), [](QPainter &p) { sortIcon(p, false); }},
        {QStringLiteral("toolSortDescending"), [](QPainter &p) { sortIcon(p, true); }},
        {QStringLiteral("toolChart"),
         [](QPainter &p) {
             p.setPen(QPen(kInk, 1));
             p.drawLine(QPointF(1, 14.5), QPointF(15, 14.5));
             p.drawLine(QPointF(1.5, 1), QPointF(1.5, 14.5));
             p.setPen(Qt::NoPen);
             p.setBrush(kBlue);
             p.drawRect(3, 8, 3, 6);
             p.setBrush(kRed);
             p.drawRect(7, 3, 3, 11);
             p.setBrush(kYellow);
             p.drawRect(11, 6, 3, 8);
         }},
        {QStringLiteral("toolBold"), [](QPainter &p) { text(p, QRectF(0, 0, 16, 16), QStringLiteral("B"), 13, true); }},
        {QStringLiteral("toolItalic"), [](QPainter &p) { text(p, QRectF(0, 0, 16, 16), QStringLiteral("I"), 13, true, true); }},
        {QStringLiteral("toolUnderline"), [](QPainter &p) { text(p, QRectF(0, 0, 16, 16), QStringLiteral("U"), 13, true, false, true); }},
        {QStringLiteral("toolAlignLeft"), [](QPainter &p) { lines(p, Qt::AlignLeft); }},
        {QStringLiteral("toolAlignCenter"), [](QPainter &p) { lines(p, Qt::AlignHCenter); }},
        {QStringLiteral("toolAlignRight"), [](QPainter &p) { lines(p, Qt::AlignRight); }},
        {QStringLiteral("toolMerge"),
         [](QPainter &p) {
             // 'a' in a box with arrows out to both sides.
             p.setPen(QPen(kInk, 1));
             p.setBrush(kPaper);
             p.drawRect(QRectF(0.5, 2.5, 15, 11));
             text(p, QRectF(4, 2, 8, 11), QStringLiteral("a"), 10, true, false, false, kBlue);
             p.setPen(QPen(kInk, 1));
             p.drawLine(QPointF(2, 8.5), QPointF(4, 8.5));
             p.drawLine(QPointF(12, 8.5), QPointF(14, 8.5));
         }},
        {QStringLiteral("toolCurrency"),
         [](QPainter &p) { text(p, QRectF(0, 0, 16, 16), QStringLiteral("¥"), 13, true, false, false, kGreen); }},
        {QStringLiteral("toolPercent"), [](QPainter &p) { text(p, QRectF(0, 0, 16, 16), QStringLiteral("%"), 12, true); }},
        {QStringLiteral("toolThousands"), [](QPainter &p) { text(p, QRectF(0, -3, 16, 16), QStringLiteral(","), 16, true); }},
        {QStringLiteral("toolMoreDecimals"), [](QPainter &p) { decimals(p, true); }},
        {QStringLiteral("toolFewerDecimals"), [](QPainter &p) { decimals(p, false); }},
        {QStringLiteral("toolBorders"),
         [](QPainter &p) {
             p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 1, Qt::DotLine));
             p.drawLine(QPointF(8, 1.5), QPointF(8, 14.5));
             p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
             p.setPen(QPen(kInk, 1));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(1.5, 1.5, 13, 13));
         }},
        {QStringLiteral("toolIndentLess"), [](QPainter &p) { indent(p, false); }},
        {QStringLiteral("toolIndentMore"), [](QPainter &p) { indent(p, true); }},
        {QStringLiteral("toolOpen"),
         [](QPainter &p) {
             // An open folder: the back, then the front flap tilted down.
             p.setPen(QPen(kInk, 1));
             p.setBrush(QColor(0xe8, 0xc0, 0x50));
             p.drawRect(QRectF(1.5, 3.5, 11, 10));
             QPainterPath flap;
             flap.moveTo(1.5, 13.5);
             flap.lineTo(4.5, 7.5);
             flap.lineTo(15.5, 7.5);
             flap.lineTo(12.5, 13.5);
             flap.closeSubpath();
             p.setBrush(kYellow);
             p.drawPath(flap);
         }},
        {QStringLiteral("toolPrint"),
         [](QPainter &p) {
             // A printer: paper in, body, paper out.
             p.setPen(QPen(kInk, 1));
             p.setBrush(kPaper);
             p.drawRect(QRectF(4.5, 1.5, 7, 5));
             p.setBrush(QColor(0xc0, 0xc0, 0xc0));
             p.drawRect(QRectF(1.5, 6.5, 13, 6));
             p.setBrush(kPaper);
             p.drawRect(QRectF(4.5, 10.5, 7, 4));
             p.setPen(Qt::NoPen);
             p.setBrush(kGreen);
             p.drawRect(QRectF(11, 8, 2, 1.5));
         }},
        {QStringLiteral("toolPermission"),
         [](QPainter &p) {
             page(p, QRectF(1.5, 1.5, 9, 12));
             // A small padlock at the corner.
             p.setPen(QPen(kInk, 1));
             p.setBrush(Qt::NoBrush);
             p.drawArc(QRectF(9, 6, 5, 6), 0, 180 * 16);
             p.setBrush(kYellow);
             p.drawRect(QRectF(8.5, 9.5, 7, 5));
         }},
        {QStringLiteral("auditPrecedents"), [](QPainter &p) { auditCells(p, true, kBlue); }},
        {QStringLiteral("auditDependents"), [](QPainter &p) { auditCells(p, false, kBlue); }},
        {QStringLiteral("auditRemovePrecedents"), [](QPainter &p) { auditCells(p, true, kBlue); eraser(p); }},
        {QStringLiteral("auditRemoveDependents"), [](QPainter &p) { auditCells(p, false, kBlue); eraser(p); }},
        {QStringLiteral("auditRemoveAll"),
         [](QPainter &p) {
             auditCells(p, true, kBlue);
             p.setPen(QPen(kRed, 1.5));
             p.drawLine(QPointF(9, 1), QPointF(15, 7));
             p.drawLine(QPointF(15, 1), QPointF(9, 7));
         }},
        {QStringLiteral("auditError"),
         [](QPainter &p) {
             auditCells(p, true, kRed);
             text(p, QRectF(8, 0, 8, 9), QStringLiteral("!"), 9, true, false, false, kRed);
         }},
        {QStringLiteral("auditErrorCheck"),
         [](QPainter &p) {
             const QPointF diamond[] = {{7, 1}, {13, 7}, {7, 13}, {1, 7}};
             p.setPen(QPen(QColor(0x80, 0x60, 0x00), 1));
             p.setBrush(kYellow);
             p.drawPolygon(diamond, 4);
             text(p, QRectF(3, 1, 8, 12), QStringLiteral("!"), 9, true);
             p.setPen(QPen(kGreen, 2));
             p.drawLine(QPointF(9, 12), QPointF(11, 14.5));
             p.drawLine(QPointF(11, 14.5), QPointF(15, 9));
         }},
        {QStringLiteral("auditCircle"),
         [](QPainter &p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(kPaper);
             p.drawRect(QRectF(3.5, 5.5, 9, 5));
             p.setPen(QPen(kRed, 1.5));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRectF(1, 3, 14, 10));
         }},
        {QStringLiteral("auditClearCircles"),
         [](QPainter &p) {
             p.setPen(QPen(kRed, 1.5));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRectF(1, 2, 12, 9));
             eraser(p);
         }},
        {QStringLiteral("auditEvaluate"), [](QPainter &p) { text(p, QRectF(0, 0, 16, 16), QStringLiteral("fx"), 10, true, true, false, kBlue); }},
        {QStringLiteral("auditWatch"),
         [](QPainter &p) {
             p.setPen(QPen(kInk, 1.2));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QPointF(4.5, 9), 3, 3);
             p.drawEllipse(QPointF(11.5, 9), 3, 3);
             p.drawLine(QPointF(7.5, 9), QPointF(8.5, 9));
         }},
        {QStringLiteral("toolSpelling"),
         [](QPainter &p) {
             text(p, QRectF(0, -1, 16, 9), QStringLiteral("ABC"), 7, true, false, false, kBlue);
             p.setPen(QPen(kGreen, 2));
             p.drawLine(QPointF(3, 11), QPointF(6, 14));
             p.drawLine(QPointF(6, 14), QPointF(13, 8));
         }},
        {QStringLiteral("toolHyperlink"),
         [](QPainter &p) {
             // A globe with two chain links before it.
             p.setPen(QPen(kBlue, 1));
             p.setBrush(QColor(0xcc, 0xe6, 0xff));
             p.drawEllipse(QPointF(6.5, 6.5), 5, 5);
             p.drawLine(QPointF(1.5, 6.5), QPointF(11.5, 6.5));
             p.drawEllipse(QPointF(6.5, 6.5), 2, 5);
             p.setPen(QPen(kInk, 1.5));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRectF(7, 9, 4, 6));
             p.drawEllipse(QRectF(10, 9, 4, 6));
         }},
        {QStringLiteral("toolDrawing"),
         [](QPainter &p) {
             // A square, a circle and a triangle, the drawing tools' shapes.
             p.setPen(QPen(kInk, 1));
             p.setBrush(kYellow);
             p.drawRect(QRectF(1.5, 7.5, 7, 7));
             p.setBrush(QColor(0x60, 0xa0, 0xe0));
             p.drawEllipse(QPointF(11, 5), 3.5, 3.5);
             const QPointF triangle[] = {{9, 15}, {12, 9}, {15, 15}};
             p.setBrush(kRed);
             p.drawPolygon(triangle, 3);
         }},
        {QStringLiteral("toolHelp"),
         [](QPainter &p) {
             p.setPen(QPen(kBlue, 1));
             p.setBrush(QColor(0xff, 0xff, 0xe0));
             p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
             text(p, QRectF(0, 0, 16, 16), QStringLiteral("?"), 11, true, false, false, kBlue);
         }},
        {QStringLiteral("toolDropArrow"),
         [](QPainter &p) {
             p.setPen(Qt::NoPen);
             p.setBrush(kInk);
             const QPointF arrow[] = {{5, 7}, {11, 7}, {8, 10}};
             p.drawPolygon(arrow, 3);
         }},
        {QStringLiteral("toolFill"),
         [](QPainter &p) {
             bucket(p);
             colourBar(p, kYellow);
         }},
        {QStringLiteral("toolFontColour"),
         [](QPainter &p) {
             text(p, QRectF(0, -2, 16, 14), QStringLiteral("A"), 12, true);
             colourBar(p, kRed);
         }},
    };
    return all;
}

// Drawn when first shown, not when the toolbar is built: text in a picture
// loads the fonts, which the program's start-up to its handle must not wait for.
class DrawnIcon : public QIconEngine {
public:
    explicit DrawnIcon(std::function<void(QPainter &)> draw) : m_draw(std::move(draw)) {}

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return QSize(16, 16).boundedTo(size); }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        if (m_normal.isNull()) {
            m_normal = QPixmap(16, 16);
            m_normal.fill(Qt::transparent);
            QPainter p(&m_normal);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            m_draw(p);
        }
        QPixmap out = m_normal;
        if (mode == QIcon::Disabled) {
            QStyleOption option;
            out = QApplication::style()->generatedIconPixmap(QIcon::Disabled, out, &option);
        }
        return size == out.size() ? out : out.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QIconEngine *clone() const override { return new DrawnIcon(m_draw); }

private:
    std::function<void(QPainter &)> m_draw;
    QPixmap m_normal;
};

} // namespace

QIcon colourToolIcon(const QString &name, const QColor &bar)
{
    if (name == QLatin1String("toolFill")) {
        return QIcon(new DrawnIcon([bar](QPainter &p) {
            bucket(p);
            colourBar(p, bar);
        }));
    }
    return QIcon(new DrawnIcon([bar](QPainter &p) {
        text(p, QRectF(0, -2, 16, 14), QStringLiteral("A"), 12, true);
        colourBar(p, bar);
    }));
}

QIcon borderIcon(const QString &kind)
{
    return QIcon(new DrawnIcon([kind](QPainter &p) { borderPicture(p, kind); }));
}

QIcon toolIcon(const QString &name)
{
    const auto found = painters().find(name);
    if (found == painters().end())
        return QIcon();
    return QIcon(new DrawnIcon(found->second));
}
