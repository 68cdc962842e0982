#include <gtest/gtest.h>

#include "compress/WorkEstimate.h"
#include "imaging/formats/JpegRowReader.h"
#include "imaging/formats/JpegWriter.h"
#include "support/HostilePictures.h"
#include "support/NewerFormatFiles.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

// A sequential JPEG with a large section before its frame, as camera files have.
std::vector<uint8_t> WithBigSectionFirst(std::vector<uint8_t> jpeg) {
    std::vector<uint8_t> app1 = {0xFF, 0xE1, 0xFF, 0xF0};
    app1.resize(2 + 0xFFF0, 'x');
    jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
    return jpeg;
}

TEST(EstimatedWork, RanksBySizeAndCountsProgressivePicturesDearer) {
    VELQUO_REQUIRE_PROGRAM("cjpeg");
    test::TempDir dir;
    const Raster small = test::TestPattern(200, 150), large = test::TestPattern(800, 600);
    test::WriteBytes(dir / "small.jpg", EncodeJpeg(small, {90, false}));
    test::WriteBytes(dir / "large.jpg", WithBigSectionFirst(EncodeJpeg(large, {90, false})));
    const auto progressive =
        test::RunProgram({"cjpeg", "-quality", "90", "-progressive"}, test::ToPpm(large));
    ASSERT_EQ(progressive.ExitCode, 0);
    test::WriteBytes(dir / "large-progressive.jpg",
                     std::vector<uint8_t>(progressive.Output.begin(), progressive.Output.end()));

    const SourceEstimate smallOne = EstimateSource((dir / "small.jpg").string());
    const SourceEstimate largeOne = EstimateSource((dir / "large.jpg").string());
    const SourceEstimate progressiveOne = EstimateSource((dir / "large-progressive.jpg").string());
    EXPECT_GT(smallOne.Work, 0u);
    EXPECT_GT(largeOne.Work, 10 * smallOne.Work) << "16 times the pixels, found behind a 64 KB section";
    EXPECT_GT(progressiveOne.Work, 2 * largeOne.Work - 2 * 0x10000 * 8);
}

// The newer formats count by their pixels, a HEIF or a WebP held whole and dearer than the JPEG
// of the same picture, a TIFF by its band of rows.
TEST(EstimatedWork, NewerFormatsCountByTheirPixels) {
    test::TempDir dir;
    if (!test::MakeCameraJpeg(dir / "camera.jpg", 1) ||
        !test::MakeHeif(dir / "camera.heic", dir / "camera.jpg") ||
        !test::MakeWebp(dir / "camera.webp", dir / "camera.jpg") ||
        !test::MakeTiff(dir / "camera.tif", dir.Path(), 1))
        GTEST_SKIP() << "heif-enc, cwebp, exiftool or Python with Pillow is missing";
    const uint64_t pixels = test::ShownWidth * test::ShownHeight;
    const SourceEstimate jpeg = EstimateSource((dir / "camera.jpg").string());
    for (const char* name : {"camera.heic", "camera.webp"}) {
        const SourceEstimate estimate = EstimateSource((dir / name).string());
        EXPECT_GT(estimate.Work, jpeg.Work) << name;
        EXPECT_GE(estimate.WholePictureBytes, 4 * pixels) << name;
    }
    const SourceEstimate tiff = EstimateSource((dir / "camera.tif").string());
    EXPECT_GT(tiff.Work, 0u);
    EXPECT_LE(tiff.WholePictureBytes, 2 * 4 * pixels);
    // A file that only looks like one counts as no work; its turn tells why it fails.
    test::WriteBytes(dir / "broken.heic", {0, 0, 0, 16, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c', 0, 0, 0, 0});
    EXPECT_EQ(EstimateSource((dir / "broken.heic").string()).Work, 0u);
}

TEST(EstimatedWork, WholePictureMemoryIsWhatTheDecoderTakes) {
    VELQUO_REQUIRE_PROGRAM("cjpeg");
    test::TempDir dir;
    const Raster picture = test::TestPattern(301, 203);
    for (const char* sampling : {"2x2,1x1,1x1", "2x1,1x1,1x1", "1x1,1x1,1x1", "1x2,1x1,1x1"}) {
        const auto progressive = test::RunProgram(
            {"cjpeg", "-quality", "90", "-progressive", "-sample", sampling}, test::ToPpm(picture));
        ASSERT_EQ(progressive.ExitCode, 0);
        const std::vector<uint8_t> bytes(progressive.Output.begin(), progressive.Output.end());
        test::WriteBytes(dir / "p.jpg", bytes);
        EXPECT_EQ(EstimateSource((dir / "p.jpg").string()).WholePictureBytes,
                  JpegRowReader(bytes).WholePictureBytes())
            << sampling;
    }
    test::WriteBytes(dir / "sequential.jpg", EncodeJpeg(picture, {90, false}));
    EXPECT_EQ(EstimateSource((dir / "sequential.jpg").string()).WholePictureBytes, 0u);
}

// A BMP streams its rows and holds no picture whole, so it keeps no other picture from starting
// beside it; one of a kind the row reader refuses (a JPEG inside) fails before anything is held.
TEST(EstimatedWork, ABmpHoldsNoPictureWhole) {
    test::TempDir dir;
    const std::vector<uint8_t> streamed = test::BmpDeclaring(4000, 3000);
    std::vector<uint8_t> refused = streamed;
    refused[30] = 4;  // BI_JPEG: a JPEG inside
    const std::vector<uint8_t> os2 = test::Os2BmpDeclaring(4000, 3000);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {{"streamed.bmp", streamed}, {"os2.bmp", os2}, {"jpeg-inside.bmp", refused}};
    for (const auto& c : cases) {
        test::WriteBytes(dir / c.name, c.bytes);
        const SourceEstimate estimate = EstimateSource((dir / c.name).string());
        EXPECT_EQ(estimate.WholePictureBytes, 0u) << c.name;
        EXPECT_EQ(estimate.Work, c.bytes.size() * 20) << c.name;
    }
}

TEST(EstimatedWork, OtherFilesCountByTheirBytesAndMissingOnesAsNothing) {
    test::TempDir dir;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"picture.png", std::vector<uint8_t>(1000, 7)},
        {"cut-short.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0x00}},
        {"no-frame.jpg", {0xFF, 0xD8, 0xFF, 0xD9}},
        {"zero-length.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x00, 0xFF, 0xC0}},
    };
    for (const auto& c : cases) {
        test::WriteBytes(dir / c.name, c.bytes);
        EXPECT_EQ(EstimateSource((dir / c.name).string()).Work, c.bytes.size() * 20) << c.name;
    }
    EXPECT_EQ(EstimateSource((dir / "absent.jpg").string()).Work, 0u);
}

}  // namespace
}  // namespace velquo
