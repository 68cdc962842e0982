#include <gtest/gtest.h>

#include "imaging/formats/JpegWriter.h"
#include "imaging/io/Status.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

std::vector<uint8_t> Cjpeg(const Raster& raster, int quality, bool dpi72 = false,
                           const std::vector<std::string>& more = {}) {
    std::vector<std::string> argv = {
        "cjpeg", "-quality", std::to_string(quality), "-dct", "float", "-baseline", "-sample", "2x2,1x1,1x1"};
    argv.insert(argv.end(), more.begin(), more.end());
    if (dpi72) {
        // cjpeg has no density switch; its JFIF defaults are what we compare against otherwise.
    }
    const auto result = test::RunProgram(argv, test::ToPpm(raster));
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;
    return std::vector<uint8_t>(result.Output.begin(), result.Output.end());
}

TEST(EncodeJpeg, ByteIdenticalToCjpegWithTheSameSettings) {
    VELQUO_REQUIRE_PROGRAM("cjpeg");
    struct Case {
        int width, height;
    };
    const Case sizes[] = {{1, 1}, {17, 9}, {64, 48}, {333, 125}};
    for (const Case& size : sizes) {
        const Raster raster = test::TestPattern(size.width, size.height, size.width);
        for (int quality : {1, 37, 90, 100}) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " q" +
                         std::to_string(quality));
            EXPECT_EQ(EncodeJpeg(raster, {quality, false}), Cjpeg(raster, quality));
        }
    }
}

std::vector<uint8_t> Djpeg(const std::vector<uint8_t>& jpeg) {
    const auto result = test::RunProgram({"djpeg", "-ppm"}, jpeg);
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;
    return std::vector<uint8_t>(result.Output.begin(), result.Output.end());
}

JpegSettings Coded(int quality, bool progressive, bool optimize) {
    JpegSettings settings;
    settings.Quality = quality;
    settings.Progressive = progressive;
    settings.OptimizeCoding = optimize;
    return settings;
}

// Progressive scans and optimised tables are cjpeg's own, and djpeg reads the baseline stream's
// pixels from them, in fewer bytes.
TEST(EncodeJpeg, ProgressiveAndOptimisedCodingKeepThePixels) {
    VELQUO_REQUIRE_PROGRAM("cjpeg");
    VELQUO_REQUIRE_PROGRAM("djpeg");
    struct Case {
        const char* Asked;
        bool Progressive, Optimize;
        std::vector<std::string> CjpegSwitches;
    };
    const Case cases[] = {
        {"progressive", true, false, {"-progressive"}},
        {"optimised tables", false, true, {"-optimize"}},
        {"both", true, true, {"-progressive", "-optimize"}},
    };
    for (const auto& [width, height] : {std::pair{333, 125}, std::pair{640, 480}, std::pair{1, 1}}) {
        const Raster raster = test::TestPattern(width, height, 7);
        for (const int quality : {50, 90, 100}) {
            const std::vector<uint8_t> baseline = EncodeJpeg(raster, {quality, false});
            const std::vector<uint8_t> pixels = Djpeg(baseline);
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.Asked) + ", " + std::to_string(width) + "x" +
                             std::to_string(height) + " q" + std::to_string(quality));
                const std::vector<uint8_t> coded =
                    EncodeJpeg(raster, Coded(quality, c.Progressive, c.Optimize));
                EXPECT_EQ(coded, Cjpeg(raster, quality, false, c.CjpegSwitches));
                EXPECT_EQ(Djpeg(coded), pixels);
                if (width > 1) {
                    EXPECT_LT(coded.size(), baseline.size());
                }
            }
        }
    }
}

TEST(EncodeJpeg, QualityIsLimitedToOneToHundred) {
    VELQUO_REQUIRE_PROGRAM("cjpeg");
    const Raster raster = test::TestPattern(40, 30);
    EXPECT_EQ(EncodeJpeg(raster, {0, false}), Cjpeg(raster, 1));
    EXPECT_EQ(EncodeJpeg(raster, {-5, false}), Cjpeg(raster, 1));
    EXPECT_EQ(EncodeJpeg(raster, {101, false}), Cjpeg(raster, 100));
    EXPECT_EQ(EncodeJpeg(raster, {1000, false}), Cjpeg(raster, 100));
}

TEST(EncodeJpeg, JfifHeaderAndDensity) {
    const Raster raster = test::TestPattern(8, 8);
    const std::vector<uint8_t> plain = EncodeJpeg(raster, {90, false});
    const std::vector<uint8_t> dpi = EncodeJpeg(raster, {90, true});
    // SOI, then APP0 "JFIF\0" version 1.01, units, X density, Y density.
    const std::vector<uint8_t> plainHeader = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I',
                                              'F',  0,    1,    1,    0, 0,  1,   0,   1};
    const std::vector<uint8_t> dpiHeader = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I',
                                            'F',  0,    1,    1,    1, 0,  72,  0,   72};
    EXPECT_TRUE(std::equal(plainHeader.begin(), plainHeader.end(), plain.begin()));
    EXPECT_TRUE(std::equal(dpiHeader.begin(), dpiHeader.end(), dpi.begin()));
    // Everything after the header is the same stream.
    EXPECT_TRUE(std::equal(plain.begin() + 18, plain.end(), dpi.begin() + 18, dpi.end()));
    // No Adobe marker, one baseline frame, no restart markers.
    for (size_t i = 0; i + 1 < plain.size(); ++i) {
        if (plain[i] != 0xFF) continue;
        EXPECT_NE(plain[i + 1], 0xEE);  // APP14
        EXPECT_NE(plain[i + 1], 0xC2);  // progressive frame
        EXPECT_NE(plain[i + 1], 0xDD);  // DRI
    }
}

TEST(EncodeJpeg, LargePictureGrowsTheStream) {
    // More than the first buffer: the destination must grow without losing what it holds.
    VELQUO_REQUIRE_PROGRAM("cjpeg");
    const Raster raster = test::TestPattern(700, 500, 7);
    const std::vector<uint8_t> stream = EncodeJpeg(raster, {100, false});
    EXPECT_GT(stream.size(), 64u * 1024u);
    EXPECT_EQ(stream, Cjpeg(raster, 100));
}

TEST(EncodeJpeg, RefusesAnEmptyRaster) {
    Raster empty;
    EXPECT_THROW(EncodeJpeg(empty, {90, false}), ImagingError);
}

}  // namespace
}  // namespace velquo
