#pragma once
// Helpers shared by the tests: temporary folders, the shared fixtures, running programs.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "imaging/Raster.h"
#include "imaging/io/Status.h"

namespace velquo::test {

// The status of the ImagingError step throws, Ok when it throws none.
Status StatusOf(const std::function<void()>& step);

// A fresh folder removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The shared fixtures folder (../shared/fixtures beside the checkout), or nothing when absent.
std::optional<std::filesystem::path> SharedFixtures();

// Skips the running test when the shared fixtures are absent.
#define VELQUO_REQUIRE_SHARED_FIXTURES(var)                                               \
    const auto var##Found = ::velquo::test::SharedFixtures();                             \
    if (!var##Found) GTEST_SKIP() << "../shared/fixtures is absent; skipping this check"; \
    const std::filesystem::path var = *var##Found

// Fixtures kept in the project (tests/data).
std::filesystem::path ProjectData(const std::string& name);

// Skips the running test when the program is not on PATH.
bool HaveProgram(const std::string& name);
#define VELQUO_REQUIRE_PROGRAM(name) \
    if (!::velquo::test::HaveProgram(name)) GTEST_SKIP() << name << " is not installed"

// A Python interpreter that has Pillow (the distribution's own first), or empty when none has.
std::string PythonWithPillow();
// The interpreters PythonWithPillow tries, in order: the system's own Python programs only, so that
// each is given paths in the system's own spelling.
std::vector<std::string> PythonCandidates();

struct CommandResult {
    int ExitCode = -1;
    std::string Output;  // standard output
    std::string Errors;  // standard error
};
// Runs argv (no shell) with optional standard input bytes; waits for it to end.
CommandResult RunProgram(const std::vector<std::string>& argv, const std::vector<uint8_t>& input = {});

// Whether this process is the system's superuser, whom permission bits do not stop.
bool RunningAsRoot();
// Whether taking a folder's permission bits away keeps this process out of it: not for root, and
// not on Windows, where they are only the read-only flag.
bool PermissionBitsHold();

// Whether a file's name may be any bytes but "/" and NUL, UTF-8 or not, line breaks included
// (POSIX); Windows names are UTF-16 text without control characters.
bool NamesAreBytes();

// What tells one file from a rewritten one: its file number (inode, or Windows' file index) and
// its modification time to the system's precision; empty when the file cannot be examined.
std::string FileIdentity(const std::filesystem::path& path);

// A file's creation time in the system's own units (Windows keeps one that programs may set);
// nothing where the system gives programs none to set (POSIX) or the file cannot be examined.
std::optional<int64_t> CreationTime(const std::filesystem::path& path);

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// Binary PPM (P6) of a raster's colour channels, and back.
std::vector<uint8_t> ToPpm(const Raster& raster);
Raster FromPnm(const std::vector<uint8_t>& pnm);  // P5 or P6

// A raster of made-up but busy content, so encoders have real work.
Raster TestPattern(int width, int height, uint32_t seed = 1);

// The mean absolute difference of two rasters' colour channels, per channel and pixel (0 to 255);
// the rasters have one size.
double MeanChannelDifference(const Raster& a, const Raster& b);

}  // namespace velquo::test
