#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "imaging/geometry/AngleTrig.h"
#include "imaging/geometry/ResampleTranslucent.h"
#include "imaging/geometry/Rotate.h"
#include "imaging/geometry/Stretch.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

TEST(ResampleTranslucent, APlainColourStaysItself) {
    for (const auto& [w, h] : {std::pair{7, 5}, std::pair{40, 3}, std::pair{1, 1}, std::pair{97, 61}}) {
        const Raster r = ResampleTranslucent(Raster(20, 10, 0x80336699u), w, h);
        ASSERT_EQ(r.Width, w);
        ASSERT_EQ(r.Height, h);
        for (const uint32_t p : r.Pixels) EXPECT_EQ(p, 0x80336699u);
    }
}

// Shrinking averages over the area each pixel covers: one-pixel stripes halve to an even grey.
TEST(ResampleTranslucent, ShrinkingAveragesTheArea) {
    Raster stripes(40, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 40; ++x) stripes.At(x, y) = x % 2 ? 0xFFFFFFFFu : 0xFF000000u;
    for (const uint32_t p : ResampleTranslucent(stripes, 20, 2).Pixels) EXPECT_EQ(p, 0xFF808080u);
}

// Colour is weighed by alpha: a transparent neighbour's colour, whatever it is, tints nothing.
TEST(ResampleTranslucent, TransparentPixelsTintNothing) {
    Raster mark(16, 16, 0x0000FF00u);  // transparent green
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x) mark.At(x, y) = 0xFF2040C0u;
    for (const auto& [w, h] : {std::pair{5, 5}, std::pair{50, 50}, std::pair{11, 23}}) {
        SCOPED_TRACE(w);
        for (const uint32_t p : ResampleTranslucent(mark, w, h).Pixels) {
            if (AlphaOf(p) == 0) continue;
            EXPECT_EQ(p & 0xFFFFFF, 0x2040C0u) << std::hex << p;
        }
    }
}

// Growing is smooth: a step becomes a ramp that stays within the two levels.
TEST(ResampleTranslucent, GrowingIsSmoothAndStaysInRange) {
    Raster step(4, 1);
    step.Pixels = {0xFF000000u, 0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu};
    const Raster grown = ResampleTranslucent(step, 32, 1);
    int levels = 0, previous = -1;
    for (const uint32_t p : grown.Pixels) {
        const int level = static_cast<int>(RedOf(p));
        EXPECT_GE(level, previous) << "no ringing";
        levels += level != previous;
        previous = level;
    }
    EXPECT_GT(levels, 6) << "a ramp, not a step";
}

// Grown by coverage, an opaque picture comes out as the opaque pictures' area averaging makes it,
// to the rounding of floating point, both growing and shrinking; a transparent one stays so.
TEST(ResampleTranslucent, CoverageGrowthIsTheAreaAveraging) {
    const Raster pattern = test::TestPattern(13, 9);
    for (const auto& [w, h] : {std::pair{40, 25}, std::pair{6, 30}, std::pair{13, 9}}) {
        SCOPED_TRACE(w);
        const Raster grown = ResampleTranslucent(pattern, w, h, Growing::Coverage);
        const Raster stretched = StretchArea(pattern, w, h);
        for (size_t i = 0; i < grown.Pixels.size(); ++i)
            for (const int shift : {0, 8, 16, 24})
                EXPECT_LE(std::abs(static_cast<int>(grown.Pixels[i] >> shift & 0xFF) -
                                   static_cast<int>(stretched.Pixels[i] >> shift & 0xFF)),
                          shift == 24 ? 0 : 1);
    }
    for (const uint32_t p : ResampleTranslucent(Raster(5, 5, 0x00123456u), 17, 3, Growing::Coverage).Pixels)
        EXPECT_EQ(AlphaOf(p), 0u);
}

TEST(Rotate, QuarterTurnsMovePixelsExactly) {
    Raster r(3, 2);
    r.Pixels = {1, 2, 3, 4, 5, 6};
    for (uint32_t& p : r.Pixels) p |= 0xFF000000u;
    const Raster left = Rotated(r, 90);  // anticlockwise: the right column becomes the top row
    ASSERT_EQ(left.Width, 2);
    ASSERT_EQ(left.Height, 3);
    EXPECT_EQ(left.Pixels, (std::vector<uint32_t>{0xFF000003u, 0xFF000006u, 0xFF000002u, 0xFF000005u,
                                                  0xFF000001u, 0xFF000004u}));
    const Raster half = Rotated(r, 180);
    EXPECT_EQ(half.Pixels, (std::vector<uint32_t>{0xFF000006u, 0xFF000005u, 0xFF000004u, 0xFF000003u,
                                                  0xFF000002u, 0xFF000001u}));
    EXPECT_EQ(Rotated(r, 360).Pixels, r.Pixels);
    EXPECT_EQ(Rotated(r, -270).Pixels, left.Pixels);
}

// Any other angle: the picture's whole ink is kept (its alpha adds up to the same), centred.
TEST(Rotate, KeepsThePictureWholeAndCentred) {
    const Raster square(40, 20, 0xFFFFFFFFu);
    for (const double degrees : {30.0, -45.0, 10.0}) {
        SCOPED_TRACE(degrees);
        const Raster turned = Rotated(square, degrees);
        double alpha = 0;
        for (const uint32_t p : turned.Pixels) alpha += AlphaOf(p) / 255.0;
        EXPECT_NEAR(alpha, 800, 8);
        EXPECT_EQ(turned.At(turned.Width / 2, turned.Height / 2), 0xFFFFFFFFu);
        EXPECT_EQ(AlphaOf(turned.At(0, 0)), 0u);
    }
}

TEST(AngleTrig, MatchesTheLibraryAndIsExactOnQuarterTurns) {
    for (int d = -720; d <= 720; d += 5) {
        const SinCos sc = SinCosOfDegrees(d);
        EXPECT_NEAR(sc.Sin, std::sin(d * std::numbers::pi / 180), 4e-15) << d;
        EXPECT_NEAR(sc.Cos, std::cos(d * std::numbers::pi / 180), 4e-15) << d;
        if (d % 90 == 0) {
            EXPECT_TRUE(std::fabs(sc.Sin) == 0 || std::fabs(sc.Sin) == 1) << d;
        }
    }
}

}  // namespace
}  // namespace velquo
