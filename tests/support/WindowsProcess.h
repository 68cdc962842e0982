#pragma once
// Starting a program on Windows, for the test support (TestSupport_windows.cpp).

#include <windows.h>

#include <string>
#include <vector>

namespace velquo::test {

// One argument of a Windows command line, quoted as the C runtime's parser takes it apart again.
std::wstring QuotedArgument(const std::wstring& arg);

// The command line of argv, UTF-8 words, each quoted as above.
std::wstring CommandLine(const std::vector<std::string>& argv);

// Starts commandLine with in, out and err (inheritable handles) as its standard streams and no
// console window of its own; false when it could not start.
bool StartProcess(std::wstring commandLine, HANDLE in, HANDLE out, HANDLE err, PROCESS_INFORMATION& process);

}  // namespace velquo::test
