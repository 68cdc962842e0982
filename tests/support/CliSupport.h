#pragma once
// Helpers for the end-to-end tests that run the velquo binary.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/MeasuredRun.h"
#include "support/TestSupport.h"

namespace velquo::test {

// `velquo args...`, waited for.
CommandResult RunVelquo(std::vector<std::string> args);

// The names of the files in a folder.
std::set<std::string> FileNames(const std::filesystem::path& folder);

// The files anywhere under folder, as UTF-8 paths relative to it with "/" between their parts on
// every system; none when the folder is absent.
std::set<std::string> FilesUnder(const std::filesystem::path& folder);

// The two commands as the output-name tests run them: what their outputs are called and sized.
struct VelquoCommand {
    std::string Name;
    std::string Suffix;  // added to a source's name for its output's
    int Percent;         // of the source's width that its output has
};
extern const VelquoCommand BothCommands[2];

// The width of a JPEG as djpeg reads it, or -1.
int JpegWidth(const std::filesystem::path& path);

// The one picture a run left in folder (the report aside); fails the test when there are more.
std::filesystem::path OnlyPicture(const std::filesystem::path& folder);

// A small JPEG of busy made-up content.
void WriteTestJpeg(const std::filesystem::path& path, int width, int height);

// A phone's portrait photo: stored at quality 95 with EXIF orientation 6 and its stored size, and,
// put in by exiftool, Make "Phone" and profile as its ICC profile. Fails the test when exiftool
// does not take them.
void WritePhoneJpeg(const std::filesystem::path& path, const Raster& stored, const std::vector<uint8_t>& profile);

// A GBK file turned into UTF-8 by the system's own converter (iconv; on Windows code page 936);
// fails the test when the file is no GBK.
std::string DecodedGbk(const std::filesystem::path& file);
// The report a job left in folder, so decoded.
std::string DecodedReport(const std::filesystem::path& folder);
// Whether the system's converter is here (iconv may be missing; Windows always has its own).
bool HaveGbkDecoder();
#define VELQUO_REQUIRE_GBK_DECODER() \
    if (!::velquo::test::HaveGbkDecoder()) GTEST_SKIP() << "iconv is not installed"

// Whether a test can send a running velquo the stop requests of its system (SIGINT, SIGTERM).
bool CanSendStopRequests();
#define VELQUO_REQUIRE_STOP_REQUESTS()          \
    if (!::velquo::test::CanSendStopRequests()) \
    GTEST_SKIP() << "this system gives a test no way to send velquo a stop request"

// Waits until folder holds at least count files whose names end with suffix, or the run has
// ended; returns whether the files came. No clock: a busy machine only makes it wait longer.
bool WaitForFiles(VelquoProcess& run, const std::filesystem::path& folder, const std::string& suffix,
                  size_t count);

// Waits until the run's standard error holds text, or the run has ended; returns whether it came.
bool WaitForErrorText(VelquoProcess& run, const std::string& text);

// A named pipe standing where a picture is named: whoever opens it to read waits there until the
// test calls Open, so a run that has reached it cannot end before the test lets it. Opened, it
// reads as no picture at all. POSIX only, as are the stop requests the tests that use it send.
class FifoGate {
public:
    explicit FifoGate(const std::filesystem::path& path);
    ~FifoGate();
    FifoGate(const FifoGate&) = delete;
    FifoGate& operator=(const FifoGate&) = delete;

    // Lets every reader of the pipe through, now and later.
    void Open();

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

// A pipe whose reading end is closed from the start, for a standard stream whose reader has gone.
class PipeWithoutReader {
public:
    PipeWithoutReader();
    ~PipeWithoutReader() { CloseWriteEnd(); }
    PipeWithoutReader(const PipeWithoutReader&) = delete;
    PipeWithoutReader& operator=(const PipeWithoutReader&) = delete;

    // The writing end, a C library descriptor (-1 once closed).
    int WriteEnd() const { return writeEnd_; }
    void CloseWriteEnd();

private:
    int writeEnd_ = -1;
};

// Files anywhere under folder whose names look like the temporary files outputs are written to.
std::vector<std::string> TemporaryFilesUnder(const std::filesystem::path& folder);

}  // namespace velquo::test
