#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <map>
#include <mutex>
#include <stdexcept>

#include "files/Paths.h"
#include "support/MeasuredRun.h"
#include "support/WindowsArguments.h"

namespace velquo::test {

namespace {

// The processes SpawnVelquo started, by id, until they are waited for: the handle keeps the id
// from being reused meanwhile.
std::mutex processesMutex;
std::map<pid_t, HANDLE> processes;

HANDLE TakeProcess(pid_t pid) {
    std::lock_guard lock(processesMutex);
    const auto found = processes.find(pid);
    if (found == processes.end()) return nullptr;
    const HANDLE process = found->second;
    processes.erase(found);
    return process;
}

}  // namespace

pid_t SpawnVelquo(const std::vector<std::string>& args, const std::filesystem::path& errorsFile) {
    std::wstring commandLine = QuotedArgument(PathFromUtf8(VELQUO_BINARY).wstring());
    for (const std::string& arg : args) commandLine += L" " + QuotedArgument(PathFromUtf8(arg).wstring());
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE errors = CreateFileW(errorsFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    const HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nul;
    startup.hStdOutput = nul;
    startup.hStdError = errors;
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                        nullptr, nullptr, &startup, &process);
    CloseHandle(errors);
    CloseHandle(nul);
    if (!started) return -1;
    CloseHandle(process.hThread);
    std::lock_guard lock(processesMutex);
    processes[static_cast<pid_t>(process.dwProcessId)] = process.hProcess;
    return static_cast<pid_t>(process.dwProcessId);
}

int WaitForVelquo(pid_t pid) {
    const HANDLE process = TakeProcess(pid);
    if (process == nullptr) return -1;
    WaitForSingleObject(process, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    return static_cast<int>(code);
}

VelquoProcess::VelquoProcess(const std::vector<std::string>& args, const std::filesystem::path& errorFile)
    : errorFile_(errorFile) {
    started_ = SecondsNow();
    pid_ = SpawnVelquo(args, errorFile);
    if (pid_ < 0) throw std::runtime_error("cannot start velquo");
}

int VelquoProcess::Wait() {
    const HANDLE process = TakeProcess(pid_);
    waited_ = true;
    if (process == nullptr) return -1;
    WaitForSingleObject(process, INFINITE);
    seconds_ = SecondsNow() - started_;
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(process, &counters, sizeof counters))
        peakKilobytes_ = static_cast<long>(counters.PeakWorkingSetSize / 1024);
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    return static_cast<int>(code);
}

}  // namespace velquo::test
