#pragma once
// Helpers for the end-to-end tests that run the velquo binary.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace velquo::test {

// `velquo args...`, waited for.
CommandResult RunVelquo(std::vector<std::string> args);

// The names of the files in a folder.
std::set<std::string> FileNames(const std::filesystem::path& folder);

// A small JPEG of busy made-up content.
void WriteTestJpeg(const std::filesystem::path& path, int width, int height);

// The report a job left in folder, turned from GBK into UTF-8 by iconv.
std::string DecodedReport(const std::filesystem::path& folder);

// Whether a test can send a running velquo the stop requests of its system (SIGINT, SIGTERM).
bool CanSendStopRequests();
#define VELQUO_REQUIRE_STOP_REQUESTS()          \
    if (!::velquo::test::CanSendStopRequests()) \
    GTEST_SKIP() << "this system gives a test no way to send velquo a stop request"

// `velquo args...` started and left running, its standard error kept in a file, so that a test can
// signal it while it works.
class RunningVelquo {
public:
    RunningVelquo(std::vector<std::string> args, const std::filesystem::path& errorsFile);
    ~RunningVelquo();  // kills and reaps it when still running
    RunningVelquo(const RunningVelquo&) = delete;
    RunningVelquo& operator=(const RunningVelquo&) = delete;

    void Signal(int signal) const;
    // Waits for the end; the exit code, or 128 + the signal that killed it.
    int Wait();

private:
    int pid_ = -1;
    bool waited_ = false;
};

// Waits until folder holds at least count files whose names end with suffix (at most timeoutMs);
// returns whether it did.
bool WaitForFiles(const std::filesystem::path& folder, const std::string& suffix, size_t count,
                  int timeoutMs);

// Files anywhere under folder whose names look like the temporary files outputs are written to.
std::vector<std::string> TemporaryFilesUnder(const std::filesystem::path& folder);

}  // namespace velquo::test
