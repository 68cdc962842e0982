#include "files/FileOpen.h"

#include <string>

namespace velquo {

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
    const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));  // ASCII letters
    return _wfopen(path.c_str(), wideMode.c_str());
}

}  // namespace velquo
