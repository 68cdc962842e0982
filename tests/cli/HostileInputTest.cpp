// velquo compress and velquo watermark against what a user's disk may hold: pictures that declare
// absurd sizes, every damaged and odd file of the shared fixtures, an output folder that cannot be
// written, a full disk and sources that vanish while the run goes on.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "imaging/formats/ImageDecoder.h"
#include "support/CliSupport.h"
#include "support/HostilePictures.h"
#include "support/MeasuredRun.h"
#include "support/TestSupport.h"

extern char** environ;

namespace velquo {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

// The lines velquo wrote about failed pictures: "velquo: <path>: <reason>".
// The lines that name a failed picture: not the summary, and not the warnings for damaged sources
// that were written all the same.
std::vector<std::string> FailureLines(const std::string& errors) {
    std::vector<std::string> lines;
    std::istringstream in(errors);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("velquo: ", 0) == 0 && line.find(": ", 8) != std::string::npos &&
            line.rfind("velquo: compressed ", 0) != 0 && line.rfind("velquo: watermarked ", 0) != 0 &&
            line.find(": warning: ") == std::string::npos)
            lines.push_back(line);
    return lines;
}

size_t LinesNaming(const std::vector<std::string>& lines, const std::string& name) {
    size_t count = 0;
    for (const std::string& line : lines)
        if (line.find(name + ": ") != std::string::npos) ++count;
    return count;
}

std::vector<fs::path> FilesEndingWith(const fs::path& folder, const std::string& ending) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.size() >= ending.size() &&
            name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            files.push_back(entry.path());
    }
    return files;
}

// Every JPEG velquo left must be whole: it decodes and its stream ends with EOI.
void ExpectOnlyWholePictures(const fs::path& folder) {
    EXPECT_TRUE(FilesEndingWith(folder, ".tmp").empty()) << "a temporary file was left in " << folder;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".htm") != std::string::npos) continue;
        SCOPED_TRACE(entry.path().filename().string());
        const Bytes bytes = test::ReadBytes(entry.path());
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_TRUE(bytes[bytes.size() - 2] == 0xFF && bytes[bytes.size() - 1] == 0xD9) << "cut short";
        EXPECT_NO_THROW(DecodeImage(bytes));
    }
}

std::map<fs::path, Bytes> Snapshot(const std::vector<fs::path>& files) {
    std::map<fs::path, Bytes> contents;
    for (const fs::path& file : files) contents[file] = test::ReadBytes(file);
    return contents;
}

void ExpectUnchanged(const std::map<fs::path, Bytes>& before) {
    for (const auto& [file, bytes] : before) {
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_TRUE(test::ReadBytes(file) == bytes) << file << " was changed";
    }
}

// A file system mounted for the test's life; unmounted (lazily, should a file still be open) when
// it goes.
class TestMount {
public:
    // Mounts a tmpfs with options at folder; false when this process may not mount.
    bool Mount(const fs::path& folder, const std::string& options) {
        if (!test::RunningAsRoot() || !test::HaveProgram("mount")) return false;
        const auto run = test::RunProgram({"mount", "-t", "tmpfs", "-o", options, "tmpfs", folder.string()});
        if (run.ExitCode == 0) folder_ = folder;
        return run.ExitCode == 0;
    }
    ~TestMount() {
        if (!folder_.empty()) test::RunProgram({"umount", "-l", folder_.string()});
    }

private:
    fs::path folder_;
};

std::vector<std::string> CommandFor(const std::string& command, const fs::path& mark, const fs::path& out) {
    if (command == "compress") return {"compress", "--percent", "50", "--out", out.string()};
    return {"watermark", "--mark", mark.string(), "--out", out.string()};
}

class VelquoHostile : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(dir_ / "in");
        mark_ = dir_ / "mark.jpg";
        test::WriteTestJpeg(mark_, 24, 16);
    }
    fs::path In(const std::string& name) const { return dir_.Path() / "in" / name; }

    test::TempDir dir_;
    fs::path mark_;
};

// A few hundred bytes declaring gigapixels: the picture fails at once, named with OutOfMemory, in
// little memory, and nothing is written for it.
TEST_F(VelquoHostile, BombsFailAtOnceInLittleMemory) {
    const std::vector<std::pair<std::string, Bytes>> bombs = {
        {"bomb.jpg", test::JpegBomb()}, {"bomb.png", test::PngBomb()}, {"bomb.bmp", test::BmpBomb()}};
    for (const auto& [name, bytes] : bombs) {
        test::WriteBytes(In(name), bytes);
        for (const std::string command : {"compress", "watermark"}) {
            SCOPED_TRACE(name + " through " + command);
            const fs::path out = dir_ / ("out-" + command + "-" + name);
            std::vector<std::string> args = CommandFor(command, mark_, out);
            args.push_back(In(name).string());
            const test::RunResult run = test::RunVelquoMeasured(args, dir_.Path());
            EXPECT_EQ(run.ExitCode, 1) << run.Errors;
            const auto failures = FailureLines(run.Errors);
            ASSERT_EQ(failures.size(), 1u) << run.Errors;
            EXPECT_NE(failures[0].find(name + ": too large: not enough memory to decode it (OutOfMemory)"),
                      std::string::npos)
                << run.Errors;
            // ASan's shadow memory and quarantine alone exceed the figure; the plain build measures it.
            if (!Sanitized) {
                EXPECT_LT(run.PeakKilobytes, 100 * 1024) << "peak memory in KiB";
            }
            EXPECT_TRUE(FilesEndingWith(out, ".jpg").empty() && FilesEndingWith(out, ".png").empty() &&
                        FilesEndingWith(out, ".bmp").empty() && FilesEndingWith(out, ".tmp").empty());
        }
    }
    // The bomb as the watermark fails every picture in the same way.
    test::WriteTestJpeg(In("plain.jpg"), 20, 20);
    const test::RunResult run =
        test::RunVelquoMeasured({"watermark", "--mark", In("bomb.png").string(), "--out",
                                 (dir_ / "marked").string(), In("plain.jpg").string()},
                                dir_.Path());
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Errors.find("plain.jpg: too large: not enough memory to decode it (OutOfMemory)"),
              std::string::npos)
        << run.Errors;
    EXPECT_FALSE(fs::exists(dir_ / "marked" / "plain.jpg"));
}

// Every shared fixture, the damaged ones too, through both commands: no crash, every picture either
// written whole or named once with its reason, no temporary file left, every source untouched.
TEST_F(VelquoHostile, EveryFixtureThroughBothCommands) {
    VELQUO_REQUIRE_SHARED_FIXTURES(fixtures);
    std::vector<fs::path> sources;
    for (const char* folder : {"exif", "png", "bmp"})
        for (const auto& entry : fs::directory_iterator(fixtures / folder)) {
            sources.push_back(In(entry.path().filename().string()));
            fs::copy_file(entry.path(), sources.back());
        }
    const auto before = Snapshot(sources);

    for (const std::string command : {"compress", "watermark"}) {
        SCOPED_TRACE(command);
        const fs::path out = dir_ / ("out-" + command);
        std::vector<std::string> args = CommandFor(command, mark_, out);
        for (const fs::path& source : sources) args.push_back(source.string());
        const test::RunResult run = test::RunVelquoMeasured(args, dir_.Path());
        ASSERT_TRUE(run.ExitCode == 0 || run.ExitCode == 1) << "exit " << run.ExitCode << "\n" << run.Errors;

        const auto failures = FailureLines(run.Errors);
        const size_t written = FilesEndingWith(out, ".jpg").size() + FilesEndingWith(out, ".jpeg").size() +
                               FilesEndingWith(out, ".png").size() + FilesEndingWith(out, ".bmp").size();
        EXPECT_EQ(written + failures.size(), sources.size()) << run.Errors;
        for (const fs::path& source : sources) {
            const std::string name = source.filename().string();
            EXPECT_LE(LinesNaming(failures, name), 1u) << name;
            // The suites' good files and the camera photographs always make a picture.
            if (name.rfind("g_", 0) == 0 || name.rfind("bas", 0) == 0 || name.rfind("mde_", 0) == 0) {
                EXPECT_EQ(LinesNaming(failures, name), 0u) << run.Errors;
            }
        }
        ExpectOnlyWholePictures(out);
        // A photograph with stray bytes before a marker decodes with jpeglib's warning (djpeg
        // exits 2 on it): written, and named as damaged.
        EXPECT_NE(run.Errors.find("mde_issue_121.jpg: warning: damaged picture"), std::string::npos)
            << run.Errors;
    }
    ExpectUnchanged(before);
}

// A folder the user cannot write to: its permission bits for an ordinary user, a read-only mount
// for root (who ignores permission bits). Writable again when the object goes.
class UnwritableFolder {
public:
    // False when neither is possible here.
    bool Make(const fs::path& folder) {
        fs::create_directory(folder);
        if (test::RunningAsRoot()) return mount_.Mount(folder, "ro,size=1m");
        if (!test::PermissionBitsHold()) return false;
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        folder_ = folder;
        return true;
    }
    ~UnwritableFolder() {
        std::error_code ignored;
        if (!folder_.empty()) fs::permissions(folder_, fs::perms::owner_all, ignored);
    }

private:
    TestMount mount_;
    fs::path folder_;
};

TEST_F(VelquoHostile, AnUnwritableOutputFolderNamesEveryPictureAndWritesNothing) {
    std::vector<fs::path> sources;
    for (const std::string name : {"a.jpg", "b.jpg", "c.jpg"}) {
        sources.push_back(In(name));
        test::WriteTestJpeg(sources.back(), 40, 30);
    }
    const auto before = Snapshot(sources);
    const fs::path out = dir_ / "locked";
    UnwritableFolder unwritable;
    if (!unwritable.Make(out))
        GTEST_SKIP() << "running as root without the right to mount: no folder here is unwritable";

    for (const std::string command : {"compress", "watermark"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> args = CommandFor(command, mark_, out);
        for (const fs::path& source : sources) args.push_back(source.string());
        const test::RunResult run = test::RunVelquoMeasured(args, dir_.Path());
        EXPECT_EQ(run.ExitCode, 1) << run.Errors;
        const auto failures = FailureLines(run.Errors);
        for (const fs::path& source : sources)
            EXPECT_EQ(LinesNaming(failures, source.string()), 1u) << run.Errors;
        EXPECT_TRUE(fs::is_empty(out));
    }
    ExpectUnchanged(before);
}

TEST_F(VelquoHostile, AFileWhereTheOutputFolderShouldBeIsNamedAndLeftAlone) {
    test::WriteTestJpeg(In("a.jpg"), 40, 30);
    const fs::path out = dir_ / "out";
    test::WriteBytes(out, {'k', 'e', 'e', 'p'});
    for (const std::string command : {"compress", "watermark"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> args = CommandFor(command, mark_, out);
        args.push_back(In("a.jpg").string());
        const test::RunResult run = test::RunVelquoMeasured(args, dir_.Path());
        EXPECT_EQ(run.ExitCode, 1) << run.Errors;
        EXPECT_EQ(FailureLines(run.Errors).size(), 1u) << run.Errors;
        EXPECT_EQ(test::ReadBytes(out), (Bytes{'k', 'e', 'e', 'p'}));
        EXPECT_TRUE(FilesEndingWith(dir_.Path(), ".tmp").empty());
    }
}

// A disk that fills up: the picture that does not fit is named with the system's reason, the others
// are written, and no half-written file or temporary file stays.
TEST_F(VelquoHostile, AFullDiskNamesThePictureThatDidNotFitAndTheRestGoOn) {
    const fs::path out = dir_ / "small-disk";
    fs::create_directory(out);
    TestMount mount;
    if (!mount.Mount(out, "size=200k"))
        GTEST_SKIP() << "a small disk needs a tmpfs mount, which needs root with the right to mount";
    test::WriteTestJpeg(In("big.jpg"), 1600, 1200);  // busy content: far more than 200 KB at quality 100
    test::WriteTestJpeg(In("small.jpg"), 40, 30);

    for (const std::string command : {"compress", "watermark"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> args =
            command == "compress"
                ? std::vector<std::string>{"compress", "--percent", "100",       "--quality",
                                           "100",      "--out",     out.string()}
                : CommandFor(command, mark_, out);
        args.push_back(In("big.jpg").string());
        args.push_back(In("small.jpg").string());
        const test::RunResult run = test::RunVelquoMeasured(args, dir_.Path());
        EXPECT_EQ(run.ExitCode, 1) << run.Errors;
        const auto failures = FailureLines(run.Errors);
        EXPECT_EQ(LinesNaming(failures, In("big.jpg").string()), 1u) << run.Errors;
        EXPECT_LE(LinesNaming(failures, In("small.jpg").string()), 1u) << run.Errors;
        if (command == "compress") {
            EXPECT_NE(run.Errors.find("No space left on device"), std::string::npos) << run.Errors;
        }
        ExpectOnlyWholePictures(out);
        for (const auto& entry : fs::directory_iterator(out)) fs::remove(entry.path());
    }
}

// Sources deleted while the run goes on (after the first picture is done) are each named once as
// not found; the others are written as usual. Run into a writable folder and into an unwritable one.
TEST_F(VelquoHostile, SourcesDeletedMidwayAreNamedAndTheRestGoOn) {
    constexpr int Count = 24;
    std::vector<fs::path> sources;
    for (int i = 0; i < Count; ++i) {
        sources.push_back(In("p" + std::to_string(100 + i) + ".jpg"));
        test::WriteTestJpeg(sources.back(), 1200, 900);
    }
    UnwritableFolder unwritable;
    const fs::path locked = dir_ / "locked";
    const bool haveLocked = unwritable.Make(locked);

    for (const std::string command : {"compress", "watermark"}) {
        for (const bool writable : {true, false}) {
            if (!writable && !haveLocked) continue;
            SCOPED_TRACE(command + (writable ? " into a writable folder" : " into an unwritable folder"));
            for (const fs::path& source : sources)
                if (!fs::exists(source)) test::WriteTestJpeg(source, 1200, 900);
            const fs::path out = writable ? dir_ / ("out-" + command) : locked;
            // At full size every picture is decoded and encoded whole: the run takes long enough.
            std::vector<std::string> args =
                command == "compress"
                    ? std::vector<std::string>{"compress", "--percent", "100", "--out", out.string()}
                    : CommandFor(command, mark_, out);
            for (const fs::path& source : sources) args.push_back(source.string());

            // Both commands work up the list from its last line: delete what comes first.
            const std::vector<fs::path> doomed(sources.begin(), sources.begin() + 3);
            test::VelquoProcess process(args, dir_ / "stderr.txt");
            // The first picture done or failed: the run is at work, 21 pictures from the doomed ones.
            while (process.Errors().empty() && FilesEndingWith(out, ".jpg").empty() && !process.Ended())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            for (const fs::path& source : doomed) fs::remove(source);
            const int exitCode = process.Wait();
            const std::string errors = process.Errors();

            EXPECT_EQ(exitCode, 1) << errors;
            const auto failures = FailureLines(errors);
            for (const fs::path& source : sources) {
                const bool gone = std::find(doomed.begin(), doomed.end(), source) != doomed.end();
                const size_t named = LinesNaming(failures, source.string());
                if (!writable) {
                    EXPECT_EQ(named, 1u) << source;
                } else if (gone) {
                    // Deleted before its turn (the run takes far longer than the first picture).
                    EXPECT_EQ(named, 1u) << errors;
                    EXPECT_NE(errors.find(source.string() + ": cannot read: no such file (FileNotFound)"),
                              std::string::npos);
                } else {
                    EXPECT_EQ(named, 0u) << errors;
                }
            }
            if (writable) {
                EXPECT_EQ(FilesEndingWith(out, ".jpg").size(), static_cast<size_t>(Count - 3));
            }
            ExpectOnlyWholePictures(out);
        }
    }
}

}  // namespace
}  // namespace velquo
