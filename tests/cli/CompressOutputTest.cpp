// velquo compress end to end: its pictures checked against libjpeg's own tools.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <set>

#include "files/Paths.h"
#include "support/CliSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

const std::string Suffix = "_Velquo压缩";

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// What `cjpeg` makes of a PPM with our encoder settings.
std::vector<uint8_t> CjpegOf(const std::vector<uint8_t>& ppm, int quality) {
    const auto encoded = test::RunProgram({"cjpeg", "-quality", std::to_string(quality), "-dct", "float",
                                           "-baseline", "-sample", "2x2,1x1,1x1"},
                                          ppm);
    EXPECT_EQ(encoded.ExitCode, 0) << encoded.Errors;
    return Bytes(encoded.Output);
}

// The JPEG files in a folder (the report beside them aside).
std::set<std::string> PicturesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".jpg") names.insert(Utf8FromPath(entry.path().filename()));
    return names;
}

TEST(VelquoCompress, AtFullSizeAJpegIsDjpegThenCjpeg) {
    VELQUO_REQUIRE_SHARED_FIXTURES(fixtures);
    VELQUO_REQUIRE_PROGRAM("djpeg");
    VELQUO_REQUIRE_PROGRAM("cjpeg");
    test::TempDir dir;
    // Sources without EXIF, so the output is the encoder's alone: grey, colour with IPTC, and a
    // progressive 4:4:4 picture made here.
    const fs::path progressive = dir / "progressive.jpeg";
    const auto made = test::RunProgram({"cjpeg", "-progressive", "-sample", "1x1", "-quality", "85"},
                                       test::ToPpm(test::TestPattern(61, 47)));
    test::WriteBytes(progressive, Bytes(made.Output));
    for (const fs::path& source : {fixtures / "exif/jpegsuite_baseline_32x32x8_grayscale.jpg",
                                   fixtures / "exif/exiftool_IPTC.jpg", progressive}) {
        SCOPED_TRACE(source.filename().string());
        for (int quality : {1, 37, 90, 100}) {
            const auto run =
                test::RunVelquo({"compress", "--percent", "100", "--quality", std::to_string(quality),
                                 "--out", dir.Path().string(), source.string()});
            ASSERT_EQ(run.ExitCode, 0) << run.Errors;
            const auto decoded = test::RunProgram({"djpeg", "-pnm"}, test::ReadBytes(source));
            ASSERT_EQ(decoded.ExitCode, 0);
            std::vector<uint8_t> pnm = Bytes(decoded.Output);
            if (pnm[1] == '5') pnm = test::ToPpm(test::FromPnm(pnm));  // grey comes in as RGB
            const std::string stem = source.stem().string();
            const std::string extension = source.extension() == ".jpeg" ? ".jpeg" : ".jpg";
            EXPECT_EQ(test::ReadBytes(dir / PathFromUtf8(stem + Suffix + extension)), CjpegOf(pnm, quality))
                << "q" << quality;
        }
    }
}

TEST(VelquoCompress, AtFullSizeAPngIsItsPixelsThroughCjpeg) {
    VELQUO_REQUIRE_SHARED_FIXTURES(fixtures);
    VELQUO_REQUIRE_PROGRAM("cjpeg");
    if (test::PythonWithPillow().empty()) GTEST_SKIP() << "Python with Pillow is not installed";
    test::TempDir dir;
    const fs::path source = fixtures / "png/basn2c08.png";
    const auto run = test::RunVelquo(
        {"compress", "--percent", "100", "--quality", "1", "--out", dir.Path().string(), source.string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    const auto pixels = test::RunProgram(
        {test::PythonWithPillow(),
         (fs::path(VELQUO_SOURCE_DIR) / "tests/support/pillow_over_white.py").string(), source.string()});
    ASSERT_EQ(pixels.ExitCode, 0);
    EXPECT_EQ(test::ReadBytes(dir / PathFromUtf8("basn2c08" + Suffix + ".jpg")),
              CjpegOf(Bytes(pixels.Output), 1));
}

TEST(VelquoCompress, FoldersAreExpandedAndFailuresNamed) {
    VELQUO_REQUIRE_SHARED_FIXTURES(fixtures);
    test::TempDir dir;
    const fs::path in = dir / "in";
    fs::create_directory(in);
    fs::copy_file(fixtures / "exif/ianare_Nikon_D70.jpg", in / "b.JPG");
    fs::copy_file(fixtures / "bmp/g_rgb24.bmp", in / "a.bmp");
    fs::copy_file(fixtures / "png/basn2c08.png", in / "skipped.png");  // a folder gives no PNGs
    fs::copy_file(fixtures / "bmp/g_rgb24.bmp", in / ".hidden.bmp");
    fs::create_directory(in / "sub.jpg");
    test::WriteBytes(in / "broken.jpg", Bytes("not a picture"));
    const fs::path out = dir / "out";  // created, one level

    const auto run = test::RunVelquo({"compress", "--pixels", "64", "--out", out.string(), in.string(),
                                      (fixtures / "png/basn2c08.png").string()});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Errors.find(
                  "broken.jpg: not a JPEG, BMP, PNG, HEIF, AVIF, WebP or TIFF picture (UnknownImageFormat)"),
              std::string::npos)
        << run.Errors;
    EXPECT_EQ(PicturesIn(out), (std::set<std::string>{"a" + Suffix + ".jpg", "b" + Suffix + ".jpg",
                                                      "basn2c08" + Suffix + ".jpg"}));
}

TEST(VelquoCompress, AnEmptyTargetIsAFailureWithNoFile) {
    VELQUO_REQUIRE_SHARED_FIXTURES(fixtures);
    test::TempDir dir;
    const auto run = test::RunVelquo({"compress", "--percent", "1", "--out", dir.Path().string(),
                                      (fixtures / "png/basn2c08.png").string()});  // 32 × 1 % = 0
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Errors.find("basn2c08.png: target size 0 x 0"), std::string::npos) << run.Errors;
    EXPECT_TRUE(PicturesIn(dir.Path()).empty());
}

TEST(VelquoCompress, UsageErrors) {
    test::TempDir dir;
    const std::string out = dir.Path().string();
    const std::vector<std::vector<std::string>> misuses = {
        {"compress", "--out", out},                                               // no picture
        {"compress", "x.jpg"},                                                    // no --out
        {"compress", "--percent", "50", "--pixels", "9", "--out", out, "x.jpg"},  // both sizes
        {"compress", "--quality", "high", "--out", out, "x.jpg"},                 // not a number
        {"compress", "--colour", "red", "--out", out, "x.jpg"},                   // unknown option
        {"compress", "--out"},                                                    // option without value
        {"squash", "x.jpg"},                                                      // unknown command
    };
    for (const auto& args : misuses) {
        const auto run = test::RunVelquo(args);
        EXPECT_EQ(run.ExitCode, 2) << args[1] << ": " << run.Errors;
        EXPECT_NE(run.Errors.find("usage"), std::string::npos);
    }
}

// --out makes every level of its folder that is missing, for both commands. Where a level cannot
// be made, the run names that level and says why; a name the system cannot hold is refused in the
// words it has always had, before any level is made.
TEST(VelquoOutFolder, EveryMissingLevelIsMadeOrTheOneThatCannotBeIsNamed) {
    test::TempDir dir;
    const fs::path picture = dir / "p.jpg";
    test::WriteTestJpeg(picture, 16, 8);
    test::WriteTestJpeg(dir / "mark.jpg", 4, 4);
    test::WriteTestJpeg(dir / "file", 4, 4);  // a file where a folder would have to be
    const std::string top = Utf8FromPath(dir.Path()) + PathSeparator;
    const auto under = [&](std::initializer_list<std::string> levels) {
        std::string path = Utf8FromPath(dir.Path());
        for (const std::string& level : levels) path += PathSeparator + level;
        return path;
    };
    const bool forbidden = ForbiddenInNames('?');
    struct Case {
        std::string Command;
        std::string Out;
        std::string Said;  // empty: the picture is written there
    };
    const std::vector<Case> cases = {
        {"compress", under({"a", "b", "c"}), ""},
        {"watermark", under({"w", "x", "y"}), ""},
        {"compress", under({"t", "u"}) + PathSeparator, ""},  // a trailing separator
        {"compress", under({"file", "c", "d"}),
         "cannot create the folder " + top + "file: a file of that name is there"},
        {"watermark", under({"file", "c"}),
         "cannot create the folder " + top + "file: a file of that name is there"},
        {"compress", under({"n", "q?", "r"}),
         forbidden ? "cannot create the folder: its name holds ?, which Windows does not allow in names"
                   : ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Command + " --out " + c.Out);
        std::vector<std::string> args = {c.Command, "--no-report", "--out", c.Out, picture.string()};
        if (c.Command == "watermark") args.insert(args.begin() + 1, {"--mark", (dir / "mark.jpg").string()});
        const auto run = test::RunVelquo(args);
        if (c.Said.empty()) {
            EXPECT_EQ(run.ExitCode, 0) << run.Errors;
            std::error_code missing;  // a folder that is not there lists nothing
            EXPECT_EQ(
                std::distance(fs::directory_iterator(PathFromUtf8(c.Out), missing), fs::directory_iterator()),
                1)
                << run.Errors;
            continue;
        }
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_NE(run.Errors.find(c.Said), std::string::npos) << run.Errors;
        EXPECT_EQ(run.Errors.find("Invalid filename"), std::string::npos) << run.Errors;
    }
    EXPECT_TRUE(fs::is_regular_file(dir / "file"));
    if (forbidden) EXPECT_FALSE(fs::exists(dir / "n"));
}

// An output folder whose name holds a character the system does not allow in names (Windows'
// < > : " | ? *) is reported in words that say which, like the other file errors, not as the
// system's bare error number; where the system allows them the folder is made as any other.
TEST(VelquoCompress, AFolderNameTheSystemCannotHoldIsSaidInWords) {
    test::TempDir dir;
    const fs::path picture = dir / "a.jpg";
    test::WriteTestJpeg(picture, 16, 8);
    for (const char c : std::string("<>:\"|?*")) {
        SCOPED_TRACE(std::string(1, c));
        const fs::path folder = dir / PathFromUtf8(std::string("out") + c + "x");
        const auto run =
            test::RunVelquo({"compress", "--no-report", "--out", Utf8FromPath(folder), picture.string()});
        if (ForbiddenInNames(c)) {
            EXPECT_EQ(run.ExitCode, 1);
            EXPECT_NE(run.Errors.find(std::string("cannot create the folder: its name holds ") + c +
                                      ", which Windows does not allow in names (< > : \" | ? *)"),
                      std::string::npos)
                << run.Errors;
            EXPECT_EQ(run.Errors.find("I/O error"), std::string::npos) << run.Errors;
        } else {
            EXPECT_EQ(run.ExitCode, 0) << run.Errors;
            EXPECT_TRUE(fs::is_directory(folder));
        }
    }
}

}  // namespace
}  // namespace velquo
