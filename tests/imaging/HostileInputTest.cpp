// Decoding, the row pipeline and the watermark against pictures that declare absurd sizes or whose
// streams are cut or damaged.

#include <gtest/gtest.h>

#include <functional>

#include "compress/ScalePipeline.h"
#include "files/Paths.h"
#include "imaging/formats/ImageDecoder.h"
#include "imaging/formats/JpegRowReader.h"
#include "imaging/formats/JpegWriter.h"
#include "imaging/io/Status.h"
#include "support/HostilePictures.h"
#include "support/TestSupport.h"
#include "watermark/WatermarkImage.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

using test::StatusOf;

struct Bomb {
    const char* Name;
    Bytes Data;
};

std::vector<Bomb> Bombs() {
    return {{"bomb.jpg", test::JpegBomb()}, {"bomb.png", test::PngBomb()}, {"bomb.bmp", test::BmpBomb()}};
}

// Every way a picture is decoded refuses a bomb from its header, before the pixels are allocated.
TEST(HostilePictures, BombsFailWithOutOfMemoryOnEveryPath) {
    test::TempDir dir;
    const fs::path mark = dir / "mark.jpg";
    test::WriteBytes(mark, EncodeJpeg(test::TestPattern(8, 8), JpegSettings{90, false}));
    for (const Bomb& bomb : Bombs()) {
        SCOPED_TRACE(bomb.Name);
        EXPECT_EQ(StatusOf([&] { DecodeImage(bomb.Data); }), Status::OutOfMemory);
        for (const ScalingPath path : {ScalingPath::Exact, ScalingPath::ShrinkOnLoad}) {
            EXPECT_EQ(StatusOf([&] { CompressPicture(bomb.Data, 90, Sizing::LongerSide, 100, path); }),
                      Status::OutOfMemory);
            EXPECT_EQ(StatusOf([&] { ScalePicture(bomb.Data, Sizing::Percent, 1, path); }),
                      Status::OutOfMemory);
        }
        // As the source and as the watermark; the message is the one the user sees.
        const fs::path file = dir / bomb.Name;
        test::WriteBytes(file, bomb.Data);
        const fs::path output = dir / "out.jpg";
        for (const auto& [source, watermark] : {std::pair{file, mark}, std::pair{mark, file}}) {
            try {
                WatermarkImage(Utf8FromPath(source), Utf8FromPath(watermark), Utf8FromPath(output), 0, 1);
                ADD_FAILURE() << "no failure";
            } catch (const ImagingError& error) {
                EXPECT_STREQ(error.what(), "Gdiplus Error: OutOfMemory");
            }
            EXPECT_FALSE(fs::exists(output));
        }
    }
}

// The budget admits the largest real photographs: a 200-megapixel JPEG's header passes, so only
// its pixels decide.
TEST(HostilePictures, TheBudgetAdmitsTwoHundredMegapixels) {
    const JpegRowReader reader(test::JpegDeclaring(17320, 11548));
    EXPECT_EQ(reader.StoredWidth(), 17320);
    EXPECT_EQ(reader.StoredHeight(), 11548);
    // Just past the budget in one dimension fails, whichever side is the long one.
    EXPECT_EQ(StatusOf([] { JpegRowReader(test::JpegDeclaring(16384, 16385)); }), Status::OutOfMemory);
    EXPECT_EQ(StatusOf([] { DecodeImage(test::PngDeclaring(1, (1u << 28) + 1)); }), Status::OutOfMemory);
    EXPECT_EQ(StatusOf([] { DecodeImage(test::BmpDeclaring(1, -((1 << 28) + 1))); }), Status::OutOfMemory);
    EXPECT_EQ(StatusOf([] { DecodeImage(test::Os2BmpDeclaring(65535, 65535)); }), Status::OutOfMemory);
}

// A JPEG cut short still gives a picture of its full size, as a viewer shows it: the rows that
// arrived are the full picture's, the rest filled in. Cut inside its headers it gives none.
TEST(HostilePictures, ATruncatedJpegStillGivesAPicture) {
    const Raster pattern = test::TestPattern(64, 48);
    const Bytes whole = EncodeJpeg(pattern, JpegSettings{90, false});
    const Raster full = DecodeImage(whole);
    const size_t scan = test::ScanDataOffset(whole);

    struct Cut {
        const char* What;
        size_t Keep;
        int SameRows;  // leading rows that must equal the whole picture's
    };
    const std::vector<Cut> cuts = {
        {"only the EOI missing", whole.size() - 2, 48},
        {"half of the scan data", scan + (whole.size() - scan) / 2, 8},
        {"no scan data at all", scan, 0},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.What);
        const Bytes cutShort(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut.Keep));
        const Raster raster = DecodeImage(cutShort);
        ASSERT_EQ(raster.Width, 64);
        ASSERT_EQ(raster.Height, 48);
        for (int y = 0; y < cut.SameRows; ++y)
            EXPECT_TRUE(std::equal(raster.Row(y), raster.Row(y) + 64, full.Row(y))) << "row " << y;
        for (const ScalingPath path : {ScalingPath::Exact, ScalingPath::ShrinkOnLoad})
            EXPECT_EQ(SniffImageFormat(CompressPicture(cutShort, 90, Sizing::Percent, 50, path)),
                      ImageFormat::Jpeg);
    }
    const Bytes headersOnly(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(scan - 6));
    EXPECT_EQ(StatusOf([&] { DecodeImage(headersOnly); }), Status::GenericError);
}

// Damage jpeglib cannot read past ends in a clean failure on every path, with nothing escaping but
// the ImagingError (the sanitizer build checks that no memory is lost on the way out).
TEST(HostilePictures, FatalJpegErrorsFailCleanly) {
    const Bytes whole = EncodeJpeg(test::TestPattern(32, 32), JpegSettings{90, false});
    const size_t scan = test::ScanDataOffset(whole);
    std::vector<std::pair<const char*, Bytes>> broken;
    Bytes badPrecision = test::JpegDeclaring(32, 32);
    for (size_t at = 2; at + 4 < badPrecision.size();
         at += 2 + (badPrecision[at + 2] << 8 | badPrecision[at + 3]))
        if (badPrecision[at + 1] == 0xC0) badPrecision[at + 4] = 3;  // a sample precision of 3 bits
    broken.emplace_back("bad sample precision", badPrecision);
    Bytes zeroWidth = test::JpegDeclaring(0, 32);
    broken.emplace_back("a width of 0", zeroWidth);
    Bytes badComponent = whole;
    badComponent[scan - 9] = 9;  // the scan names a component the frame does not have
    broken.emplace_back("a scan of an unknown component", badComponent);

    // A plain pair, not a structured binding: C++20 lambdas may not capture those (clang refuses).
    for (const auto& entry : broken) {
        const Bytes& bytes = entry.second;
        SCOPED_TRACE(entry.first);
        EXPECT_EQ(StatusOf([&] { DecodeImage(bytes); }), Status::GenericError);
        for (const ScalingPath path : {ScalingPath::Exact, ScalingPath::ShrinkOnLoad})
            EXPECT_EQ(StatusOf([&] { CompressPicture(bytes, 90, Sizing::Percent, 50, path); }),
                      Status::GenericError);
    }
}

// Up to the scan limit a progressive picture decodes; one scan more fails with the reason, whether
// the scans are counted ahead or met while decoding.
TEST(HostilePictures, ProgressiveScansUpToTheLimitDecodeAndOneMoreFails) {
    // The built picture has one DC scan before its AC scans.
    const Bytes atLimit = test::ProgressiveScanBomb(64, 48, MaxProgressiveScans - 1);
    const Raster decoded = DecodeImage(atLimit);
    EXPECT_EQ(decoded.Width, 64);
    EXPECT_EQ(decoded.Height, 48);
    const Bytes overLimit = test::ProgressiveScanBomb(64, 48, MaxProgressiveScans);
    for (const auto& step : std::vector<std::function<void()>>{
             [&] { DecodeImage(overLimit); }, [&] { CompressPicture(overLimit, 90, Sizing::Percent, 50); }}) {
        try {
            step();
            ADD_FAILURE() << "decoded a picture of more scans than the limit";
        } catch (const ImagingError& error) {
            EXPECT_EQ(error.status(), Status::GenericError);
            EXPECT_NE(std::string(error.what()).find("more than 100 scans"), std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
}  // namespace velquo
