// The floor for start-up time and memory: a Qt Widgets program that shows
// one 900 x 600 frameless window and nothing else. bench_startup runs it
// beside the real program. With --dressed <picture> the window also carries
// the home screen's background picture, its title and its four tile captions
// in the same fonts, to tell what the first picture and the fonts the home
// screen loads cost on their own. With --line it shows one line of Chinese
// text in the question program's type (宋体 12px): the baseline of a question
// program's start, which loads the same font.
#include "app/FirstPaint.h"

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.resize(900, 600);
    const QStringList args = QApplication::arguments();
    if (const qsizetype at = args.indexOf(QStringLiteral("--dressed")); at > 0 && at + 1 < args.size()) {
        auto *picture = new QLabel(&window);
        picture->setPixmap(QPixmap(args.at(at + 1)));
        picture->setGeometry(0, 0, 900, 600);
        auto *title = new QLabel(QStringLiteral("Excel 2003中文电子表格"), &window);
        title->setStyleSheet(QStringLiteral("color: white; font-family: 微软雅黑; font-size: 27px;"));
        title->setGeometry(590, 103, 310, 40);
        const struct {
            const char *text;
            int x, y;
        } tiles[] = {{"章节练习", 72, 422}, {"模拟考场", 265, 425}, {"题目收藏", 460, 420}, {"错题复习", 651, 420}};
        for (const auto &tile : tiles) {
            auto *caption = new QLabel(QString::fromUtf8(tile.text), &window);
            caption->setStyleSheet(QStringLiteral("font-family: Tahoma; font-size: 24px;"));
            caption->setGeometry(tile.x, tile.y, 120, 32);
        }
    }
    if (args.contains(QStringLiteral("--line"))) {
        auto *line = new QLabel(QStringLiteral("题目：在工作表Sheet1的A1单元格中输入“学生成绩表”。"), &window);
        line->setStyleSheet(QStringLiteral("font-family: 宋体; font-size: 12px;"));
        line->setGeometry(8, 8, 884, 20);
    }
    velmora::reportFirstPaint(&window);
    window.show();
    return app.exec();
}
