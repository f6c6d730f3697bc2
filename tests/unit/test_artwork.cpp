// The picture tool must write every file the screens load, in the format its
// ending promises, at the size the screens lay it out and at twice that
// (name@2x) for scaled screens, identically on every run; a hover picture
// must be visibly lighter than its resting one and a pressed picture visibly
// darker.
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

// The tool's path is fixed when the test is built; initTestCase checks that the file exists before
// anything runs it.
const QString kTool = QStringLiteral(VELMORA_BUILD_DIR "/tools/artwork/velmora-artwork");

// Mean grey level, the measure of "lighter" and "darker".
double meanGrey(const QImage &img)
{
    // After conversion every pixel is one 32-bit QRgb, whatever the file held (decoded JPEG, PNG
    // with or without alpha), so the scan lines below can be read as QRgb arrays; qGray ignores
    // the alpha byte.
    const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            sum += qGray(line[x]);
    }
    // Divides the sum by the pixel count: a 2×2 image with greys 0, 0, 255 and 255 gives 510 / 4 =
    // 127.5.
    return sum / (double(rgb.width()) * rgb.height());
}

// Returns an empty string on success and a readable message otherwise, so callers can hand the
// result straight to QVERIFY2.
QString runTool(const QString &outDir)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the tool draw with Qt on a machine with no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    tool.setProcessEnvironment(env);
    tool.start(kTool, {outDir});
    // Gives the tool two minutes; a timeout is reported with QProcess's own error text.
    if (!tool.waitForFinished(120000))
        return QStringLiteral("did not finish: ") + tool.errorString();
    // A crash and a non-zero exit code both count as failure, and the tool's standard error
    // becomes the message.
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromLocal8Bit(tool.readAllStandardError());
    return {};
}

// How a row's picture must compare with its control's resting picture in mean grey; Resting rows
// get no brightness check.
enum Relation { Resting, Lighter, Darker };

}  // namespace

// Lets Relation be a QTest data column; the macro has to stand outside every namespace, hence its
// place after the anonymous one closes.
Q_DECLARE_METATYPE(Relation)

class TestArtwork : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void picture_data();
    void picture();
    void loginBoxesHaveNoBorder();

private:
    // Holds both runs' output and is removed with the test object.
    QTemporaryDir m_dir;
    // The two output folders: picture() reads the first and compares each file byte for byte with
    // the second.
    QString m_first;
    QString m_second;
};

// Runs the tool twice, into different folders, before any row of picture() runs.
void TestArtwork::initTestCase()
{
    QVERIFY2(QFile::exists(kTool), qPrintable(kTool));
    QVERIFY(m_dir.isValid());
    // The tool creates its output folder, nested ones included.
    m_first = m_dir.filePath(QStringLiteral("first/images"));
    m_second = m_dir.filePath(QStringLiteral("second/images"));
    const QString first = runTool(m_first);
    QVERIFY2(first.isEmpty(), qPrintable(first));
    const QString second = runTool(m_second);
    QVERIFY2(second.isEmpty(), qPrintable(second));
}

// One row per file the tool must write, with the size the screens lay it out at; the @2x size is
// derived in picture().
void TestArtwork::picture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("resting");   // the normal picture of the same control
    QTest::addColumn<Relation>("relation");

    // Without a resting picture and relation, a row checks format, size, the @2x file and
    // repeatability only.
    auto row = [](const QString &name, QSize size, const QString &resting = {},
                  Relation rel = Resting) {
        QTest::newRow(qPrintable(name)) << name << size << resting << rel;
    };
    // A control with normal, hover and optionally pressed pictures.
    auto states = [&](const QString &normal, const QString &hover, const QString &pressed,
                      QSize size) {
        // The normal picture is the reference; hover must be lighter, pressed darker. For imgMin
        // this gives imgMin_1.png, imgMin_2.jpg (Lighter) and imgMin_3.jpg (Darker).
        row(normal, size);
        row(hover, size, normal, Lighter);
        if (!pressed.isEmpty())
            row(pressed, size, normal, Darker);
    };

    // Here the resting picture is a PNG and the other states JPEGs; each file's format is checked
    // against its own ending.
    for (const char *b : {"imgMin", "imgClose"}) {
        const QString n = QString::fromLatin1(b);
        states(n + "_1.png", n + "_2.jpg", n + "_3.jpg", {27, 22});
    }
    for (const char *t : {"Img_Chapter", "Img_mnkc", "Img_shoucang", "Img_Error_Problem"}) {
        const QString n = QString::fromLatin1(t);
        states(n + "_1.jpg", n + "_2.jpg", {}, {125, 125});
    }
    states(QStringLiteral("sy_tksj_01.png"), QStringLiteral("sy_tksj_02.png"), {}, {57, 58});
    states(QStringLiteral("sy_rjfz_01.png"), QStringLiteral("sy_rjfz_02.png"), {}, {56, 58});
    states(QStringLiteral("sy_zxsc_01.png"), QStringLiteral("sy_zxsc_02.png"), {}, {57, 58});
    row(QStringLiteral("shengji.png"), {56, 58});
    states(QStringLiteral("tuichu_qd_01.jpg"), QStringLiteral("tuichu_qd_02.jpg"), {}, {126, 41});
    states(QStringLiteral("tuichu_qx_01.jpg"), QStringLiteral("tuichu_qx_02.jpg"), {}, {126, 41});
    for (const char *t : {"Img_HomePage", "Img_main_Chapter", "Img_MoNiKaos", "Img_main_MySC",
                          "Img_Err_Problem"}) {
        const QString n = QString::fromLatin1(t);
        states(n + "_1.jpg", n + "_2.jpg", n + "_3.jpg", {93, 86});
    }
    row(QStringLiteral("nav_bg.jpg"), {900, 600});
    row(QStringLiteral("tuichu_bg.jpg"), {477, 303});
    row(QStringLiteral("main_top.jpg"), {1000, 34});
    row(QStringLiteral("main_tool.jpg"), {1000, 84});
    row(QStringLiteral("xxjd.png"), {32, 32});
    row(QStringLiteral("ks_mnks.png"), {24, 24});
    row(QStringLiteral("ks_sjks.png"), {24, 24});
    row(QStringLiteral("suiji_info.jpg"), {780, 535});
    row(QStringLiteral("problem_top.jpg"), {1022, 108});
    row(QStringLiteral("problem_strip.png"), {2, 2});
    row(QStringLiteral("login_bg.jpg"), {785, 577});
    row(QStringLiteral("login_btn.jpg"), {88, 39});
    row(QStringLiteral("login_exit.jpg"), {89, 39});
    row(QStringLiteral("transfer_bg.jpg"), {803, 602});
    row(QStringLiteral("ksxx_card.jpg"), {297, 137});
    row(QStringLiteral("czts_tips.jpg"), {361, 300});
    row(QStringLiteral("mnks_toolbar_icon.png"), {16, 16});
    row(QStringLiteral("velmora_icon.png"), {256, 256});
}

void TestArtwork::picture()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QString, resting);
    QFETCH(Relation, relation);

    // Files of the first run are checked; the second run serves only for comparison.
    const QString path = m_first + "/" + name;
    QImageReader reader(path);
    // Makes the format come from the file's bytes, not its name, so a PNG saved under a .jpg
    // ending fails the comparison below.
    reader.setDecideFormatFromContent(true);
    // Qt names the JPEG format "jpeg"; every ending other than .jpg in the table is .png.
    const QByteArray expected = name.endsWith(QLatin1String(".jpg")) ? "jpeg" : "png";
    QCOMPARE(reader.format(), expected);
    const QImage img = reader.read();
    QVERIFY2(!img.isNull(), qPrintable(path + ": " + reader.errorString()));
    QCOMPARE(img.size(), size);

    QFile a(path);
    QFile b(m_second + "/" + name);
    QVERIFY(a.open(QIODevice::ReadOnly));
    QVERIFY(b.open(QIODevice::ReadOnly));
    // The same tool run twice must produce identical bytes.
    QVERIFY2(a.readAll() == b.readAll(), "differs between two runs");

    // The same picture at twice the size for scaled screens, name@2x: the
    // same drawing (its reduction looks like the small one), not a blank.
    const QString sharpName = QString(name).insert(name.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
    QImageReader sharpReader(m_first + "/" + sharpName);
    sharpReader.setDecideFormatFromContent(true);
    QCOMPARE(sharpReader.format(), expected);
    const QImage sharp = sharpReader.read();
    QVERIFY2(!sharp.isNull(), qPrintable(sharpName + ": " + sharpReader.errorString()));
    QCOMPARE(sharp.size(), size * 2);
    // Shrinking the 2× picture to the 1× size must give nearly the same mean grey (within 3 levels
    // of 255); a blank or different drawing would differ by far more.
    const QImage reduced = sharp.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QVERIFY2(qAbs(meanGrey(reduced) - meanGrey(img)) < 3.0,
             qPrintable(QStringLiteral("%1 grey %2 against %3").arg(sharpName).arg(meanGrey(reduced)).arg(meanGrey(img))));
    QFile sharpA(m_first + "/" + sharpName);
    QFile sharpB(m_second + "/" + sharpName);
    QVERIFY(sharpA.open(QIODevice::ReadOnly));
    QVERIFY(sharpB.open(QIODevice::ReadOnly));
    QVERIFY2(sharpA.readAll() == sharpB.readAll(), "@2x differs between two runs");

    // Resting rows stop here.
    if (relation != Resting) {
        const double grey = meanGrey(img);
        const double restingGrey = meanGrey(QImage(m_first + "/" + resting));
        // Positive means the picture moved the required way: a hover at 140 over a rest at 134
        // gives 6 and passes, at 136 it gives 2 and fails.
        const double change = relation == Lighter ? grey - restingGrey : restingGrey - grey;
        // At least 4 grey levels is taken as a visible change.
        QVERIFY2(change >= 4.0,
                 qPrintable(QStringLiteral("%1 grey %2 against %3 at rest")
                                .arg(name).arg(grey).arg(restingGrey)));
    }
}

// The login's entry fields have no border: the white boxes under them are
// set off by the card's tint alone, with no line drawn round them.
void TestArtwork::loginBoxesHaveNoBorder()
{
    // The 1× login background, in a format whose pixel() values qGray can read directly.
    const QImage img = QImage(m_first + QStringLiteral("/login_bg.jpg")).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!img.isNull());
    // The two entry boxes in the login background's own pixel coordinates.
    for (const QRect box : {QRect(324, 275, 213, 21), QRect(324, 307, 212, 23)}) {
        // Inside: white. Just outside, all round: the tint, no darker line.
        QVERIFY(qGray(img.pixel(box.center())) >= 250);
        int darkest = 255;
        for (int ring = 1; ring <= 3; ++ring) {
            // Each ring grows the rectangle by one more pixel; the loops read only its four edges
            // and keep the lowest grey across all three rings.
            const QRect r = box.adjusted(-ring, -ring, ring - 1, ring - 1);
            for (int x = r.left(); x <= r.right(); ++x)
                darkest = std::min({darkest, qGray(img.pixel(x, r.top())), qGray(img.pixel(x, r.bottom()))});
            for (int y = r.top(); y <= r.bottom(); ++y)
                darkest = std::min({darkest, qGray(img.pixel(r.left(), y)), qGray(img.pixel(r.right(), y))});
        }
        // Anything darker than 215 on those edges is taken as a drawn line.
        QVERIFY2(darkest >= 215, qPrintable(QStringLiteral("a line round the box at %1,%2: grey %3")
                                                .arg(box.x()).arg(box.y()).arg(darkest)));
        // Yet the box stands out from what is round it.
        QVERIFY(qGray(img.pixel(box.left() - 3, box.center().y())) < 250);
    }
}

// The test needs no display or windows: images are decoded with QImage and the tool runs on its
// own offscreen platform.
QTEST_GUILESS_MAIN(TestArtwork)
#include "test_artwork.moc"
