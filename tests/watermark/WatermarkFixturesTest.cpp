// Real-world and suite pictures from the shared fixtures, as sources and as watermarks.

#include <gtest/gtest.h>

#include "WatermarkTestSupport.h"
#include "files/Paths.h"
#include "imaging/formats/ImageDecoder.h"
#include "imaging/io/Status.h"
#include "support/TestSupport.h"
#include "watermark/WatermarkImage.h"

namespace velquo {
namespace {

// Pictures every decoder must take: the suites' "good" files and the camera photographs.
bool MustDecode(const std::string& name) {
    return name.rfind("g_", 0) == 0 || name.rfind("bas", 0) == 0 || name.rfind("ianare_", 0) == 0 ||
           name.rfind("mde_", 0) == 0;
}

// Every fixture as the source, with a translucent PNG as the watermark: either a baseline JPEG of
// the source's size without any of its metadata, or a "Gdiplus Error: " with nothing written.
TEST(WatermarkFixtures, EverySourceGivesAPictureOrAStatusAndNoFile) {
    VELQUO_REQUIRE_SHARED_FIXTURES(fixtures);
    VELQUO_REQUIRE_PROGRAM("djpeg");
    test::TempDir dir;
    const std::string mark = Utf8FromPath(fixtures / "png" / "basn6a08.png");
    int written = 0;
    for (const char* folder : {"exif", "png", "bmp"})
        for (const auto& entry : std::filesystem::directory_iterator(fixtures / folder)) {
            const std::string name = Utf8FromPath(entry.path().filename());
            SCOPED_TRACE(name);
            const auto output = dir / ("out-" + name);
            try {
                WatermarkImage(Utf8FromPath(entry.path()), mark, Utf8FromPath(output), 3, 5);
            } catch (const ImagingError& error) {
                EXPECT_FALSE(MustDecode(name)) << error.what();
                EXPECT_EQ(std::string(error.what()).rfind("Gdiplus Error: ", 0), 0u);
                EXPECT_FALSE(std::filesystem::exists(output));
                continue;
            }
            ++written;
            const Raster source = LoadImageFile(entry.path());
            const Raster result = test::DecodeWithDjpeg(output);
            EXPECT_EQ(result.Width, source.Width);
            EXPECT_EQ(result.Height, source.Height);
            // Of the source's metadata only its colour profile may travel.
            for (const test::JpegSegment& segment : test::SegmentsBeforeScan(test::ReadBytes(output))) {
                const bool profile = segment.Marker == 0xE2 && segment.Payload.size() >= 12 &&
                                     std::equal(segment.Payload.begin(), segment.Payload.begin() + 12,
                                                "ICC_PROFILE");  // with its terminating zero
                EXPECT_FALSE(segment.Marker == 0xFE ||
                             (segment.Marker >= 0xE1 && segment.Marker <= 0xEF && !profile))
                    << "metadata segment FF" << std::hex << int(segment.Marker);
            }
        }
    EXPECT_GT(written, 0);
}

// Every readable fixture as the watermark over a plain picture.
TEST(WatermarkFixtures, EveryReadableWatermarkIsDrawn) {
    VELQUO_REQUIRE_SHARED_FIXTURES(fixtures);
    test::TempDir dir;
    test::SavePng(test::Filled(64, 48, 0xFF336699u), dir / "source.png");
    for (const char* folder : {"png", "bmp"})
        for (const auto& entry : std::filesystem::directory_iterator(fixtures / folder)) {
            const std::string name = Utf8FromPath(entry.path().filename());
            SCOPED_TRACE(name);
            try {
                WatermarkImage(Utf8FromPath(dir / "source.png"), Utf8FromPath(entry.path()),
                               Utf8FromPath(dir / "out.jpg"), 0, 1);
            } catch (const ImagingError& error) {
                EXPECT_FALSE(MustDecode(name)) << error.what();
            }
        }
}

}  // namespace
}  // namespace velquo
