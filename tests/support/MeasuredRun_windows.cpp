#include <windows.h>
// After windows.h, which it needs.
#include <io.h>
#include <psapi.h>

#include <map>
#include <mutex>

#include "support/MeasuredRun.h"
#include "support/WindowsProcess.h"

namespace velquo::test {

namespace {

// The processes SpawnVelquo started, by id, until they are waited for: the handle keeps the id
// from being reused meanwhile.
std::mutex processesMutex;
std::map<pid_t, HANDLE> processes;

HANDLE ProcessOf(pid_t pid) {
    std::lock_guard lock(processesMutex);
    const auto found = processes.find(pid);
    return found == processes.end() ? nullptr : found->second;
}

void Forget(pid_t pid) {
    std::lock_guard lock(processesMutex);
    const auto found = processes.find(pid);
    if (found == processes.end()) return;
    CloseHandle(found->second);
    processes.erase(found);
}

}  // namespace

pid_t SpawnVelquo(const std::vector<std::string>& args, const std::filesystem::path& errorsFile,
                  int errorsFd) {
    std::vector<std::string> argv = {VELQUO_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE errors = INVALID_HANDLE_VALUE;
    if (errorsFd >= 0) {
        // The C library's descriptor, handed on as an inheritable copy of its handle.
        const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(errorsFd));
        DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &errors, 0, TRUE,
                        DUPLICATE_SAME_ACCESS);
    } else {
        errors = CreateFileW(errorsFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    const HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   &inherit, OPEN_EXISTING, 0, nullptr);
    PROCESS_INFORMATION process{};
    const bool started = StartProcess(CommandLine(argv), nul, nul, errors, process);
    CloseHandle(errors);
    CloseHandle(nul);
    if (!started) return -1;
    CloseHandle(process.hThread);
    std::lock_guard lock(processesMutex);
    processes[static_cast<pid_t>(process.dwProcessId)] = process.hProcess;
    return static_cast<pid_t>(process.dwProcessId);
}

VelquoProcess::~VelquoProcess() {
    if (waited_) return;
    if (const HANDLE process = ProcessOf(pid_)) TerminateProcess(process, 137);
    Wait();
}

// Windows has no signals a test could send: Ctrl+C reaches only processes sharing the sender's
// console (CanSendStopRequests says so, and the tests that need one skip).
void VelquoProcess::Signal(int) const {}

bool VelquoProcess::Ended() {
    if (waited_) return true;
    const HANDLE process = ProcessOf(pid_);
    if (process != nullptr && WaitForSingleObject(process, 0) == WAIT_TIMEOUT) return false;
    Wait();
    return true;
}

int VelquoProcess::Wait() {
    if (waited_) return exitCode_;
    const HANDLE process = ProcessOf(pid_);
    if (process == nullptr) {
        Reaped(-1, 0, 0);
        return exitCode_;
    }
    WaitForSingleObject(process, INFINITE);
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    long peak = 0;
    if (GetProcessMemoryInfo(process, &counters, sizeof counters))
        peak = static_cast<long>(counters.PeakWorkingSetSize / 1024);
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    Forget(pid_);
    Reaped(static_cast<int>(code), 0, peak);
    return exitCode_;
}

}  // namespace velquo::test
