#include <gtest/gtest.h>

#include "imaging/geometry/AreaAverager.h"
#include "imaging/geometry/Stretch.h"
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

// The coverage spans applied the plain way, one channel at a time, in the same fixed point.
Raster NaiveAreaAverage(const Raster& source, int width, int height) {
    const auto columns = AreaAverager::CoverageSpans(source.Width, width);
    const auto rows = AreaAverager::CoverageSpans(source.Height, height);
    Raster target(width, height);
    for (int ty = 0; ty < height; ++ty)
        for (int tx = 0; tx < width; ++tx) {
            uint64_t r = 0, g = 0, b = 0;
            const auto& row = rows[static_cast<size_t>(ty)];
            const auto& column = columns[static_cast<size_t>(tx)];
            for (size_t j = 0; j < row.Weights.size(); ++j)
                for (size_t i = 0; i < column.Weights.size(); ++i) {
                    const uint64_t w = uint64_t{row.Weights[j]} * column.Weights[i];
                    const uint32_t pixel =
                        source.At(column.First + static_cast<int>(i), row.First + static_cast<int>(j));
                    r += w * RedOf(pixel), g += w * GreenOf(pixel), b += w * BlueOf(pixel);
                }
            const uint64_t half = uint64_t{1} << (2 * AreaAverager::WeightBits - 1);
            const auto level = [&](uint64_t sum) {
                return static_cast<uint32_t>((sum + half) >> (2 * AreaAverager::WeightBits));
            };
            target.At(tx, ty) = MakeArgb(255, level(r), level(g), level(b));
        }
    return target;
}

TEST(StretchArea, RowByRowSumsGiveExactlyThePlainFixedPointAverage) {
    // Odd and even spans, spans of one pixel, weights that round to 0 (a shrink by one pixel in
    // five thousand), a last span ending on the row's last pixel, odd target widths, and rows
    // narrower than the pixels a target pixel reads.
    const struct {
        int sourceWidth, sourceHeight, width, height;
    } cases[] = {{64, 48, 32, 24}, {1365, 3, 682, 2},  {1001, 7, 1000, 7}, {97, 61, 13, 11},
                 {5, 5, 3, 2},     {40, 30, 1, 1},     {3, 9, 7, 4},       {250, 20, 100, 9},
                 {9, 2, 4, 1},     {2560, 4, 1024, 2}, {33, 17, 33, 5},    {5000, 2, 4999, 1},
                 {3, 4, 1, 2},     {1, 5, 1, 2}};
    for (const auto& c : cases) {
        const Raster source = test::TestPattern(c.sourceWidth, c.sourceHeight, c.sourceWidth + c.height);
        const Raster scaled = StretchArea(source, c.width, c.height);
        const Raster expected = NaiveAreaAverage(source, c.width, c.height);
        ASSERT_EQ(scaled.Width, c.width);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(scaled.At(x, y), expected.At(x, y))
                    << c.sourceWidth << "x" << c.sourceHeight << " to " << c.width << "x" << c.height
                    << " at " << x << "," << y;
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
