// What hostile files cost, end to end through velquo compress: each is built here in a few lines,
// and each run's peak memory is held to a ceiling (its time is printed for the record; speed is
// the benchmarks' business). The cost of a file is bounded by what it holds, not by what its
// header declares.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>

#include "imaging/colour/IccProfileReader.h"
#include "support/CliSupport.h"
#include "support/HostilePictures.h"
#include "support/IccTestSupport.h"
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

// Files that carry far more than their picture, hold far less than they declare, or are no
// picture behind a picture's name: each costs what its picture holds. A text chunk is not inflated,
// a file that is no picture is not read beyond its first bytes, and an interlaced PNG cut short
// takes no raster of its declared size (only the pages its passes reached).
TEST(VelquoCost, FilesCostWhatTheirPictureHoldsNotWhatTheyCarry) {
    // Four text chunks of 60 MiB of zeros each, 240 KB in the file.
    const std::vector<uint8_t> text = test::ZtxtChunk(size_t{60} << 20);
    std::vector<uint8_t> texts;
    for (int i = 0; i < 4; ++i) texts.insert(texts.end(), text.begin(), text.end());
    // 250 rows of noise for the first pass of a 16384-wide RGBA picture, stored uncompressed: more
    // than deflate needs to make 16384 × 16384, yet the file ends there.
    std::vector<uint8_t> firstRows;
    for (int y = 0; y < 250; ++y) {
        firstRows.push_back(0);
        for (int x = 0; x < 2048 * 4; ++x)
            firstRows.push_back(static_cast<uint8_t>((x * 131 + y * 71) ^ (x >> 3)));
    }
    const struct {
        std::string name;
        std::function<void(const fs::path&)> make;
        int exitCode;
        std::string reason;  // of the failure, when it fails
        long ceilingMiB;
    } cases[] = {
        {"text.png",
         [&](const fs::path& path) { test::WriteBytes(path, test::PngWithBeforePixels(64, 64, texts)); }, 0,
         "", 100},
        {"zeros.jpg",
         [](const fs::path& path) {
             test::WriteBytes(path, {});
             fs::resize_file(path, uint64_t{1} << 30);  // sparse: no disk is taken
         },
         1, "not a JPEG, BMP, PNG, HEIF, AVIF, WebP or TIFF picture (UnknownImageFormat)", 100},
        {"cut-interlaced.png",
         [](const fs::path& path) { test::WriteBytes(path, test::InterlacedRgbaPngDeclaring(16384, 16384)); },
         1, "cannot decode: truncated PNG: 279 bytes cannot hold 16384 x 16384 pixels (GenericError)", 200},
        {"noise-cut-interlaced.png",
         [&](const fs::path& path) {
             test::WriteBytes(path,
                              test::InterlacedRgbaPngDeclaring(16384, 16384, test::Deflated(firstRows, 0)));
         },
         1, "damaged picture data, nothing could be decoded (GenericError)", 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        c.make(dir / c.name);
        const test::RunResult run = CompressMeasured(dir, {dir / c.name});
        EXPECT_EQ(run.ExitCode, c.exitCode) << run.Errors;
        if (!c.reason.empty()) {
            EXPECT_NE(run.Errors.find(c.name + ": " + c.reason), std::string::npos) << run.Errors;
        }
        if (!test::SanitizedBuild()) {
            EXPECT_LT(run.PeakKilobytes, c.ceilingMiB * 1024) << "peak memory in KiB";
        }
    }
}

// Pictures each with a large profile of its own, some that Little CMS takes and some it refuses:
// the transforms the process keeps for them are bounded in bytes, and it keeps no profile's bytes.
TEST(VelquoCost, PicturesWithProfilesOfTheirOwnShareABoundedCache) {
    const std::vector<uint8_t> srgb = test::ReadProfileOrSkip(test::SrgbProfilePath);
    if (srgb.empty()) GTEST_SKIP() << test::SrgbProfilePath << " is missing";
    test::TempDir dir;
    std::vector<fs::path> sources;
    // Just within the profile reader's 16 MiB, each with a number of its own near its end.
    std::vector<uint8_t> profile = srgb;
    profile.resize(MaxInflatedProfileBytes - 4096, 0);
    const uint32_t size = static_cast<uint32_t>(profile.size());
    for (int i = 0; i < 4; ++i) profile[i] = static_cast<uint8_t>(size >> (24 - 8 * i));
    for (const bool refused : {false, true}) {
        std::vector<uint8_t> own = profile;
        if (refused) own[36] = 'x';     // no "acsp" signature: Little CMS refuses it
        for (int i = 0; i < 12; ++i) {  // 384 MiB of profiles in all
            own[own.size() - 1] = static_cast<uint8_t>(i);
            sources.push_back(dir / ((refused ? "refused" : "taken") + std::to_string(i) + ".png"));
            test::WriteBytes(sources.back(), test::PngWithBeforePixels(16, 16, test::IccpChunk(own)));
        }
    }
    std::vector<std::string> args = {"compress",    "--jobs", "2",
                                     "--no-report", "--out",  (dir / "out").string()};
    for (const fs::path& source : sources) args.push_back(source.string());
    const test::RunResult run = test::RunVelquoMeasured(args, dir.Path());
    std::printf("[ cost     ] %zu pictures with profiles of 16 MiB: %.2f s, peak %ld MiB\n", sources.size(),
                run.Seconds, run.PeakKilobytes / 1024);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(test::FileNames(dir / "out").size(), sources.size());
    if (!test::SanitizedBuild()) {
        EXPECT_LT(run.PeakKilobytes, CeilingKilobytes) << "peak memory in KiB";
    }
}

}  // namespace
}  // namespace velquo
