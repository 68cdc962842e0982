// The scaled rows of a picture with alpha for an output that holds it (AlphaHandling::Keep): the
// alpha stays, a transparent pixel's colour tints none of its neighbours, and a source without
// alpha gives exactly the rows the JPEG path composes over white.
#include <gtest/gtest.h>

#include "compress/ScalePipeline.h"
#include "imaging/formats/JpegWriter.h"
#include "imaging/geometry/Stretch.h"
#include "imaging/io/ByteSource.h"
#include "support/PictureFiles.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

// A 40 × 40 logo: transparent green around an opaque blue square from 10 to 30, a half-transparent
// red band from 32 to 39 below it.
Raster Logo() {
    Raster logo(40, 40, 0x0000FF00u);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x) logo.At(x, y) = 0xFF2040C0u;
    for (int y = 32; y < 39; ++y)
        for (int x = 0; x < 40; ++x) logo.At(x, y) = 0x80FF0000u;
    return logo;
}

Raster Scaled(const std::vector<uint8_t>& file, int percent, AlphaHandling alpha) {
    return ScaleForEncoding(MemoryByteSource(file), SizeRequest{Sizing::Percent, percent}, ScalingPath::Exact,
                            ProfileHandling::Carry, nullptr, alpha)
        .Pixels;
}

TEST(KeptAlpha, ScaledRowsKeepTheAlphaAndTintNothing) {
    const std::vector<uint8_t> png = test::EncodePng(Logo());
    for (const int percent : {50, 35, 100, 150}) {
        SCOPED_TRACE(percent);
        const Raster kept = Scaled(png, percent, AlphaHandling::Keep);
        ASSERT_EQ(kept.Width, 40 * percent / 100);
        // The corner stays transparent, the square's middle opaque blue, the band half red.
        EXPECT_EQ(AlphaOf(kept.At(0, 0)), 0u);
        EXPECT_EQ(kept.At(kept.Width / 2, kept.Height / 2), 0xFF2040C0u);
        EXPECT_EQ(kept.At(kept.Width / 2, 35 * kept.Height / 40), 0x80FF0000u);
        for (const uint32_t p : kept.Pixels) {
            const uint32_t a = AlphaOf(p);
            if (a == 0) continue;
            // Every visible pixel is the square's blue or the band's red, never the green around them.
            EXPECT_TRUE((p & 0xFFFFFF) == 0x2040C0u || (p & 0xFFFFFF) == 0xFF0000u) << std::hex << p;
        }
    }
}

TEST(KeptAlpha, AtItsOwnSizeThePixelsAreTheSource) {
    const Raster logo = Logo();
    EXPECT_EQ(Scaled(test::EncodePng(logo), 100, AlphaHandling::Keep).Pixels, logo.Pixels);
}

TEST(KeptAlpha, OverWhiteFlattensAsBefore) {
    const Raster flat = Scaled(test::EncodePng(Logo()), 50, AlphaHandling::OverWhite);
    for (const uint32_t p : flat.Pixels) EXPECT_EQ(AlphaOf(p), 255u);
    EXPECT_EQ(flat.At(0, 0), 0xFFFFFFFFu);
}

// Sources that hold no alpha go the JPEG path's way, pixel for pixel.
TEST(KeptAlpha, OpaqueSourcesGiveTheFlattenedRows) {
    const Raster pattern = test::TestPattern(61, 47);
    const std::vector<std::vector<uint8_t>> sources = {test::EncodeBmp(pattern),
                                                       EncodeJpeg(pattern, {90, false})};
    for (const std::vector<uint8_t>& source : sources)
        for (const int percent : {50, 33, 100, 170})
            EXPECT_EQ(Scaled(source, percent, AlphaHandling::Keep).Pixels,
                      Scaled(source, percent, AlphaHandling::OverWhite).Pixels)
                << percent;
}

// An RGBA source whose pixels are all opaque scales as the same picture without alpha does, to the
// rounding of the weighed path's floating point.
TEST(KeptAlpha, OpaqueRgbaScalesAsWithoutAlpha) {
    const Raster pattern = test::TestPattern(61, 47);
    const std::vector<uint8_t> png = test::EncodePng(pattern);
    for (const int percent : {50, 33, 170}) {
        const Raster kept = Scaled(png, percent, AlphaHandling::Keep);
        const Raster flat = Scaled(png, percent, AlphaHandling::OverWhite);
        ASSERT_EQ(kept.Pixels.size(), flat.Pixels.size());
        for (size_t i = 0; i < kept.Pixels.size(); ++i) {
            EXPECT_EQ(AlphaOf(kept.Pixels[i]), 255u);
            for (const int shift : {0, 8, 16})
                EXPECT_LE(std::abs(static_cast<int>(kept.Pixels[i] >> shift & 0xFF) -
                                   static_cast<int>(flat.Pixels[i] >> shift & 0xFF)),
                          1)
                    << percent << " at " << i;
        }
    }
}

}  // namespace
}  // namespace velquo
