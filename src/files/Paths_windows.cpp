#include <windows.h>

#include <climits>

#include "files/Paths.h"

namespace velquo {

// Through the system's own UTF-8 converter, not path(u8string) and u8string(): those throw on text
// that is not UTF-8 (a list line, a typed folder) and on names holding a lone UTF-16 surrogate,
// where the system puts U+FFFD instead, naming a file that is not there.
std::filesystem::path PathFromUtf8(std::string_view utf8) {
    // No name on this system is longer than 32767 UTF-16 units; a longer text names nothing.
    if (utf8.size() > INT_MAX) return std::filesystem::path(L"\uFFFD");
    const int bytes = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), bytes, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), bytes, wide.data(), length);
    return std::filesystem::path(std::move(wide));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::wstring& wide = path.native();
    if (wide.size() > INT_MAX) return "\xEF\xBF\xBD";  // U+FFFD, as for a text too long to be a name
    const int units = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

// Either slash, and the colon after a drive letter ("C:name" is "name" in C:'s current folder).
bool IsPathSeparator(char c) {
    return c == '\\' || c == '/' || c == ':';
}

bool ForbiddenInNames(char c) {
    return (c >= 0 && c < 32) || (c != 0 && std::string_view("<>:\"|?*").find(c) != std::string_view::npos);
}

}  // namespace velquo
