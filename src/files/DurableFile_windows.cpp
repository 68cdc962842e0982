#include "files/DurableFile.h"

#include <io.h>
#include <process.h>
#include <windows.h>

#include <cerrno>

namespace velquo {

unsigned CurrentProcessId() {
    return static_cast<unsigned>(_getpid());
}

int WriteSyncAndClose(std::FILE* file, std::span<const uint8_t> bytes) {
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    int reason = written ? 0 : errno;
    if (std::fflush(file) != 0 && reason == 0) reason = errno;
    // The stream's buffer is empty now; the system's cache goes to the disk before the rename.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    if (reason == 0 && (handle == INVALID_HANDLE_VALUE || !FlushFileBuffers(handle))) reason = EIO;
    if (std::fclose(file) != 0 && reason == 0) reason = errno;
    return reason;
}

std::error_code ReplaceDurably(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Write-through: the call returns only once the new name is on the disk, as the folder sync
    // does on other systems.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return {};
    return std::error_code(static_cast<int>(GetLastError()), std::system_category());
}

}  // namespace velquo
