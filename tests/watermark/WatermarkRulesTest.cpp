#include <gtest/gtest.h>

#include <string>

#include "files/Paths.h"
#include "watermark/WatermarkImage.h"
#include "watermark/WatermarkOutputName.h"
#include "watermark/WatermarkPosition.h"

namespace velquo {
namespace {

struct OriginCase {
    int Position;
    int W, H, w, h;
    CanvasPoint Expected;
};
void PrintTo(const OriginCase& c, std::ostream* os) {
    *os << "position " << c.Position << ", " << c.w << "x" << c.h << " on " << c.W << "x" << c.H;
}

class WatermarkOriginTable : public testing::TestWithParam<OriginCase> {};

TEST_P(WatermarkOriginTable, PlacesTheTopLeftCorner) {
    const OriginCase& c = GetParam();
    const std::optional<CanvasPoint> origin = WatermarkOrigin(c.Position, c.W, c.H, c.w, c.h);
    ASSERT_TRUE(origin.has_value());
    EXPECT_EQ(origin->X, c.Expected.X);
    EXPECT_EQ(origin->Y, c.Expected.Y);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, WatermarkOriginTable,
    testing::Values(
        // W = 100, H = 60, w = 11, h = 7: the centre halves each size before subtracting (45, not 44).
        OriginCase{1, 100, 60, 11, 7, {89, 53}}, OriginCase{2, 100, 60, 11, 7, {89, 0}},
        OriginCase{3, 100, 60, 11, 7, {0, 53}}, OriginCase{4, 100, 60, 11, 7, {0, 0}},
        OriginCase{5, 100, 60, 11, 7, {45, 27}},
        // Odd picture, even watermark; and a watermark larger than the picture.
        OriginCase{5, 101, 61, 10, 8, {45, 26}}, OriginCase{1, 16, 10, 40, 30, {-24, -20}},
        OriginCase{4, 16, 10, 40, 30, {0, 0}}, OriginCase{5, 16, 10, 41, 31, {-12, -10}}),
    [](const auto& info) {
        const OriginCase& c = info.param;
        return "Position" + std::to_string(c.Position) + "Of" + std::to_string(c.w) + "x" +
               std::to_string(c.h) + "On" + std::to_string(c.W) + "x" + std::to_string(c.H);
    });

TEST(WatermarkOrigin, OtherPositionsHaveNoPlace) {
    for (const int position : {0, -1, 6, 100})
        EXPECT_FALSE(WatermarkOrigin(position, 100, 60, 11, 7)) << position;
}

TEST(WatermarkAlphaScale, IsOneMinusATenthPerStepRoundedOnceToFloat) {
    const float expected[10] = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f};
    for (int index = 0; index < 10; ++index) EXPECT_EQ(WatermarkAlphaScale(index), expected[index]) << index;
}

struct NameCase {
    std::string Source;
    std::string Expected;  // inside the folder "out/"
};
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.Source;
}

class WatermarkOutputNames : public testing::TestWithParam<NameCase> {};

TEST_P(WatermarkOutputNames, PutTheSuffixBeforeTheExtension) {
    const std::string folder = std::string("out") + PathSeparator;
    EXPECT_EQ(WatermarkOutputPath(GetParam().Source, folder), folder + GetParam().Expected);
}

const std::string Sep(1, PathSeparator);

INSTANTIATE_TEST_SUITE_P(
    Names, WatermarkOutputNames,
    testing::Values(NameCase{"a.jpg", "a_Velquo水印.jpg"}, NameCase{"x.png", "x_Velquo水印.png"},
                    NameCase{"photo.final.JPEG", "photo.final_Velquo水印.JPEG"},
                    NameCase{"scan", "scan_Velquo水印"}, NameCase{"Scan.Bmp", "Scan_Velquo水印.Bmp"},
                    NameCase{"照片.jpg", "照片_Velquo水印.jpg"},
                    // Only the file name counts: a dot in a folder name is no extension.
                    NameCase{"pics.2024" + Sep + "scan", "scan_Velquo水印"},
                    NameCase{Sep + "home" + Sep + "a.b" + Sep + "c.d.bmp", "c.d_Velquo水印.bmp"},
                    NameCase{"trailing.", "trailing_Velquo水印."},
                    // The newer formats' outputs are named for the JPEG data they hold.
                    NameCase{"phone.HEIC", "phone_Velquo水印.jpg"},
                    NameCase{"web.webp", "web_Velquo水印.jpg"}, NameCase{"scan.tiff", "scan_Velquo水印.jpg"},
                    NameCase{"a.heic.png", "a.heic_Velquo水印.png"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace velquo
