// Home screen, exit dialog, window buttons, study screen bands and buttons,
// practice viewer band. Buttons that sit on a drawn background take their
// own background from that picture, so they blend in at their place.
#include "Icons.h"
#include "Kit.h"
#include "Pictures.h"

#include <map>

namespace art {

namespace {

using IconFn = std::function<void(QPainter &, const QRectF &)>;

// Tile positions in layout pixels: drawHome bakes the tile shadows here and moduleTile crops the
// same squares, so each tile's background carries its own shadow.
constexpr int kTileTop = 272;
constexpr int kTileSize = 125;
// Left edges of the four tiles, indexed by the tile order in addShellPictures.
const int kTileLeft[4] = {59, 256, 445, 632};
// Top of the bottom strip; the light wave's fill also ends here.
constexpr int kStripTop = 520;

QPainterPath tileShape()
{
    // A 115-pixel rounded square inset 5 pixels in the 125-pixel tile; the margin shows the baked
    // shadow and, on hover, the glow.
    return rounded(QRectF(5, 5, 115, 115), 14);
}

QImage drawHome()
{
    // Every other home picture crops its background from this 900 x 600 picture.
    QImage img = canvas({900, 600});
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // Large band: the caption rows blend into the exam-blue gradient.
    QLinearGradient band(0, 0, 0, 262);
    band.setColorAt(0, captionBand(0));
    // The stop at 34/262 (about 0.13) puts captionBand's own colours on rows 0..34, matching the
    // window buttons; below, the band fades to blueLight at row 262.
    band.setColorAt(34.0 / 262, captionBand(34));
    band.setColorAt(1, pal::blueLight);
    p.fillRect(QRectF(0, 0, 900, 262), band);
    bandDecor(p, QRectF(380, 34, 520, 228));

    // Light working area under a gentle wave.
    QPainterPath wave;
    wave.moveTo(0, 238);
    wave.cubicTo(260, 268, 560, 214, 900, 236);
    wave.lineTo(900, kStripTop);
    wave.lineTo(0, kStripTop);
    wave.closeSubpath();
    QPainterPath veil;
    veil.moveTo(0, 226);
    veil.cubicTo(300, 262, 600, 196, 900, 222);
    veil.lineTo(900, 300);
    veil.lineTo(0, 300);
    veil.closeSubpath();
    // The veil is drawn first and starts a little higher than the wave, so the opaque wave covers
    // most of it and leaves a translucent rim above the light area.
    p.fillPath(veil, QColor(255, 255, 255, 46));
    p.fillPath(wave, vertical(220, kStripTop, pal::paper, pal::paperShade));

    // Caption row: mark and product name.
    logo(p, QRectF(12, 5, 24, 24));
    shadowText(p, QRectF(44, 0, 200, 34), QStringLiteral("Velmora"), sans(18, true), Qt::white,
               QColor(0, 0, 0, 70), Qt::AlignLeft | Qt::AlignVCenter);
    text(p, QRectF(128, 0, 200, 34), QStringLiteral("职称计算机学习软件"), sans(13),
         pal::sky, Qt::AlignLeft | Qt::AlignVCenter);

    // Headline on the left; the module name is a label of the screen at 590,103.
    shadowText(p, QRectF(40, 78, 520, 52), QStringLiteral("全国职称计算机考试"),
               sans(38, true), Qt::white, QColor(0, 0, 0, 80), Qt::AlignLeft | Qt::AlignVCenter,
               {0, 2});
    text(p, QRectF(42, 132, 520, 28), QStringLiteral("学习 · 练习 · 模拟考试  一站式备考"),
         sans(18), QColor(0xde, 0xec, 0xfb), Qt::AlignLeft | Qt::AlignVCenter);
    // Pills 84 wide with a step of 94 sit at x 42, 136, 230 and 324, with 10-pixel gaps.
    qreal x = 42;
    for (const QString &s : {QStringLiteral("同步题库"), QStringLiteral("全真模拟"),
                             QStringLiteral("智能评分"), QStringLiteral("错题强化")}) {
        pill(p, QRectF(x, 176, 84, 26), s);
        x += 94;
    }
    pill(p, QRectF(590, 66, 84, 24), QStringLiteral("考试科目"));
    p.fillRect(QRectF(592, 150, 270, 1), QColor(255, 255, 255, 110));
    text(p, QRectF(592, 156, 300, 22), QStringLiteral("全国专业技术人员计算机应用能力考试"),
         sans(13), QColor(0xde, 0xec, 0xfb), Qt::AlignLeft | Qt::AlignVCenter);

    // Shadows under the four module tiles (the tiles are separate pictures).
    for (int left : kTileLeft)
        softShadow(p, tileShape().translated(left, kTileTop), QColor(20, 50, 90, 90), 8, {0, 4});

    // Bottom strip with the links and the small buttons.
    p.fillRect(QRectF(0, kStripTop, 900, 80),
               vertical(kStripTop, 600, pal::blue, pal::blueDeep));
    // Two 1-pixel lines at the strip top: a lighter blue edge, then a faint white one.
    p.fillRect(QRectF(0, kStripTop, 900, 1), pal::blueLight);
    p.fillRect(QRectF(0, kStripTop + 1, 900, 1), QColor(255, 255, 255, 40));
    logo(p, QRectF(24, 538, 36, 36));
    text(p, QRectF(70, 536, 90, 22), QStringLiteral("Velmora"), sans(16, true), Qt::white,
         Qt::AlignLeft | Qt::AlignVCenter);
    text(p, QRectF(70, 556, 90, 20), QStringLiteral("学习软件"), sans(12), pal::sky,
         Qt::AlignLeft | Qt::AlignVCenter);
    p.fillRect(QRectF(140, 538, 1, 40), QColor(255, 255, 255, 60));

    // One link colour for the chat and globe icons and their underlined captions.
    const QColor link(0xff, 0xe3, 0x94);
    QFont linkFont = sans(13);
    linkFont.setUnderline(true);
    text(p, QRectF(155, 553, 88, 20), QStringLiteral("技术支持："), sans(13), pal::sky,
         Qt::AlignLeft | Qt::AlignVCenter);
    icon::chat(p, QRectF(246, 556, 15, 15), link);
    text(p, QRectF(264, 553, 69, 20), QStringLiteral("在线客服"), linkFont, link,
         Qt::AlignLeft | Qt::AlignVCenter);
    icon::globe(p, QRectF(155, 574, 14, 14), link);
    text(p, QRectF(173, 571, 70, 20), QStringLiteral("官方网站"), linkFont, link,
         Qt::AlignLeft | Qt::AlignVCenter);
    text(p, QRectF(236, 571, 200, 20), QStringLiteral("© Velmora 版权所有"), sans(12),
         QColor(0xa9, 0xc8, 0xeb), Qt::AlignLeft | Qt::AlignVCenter);
    p.end();
    return img;
}

const QImage &homeBackground()
{
    // One background per scale, drawn on first use; std::map nodes do not move on insertion, so a
    // reference returned earlier stays valid after another scale is added.
    static std::map<int, QImage> drawn; // by scale
    auto it = drawn.find(scale());
    if (it == drawn.end())
        it = drawn.emplace(scale(), drawHome()).first;
    return it->second;
}

QImage moduleTile(int index, const QColor &base, const IconFn &drawIcon, bool hover)
{
    // The tile starts as the home background under it, baked shadow included, so its 5-pixel
    // margin blends into the home screen.
    QImage img = crop(homeBackground(), QRect(kTileLeft[index], kTileTop, kTileSize, kTileSize));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = tileShape();
    if (hover) {
        // glow in the tile's own colour, over the margin that holds the shadow
        softShadow(p, shape, alpha(mix(base, Qt::white, 0.2), 255), 6);
        softShadow(p, shape, alpha(mix(base, Qt::white, 0.45), 255), 3);
    }
    // Hover lifts both ends of the face gradient: top from 20 to 42 percent white, bottom from a
    // slightly darkened base to 12 percent white.
    const QColor top = mix(base, Qt::white, hover ? 0.42 : 0.2);
    const QColor bottom = hover ? mix(base, Qt::white, 0.12) : base.darker(108);
    p.fillPath(shape, vertical(5, 120, top, bottom));
    // gloss over the upper half
    QPainterPath gloss;
    // The gloss follows the rounded top corners, then dips to a curved lower edge near row 60.
    gloss.moveTo(5, 20);
    gloss.quadTo(5, 5, 19, 5);
    gloss.lineTo(106, 5);
    gloss.quadTo(120, 5, 120, 20);
    gloss.lineTo(120, 52);
    gloss.cubicTo(90, 66, 40, 66, 5, 56);
    gloss.closeSubpath();
    p.fillPath(gloss, vertical(5, 64, QColor(255, 255, 255, hover ? 90 : 70),
                               QColor(255, 255, 255, 8)));
    p.setPen(QPen(QColor(255, 255, 255, hover ? 230 : 90), hover ? 2 : 1));
    p.setBrush(Qt::NoBrush);
    // Inset half a pixel so the pen stays sharp; on hover it becomes a 2-pixel near-white ring.
    p.drawPath(rounded(QRectF(5.5, 5.5, 114, 114), 13.5));
    const QRectF iconBox(25.5, 23.5, 74, 74);
    // The icon goes on a transparent layer the size of the tile so layerShadow can blur its shape
    // at the same coordinates.
    QImage iconLayer = canvas(img.deviceIndependentSize().toSize());
    {
        QPainter ip(&iconLayer);
        drawIcon(ip, iconBox);
    }
    // a soft dark halo keeps the white icon crisp on the lighter hover face
    QPainterPath halo;
    halo.addEllipse(iconBox.center(), 30, 30);
    // Order: a broad dark halo, then the icon's blurred shadow 1.5 pixels down, then the icon
    // itself on top.
    softShadow(p, halo, QColor(0, 0, 0, hover ? 26 : 18), 14);
    layerShadow(p, iconLayer, QColor(0, 0, 0, 70), 3, {0, 1.5});
    p.drawImage(0, 0, iconLayer);
    p.end();
    return img;
}

// Window buttons: 27 x 22, sitting 5 pixels below the top of a title band.
QImage windowButton(bool close, State st)
{
    // In the normal state only the glyph is drawn over the band's own colours.
    QImage img = canvas({27, 22});
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Moving up 5 samples the fixed 0..34 band gradient at rows 5..27 while filling image rows
    // 0..22; the translation is undone before the face.
    p.translate(0, -5);
    fillCaptionBand(p, QRectF(0, 5, 27, 22));
    p.translate(0, 5);
    const QRectF face(0.5, 0.5, 26, 21);
    if (st == State::Hover) {
        if (close)
            p.fillPath(rounded(face, 3), vertical(0, 22, QColor(0xf2, 0x6b, 0x5f),
                                                  QColor(0xd9, 0x3a, 0x32)));
        else
            p.fillPath(rounded(face, 3), vertical(0, 22, QColor(255, 255, 255, 90),
                                                  QColor(255, 255, 255, 40)));
        p.setPen(QPen(QColor(255, 255, 255, 130), 1));
        p.drawPath(rounded(face, 3));
    } else if (st == State::Pressed) {
        const QColor top = close ? QColor(0x6e, 0x12, 0x0e) : QColor(0x0c, 0x2f, 0x5a);
        const QColor bottom = close ? QColor(0x94, 0x1f, 0x19) : QColor(0x14, 0x42, 0x7a);
        p.fillPath(rounded(face, 3), vertical(0, 22, top, bottom));
        p.setPen(QPen(QColor(0, 0, 0, 90), 1));
        p.drawPath(rounded(face, 3));
        p.fillRect(QRectF(2, 1.5, 23, 1.5), QColor(0, 0, 0, 60));   // inset shade
    }
    // Pressed buttons move the glyph down 1 pixel.
    const qreal dy = st == State::Pressed ? 1 : 0;
    p.setPen(QPen(Qt::white, close ? 1.9 : 2.2, Qt::SolidLine, Qt::RoundCap));
    if (close) {
        // The cross spans 8 x 8 pixels centred on x 13.5, the middle of the 27-pixel width.
        p.drawLine(QPointF(9.5, 7 + dy), QPointF(17.5, 15 + dy));
        p.drawLine(QPointF(17.5, 7 + dy), QPointF(9.5, 15 + dy));
    } else {
        p.drawLine(QPointF(9, 14.5 + dy), QPointF(18, 14.5 + dy));
    }
    p.end();
    return img;
}

// Small round buttons of the home strip: icon disc over a caption.
QImage stripButton(int left, int width, const IconFn &drawIcon, const QString &caption,
                   bool hover)
{
    // 58 rows cut from the home strip at y 528, 8 below its top, so the disc sits on the strip's
    // own gradient.
    QImage img = crop(homeBackground(), QRect(left, 528, width, 58));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Disc of radius 18 centred at row 21; the 25-pixel icon box is centred on it and the caption
    // fills rows 40..57.
    const QPointF c(width / 2.0, 21);
    QPainterPath disc;
    disc.addEllipse(c, 18, 18);
    // The icon is drawn in whatever colour the caller's function uses, so the caller picks a
    // colour to suit the light hover disc or the translucent one.
    if (hover) {
        softShadow(p, disc, QColor(0xbf, 0xe0, 0xff, 200), 5);
        p.fillPath(disc, vertical(4, 38, Qt::white, QColor(0xd8, 0xea, 0xfc)));
        drawIcon(p, QRectF(c.x() - 12.5, c.y() - 12.5, 25, 25));
    } else {
        p.fillPath(disc, QColor(255, 255, 255, 34));
        p.setPen(QPen(QColor(255, 255, 255, 150), 1.4));
        p.drawPath(disc);
        drawIcon(p, QRectF(c.x() - 12.5, c.y() - 12.5, 25, 25));
    }
    // Captions turn bold and a lightened gold on hover.
    shadowText(p, QRectF(0, 40, width, 17), caption, sans(12, hover), hover ? pal::gold.lighter(130) : Qt::white,
               QColor(0, 0, 0, 90));
    p.end();
    return img;
}

QImage upgradeBadge()
{
    QImage img = crop(homeBackground(), QRect(709, 528, 56, 58));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(28, 21);
    QPainterPath disc;
    disc.addEllipse(c, 17, 17);
    // Orange glow first, then the disc from orange to red with a white rim.
    softShadow(p, disc, QColor(0xff, 0x9a, 0x3c, 200), 5);
    p.fillPath(disc, vertical(4, 38, QColor(0xff, 0x9b, 0x3a), QColor(0xe2, 0x3b, 0x22)));
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.4));
    p.drawPath(disc);
    icon::upArrow(p, QRectF(c.x() - 10, c.y() - 11, 20, 22), Qt::white);
    // "new" dot
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(QColor(0xff, 0xd2, 0x3f));
    // A yellow dot with a white ring near the disc's top right.
    p.drawEllipse(QPointF(42, 7), 4.5, 4.5);
    shadowText(p, QRectF(0, 40, 56, 17), QStringLiteral("升级"), sans(12, true),
               QColor(0xff, 0xe3, 0x94), QColor(0, 0, 0, 110));
    p.end();
    return img;
}

// ---- exit dialog ---------------------------------------------------------

QImage drawExitDialog()
{
    // A 97-pixel title band over a body that fades from white to paper.
    QImage img = canvas({477, 303});
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), vertical(97, 303, Qt::white, pal::paper));
    QLinearGradient band(0, 0, 0, 97);
    band.setColorAt(0, captionBand(0));
    band.setColorAt(1, mix(pal::blue, pal::blueLight, 0.7));
    p.fillRect(QRectF(0, 0, 477, 97), band);
    bandDecor(p, QRectF(180, 0, 297, 97));
    p.fillRect(QRectF(0, 96, 477, 1), pal::sky);
    logo(p, QRectF(16, 12, 26, 26));
    shadowText(p, QRectF(50, 10, 200, 30), QStringLiteral("Corvana"), sans(18, true), Qt::white,
               QColor(0, 0, 0, 80), Qt::AlignLeft | Qt::AlignVCenter);
    shadowText(p, QRectF(50, 48, 300, 34), QStringLiteral("退出提示"), sans(24, true),
               Qt::white, QColor(0, 0, 0, 80), Qt::AlignLeft | Qt::AlignVCenter);

    icon::question(p, QRectF(62, 118, 52, 52), pal::blueLight);
    text(p, QRectF(130, 116, 340, 32), QStringLiteral("您确定要退出学习软件吗？"),
         sans(20, true), pal::ink, Qt::AlignLeft | Qt::AlignVCenter);
    text(p, QRectF(131, 148, 340, 24), QStringLiteral("您的学习记录已随时保存。"),
         sans(14), pal::inkSoft, Qt::AlignLeft | Qt::AlignVCenter);
    // Hairline at row 189, above row 206 where the push buttons are cropped.
    p.fillRect(QRectF(24, 189, 429, 1), pal::line);

    p.setPen(QPen(pal::blueDeep, 1));
    p.setBrush(Qt::NoBrush);
    // Drawn last at half-pixel offsets so the 1-pixel frame covers the outer edge.
    p.drawRect(QRectF(0.5, 0.5, 476, 302));
    p.end();
    return img;
}

const QImage &exitDialog()
{
    // Cached per scale like homeBackground; the four push-button pictures crop their backgrounds
    // from it.
    static std::map<int, QImage> drawn; // by scale
    auto it = drawn.find(scale());
    if (it == drawn.end())
        it = drawn.emplace(scale(), drawExitDialog()).first;
    return it->second;
}

// ---- study screen ----------------------------------------------------------

const QColor kToolTop = mix(pal::blueLight, Qt::white, 0.08);
// Shared by drawStudyToolbar and toolButton, so a button in the normal state shows the same two
// colours as the toolbar.
const QColor kToolBottom = mix(pal::blue, pal::blueLight, 0.35);

QImage drawStudyCaption()
{
    QImage img = canvas({1000, 34});
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    fillCaptionBand(p, QRectF(0, 0, 1000, 34));
    // a faint diagonal sheen in the middle, away from the title and the buttons
    QPainterPath sheen;
    // A slanted quadrilateral spanning x 520..700, almost invisible at alpha 10.
    sheen.moveTo(560, 0);
    sheen.lineTo(700, 0);
    sheen.lineTo(660, 34);
    sheen.lineTo(520, 34);
    sheen.closeSubpath();
    p.fillPath(sheen, QColor(255, 255, 255, 10));
    // The last row in blueDeep separates caption from toolbar.
    p.fillRect(QRectF(0, 33, 1000, 1), pal::blueDeep);
    p.end();
    return img;
}

QImage drawStudyToolbar()
{
    QImage img = canvas({1000, 84});
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), vertical(0, 84, kToolTop, kToolBottom));
    bandDecor(p, QRectF(520, 0, 480, 84));
    shadowText(p, QRectF(560, 12, 410, 34), QStringLiteral("边学边练 · 轻松过关"),
               sans(24, true), QColor(255, 255, 255, 235), QColor(0, 0, 0, 70),
               Qt::AlignRight | Qt::AlignVCenter);
    text(p, QRectF(560, 46, 410, 22), QStringLiteral("章节练习 · 模拟考场 · 题目收藏 · 错题复习"),
         sans(13), QColor(0xdd, 0xec, 0xfc), Qt::AlignRight | Qt::AlignVCenter);
    // A faint white top line and a blueDeep bottom line frame the toolbar.
    p.fillRect(QRectF(0, 0, 1000, 1), QColor(255, 255, 255, 70));
    p.fillRect(QRectF(0, 83, 1000, 1), pal::blueDeep);
    p.end();
    return img;
}

QImage toolButton(const IconFn &drawIcon, const QString &caption, State st)
{
    QImage img = canvas({93, 86});
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(img.rect(), vertical(1, 85, kToolTop, kToolBottom));
    // Face inset 4.5 pixels, leaving room for the hover glow; the normal state draws no face at
    // all.
    const QRectF face(4.5, 4.5, 84, 77);
    if (st == State::Hover) {
        softShadow(p, rounded(face, 7), QColor(0xcf, 0xe8, 0xff, 170), 4);
        p.fillPath(rounded(face, 7), vertical(4, 82, QColor(0x6f, 0xb0, 0xf2), QColor(0x3f, 0x8c, 0xe0)));
        p.fillPath(rounded(QRectF(6, 6, 81, 36), 6), vertical(6, 42, QColor(255, 255, 255, 70),
                                                              QColor(255, 255, 255, 10)));
        p.setPen(QPen(QColor(255, 255, 255, 220), 1));
        p.drawPath(rounded(face, 7));
    } else if (st == State::Pressed) {
        // The pressed face is translucent dark blue over the toolbar gradient; a shade clipped to
        // the face darkens its top 4 rows.
        p.fillPath(rounded(face, 7), vertical(4, 82, QColor(0x0b, 0x2d, 0x57, 190),
                                              QColor(0x12, 0x3f, 0x74, 120)));
        p.save();
        p.setClipPath(rounded(face, 7));
        p.fillRect(QRectF(4, 4, 86, 4), vertical(4, 8, QColor(0, 0, 0, 70), QColor(0, 0, 0, 0)));
        p.restore();
        p.setPen(QPen(QColor(0, 0, 0, 110), 1));
        p.drawPath(rounded(face, 7));
        p.setPen(QPen(QColor(255, 255, 255, 50), 1));
        p.drawLine(QPointF(10, 82.5), QPointF(83, 82.5));
    }
    // The pressed icon and caption move down 1.5 pixels.
    const qreal dy = st == State::Pressed ? 1.5 : 0;
    const QRectF iconBox(24.5, 8 + dy, 44, 44);
    QPainterPath halo;
    halo.addEllipse(iconBox.center(), 18, 18);
    softShadow(p, halo, QColor(0, 0, 0, 28), 10);
    drawIcon(p, iconBox);
    shadowText(p, QRectF(0, 55 + dy, 93, 24), caption, sans(14, true), Qt::white,
               QColor(0, 0, 0, 110));
    p.end();
    return img;
}

// ---- practice viewer -------------------------------------------------------

QImage drawViewerBand()
{
    QImage img = canvas({1022, 108});
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient band(0, 0, 0, 108);
    band.setColorAt(0, captionBand(0));
    // The stop at 34/108 keeps the top 34 rows equal to the caption band.
    band.setColorAt(34.0 / 108, captionBand(34));
    band.setColorAt(1, mix(pal::blue, pal::blueLight, 0.5));
    p.fillRect(img.rect(), band);
    bandDecor(p, QRectF(640, 0, 382, 108));
    logo(p, QRectF(22, 24, 60, 60));
    shadowText(p, QRectF(94, 30, 100, 26), QStringLiteral("Velmora"), sans(18, true),
               Qt::white, QColor(0, 0, 0, 80), Qt::AlignLeft | Qt::AlignVCenter);
    text(p, QRectF(95, 56, 100, 20), QStringLiteral("同步练习"), sans(13), pal::sky,
         Qt::AlignLeft | Qt::AlignVCenter);
    // A vertical hairline at x 186 closes the logo and name group.
    p.fillRect(QRectF(186, 24, 1, 60), QColor(255, 255, 255, 70));
    p.fillRect(QRectF(0, 107, 1022, 1), pal::sky);
    p.end();
    return img;
}

QImage solid(QSize size, const QColor &c)
{
    return canvas(size, c);
}

// Each factory captures its colours by value, so the returned function can run after the factory
// has returned.
IconFn houseIcon() { return [](QPainter &p, const QRectF &r) { icon::house(p, r, Qt::white, pal::blue); }; }
IconFn sheetIcon(const QColor &accent)
{
    return [accent](QPainter &p, const QRectF &r) { icon::sheet(p, r, Qt::white, accent); };
}
IconFn watchIcon(const QColor &face)
{
    return [face](QPainter &p, const QRectF &r) { icon::stopwatch(p, r, Qt::white, face); };
}
IconFn starIcon() { return [](QPainter &p, const QRectF &r) { icon::star(p, r, Qt::white); }; }
IconFn bookIcon(const QColor &accent, const QColor &badge)
{
    return [accent, badge](QPainter &p, const QRectF &r) {
        icon::errorBook(p, r, Qt::white, accent, badge);
    };
}

}  // namespace

QImage programIcon(int size)
{
    // The workbook sign on the title band's blue.
    QImage image(size, size, QImage::Format_ARGB32);
    // Drawn at `size` physical pixels without canvas(), so the current scale is ignored and the
    // caller sets any pixel ratio.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath face;
    // Corner radius is 18 percent of size, 46.08 at 256; the sheet box is inset 12 percent and 76
    // percent wide, 30.72..225.28 at 256.
    face.addRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size * 0.18, size * 0.18);
    QLinearGradient band(0, 0, 0, size);
    band.setColorAt(0, pal::blueLight);
    band.setColorAt(1, pal::blue);
    p.fillPath(face, band);
    icon::sheet(p, QRectF(size * 0.12, size * 0.12, size * 0.76, size * 0.76), pal::paper, pal::sky);
    return image;
}

void addShellPictures(std::vector<Picture> &out)
{
    // Entries only store their drawing function; nothing is drawn until it is called.
    auto add = [&](const QString &name, QSize size, std::function<QImage()> fn) {
        out.push_back({name, size, std::move(fn)});
    };

    add(QStringLiteral("velmora_icon.png"), {256, 256}, [] {
        // 256 layout pixels become 512 physical pixels at scale 2, with ratio 2.
        QImage icon = programIcon(256 * scale());
        icon.setDevicePixelRatio(scale());
        return icon;
    });

    // Window buttons
    const char *endings[3] = {"_1.png", "_2.jpg", "_3.jpg"};
    // Index i pairs an ending with a state: _1 normal as png, _2 hover and _3 pressed as jpg.
    const State states[3] = {State::Normal, State::Hover, State::Pressed};
    for (int i = 0; i < 3; ++i) {
        const State st = states[i];
        add(QStringLiteral("imgMin") + endings[i], {27, 22}, [st] { return windowButton(false, st); });
        add(QStringLiteral("imgClose") + endings[i], {27, 22}, [st] { return windowButton(true, st); });
    }

    // Home screen
    add(QStringLiteral("nav_bg.jpg"), {900, 600}, [] { return homeBackground(); });
    struct Tile { const char *name; QColor base; IconFn icon; };
    // Order must follow kTileLeft: the index i given to moduleTile picks the tile's position and
    // so its background.
    const Tile tiles[4] = {
        {"Img_Chapter", pal::chapter, sheetIcon(pal::chapter)},
        {"Img_mnkc", pal::exam, watchIcon(pal::exam.darker(115))},
        {"Img_shoucang", pal::favourite, starIcon()},
        {"Img_Error_Problem", pal::errorBook, bookIcon(pal::errorBook, pal::errorBook.darker(125))},
    };
    for (int i = 0; i < 4; ++i) {
        const Tile t = tiles[i];
        add(QString::fromLatin1(t.name) + "_1.jpg", {125, 125},
            [i, t] { return moduleTile(i, t.base, t.icon, false); });
        add(QString::fromLatin1(t.name) + "_2.jpg", {125, 125},
            [i, t] { return moduleTile(i, t.base, t.icon, true); });
    }
    struct Small { const char *name; int left; int width; QString caption; std::function<void(QPainter &, const QRectF &, const QColor &)> icon; };
    // left and width say where each button's background is cut from the home strip.
    const Small smalls[3] = {
        {"sy_tksj", 555, 57, QStringLiteral("在线升级"), icon::refresh},
        {"sy_rjfz", 709, 56, QStringLiteral("软件官网"), icon::globe},
        {"sy_zxsc", 784, 57, QStringLiteral("在线商城"), icon::cart},
    };
    for (const Small &s : smalls) {
        for (int hover = 0; hover < 2; ++hover) {
            add(QString::fromLatin1(s.name) + (hover ? "_02.png" : "_01.png"), {s.width, 58},
                [s, hover] {
                    // The icon turns blue on the light hover disc; the inner lambda refers to ink
                    // and s by reference and is called only inside stripButton, while both still
                    // exist.
                    const QColor ink = hover ? pal::blue : Qt::white;
                    return stripButton(s.left, s.width,
                                       [&](QPainter &p, const QRectF &r) { s.icon(p, r, ink); },
                                       s.caption, hover);
                });
        }
    }
    add(QStringLiteral("shengji.png"), {56, 58}, [] { return upgradeBadge(); });

    // Exit dialog
    add(QStringLiteral("tuichu_bg.jpg"), {477, 303}, [] { return exitDialog(); });
    // Confirm and cancel are cut from the dialog at x 88 and 288, row 206, 126 x 41; only confirm
    // is primary.
    add(QStringLiteral("tuichu_qd_01.jpg"), {126, 41},
        [] { return pushButton(exitDialog(), {88, 206, 126, 41}, QStringLiteral("确 定"), true, false); });
    add(QStringLiteral("tuichu_qd_02.jpg"), {126, 41},
        [] { return pushButton(exitDialog(), {88, 206, 126, 41}, QStringLiteral("确 定"), true, true); });
    add(QStringLiteral("tuichu_qx_01.jpg"), {126, 41},
        [] { return pushButton(exitDialog(), {288, 206, 126, 41}, QStringLiteral("取 消"), false, false); });
    add(QStringLiteral("tuichu_qx_02.jpg"), {126, 41},
        [] { return pushButton(exitDialog(), {288, 206, 126, 41}, QStringLiteral("取 消"), false, true); });

    // Study screen
    add(QStringLiteral("main_top.jpg"), {1000, 34}, [] { return drawStudyCaption(); });
    add(QStringLiteral("main_tool.jpg"), {1000, 84}, [] { return drawStudyToolbar(); });
    struct Tool { const char *name; QString caption; IconFn icon; };
    // Same icons as the home tiles; the error book takes blue and red here instead of its tile
    // colours.
    const Tool tools[5] = {
        {"Img_HomePage", QStringLiteral("首页"), houseIcon()},
        {"Img_main_Chapter", QStringLiteral("章节练习"), sheetIcon(pal::chapter)},
        {"Img_MoNiKaos", QStringLiteral("模拟考场"), watchIcon(pal::exam)},
        {"Img_main_MySC", QStringLiteral("我的收藏"), starIcon()},
        {"Img_Err_Problem", QStringLiteral("错题复习"), bookIcon(pal::blue, pal::red)},
    };
    for (const Tool &t : tools) {
        // File numbers follow states: _1 normal, _2 hover, _3 pressed.
        for (int i = 0; i < 3; ++i) {
            const State st = states[i];
            add(QString::fromLatin1(t.name) + "_" + QString::number(i + 1) + ".jpg", {93, 86},
                [t, st] { return toolButton(t.icon, t.caption, st); });
        }
    }

    // Practice viewer
    add(QStringLiteral("problem_top.jpg"), {1022, 108}, [] { return drawViewerBand(); });
    // A 2 x 2 layout-pixel patch of solid blue, 4 x 4 pixels at scale 2.
    add(QStringLiteral("problem_strip.png"), {2, 2}, [] { return solid({2, 2}, pal::blue); });
}

}  // namespace art
