// Velmora on Windows (run under Wine here). The program folder's velmora.exe
// starts, shows its home screen and keeps a second start out (the
// single-instance mutex); its version resource carries the project version.
// In this process, the practice viewer embeds the sample question program's
// window through crv.exe (a child window of the viewer, checked through the
// Win32 API) and a real click on 下一题 replaces it with the next question's.
#include "app/FormSet.h"
#include "app/logic/ProgramFolder.h"
#include "home/TFrm_Navigation.h"
#include "platform/Platform.h"
#include "practice/TFrm_Problem.h"
#include "study/TFrm_Main.h"
#include "ui/MessageBox.h"

#include <QDir>
#include <QDirIterator>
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

// Top-level windows of a process, by title.
HWND findWindowOf(DWORD pid, const wchar_t *title)
{
    struct Search {
        DWORD pid;
        const wchar_t *title;
        HWND found;
    } search{pid, title, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto *s = reinterpret_cast<Search *>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t text[256] = {};
            GetWindowTextW(window, text, 256);
            if (owner == s->pid && IsWindowVisible(window) && wcscmp(text, s->title) == 0) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A window of another process inside `parent`: the embedded question.
HWND foreignChild(HWND parent)
{
    struct Search {
        HWND found;
    } search{nullptr};
    EnumChildWindows(
        parent,
        [](HWND window, LPARAM data) -> BOOL {
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner != GetCurrentProcessId()) {
                reinterpret_cast<Search *>(data)->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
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
    QTRY_VERIFY_WITH_TIMEOUT((home = findWindowOf(DWORD(first.processId()), L"Corvana")), 30000);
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
    velmora::setProgramFolder(m_folder);
    MessageBox::setRecording(true);
    velmora::createFormSet();
    Frm_Navigation->show();
    Frm_Navigation->Img_ChapterClick();
    QVERIFY(QTest::qWaitForWindowExposed(Frm_Main));
    Frm_Main->findChild<QPushButton *>("W7SpeedButton1")->click(); // 开始学习: question 1
    QTRY_VERIFY(Frm_Problem && Frm_Problem->isVisible());
    QPointer<TFrm_Problem> viewer = Frm_Problem;
    const HWND viewerWindow = reinterpret_cast<HWND>(viewer->winId());

    HWND question = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((question = foreignChild(viewerWindow)), 30000);
    QVERIFY(IsChild(viewerWindow, question));
    QVERIFY2(MessageBox::takeRecorded().isEmpty(), "the question program did not come up");
    QCOMPARE(viewer->CurrentPage, 1);

    auto *next = viewer->findChild<QPushButton *>("btn_next");
    QTRY_VERIFY(next->isEnabled());
    clickAt(next->mapToGlobal(next->rect().center()));
    QTRY_VERIFY_WITH_TIMEOUT(viewer->CurrentPage == 2, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!IsWindow(question), 15000);
    HWND nextQuestion = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((nextQuestion = foreignChild(viewerWindow)), 30000);
    QVERIFY(nextQuestion != question);
    QVERIFY(MessageBox::takeRecorded().isEmpty());

    viewer->close();
    QTRY_VERIFY(!viewer);
    velmora::destroyFormSet();
    MessageBox::setRecording(false);
}

QTEST_MAIN(TestWindowsEndToEnd)
#include "test_windows_end_to_end.moc"
