#include "files/FileDates.h"

#include <windows.h>

#include "files/FileIo.h"
#include "files/Paths.h"

namespace velquo {

namespace {

std::string SystemWords(DWORD error) {
    return "Windows error " + std::to_string(error);
}

}  // namespace

void CopyFileDates(const std::filesystem::path& source, const std::filesystem::path& target) {
    WIN32_FILE_ATTRIBUTE_DATA info{};
    if (!GetFileAttributesExW(source.c_str(), GetFileExInfoStandard, &info))
        throw FileError(Utf8FromPath(source) + ": cannot read its dates: " + SystemWords(GetLastError()));
    const HANDLE file = CreateFileW(target.c_str(), FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw FileError(Utf8FromPath(target) + ": cannot set its dates: " + SystemWords(GetLastError()));
    // The last access time is left as it is (a null pointer).
    const bool set = SetFileTime(file, &info.ftCreationTime, nullptr, &info.ftLastWriteTime) != 0;
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (!set) throw FileError(Utf8FromPath(target) + ": cannot set its dates: " + SystemWords(error));
}

}  // namespace velquo
