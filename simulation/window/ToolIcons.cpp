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
        {QStringLiteral("toolFill"),
         [](QPainter &p) {
             // A tipped bucket over a bar of the colour it pours.
             QPainterPath bucket;
             bucket.moveTo(4, 3);
             bucket.lineTo(10, 1);
             bucket.lineTo(13, 7);
             bucket.lineTo(7, 10);
             bucket.closeSubpath();
             p.setPen(QPen(kInk, 1));
             p.setBrush(kPaper);
             p.drawPath(bucket);
             p.setPen(Qt::NoPen);
             p.setBrush(kYellow);
             p.drawRect(1, 12, 14, 4);
         }},
        {QStringLiteral("toolFontColour"),
         [](QPainter &p) {
             text(p, QRectF(0, -2, 16, 14), QStringLiteral("A"), 12, true);
             p.setPen(Qt::NoPen);
             p.setBrush(kRed);
             p.drawRect(1, 12, 14, 4);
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

QIcon toolIcon(const QString &name)
{
    const auto found = painters().find(name);
    if (found == painters().end())
        return QIcon();
    return QIcon(new DrawnIcon(found->second));
}
