#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "imaging/geometry/Draw.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

constexpr uint32_t Background = 0xFF101010u;

// A 3 × 2 image whose pixels all differ, so a misplaced or mirrored copy shows.
Raster Numbered() {
    Raster image(3, 2);
    for (int i = 0; i < 6; ++i) image.Pixels[i] = MakeArgb(255, 40 * (i + 1), 7 * i, 200 - 30 * i);
    return image;
}

struct Placement {
    int X, Y;
};
void PrintTo(const Placement& p, std::ostream* os) {
    *os << "(" << p.X << ", " << p.Y << ")";
}

class DrawImageClipping : public testing::TestWithParam<Placement> {};

TEST_P(DrawImageClipping, CopiesTheOverlapAndLeavesTheRest) {
    const auto [x, y] = GetParam();
    Raster canvas(6, 5, Background);
    const Raster image = Numbered();
    DrawImage(canvas, image, x, y);
    for (int cy = 0; cy < canvas.Height; ++cy)
        for (int cx = 0; cx < canvas.Width; ++cx) {
            const int64_t ix = int64_t{cx} - x, iy = int64_t{cy} - y;
            const bool inside = ix >= 0 && ix < image.Width && iy >= 0 && iy < image.Height;
            const uint32_t expected =
                inside ? image.At(static_cast<int>(ix), static_cast<int>(iy)) : Background;
            EXPECT_EQ(canvas.At(cx, cy), expected) << "canvas pixel " << cx << "," << cy;
        }
}

INSTANTIATE_TEST_SUITE_P(Positions, DrawImageClipping,
                         testing::Values(Placement{0, 0}, Placement{1, 2},
                                         Placement{3, 3},                      // inside, touching
                                         Placement{-1, 0}, Placement{-2, -1},  // cut left / top
                                         Placement{4, 3}, Placement{5, 4},     // cut right / bottom
                                         Placement{6, 0}, Placement{0, 5}, Placement{-3, -2},  // just outside
                                         Placement{INT_MAX, INT_MAX}, Placement{INT_MIN, INT_MIN}),
                         [](const auto& info) {
                             const auto name = [](int v) {
                                 return (v < 0 ? "M" : "") + std::to_string(std::abs(int64_t{v}));
                             };
                             return "At" + name(info.param.X) + "_" + name(info.param.Y);
                         });

struct KeyCase {
    const char* Name;
    uint32_t Pixel;
    bool Keyed;
};
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.Name;
}

class DrawImageColorKey : public testing::TestWithParam<KeyCase> {};

// The key compares colour only, so the outcome is the same at every alpha factor.
TEST_P(DrawImageColorKey, LeavesOutExactlyTheKeyColour) {
    const KeyCase& c = GetParam();
    for (const float scale : {1.0f, 0.5f, 0.1f}) {
        Raster canvas(1, 1, 0xFF808080u);
        DrawImage(canvas, Raster(1, 1, c.Pixel), 0, 0, ImageAttributes{0xFF00FF00u, scale});
        if (c.Keyed)
            EXPECT_EQ(canvas.At(0, 0), 0xFF808080u) << "scale " << scale;
        else
            EXPECT_NE(canvas.At(0, 0), 0xFF808080u) << "scale " << scale;
    }
}

INSTANTIATE_TEST_SUITE_P(Pixels, DrawImageColorKey,
                         testing::Values(KeyCase{"OpaquePureGreen", 0xFF00FF00u, true},
                                         KeyCase{"TranslucentPureGreen", 0x8000FF00u, true},
                                         KeyCase{"GreenOneStepDown", 0xFF00FE00u, false},
                                         KeyCase{"WithSomeRed", 0xFF01FF00u, false},
                                         KeyCase{"WithSomeBlue", 0xFF00FF01u, false},
                                         KeyCase{"White", 0xFFFFFFFFu, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(DrawImage, WithoutAKeyDrawsPureGreen) {
    Raster canvas(1, 1, 0xFF808080u);
    DrawImage(canvas, Raster(1, 1, 0xFF00FF00u), 0, 0);
    EXPECT_EQ(canvas.At(0, 0), 0xFF00FF00u);
}

struct BlendCase {
    const char* Name;
    uint32_t Canvas;
    uint32_t Pixel;
    float Scale;
    uint32_t Expected;
};
void PrintTo(const BlendCase& c, std::ostream* os) {
    *os << c.Name;
}

class DrawImageBlending : public testing::TestWithParam<BlendCase> {};

TEST_P(DrawImageBlending, ComposesSourceOver) {
    const BlendCase& c = GetParam();
    Raster canvas(1, 1, c.Canvas);
    DrawImage(canvas, Raster(1, 1, c.Pixel), 0, 0, ImageAttributes{std::nullopt, c.Scale});
    EXPECT_EQ(canvas.At(0, 0), c.Expected) << std::hex << canvas.At(0, 0);
}

// Expected values worked out by hand from a = as + ad(1 − as), c = (cs as + cd ad (1 − as)) / a.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawImageBlending,
    testing::Values(BlendCase{"OpaqueReplaces", 0xFF000000u, 0xFFFFFFFFu, 1.0f, 0xFFFFFFFFu},
                    BlendCase{"HalfFactorMixes", 0xFF000000u, 0xFFFFFFFFu, 0.5f, 0xFF808080u},
                    BlendCase{"OwnAlphaKeptAtFactorOne", 0xFF000000u, 0x80FFFFFFu, 1.0f, 0xFF808080u},
                    BlendCase{"OwnAlphaTimesFactor", 0xFF000000u, 0x80FFFFFFu, 0.5f, 0xFF404040u},
                    BlendCase{"TranslucentOverColour", 0xFF204060u, 0x40C08000u, 1.0f, 0xFF485048u},
                    BlendCase{"TransparentLeavesCanvas", 0xFF204060u, 0x00FFFFFFu, 1.0f, 0xFF204060u},
                    BlendCase{"OverTransparentCopies", 0x00000000u, 0x80FF0000u, 1.0f, 0x80FF0000u},
                    BlendCase{"OverTranslucent", 0x800000FFu, 0x80FF0000u, 1.0f, 0xC0AA0055u},
                    BlendCase{"FactorAboveOneStopsAtOpaque", 0xFF000000u, 0xFAFFFFFFu, 1.1f, 0xFFFFFFFFu},
                    BlendCase{"NegativeFactorDrawsNothing", 0xFF000000u, 0xFFFFFFFFu, -0.1f, 0xFF000000u}),
    [](const auto& info) { return std::string(info.param.Name); });

// The watermark composition draws the source onto a transparent canvas first: that must give the
// source back, whatever its alpha (fully transparent pixels carry no colour).
TEST(DrawImage, OntoATransparentCanvasGivesTheImageBack) {
    Raster image = test::TestPattern(17, 9);
    for (size_t i = 0; i < image.Pixels.size(); ++i)
        image.Pixels[i] = (image.Pixels[i] & 0x00FFFFFFu) | static_cast<uint32_t>((i * 37) % 256) << 24;
    Raster canvas(17, 9, 0x00000000u);
    DrawImage(canvas, image, 0, 0);
    for (size_t i = 0; i < image.Pixels.size(); ++i) {
        const uint32_t expected = AlphaOf(image.Pixels[i]) == 0 ? 0u : image.Pixels[i];
        ASSERT_EQ(canvas.Pixels[i], expected) << "pixel " << i;
    }
}

}  // namespace
}  // namespace velquo
