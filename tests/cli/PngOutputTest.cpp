// velquo compress --to png: every output is a PNG that pngcheck finds clean and libpng decodes; a
// transparent logo keeps its transparency; a lossless run at the source's size gives the source's
// pixels, a 16-bit source's too where its low bytes carry nothing; the EXIF (pixel size the
// output's, orientation 1 with the pixels turned) and the profile are in their chunks; --strip all
// leaves the EXIF out.
#include <gtest/gtest.h>

#include <filesystem>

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

Raster DecodedPng(const fs::path& file) {
    if (test::HaveProgram("pngcheck")) {
        const auto check = test::RunProgram({"pngcheck", "-q", file.string()});
        EXPECT_EQ(check.ExitCode, 0) << file << check.Output;
    }
    return test::DecodePngWithLibpng(test::ReadBytes(file));
}

std::string Exiftool(const std::vector<std::string>& tags, const fs::path& file) {
    std::vector<std::string> args = {"exiftool", "-s", "-s", "-s"};
    args.insert(args.end(), tags.begin(), tags.end());
    args.push_back(file.string());
    return test::RunProgram(args).Output;
}

// A 64 × 64 logo: an opaque blue disc on a transparent background, its edge half covered.
Raster Logo() {
    Raster logo(64, 64, 0x00000000u);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int d = (x - 32) * (x - 32) + (y - 32) * (y - 32);
            if (d < 24 * 24)
                logo.At(x, y) = 0xFF1050D0u;
            else if (d < 26 * 26)
                logo.At(x, y) = 0x801050D0u;
        }
    return logo;
}

TEST(VelquoPng, LosslessPicturesKeepTheirPixelsAndTransparency) {
    test::TempDir dir;
    const fs::path in = dir / "in";
    fs::create_directories(in);
    const Raster logo = Logo();
    test::SavePng(logo, in / "logo.png");
    const Raster pattern = test::TestPattern(120, 80, 3);
    test::WriteBytes(in / "deep.png", test::EncodePng16(pattern, false));
    test::SaveBmp(pattern, in / "scan.bmp");
    const auto run = test::RunVelquo({"compress", "--to", "png", "--percent", "100", "--formats", "png,bmp",
                                      "--out", (dir / "out").string(), in.string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(test::FileNames(dir / "out"),
              (std::set<std::string>{"logo_Velquo压缩.png", "deep_Velquo压缩.png", "scan_Velquo压缩.png",
                                     "图片说明.html"}));
    EXPECT_EQ(DecodedPng(dir / "out" / PathFromUtf8("logo_Velquo压缩.png")).Pixels, logo.Pixels);
    EXPECT_EQ(DecodedPng(dir / "out" / PathFromUtf8("scan_Velquo压缩.png")).Pixels, pattern.Pixels);
    // 16 bits whose low bytes repeat the high ones: 8 bits lose nothing.
    const std::vector<uint8_t> deep = test::ReadBytes(dir / "out" / PathFromUtf8("deep_Velquo压缩.png"));
    EXPECT_EQ(deep[24], 8) << "bit depth";
    EXPECT_EQ(test::DecodePngWithLibpng(deep).Pixels, pattern.Pixels);
}

TEST(VelquoPng, AScaledLogoStaysTransparent) {
    test::TempDir dir;
    test::SavePng(Logo(), dir / "logo.png");
    for (const auto& [percent, width] : {std::pair{"50", 32}, std::pair{"37", 24}, std::pair{"200", 128}}) {
        SCOPED_TRACE(percent);
        const fs::path out = dir / (std::string("out") + percent);
        const auto run = test::RunVelquo({"compress", "--to", "png", "--percent", percent, "--out",
                                          out.string(), (dir / "logo.png").string()});
        ASSERT_EQ(run.ExitCode, 0) << run.Errors;
        const Raster scaled = DecodedPng(out / PathFromUtf8("logo_Velquo压缩.png"));
        ASSERT_EQ(scaled.Width, width);
        EXPECT_EQ(AlphaOf(scaled.At(0, 0)), 0u);
        EXPECT_EQ(scaled.At(scaled.Width / 2, scaled.Height / 2), 0xFF1050D0u);
        bool partly = false;
        for (const uint32_t p : scaled.Pixels) {
            if (AlphaOf(p) != 0) {
                EXPECT_EQ(p & 0xFFFFFFu, 0x1050D0u) << "no colour from the background";
            }
            partly = partly || (AlphaOf(p) != 0 && AlphaOf(p) != 255);
        }
        EXPECT_TRUE(partly) << "the edge stays soft";
    }
}

TEST(VelquoPng, CarriesExifAndProfileAndTurnsPicturesUpright) {
    VELQUO_REQUIRE_PROGRAM("exiftool");
    const std::vector<uint8_t> profile = test::ReadProfileOrSkip(test::AdobeRgbProfilePath);
    test::TempDir dir;
    const fs::path phone = dir / "phone.jpg";
    test::WritePhoneJpeg(phone, test::TestPattern(60, 40, 6), profile);
    const auto run = test::RunVelquo({"compress", "--to", "png", "--percent", "100", "--no-report", "--out",
                                      (dir / "out").string(), phone.string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    const fs::path png = dir / "out" / PathFromUtf8("phone_Velquo压缩.png");
    const Raster decoded = DecodedPng(png);
    EXPECT_EQ(decoded.Pixels, Oriented(LoadImageFile(phone), 6).Pixels)
        << "the JPEG's pixels, turned upright";
    EXPECT_EQ(Exiftool({"-Orientation#", "-ExifImageWidth", "-ExifImageHeight", "-Make"}, png),
              "1\n40\n60\nPhone\n");
    EXPECT_EQ(Exiftool({"-ProfileDescription"}, png), Exiftool({"-ProfileDescription"}, phone));
    EXPECT_EQ(
        test::RunProgram({"exiftool", "-validate", "-warning", "-error", "-s", "-s", "-s", png.string()})
            .Output,
        "OK\n");

    const auto stripped = test::RunVelquo({"compress", "--to", "png", "--strip", "all", "--no-report",
                                           "--out", (dir / "stripped").string(), phone.string()});
    ASSERT_EQ(stripped.ExitCode, 0) << stripped.Errors;
    const fs::path bare = dir / "stripped" / PathFromUtf8("phone_Velquo压缩.png");
    EXPECT_EQ(Exiftool({"-Make", "-Orientation#"}, bare), "");
    EXPECT_EQ(Exiftool({"-ProfileDescription"}, bare), Exiftool({"-ProfileDescription"}, phone))
        << "the profile stays";
}

TEST(VelquoPng, JpegCodingOptionsAreRefused) {
    for (const char* option : {"--progressive", "--optimize"}) {
        const auto run = test::RunVelquo({"compress", "--to", "png", option, "--out", "out", "x.jpg"});
        EXPECT_EQ(run.ExitCode, 2) << option;
        EXPECT_NE(run.Errors.find("PNG"), std::string::npos) << run.Errors;
    }
}

}  // namespace
}  // namespace velquo
