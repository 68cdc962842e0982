// Colour profiles end to end: pictures made from a fixture photo and Debian's own profiles go
// through compress and watermark, and Little CMS (through Pillow's ImageCms) judges the result as
// a colour-managed screen shows it.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "support/CliSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

// Every Source's profile is looked up under this system folder of ICC profiles.
const fs::path Profiles = "/usr/share/color/icc";

std::string Oracle() {
    return (fs::path(VELQUO_SOURCE_DIR) / "tests/support/icc_oracle.py").string();
}

// The oracle's answer, its standard output without the line end.
std::string AskOracle(std::vector<std::string> args) {
    // The Pillow-capable interpreter and the oracle script are placed ahead of the caller's
    // arguments.
    args.insert(args.begin(), {test::PythonWithPillow(), Oracle()});
    const auto run = test::RunProgram(args);
    // A failed run is reported, but its output is still returned, so the caller's own checks run
    // on whatever the oracle printed.
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    std::string answer = run.Output;
    while (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return answer;
}

bool HaveOracle() {
    // The oracle needs both numpy and ImageCms importable, not just an interpreter.
    return !test::PythonWithPillow().empty() &&
           test::RunProgram({test::PythonWithPillow(), "-c", "import numpy; from PIL import ImageCms"})
                   .ExitCode == 0;
}

struct Source {
    const char* Name;
    const char* Kind;  // what the oracle makes: rgb-jpeg, grey-jpeg, cmyk-jpeg, rgb-png
    fs::path Profile;  // Debian's profile it carries
    // When true, an output made without --srgb must carry the same profile. When false, or when
    // --srgb is given, the output must carry no profile.
    bool RgbProfile;   // carried by default; the others are rendered into sRGB
};

const Source Sources[] = {
    {"Adobe RGB (1998), a matrix profile", "rgb-jpeg", Profiles / "colord/AdobeRGB1998.icc", true},
    {"ProPhoto RGB, wide gamut", "rgb-jpeg", Profiles / "colord/ProPhotoRGB.icc", true},
    {"Wide Gamut RGB in a PNG's iCCP", "rgb-png", Profiles / "colord/WideGamutRGB.icc", true},
    {"CMYK SWOP LUT profile of 187 KB", "cmyk-jpeg", Profiles / "ghostscript/default_cmyk.icc", false},
    {"grey", "grey-jpeg", Profiles / "Gray.icc", false},
    {"Adobe RGB in a WebP's ICCP chunk", "rgb-webp", Profiles / "colord/AdobeRGB1998.icc", true},
    {"ProPhoto RGB in a TIFF", "rgb-tiff", Profiles / "colord/ProPhotoRGB.icc", true},
    {"grey TIFF", "grey-tiff", Profiles / "Gray.icc", false},
    {"CMYK TIFF with the SWOP LUT profile", "cmyk-tiff", Profiles / "ghostscript/default_cmyk.icc", false},
};

// The file name extension of what the oracle makes of a kind.
std::string ExtensionOf(const std::string& kind) {
    if (kind == "rgb-png") return ".png";
    if (kind == "rgb-webp") return ".webp";
    // Both TIFF kinds map to ".tif". Every other kind not named above, such as "grey-jpeg", maps
    // to ".jpg".
    if (kind.ends_with("-tiff")) return ".tif";
    return ".jpg";
}

struct Limits {
    double Mean, P95;
};

void ExpectWithin(const fs::path& source, const fs::path& output, Limits limits) {
    std::istringstream answer(AskOracle({"delta", source.string(), output.string()}));
    // The starting values of 99 make any answer that is missing or unreadable fail both limits.
    double mean = 99, p95 = 99;
    answer >> mean >> p95;
    std::printf("      ΔE76 mean %.2f p95 %.2f\n", mean, p95);
    EXPECT_LE(mean, limits.Mean);
    EXPECT_LE(p95, limits.P95);
}

// Each made source through both commands, keeping profiles and with --srgb.
TEST(VelquoColour, TaggedPicturesKeepTheirLookThroughBothCommands) {
    VELQUO_REQUIRE_SHARED_FIXTURES(fixtures);
    if (!HaveOracle()) GTEST_SKIP() << "Python with Pillow and numpy is not installed";
    test::TempDir dir;
    const fs::path mark = dir / "mark.bmp";
    AskOracle({"mark", mark.string()});
    const fs::path photo = fixtures / "exif/mde_Kodak_DX4330.jpg";

    for (const Source& made : Sources) {
        SCOPED_TRACE(made.Name);
        // A missing profile fails this source and moves on to the next instead of stopping the
        // loop.
        if (!fs::exists(made.Profile)) {
            ADD_FAILURE() << made.Profile << " is missing (scripts/install-deps.sh installs it)";
            continue;
        }
        const fs::path source = dir / (std::string("source-") + made.Kind + ExtensionOf(made.Kind));
        AskOracle({"make", photo.string(), made.Profile.string(), made.Kind, source.string()});
        const bool cmyk = std::string(made.Kind).starts_with("cmyk-");
        // CMYK sources get looser colour-difference limits, mean 2.0 and 95th percentile 5.0,
        // against 1.5 and 3.5 for the rest.
        const Limits limits = cmyk ? Limits{2.0, 5.0} : Limits{1.5, 3.5};

        for (const char* command : {"compress", "watermark"}) {
            for (const bool srgb : {false, true}) {
                SCOPED_TRACE(std::string(command) + (srgb ? " --srgb" : ""));
                std::printf("    %s, %s%s\n", made.Name, command, srgb ? " --srgb" : "");
                const fs::path out = dir / (std::string("out-") + command + (srgb ? "-srgb" : ""));
                // The output folder is emptied before each run, so OnlyPicture finds only this
                // run's picture.
                fs::remove_all(out);
                std::vector<std::string> args = {command, "--out", out.string()};
                if (std::string(command) == "compress")
                    args.insert(args.end(), {"--percent", "100", "--quality", "100"});
                else
                    args.insert(args.end(), {"--mark", mark.string()});
                if (srgb) args.push_back("--srgb");
                args.push_back(source.string());
                const auto run = test::RunVelquo(args);
                ASSERT_EQ(run.ExitCode, 0) << run.Errors;
                const fs::path output = test::OnlyPicture(out);
                EXPECT_EQ(AskOracle({"profile", output.string(), made.Profile.string()}),
                          made.RgbProfile && !srgb ? "same" : "none");
                ExpectWithin(source, output, limits);
            }
        }
    }
}

// A CMYK picture (stored as YCCK) whose 557 KB profile spans nine APP2 segments: rendered
// through the whole profile, no profile written.
TEST(VelquoColour, ProfileOverNineSegmentsRendersTheCmykPicture) {
    VELQUO_REQUIRE_SHARED_FIXTURES(fixtures);
    if (!HaveOracle()) GTEST_SKIP() << "Python with Pillow and numpy is not installed";
    test::TempDir dir;
    const fs::path source = fixtures / "exif/mde_Multiple_ICC_segments.jpg";
    const auto run = test::RunVelquo(
        {"compress", "--percent", "100", "--quality", "100", "--out", dir.Path().string(), source.string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    const fs::path output = test::OnlyPicture(dir.Path());
    // The output must carry no profile and must still match the source within the CMYK limits.
    EXPECT_EQ(AskOracle({"profile", output.string(), source.string()}), "none");
    ExpectWithin(source, output, {2.0, 5.0});
}

TEST(VelquoColour, SrgbIsAFlagOfBothCommands) {
    for (const char* command : {"compress", "watermark"}) {
        // "--srgb=yes" must stop both commands with usage status 2, so the paths "x" and "y.jpg"
        // are never used.
        const auto run = test::RunVelquo({command, "--srgb=yes", "--out", "x", "y.jpg"});
        EXPECT_EQ(run.ExitCode, 2) << command;
        EXPECT_NE(run.Errors.find("--srgb takes no value"), std::string::npos) << run.Errors;
    }
}

}  // namespace
}  // namespace velquo
