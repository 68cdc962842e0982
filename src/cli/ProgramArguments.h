#pragma once
// The words the program was started with, as UTF-8 (ProgramArguments_posix.cpp,
// ProgramArguments_windows.cpp). On Windows they are taken from the wide command line, so a path
// named "测试图片.jpg" arrives whole even where the manifest's UTF-8 code page is not honoured
// (before Windows 10 1903) and main's argv would carry "????" or the ANSI code page's bytes.

#include <string>
#include <vector>

namespace velquo {

// argv[0] included.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Pointers to words' texts, null-terminated, for a main-style (argc, argv) call; valid while words is.
std::vector<char*> ArgumentPointers(std::vector<std::string>& words);

}  // namespace velquo
