#include <windows.h>

#include <cstdio>
#include <string>

#include "cli/WindowStart.h"

namespace velquo {

namespace {

// The command line after the program's own name, as Windows passed it (quotes and all), so that
// the window gets exactly the words this program got.
std::wstring ArgumentsText() {
    const wchar_t* line = GetCommandLineW();
    bool quoted = false;
    for (; *line != L'\0'; ++line) {
        if (*line == L'"') quoted = !quoted;
        if (!quoted && (*line == L' ' || *line == L'\t')) break;
    }
    return line;
}

}  // namespace

int StartWindowProgram() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    const size_t dot = path.find_last_of(L'.');
    if (length == 0 || dot == std::wstring::npos) return 2;
    // A build without Qt is velquo.exe itself: handing the start on would start this program
    // again, and that one the next, without end.
    if (_wcsicmp(path.c_str() + dot, L".exe") == 0) {
        std::fputs("velquo: this build has no window; give a command (velquo --help)\n", stderr);
        return 2;
    }
    path.replace(dot, std::wstring::npos, L".exe");  // velquo.com -> velquo.exe beside it
    std::wstring commandLine = L"\"" + path + L"\"" + ArgumentsText();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fputs("velquo: cannot start the window program velquo.exe beside this one\n", stderr);
        return 2;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}

}  // namespace velquo
