#pragma once
// A C stream on a file named by a path of any characters (FileOpen_posix.cpp, FileOpen_windows.cpp:
// Windows takes such names only in its wide-character calls).

#include <cstdio>
#include <filesystem>

namespace velquo {

// std::fopen's modes ("rb", "ab", "wbx", ...); nullptr with errno set when the file cannot be opened.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

}  // namespace velquo
