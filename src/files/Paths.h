#pragma once
// Paths travel through the program as UTF-8 text; these turn them into file-system paths and back.

#include <filesystem>
#include <string>
#include <string_view>

namespace velquo {

// Neither throws: on Windows, bytes that are not UTF-8 and lone UTF-16 surrogates become U+FFFD
// (Paths_posix.cpp, Paths_windows.cpp).
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

// The separator a folder text ends with when files are named inside it ("\" on Windows, "/" here).
inline constexpr char PathSeparator = static_cast<char>(std::filesystem::path::preferred_separator);

// True for the characters that end a folder part of a path on this system (Paths_posix.cpp,
// Paths_windows.cpp).
bool IsPathSeparator(char c);

// True for the characters this system does not allow in a file or folder name (besides the
// separators): "<>:\"|?*" and control characters on Windows, none here (Paths_posix.cpp,
// Paths_windows.cpp).
bool ForbiddenInNames(char c);

// The characters ForbiddenInNames holds on Windows, as the words about them list them.
inline constexpr std::string_view WindowsForbiddenCharacters = "< > : \" | ? *";

// folder with a separator appended unless it already ends with one.
std::string WithTrailingSeparator(std::string folder);

}  // namespace velquo
