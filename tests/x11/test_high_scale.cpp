// Pictures on a screen the desktop scales by 2: every picture of the home
// screen is drawn from its name@2x file, pixel for pixel, so nothing is
// blurred by stretching. The screen itself is read back from the X server.
#include "XInput.h"

#include "app/FormSet.h"
#include "app/logic/ProgramFolder.h"
#include "home/TFrm_Navigation.h"
#include "ui/MessageBox.h"
#include "ui/PictureButton.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

using velmora::ui::MessageBox;
namespace xinput = velmora::test::xinput;

namespace {
// Mean difference of the grey levels of two pictures of one size.
double meanDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column)
            sum += std::abs(qGray(x.pixel(column, row)) - qGray(y.pixel(column, row)));
    }
    return sum / (double(x.width()) * x.height());
}

QImage imageFile(const QString &name)
{
    return QImage(QStringLiteral(VELMORA_STAGE_DIR "/images/") + name);
}
} // namespace

class TestHighScale : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void picturesAreDrawnForTheScreen_data();
    void picturesAreDrawnForTheScreen();
    void theScreenShowsThemSharp();

private:
    QTemporaryDir m_dir;
};

void TestHighScale::initTestCase()
{
    QVERIFY2(xinput::available(), "needs an X display with XTest (run under xvfb-run)");
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    const QString folder = m_dir.path() + QLatin1Char('/');
    QVERIFY(QFile::link(QStringLiteral(VELMORA_STAGE_DIR "/images"), folder + "images"));
    velmora::setProgramFolder(folder);
    MessageBox::setRecording(true);
    velmora::createHomeScreen();
    // The top-left part of the home screen is on this screen of 640x512
    // layout pixels; its window is not placed by the program here.
    Frm_Navigation->move(0, 0);
    Frm_Navigation->show();
    QVERIFY(QTest::qWaitForWindowExposed(Frm_Navigation));
    xinput::moveTo(QPoint(1279, 1023));
}

void TestHighScale::cleanupTestCase()
{
    velmora::destroyFormSet();
    QCOMPARE(MessageBox::takeRecorded(), QStringList());
    MessageBox::setRecording(false);
    velmora::setProgramFolder(QString());
}

void TestHighScale::picturesAreDrawnForTheScreen_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("file");
    QTest::newRow("close button") << "imgClose" << "imgClose_1@2x.png";
    QTest::newRow("minimise button") << "imgMin" << "imgMin_1@2x.png";
    QTest::newRow("章节练习 tile") << "Img_Chapter" << "Img_Chapter_1@2x.jpg";
    QTest::newRow("background") << "imgTop" << "nav_bg@2x.jpg";
}

void TestHighScale::picturesAreDrawnForTheScreen()
{
    QFETCH(QString, control);
    QFETCH(QString, file);
    auto *label = Frm_Navigation->findChild<QLabel *>(control);
    QVERIFY(label);
    const QPixmap shown = label->pixmap();
    QVERIFY(!shown.isNull());
    QCOMPARE(shown.devicePixelRatio(), 2.0);
    const QImage drawn = imageFile(file);
    QVERIFY2(!drawn.isNull(), qPrintable(file));
    QCOMPARE(shown.size(), drawn.size());
    QCOMPARE(shown.deviceIndependentSize().toSize(), label->size());
    QVERIFY(meanDifference(shown.toImage(), drawn) < 0.5);
}

// What the X server shows where the 章节练习 tile is: its @2x picture, not
// its small one stretched.
void TestHighScale::theScreenShowsThemSharp()
{
    QWidget *tile = Frm_Navigation->findChild<QWidget *>(QStringLiteral("Img_Chapter"));
    const QPoint at = tile->mapToGlobal(QPoint(0, 0));
    const QImage sharp = imageFile(QStringLiteral("Img_Chapter_1@2x.jpg"));
    const QImage stretched = imageFile(QStringLiteral("Img_Chapter_1.jpg"))
                                 .scaled(sharp.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage seen;
    QTRY_VERIFY([&] {
        seen = QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), tile->width(), tile->height()).toImage();
        return seen.size() == sharp.size() && meanDifference(seen, sharp) < 1.0;
    }());
    // And that is told apart from the small picture stretched.
    QVERIFY(meanDifference(seen, stretched) > meanDifference(seen, sharp) + 0.5);
    xinput::shot(QStringLiteral("high-scale-home"));
}

// The desktop's scale is read when the application object is made.
int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestHighScale test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_high_scale.moc"
