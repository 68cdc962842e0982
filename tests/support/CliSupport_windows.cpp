// Starting, stopping and reading back a velquo run on Windows.

#include <windows.h>
// After windows.h.
#include <fcntl.h>
#include <io.h>

#include <stdexcept>

#include "files/Paths.h"
#include "support/CliSupport.h"
#include "support/TestSupport.h"

namespace velquo::test {

// Ctrl+C reaches only processes that share the sender's console, and the tests run without one
// (under ctest, and under wine with no console at all).
bool CanSendStopRequests() {
    return false;
}

std::string DecodedGbk(const std::filesystem::path& file) {
    const std::vector<uint8_t> gbk = ReadBytes(file);
    if (gbk.empty()) return {};
    const auto* bytes = reinterpret_cast<const char*>(gbk.data());
    const int wideLength =
        MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, bytes, static_cast<int>(gbk.size()), nullptr, 0);
    EXPECT_GT(wideLength, 0) << "not GBK: " << Utf8FromPath(file);
    std::wstring wide(static_cast<size_t>(wideLength), L'\0');
    MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, bytes, static_cast<int>(gbk.size()), wide.data(),
                        wideLength);
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

bool HaveGbkDecoder() {
    return true;
}

// Windows has no named pipe at a file path; the tests that would use one send stop requests and
// skip before they get here.
FifoGate::FifoGate(const std::filesystem::path& path) : path_(path) {
    throw std::runtime_error("no named pipe can stand at " + path.string() + " on this system");
}

FifoGate::~FifoGate() = default;

void FifoGate::Open() {}

PipeWithoutReader::PipeWithoutReader() {
    int ends[2];
    if (_pipe(ends, 4096, _O_BINARY) != 0) throw std::runtime_error("cannot make a pipe");
    _close(ends[0]);
    writeEnd_ = ends[1];
}

void PipeWithoutReader::CloseWriteEnd() {
    if (writeEnd_ >= 0) _close(writeEnd_);
    writeEnd_ = -1;
}

}  // namespace velquo::test
