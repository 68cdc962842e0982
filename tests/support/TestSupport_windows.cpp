// Running programs on Windows: CreateProcessW with pipes, each drained by a thread of its own.

#include <windows.h>

#include <string>
#include <thread>

#include "files/Paths.h"
#include "support/TestSupport.h"
#include "support/WindowsProcess.h"

namespace velquo::test {

namespace {

std::wstring Wide(const std::string& utf8) {
    return PathFromUtf8(utf8).wstring();
}

void Drain(HANDLE pipe, std::string& into) {
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) into.append(buffer, got);
    CloseHandle(pipe);
}

}  // namespace

std::wstring QuotedArgument(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

std::wstring CommandLine(const std::vector<std::string>& argv) {
    std::wstring commandLine;
    for (const std::string& arg : argv)
        commandLine += (commandLine.empty() ? L"" : L" ") + QuotedArgument(Wide(arg));
    return commandLine;
}

bool StartProcess(std::wstring commandLine, HANDLE in, HANDLE out, HANDLE err, PROCESS_INFORMATION& process) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    process = {};
    return CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                          nullptr, &startup, &process);
}

// A Windows Python on PATH. Not a path such as /usr/bin/python3: under wine that starts the host's
// Python, which cannot open the Windows paths the tests give it.
std::vector<std::string> PythonCandidates() {
    return {"python"};
}

bool RunningAsRoot() {
    return false;
}

bool PermissionBitsHold() {
    return false;
}

bool NamesAreBytes() {
    return false;
}

std::string FileIdentity(const std::filesystem::path& path) {
    const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(file, &info);
    CloseHandle(file);
    if (!known) return {};
    return std::to_string(info.nFileIndexHigh) + "." + std::to_string(info.nFileIndexLow) + ":" +
           std::to_string(info.ftLastWriteTime.dwHighDateTime) + "." +
           std::to_string(info.ftLastWriteTime.dwLowDateTime);
}

bool HaveProgram(const std::string& name) {
    wchar_t found[MAX_PATH];
    return SearchPathW(nullptr, Wide(name).c_str(), L".exe", MAX_PATH, found, nullptr) > 0;
}

CommandResult RunProgram(const std::vector<std::string>& argv, const std::vector<uint8_t>& input) {
    CommandResult result;
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE inRead, inWrite, outRead, outWrite, errRead, errWrite;
    if (!CreatePipe(&inRead, &inWrite, &inherit, 0)) return result;
    CreatePipe(&outRead, &outWrite, &inherit, 0);
    CreatePipe(&errRead, &errWrite, &inherit, 0);
    for (HANDLE own : {inWrite, outRead, errRead}) SetHandleInformation(own, HANDLE_FLAG_INHERIT, 0);
    PROCESS_INFORMATION process{};
    const bool started = StartProcess(CommandLine(argv), inRead, outWrite, errWrite, process);
    const DWORD startError = started ? 0 : GetLastError();
    for (HANDLE theirs : {inRead, outWrite, errWrite}) CloseHandle(theirs);
    std::thread out(Drain, outRead, std::ref(result.Output));
    std::thread err(Drain, errRead, std::ref(result.Errors));
    if (started) {
        DWORD written = 0;
        for (size_t done = 0; done < input.size(); done += written)
            if (!WriteFile(inWrite, input.data() + done, static_cast<DWORD>(input.size() - done), &written,
                           nullptr))
                break;
    }
    CloseHandle(inWrite);
    out.join();
    err.join();
    if (!started) {
        // A failure to start says why, so that it is not read as the program's own exit.
        result.Errors = "could not start " + argv.front() + ": Windows error " + std::to_string(startError);
        return result;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    result.ExitCode = static_cast<int>(code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

}  // namespace velquo::test
