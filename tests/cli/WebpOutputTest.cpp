// velquo compress --to webp: dwebp and webpinfo take every output, named .webp, at the size asked;
// the EXIF (its pixel size the output's) and the colour profile are in their chunks; a turned
// picture comes out upright; --max-size searches WebP's quality.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "exif/ExifBuilder.h"
#include "files/Paths.h"
#include "imaging/formats/ImageDecoder.h"
#include "imaging/formats/JpegWriter.h"
#include "imaging/geometry/Orientation.h"
#include "support/CliSupport.h"
#include "support/IccTestSupport.h"
#include "support/PictureFiles.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

// The picture dwebp reads from a file, or an empty raster when it refuses it.
Raster Dwebp(const fs::path& file) {
    const auto run = test::RunProgram({"dwebp", "-quiet", "-ppm", file.string(), "-o", "-"});
    EXPECT_EQ(run.ExitCode, 0) << file << run.Errors;
    if (run.ExitCode != 0) return Raster();
    return test::FromPnm(std::vector<uint8_t>(run.Output.begin(), run.Output.end()));
}

std::string Exiftool(const std::vector<std::string>& tags, const fs::path& file) {
    std::vector<std::string> args = {"exiftool", "-s", "-s", "-s"};
    args.insert(args.end(), tags.begin(), tags.end());
    args.push_back(file.string());
    return test::RunProgram(args).Output;
}

TEST(VelquoWebp, DwebpAndWebpinfoTakeEveryOutput) {
    VELQUO_REQUIRE_PROGRAM("dwebp");
    VELQUO_REQUIRE_PROGRAM("webpinfo");
    test::TempDir dir;
    const fs::path in = dir / "in";
    fs::create_directories(in);
    test::WriteTestJpeg(in / "photo.jpg", 800, 600);
    test::WriteTestJpeg(in / "Trip.JPEG", 640, 480);
    test::SavePng(test::TestPattern(300, 200, 4), in / "drawing.png");
    const Raster stored = test::TestPattern(400, 300, 6);
    test::WriteBytes(in / "phone.jpg",
                     test::WithExifOrientation(EncodeJpeg(stored, {95, false}), 6, 400, 300));
    struct Case {
        const char* Asked;
        std::vector<std::string> Options;
    };
    const Case cases[] = {
        {"WebP for my web site", {"--to", "webp"}},
        {"WebP at 1024 wide, quality 75", {"--to", "webp", "--width", "1024", "--quality", "75"}},
        {"square WebP thumbnails", {"--to", "webp", "--fill", "160x160"}},
        {"WebP of at most 30 KB", {"--to", "webp", "--max-size", "30K"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Asked);
        const fs::path out = dir / ("out" + std::to_string(&c - cases));
        std::vector<std::string> args = {"compress", "--formats",  "jpg,png",
                                         "--out",    out.string(), in.string()};
        args.insert(args.begin() + 1, c.Options.begin(), c.Options.end());
        const auto run = test::RunVelquo(args);
        ASSERT_EQ(run.ExitCode, 0) << run.Errors;
        EXPECT_EQ(test::FileNames(out),
                  (std::set<std::string>{"Trip_Velquo压缩.webp", "drawing_Velquo压缩.webp",
                                         "phone_Velquo压缩.webp", "photo_Velquo压缩.webp", "图片说明.html"}));
        for (const auto& entry : fs::directory_iterator(out)) {
            if (entry.path().extension() != ".webp") continue;
            const Raster decoded = Dwebp(entry.path());
            const auto info = test::RunProgram({"webpinfo", "-quiet", entry.path().string()});
            EXPECT_EQ(info.ExitCode, 0) << entry.path() << info.Output << info.Errors;
            const Raster ours = LoadImageFile(entry.path());
            EXPECT_EQ(decoded.Width, ours.Width);
            EXPECT_EQ(decoded.Height, ours.Height);
            if (c.Options.size() > 2 && c.Options[2] == "--max-size") {
                EXPECT_LE(fs::file_size(entry.path()), 30u * 1024) << entry.path();
            }
        }
    }
}

TEST(VelquoWebp, CarriesExifAndProfileAndTurnsPicturesUpright) {
    VELQUO_REQUIRE_PROGRAM("dwebp");
    VELQUO_REQUIRE_PROGRAM("exiftool");
    const std::vector<uint8_t> profile = test::ReadProfileOrSkip(test::AdobeRgbProfilePath);
    if (profile.empty()) GTEST_SKIP() << "colord-data's profiles are not installed";
    test::TempDir dir;
    const fs::path phone = dir / "phone.jpg";
    test::WritePhoneJpeg(phone, test::TestPattern(400, 300, 6), profile);

    struct Case {
        const char* Asked;
        std::vector<std::string> Size;
        int Width, Height;  // upright, as the phone showed it
        bool FullSize = false;
    };
    const Case cases[] = {
        {"my phone photo as WebP", {"--percent", "100"}, 300, 400, true},
        {"my phone photo as WebP, 150 wide", {"--width", "150"}, 150, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Asked);
        const fs::path out = dir / ("out" + std::to_string(&c - cases));
        std::vector<std::string> args = {"compress", "--to",       "webp",        "--no-report",
                                         "--out",    out.string(), phone.string()};
        args.insert(args.begin() + 1, c.Size.begin(), c.Size.end());
        const auto run = test::RunVelquo(args);
        ASSERT_EQ(run.ExitCode, 0) << run.Errors;
        const fs::path webp = out / PathFromUtf8("phone_Velquo压缩.webp");
        // Upright: the source's pixels turned (and scaled), within lossy coding.
        const Raster decoded = Dwebp(webp);
        ASSERT_EQ(decoded.Width, c.Width);
        ASSERT_EQ(decoded.Height, c.Height);
        if (c.FullSize) {
            EXPECT_LT(test::MeanChannelDifference(decoded, Oriented(LoadImageFile(phone), 6)), 6.0);
        }
        // The EXIF says upright and gives the output's pixel size.
        EXPECT_EQ(Exiftool({"-Orientation#", "-ExifImageWidth", "-ExifImageHeight", "-Make"}, webp),
                  "1\n" + std::to_string(c.Width) + "\n" + std::to_string(c.Height) + "\nPhone\n");
        EXPECT_EQ(Exiftool({"-ProfileDescription"}, webp), Exiftool({"-ProfileDescription"}, phone));
        EXPECT_EQ(
            test::RunProgram({"exiftool", "-validate", "-warning", "-error", "-s", "-s", "-s", webp.string()})
                .Output,
            "OK\n");
    }
}

TEST(VelquoWebp, ABudgetSearchesWebpsQuality) {
    VELQUO_REQUIRE_PROGRAM("python3");
    test::TempDir dir;
    const fs::path in = dir / "in";
    fs::create_directories(in);
    for (int i = 0; i < 3; ++i)
        test::WriteTestJpeg(in / ("p" + std::to_string(i) + ".jpg"), 900 + 100 * i, 700);
    const fs::path results = dir / "results.jsonl";
    const auto run =
        test::RunVelquo({"compress", "--to", "webp", "--percent", "100", "--max-size", "40K", "--results",
                         results.string(), "--out", (dir / "out").string(), in.string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    const char* read = R"(import json, os, sys
for line in open(sys.argv[1], encoding="utf-8"):
    r = json.loads(line)
    print(r["output"].endswith(".webp"), r["quality"], r["shrunk"], r["bytes"] == os.path.getsize(r["output"]), r["bytes"] <= 40960, r["width"])
)";
    const auto parsed = test::RunProgram({"python3", "-c", read, results.string()});
    ASSERT_EQ(parsed.ExitCode, 0) << parsed.Errors;
    std::istringstream lines(parsed.Output);
    int count = 0;
    for (std::string webp, shrunk, exact, fits; lines >> webp;) {
        int quality = 0, width = 0;
        lines >> quality >> shrunk >> exact >> fits >> width;
        ++count;
        EXPECT_EQ(webp + exact + fits, "TrueTrueTrue") << parsed.Output;
        EXPECT_LT(quality, 90) << parsed.Output;  // these busy pictures do not fit at the quality asked
        EXPECT_GE(quality, 40) << parsed.Output;
    }
    EXPECT_EQ(count, 3);
}

}  // namespace
}  // namespace velquo
