#pragma once
// A file's dates handed on to another file: its modification time, and on Windows its creation
// time too, which Explorer shows and sorts by (FileDates_posix.cpp, FileDates_windows.cpp).

#include <filesystem>

namespace velquo {

// Gives target the modification time of source (to the system's precision), and on Windows its
// creation time; target's access time stays. Throws FileError naming the file that could not be
// read or changed.
void CopyFileDates(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace velquo
