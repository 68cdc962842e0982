#include <gtest/gtest.h>

#include "imaging/Stretch.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

uint32_t Grey(uint32_t level) {
    return MakeArgb(255, level, level, level);
}

TEST(StretchArea, HalvedStripesBecomeUniformGrey) {
    Raster columns(64, 16), rows(16, 64);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x) columns.At(x, y) = Grey(x % 2 ? 255 : 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 16; ++x) rows.At(x, y) = Grey(y % 2 ? 255 : 0);
    for (const Raster& stripes : {columns, rows}) {
        const Raster half = StretchArea(stripes, stripes.Width / 2, stripes.Height / 2);
        for (uint32_t pixel : half.Pixels) {
            EXPECT_NEAR(RedOf(pixel), 127.5, 0.5);
            EXPECT_EQ(pixel, half.Pixels.front());  // uniform
        }
    }
}

TEST(StretchArea, EachPixelIsTheCoverageWeightedMean) {
    // 3 source pixels into 2: the middle one is split half and half.
    Raster source(3, 1);
    source.At(0, 0) = Grey(0);
    source.At(1, 0) = Grey(90);
    source.At(2, 0) = Grey(240);
    const Raster target = StretchArea(source, 2, 1);
    EXPECT_EQ(target.At(0, 0), Grey(30));   // (0 × 1 + 90 × 0.5) / 1.5
    EXPECT_EQ(target.At(1, 0), Grey(190));  // (90 × 0.5 + 240 × 1) / 1.5
}

TEST(StretchArea, KeepsPlainColoursAndTheSameSize) {
    const Raster pattern = test::TestPattern(37, 23);
    EXPECT_EQ(StretchArea(pattern, 37, 23).Pixels, pattern.Pixels);
    Raster plain(101, 77, MakeArgb(255, 12, 200, 99));
    for (auto [w, h] : {std::pair{50, 38}, {1, 1}, {202, 154}, {7, 300}}) {
        const Raster scaled = StretchArea(plain, w, h);
        ASSERT_EQ(scaled.Width, w);
        ASSERT_EQ(scaled.Height, h);
        for (uint32_t pixel : scaled.Pixels) ASSERT_EQ(pixel, plain.Pixels.front());
    }
}

TEST(StretchArea, EnlargingRepeatsPixels) {
    Raster source(2, 1);
    source.At(0, 0) = Grey(10);
    source.At(1, 0) = Grey(250);
    const Raster target = StretchArea(source, 4, 3);
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(target.At(0, y), Grey(10));
        EXPECT_EQ(target.At(1, y), Grey(10));
        EXPECT_EQ(target.At(2, y), Grey(250));
        EXPECT_EQ(target.At(3, y), Grey(250));
    }
}

}  // namespace
}  // namespace velquo
