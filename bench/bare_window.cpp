// The floor for start-up time and memory: a Qt Widgets program that shows
// one 900 x 600 frameless window and nothing else. bench_startup runs it
// beside the real program. With --dressed <picture> the window also carries
// the home screen's background picture and its title text, to tell what the
// first picture and the first Chinese text cost on their own.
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
    }
    velmora::reportFirstPaint(&window);
    window.show();
    return app.exec();
}
