#pragma once
// What differs by operating system about the running program (Platform_posix.cpp,
// Platform_windows.cpp): the executable's path and birth time,
// and where the window's default folders lie.

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

namespace velquo {

// The full path of the running executable; empty when the system does not tell.
std::filesystem::path ExecutablePath();

// When the file at path was created, to the second; nothing when the file system keeps no birth
// time or the file cannot be examined.
std::optional<std::time_t> FileBirthTime(const std::filesystem::path& path);

// The folder the window's default paths start from, with its trailing separator: the system
// drive's root "C:\" on Windows, the user's home elsewhere (a root folder there is not writable).
std::string DefaultFolderRoot();

}  // namespace velquo
