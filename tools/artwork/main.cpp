// velmora-artwork <outdir>: draws every picture file the screens load.
// velmora-artwork --icon <file.ico>: draws the program's icon (Windows build).
// velmora-artwork --hicolor <dir>: the icon in the desktop theme's sizes (package).
//
// The build runs it into build/velmora/images. The ending of a name is its
// format (.jpg is JPEG, .png is PNG). Each picture is drawn twice: at the
// size below, and at twice that as name@2x.ext for scaled screens. Buttons that sit on a drawn background
// are cut from that background, so place them exactly where listed.
//
// | name                                   | size     | where, what                                        |
// |----------------------------------------|----------|----------------------------------------------------|
// | imgMin_1.png imgMin_2.jpg imgMin_3.jpg | 27x22    | minimise: normal, hover, pressed (title band)      |
// | imgClose_1.png imgClose_2.jpg _3.jpg   | 27x22    | close: normal, hover (red), pressed                |
// | nav_bg.jpg                             | 900x600  | home screen background (imgTop)                    |
// | Img_Chapter_1.jpg / _2.jpg             | 125x125  | home tile 章节练习 at 59,272: normal, hover          |
// | Img_mnkc_1.jpg / _2.jpg                | 125x125  | home tile 模拟考场 at 256,272                        |
// | Img_shoucang_1.jpg / _2.jpg            | 125x125  | home tile 题目收藏 at 445,272                        |
// | Img_Error_Problem_1.jpg / _2.jpg       | 125x125  | home tile 错题复习 at 632,272                        |
// | sy_tksj_01.png / _02.png               | 57x58    | home Image6 at 555,528: 在线升级                     |
// | sy_rjfz_01.png / _02.png               | 56x58    | home Image8 at 709,528: 软件官网                     |
// | sy_zxsc_01.png / _02.png               | 57x58    | home Image9 at 784,528: 在线商城                     |
// | shengji.png                            | 56x58    | upgrade badge 升级 for Image8's place               |
// | tuichu_bg.jpg                          | 477x303  | exit dialog face (Image1)                          |
// | tuichu_qd_01.jpg / _02.jpg             | 126x41   | exit dialog 确 定 at 88,206: normal, hover           |
// | tuichu_qx_01.jpg / _02.jpg             | 126x41   | exit dialog 取 消 at 288,206: normal, hover          |
// | main_top.jpg                           | 1000x34  | study screen caption band (imgTop)                 |
// | main_tool.jpg                          | 1000x84  | study screen toolbar band (Image2)                 |
// | Img_HomePage_1/_2/_3.jpg               | 93x86    | toolbar 首页: normal, hover, pressed                 |
// | Img_main_Chapter_1/_2/_3.jpg           | 93x86    | toolbar 章节练习                                     |
// | Img_MoNiKaos_1/_2/_3.jpg               | 93x86    | toolbar 模拟考场                                     |
// | Img_main_MySC_1/_2/_3.jpg              | 93x86    | toolbar 我的收藏                                     |
// | Img_Err_Problem_1/_2/_3.jpg            | 93x86    | toolbar 错题复习                                     |
// | xxjd.png                               | 32x32    | icon of the 学习进度 boxes (transparent)              |
// | ks_mnks.png                            | 24x24    | exam room list icon 模拟考试 (transparent)            |
// | ks_sjks.png                            | 24x24    | exam room list icon 随机考试 (transparent)            |
// | suiji_info.jpg                         | 780x535  | random exam panel; corner 620,480 136x34 plain     |
// | problem_top.jpg                        | 1022x108 | practice viewer top band (labels at 201,15/220,51) |
// | problem_strip.png                      | 2x2      | practice viewer frame strips, exam blue            |
// | velmora_icon.png                       | 256x256  | the program's icon (every window; transparent)     |
// | login_bg.jpg                           | 785x577  | exam login; white boxes at 324,275 and 324,307     |
// | login_btn.jpg                          | 88x39    | 登 录 at 304,349                                    |
// | login_exit.jpg                         | 89x39    | 退 出 at 448,349                                    |
// | transfer_bg.jpg                        | 803x602  | transfer screen; 90..460 x 530..585 left free      |
// | ksxx_card.jpg                          | 297x137  | candidate card of the 考生信息 dialog                 |
// | czts_tips.jpg                          | 361x300  | the six tips of the 操作提示 dialog                   |
// | mnks_toolbar_icon.png                  | 16x16    | small stopwatch for the exam toolbar (optional)    |
#include "Kit.h"
#include "Pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImageWriter>

#include <QTextStream>


int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--icon")) {
        QImageWriter writer(args.at(2), "ico");
        if (!writer.write(art::programIcon(64))) {
            err << args.at(2) << ": " << writer.errorString() << "\n";
            return 1;
        }
        return 0;
    }
    if (args.size() == 3 && args.at(1) == QLatin1String("--hicolor")) {
        // The desktop's icon theme: <dir>/<N>x<N>/apps/velmora.png
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args.at(2)).arg(size);
            QImageWriter writer(folder + QStringLiteral("/velmora.png"), "png");
            if (!QDir().mkpath(folder) || !writer.write(art::programIcon(size))) {
                err << folder << ": " << writer.errorString() << "\n";
                return 1;
            }
        }
        return 0;
    }
    if (args.size() != 2) {
        err << "usage: velmora-artwork <outdir>\n";
        return 2;
    }
    const QDir out(args.at(1));
    if (!QDir().mkpath(out.absolutePath())) {
        err << "cannot create " << out.absolutePath() << "\n";
        return 1;
    }
    const QString family = QFontInfo(art::sans(14)).family();
    if (!family.contains(QLatin1String("CJK")))
        err << "warning: Noto Sans CJK SC not found (got " << family
            << "); Chinese texts will not draw (install fonts-noto-cjk)\n";

    // Every picture at its size, and twice that as name@2x for screens the
    // desktop scales (Qt picks those by their name).
    int failures = 0;
    for (const int scale : {1, 2}) {
        art::setScale(scale);
        for (const art::Picture &pic : art::allPictures()) {
            QImage img = pic.draw();
            if (img.size() != pic.size * scale) {
                err << pic.name << ": drawn " << img.width() << "x" << img.height() << ", expected "
                    << pic.size.width() * scale << "x" << pic.size.height() * scale << "\n";
                ++failures;
                continue;
            }
            QString name = pic.name;
            if (scale > 1)
                name.insert(name.lastIndexOf(QLatin1Char('.')), QStringLiteral("@%1x").arg(scale));
            const QString path = out.filePath(name);
            const bool jpeg = pic.name.endsWith(QLatin1String(".jpg"));
            QImageWriter writer(path, jpeg ? "jpeg" : "png");
            if (jpeg) {
                writer.setQuality(94);
                img = img.convertToFormat(QImage::Format_RGB32);
            }
            if (!writer.write(img)) {
                err << path << ": " << writer.errorString() << "\n";
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
