// The running executable and its birth time, and the default folder root, on Windows.

#include "app/Platform.h"

#include <windows.h>

namespace velquo {

std::filesystem::path ExecutablePath() {
    std::wstring buffer(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0 || length >= buffer.size()) return {};
    buffer.resize(length);
    return buffer;
}

std::optional<std::time_t> FileBirthTime(const std::filesystem::path& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    ULARGE_INTEGER ticks;
    ticks.LowPart = data.ftCreationTime.dwLowDateTime;
    ticks.HighPart = data.ftCreationTime.dwHighDateTime;
    // 100-ns ticks since 1601 to seconds since 1970.
    return static_cast<std::time_t>(ticks.QuadPart / 10000000ULL - 11644473600ULL);
}

std::string DefaultFolderRoot() {
    return "C:\\";
}

}  // namespace velquo
