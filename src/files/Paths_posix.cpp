#include "files/Paths.h"

namespace velquo {

// A POSIX path is bytes: the text's bytes are the file's name, whatever they hold.
std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

bool IsPathSeparator(char c) {
    return c == '/';
}

bool ForbiddenInNames(char) {
    return false;
}

}  // namespace velquo
