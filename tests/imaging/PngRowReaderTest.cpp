// The PNG row reader against Qt's reader, which decoded PNG before it: the same pixels for every
// PngSuite file, interlaced ones included, and a failure where Qt fails.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "imaging/formats/ImageDecoder.h"
#include "imaging/formats/PngRowReader.h"
#include "imaging/io/Status.h"
#include "imaging/formats/WholeRaster.h"
#include "support/HostilePictures.h"
#include "support/QtImageReader.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

// The largest difference of any channel, alpha included.
int LargestDifference(const Raster& a, const Raster& b) {
    int largest = 0;
    for (size_t i = 0; i < a.Pixels.size(); ++i)
        for (int shift : {24, 16, 8, 0})
            largest = std::max(largest, std::abs(static_cast<int>((a.Pixels[i] >> shift) & 0xFF) -
                                                 static_cast<int>((b.Pixels[i] >> shift) & 0xFF)));
    return largest;
}

TEST(PngRowReader, EveryPngSuiteFileAsQtReadsIt) {
    VELQUO_REQUIRE_SHARED_FIXTURES(fixtures);
    int compared = 0, interlaced = 0;
    for (const auto& entry : fs::directory_iterator(fixtures / "png")) {
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(entry.path().filename().string());
        // The bytes as they are: some of the suite's files have damaged signatures.
        const std::vector<uint8_t> bytes = test::ReadBytes(entry.path());
        bool qtRead = true;
        Raster byQt;
        try {
            byQt = DecodeWithQt(bytes, ImageFormat::Png);
        } catch (const ImagingError&) {
            qtRead = false;
        }
        if (!qtRead) {
            EXPECT_THROW(DecodePng(bytes), ImagingError);
            continue;
        }
        const Raster byRows = DecodePng(bytes);
        ASSERT_EQ(byRows.Width, byQt.Width);
        ASSERT_EQ(byRows.Height, byQt.Height);
        // 16-bit samples are scaled to 8 bits by libpng here and by Qt there; both round.
        EXPECT_LE(LargestDifference(byRows, byQt), 1);
        ++compared;
        if (PngIsInterlaced(bytes)) ++interlaced;
    }
    EXPECT_GE(compared, 20);
    EXPECT_EQ(interlaced, 3);  // basi0g08, basi6a16 and s01i3p01
}

// Row by row, a PNG costs only the rows it holds: one that stops short fails at the row where its
// data ends, however large it declares itself, and never holds a raster of that size.
TEST(PngRowReader, APngThatStopsShortFailsAtItsLastRow) {
    const std::vector<uint8_t> bytes = test::PngDeclaring(16384, 16383);
    PngRowReader reader(bytes);
    EXPECT_EQ(reader.Width(), 16384);
    EXPECT_EQ(reader.WholePictureBytes(), 0u);
    std::vector<uint32_t> row(16384);
    int rows = 0;
    try {
        for (; rows < reader.Height(); ++rows) reader.ReadRow(row.data());
        ADD_FAILURE() << "no failure";
    } catch (const ImagingError& error) {
        EXPECT_EQ(error.status(), Status::GenericError);
    }
    EXPECT_LT(rows, 2);
    EXPECT_FALSE(reader.LastMessage().empty());
}

// An interlaced PNG is read whole at its first row; one whose file cannot hold its pixels at
// deflate's highest ratio fails there before its raster is taken, and says why.
TEST(PngRowReader, AnInterlacedPngThatStopsShortFailsBeforeTakingItsRaster) {
    const std::vector<uint8_t> bytes = test::InterlacedRgbaPngDeclaring(16384, 16384);
    PngRowReader reader(bytes);
    ASSERT_TRUE(reader.Interlaced());
    EXPECT_EQ(reader.WholePictureBytes(), size_t{1} << 30);
    std::vector<uint32_t> row(16384);
    try {
        reader.ReadRow(row.data());
        ADD_FAILURE() << "no failure";
    } catch (const ImagingError& error) {
        EXPECT_EQ(error.status(), Status::GenericError);
        EXPECT_STREQ(
            error.what(),
            "Gdiplus Error: GenericError: truncated PNG: 279 bytes cannot hold 16384 x 16384 pixels");
    }
    EXPECT_EQ(DecodeMemoryBudget::Shared().InUse(), 0u);
}

// Text chunks of any size are skipped unread, as are the other ancillary chunks but tRNS; the
// pixels are the same as without them.
TEST(PngRowReader, SkipsTextChunksUnread) {
    const std::vector<uint8_t> plain = test::PngWithBeforePixels(8, 8, {});
    std::vector<uint8_t> text = test::ZtxtChunk(size_t{40} << 20);
    const std::vector<uint8_t> iText = test::PngChunk("iTXt", {'T', 0, 1, 0, 0, 0, 'x'});
    text.insert(text.end(), iText.begin(), iText.end());
    const std::vector<uint8_t> withText = test::PngWithBeforePixels(8, 8, text);
    PngRowReader reader(withText);
    EXPECT_EQ(ReadWholeRaster(reader).Pixels, DecodePng(plain).Pixels);
    EXPECT_EQ(reader.LastMessage(), "");
}

}  // namespace
}  // namespace velquo
