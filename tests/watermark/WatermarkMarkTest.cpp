// Marks beyond the plain picture: sized with each picture, kept from the edges, tiled, and text.

#include <gtest/gtest.h>

#include <algorithm>

#include "WatermarkTestSupport.h"
#include "files/Paths.h"
#include "support/TestFonts.h"
#include "support/TestSupport.h"
#include "watermark/Mark.h"
#include "watermark/WatermarkImage.h"

namespace velquo {
namespace {

using test::ChannelDistance;
using test::Filled;

constexpr uint32_t Grey = 0xFF808080u;
constexpr uint32_t MarkBlue = 0xFF1030E0u;

// Columns and rows of the picture where the mark shows: darker than the grey around it, told by
// luma, which JPEG keeps at full resolution (its colour it halves).
struct Extent {
    int Left = 1 << 30, Top = 1 << 30, Right = -1, Bottom = -1;
    int Width() const { return Right - Left + 1; }
    int Height() const { return Bottom - Top + 1; }
};
Extent BlueExtent(const Raster& r, int threshold = (128 + 58) / 2) {
    Extent e;
    for (int y = 0; y < r.Height; ++y)
        for (int x = 0; x < r.Width; ++x)
            if (test::Luma(r.At(x, y)) < threshold) {
                e.Left = std::min(e.Left, x), e.Right = std::max(e.Right, x);
                e.Top = std::min(e.Top, y), e.Bottom = std::max(e.Bottom, y);
            }
    return e;
}

// A text mark in black, without outline, in font alone.
MarkOptions BlackText(const std::string& text, const std::string& font, std::optional<int> percent = {}) {
    MarkOptions options;
    options.Kind = MarkKind::Text;
    options.Text = TextStyle{text, font, 0x000000, false};
    options.SizePercent = percent;
    return options;
}

class WatermarkMark : public testing::Test {
protected:
    void SetUp() override { VELQUO_REQUIRE_PROGRAM("djpeg"); }

    std::string Picture(const std::string& name, const Raster& raster) {
        test::SavePng(raster, dir_ / name);
        return Utf8FromPath(dir_ / name);
    }
    Raster Make(const std::string& source, Mark& mark, int position = 1, int opacityIndex = 0) {
        const auto out = dir_ / "out.jpg";
        WatermarkImage(source, mark, Utf8FromPath(out), opacityIndex, position);
        return test::DecodeWithDjpeg(out);
    }
    test::TempDir dir_;
};

// The same options on pictures of every size: the mark is the same share of each, to a pixel.
TEST_F(WatermarkMark, MarkSizeGivesEveryPictureTheSameShare) {
    const std::string markFile = Picture("mark.png", Filled(300, 100, MarkBlue));
    MarkOptions options;
    options.SizePercent = 20;
    Mark mark(options, markFile);
    for (const auto& [w, h] : {std::pair{800, 600}, std::pair{1200, 1600}, std::pair{3000, 2000},
                               std::pair{333, 777}, std::pair{120, 90}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const Raster out = Make(Picture("p.png", Filled(w, h, Grey)), mark);
        const Extent e = BlueExtent(out);
        EXPECT_NEAR(e.Width(), w * 0.20, 1.0);
        EXPECT_NEAR(e.Height(), w * 0.20 / 3, 1.0);
        EXPECT_NEAR(100.0 * e.Width() / w, 20.0, 100.0 / w) << "the share, to a pixel";
        EXPECT_EQ(e.Right, w - 1);
        EXPECT_EQ(e.Bottom, h - 1);
    }
}

// Pure green is keyed out before the picture is resampled: no green is left at the mark's edges,
// shrunk or grown.
TEST_F(WatermarkMark, NoGreenFringeAfterResampling) {
    Raster logo(60, 60, 0xFF00FF00u);
    for (int y = 15; y < 45; ++y)
        for (int x = 15; x < 45; ++x) logo.At(x, y) = MarkBlue;
    const std::string markFile = Picture("logo.png", logo);
    for (const int percent : {7, 23, 60}) {  // 60 → 14 or 46 pixels, and 120 pixels
        SCOPED_TRACE(percent);
        MarkOptions options;
        options.SizePercent = percent;
        Mark mark(options, markFile);
        const Raster out = Make(Picture("p.png", Filled(200, 200, Grey)), mark, 5);
        int greenish = 0;
        for (const uint32_t p : out.Pixels)
            greenish += static_cast<int>(GreenOf(p)) > static_cast<int>(std::max(RedOf(p), BlueOf(p))) + 8;
        EXPECT_EQ(greenish, 0);
        EXPECT_NEAR(BlueExtent(out).Width(), 200 * percent / 100.0 / 2, 2.0) << "the blue half of the logo";
    }
}

TEST_F(WatermarkMark, MarginKeepsTheMarkFromTheEdges) {
    const std::string markFile = Picture("mark.png", Filled(20, 10, MarkBlue));
    MarkOptions options;
    options.MarginPercent = 5;  // of the shorter side, 200: 10 pixels
    Mark mark(options, markFile);
    const std::string source = Picture("p.png", Filled(300, 200, Grey));
    struct Case {
        int Position, Left, Top;
    };
    for (const Case c :
         {Case{1, 270, 180}, Case{2, 270, 10}, Case{3, 10, 180}, Case{4, 10, 10}, Case{5, 140, 95}}) {
        SCOPED_TRACE(c.Position);
        const Extent e = BlueExtent(Make(source, mark, c.Position));
        EXPECT_EQ(e.Left, c.Left);
        EXPECT_EQ(e.Top, c.Top);
        EXPECT_EQ(e.Width(), 20);
    }
}

// Tiled copies cover the whole picture, one of them on its centre, whatever the position.
TEST_F(WatermarkMark, TilesCoverThePictureFromItsCentre) {
    const std::string markFile = Picture("mark.png", Filled(40, 10, MarkBlue));
    MarkOptions options;
    options.Tile = true;
    options.AngleDegrees = 0;
    options.GapPercent = 10;  // 20 pixels on 300 × 200
    Mark mark(options, markFile);
    const Raster out = Make(Picture("p.png", Filled(300, 200, Grey)), mark, 3);
    // The centre copy spans 130..169 × 95..104; its neighbours along the row 60 pixels away.
    for (const auto& [x, y] : {std::pair{150, 100}, std::pair{131, 96}, std::pair{168, 103},
                               std::pair{210, 100}, std::pair{90, 100}, std::pair{180, 130}})
        EXPECT_LT(ChannelDistance(out.At(x, y), MarkBlue), 30) << x << "," << y;
    for (const auto& [x, y] : {std::pair{175, 100}, std::pair{150, 110}, std::pair{150, 90}})
        EXPECT_LT(ChannelDistance(out.At(x, y), Grey), 10) << x << "," << y;
    // Copies reach every edge, or come within a gap of it (rows fall 30 pixels apart).
    const Extent all = BlueExtent(out);
    EXPECT_EQ(all.Left, 0);
    EXPECT_LE(all.Top, 20);
    EXPECT_EQ(all.Right, 299);
    EXPECT_GE(all.Bottom, 179);
}

// A turned tile: copies along a rising line through the centre.
TEST_F(WatermarkMark, TurnedTilesRiseToTheRight) {
    const std::string markFile = Picture("mark.png", Filled(80, 8, MarkBlue));
    MarkOptions options;
    options.Tile = true;
    options.AngleDegrees = 30;
    options.GapPercent = 20;
    Mark mark(options, markFile);
    const Raster out = Make(Picture("p.png", Filled(400, 400, Grey)), mark, 1);
    // Along the centre copy's axis, 30 degrees up to the right of the centre, the mark shows.
    for (const int step : {-30, -15, 0, 15, 30})
        EXPECT_LT(ChannelDistance(out.At(200 + step * 866 / 1000, 200 - step / 2), MarkBlue), 40) << step;
    EXPECT_LT(ChannelDistance(out.At(200 + 30, 200), Grey), 10) << "level with the centre, off the axis";
}

// A text mark: its em is the share of the shorter side (5 % by default), right bottom; the same
// text on a picture twice as large is twice as large.
TEST_F(WatermarkMark, TextFollowsThePictureSize) {
    VELQUO_REQUIRE_FONT(font, ChineseFontFile);
    test::FixedFontCatalog catalog({font});
    Mark mark(BlackText("版权所有 Velquo", font), "", &catalog);
    const Extent small = BlueExtent(Make(Picture("p.png", Filled(400, 300, 0xFFFFFFFFu)), mark), 220);
    const Extent large = BlueExtent(Make(Picture("q.png", Filled(800, 600, 0xFFFFFFFFu)), mark), 220);
    EXPECT_GE(small.Right, 398);
    EXPECT_GE(small.Bottom, 298);
    EXPECT_GE(small.Height(), 11);  // an em of 15 pixels, with the Latin descenders
    EXPECT_LE(small.Height(), 19);
    EXPECT_NEAR(large.Width(), 2.0 * small.Width(), 3);
    EXPECT_NEAR(large.Height(), 2.0 * small.Height(), 3);
}

// Opacity applies to a text as to a picture.
TEST_F(WatermarkMark, TextTakesTheOpacity) {
    VELQUO_REQUIRE_FONT(font, ChineseFontFile);
    test::FixedFontCatalog catalog({font});
    Mark mark(BlackText("■", font, 50), "", &catalog);
    const std::string source = Picture("p.png", Filled(100, 100, 0xFFFFFFFFu));
    const Raster full = Make(source, mark, 5, 0), half = Make(source, mark, 5, 5);
    EXPECT_LT(test::Luma(full.At(50, 50)), 5);
    EXPECT_NEAR(test::Luma(half.At(50, 50)), 128, 3);
}

}  // namespace
}  // namespace velquo
