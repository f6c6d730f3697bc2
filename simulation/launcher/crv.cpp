// crvq\excel<th>\crv.exe on Windows: starts the sample question program of
// the program folder for the question of its own folder, passing on its
// arguments and how it was asked to show, and ends with it. One small file
// per question folder (kernel32 only, no C++ runtime) instead of the whole
// program in each.
#include <windows.h>

namespace {
constexpr int kMax = 32768; // the longest command line Windows takes

// Cuts `path` at its last separator: what is left is its folder.
void toFolder(wchar_t *path)
{
    wchar_t *cut = nullptr;
    for (wchar_t *c = path; *c; ++c) {
        if (*c == L'\\' || *c == L'/')
            cut = c;
    }
    if (cut)
        *cut = 0;
}

// The arguments after our own name, as they were given.
const wchar_t *ownArguments()
{
    const wchar_t *line = GetCommandLineW();
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"')
            ++line;
        if (*line)
            ++line;
    } else {
        while (*line && *line != L' ' && *line != L'\t')
            ++line;
    }
    while (*line == L' ' || *line == L'\t')
        ++line;
    return line;
}

wchar_t question[MAX_PATH];
wchar_t program[MAX_PATH + 32];
wchar_t command[kMax];
} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show)
{
    if (GetModuleFileNameW(nullptr, question, MAX_PATH) == 0)
        return 2;
    toFolder(question);               // ...\crvq\excel<th>
    lstrcpyW(program, question);
    toFolder(program);                // ...\crvq
    toFolder(program);                // the program folder
    lstrcatW(program, L"\\velmora-question.exe");

    const wchar_t *rest = ownArguments();
    if (lstrlenW(program) + lstrlenW(question) + lstrlenW(rest) + 32 >= kMax)
        return 2;
    lstrcpyW(command, L"\"");
    lstrcatW(command, program);
    lstrcatW(command, L"\" --question-dir \"");
    lstrcatW(command, question);
    lstrcatW(command, L"\"");
    if (*rest) {
        lstrcatW(command, L" ");
        lstrcatW(command, rest);
    }

    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = WORD(show);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(program, command, nullptr, nullptr, FALSE, 0, nullptr, question, &startup, &process))
        return 3;
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    return int(code);
}
