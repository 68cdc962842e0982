// velquo compress --keep-dates: each output, a kept source and a WebP alike, gets its source's
// modification time as stat reads it (to the nanosecond where the file system keeps them), and on
// Windows its creation time; without the option an output is dated when it was written, and the
// option changes no byte.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "files/Paths.h"
#include "support/CliSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

// The modification time as stat tells it (seconds and nanoseconds), or from the standard library
// where there is no stat (Windows).
std::string ModificationTime(const fs::path& file) {
    if (test::HaveProgram("stat")) {
        const auto run = test::RunProgram({"stat", "-c", "%.9Y", file.string()});
        EXPECT_EQ(run.ExitCode, 0) << run.Errors;
        return run.Output;
    }
    return std::to_string(fs::last_write_time(file).time_since_epoch().count());
}

TEST(VelquoKeepDates, OutputsTakeTheirSourcesDates) {
    test::TempDir dir;
    const fs::path in = dir / "in";
    fs::create_directories(in);
    test::WriteTestJpeg(in / "holiday.jpg", 400, 300);
    test::WriteTestJpeg(in / "party.jpg", 300, 400);
    // Different days, with a fraction of a second, as a camera's card has them.
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(in / "holiday.jpg",
                        now - std::chrono::hours(24 * 700) - std::chrono::nanoseconds(123456700));
    fs::last_write_time(in / "party.jpg",
                        now - std::chrono::hours(24 * 30) - std::chrono::nanoseconds(987654300));

    struct Case {
        const char* Asked;
        std::vector<std::string> Options;
        bool Kept = false;  // the sources (quality 90) are written as they are
    };
    const Case cases[] = {
        {"keep my photos' dates", {"--keep-dates"}},
        {"keep their dates in a web size", {"--keep-dates", "--fit", "200x200"}},
        {"keep their dates as WebP", {"--keep-dates", "--to", "webp"}},
        {"keep the dates of a kept original",
         {"--keep-dates", "--never-larger", "--percent", "100", "--quality", "100"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Asked);
        const fs::path out = dir / ("out" + std::to_string(&c - cases));
        std::vector<std::string> args = {"compress", "--out", out.string(), in.string()};
        args.insert(args.begin() + 1, c.Options.begin(), c.Options.end());
        const auto run = test::RunVelquo(args);
        ASSERT_EQ(run.ExitCode, 0) << run.Errors;
        int outputs = 0;
        for (const auto& entry : fs::directory_iterator(out)) {
            const std::string name = Utf8FromPath(entry.path().filename());
            if (name.find("holiday") == std::string::npos && name.find("party") == std::string::npos)
                continue;
            ++outputs;
            const fs::path source =
                in / (name.find("holiday") != std::string::npos ? "holiday.jpg" : "party.jpg");
            EXPECT_EQ(ModificationTime(entry.path()), ModificationTime(source)) << name;
            EXPECT_EQ(test::ReadBytes(entry.path()) == test::ReadBytes(source), c.Kept) << name;
            if (const std::optional<int64_t> created = test::CreationTime(source)) {
                EXPECT_EQ(test::CreationTime(entry.path()), created) << name;
            }
        }
        EXPECT_EQ(outputs, 2);
    }
}

TEST(VelquoKeepDates, WithoutItOutputsAreNewAndWithItNoByteChanges) {
    test::TempDir dir;
    test::WriteTestJpeg(dir / "old.jpg", 320, 240);
    fs::last_write_time(dir / "old.jpg", fs::file_time_type::clock::now() - std::chrono::hours(24 * 365));
    const auto written = [&](const std::string& name, std::vector<std::string> options) {
        std::vector<std::string> args = {"compress", "--no-report", "--out", (dir / name).string(),
                                         (dir / "old.jpg").string()};
        args.insert(args.begin() + 1, options.begin(), options.end());
        const auto run = test::RunVelquo(args);
        EXPECT_EQ(run.ExitCode, 0) << run.Errors;
        return test::OnlyPicture(dir / name);
    };
    const fs::path plain = written("plain", {}), dated = written("dated", {"--keep-dates"});
    EXPECT_EQ(test::ReadBytes(dated), test::ReadBytes(plain));
    EXPECT_GT(fs::last_write_time(plain), fs::file_time_type::clock::now() - std::chrono::hours(24));
    EXPECT_EQ(fs::last_write_time(dated), fs::last_write_time(dir / "old.jpg"));
}

}  // namespace
}  // namespace velquo
