// Starting, stopping and reading back a velquo run on Windows.

#include <windows.h>

#include "files/Paths.h"
#include "support/CliSupport.h"
#include "support/MeasuredRun.h"
#include "support/TestSupport.h"

namespace velquo::test {

// Ctrl+C reaches only processes that share the sender's console, and the tests run without one
// (under ctest, and under wine with no console at all).
bool CanSendStopRequests() {
    return false;
}

std::string DecodedReport(const std::filesystem::path& folder) {
    const std::vector<uint8_t> gbk = ReadBytes(folder / PathFromUtf8("图片说明.html"));
    if (gbk.empty()) return {};
    const auto* bytes = reinterpret_cast<const char*>(gbk.data());
    const int wideLength = MultiByteToWideChar(936, 0, bytes, static_cast<int>(gbk.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    MultiByteToWideChar(936, 0, bytes, static_cast<int>(gbk.size()), wide.data(), wideLength);
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

RunningVelquo::RunningVelquo(std::vector<std::string> args, const std::filesystem::path& errorsFile) {
    pid_ = SpawnVelquo(args, errorsFile);
}

RunningVelquo::~RunningVelquo() {
    if (pid_ > 0 && !waited_) {
        if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid_))) {
            TerminateProcess(process, 137);
            CloseHandle(process);
        }
        Wait();
    }
}

void RunningVelquo::Signal(int) const {}

int RunningVelquo::Wait() {
    if (pid_ <= 0) return -1;
    waited_ = true;
    return WaitForVelquo(pid_);
}

}  // namespace velquo::test
