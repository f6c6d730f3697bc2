// Win32 implementation of the platform layer. Not part of the Linux build;
// a check cross-compiles it so that it keeps up with Platform.h.
// Libraries outside the default set (wininet, version, imm32) are loaded at
// run time, so a build links nothing beyond kernel32 and user32.
#include "platform/Platform.h"

#include <windows.h>

#include <cstdio>
#include <tlhelp32.h>

#include <algorithm>

#include <string>
#include <vector>

namespace velmora::platform {

namespace {

std::wstring wide(const std::string &text)
{
    if (text.empty())
        return std::wstring();
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring result(size_t(size > 0 ? size : 0), L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), result.data(), size);
    return result;
}

std::string utf8(const std::wstring &text)
{
    if (text.empty())
        return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(size_t(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), result.data(), size, nullptr, nullptr);
    return result;
}

DWORD attributesOf(const std::wstring &path)
{
    return GetFileAttributesW(path.c_str());
}

bool isFile(const std::wstring &path)
{
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool isFolder(const std::wstring &path)
{
    const DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring folderOf(const std::wstring &path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

template <class Function>
Function libraryFunction(const wchar_t *library, const char *name)
{
    HMODULE module = GetModuleHandleW(library);
    if (!module)
        module = LoadLibraryW(library);
    if (!module)
        return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(module, name)));
}

struct InputMethod {
    HKL layout;
    std::string name;
};

std::vector<InputMethod> installedInputMethods()
{
    std::vector<InputMethod> result;
    const int count = GetKeyboardLayoutList(0, nullptr);
    if (count <= 0)
        return result;
    std::vector<HKL> layouts(static_cast<size_t>(count));
    const int got = GetKeyboardLayoutList(count, layouts.data());
    using Description = UINT(WINAPI *)(HKL, LPWSTR, UINT);
    const Description describe = libraryFunction<Description>(L"imm32.dll", "ImmGetDescriptionW");
    for (int i = 0; i < got; ++i) {
        wchar_t buffer[256] = {};
        std::wstring name;
        if (describe && describe(layouts[size_t(i)], buffer, 255) > 0)
            name = buffer;
        if (name.empty()) {
            const LCID locale = MAKELCID(LOWORD(reinterpret_cast<UINT_PTR>(layouts[size_t(i)])), SORT_DEFAULT);
            if (GetLocaleInfoW(locale, LOCALE_SLANGUAGE, buffer, 255) > 0)
                name = buffer;
        }
        if (!name.empty())
            result.push_back({layouts[size_t(i)], utf8(name)});
    }
    return result;
}

} // namespace

// ---------------------------------------------------------------- instance

struct InstanceGuard::State {
    HANDLE mutex = nullptr;
    bool first = true;
};

InstanceGuard::InstanceGuard(const std::string &name) : m_state(std::make_unique<State>())
{
    // Plain name without a Global\ or Local\ prefix: other programs test it as is.
    const std::wstring wideName = wide(name);
    m_state->mutex = CreateMutexW(nullptr, FALSE, wideName.c_str());
    // A failed creation lets the program run as if it were alone.
    m_state->first = !(m_state->mutex && GetLastError() == ERROR_ALREADY_EXISTS);
}

InstanceGuard::~InstanceGuard()
{
    if (m_state->mutex)
        CloseHandle(m_state->mutex);
}

bool InstanceGuard::isFirst() const
{
    return m_state->first;
}

bool isOneInstance(const std::string &name)
{
    // Never released: the mutex goes with the process.
    static InstanceGuard *guard = new InstanceGuard(name);
    return guard->isFirst();
}

// ---------------------------------------------------------------- processes

Launch startProgram(const std::string &program, int showFlag)
{
    Launch launch;
    std::wstring path = wide(program);
    if (!isFile(path) && isFile(path + L".exe"))
        path += L".exe";
    if (!isFolder(folderOf(path))) {
        launch.result = kLaunchPathNotFound;
        return launch;
    }
    if (!isFile(path)) {
        launch.result = kLaunchFileNotFound;
        return launch;
    }
    // Inherited by every program we start.
    const std::wstring shellPid = std::to_wstring(GetCurrentProcessId());
    SetEnvironmentVariableW(wide(kShellPidVariable).c_str(), shellPid.c_str());

    std::wstring commandLine = L"\"" + path + L"\"";
    const std::wstring folder = folderOf(path);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = WORD(showFlag);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &process)) {
        const DWORD error = GetLastError();
        launch.result = error == ERROR_FILE_NOT_FOUND  ? kLaunchFileNotFound
                        : error == ERROR_PATH_NOT_FOUND ? kLaunchPathNotFound
                                                        : kLaunchBadFormat;
        return launch;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    launch.result = kLaunchOk;
    launch.pid = ProcessId(process.dwProcessId);
    return launch;
}

ProcessId currentProcessId()
{
    return ProcessId(GetCurrentProcessId());
}

bool isProcessAlive(ProcessId pid)
{
    if (pid <= 0)
        return false;
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;
    const bool alive = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return alive;
}

bool killProcess(ProcessId pid)
{
    if (pid <= 0 || pid == currentProcessId())
        return false;
    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, DWORD(pid));
    if (!process)
        return false;
    const bool done = TerminateProcess(process, 1) != FALSE;
    CloseHandle(process);
    return done;
}

bool isSameOrDescendant(ProcessId pid, ProcessId ancestor)
{
    if (pid <= 0 || ancestor <= 0)
        return false;
    if (pid == ancestor)
        return true;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    std::vector<std::pair<DWORD, DWORD>> parents; // (pid, parent)
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        parents.emplace_back(entry.th32ProcessID, entry.th32ParentProcessID);
    CloseHandle(snapshot);
    DWORD current = DWORD(pid);
    // Parent ids can be stale and form cycles; the walk is bounded.
    for (int depth = 0; depth < 256; ++depth) {
        DWORD parent = 0;
        for (const auto &[child, itsParent] : parents) {
            if (child == current) {
                parent = itsParent;
                break;
            }
        }
        if (parent == 0 || parent == current)
            return false;
        if (parent == DWORD(ancestor))
            return true;
        current = parent;
    }
    return false;
}

// ---------------------------------------------------------------- windows

bool windowExists(WindowHandle window)
{
    return window != 0 && IsWindow(reinterpret_cast<HWND>(window));
}

ProcessId windowProcessId(WindowHandle window)
{
    if (!windowExists(window))
        return 0;
    DWORD pid = 0;
    GetWindowThreadProcessId(reinterpret_cast<HWND>(window), &pid);
    return ProcessId(pid);
}

bool isWindowInside(WindowHandle window, WindowHandle ancestor)
{
    if (!windowExists(window) || !windowExists(ancestor))
        return false;
    return window == ancestor || IsChild(reinterpret_cast<HWND>(ancestor), reinterpret_cast<HWND>(window));
}

bool hasParentWindow(WindowHandle window)
{
    if (!windowExists(window))
        return false;
    const HWND parent = GetAncestor(reinterpret_cast<HWND>(window), GA_PARENT);
    return parent != nullptr && parent != GetDesktopWindow();
}

// A child window's program knows its place on the screen from the system.
void notifyEmbeddedPlace(WindowHandle, int, int, int, int) {}

bool adoptEmbedding(WindowHandle)
{
    return false;
}

bool requestWindowClose(WindowHandle window)
{
    if (!windowExists(window))
        return false;
    // Posted, not sent: a hung program must not hang us; the caller waits
    // for the process with its event loop running.
    return PostMessageW(reinterpret_cast<HWND>(window), WM_CLOSE, 0, 0) != FALSE;
}

bool giveKeyboardFocus(WindowHandle window)
{
    if (!windowExists(window))
        return false;
    HWND hwnd = reinterpret_cast<HWND>(window);
    // SetFocus works on windows of our own input queue only. A child window of
    // ours that another thread owns shares our queue for as long as it lives
    // there (the system attaches the two): detaching afterwards would cut the
    // keyboard off from it. Any other window's queue is shared only briefly.
    const DWORD ours = GetCurrentThreadId();
    const DWORD theirs = GetWindowThreadProcessId(hwnd, nullptr);
    DWORD rootPid = 0;
    GetWindowThreadProcessId(GetAncestor(hwnd, GA_ROOT), &rootPid);
    const bool insideOurs = rootPid == GetCurrentProcessId();
    const bool attached = theirs != ours && AttachThreadInput(ours, theirs, TRUE);
    const bool done = SetFocus(hwnd) != nullptr || GetLastError() == 0;
    if (attached && !insideOurs)
        AttachThreadInput(ours, theirs, FALSE);
    return done;
}

WindowHandle keyboardFocusWindow()
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(0, &info))
        return 0;
    return reinterpret_cast<WindowHandle>(info.hwndFocus);
}

bool giveKeyboardFocusAsOfLastInput(WindowHandle window)
{
    return giveKeyboardFocus(window);
}

bool keyboardAtRoot()
{
    return keyboardFocusWindow() == 0;
}

namespace {

// Embedded windows of other programs, each to get the keyboard whenever the
// top-level window of ours it lies in becomes the active window, with the
// top-level window it lay in at the last look.
struct FocusTarget {
    HWND embedded;
    HWND top;
    int settling; // looks left in which the top-level window may take it back
};
std::vector<FocusTarget> g_focusTargets;
HWND g_lastForeground = nullptr;
UINT_PTR g_focusTimer = 0;

// A look every tenth of a second, from our message loop, after Qt's own
// handling of an activation: activation notifications (WinEvent hooks) do
// not come under Wine, and Qt moves an embedded window into the top-level
// window only once its container is shown.
void CALLBACK watchForeground(HWND, UINT, UINT_PTR, DWORD)
{
    const HWND foreground = GetForegroundWindow();
    const bool changed = foreground != g_lastForeground;
    g_lastForeground = foreground;
    for (FocusTarget &target : g_focusTargets) {
        if (!IsWindow(target.embedded))
            continue;
        const HWND top = GetAncestor(target.embedded, GA_ROOT);
        const bool moved = top != target.top;
        target.top = top;
        if (top != foreground || top == target.embedded || !IsWindowVisible(target.embedded)) {
            target.settling = 0;
            continue;
        }
        // Its window just became active, or it just came into the active one;
        // Qt may still be handling the activation and give the keyboard to
        // the top-level window once more, so it is watched a moment longer.
        if (changed || moved) {
            giveKeyboardFocus(reinterpret_cast<WindowHandle>(target.embedded));
            target.settling = 5;
        } else if (target.settling > 0) {
            --target.settling;
            if (GetFocus() == top)
                giveKeyboardFocus(reinterpret_cast<WindowHandle>(target.embedded));
        }
    }
}

} // namespace

void setFocusOnClick(WindowHandle window, bool enabled)
{
    // Child windows of another process take focus on a click by themselves.
    // Windows does not give it to them when the window they lie in becomes
    // active (after another program, or, under Wine, when a window manager
    // activates the window late): the activation gives it to the top-level
    // window itself. Watched here.
    const HWND embedded = reinterpret_cast<HWND>(window);
    if (!embedded)
        return;
    const auto known = std::find_if(g_focusTargets.begin(), g_focusTargets.end(),
                                    [embedded](const FocusTarget &target) { return target.embedded == embedded; });
    if (!enabled) {
        if (known != g_focusTargets.end())
            g_focusTargets.erase(known);
        if (g_focusTargets.empty() && g_focusTimer) {
            KillTimer(nullptr, g_focusTimer);
            g_focusTimer = 0;
        }
        return;
    }
    if (known == g_focusTargets.end())
        g_focusTargets.push_back({embedded, nullptr, 0});
    if (!g_focusTimer)
        g_focusTimer = SetTimer(nullptr, 0, 100, watchForeground);
}

void offerKeyboardFocus(WindowHandle)
{
    // The activation of the window it lies in gives it the keyboard (setFocusOnClick).
}

void activateHostWindow(WindowHandle)
{
}

void watchKeyboardOffers(WindowHandle, std::function<void()>)
{
}

void clearStartMinimized(WindowHandle)
{
    // A hidden window is shown in the state it is shown with.
}

void attachToTerminal()
{
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
}

// ---------------------------------------------------------------- input methods

std::vector<std::string> inputMethods()
{
    std::vector<std::string> names;
    for (const InputMethod &method : installedInputMethods())
        names.push_back(method.name);
    return names;
}

bool activateInputMethod(const std::string &name)
{
    HKL layout = nullptr;
    if (name.empty()) {
        if (!SystemParametersInfoW(SPI_GETDEFAULTINPUTLANG, 0, &layout, 0))
            return false;
    } else {
        for (const InputMethod &method : installedInputMethods()) {
            if (method.name == name) {
                layout = method.layout;
                break;
            }
        }
    }
    return layout && ActivateKeyboardLayout(layout, KLF_SETFORPROCESS) != nullptr;
}

// ---------------------------------------------------------------- network, version

bool isOnline()
{
    using ConnectedState = BOOL(WINAPI *)(LPDWORD, DWORD);
    const ConnectedState connected = libraryFunction<ConnectedState>(L"wininet.dll", "InternetGetConnectedState");
    if (!connected)
        return true;
    DWORD flags = 0;
    return connected(&flags, 0) != FALSE;
}

std::string programVersion(const std::string &compiledIn)
{
    using InfoSize = DWORD(WINAPI *)(LPCWSTR, LPDWORD);
    using Info = BOOL(WINAPI *)(LPCWSTR, DWORD, DWORD, LPVOID);
    using Query = BOOL(WINAPI *)(LPCVOID, LPCWSTR, LPVOID *, PUINT);
    const InfoSize infoSize = libraryFunction<InfoSize>(L"version.dll", "GetFileVersionInfoSizeW");
    const Info info = libraryFunction<Info>(L"version.dll", "GetFileVersionInfoW");
    const Query query = libraryFunction<Query>(L"version.dll", "VerQueryValueW");
    if (!infoSize || !info || !query)
        return compiledIn;
    wchar_t path[MAX_PATH] = {};
    if (GetModuleFileNameW(nullptr, path, MAX_PATH) == 0)
        return compiledIn;
    DWORD ignored = 0;
    const DWORD size = infoSize(path, &ignored);
    if (size == 0)
        return compiledIn;
    std::vector<unsigned char> block(size);
    if (!info(path, 0, size, block.data()))
        return compiledIn;
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    if (!query(block.data(), L"\\", reinterpret_cast<LPVOID *>(&fixed), &length) || !fixed)
        return compiledIn;
    return std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionMS))
           + "." + std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionLS));
}

} // namespace velmora::platform
