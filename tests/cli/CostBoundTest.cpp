// What hostile files cost, end to end through velquo compress: each is built here in a few lines,
// and each run's peak memory is held to a ceiling (its time is printed for the record; speed is
// the benchmarks' business). The cost of a file is bounded by what it holds, not by what its
// header declares.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "support/CliSupport.h"
#include "support/HostilePictures.h"
#include "support/MeasuredRun.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

constexpr long CeilingKilobytes = 200 * 1024;

test::RunResult CompressMeasured(const test::TempDir& dir, const std::vector<fs::path>& sources) {
    std::vector<std::string> args = {"compress", "--percent", "50", "--out", (dir / "out").string()};
    for (const fs::path& source : sources) args.push_back(source.string());
    const test::RunResult run = test::RunVelquoMeasured(args, dir.Path());
    std::printf("[ cost     ] %zu file(s) from %s: %.2f s, peak %ld MiB\n", sources.size(),
                sources.front().filename().string().c_str(), run.Seconds, run.PeakKilobytes / 1024);
    return run;
}

// Declared far beyond what the file holds, each fails at once with its reason, and nothing is
// written for it.
TEST(VelquoCost, FilesThatHoldFarLessThanTheyDeclareFailAtOnce) {
    const struct {
        std::string name;
        std::vector<uint8_t> bytes;
        std::string reason;
    } cases[] = {
        {"scans.jpg", test::ProgressiveScanBomb(8192, 8192, 20000),
         "cannot decode: progressive JPEG of more than 100 scans (GenericError)"},
        {"short.bmp", test::BmpDeclaring(16384, 16383),
         "cannot decode: truncated BMP: holds 0 of 16383 rows (GenericError)"},
        {"short.png", test::PngDeclaring(16384, 16383),
         "damaged picture data, nothing could be decoded (GenericError)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        test::WriteBytes(dir / c.name, c.bytes);
        const test::RunResult run = CompressMeasured(dir, {dir / c.name});
        EXPECT_EQ(run.ExitCode, 1) << run.Errors;
        EXPECT_NE(run.Errors.find(c.name + ": " + c.reason), std::string::npos) << run.Errors;
        if (!test::SanitizedBuild()) {
            EXPECT_LT(run.PeakKilobytes, CeilingKilobytes) << "peak memory in KiB";
        }
        EXPECT_EQ(test::FileNames(dir / "out"), std::set<std::string>{"图片说明.html"});
    }
}

// Five large PNGs at once are read row by row: together they stay within the ceiling.
TEST(VelquoCost, FiveLargePngsStreamWithinTheCeiling) {
    if (test::PythonWithPillow().empty()) GTEST_SKIP() << "Python with Pillow is not installed";
    test::TempDir dir;
    const fs::path first = dir / "large0.png";
    const auto made = test::RunProgram({test::PythonWithPillow(), "-c",
                                        "import sys\nfrom PIL import Image, ImageDraw\nimage = "
                                        "Image.new('RGB', (8000, 8000), (200, 120, 40))\n"
                                        "draw = ImageDraw.Draw(image)\nfor i in range(0, 8000, 500): "
                                        "draw.rectangle((i, i, i + 250, 7999), fill=(i % 256, 60, 200))\n"
                                        "image.save(sys.argv[1])\n",
                                        first.string()});
    if (made.ExitCode != 0) GTEST_SKIP() << "Pillow cannot make the pictures: " << made.Errors;
    std::vector<fs::path> sources = {first};
    for (int i = 1; i < 5; ++i) {
        sources.push_back(dir / ("large" + std::to_string(i) + ".png"));
        fs::copy_file(first, sources.back());
    }
    const test::RunResult run = CompressMeasured(dir, sources);
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    if (!test::SanitizedBuild()) {
        EXPECT_LT(run.PeakKilobytes, CeilingKilobytes) << "peak memory in KiB";
    }
    EXPECT_EQ(test::FileNames(dir / "out").size(), 6u);
}

}  // namespace
}  // namespace velquo
