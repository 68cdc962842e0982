// The watermark sub-command, run through the built program.

#include <gtest/gtest.h>

#include <fstream>

#include "WatermarkTestSupport.h"
#include "files/Paths.h"
#include "support/TestFonts.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

using test::DecodeWithDjpeg;
using test::Filled;
using test::Luma;

constexpr uint32_t Black = 0xFF000000u;
constexpr uint32_t White = 0xFFFFFFFFu;

class WatermarkCommand : public testing::Test {
protected:
    void SetUp() override {
        VELQUO_REQUIRE_PROGRAM("djpeg");
        test::SavePng(Filled(8, 8, White), dir_ / "mark.png");
    }

    test::CommandResult Run(std::vector<std::string> args) const {
        args.insert(args.begin(), {VELQUO_BINARY, "watermark"});
        return test::RunProgram(args);
    }
    std::string P(const std::string& name) const { return Utf8FromPath(dir_ / PathFromUtf8(name)); }
    bool IsJpeg(const std::string& name) const {
        const std::vector<uint8_t> bytes = test::ReadBytes(dir_ / PathFromUtf8(name));
        return bytes.size() > 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
    }

    test::TempDir dir_;
};

TEST_F(WatermarkCommand, WritesJpegDataUnderTheSourcesOwnExtension) {
    test::SavePng(Filled(30, 20, Black), dir_ / "x.png");
    test::SavePng(Filled(30, 20, Black), dir_ / "scan");
    test::SaveBmp(Filled(30, 20, Black), dir_ / "Photo.final.BMP");
    const auto result =
        Run({"--mark", P("mark.png"), "--out", P("out"), P("x.png"), P("scan"), P("Photo.final.BMP")});
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;
    EXPECT_TRUE(IsJpeg("out/x_Velquo水印.png"));
    EXPECT_TRUE(IsJpeg("out/scan_Velquo水印"));
    EXPECT_TRUE(IsJpeg("out/Photo.final_Velquo水印.BMP"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "out" / PathFromUtf8("图片说明.html")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "out"), {}), 4)
        << "3 pictures and the report";
    EXPECT_NE(result.Errors.find("watermarked 3 of 3"), std::string::npos) << result.Errors;
}

// Defaults are the window's: right bottom at full strength.
TEST_F(WatermarkCommand, PositionAndOpacityReachThePicture) {
    test::SavePng(Filled(32, 32, Black), dir_ / "a.png");
    struct Case {
        std::vector<std::string> Options;
        int X, Y;
        int Luma;
    };
    for (const Case& c :
         {Case{{}, 28, 28, 255}, Case{{"--position", "4", "--opacity", "50"}, 4, 4, 128},
          Case{{"--position=5", "--opacity=10"}, 16, 16, 26}, Case{{"--position", "2"}, 28, 4, 255}}) {
        std::vector<std::string> args = {"--mark", P("mark.png"), "--out", P("out")};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        args.push_back(P("a.png"));
        const auto result = Run(args);
        ASSERT_EQ(result.ExitCode, 0) << result.Errors;
        const Raster picture = DecodeWithDjpeg(dir_ / "out" / PathFromUtf8("a_Velquo水印.png"));
        ASSERT_EQ(picture.Width, 32);
        EXPECT_NEAR(Luma(picture.At(c.X, c.Y)), c.Luma, 2) << testing::PrintToString(c.Options);
        EXPECT_LT(Luma(picture.At(c.X < 16 ? 31 : 0, c.Y < 16 ? 31 : 0)), 3) << "the far corner stays black";
    }
}

TEST_F(WatermarkCommand, AFailingPictureIsReportedAndTheOthersGoOn) {
    test::SavePng(Filled(10, 10, Black), dir_ / "a.png");
    test::WriteBytes(dir_ / "b.png", {'t', 'e', 'x', 't'});
    test::SavePng(Filled(10, 10, Black), dir_ / "c.png");
    const auto result =
        Run({"--mark", P("mark.png"), "--out", P("out"), P("a.png"), P("b.png"), P("gone.png"), P("c.png")});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_NE(
        result.Errors.find(P("b.png") +
                           ": not a JPEG, BMP, PNG, HEIF, AVIF, WebP or TIFF picture (UnknownImageFormat)\n"),
        std::string::npos)
        << result.Errors;
    EXPECT_NE(result.Errors.find(P("gone.png") + ": cannot read: no such file (FileNotFound)\n"),
              std::string::npos)
        << result.Errors;
    EXPECT_TRUE(IsJpeg("out/a_Velquo水印.png"));
    EXPECT_TRUE(IsJpeg("out/c_Velquo水印.png"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "out" / PathFromUtf8("图片说明.html")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "out"), {}), 3)
        << "2 pictures and the report";
}

TEST_F(WatermarkCommand, AnUnreadableWatermarkFailsEveryPictureWithoutOutput) {
    test::SavePng(Filled(10, 10, Black), dir_ / "a.png");
    test::WriteBytes(dir_ / "broken.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0});
    const auto result = Run({"--mark", P("broken.png"), "--out", P("out"), P("a.png")});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_NE(
        result.Errors.find(P("a.png") + ": damaged picture data, nothing could be decoded (GenericError)"),
        std::string::npos)
        << result.Errors;
    EXPECT_TRUE(std::filesystem::exists(dir_ / "out" / PathFromUtf8("图片说明.html")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "out"), {}), 1) << "only the report";
}

// A folder adds its JPEG and BMP files, as a drop on the window does.
TEST_F(WatermarkCommand, AFolderAddsItsPictures) {
    std::filesystem::create_directory(dir_ / "in");
    test::SaveBmp(Filled(10, 10, Black), dir_ / "in" / "one.bmp");
    test::SavePng(Filled(10, 10, Black), dir_ / "in" / "two.png");
    const auto result = Run({"--mark", P("mark.png"), "--out", P("out"), P("in")});
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;
    EXPECT_TRUE(IsJpeg("out/one_Velquo水印.bmp"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out" / PathFromUtf8("two_Velquo水印.png")));
}

// Names follow the order given, whatever order the pictures are taken in: of two pictures with the
// same name the one named first keeps the name, the other is numbered; both are written.
TEST_F(WatermarkCommand, OfTwoPicturesWithOneNameTheLaterNamedIsNumbered) {
    std::filesystem::create_directory(dir_ / "a");
    std::filesystem::create_directory(dir_ / "b");
    test::SavePng(Filled(10, 10, Black), dir_ / "a" / "p.png");
    test::SavePng(Filled(10, 10, 0xFF808080u), dir_ / "b" / "p.png");
    const auto ordered = Run({"--mark", P("mark.png"), "--out", P("out"), P("a/p.png"), P("b/p.png")});
    ASSERT_EQ(ordered.ExitCode, 0) << ordered.Errors;
    EXPECT_LT(Luma(DecodeWithDjpeg(dir_ / "out" / PathFromUtf8("p_Velquo水印.png")).At(0, 0)), 3);
    EXPECT_NEAR(Luma(DecodeWithDjpeg(dir_ / "out" / PathFromUtf8("p_Velquo水印 (2).png")).At(0, 0)), 128, 3);
}

// Outputs written beside their sources never replace one of them.
TEST_F(WatermarkCommand, AnOutputNamedLikeASourceLeavesTheSourceAlone) {
    test::SavePng(Filled(10, 10, Black), dir_ / "a.png");
    test::SavePng(Filled(10, 10, 0xFF808080u), dir_ / PathFromUtf8("a_Velquo水印.png"));
    const std::vector<uint8_t> before = test::ReadBytes(dir_ / PathFromUtf8("a_Velquo水印.png"));
    const auto result = Run({"--mark", P("mark.png"), "--out", P(""), P("a.png"), P("a_Velquo水印.png")});
    ASSERT_EQ(result.ExitCode, 0) << result.Errors;
    EXPECT_EQ(test::ReadBytes(dir_ / PathFromUtf8("a_Velquo水印.png")), before);
    EXPECT_TRUE(IsJpeg("a_Velquo水印 (2).png"));
    EXPECT_TRUE(IsJpeg("a_Velquo水印_Velquo水印.png"));
}

TEST_F(WatermarkCommand, AMissingWatermarkIsAUsageErrorWithTheWindowsMessage) {
    test::SavePng(Filled(10, 10, Black), dir_ / "a.png");
    const auto result = Run({"--mark", P("none.png"), "--out", P("out"), P("a.png")});
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_NE(result.Errors.find("您所选择的水印图片: " + P("none.png") + "不存在，请确认设置无误！"),
              std::string::npos)
        << result.Errors;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out")) << "nothing is made before the settings are checked";
}

TEST_F(WatermarkCommand, RejectsBadOptions) {
    test::SavePng(Filled(10, 10, Black), dir_ / "a.png");
    const std::vector<std::vector<std::string>> cases = {
        {"--out", P("out"), P("a.png")},               // no --mark
        {"--mark", P("mark.png"), P("a.png")},         // no --out
        {"--mark", P("mark.png"), "--out", P("out")},  // no picture
        {"--mark", P("mark.png"), "--position", "0", "--out", P("out"), P("a.png")},
        {"--mark", P("mark.png"), "--position", "6", "--out", P("out"), P("a.png")},
        {"--mark", P("mark.png"), "--position", "1x", "--out", P("out"), P("a.png")},
        {"--mark", P("mark.png"), "--opacity", "55", "--out", P("out"), P("a.png")},
        {"--mark", P("mark.png"), "--opacity", "0", "--out", P("out"), P("a.png")},
        {"--mark", P("mark.png"), "--opacity", "110", "--out", P("out"), P("a.png")},
        {"--mark", P("mark.png"), "--quality", "90", "--out", P("out"), P("a.png")},
    };
    for (const auto& args : cases) {
        const auto result = Run(args);
        EXPECT_EQ(result.ExitCode, 2) << testing::PrintToString(args) << result.Errors;
        EXPECT_NE(result.Errors.find("usage:"), std::string::npos) << testing::PrintToString(args);
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out"));
}

// The text mark's options: what is wrong is said before anything is made.
TEST_F(WatermarkCommand, RejectsBadMarkOptions) {
    VELQUO_REQUIRE_FONT(font, ChineseFontFile);
    test::SavePng(Filled(10, 10, Black), dir_ / "a.png");
    struct Case {
        std::vector<std::string> Options;
        std::string Said;
    };
    const Case cases[] = {
        {{"--mark", P("mark.png"), "--text", "版权"}, "give either --mark FILE or --text TEXT, not both"},
        {{"--mark", P("mark.png"), "--font", font}, "--font needs --text"},
        {{"--mark", P("mark.png"), "--no-outline"}, "--no-outline needs --text"},
        {{"--text", "版权", "--font", "Velquo No Such Family"},
         "no installed font is named \"Velquo No Such Family\""},
        {{"--text", "版权 \U0010FFFD", "--font", font},
         "no installed font has the character \"\U0010FFFD\" (U+10FFFD)"},
        {{"--text", " \\n ", "--font", font}, "the text has nothing to draw"},
        {{"--text", "版权", "--colour", "white"}, "--colour needs a colour as #RRGGBB"},
        {{"--text", "版权", "--color", "#12345"}, "--color needs a colour as #RRGGBB"},
        {{"--mark", P("mark.png"), "--mark-size", "0%"}, "--mark-size needs a share from 1% to 100%"},
        {{"--mark", P("mark.png"), "--mark-size", "101"}, "--mark-size needs a share from 1% to 100%"},
        {{"--mark", P("mark.png"), "--margin", "50%"}, "--margin needs a share from 0% to 45%"},
        {{"--mark", P("mark.png"), "--angle", "30"}, "--angle needs --tile"},
        {{"--mark", P("mark.png"), "--gap", "5%"}, "--gap needs --tile"},
        {{"--mark", P("mark.png"), "--tile", "--margin", "5%"}, "--margin has no place with --tile"},
        {{"--mark", P("mark.png"), "--tile", "--angle", "400"},
         "--angle needs a whole number from -360 to 360"},
        {{"--mark", P("mark.png"), "--tile", "--gap", "-1%"}, "--gap needs a share from 0% to 200%"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.Options;
        args.insert(args.end(), {"--out", P("out"), P("a.png")});
        const auto result = Run(args);
        EXPECT_EQ(result.ExitCode, 2) << testing::PrintToString(c.Options) << result.Errors;
        EXPECT_NE(result.Errors.find(c.Said), std::string::npos)
            << testing::PrintToString(c.Options) << result.Errors;
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out"));
}

// A text in two lines, its colour and size from the options, at the chosen corner; its outline
// in the colour that stands out against it.
TEST_F(WatermarkCommand, DrawsATextMark) {
    VELQUO_REQUIRE_FONT(font, ChineseFontFile);
    test::SavePng(Filled(400, 300, Black), dir_ / "black.png");
    test::SavePng(Filled(400, 300, White), dir_ / "white.png");
    const auto plain = Run({"--text", "版权所有\\n某某摄影", "--font", font, "--no-outline", "--mark-size",
                            "8%", "--position", "4", "--out", P("out"), P("black.png")});
    ASSERT_EQ(plain.ExitCode, 0) << plain.Errors;
    const Raster out = DecodeWithDjpeg(dir_ / "out" / PathFromUtf8("black_Velquo水印.png"));
    int top = 300, bottom = -1, right = -1, ink = 0;
    for (int y = 0; y < out.Height; ++y)
        for (int x = 0; x < out.Width; ++x)
            if (Luma(out.At(x, y)) > 128) {
                ++ink;
                top = std::min(top, y), bottom = std::max(bottom, y), right = std::max(right, x);
            }
    EXPECT_GT(ink, 500);
    EXPECT_LE(top, 3) << "at the top";
    EXPECT_GT(bottom, 2 * 24 - 6) << "two lines of an em of 24 pixels";
    EXPECT_LT(bottom, 3 * 24);
    EXPECT_NEAR(right, 4 * 24, 8) << "four characters wide";

    // Yellow is light: on a white picture only its black outline shows it.
    const auto outlined = Run({"--text", "版权所有", "--font", font, "--colour", "#FFFF00", "--mark-size",
                               "8%", "--out", P("out"), P("white.png")});
    ASSERT_EQ(outlined.ExitCode, 0) << outlined.Errors;
    int dark = 0;
    for (const uint32_t p : DecodeWithDjpeg(dir_ / "out" / PathFromUtf8("white_Velquo水印.png")).Pixels)
        dark += Luma(p) < 60;
    EXPECT_GT(dark, 200);
}

TEST_F(WatermarkCommand, HelpNamesTheDefaultFontOfEachSystem) {
    const auto result = Run({"--help"});
    EXPECT_EQ(result.ExitCode, 0);
    for (const char* words : {"WenQuanYi Zen Hei", "fonts-wqy-zenhei", "Microsoft YaHei", "SimSun", "--text",
                              "--mark-size", "--tile", "--no-outline"})
        EXPECT_NE(result.Output.find(words), std::string::npos) << words;
}

// The missing levels of --out are made; one that cannot be (a file is in the way) fails the run,
// named, and leaves everything as it was.
TEST_F(WatermarkCommand, AnOutputFolderThatCannotBeMadeFails) {
    test::SavePng(Filled(10, 10, Black), dir_ / "a.png");
    std::ofstream(dir_ / "no") << "a file where a folder would have to be";
    const auto result = Run({"--mark", P("mark.png"), "--out", P("no/such/out"), P("a.png")});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_NE(result.Errors.find("cannot create the folder " + P("no") + ": a file of that name is there"),
              std::string::npos)
        << result.Errors;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / "no"));
}

}  // namespace
}  // namespace velquo
