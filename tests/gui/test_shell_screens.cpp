// The application shell in one process: the form set after start-up, the exit
// confirmation, picture buttons and the way between home and study screen.
#include "FixtureBank.h"
#include "Controls.h"
#include "TestPictures.h"
#include "app/FirstPaint.h"
#include "app/FormSet.h"
#include "app/Translations.h"
#include "data/TDm_Sqlite.h"
#include "home/TFrm_Navigation.h"
#include "study/TFrm_Main.h"
#include "ui/MessageBox.h"
#include "ui/logic/Placement.h"
#include "ui/PictureButton.h"
#include "ui/Ttcrj.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>

using velmora::ui::MessageBox;

namespace {
// Every picture the tests look at, each in a colour of its own.
const QStringList kPictures = {
    QStringLiteral("Img_Chapter_1.jpg"),       QStringLiteral("Img_Chapter_2.jpg"),
    QStringLiteral("Img_mnkc_1.jpg"),          QStringLiteral("Img_mnkc_2.jpg"),
    QStringLiteral("Img_shoucang_1.jpg"),      QStringLiteral("Img_shoucang_2.jpg"),
    QStringLiteral("Img_Error_Problem_1.jpg"), QStringLiteral("Img_Error_Problem_2.jpg"),
    QStringLiteral("imgMin_1.png"),            QStringLiteral("imgMin_2.jpg"),
    QStringLiteral("imgMin_3.jpg"),            QStringLiteral("imgClose_1.png"),
    QStringLiteral("imgClose_2.jpg"),          QStringLiteral("imgClose_3.jpg"),
    QStringLiteral("sy_tksj_01.png"),          QStringLiteral("sy_tksj_02.png"),
    QStringLiteral("sy_zxsc_01.png"),          QStringLiteral("sy_zxsc_02.png"),
    QStringLiteral("Img_HomePage_1.jpg"),      QStringLiteral("Img_HomePage_2.jpg"),
    QStringLiteral("Img_HomePage_3.jpg"),      QStringLiteral("tuichu_qd_01.jpg"),
    QStringLiteral("tuichu_qd_02.jpg"),        QStringLiteral("tuichu_qx_01.jpg"),
    QStringLiteral("tuichu_qx_02.jpg"),
};

// Hue is spread by index over the list and value alternates with parity. For example, with 25
// pictures, Img_Chapter_1.jpg (index 0) gets hue 0 at value 150 and Img_Chapter_2.jpg (index 1)
// gets hue 1*359/25 = 14 at value 255. Neighbouring names, whose hues lie close, still differ
// clearly in brightness.
QColor colourOf(const QString &picture)
{
    // indexOf returns a qsizetype; the cast keeps the hue arithmetic in int.
    const int index = int(kPictures.indexOf(picture));
    return QColor::fromHsv(index * 359 / int(kPictures.size()), 255, index % 2 ? 255 : 150);
}

// Runs `onDialog` on the modal dialog once it is up, inside its own event
// loop; gives up (and fails) when none comes within five seconds.
void whenModal(std::function<void(QDialog *)> onDialog)
{
    // The timer is parented to the application rather than to the caller, so it lives on after
    // whenModal returns. A zero interval makes it fire on every pass of whichever event loop is
    // running, including the dialog's own exec loop that starts inside the click that opens it.
    auto *poll = new QTimer(qApp);
    const QDeadlineTimer deadline(5000);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, deadline, onDialog] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Keep polling quietly until a modal widget is up or the five seconds are spent; only then
        // does the callback go on.
        if (!dialog && !deadline.hasExpired())
            return;
        // Stopping and deleting the timer here makes the callback run at most once, even though
        // the modal loop keeps spinning.
        poll->stop();
        poll->deleteLater();
        // On failure QVERIFY2 returns from the lambda only, marking the test failed and skipping
        // onDialog; the caller's click then waits on a dialog nobody closes.
        QVERIFY2(dialog, "no modal dialog came up");
        onDialog(dialog);
    });
    poll->start(0);
}

// Hover and press are made by sending events straight to the widget, so no real cursor position is
// needed. A step word other than the three known ones does nothing.
void send(QWidget *widget, const QString &step)
{
    if (step == QLatin1String("enter")) {
        // The enter point lies just inside the widget's top-left corner; the global position is
        // mapped from the same local point.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
        QCoreApplication::sendEvent(widget, &enter);
    } else if (step == QLatin1String("leave")) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(widget, &leave);
    } else if (step == QLatin1String("press")) {
        // Only a press is sent, never a release, so no click follows; pictureButtons relies on
        // this when it checks that nothing was opened or minimised.
        QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(3, 3));
    }
}
} // namespace

// Each slot runs between init and cleanup, so every test starts from a fresh fixture folder and a
// freshly built form set.
class TestShellScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void afterStartOnlyTheHomeScreenShows();
    void theRestIsBuiltAfterTheHomeScreenPaints();
    void startWithoutBank();
    void exitConfirmationPlacement_data();
    void exitConfirmationPlacement();
    void cancelKeepsEverything();
    void pictureButtons_data();
    void pictureButtons();
    void missingPictureIsReportedAndKept();
    void moduleTileOpensTheStudyScreen_data();
    void moduleTileOpensTheStudyScreen();
    void closingTheStudyScreenBringsHomeBack();
    void qtTextsInTheCandidatesLanguage_data();
    void qtTextsInTheCandidatesLanguage();

private:
    void startShell();
    // The leading :: in the body reaches the free control function, which this member of the same
    // name would otherwise hide; the default type suits the many picture buttons looked up here.
    template <class T = PictureButton>
    T *control(QWidget *window, const char *name)
    {
        return ::control<T>(window, name);
    }

    // Replaced in init and released in cleanup, so no bank or picture outlives its test.
    std::unique_ptr<FixtureFolder> m_folder;
    // Folder the pictures of kPictures are written to, each in its colourOf colour; tests remove
    // or overwrite files here to provoke errors.
    QString m_images;
};

void TestShellScreens::initTestCase()
{
    // Recording stays on for the whole run; each test reads the messages shown since the last read
    // with takeRecorded and compares them as a list.
    MessageBox::setRecording(true);
}

void TestShellScreens::init()
{
    // Throws away anything a previous test left recorded, so each test's comparisons see only its
    // own messages.
    MessageBox::takeRecorded();
    m_folder = std::make_unique<FixtureFolder>();
    m_folder->activate();
    m_images = testpictures::ownImagesFolder(*m_folder);
    // Every picture gets a colour of its own, so testpictures::shows can tell from a button's
    // pixels which file it displays.
    for (const QString &picture : kPictures)
        testpictures::write(m_images, picture, colourOf(picture));
    // One chapter and one question whose jc is filled; moduleTileOpensTheStudyScreen expects
    // opening the study screen to empty that field again.
    m_folder->addChapter(QStringLiteral("工作簿基础"));
    m_folder->addQuestion(QStringLiteral("1"), QStringLiteral("新建工作簿"), QStringLiteral("工作簿基础"),
                          {{QStringLiteral("jc"), QStringLiteral("4194311")}});
}

void TestShellScreens::cleanup()
{
    // The forms go before the fixture folder is released. The check after it fails the test if a
    // modal dialog was left open.
    velmora::destroyFormSet();
    m_folder.reset();
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TestShellScreens::startShell()
{
    // Builds the whole form set at once, unlike theRestIsBuiltAfterTheHomeScreenPaints, then waits
    // until the home screen is really exposed, so geometry and pictures are final.
    velmora::createFormSet();
    velmora::showHomeScreen();
    QVERIFY(QTest::qWaitForWindowExposed(Frm_Navigation));
}

void TestShellScreens::afterStartOnlyTheHomeScreenShows()
{
    // Written before the set is created, since the windows are expected to carry this icon from
    // the start.
    testpictures::write(m_images, QStringLiteral("velmora_icon.png"), Qt::blue, {64, 64});
    startShell();
    // A clean start shows no message at all.
    QCOMPARE(MessageBox::takeRecorded(), QStringList());

    QList<QWidget *> visible;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            visible << window;
    }
    // Only the home screen may be visible among the top-level windows; the study screen, the data
    // module and the exit dialog exist hidden.
    QCOMPARE(visible, QList<QWidget *>{Frm_Navigation});
    // Every window carries the program's icon.
    for (QWidget *window : {static_cast<QWidget *>(Frm_Navigation), static_cast<QWidget *>(Frm_Main)})
        QVERIFY(!window->windowIcon().availableSizes().isEmpty());
    // The rest of the set exists, hidden.
    QVERIFY(Frm_Main && !Frm_Main->isVisible());
    // The shared connection is open right after start-up, with no screen having asked for data
    // yet.
    QVERIFY(Dm_Sqlite && Dm_Sqlite->UniConnection_Crv().isOpen());
    QVERIFY(tcrj && !tcrj->isVisible());
    // No module is chosen before a tile is clicked.
    QCOMPARE(Frm_Navigation->Main_Module, 0);

    QCOMPARE(Frm_Navigation->size(), QSize(900, 600));
    // Centred on the desktop, moved only as far as keeps it on a small one.
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    // Centring takes the desktop's centre minus the window's own centre. For example, on a
    // 1920x1040 desktop at the origin, (959,519) - (449,299) gives (510,220) for the 900x600
    // window. placeWithin then decides how far that moves on a smaller desktop.
    const QRect centred(desktop.center() - Frm_Navigation->rect().center(), Frm_Navigation->size());
    QCOMPARE(Frm_Navigation->pos(), velmora::ui::placeWithin(centred, desktop));
    QCOMPARE(Frm_Navigation->windowTitle(), QStringLiteral("Corvana"));

    // Every picture button rests on its normal picture before any hover.
    QVERIFY(testpictures::shows(control(Frm_Navigation, "Img_Chapter"), colourOf(QStringLiteral("Img_Chapter_1.jpg"))));
    QVERIFY(testpictures::shows(control(Frm_Navigation, "imgClose"), colourOf(QStringLiteral("imgClose_1.png"))));
    QVERIFY(testpictures::shows(control(Frm_Navigation, "Image6"), colourOf(QStringLiteral("sy_tksj_01.png"))));
}

void TestShellScreens::theRestIsBuiltAfterTheHomeScreenPaints()
{
    // Only the home screen is built here; the rest is hooked to its first paint through
    // afterFirstPaint.
    velmora::createHomeScreen();
    velmora::afterFirstPaint(Frm_Navigation, &velmora::completeFormSet);
    velmora::showHomeScreen();
    // Before the home screen has painted, neither the study screen nor the data module exists.
    QVERIFY(!Frm_Main && !Dm_Sqlite);
    QVERIFY(QTest::qWaitForWindowExposed(Frm_Navigation));
    // QTRY_VERIFY spins the event loop, letting the first paint happen and the deferred
    // completeFormSet run.
    QTRY_VERIFY(Frm_Main && Dm_Sqlite && tcrj);
    QVERIFY(!Frm_Main->isVisible());
    QCOMPARE(MessageBox::takeRecorded(), QStringList());
    // The study screen is the same one from now on.
    TFrm_Main *study = Frm_Main;
    // A second completeFormSet keeps the existing study screen rather than building a new one.
    velmora::completeFormSet();
    QCOMPARE(Frm_Main, study);
    velmora::destroyFormSet();

    // A module chosen before the rest is there builds it first.
    velmora::createHomeScreen();
    velmora::showHomeScreen();
    QVERIFY(QTest::qWaitForWindowExposed(Frm_Navigation));
    QVERIFY(!Frm_Main);
    // The click builds the missing set on the spot, shows the study screen with module 1 and hides
    // the home screen, all without a message.
    QTest::mouseClick(control(Frm_Navigation, "Img_Chapter"), Qt::LeftButton);
    QVERIFY(Frm_Main && Frm_Main->isVisible());
    QCOMPARE(Frm_Navigation->Main_Module, 1);
    QVERIFY(!Frm_Navigation->isVisible());
    QCOMPARE(MessageBox::takeRecorded(), QStringList());
}

void TestShellScreens::startWithoutBank()
{
    // The fixture's own handle is closed first; then the database and its WAL and shared-memory
    // files are removed, so nothing of the bank remains.
    m_folder->bank().close();
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(m_folder->bankPath() + suffix);

    startShell();
    // Once for the study screen's connection, once for the shared one; each
    // names the file.
    const QStringList errors = MessageBox::takeRecorded();
    // Exactly two messages, one per connection. Each is checked below to name the bank's path in
    // native separators.
    QCOMPARE(errors.size(), 2);
    for (const QString &error : errors)
        QVERIFY2(error.contains(QDir::toNativeSeparators(m_folder->bankPath())), qPrintable(error));
    QVERIFY(Frm_Navigation->isVisible());
    // Failing to open does not create an empty bank in its place.
    QVERIFY(!QFile::exists(m_folder->bankPath()));

    // A later database action reports the same and the screens carry on.
    QTest::mouseClick(control(Frm_Navigation, "Img_Chapter"), Qt::LeftButton);
    const QStringList later = MessageBox::takeRecorded();
    // The tile's database action adds exactly one message, and the study screen still opens.
    QCOMPARE(later.size(), 1);
    QVERIFY(later.first().contains(QDir::toNativeSeparators(m_folder->bankPath())));
    QVERIFY(Frm_Main->isVisible());
    // The study screen's home button works without a bank, and the file is still not created.
    QTest::mouseClick(control(Frm_Main, "Img_HomePage"), Qt::LeftButton);
    QVERIFY(Frm_Navigation->isVisible());
    QVERIFY(!QFile::exists(m_folder->bankPath()));
}

void TestShellScreens::exitConfirmationPlacement_data()
{
    // Where the home screen lies, relative to the desktop's corners.
    QTest::addColumn<QString>("where");
    // Each row's name states the home screen's placement; the test body acts on the where value.
    QTest::newRow("centred, shown") << "centre";
    QTest::newRow("hidden behind the study screen") << "hidden";
    QTest::newRow("beyond the top left") << "topleft";
    QTest::newRow("beyond the bottom right") << "bottomright";
}

void TestShellScreens::exitConfirmationPlacement()
{
    QFETCH(QString, where);
    startShell();
    // The virtual geometry is used, so corners are judged against the whole desktop and not one
    // screen's free area.
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();

    QWidget *from = Frm_Navigation;
    if (where == QLatin1String("hidden")) {
        // The home screen is moved first and then hidden behind the study screen, which is placed
        // elsewhere. The dialog is still expected centred on the hidden home screen, not on the
        // study screen whose close button opened it.
        Frm_Navigation->move(desktop.left() + 40, desktop.top() + 30);
        QTest::mouseClick(control(Frm_Navigation, "Img_mnkc"), Qt::LeftButton);
        QVERIFY(!Frm_Navigation->isVisible());
        Frm_Main->move(desktop.left() + 200, desktop.top() + 100); // somewhere else
        from = Frm_Main;
    } else if (where == QLatin1String("topleft")) {
        // The window lies mostly beyond the top-left corner; the dialog's top-left is then
        // expected exactly at the desktop's top-left.
        Frm_Navigation->move(desktop.left() - 700, desktop.top() - 500);
    } else if (where == QLatin1String("bottomright")) {
        // Only about 100 by 50 pixels of the home screen remain on the desktop; the dialog must
        // still lie wholly inside it.
        Frm_Navigation->move(desktop.right() - 100, desktop.bottom() - 50);
    }
    // Taken after the moves, so it is the geometry the dialog centres on.
    const QRect home = Frm_Navigation->geometry();

    QRect placed;
    QString title;
    // Set up before the click, because the click does not return until the dialog's modal loop
    // ends. The callback records the dialog, cancels through Image3 and rejects as a fallback, so
    // a cancel that fails cannot hang the test.
    whenModal([&](QDialog *dialog) {
        placed = dialog->geometry();
        title = dialog->windowTitle();
        control(dialog, "Image3")->setFocus();
        QTest::mouseClick(control(dialog, "Image3"), Qt::LeftButton);
        if (dialog->isVisible())
            dialog->reject();
    });
    // Returns only once the dialog has closed, so placed and title are filled in by then.
    QTest::mouseClick(control(from, "imgClose"), Qt::LeftButton);

    // The dialog keeps this fixed size in every placement.
    QCOMPARE(placed.size(), QSize(477, 303));
    QCOMPARE(title, QStringLiteral("Corvana"));
    if (where == QLatin1String("centre") || where == QLatin1String("hidden")) {
        // A one-pixel tolerance allows for rounding when an even and an odd size are centred on
        // each other.
        QVERIFY(qAbs(placed.center().x() - home.center().x()) <= 1);
        QVERIFY(qAbs(placed.center().y() - home.center().y()) <= 1);
    } else if (where == QLatin1String("topleft")) {
        QCOMPARE(placed.topLeft(), desktop.topLeft());
    } else {
        // Kept on the desktop on every side, its buttons reachable.
        QVERIFY(desktop.contains(placed));
    }
}

void TestShellScreens::cancelKeepsEverything()
{
    startShell();
    // A module value other than 0, to show that cancelling leaves it as it was.
    Frm_Navigation->Main_Module = 3;
    const QRect home = Frm_Navigation->geometry();

    // Escape is 取消, as the button is.
    bool closedOnEscape = false;
    // Escape alone has to close the dialog; the reject runs only if it did not.
    whenModal([&](QDialog *dialog) {
        QTest::keyClick(dialog, Qt::Key_Escape);
        closedOnEscape = !dialog->isVisible();
        if (dialog->isVisible())
            dialog->reject();
    });
    QTest::mouseClick(control(Frm_Navigation, "imgClose"), Qt::LeftButton);
    QVERIFY(closedOnEscape);
    QCOMPARE(Frm_Navigation->Main_Module, 3);

    // A guarded pointer, so the test can tell afterwards whether the dialog object was destroyed.
    QPointer<QDialog> first;
    bool closedOnCancel = false;
    whenModal([&](QDialog *dialog) {
        first = dialog;
        // The cancel button is hovered first, so a click in the hovered state is what must close
        // the dialog.
        send(control(dialog, "Image3"), QStringLiteral("enter"));
        QTest::mouseClick(control(dialog, "Image3"), Qt::LeftButton);
        closedOnCancel = !dialog->isVisible();
        if (dialog->isVisible())
            dialog->reject();
    });
    QTest::mouseClick(control(Frm_Navigation, "imgClose"), Qt::LeftButton);
    QVERIFY(closedOnCancel);

    QVERIFY(Frm_Navigation->isVisible());
    QCOMPARE(Frm_Navigation->geometry(), home);
    QCOMPARE(Frm_Navigation->Main_Module, 3);
    QVERIFY(!Frm_Main->isVisible());
    // Runs pending deleteLater requests now; if the dialog was scheduled for deletion, the guarded
    // pointer becomes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull()); // nothing of it is left behind

    // The close button again: a fresh dialog, at rest, behaving the same.
    bool freshAtRest = false;
    whenModal([&](QDialog *dialog) {
        // A new dialog shows cancel's normal picture, not the hover picture the previous one ended
        // on.
        freshAtRest = testpictures::shows(control(dialog, "Image3"), colourOf(QStringLiteral("tuichu_qx_01.jpg")));
        QTest::mouseClick(control(dialog, "Image3"), Qt::LeftButton);
        if (dialog->isVisible())
            dialog->reject();
    });
    QTest::mouseClick(control(Frm_Navigation, "imgClose"), Qt::LeftButton);
    QVERIFY(freshAtRest);
    QVERIFY(Frm_Navigation->isVisible());
    QCOMPARE(MessageBox::takeRecorded(), QStringList());
}

void TestShellScreens::pictureButtons_data()
{
    // The window column is one of home, study or exit; the exit window is the Ttcrj dialog built
    // in the test.
    QTest::addColumn<QString>("window"); // home, study, exit
    QTest::addColumn<QByteArray>("name");
    // Space-separated words for send: enter, leave or press.
    QTest::addColumn<QString>("steps");
    // File name of the picture expected once all steps are sent.
    QTest::addColumn<QString>("shown");

    QTest::newRow("module tile, enter") << "home" << QByteArray("Img_Chapter") << "enter" << "Img_Chapter_2.jpg";
    QTest::newRow("module tile, enter and leave") << "home" << QByteArray("Img_Error_Problem") << "enter leave"
                                                  << "Img_Error_Problem_1.jpg";
    // Module tiles have no pressed picture, so a press leaves the hover picture on.
    QTest::newRow("module tile, press: no pressed picture") << "home" << QByteArray("Img_shoucang") << "enter press"
                                                           << "Img_shoucang_2.jpg";
    QTest::newRow("minimise, press") << "home" << QByteArray("imgMin") << "enter press" << "imgMin_3.jpg";
    // Leaving the button while the mouse is still down brings back the normal picture.
    QTest::newRow("minimise, pressed until left") << "home" << QByteArray("imgMin") << "enter press leave"
                                                  << "imgMin_1.png";
    QTest::newRow("close, enter") << "home" << QByteArray("imgClose") << "enter" << "imgClose_2.jpg";
    QTest::newRow("update button, enter") << "home" << QByteArray("Image6") << "enter" << "sy_tksj_02.png";
    QTest::newRow("shop link, enter and leave") << "home" << QByteArray("Image9") << "enter leave" << "sy_zxsc_01.png";
    QTest::newRow("study home button, press") << "study" << QByteArray("Img_HomePage") << "enter press"
                                              << "Img_HomePage_3.jpg";
    QTest::newRow("study close, enter") << "study" << QByteArray("imgClose") << "enter" << "imgClose_2.jpg";
    QTest::newRow("exit confirm, enter") << "exit" << QByteArray("Image2") << "enter" << "tuichu_qd_02.jpg";
    QTest::newRow("exit cancel, enter and leave") << "exit" << QByteArray("Image3") << "enter leave"
                                                  << "tuichu_qx_01.jpg";
}

void TestShellScreens::pictureButtons()
{
    QFETCH(QString, window);
    QFETCH(QByteArray, name);
    QFETCH(QString, steps);
    QFETCH(QString, shown);

    startShell();
    // Built directly as a child of the home screen and never executed, so its buttons can be
    // probed without a modal loop; it is destroyed when the test returns.
    Ttcrj dialog(Frm_Navigation); // its pictures, without its modal loop
    QWidget *host = window == QLatin1String("home") ? static_cast<QWidget *>(Frm_Navigation)
                    : window == QLatin1String("study") ? static_cast<QWidget *>(Frm_Main)
                                                       : static_cast<QWidget *>(&dialog);
    PictureButton *button = control(host, name.constData());
    // Steps are sent in order to the same button.
    for (const QString &step : steps.split(QLatin1Char(' ')))
        send(button, step);
    // On failure the message gives the colour actually found, which colourOf can match back to a
    // picture.
    QVERIFY2(testpictures::shows(button, colourOf(shown)), qPrintable(testpictures::shownColour(button).name()));
    // The file name the button reports has to agree with its pixels.
    QCOMPARE(button->currentPicture(), shown);
    QCOMPARE(MessageBox::takeRecorded(), QStringList());
    // Pressing is not a click: nothing opened, nothing minimised.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!Frm_Navigation->isMinimized());
}

void TestShellScreens::missingPictureIsReportedAndKept()
{
    startShell();
    // Both changes are made after start-up, so the errors arise only when these pictures are
    // needed on hover and press.
    QFile::remove(m_images + QStringLiteral("/Img_mnkc_2.jpg"));
    QFile file(m_images + QStringLiteral("/imgMin_3.jpg"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file exists but holds no picture data, so decoding fails rather than finding.
    file.write("not a picture");
    file.close();

    PictureButton *tile = control(Frm_Navigation, "Img_mnkc");
    send(tile, QStringLiteral("enter"));
    QStringList errors = MessageBox::takeRecorded();
    // Exactly one message, naming the file that could not be shown.
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(QStringLiteral("Img_mnkc_2.jpg")), qPrintable(errors.first()));
    // The tile keeps its normal picture and reports it as the current one.
    QVERIFY(testpictures::shows(tile, colourOf(QStringLiteral("Img_mnkc_1.jpg"))));
    QCOMPARE(tile->currentPicture(), QStringLiteral("Img_mnkc_1.jpg"));
    // Leaving after a failed hover adds no second message.
    send(tile, QStringLiteral("leave"));
    QCOMPARE(MessageBox::takeRecorded(), QStringList());

    PictureButton *minimise = control(Frm_Navigation, "imgMin");
    send(minimise, QStringLiteral("enter"));
    send(minimise, QStringLiteral("press"));
    errors = MessageBox::takeRecorded();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(QStringLiteral("imgMin_3.jpg")), qPrintable(errors.first()));
    // The failed press picture leaves the hover picture, imgMin_2.jpg, in place.
    QVERIFY(testpictures::shows(minimise, colourOf(QStringLiteral("imgMin_2.jpg"))));
}

void TestShellScreens::moduleTileOpensTheStudyScreen_data()
{
    QTest::addColumn<QByteArray>("tile");
    QTest::addColumn<int>("module");
    // The module number is what a click on this tile stores in Main_Module.
    QTest::newRow("chapters") << QByteArray("Img_Chapter") << 1;
    QTest::newRow("exam room") << QByteArray("Img_mnkc") << 2;
    QTest::newRow("favourites") << QByteArray("Img_shoucang") << 3;
    QTest::newRow("error book") << QByteArray("Img_Error_Problem") << 4;
}

void TestShellScreens::moduleTileOpensTheStudyScreen()
{
    QFETCH(QByteArray, tile);
    QFETCH(int, module);
    startShell();

    // Two rounds, so the second opens the study screen with the module already chosen and checks
    // it still opens afresh.
    for (int round = 0; round < 2; ++round) {
        // The second round finds Main_Module already holding the value.
        QCOMPARE(Frm_Navigation->Main_Module, round == 0 ? 0 : module);
        QVERIFY(Frm_Navigation->isVisible());
        // Every question's jc is filled again before each click, so each opening has something to
        // empty.
        m_folder->bank().run(QStringLiteral("UPDATE sbsti SET jc = ?"), {QStringLiteral("4194311")});

        QTest::mouseClick(control(Frm_Navigation, tile.constData()), Qt::LeftButton);
        QCOMPARE(Frm_Navigation->Main_Module, module);
        QVERIFY(!Frm_Navigation->isVisible());
        QVERIFY(Frm_Main->isVisible());
        // The study screen opened afresh: it dropped the handles left in the bank.
        QCOMPARE(m_folder->field(QStringLiteral("1"), QStringLiteral("jc")).toString(), QString());

        // Its home button brings the home screen back and keeps the module.
        QTest::mouseClick(control(Frm_Main, "Img_HomePage"), Qt::LeftButton);
        QVERIFY(Frm_Navigation->isVisible());
        QVERIFY(!Frm_Main->isVisible());
        QCOMPARE(Frm_Navigation->Main_Module, module);
    }
    QCOMPARE(MessageBox::takeRecorded(), QStringList());
}

void TestShellScreens::closingTheStudyScreenBringsHomeBack()
{
    startShell();
    QTest::mouseClick(control(Frm_Navigation, "Img_shoucang"), Qt::LeftButton);
    QVERIFY(!Frm_Navigation->isVisible());
    // As the window manager would close it (Alt+F4): never no window at all.
    QVERIFY(Frm_Main->close());
    QVERIFY(Frm_Navigation->isVisible());
    QCOMPARE(Frm_Navigation->Main_Module, 3);
}

void TestShellScreens::qtTextsInTheCandidatesLanguage_data()
{
    QTest::addColumn<QLocale>("system");
    QTest::addColumn<bool>("translated");
    // The C locale counts as Chinese, so a system without a locale still gets translated Qt texts.
    QTest::newRow("no locale: Chinese") << QLocale::c() << true;
    QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China) << true;
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << false;
}

// The texts of a line edit's context menu, as a candidate sees them.
void TestShellScreens::qtTextsInTheCandidatesLanguage()
{
    QFETCH(QLocale, system);
    QFETCH(bool, translated);
    // Returns the installed translator, or null when none was installed, as the English row
    // expects.
    QTranslator *translator = velmora::installQtTranslations(*qApp, system);
    // Both texts are taken while the translator is installed; the checks come after it is gone.
    const QString undo = QCoreApplication::translate("QLineEdit", "&Undo");
    const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
    if (translator) {
        // Removing and deleting it leaves the application untranslated for the next data row.
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    if (translated) {
        QVERIFY(translator);
        // Only a prefix and a substring are checked, so the exact accelerator form in the
        // translation does not matter.
        QVERIFY2(undo.startsWith(QStringLiteral("撤")), qPrintable(undo));
        QVERIFY2(paste.contains(QStringLiteral("粘贴")), qPrintable(paste));
    } else {
        QCOMPARE(undo, QStringLiteral("&Undo"));
        QCOMPARE(paste, QStringLiteral("&Paste"));
    }
}

// Creates the QApplication that the widget tests need before running the slots.
QTEST_MAIN(TestShellScreens)
#include "test_shell_screens.moc"
