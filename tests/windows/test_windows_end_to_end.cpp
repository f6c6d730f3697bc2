// Velmora on Windows (run under Wine here), the program folder's velmora.exe
// driven from outside with real mouse input (SendInput): it shows its home
// screen and keeps a second start out (the single-instance mutex); its
// version resource carries the project version; 章节练习 and 开始学习 open the
// practice viewer, which embeds the sample question program's window started
// through crv.exe (a child window of the viewer, checked through the Win32
// API) inside the viewer; what the screen shows there is the question's own
// drawing; after another program was active, the viewer active again gives
// the question the keyboard, and the task's formula typed there counts in the
// bank; 下一题 closes it and embeds the next question's. Where a control lies in its window is read from the
// same forms, made (never shown) here.
//
// Wine (8) draws no child window whose process is not that of its top-level
// window: the question's pixels are expected to be missing there (the README
// tells why), everything else is checked the same.
#include "app/FormSet.h"
#include "app/logic/ProgramFolder.h"
#include "data/Bank.h"
#include "data/PracticeData.h"
#include "home/TFrm_Navigation.h"
#include "platform/Platform.h"
#include "practice/TFrm_Problem.h"
#include "study/TFrm_Main.h"
#include "ui/MessageBox.h"

#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QScopeGuard>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <windows.h>
#undef MessageBox // ours, not the Win32 function

using velmora::ui::MessageBox;

namespace {
const QString kStage = QStringLiteral(VELMORA_STAGE_DIR);

bool copyFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(file, target))
            return false;
    }
    return true;
}

QString windowText(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return QString::fromWCharArray(text);
}

QPoint topLeftOf(HWND window)
{
    RECT box = {};
    GetWindowRect(window, &box);
    return QPoint(box.left, box.top);
}

// A visible top-level window of a process, by title (and size, when given).
HWND findWindowOf(DWORD pid, const wchar_t *title, QSize size = QSize())
{
    struct Search {
        DWORD pid;
        const wchar_t *title;
        QSize size;
        HWND found;
    } search{pid, title, size, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto *s = reinterpret_cast<Search *>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t text[256] = {};
            GetWindowTextW(window, text, 256);
            RECT box = {};
            GetWindowRect(window, &box);
            const QSize size(box.right - box.left, box.bottom - box.top);
            if (owner == s->pid && IsWindowVisible(window) && wcscmp(text, s->title) == 0
                && (!s->size.isValid() || size == s->size)) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A visible window of another process than `shell` inside `parent`: the
// embedded question.
HWND foreignChild(HWND parent, DWORD shell)
{
    struct Search {
        DWORD shell;
        HWND found;
    } search{shell, nullptr};
    EnumChildWindows(
        parent,
        [](HWND window, LPARAM data) -> BOOL {
            auto *s = reinterpret_cast<Search *>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner != s->shell && IsWindowVisible(window)) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool underWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

QRect screenRectOf(HWND window)
{
    RECT box = {};
    GetWindowRect(window, &box);
    return QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1));
}

// How many colours the screen shows in `area` (a few for an empty panel,
// many for the question's menus, toolbars, task text and sheet).
int coloursOnScreen(const QRect &area)
{
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                             .toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// The window the keyboard goes to, whichever program it belongs to.
HWND keyboardFocus()
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(0, &info) ? info.hwndFocus : nullptr;
}

void pressKey(WORD key, bool down)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof(INPUT));
}

// A key stroke as the keyboard gives it, with Shift or Ctrl held when asked.
void tap(WORD key, WORD modifier = 0)
{
    if (modifier)
        pressKey(modifier, true);
    pressKey(key, true);
    pressKey(key, false);
    if (modifier)
        pressKey(modifier, false);
    QTest::qWait(30);
}

// A press and release of the left button at a screen point, as the mouse gives it.
void clickAt(QPoint point)
{
    SetCursorPos(point.x(), point.y());
    QTest::qWait(50);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
    QTest::qWait(100);
}
} // namespace

class TestWindowsEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void programStartsOnceWithItsVersion();
    void viewerEmbedsAndPagesQuestions();

private:
    QTemporaryDir m_dir;
    QString m_folder;
};

void TestWindowsEndToEnd::initTestCase()
{
    m_folder = m_dir.path() + QLatin1Char('/');
    QVERIFY2(copyFolder(kStage, m_dir.path()), "cannot copy the program folder");
    QVERIFY(QFile::exists(m_folder + "crvq/excel1/crv.exe"));
}

void TestWindowsEndToEnd::cleanupTestCase()
{
    velmora::setProgramFolder(QString());
}

void TestWindowsEndToEnd::programStartsOnceWithItsVersion()
{
    const QString exe = m_folder + "velmora.exe";
    QProcess first;
    first.start(exe, {});
    QVERIFY2(first.waitForStarted(10000), qPrintable(first.errorString()));
    HWND home = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((home = findWindowOf(DWORD(first.processId()), L"Corvana")), 60000);
    RECT box = {};
    GetWindowRect(home, &box);
    QCOMPARE(QSize(box.right - box.left, box.bottom - box.top), QSize(900, 600));

    QProcess second;
    second.start(exe, {});
    QVERIFY(second.waitForStarted(10000));
    QVERIFY2(second.waitForFinished(15000), "a second start kept running");
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(IsWindow(home));

    // The version resource: what the update check reads back.
    const std::wstring path = QDir::toNativeSeparators(exe).toStdWString();
    DWORD ignored = 0;
    std::vector<unsigned char> block(GetFileVersionInfoSizeW(path.c_str(), &ignored));
    QVERIFY(!block.empty());
    QVERIFY(GetFileVersionInfoW(path.c_str(), 0, DWORD(block.size()), block.data()));
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    QVERIFY(VerQueryValueW(block.data(), L"\\", reinterpret_cast<LPVOID *>(&fixed), &length) && fixed);
    const QString version = QStringLiteral("%1.%2.%3.%4")
                                .arg(HIWORD(fixed->dwFileVersionMS))
                                .arg(LOWORD(fixed->dwFileVersionMS))
                                .arg(HIWORD(fixed->dwFileVersionLS))
                                .arg(LOWORD(fixed->dwFileVersionLS));
    QCOMPARE(version, QStringLiteral(VELMORA_VERSION));

    first.kill();
    first.waitForFinished(10000);
}

void TestWindowsEndToEnd::viewerEmbedsAndPagesQuestions()
{
    // The forms, to read where their controls lie.
    velmora::setProgramFolder(m_folder);
    MessageBox::setRecording(true);
    velmora::createFormSet();
    // Laid out as shown, without appearing on the screen.
    const auto offset = [](QWidget *form, const char *name) {
        QWidget *control = form->findChild<QWidget *>(QString::fromLatin1(name));
        if (!control)
            qFatal("no control %s", name);
        form->setAttribute(Qt::WA_DontShowOnScreen);
        form->show();
        QCoreApplication::processEvents();
        const QPoint at = control->mapTo(form, control->rect().center());
        form->hide();
        return at;
    };
    const QPoint chapterTile = offset(Frm_Navigation, "Img_Chapter");
    Frm_Navigation->Main_Module = 1; // the chapter panel in front, as the tile opens it
    const QPoint startButton = offset(Frm_Main, "W7SpeedButton1");
    auto *probe = new TFrm_Problem;
    const QPoint nextButton = offset(probe, "btn_next");
    delete probe;
    velmora::destroyFormSet();
    MessageBox::setRecording(false);

    QProcess program;
    program.start(m_folder + "velmora.exe", {});
    QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
    const DWORD pid = DWORD(program.processId());
    const auto cleanUp = qScopeGuard([&] {
        program.kill();
        program.waitForFinished(10000);
    });
    HWND home = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((home = findWindowOf(pid, L"Corvana")), 60000);
    clickAt(topLeftOf(home) + chapterTile);

    HWND study = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((study = findWindowOf(pid, L"Velmora", QSize(1000, 660))), 30000);
    QTest::qWait(500); // its lists are filled
    clickAt(topLeftOf(study) + startButton);

    HWND viewer = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((viewer = findWindowOf(pid, L"Velmora", QSize(1022, 708))), 30000);
    HWND question = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((question = foreignChild(viewer, pid)), 30000);
    QVERIFY(IsChild(viewer, question));
    QCOMPARE(windowText(question), QStringLiteral("第1题"));
    // Where the viewer shows its question: the part the program lays itself
    // out in, inside the viewer.
    const QRect area(screenRectOf(question).topLeft(), QSize(800, 598));
    QVERIFY(screenRectOf(question).contains(area));
    QVERIFY(screenRectOf(viewer).contains(area));

    // What a person sees there: the question's own drawing, not an empty panel.
    QTest::qWait(1000); // drawn once shown
    const int colours = coloursOnScreen(area);
    if (underWine())
        QEXPECT_FAIL("", "Wine draws no child window of another process", Continue);
    QVERIFY2(colours > 16, qPrintable(QStringLiteral("%1 colours where the question is").arg(colours)));

    // Away to another program and back (the system, a window manager, Alt+Tab
    // activate the viewer again): the keyboard is the question's again.
    {
        velmora::data::Bank bank(velmora::data::Bank::pathIn(m_folder));
        bank.open();
        const auto before = velmora::data::practiceQuestion(bank, QStringLiteral("1"));
        QVERIFY(before);
        QVERIFY(before->zt.trimmed().isEmpty());
    }
    QWidget elsewhere;
    elsewhere.setWindowTitle(QStringLiteral("elsewhere"));
    elsewhere.setGeometry(0, 0, 200, 100);
    elsewhere.show();
    const HWND other = reinterpret_cast<HWND>(elsewhere.winId());
    SetForegroundWindow(other);
    QTRY_COMPARE_WITH_TIMEOUT(GetForegroundWindow(), other, 10000);
    QTest::qWait(500); // a person's moment there
    SetForegroundWindow(viewer);
    QTRY_COMPARE_WITH_TIMEOUT(GetForegroundWindow(), viewer, 10000);
    elsewhere.hide();
    QTRY_COMPARE_WITH_TIMEOUT(keyboardFocus(), question, 10000);

    // The task by keyboard, no click: from A1 to D3, its formula.
    tap(VK_HOME, VK_CONTROL);
    for (int i = 0; i < 3; ++i)
        tap(VK_RIGHT);
    for (int i = 0; i < 2; ++i)
        tap(VK_DOWN);
    tap(VK_OEM_PLUS);
    tap('B');
    tap('3');
    tap('8', VK_SHIFT); // *
    tap('C');
    tap('3');
    tap(VK_RETURN);
    const auto answered = [this] {
        velmora::data::Bank bank(velmora::data::Bank::pathIn(m_folder));
        bank.open();
        const auto row = velmora::data::practiceQuestion(bank, QStringLiteral("1"));
        return row ? row->zt.trimmed() : QString();
    };
    QTRY_COMPARE_WITH_TIMEOUT(answered(), QStringLiteral("已完成"), 15000);

    QTest::qWait(1000); // the viewer's buttons take clicks again once the page is shown
    clickAt(topLeftOf(viewer) + nextButton);
    QTRY_VERIFY_WITH_TIMEOUT(!IsWindow(question), 30000);
    HWND next = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((next = foreignChild(viewer, pid)), 30000);
    QVERIFY(IsChild(viewer, next));
    QTRY_COMPARE_WITH_TIMEOUT(windowText(next), QStringLiteral("第2题"), 10000);
}

QTEST_MAIN(TestWindowsEndToEnd)
#include "test_windows_end_to_end.moc"
