#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "WatermarkTestSupport.h"
#include "files/Paths.h"
#include "imaging/formats/JpegWriter.h"
#include "imaging/io/Status.h"
#include "support/TestSupport.h"
#include "watermark/WatermarkImage.h"
#include "watermark/WatermarkPosition.h"

namespace velquo {
namespace {

using test::ChannelDistance;
using test::DecodeWithDjpeg;
using test::Filled;
using test::Luma;

constexpr uint32_t Black = 0xFF000000u;
constexpr uint32_t White = 0xFFFFFFFFu;

// Quality 100 keeps grey pictures within a level or two of what was drawn.
constexpr int GreyTolerance = 3;

class WatermarkImageTest : public testing::Test {
protected:
    void SetUp() override { VELQUO_REQUIRE_PROGRAM("djpeg"); }

    std::string Save(const Raster& raster, const std::string& name) {
        const auto path = dir_ / name;
        test::SavePng(raster, path);
        return Utf8FromPath(path);
    }
    std::string Out(const std::string& name = "out.jpg") const { return Utf8FromPath(dir_ / name); }

    // Watermarks and decodes the result.
    Raster Make(const Raster& source, const Raster& mark, int opacityIndex, int position) {
        const std::string output = Out();
        WatermarkImage(Save(source, "source.png"), Save(mark, "mark.png"), output, opacityIndex, position);
        return DecodeWithDjpeg(PathFromUtf8(output));
    }

    // Every pixel of actual within tolerance of expected(x, y).
    static void ExpectPicture(const Raster& actual, int width, int height,
                              const std::function<uint32_t(int, int)>& expected,
                              int tolerance = GreyTolerance) {
        ASSERT_EQ(actual.Width, width);
        ASSERT_EQ(actual.Height, height);
        int misses = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (ChannelDistance(actual.At(x, y), expected(x, y)) > tolerance && ++misses <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << actual.At(x, y)
                                  << " instead of " << expected(x, y);
        EXPECT_EQ(misses, 0);
    }

    test::TempDir dir_;
};

// W = 100, w = 11, so the centre lands on X = 45; everything of the watermark inside its rectangle.
TEST_F(WatermarkImageTest, DrawsAtEachPosition) {
    for (int position = 1; position <= 5; ++position) {
        SCOPED_TRACE("position " + std::to_string(position));
        const CanvasPoint at = *WatermarkOrigin(position, 100, 60, 11, 7);
        const Raster result = Make(Filled(100, 60, Black), Filled(11, 7, White), 0, position);
        ExpectPicture(result, 100, 60, [&](int x, int y) {
            return x >= at.X && x < at.X + 11 && y >= at.Y && y < at.Y + 7 ? White : Black;
        });
    }
    const Raster centre = Make(Filled(100, 60, Black), Filled(11, 7, White), 0, 5);
    EXPECT_LT(Luma(centre.At(44, 30)), 10);
    EXPECT_GT(Luma(centre.At(45, 30)), 245);
    EXPECT_GT(Luma(centre.At(55, 30)), 245);
    EXPECT_LT(Luma(centre.At(56, 30)), 10);
}

// A watermark of 40 × 30 over a picture of 16 × 10, in grey bands that change at x = 8 and 30 and
// at y = 4 and 25, so that both visible corners hold an edge in each direction.
uint32_t BandGrey(int x, int y) {
    const int column = x < 8 ? 0 : x < 30 ? 1 : 2;
    const int row = y < 4 ? 0 : y < 25 ? 1 : 2;
    const uint32_t level = 30 + 70 * column + 20 * row;
    return MakeArgb(255, level, level, level);
}

TEST_F(WatermarkImageTest, ClipsALargerWatermark) {
    Raster mark(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) mark.At(x, y) = BandGrey(x, y);
    // Position 4 shows the watermark's upper left part, position 1 its lower right part.
    ExpectPicture(Make(Filled(16, 10, Black), mark, 0, 4), 16, 10,
                  [](int x, int y) { return BandGrey(x, y); });
    ExpectPicture(Make(Filled(16, 10, Black), mark, 0, 1), 16, 10,
                  [](int x, int y) { return BandGrey(x + 24, y + 20); });
}

TEST_F(WatermarkImageTest, OpacityScalesTheWatermark) {
    for (int index = 0; index < 10; ++index) {
        const Raster result = Make(Filled(32, 32, Black), Filled(32, 32, White), index, 4);
        const double expected = 255.0 * (1.0 - index / 10.0);
        EXPECT_NEAR(Luma(result.At(16, 16)), expected, 1.5) << "opacity index " << index;
    }
}

TEST_F(WatermarkImageTest, IndexZeroKeepsTheWatermarksOwnAlpha) {
    const Raster translucentWhite = Filled(16, 16, 0x80FFFFFFu);
    EXPECT_NEAR(Luma(Make(Filled(16, 16, Black), translucentWhite, 0, 4).At(8, 8)), 128, 2);
    EXPECT_NEAR(Luma(Make(Filled(16, 16, Black), translucentWhite, 5, 4).At(8, 8)), 64, 2);
}

// Pure green leaves the source visible at every opacity; one step away from it is drawn.
TEST_F(WatermarkImageTest, KeysOutPureGreenOnly) {
    constexpr uint32_t Grey = 0xFF808080u;
    Raster mark = Filled(32, 16, 0xFF00FF00u);
    for (int y = 0; y < 16; ++y)
        for (int x = 16; x < 32; ++x) mark.At(x, y) = 0xFF00FE00u;
    for (int index = 0; index < 10; ++index) {
        SCOPED_TRACE("opacity index " + std::to_string(index));
        const Raster result = Make(Filled(32, 16, Grey), mark, index, 4);
        ASSERT_EQ(result.Width, 32);
        EXPECT_LE(ChannelDistance(result.At(4, 8), Grey), GreyTolerance);
        const double factor = 1.0 - index / 10.0;
        const uint32_t drawn = result.At(24, 8);
        EXPECT_NEAR(GreenOf(drawn), 254 * factor + 128 * (1 - factor), 4);
        EXPECT_NEAR(RedOf(drawn), 128 * (1 - factor), 4);
    }
}

// The canvas starts transparent and is flattened onto white: a transparent source comes out white,
// and a half-opaque watermark over it keeps half its strength.
TEST_F(WatermarkImageTest, ComposesTranslucentAreasOverWhite) {
    const Raster clear = Filled(16, 16, 0x00000000u);
    ExpectPicture(Make(clear, Filled(16, 16, 0xFF00FF00u), 0, 4), 16, 16, [](int, int) { return White; });
    ExpectPicture(Make(clear, Filled(16, 16, Black), 5, 4), 16, 16, [](int, int) { return 0xFF7F7F7Fu; });
}

TEST_F(WatermarkImageTest, AnyOtherPositionWritesTheSourceAlone) {
    Raster source(24, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) source.At(x, y) = MakeArgb(255, x * 10, x * 10, x * 10);
    for (const int position : {0, 6, -1}) {
        SCOPED_TRACE("position " + std::to_string(position));
        ExpectPicture(Make(source, Filled(8, 8, White), 0, position), 24, 16,
                      [&](int x, int y) { return source.At(x, y); });
    }
}

// JPEG data of quality 100 (every quantisation step 1), baseline, JFIF at 72 × 72 dots per inch,
// whatever the extension and whatever the source carried.
TEST_F(WatermarkImageTest, WritesBaselineJpegOfQuality100At72Dpi) {
    // A JPEG source at 300 dpi carrying EXIF and a comment.
    std::vector<uint8_t> source = EncodeJpeg(test::TestPattern(40, 24), JpegSettings{80, false});
    const std::vector<uint8_t> extra = {0xFF, 0xE1, 0x00, 0x10, 'E', 'x', 'i', 'f', 0,
                                        0,    'M',  'M',  0,    42,  0,   0,   0,   8,
                                        0xFF, 0xFE, 0x00, 0x06, 'n', 'o', 't', 'e'};
    source.insert(source.begin() + 2, extra.begin(), extra.end());
    test::WriteBytes(dir_ / "source.jpg", source);
    const std::string output = Out("x_Velquo水印.png");
    WatermarkImage(Utf8FromPath(dir_ / "source.jpg"), Save(Filled(4, 4, White), "mark.png"), output, 0, 1);

    const std::vector<uint8_t> bytes = test::ReadBytes(PathFromUtf8(output));
    const std::vector<test::JpegSegment> segments = test::SegmentsBeforeScan(bytes);
    ASSERT_FALSE(segments.empty()) << "not JPEG data";
    ASSERT_EQ(segments.back().Marker, 0xDA);
    int quantTables = 0;
    bool jfif = false;
    for (const test::JpegSegment& segment : segments) {
        const uint8_t m = segment.Marker;
        EXPECT_FALSE(m == 0xFE || (m >= 0xE1 && m <= 0xEF)) << "metadata segment FF" << std::hex << int(m);
        EXPECT_FALSE(m >= 0xC1 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) << "not baseline";
        if (m == 0xE0) {
            ASSERT_GE(segment.Payload.size(), 12u);
            EXPECT_EQ(std::string(segment.Payload.begin(), segment.Payload.begin() + 5),
                      std::string("JFIF\0", 5));
            EXPECT_EQ(segment.Payload[7], 1) << "density unit: dots per inch";
            EXPECT_EQ(segment.Payload[8] << 8 | segment.Payload[9], 72);
            EXPECT_EQ(segment.Payload[10] << 8 | segment.Payload[11], 72);
            jfif = true;
        }
        if (m == 0xDB) {
            for (size_t at = 0; at + 65 <= segment.Payload.size(); at += 65, ++quantTables) {
                ASSERT_EQ(segment.Payload[at] >> 4, 0) << "8-bit table";
                EXPECT_TRUE(std::all_of(segment.Payload.begin() + at + 1, segment.Payload.begin() + at + 65,
                                        [](uint8_t step) { return step == 1; }))
                    << "quantisation table " << quantTables << " is not quality 100";
            }
        }
    }
    EXPECT_TRUE(jfif);
    EXPECT_EQ(quantTables, 2);
    const Raster decoded = DecodeWithDjpeg(PathFromUtf8(output));
    EXPECT_EQ(decoded.Width, 40);
    EXPECT_EQ(decoded.Height, 24);
}

TEST_F(WatermarkImageTest, TakesBmpAndJpegSourcesAsWellAsPng) {
    test::SaveBmp(Filled(20, 10, Black), dir_ / "source.bmp");
    test::WriteBytes(dir_ / "source.jpg", EncodeJpeg(Filled(20, 10, Black), JpegSettings{100, false}));
    test::SaveBmp(Filled(5, 5, White), dir_ / "mark.bmp");
    for (const char* name : {"source.bmp", "source.jpg"}) {
        SCOPED_TRACE(name);
        WatermarkImage(Utf8FromPath(dir_ / name), Utf8FromPath(dir_ / "mark.bmp"), Out(), 0, 1);
        ExpectPicture(DecodeWithDjpeg(dir_ / "out.jpg"), 20, 10,
                      [](int x, int y) { return x >= 15 && y >= 5 ? White : Black; });
    }
}

struct FailureCase {
    const char* Name;
    const char* Source;  // file names in the test folder; "" = a valid picture
    const char* Mark;
    const char* Expected;
};
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.Name;
}

class WatermarkImageFailure : public testing::TestWithParam<FailureCase> {
protected:
    test::TempDir dir_;
};

// A failure names its status and leaves the output as it was: absent stays absent, an older file
// keeps its bytes, and no temporary file is left behind.
TEST_P(WatermarkImageFailure, ThrowsAndWritesNothing) {
    const FailureCase& c = GetParam();
    test::SavePng(Filled(8, 8, Black), dir_ / "good.png");
    test::WriteBytes(dir_ / "text.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
    std::vector<uint8_t> truncated = test::ReadBytes(dir_ / "good.png");
    truncated.resize(30);
    test::WriteBytes(dir_ / "truncated.png", truncated);
    test::WriteBytes(dir_ / "empty.jpg", {});

    const auto path = [&](const char* name) { return Utf8FromPath(dir_ / (*name ? name : "good.png")); };
    std::filesystem::create_directory(dir_ / "out");
    const std::vector<uint8_t> older = {'o', 'l', 'd'};
    test::WriteBytes(dir_ / "out" / "kept.jpg", older);

    for (const char* output : {"out/new.jpg", "out/kept.jpg"}) {
        try {
            WatermarkImage(path(c.Source), path(c.Mark), Utf8FromPath(dir_ / output), 0, 1);
            ADD_FAILURE() << "no error for " << output;
        } catch (const ImagingError& error) {
            EXPECT_STREQ(error.what(), c.Expected);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out" / "new.jpg"));
    EXPECT_EQ(test::ReadBytes(dir_ / "out" / "kept.jpg"), older);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "out"), {}), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, WatermarkImageFailure,
    testing::Values(FailureCase{"MissingSource", "absent.png", "", "Gdiplus Error: FileNotFound"},
                    FailureCase{"MissingWatermark", "", "absent.png", "Gdiplus Error: FileNotFound"},
                    FailureCase{"SourceNotAPicture", "text.png", "", "Gdiplus Error: UnknownImageFormat"},
                    FailureCase{"WatermarkNotAPicture", "", "text.png", "Gdiplus Error: UnknownImageFormat"},
                    FailureCase{"EmptySource", "empty.jpg", "", "Gdiplus Error: UnknownImageFormat"},
                    FailureCase{"TruncatedWatermark", "", "truncated.png", "Gdiplus Error: GenericError"},
                    FailureCase{"SourceIsAFolder", "out", "", "Gdiplus Error: AccessDenied"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(WatermarkImageOutput, UnwritableFolderFailsWithWin32Error) {
    test::TempDir dir;
    test::SavePng(Filled(8, 8, Black), dir / "a.png");
    const std::string good = Utf8FromPath(dir / "a.png");
    try {
        WatermarkImage(good, good, Utf8FromPath(dir / "missing" / "out.jpg"), 0, 1);
        ADD_FAILURE() << "no error";
    } catch (const ImagingError& error) {
        EXPECT_STREQ(error.what(), "Gdiplus Error: Win32Error");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

}  // namespace
}  // namespace velquo
