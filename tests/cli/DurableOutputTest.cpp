// How velquo puts its files in place: under any name the file system allows, synced before they
// take their name and the folder synced after, and with only velquo's own lines on standard error.

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

#include "files/Paths.h"
#include "support/CliSupport.h"
#include "support/HostilePictures.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

// A source whose output name ("<stem>_Velquo压缩.jpg") is exactly 255 long, the most a name may
// have (bytes on POSIX systems, UTF-16 units on Windows): the temporary file beside it must not
// need a longer one.
TEST(VelquoOutput, AnOutputNameOfTheLongestAllowedLengthIsWritten) {
    test::TempDir dir;
    const std::string suffix = "_Velquo压缩.jpg";
    const auto lengthOf = [](const std::string& name) { return PathFromUtf8(name).native().size(); };
    const std::string stem(255 - lengthOf(suffix), 'n');
    // Wine keeps Windows names on the host's file system, whose 255 are bytes: the name's 259 UTF-8
    // bytes do not fit there, whoever writes it.
    test::WriteBytes(dir / PathFromUtf8(stem + suffix), {1});
    if (!fs::exists(dir / PathFromUtf8(stem + suffix)))
        GTEST_SKIP() << "the file system here holds no name of 255 UTF-16 units in " << (stem + suffix).size()
                     << " UTF-8 bytes (wine on a file system that counts bytes)";
    fs::remove(dir / PathFromUtf8(stem + suffix));
    test::WriteTestJpeg(dir / (stem + ".jpg"), 64, 48);
    const auto run = test::RunVelquo(
        {"compress", "--out", Utf8FromPath(dir / "out"), Utf8FromPath(dir / (stem + ".jpg"))});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    ASSERT_EQ(lengthOf(stem + suffix), 255u);
    EXPECT_TRUE(fs::exists(dir / "out" / PathFromUtf8(stem + suffix)));
}

// Every rename (pictures and report alike) follows a sync of the file in the same thread, and is
// followed by a sync of its folder.
TEST(VelquoOutput, EveryFileIsSyncedBeforeItTakesItsName) {
    VELQUO_REQUIRE_PROGRAM("strace");
    test::TempDir dir;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) test::WriteTestJpeg(dir / name, 64, 48);
    const fs::path trace = dir / "trace.txt";
    const auto run = test::RunProgram({"strace", "-f", "-o", trace.string(), "-e",
                                       "trace=fsync,fdatasync,rename,renameat,renameat2", VELQUO_BINARY,
                                       "compress", "--out", (dir / "out").string(), (dir / "a.jpg").string(),
                                       (dir / "b.jpg").string(), (dir / "c.jpg").string()});
    if (run.ExitCode != 0 && run.Errors.find("ptrace") != std::string::npos)
        GTEST_SKIP() << "strace may not trace here: " << run.Errors;
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;

    // "<pid> <call>(..." lines; a call strace shows in two parts is named in its first.
    const std::regex call(R"(^(\d+)\s+(?:<\.\.\. )?(\w+)\()");
    std::map<std::string, std::string> lastCall;
    std::map<std::string, bool> renamePending;
    int renames = 0, syncedRenames = 0, folderSyncs = 0;
    const std::vector<uint8_t> traced = test::ReadBytes(trace);
    std::istringstream lines(std::string(traced.begin(), traced.end()));
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        if (!std::regex_search(line, match, call) || line.find("resumed>") != std::string::npos) continue;
        const std::string pid = match[1], name = match[2];
        if (name.rfind("rename", 0) == 0) {
            ++renames;
            if (lastCall[pid] == "fsync" || lastCall[pid] == "fdatasync") ++syncedRenames;
            renamePending[pid] = true;
        } else if (renamePending[pid]) {
            if (name == "fsync") ++folderSyncs;
            renamePending[pid] = false;
        }
        lastCall[pid] = name;
    }
    EXPECT_EQ(renames, 4) << "three pictures and the report";
    EXPECT_EQ(syncedRenames, renames);
    EXPECT_EQ(folderSyncs, renames);
}

// A cut-off PNG, a BMP that holds too little and a damaged JPEG among whole pictures: standard
// error holds velquo's own lines only, nothing from the libraries beneath.
TEST(VelquoOutput, StandardErrorHoldsOnlyVelquosLines) {
    test::TempDir dir;
    test::WriteTestJpeg(dir / "whole.jpg", 64, 48);
    std::vector<uint8_t> png = test::PngDeclaring(64, 64);
    png.resize(png.size() - 40);  // cut inside the image data
    test::WriteBytes(dir / "cut.png", png);
    test::WriteBytes(dir / "short.bmp", test::BmpDeclaring(4000, 3000));
    std::vector<uint8_t> jpeg = test::ReadBytes(dir / "whole.jpg");
    jpeg.resize(jpeg.size() / 2);
    test::WriteBytes(dir / "half.jpg", jpeg);
    for (const std::string command : {"compress", "watermark"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> args = {command, "--out", (dir / ("out-" + command)).string()};
        if (command == "watermark") args.insert(args.begin() + 1, {"--mark", (dir / "whole.jpg").string()});
        for (const char* name : {"whole.jpg", "cut.png", "short.bmp", "half.jpg"})
            args.push_back((dir / name).string());
        const auto run = test::RunVelquo(args);
        EXPECT_EQ(run.ExitCode, 1);
        std::istringstream lines(run.Errors);
        int count = 0;
        for (std::string line; std::getline(lines, line); ++count)
            EXPECT_EQ(line.rfind("velquo", 0), 0u) << "a line not of velquo's own: " << line;
        EXPECT_GE(count, 2) << run.Errors;
    }
}

}  // namespace
}  // namespace velquo
