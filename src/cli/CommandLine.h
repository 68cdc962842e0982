#pragma once

#include <string>

namespace velquo {

// Exit codes of the command line; a run stopped by a signal ends with 128 + its number
// (ExitCodeForSignal: 130 for SIGINT, 143 for SIGTERM).
enum ExitCode { ExitAllWritten = 0, ExitSomeFailed = 1, ExitUsage = 2 };

// Whether word names a command ("compress", "watermark").
bool IsCommandWord(const std::string& word);

// Runs `velquo <sub-command> ...` without a window and returns its exit code.
int RunCommandLine(int argc, char** argv);

}  // namespace velquo
