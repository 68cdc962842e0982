// A phone photo stores a portrait as landscape rows and an EXIF orientation; the watermark output
// carries no EXIF, so it is made upright first, and the mark goes to the corner the user sees.

#include <gtest/gtest.h>

#include <map>

#include "WatermarkTestSupport.h"
#include "exif/ExifBuilder.h"
#include "files/Paths.h"
#include "imaging/formats/JpegWriter.h"
#include "support/TestSupport.h"
#include "watermark/WatermarkImage.h"

namespace velquo {
namespace {

using test::ChannelDistance;
using test::Filled;

// The stored picture's quadrants, each a colour far from the others and from the white mark.
constexpr uint32_t Red = 0xFFD02020u, Green = 0xFF20A020u, Blue = 0xFF2040D0u, Black = 0xFF101010u;
constexpr int StoredWidth = 64, StoredHeight = 40;

Raster Quadrants() {
    Raster r(StoredWidth, StoredHeight);
    for (int y = 0; y < StoredHeight; ++y)
        for (int x = 0; x < StoredWidth; ++x) {
            const bool right = x >= StoredWidth / 2, bottom = y >= StoredHeight / 2;
            r.At(x, y) = bottom ? (right ? Black : Blue) : (right ? Green : Red);
        }
    return r;
}

// A JPEG of the quadrants whose EXIF (little-endian, IFD0 alone) holds the orientation, or no
// EXIF at all for 0.
std::vector<uint8_t> TaggedJpeg(int orientation) {
    std::vector<uint8_t> jpeg = EncodeJpeg(Quadrants(), JpegSettings{95, false});
    if (orientation == 0) return jpeg;
    test::TiffBlock tiff(false, 8);
    tiff.Directory(8, {{0x0112, test::TypeShort, 1, static_cast<uint32_t>(orientation)}});
    const std::vector<uint8_t> app1 = test::SectionData(test::ExifPayload(tiff.Bytes()));
    jpeg.insert(jpeg.begin() + 2, {0xFF, 0xE1});
    jpeg.insert(jpeg.begin() + 4, app1.begin(), app1.end());
    return jpeg;
}

// Where a viewer shows each stored corner, by the EXIF standard's words for each orientation: the
// side the stored first row is on and the side the stored first column is on.
struct Upright {
    int Orientation;
    const char* StoredTopLeft;  // where the stored top-left corner is seen: "TL", "TR", "BL", "BR"
    const char* StoredTopRight;
    const char* StoredBottomLeft;
};
constexpr Upright Table[] = {
    {1, "TL", "TR", "BL"},  // row 0 at the top, column 0 on the left
    {2, "TR", "TL", "BR"},  // row 0 at the top, column 0 on the right
    {3, "BR", "BL", "TR"},  // row 0 at the bottom, column 0 on the right
    {4, "BL", "BR", "TL"},  // row 0 at the bottom, column 0 on the left
    {5, "TL", "BL", "TR"},  // row 0 on the left, column 0 at the top
    {6, "TR", "BR", "TL"},  // row 0 on the right, column 0 at the top (a phone held upright)
    {7, "BR", "TR", "BL"},  // row 0 on the right, column 0 at the bottom
    {8, "BL", "TL", "BR"},  // row 0 on the left, column 0 at the bottom
};

class WatermarkOrientation : public testing::Test {
protected:
    void SetUp() override {
        VELQUO_REQUIRE_PROGRAM("djpeg");
        test::SavePng(Filled(10, 6, 0xFFFFFFFFu), dir_ / "mark.png");
    }
    // The output for a source of the orientation, the white mark at position.
    std::filesystem::path Watermarked(int orientation, int position = 1) {
        const auto source = dir_ / ("o" + std::to_string(orientation) + ".jpg");
        test::WriteBytes(source, TaggedJpeg(orientation));
        const auto out =
            dir_ / ("out" + std::to_string(orientation) + "-" + std::to_string(position) + ".jpg");
        WatermarkImage(Utf8FromPath(source), Utf8FromPath(dir_ / "mark.png"), Utf8FromPath(out), 0, position);
        return out;
    }
    test::TempDir dir_;
};

// The colour in the middle of a corner's quadrant, away from the mark.
uint32_t QuadrantColour(const Raster& r, const std::string& corner) {
    const int x = corner[1] == 'L' ? r.Width / 4 : r.Width * 3 / 4;
    const int y = corner[0] == 'T' ? r.Height / 4 : r.Height * 3 / 4;
    return r.At(x, y);
}

TEST_F(WatermarkOrientation, EveryOrientationComesOutUprightWithTheMarkInTheChosenCorner) {
    for (const Upright& row : Table) {
        SCOPED_TRACE("orientation " + std::to_string(row.Orientation));
        const Raster out = test::DecodeWithDjpeg(Watermarked(row.Orientation));
        const bool turned = row.Orientation >= 5;
        ASSERT_EQ(out.Width, turned ? StoredHeight : StoredWidth);
        ASSERT_EQ(out.Height, turned ? StoredWidth : StoredHeight);
        EXPECT_LE(ChannelDistance(QuadrantColour(out, row.StoredTopLeft), Red), 6);
        EXPECT_LE(ChannelDistance(QuadrantColour(out, row.StoredTopRight), Green), 6);
        EXPECT_LE(ChannelDistance(QuadrantColour(out, row.StoredBottomLeft), Blue), 6);
        // Position 1, "右下": the mark fills the bottom right corner as the picture is seen.
        EXPECT_LE(ChannelDistance(out.At(out.Width - 3, out.Height - 2), 0xFFFFFFFFu), 6);
        EXPECT_GT(ChannelDistance(out.At(out.Width - 12, out.Height - 8), 0xFFFFFFFFu), 100)
            << "beyond the mark";
    }
}

// Pillow's exif_transpose, a viewer's own step, shows the same upright picture.
TEST_F(WatermarkOrientation, MatchesWhatAViewerShows) {
    if (test::PythonWithPillow().empty()) GTEST_SKIP() << "Python with Pillow is not installed";
    const auto oracle = std::filesystem::path(VELQUO_SOURCE_DIR) / "tests" / "support" / "pillow_upright.py";
    for (const Upright& row : Table) {
        SCOPED_TRACE("orientation " + std::to_string(row.Orientation));
        const auto out = Watermarked(row.Orientation, 4);  // the mark at the top left
        const auto source = dir_ / ("o" + std::to_string(row.Orientation) + ".jpg");
        const test::CommandResult shown =
            test::RunProgram({test::PythonWithPillow(), oracle.string(), source.string()});
        ASSERT_EQ(shown.ExitCode, 0) << shown.Errors;
        const Raster viewer = test::FromPnm(std::vector<uint8_t>(shown.Output.begin(), shown.Output.end()));
        const Raster ours = test::DecodeWithDjpeg(out);
        ASSERT_EQ(ours.Width, viewer.Width);
        ASSERT_EQ(ours.Height, viewer.Height);
        int misses = 0;
        for (int y = 0; y < ours.Height; ++y)
            for (int x = 0; x < ours.Width; ++x) {
                // Away from the mark and from the quadrants' edges, where JPEG blurs.
                if ((x < 14 && y < 10) || std::abs(x - ours.Width / 2) < 3 ||
                    std::abs(y - ours.Height / 2) < 3)
                    continue;
                misses += ChannelDistance(ours.At(x, y), viewer.At(x, y)) > 12;
            }
        EXPECT_EQ(misses, 0);
    }
}

// A source without EXIF, with Orientation 1 or with a value outside 1 to 8 keeps its stored pixels:
// the outputs are the same bytes.
TEST_F(WatermarkOrientation, AnUprightSourceKeepsItsBytes) {
    const std::vector<uint8_t> none = test::ReadBytes(Watermarked(0));
    for (const int orientation : {1, 9, 0xFFFF}) {
        SCOPED_TRACE(orientation);
        EXPECT_EQ(test::ReadBytes(Watermarked(orientation)), none);
    }
}

}  // namespace
}  // namespace velquo
