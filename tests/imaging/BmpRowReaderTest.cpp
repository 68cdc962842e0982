// The BMP row reader against Qt's reader, which decoded every BMP before it: the same pixels for
// every bmpsuite file it handles, the cut-off and damaged ones included.

#include <gtest/gtest.h>

#include "imaging/BmpRowReader.h"
#include "imaging/ImageDecoder.h"
#include "imaging/Status.h"
#include "support/HostilePictures.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

TEST(BmpRowReader, EveryBmpSuiteFileItHandlesAsQtReadsIt) {
    VELQUO_REQUIRE_SHARED_FIXTURES(fixtures);
    std::vector<std::string> handled;
    for (const auto& entry : fs::directory_iterator(fixtures / "bmp")) {
        const std::vector<uint8_t> bytes = ReadImageFile(entry.path());
        if (!BmpRowReader::Handles(bytes)) continue;
        SCOPED_TRACE(entry.path().filename().string());
        handled.push_back(entry.path().filename().string());
        Raster byQt;
        try {
            byQt = DecodeWithQt(bytes, ImageFormat::Bmp);
        } catch (const ImagingError&) {
            EXPECT_THROW(DecodeBmp(bytes), ImagingError);
            continue;
        }
        const Raster byRows = DecodeBmp(bytes);
        ASSERT_EQ(byRows.Width, byQt.Width);
        ASSERT_EQ(byRows.Height, byQt.Height);
        // Of the cut-off file only the 13 bottom rows it holds: Qt leaves the others uninitialised.
        const size_t from = entry.path().filename() == "b_shortfile.bmp" ? size_t{64 - 13} * 127 : 0;
        EXPECT_TRUE(
            std::equal(byRows.Pixels.begin() + from, byRows.Pixels.end(), byQt.Pixels.begin() + from));
    }
    // The palette kinds, 24 and 32 bits, top-down, OS/2, an index past the palette, a cut-off file.
    for (const char* name : {"g_pal1.bmp", "g_pal4.bmp", "g_pal8.bmp", "g_rgb24.bmp", "g_rgb32.bmp",
                             "g_pal8topdown.bmp", "g_pal8os2.bmp", "b_pal8badindex.bmp", "b_shortfile.bmp"})
        EXPECT_NE(std::find(handled.begin(), handled.end(), name), handled.end()) << name;
}

// A BMP that declares a huge picture and holds none of it fails at once, before any row.
TEST(BmpRowReader, AFileHoldingFarLessThanItDeclaresFailsAtOnce) {
    const std::vector<uint8_t> bytes = test::BmpDeclaring(16384, 16383);
    ASSERT_TRUE(BmpRowReader::Handles(bytes));
    try {
        BmpRowReader reader(bytes);
        ADD_FAILURE() << "no failure";
    } catch (const ImagingError& error) {
        EXPECT_STREQ(error.what(), "Gdiplus Error: GenericError: truncated BMP: holds 0 of 16383 rows");
    }
}

// Odd headers found by fuzzing, each a few dozen bytes, from which Qt's reader took pictures of
// millions of pixels at seconds each: they fail before Qt sees them.
TEST(BmpRowReader, OddHeadersCostNoMoreThanTheyHold) {
    const fs::path regressions = fs::path(VELQUO_SOURCE_DIR) / "fuzz/regressions/decode";
    const std::pair<const char*, Status> cases[] = {
        {"short-header-declaring-gigapixels.bmp", Status::GenericError},
        {"bmp-odd-header-size-large-picture.bmp", Status::GenericError},
        {"bmp-negative-header-size-large-picture.bmp", Status::GenericError},
        {"bmp-negative-width.bmp", Status::GenericError},
    };
    for (const auto& [name, status] : cases) {
        SCOPED_TRACE(name);
        try {
            DecodeImage(test::ReadBytes(regressions / name));
            ADD_FAILURE() << "no failure";
        } catch (const ImagingError& error) {
            EXPECT_EQ(error.status(), status);
        }
    }
}

}  // namespace
}  // namespace velquo
