// HEIC, AVIF, WebP and TIFF end to end through `velquo compress` and `velquo watermark`: files
// made by the formats' own tools come out as JPEG files that a viewer shows upright, with the
// camera's EXIF (exiftool as the judge) and the new pixel size, and with pixels that the formats'
// own decoders (heif-convert, dwebp, Pillow) agree with as far as JPEG encoding allows.

#include <gtest/gtest.h>

#include <sstream>

#include "support/CliSupport.h"
#include "support/IccTestSupport.h"
#include "support/NewerFormatFiles.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

#define VELQUO_REQUIRE_MADE(made) \
    if (!(made)) GTEST_SKIP() << "heif-enc, cwebp, exiftool or Python with Pillow is missing (" #made ")"

// One exiftool tag of file, as a number where it is one ("-n"); empty when absent.
std::string Tag(const fs::path& file, const std::string& tag) {
    const auto run = test::RunProgram({"exiftool", "-s3", "-n", "-" + tag, file.string()});
    std::string value = run.Output;
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

fs::path Compress(const fs::path& source, const fs::path& out, std::vector<std::string> options = {}) {
    std::vector<std::string> args = {"compress", "--no-report", "--out", out.string()};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(source.string());
    const auto run = test::RunVelquo(args);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    return test::OnlyPicture(out);
}

// What a viewer shows of the output at half size: 32 x 48, red at the top left, blue at the top right.
const std::string UprightAtHalf = "32 48 red blue";

struct CameraCase {
    const char* Name;
    int ExifOrientation;  // what the output's EXIF must say
    bool (*Make)(const fs::path& file, const fs::path& work);
};

bool HeicFromCamera(const fs::path& file, const fs::path& work) {
    return test::MakeCameraJpeg(work / "camera.jpg", 6) && test::MakeHeif(file, work / "camera.jpg");
}
bool WebpFromCamera(const fs::path& file, const fs::path& work) {
    return test::MakeCameraJpeg(work / "camera.jpg", 6, test::AdobeRgbProfilePath) &&
           test::MakeWebp(file, work / "camera.jpg");
}
bool TurnedHeic(const fs::path& file, const fs::path& work) {
    return test::MakeTurnedHeic(file, work);
}

// A phone's or camera's picture comes out as a JPEG viewer shows it upright: from heif-enc's files
// (rows as stored, EXIF orientation 6 kept for the viewer), from a HEIC whose container turns it
// (rows turned by libheif, so the EXIF says 1) and from cwebp's WebP; each with the camera's tags
// and its new pixel size.
TEST(NewerFormats, CameraPicturesComeOutUprightWithTheirExifAndNewSize) {
    const CameraCase cases[] = {
        {"camera.heic", 6, HeicFromCamera},
        {"camera.avif", 6, HeicFromCamera},
        {"turned.heic", 1, TurnedHeic},
        {"camera.webp", 6, WebpFromCamera},
    };
    for (const CameraCase& c : cases) {
        SCOPED_TRACE(c.Name);
        test::TempDir dir;
        const fs::path file = dir / c.Name;
        VELQUO_REQUIRE_MADE(c.Make(file, dir.Path()));
        const fs::path output = Compress(file, dir / "out", {"--percent", "50", "--quality", "95"});
        EXPECT_EQ(test::AskFormatOracle({"shown", output.string()}), UprightAtHalf);
        EXPECT_EQ(Tag(output, "Orientation"), std::to_string(c.ExifOrientation));
        EXPECT_EQ(Tag(output, "Make"), "VelquoCam");
        EXPECT_EQ(Tag(output, "Model"), "Test 1");
        EXPECT_EQ(Tag(output, "DateTimeOriginal"), "2024:01:02 03:04:05");
        // The EXIF size is the output's stored size.
        EXPECT_EQ(Tag(output, "ExifImageWidth"), Tag(output, "ImageWidth"));
        EXPECT_EQ(Tag(output, "ExifImageHeight"), Tag(output, "ImageHeight"));
        EXPECT_EQ(Tag(output, "ExifImageWidth"), c.ExifOrientation == 6 ? "48" : "32");
    }
}

// An RGB profile in a HEIC's 'colr' box, a WebP's ICCP chunk or a TIFF's tag is carried byte for
// byte, as a JPEG's is; --srgb renders it instead.
TEST(NewerFormats, ProfilesFollowTheColourRules) {
    const std::vector<uint8_t> profile = test::ReadProfileOrSkip(test::AdobeRgbProfilePath);
    if (profile.empty()) GTEST_SKIP() << "Debian's Adobe RGB profile is missing";
    test::TempDir dir;
    const fs::path heic = dir / "camera.heic", webp = dir / "camera.webp", tiff = dir / "scan.tiff";
    VELQUO_REQUIRE_MADE(WebpFromCamera(webp, dir.Path()));  // its camera JPEG carries the profile
    VELQUO_REQUIRE_MADE(test::MakeHeif(heic, dir / "camera.jpg"));
    VELQUO_REQUIRE_MADE(test::MakeTiff(tiff, dir.Path(), 6, test::AdobeRgbProfilePath));
    for (const fs::path& source : {heic, webp, tiff}) {
        SCOPED_TRACE(source.filename().string());
        const fs::path carried = Compress(source, dir / ("carried-" + source.extension().string().substr(1)));
        EXPECT_EQ(test::RunProgram({"exiftool", "-b", "-ICC_Profile", carried.string()}).Output,
                  std::string(profile.begin(), profile.end()));
        const fs::path rendered =
            Compress(source, dir / ("srgb-" + source.extension().string().substr(1)), {"--srgb"});
        EXPECT_EQ(Tag(rendered, "ProfileDescription"), "");
    }
}

// A TIFF is turned upright by its own Orientation tag (no EXIF goes with it).
TEST(NewerFormats, TiffsComeOutUprightWhateverTheirOrientation) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        test::TempDir dir;
        const fs::path tiff = dir / "scan.tif";
        VELQUO_REQUIRE_MADE(test::MakeTiff(tiff, dir.Path(), orientation, test::AdobeRgbProfilePath));
        const fs::path output = Compress(tiff, dir / "out", {"--percent", "50", "--quality", "95"});
        EXPECT_EQ(test::AskFormatOracle({"shown", output.string()}), UprightAtHalf);
        EXPECT_EQ(Tag(output, "Orientation"), "");
    }
}

struct OracleCase {
    const char* Name;
    bool (*Make)(const fs::path& file, const fs::path& work);
    std::vector<std::string> (*Decode)(const fs::path& file, const fs::path& png);  // the oracle's command
};

std::vector<std::string> HeifConvert(const fs::path& file, const fs::path& png) {
    return {"heif-convert", file.string(), png.string()};
}
std::vector<std::string> Dwebp(const fs::path& file, const fs::path& png) {
    return {"dwebp", "-quiet", file.string(), "-o", png.string()};
}
bool DeepHeic(const fs::path& file, const fs::path& work) {
    return test::MakeCameraJpeg(work / "camera.jpg", 1) && test::MakeHeif(file, work / "camera.jpg", 10);
}
bool DeepAvif(const fs::path& file, const fs::path& work) {
    return test::MakeCameraJpeg(work / "camera.jpg", 1) && test::MakeHeif(file, work / "camera.jpg", 12);
}

// Every output at full size against the format's own decoder: the differences are no larger than
// JPEG encoding at the same quality makes of the oracle's own pixels.
TEST(NewerFormats, PixelsAgreeWithTheFormatsOwnDecoders) {
    const OracleCase cases[] = {
        {"camera.heic", HeicFromCamera, HeifConvert}, {"camera.avif", HeicFromCamera, HeifConvert},
        {"turned.heic", TurnedHeic, HeifConvert},     {"ten-bit.heic", DeepHeic, HeifConvert},
        {"twelve-bit.avif", DeepAvif, HeifConvert},   {"camera.webp", WebpFromCamera, Dwebp},
    };
    for (const OracleCase& c : cases) {
        SCOPED_TRACE(c.Name);
        test::TempDir dir;
        const fs::path file = dir / c.Name, oracle = dir / "oracle.png";
        VELQUO_REQUIRE_MADE(c.Make(file, dir.Path()));
        VELQUO_REQUIRE_PROGRAM(c.Decode(file, oracle).front());
        const auto decoded = test::RunProgram(c.Decode(file, oracle));
        ASSERT_EQ(decoded.ExitCode, 0) << decoded.Errors;
        const fs::path output = Compress(file, dir / "out", {"--percent", "100", "--quality", "95"});
        std::istringstream words(test::AskFormatOracle({"compare", oracle.string(), output.string(), "95"}));
        double mean = 0, p99 = 0, baseMean = 0, baseP99 = 0;
        ASSERT_TRUE(words >> mean >> p99 >> baseMean >> baseP99);
        EXPECT_LE(mean, 1.5 * baseMean + 0.5) << p99 << " " << baseMean << " " << baseP99;
        EXPECT_LE(p99, 1.5 * baseP99 + 2) << mean << " " << baseMean;
    }
}

// A folder gives the newer formats only when --formats names them; a path named on the command
// line or in a --from list is taken whatever its format.
TEST(NewerFormats, FoldersGiveThemWhenFormatsSaySo) {
    test::TempDir dir;
    const fs::path in = dir / "in";
    fs::create_directories(in);
    VELQUO_REQUIRE_MADE(HeicFromCamera(in / "a.heic", dir.Path()));
    VELQUO_REQUIRE_MADE(test::MakeWebp(in / "b.webp", dir / "camera.jpg"));
    VELQUO_REQUIRE_MADE(test::MakeTiff(in / "c.tif", dir.Path(), 1));
    fs::copy_file(dir / "camera.jpg", in / "d.jpg");
    const std::string out = (dir / "plain").string();

    auto run = test::RunVelquo({"compress", "--no-report", "--out", out, in.string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(test::FileNames(out), (std::set<std::string>{"d_Velquo压缩.jpg"}));

    run = test::RunVelquo({"compress", "--no-report", "--formats", "HEIC,webp,tiff", "--out",
                           (dir / "named").string(), in.string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(test::FileNames(dir / "named"),
              (std::set<std::string>{"a_Velquo压缩.jpg", "b_Velquo压缩.jpg", "c_Velquo压缩.jpg"}));

    // The same for the subfolders of --recursive.
    fs::create_directories(in / "sub");
    fs::copy_file(in / "a.heic", in / "sub" / "e.heic");
    run = test::RunVelquo({"compress", "--no-report", "--recursive", "--formats", "heif", "--out",
                           (dir / "tree").string(), in.string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(test::FileNames(dir / "tree"), (std::set<std::string>{"a_Velquo压缩.jpg", "sub"}));
    EXPECT_EQ(test::FileNames(dir / "tree" / "sub"), (std::set<std::string>{"e_Velquo压缩.jpg"}));

    test::WriteBytes(dir / "list", [&] {
        const std::string text = (in / "a.heic").string() + "\n" + (in / "b.webp").string() + "\n";
        return std::vector<uint8_t>(text.begin(), text.end());
    }());
    run = test::RunVelquo({"compress", "--no-report", "--from", (dir / "list").string(), "--out",
                           (dir / "listed").string(), (in / "c.tif").string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(test::FileNames(dir / "listed"),
              (std::set<std::string>{"a_Velquo压缩.jpg", "b_Velquo压缩.jpg", "c_Velquo压缩.jpg"}));
}

// The watermark run takes them as sources and as the mark, the source at the size it is shown.
TEST(NewerFormats, WatermarkTakesThemAsSourceAndMark) {
    test::TempDir dir;
    VELQUO_REQUIRE_MADE(TurnedHeic(dir / "turned.heic", dir.Path()));
    VELQUO_REQUIRE_MADE(WebpFromCamera(dir / "mark.webp", dir.Path()));
    const auto run = test::RunVelquo({"watermark", "--no-report", "--mark", (dir / "mark.webp").string(),
                                      "--out", (dir / "out").string(), (dir / "turned.heic").string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    const fs::path output = test::OnlyPicture(dir / "out");
    EXPECT_EQ(Tag(output, "ImageWidth"), std::to_string(test::ShownWidth));
    EXPECT_EQ(Tag(output, "ImageHeight"), std::to_string(test::ShownHeight));
}

// An animation gives its first frame; a HEIF of several pictures its primary one.
TEST(NewerFormats, AnimationsAndCollectionsGiveTheirFirstPicture) {
    test::TempDir dir;
    if (!test::HaveFormatOracle()) GTEST_SKIP() << "Python with Pillow is missing";
    test::AskFormatOracle({"webp-anim", (dir / "anim.webp").string()});
    fs::path output = Compress(dir / "anim.webp", dir / "anim", {"--percent", "100"});
    EXPECT_EQ(Tag(output, "ImageWidth"), "48");
    EXPECT_EQ(test::AskFormatOracle({"shown", output.string()}), "48 32 red red");

    VELQUO_REQUIRE_MADE(test::MakeCameraJpeg(dir / "first.jpg", 1));
    VELQUO_REQUIRE_MADE(test::MakeCameraJpeg(dir / "second.jpg", 6));
    VELQUO_REQUIRE_PROGRAM("heif-enc");
    const auto encoded = test::RunProgram({"heif-enc", "-q", "90", (dir / "first.jpg").string(),
                                           (dir / "second.jpg").string(), "-o", (dir / "two.heic").string()});
    ASSERT_EQ(encoded.ExitCode, 0) << encoded.Errors;
    output = Compress(dir / "two.heic", dir / "two", {"--percent", "50"});
    EXPECT_EQ(test::AskFormatOracle({"shown", output.string()}), UprightAtHalf);
    EXPECT_EQ(Tag(output, "ImageWidth"), "32");
}

// A damaged file fails with its library's reason and leaves no output; the run goes on.
TEST(NewerFormats, DamagedFilesFailWithTheirReason) {
    test::TempDir dir;
    VELQUO_REQUIRE_MADE(HeicFromCamera(dir / "whole.heic", dir.Path()));
    VELQUO_REQUIRE_MADE(test::MakeWebp(dir / "whole.webp", dir / "camera.jpg"));
    VELQUO_REQUIRE_MADE(test::MakeTiff(dir / "whole.tif", dir.Path(), 1));
    const struct {
        const char* Name;
        const char* Source;
        double Keep;  // the share of the file kept
        const char* Reason;
    } cases[] = {
        {"cut.heic", "whole.heic", 0.6, "HEIF: "},
        {"cut.webp", "whole.webp", 0.6, "WebP: "},
        {"cut.tif", "whole.tif", 0.5, "TIFF: "},
        {"head.tif", "whole.tif", 0.002, "TIFF: "},
    };
    std::vector<std::string> args = {"compress", "--no-report", "--out", (dir / "out").string()};
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = test::ReadBytes(dir / c.Source);
        bytes.resize(std::max<size_t>(8, static_cast<size_t>(static_cast<double>(bytes.size()) * c.Keep)));
        test::WriteBytes(dir / c.Name, bytes);
        args.push_back((dir / c.Name).string());
    }
    args.push_back((dir / "camera.jpg").string());
    const auto run = test::RunVelquo(args);
    EXPECT_EQ(run.ExitCode, 1) << run.Errors;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const size_t line = run.Errors.find(c.Name);
        ASSERT_NE(line, std::string::npos) << run.Errors;
        const std::string text = run.Errors.substr(line, run.Errors.find('\n', line) - line);
        EXPECT_NE(text.find(c.Reason), std::string::npos) << text;
        // The reason is told on the picture's own line, with its status.
        EXPECT_NE(text.find("(GenericError)"), std::string::npos) << text;
        EXPECT_FALSE(fs::exists(dir / "out" / (fs::path(c.Name).stem().string() + "_Velquo压缩.jpg")));
    }
    EXPECT_TRUE(fs::exists(dir / "out" / "camera_Velquo压缩.jpg"));
}

}  // namespace
}  // namespace velquo
