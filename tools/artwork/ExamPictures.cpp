// Exam room icons and panel, the exam login, the transfer screen, the
// candidate card and the operation tips: the look of an examination client.
#include "Icons.h"
#include "Kit.h"
#include "Pictures.h"
#include "exam/logic/SampleCandidate.h"

#include <QFontMetricsF>
#include <QStringList>

#include <map>

namespace art {

namespace {

// Shared heading for the login header, the transfer screen header and the footer strip of the
// candidate card.
const QString kExamTitle = QStringLiteral("全国专业技术人员计算机应用能力考试");

// The six operation tips of the exam, shown on the transfer screen and in the
// tips dialog.
QStringList operationTips()
{
    // A new list is built on each call, so the transfer screen and the tips picture always show
    // the same six texts.
    return {
        QStringLiteral("试题框妨碍操作时，可将其最小化后再还原，也可将其拖动到屏幕任意位置。"),
        QStringLiteral("点击“下一题”进入下一题，点击“上一题”返回上一题，点击“选题”打开选题面板，可任意选择试题。"),
        QStringLiteral("浏览或作答过的试题，其在选题面板中的按钮会变为已浏览的颜色；对没有把握的试题可点击“标识本题”，使其在选题面板中醒目显示。"),
        QStringLiteral("点击“重做本题”，试题恢复到初始状态，重新记录作答过程。"),
        QStringLiteral("文字录入：用试题框右下角的“输入法”菜单切换输入法。"),
        QStringLiteral("试题框下方的状态栏显示考试剩余时间。"),
    };
}

// Numbered list with the numbers in small discs. Returns the height used.
qreal numberedList(QPainter *p, const QRectF &area, const QStringList &items, const QFont &f,
                   const QColor &ink, const QColor &disc, qreal gap)
{
    // Passing a null painter only measures; `fittingFont` relies on this to try sizes without
    // drawing anything.
    const QFontMetricsF fm(f);
    // The disc is a little smaller than one text line. With a 20 px line height, d = 19 and the
    // text starts 27 px to the right of the area's left edge.
    const qreal d = fm.height() * 0.95;
    const qreal indent = d + 8;
    qreal y = area.top();
    for (int i = 0; i < items.size(); ++i) {
        // The 10000 px height means word wrap is never cut off, so `used` reports the full height
        // of a wrapped item.
        const QRectF textArea(area.left() + indent, y, area.width() - indent, 10000);
        const QRectF used = fm.boundingRect(textArea, Qt::TextWordWrap | Qt::AlignLeft, items[i]);
        if (p) {
            p->save();
            p->setRenderHint(QPainter::Antialiasing);
            p->setPen(Qt::NoPen);
            p->setBrush(disc);
            // The disc is centred on the first text line of the item, not on the middle of the
            // whole wrapped block.
            const QPointF c(area.left() + d / 2, y + fm.height() / 2);
            p->drawEllipse(c, d / 2, d / 2);
            p->restore();
            // The number font is 80 % of the list font so one or two digits fit inside the disc.
            QFont nf = sans(f.pixelSize() * 0.8, true);
            text(*p, QRectF(c.x() - d / 2, c.y() - d / 2, d, d), QString::number(i + 1), nf,
                 Qt::white);
            text(*p, textArea, items[i], f, ink, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop);
        }
        // The next item starts below this one's wrapped height plus the gap.
        y += used.height() + gap;
    }
    // The gap after the last item is taken back off, so the result is the exact height from the
    // first line to the last.
    return y - gap - area.top();
}

// The largest text size (down to 11 px) at which the list fits the area.
QFont fittingFont(const QRectF &area, const QStringList &items, qreal from, qreal gap)
{
    // Tries sizes in half-pixel steps. From 15 it tests 15, 14.5 … 11.5 and returns the first size
    // whose list height fits the area.
    for (qreal px = from; px > 11; px -= 0.5) {
        const QFont f = sans(px);
        if (numberedList(nullptr, area, items, f, {}, {}, gap) <= area.height())
            return f;
    }
    // If no tested size fits, 11 px is used even if the list then runs past the area.
    return sans(11);
}

// A form caption whose characters spread over the width of four characters,
// followed by the colon: 座 位 号：, 场    次：.
void formCaption(QPainter &p, qreal x, qreal y, qreal h, const QString &caption,
                 const QFont &f, const QColor &c)
{
    // Spaces in the caption are dropped, so "场    次" and "场次" give the same two characters.
    QString chars = caption;
    chars.remove(QLatin1Char(' '));
    // The width of one CJK character sets the cell width. The caption always takes four cells,
    // whatever its length.
    const qreal em = QFontMetricsF(f).horizontalAdvance(QStringLiteral("字"));
    const qreal span = 4 * em;
    const int n = chars.size();
    for (int i = 0; i < n; ++i) {
        // The first character sits at x and the last ends at x + span. With em = 19 and three
        // characters, the steps are 57 * i / 2: x, x + 28.5, x + 57. A single character would
        // otherwise divide by zero, so it stays at x.
        const qreal cx = n == 1 ? x : x + (span - em) * i / (n - 1);
        text(p, QRectF(cx, y, em, h), chars.mid(i, 1), f, c, Qt::AlignCenter);
    }
    // The colon always sits in a fifth cell, so every caption ends at the same x and the values
    // line up.
    text(p, QRectF(x + span, y, em, h), QStringLiteral("："), f, c, Qt::AlignCenter);
}

void dottedLine(QPainter &p, qreal x0, qreal x1, qreal y)
{
    p.save();
    QPen pen(QColor(0xb5, 0xc6, 0xdb), 1, Qt::DashLine);
    p.setPen(pen);
    // The half-pixel offset puts the 1 px dashes on a pixel row, so they come out sharp.
    p.drawLine(QPointF(x0, y + 0.5), QPointF(x1, y + 0.5));
    p.restore();
}

// A white card with a blue heading band.
void card(QPainter &p, const QRectF &r, const QString &heading, qreal band,
          const std::function<void(QPainter &, const QRectF &)> &headIcon)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The same rounded shape is used for the shadow, the fill and the clip, so the heading band
    // follows the card's top corners.
    const QPainterPath shape = rounded(r, 6);
    softShadow(p, shape, QColor(20, 50, 90, 60), 6, {0, 2});
    p.fillPath(shape, Qt::white);
    p.setClipPath(shape);
    p.fillRect(QRectF(r.left(), r.top(), r.width(), band),
               vertical(r.top(), r.top() + band, pal::blueLight, pal::blue));
    // Clipping is turned off before the border is drawn, so the outline is not cut by the shape it
    // traces.
    p.setClipping(false);
    p.setPen(QPen(mix(pal::blue, Qt::white, 0.35), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(rounded(r.adjusted(0.5, 0.5, -0.5, -0.5), 6));
    p.restore();
    // The icon is 56 % of the band and centred in it. A 40 px band gives a 22.4 px icon 8.8 px
    // below the top. The heading starts 8 px to the right of the icon.
    const qreal iconSize = band * 0.56;
    headIcon(p, QRectF(r.left() + 14, r.top() + (band - iconSize) / 2, iconSize, iconSize));
    shadowText(p, QRectF(r.left() + 22 + iconSize, r.top(), r.width() - 40, band), heading,
               sans(band * 0.48, true), Qt::white, QColor(0, 0, 0, 80),
               Qt::AlignLeft | Qt::AlignVCenter);
}

void examHeader(QPainter &p, const QRectF &r)
{
    QLinearGradient band(0, r.top(), 0, r.bottom());
    band.setColorAt(0, pal::blueDeep);
    band.setColorAt(1, mix(pal::blue, pal::blueLight, 0.45));
    p.fillRect(r, band);
    // The decoration covers only the right half, so a left-aligned title is drawn on the plain
    // gradient.
    bandDecor(p, QRectF(r.center().x(), r.top(), r.width() / 2, r.height()));
    // A 2 px gold rule closes the bottom edge. The login footer repeats the same colour.
    p.fillRect(QRectF(r.left(), r.bottom() - 2, r.width(), 2), QColor(0xe8, 0xb9, 0x4a));
}

// ---- exam room -------------------------------------------------------------

QImage randomExamPanel()
{
    // The 780 x 535 size must match the size given for "suiji_info.jpg" in `addExamPictures`.
    QImage img = canvas({780, 535});
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), vertical(0, 535, Qt::white, pal::paperShade));
    icon::dice(p, QRectF(40, 32, 58, 58), pal::exam, Qt::white);
    text(p, QRectF(114, 26, 400, 44), QStringLiteral("随机考试"), sans(32, true), pal::blue,
         Qt::AlignLeft | Qt::AlignVCenter);
    text(p, QRectF(116, 70, 600, 24), QStringLiteral("从整个题库中随机抽题组卷，全面检验您的学习成果"),
         sans(15), pal::inkSoft, Qt::AlignLeft | Qt::AlignVCenter);
    p.fillRect(QRectF(40, 112, 700, 2), vertical(112, 114, pal::blueLight, pal::blue));

    struct Fact { QString big; QString unit; QString note; QColor colour;
                  std::function<void(QPainter &, const QRectF &)> draw; };
    const Fact facts[3] = {
        {QStringLiteral("40"), QStringLiteral("道试题"), QStringLiteral("全题库随机抽取"), pal::chapter,
         [](QPainter &q, const QRectF &r) { icon::paperPencil(q, r, Qt::white, pal::chapter); }},
        {QStringLiteral("50"), QStringLiteral("分钟"), QStringLiteral("限时作答，同模拟试卷"), pal::exam,
         [](QPainter &q, const QRectF &r) { icon::stopwatch(q, r, pal::exam, mix(pal::exam, Qt::white, 0.75)); }},
        {QStringLiteral("自动"), QStringLiteral("评分"), QStringLiteral("交卷后立即给出成绩"), pal::blueLight,
         [](QPainter &q, const QRectF &r) { icon::check(q, r, pal::blueLight, 14); }},
    };
    for (int i = 0; i < 3; ++i) {
        const Fact &f = facts[i];
        // The cards are 208 wide on a 246 step, so they start at 40, 286 and 532. The last one
        // ends at 740, the same as the 700 px rule above them.
        const QRectF r(40 + i * 246, 136, 208, 100);
        const QPainterPath shape = rounded(r, 8);
        softShadow(p, shape, QColor(20, 50, 90, 45), 6, {0, 2});
        p.fillPath(shape, Qt::white);
        p.save();
        // The 4 px colour strip is clipped to the rounded shape so it bends with the top corners.
        p.setClipPath(shape);
        p.fillRect(QRectF(r.left(), r.top(), r.width(), 4), f.colour);
        p.restore();
        f.draw(p, QRectF(r.left() + 16, r.top() + 24, 50, 50));
        const QFont bigFont = sans(30, true);
        // The big number is measured so its unit can follow it directly, 4 px after its measured
        // width.
        const qreal bw = textWidth(f.big, bigFont);
        text(p, QRectF(r.left() + 80, r.top() + 14, bw + 4, 44), f.big, bigFont, f.colour,
             Qt::AlignLeft | Qt::AlignVCenter);
        text(p, QRectF(r.left() + 84 + bw, r.top() + 22, 100, 34), f.unit, sans(16, true), pal::ink,
             Qt::AlignLeft | Qt::AlignVCenter);
        text(p, QRectF(r.left() + 80, r.top() + 60, 124, 24), f.note, sans(12), pal::inkSoft,
             Qt::AlignLeft | Qt::AlignVCenter);
    }

    text(p, QRectF(40, 258, 300, 30), QStringLiteral("考试说明"), sans(19, true), pal::blue,
         Qt::AlignLeft | Qt::AlignVCenter);
    const QStringList lines = {
        QStringLiteral("随机考试从整个题库中随机抽取 40 道试题，组成一套与模拟试卷相同的考卷。"),
        QStringLiteral("考试时间为 50 分钟，答题界面和操作方法与模拟考试完全相同。"),
        QStringLiteral("交卷或考试时间到后，系统自动评分，每题 2.5 分，满分 100 分。"),
        QStringLiteral("答错或未答的试题自动进入“错题复习”，便于考后有针对性地练习。"),
        QStringLiteral("每次开始考试都会重新抽题，可以反复练习。"),
    };
    // Lines are 32 px apart. The fifth starts at 424 and ends at 452, above the divider at 470.
    qreal y = 296;
    for (const QString &line : lines) {
        p.setPen(Qt::NoPen);
        p.setBrush(pal::blueLight);
        // The bullet is centred 14 px down, the middle of the 28 px line box.
        p.drawEllipse(QPointF(48, y + 14), 3.5, 3.5);
        text(p, QRectF(60, y, 680, 28), line, sans(16), pal::ink, Qt::AlignLeft | Qt::AlignVCenter);
        y += 32;
    }
    // The start button of the panel lies at the lower right; keep that corner plain.
    p.fillRect(QRectF(40, 470, 560, 1), pal::line);
    text(p, QRectF(40, 480, 560, 34),
         QStringLiteral("准备好后，请点击右下角的“开始考试”按钮进入考试。"), sans(15),
         pal::blue, Qt::AlignLeft | Qt::AlignVCenter);
    p.end();
    return img;
}

QImage smallIcon(QSize size, const std::function<void(QPainter &, const QRectF &)> &draw)
{
    QImage img = canvas(size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The icon's box is the whole image, so each icon fills the canvas it is drawn on.
    draw(p, QRectF(QPointF(0, 0), QSizeF(size)));
    p.end();
    return img;
}

// ---- login -----------------------------------------------------------------

QImage drawLogin()
{
    // The 785 x 577 size must match the entry for "login_bg.jpg".
    QImage img = canvas({785, 577});
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), vertical(150, 530, QColor(0xee, 0xf4, 0xfb), QColor(0xd3, 0xe2, 0xf2)));
    examHeader(p, QRectF(0, 0, 785, 160));
    shadowText(p, QRectF(0, 40, 785, 50), kExamTitle, serif(32, true), Qt::white,
               QColor(0, 0, 0, 110), Qt::AlignCenter, {0, 2});
    const QString sub = QStringLiteral("Excel 2003中文电子表格  ·  模拟考试");
    const QFont subFont = sans(17);
    // The subtitle is measured so the two gold lines can flank it.
    const qreal sw = textWidth(sub, subFont);
    text(p, QRectF(0, 96, 785, 28), sub, subFont, QColor(0xe4, 0xef, 0xfc));
    const QColor goldLine(0xe8, 0xb9, 0x4a);
    // The subtitle is centred at about x 392. Each 56 px line keeps 14 px from its edge: the left
    // one ends at 392 - sw/2 - 14 and the right one starts at 392 + sw/2 + 14.
    p.fillRect(QRectF(392 - sw / 2 - 70, 110, 56, 1.5), goldLine);
    p.fillRect(QRectF(392 + sw / 2 + 14, 110, 56, 1.5), goldLine);

    // Login card: the entry fields of the screen lie exactly on the white boxes.
    const QRectF cardRect(200, 206, 386, 206);
    card(p, cardRect, QStringLiteral("考生登录"), 40,
         [](QPainter &q, const QRectF &r) { icon::person(q, r, Qt::white); });
    // The fields have no border: white boxes on the card's tinted body.
    p.save();
    // The clip is inset by 1 px with a smaller radius, so the tint covers the card body but leaves
    // the outline drawn by `card` visible.
    p.setClipPath(rounded(cardRect.adjusted(1, 1, -1, -1), 5));
    // The tint starts 40 px down, directly under the heading band, so the band keeps its gradient.
    p.fillRect(QRectF(cardRect.left(), cardRect.top() + 40, cardRect.width(), cardRect.height() - 40),
               QColor(0xe3, 0xeb, 0xf5));
    p.restore();
    const QFont captionFont = sans(16, true);
    // The captions are right-aligned to end at x 318, 6 px before the white boxes start at 324.
    text(p, QRectF(214, 271, 104, 28), QStringLiteral("座位号："), captionFont, pal::ink,
         Qt::AlignRight | Qt::AlignVCenter);
    text(p, QRectF(214, 304, 104, 28), QStringLiteral("身份证号："), captionFont, pal::ink,
         Qt::AlignRight | Qt::AlignVCenter);
    for (const QRect box : {QRect(324, 275, 213, 21), QRect(324, 307, 212, 23)})
        p.fillRect(box, Qt::white);
    text(p, QRectF(200, 426, 386, 22),
         QStringLiteral("请核对座位号和身份证号，确认无误后点击“登 录”进入考试。"), sans(13),
         pal::inkSoft, Qt::AlignCenter);

    // Issuing centre
    p.fillRect(QRectF(0, 530, 785, 47), vertical(530, 577, pal::blue, pal::blueDeep));
    p.fillRect(QRectF(0, 530, 785, 2), goldLine);
    text(p, QRectF(0, 532, 785, 45), QStringLiteral("考试中心"), sans(16, true), Qt::white);
    p.end();
    return img;
}

const QImage &loginBackground()
{
    // One image is drawn per value of `scale()`. `std::map` keeps its nodes in place when later
    // scales are added, so references returned earlier stay valid.
    static std::map<int, QImage> drawn; // by scale
    auto it = drawn.find(scale());
    if (it == drawn.end())
        it = drawn.emplace(scale(), drawLogin()).first;
    return it->second;
}

// ---- transfer screen ---------------------------------------------------------

void photoBox(QPainter &p, const QRectF &r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The vertical gradient runs over the box's own height, so boxes of any size shade the same
    // way.
    p.fillRect(r, vertical(r.top(), r.bottom(), QColor(0xe9, 0xef, 0xf6), QColor(0xd5, 0xdf, 0xeb)));
    // The silhouette runs to the bottom edge of the box. The clip keeps its curves from spilling
    // out of the frame.
    p.setClipRect(r);
    icon::person(p, QRectF(r.left() + r.width() * 0.12, r.top() + r.height() * 0.18,
                           r.width() * 0.76, r.height() * 0.82),
                 QColor(0xa4, 0xb4, 0xc8));
    p.setClipping(false);
    p.setPen(QPen(QColor(0x9d, 0xb0, 0xc8), 1));
    p.setBrush(Qt::NoBrush);
    // The frame is inset by half a pixel so the 1 px line lands on whole pixels inside the box.
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    p.restore();
}

QImage drawTransfer()
{
    // The 803 x 602 size must match the entry for "transfer_bg.jpg".
    QImage img = canvas({803, 602});
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), vertical(52, 602, QColor(0xee, 0xf4, 0xfb), QColor(0xd6, 0xe4, 0xf3)));
    examHeader(p, QRectF(0, 0, 803, 52));
    shadowText(p, QRectF(24, 0, 600, 50), kExamTitle, serif(21, true), Qt::white,
               QColor(0, 0, 0, 110), Qt::AlignLeft | Qt::AlignVCenter);
    text(p, QRectF(500, 0, 280, 50), QStringLiteral("试题传输"), sans(15, true),
         QColor(0xe4, 0xef, 0xfc), Qt::AlignRight | Qt::AlignVCenter);

    // Candidate card; the program writes the seat number, subject, ID and date.
    card(p, QRectF(70, 62, 412, 430), QStringLiteral("考生信息"), 34,
         [](QPainter &q, const QRectF &r) { icon::person(q, r, Qt::white); });
    photoBox(p, QRectF(100, 110, 96, 124));
    const QFont f = serif(19, true);
    const QColor ink(0x1a, 0x1a, 0x1a);
    // The upper captions start at 228, right of the photo. Their values start at 325, and their
    // dotted lines run from 323 to 466 along each row's bottom edge (y + 28).
    formCaption(p, 228, 106, 28, QStringLiteral("考生姓名"), f, ink);
    text(p, QRectF(325, 106, 150, 28), QStringLiteral("考生甲"), f, ink, Qt::AlignLeft | Qt::AlignVCenter);
    formCaption(p, 228, 146, 28, QStringLiteral("座位号"), f, ink);
    formCaption(p, 228, 186, 28, QStringLiteral("场次"), f, ink);
    text(p, QRectF(325, 186, 150, 28), QStringLiteral("01"), f, ink, Qt::AlignLeft | Qt::AlignVCenter);
    for (qreal y : {106.0, 146.0, 186.0})
        dottedLine(p, 323, 466, y + 28);
    // The lower rows span the card's width, so their captions start at 105, their values at 205,
    // and their lines run from 203.
    formCaption(p, 105, 282, 28, QStringLiteral("考试科目"), f, ink);
    formCaption(p, 105, 316, 28, QStringLiteral("身份证号"), f, ink);
    formCaption(p, 105, 352, 28, QStringLiteral("档案号"), f, ink);
    text(p, QRectF(205, 352, 270, 28), velmora::exam::sampleFileNumber(), f, ink,
         Qt::AlignLeft | Qt::AlignVCenter);
    formCaption(p, 105, 388, 28, QStringLiteral("考试日期"), f, ink);
    for (qreal y : {282.0, 316.0, 352.0, 388.0})
        dottedLine(p, 203, 466, y + 28);
    // This divider at 258 separates the photo block, which ends at 234, from the lower rows, which
    // start at 282.
    p.fillRect(QRectF(90, 258, 372, 1), pal::line);
    text(p, QRectF(70, 436, 412, 34), QStringLiteral("请考生仔细阅读右侧的操作提示！"),
         serif(19, true), pal::red, Qt::AlignCenter);

    // Operation tips
    const QRectF tipsRect(500, 62, 282, 524);
    card(p, tipsRect, QStringLiteral("操作提示"), 34,
         [](QPainter &q, const QRectF &r) { icon::info(q, r, QColor(255, 255, 255, 70)); });
    // The list sits inside the tips card, below its 34 px band, with 14 px margins on each side.
    const QRectF listArea(514, 112, 254, 460);
    const QStringList tips = operationTips();
    // The size search starts at 15 px with the same 12 px gap used for drawing, so the measured
    // height matches what is drawn.
    const QFont tf = fittingFont(listArea, tips, 15, 12);
    numberedList(&p, listArea, tips, tf, pal::ink, pal::blueLight, 12);
    p.end();
    return img;
}

// ---- candidate card (toolbar dialog) ---------------------------------------------

QImage drawCandidateCard()
{
    QImage img = canvas({297, 137});
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), vertical(0, 137, Qt::white, QColor(0xee, 0xf4, 0xfb)));
    p.fillRect(QRectF(0, 118, 297, 19), vertical(118, 137, pal::blueLight, pal::blue));
    // The title strip is only 19 px tall, so the title is drawn in 11 px text.
    text(p, QRectF(0, 118, 297, 19), kExamTitle, sans(11), Qt::white);
    photoBox(p, QRectF(12, 12, 66, 88));
    const QFont f = sans(13, true);
    const QColor ink = pal::ink;
    // Captions end at x 151; the dialog's labels carry the file and ID numbers from 154.
    struct Row { QString caption; QString value; qreal y; };
    const Row rows[5] = {
        {QStringLiteral("姓名："), QStringLiteral("考生甲"), 12},
        {QStringLiteral("座位号："), QStringLiteral("01"), 32},
        {QStringLiteral("场次："), QStringLiteral("01"), 52},
        {QStringLiteral("档案号："), QString(), 72},
        {QStringLiteral("身份证号："), QString(), 92},
    };
    for (const Row &r : rows) {
        text(p, QRectF(84, r.y, 67, 20), r.caption, f, pal::inkSoft, Qt::AlignRight | Qt::AlignVCenter);
        if (!r.value.isEmpty())
            text(p, QRectF(154, r.y, 130, 20), r.value, f, ink, Qt::AlignLeft | Qt::AlignVCenter);
        // Each row gets a dotted line whether or not it has a value. Rows with an empty value show
        // only the caption and the line.
        dottedLine(p, 152, 288, r.y + 19);
    }
    p.setPen(QPen(pal::blue, 1));
    p.setBrush(Qt::NoBrush);
    // The 296 x 136 rectangle at a half-pixel offset keeps the 1 px border inside the 297 x 137
    // image.
    p.drawRect(QRectF(0.5, 0.5, 296, 136));
    p.end();
    return img;
}

QImage drawTipsPicture()
{
    QImage img = canvas({361, 300});
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), vertical(0, 300, Qt::white, QColor(0xf0, 0xf5, 0xfb)));
    icon::info(p, QRectF(14, 10, 24, 24), pal::blueLight);
    text(p, QRectF(46, 6, 300, 32), QStringLiteral("操作提示"), sans(18, true), pal::blue,
         Qt::AlignLeft | Qt::AlignVCenter);
    p.fillRect(QRectF(12, 42, 337, 2), vertical(42, 44, pal::blueLight, pal::blue));
    const QRectF listArea(14, 54, 335, 240);
    const QStringList tips = operationTips();
    // This picture is smaller than the transfer screen's tip list, so the search starts at 14 px
    // with a 7 px gap.
    const QFont f = fittingFont(listArea, tips, 14, 7);
    numberedList(&p, listArea, tips, f, pal::ink, pal::blueLight, 7);
    p.end();
    return img;
}

}  // namespace

void addExamPictures(std::vector<Picture> &out)
{
    // Each entry stores its name, its size and a function that makes the image. No image is drawn
    // until that function is called.
    auto add = [&](const QString &name, QSize size, std::function<QImage()> fn) {
        out.push_back({name, size, std::move(fn)});
    };

    // Study screen: progress box and exam room
    add(QStringLiteral("xxjd.png"), {32, 32}, [] {
        // The icon draws into the full 32 x 32 canvas, the same size as the entry, so the two
        // agree.
        return smallIcon({32, 32}, [](QPainter &p, const QRectF &r) { icon::barChart(p, r, pal::blueLight); });
    });
    add(QStringLiteral("ks_mnks.png"), {24, 24}, [] {
        return smallIcon({24, 24}, [](QPainter &p, const QRectF &r) { icon::paperPencil(p, r, Qt::white, pal::blue); });
    });
    add(QStringLiteral("ks_sjks.png"), {24, 24}, [] {
        return smallIcon({24, 24}, [](QPainter &p, const QRectF &r) { icon::dice(p, r, pal::exam, Qt::white); });
    });
    add(QStringLiteral("suiji_info.jpg"), {780, 535}, [] { return randomExamPanel(); });

    // Exam login
    add(QStringLiteral("login_bg.jpg"), {785, 577}, [] { return loginBackground(); });
    add(QStringLiteral("login_btn.jpg"), {88, 39}, [] {
        // The button picture is made from the cached login background at the given rectangle, so
        // it matches the screen behind it.
        return pushButton(loginBackground(), {304, 349, 88, 39}, QStringLiteral("登 录"), true, false);
    });
    add(QStringLiteral("login_exit.jpg"), {89, 39}, [] {
        // Same as the login button, but the exit button sits 144 px further right, is 1 px wider,
        // and passes false where the login button passes true.
        return pushButton(loginBackground(), {448, 349, 89, 39}, QStringLiteral("退 出"), false, false);
    });

    // Transfer screen, candidate card, tips, toolbar icon
    add(QStringLiteral("transfer_bg.jpg"), {803, 602}, [] { return drawTransfer(); });
    add(QStringLiteral("ksxx_card.jpg"), {297, 137}, [] { return drawCandidateCard(); });
    add(QStringLiteral("czts_tips.jpg"), {361, 300}, [] { return drawTipsPicture(); });
    add(QStringLiteral("mnks_toolbar_icon.png"), {16, 16}, [] {
        return smallIcon({16, 16}, [](QPainter &p, const QRectF &r) { icon::stopwatch(p, r, pal::blue, Qt::white); });
    });
}

// The shell pictures come first, then the exam pictures, in the order each function appends them.
std::vector<Picture> allPictures()
{
    std::vector<Picture> all;
    addShellPictures(all);
    addExamPictures(all);
    return all;
}

}  // namespace art
