#include <gtest/gtest.h>

#include "compress/WorkEstimate.h"
#include "imaging/JpegWriter.h"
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
    const auto progressive = test::RunProgram({"cjpeg", "-quality", "90", "-progressive"}, test::ToPpm(large));
    ASSERT_EQ(progressive.ExitCode, 0);
    test::WriteBytes(dir / "large-progressive.jpg",
                     std::vector<uint8_t>(progressive.Output.begin(), progressive.Output.end()));

    const uint64_t smallWork = EstimatedWork((dir / "small.jpg").string());
    const uint64_t largeWork = EstimatedWork((dir / "large.jpg").string());
    const uint64_t progressiveWork = EstimatedWork((dir / "large-progressive.jpg").string());
    EXPECT_GT(smallWork, 0u);
    EXPECT_GT(largeWork, 10 * smallWork / 2) << "16 times the pixels, found behind a 64 KB section";
    EXPECT_GT(progressiveWork, 2 * largeWork - 2 * 0x10000 * 8);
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
        EXPECT_EQ(EstimatedWork((dir / c.name).string()), c.bytes.size() * 20) << c.name;
    }
    EXPECT_EQ(EstimatedWork((dir / "absent.jpg").string()), 0u);
}

}  // namespace
}  // namespace velquo
