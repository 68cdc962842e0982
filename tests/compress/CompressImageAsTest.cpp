// CompressImageAs in process (so that these run under wine as well): with every choice off it
// writes the plain path's bytes; a box to fill is the covering size cut at its centre; a picture
// whose output carries no orientation is turned upright; a smaller source is kept; dates follow.
// The command-line tests judge the same choices by the field's own tools.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "compress/CompressImage.h"
#include "compress/ScalePipeline.h"
#include "exif/CopyExif.h"
#include "exif/ExifBuilder.h"
#include "files/FileIo.h"
#include "imaging/io/ByteSource.h"
#include "imaging/formats/ImageDecoder.h"
#include "imaging/formats/JpegWriter.h"
#include "imaging/geometry/Orientation.h"
#include "imaging/formats/WebpRowReader.h"
#include "support/PictureFiles.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

// A JPEG of the pattern with an EXIF section saying orientation and the stored size.
std::vector<uint8_t> JpegWithOrientation(const Raster& raster, uint16_t orientation) {
    return test::WithExifOrientation(EncodeJpeg(raster, {95, false}), orientation,
                                     static_cast<uint32_t>(raster.Width),
                                     static_cast<uint32_t>(raster.Height));
}

class CompressImageAsTest : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    test::TempDir dir_;
};

TEST_F(CompressImageAsTest, WithEveryChoiceOffItWritesThePlainPathsBytes) {
    const std::string jpeg = Path("camera.jpg"), png = Path("drawing.png");
    test::WriteBytes(jpeg, JpegWithOrientation(test::TestPattern(300, 200, 2), 6));
    fs::copy_file(test::ProjectData("exif/mde_issue_121.jpg"), Path("fixture.jpg"));
    test::SavePng(test::TestPattern(90, 70, 3), png);
    for (const std::string& source : {jpeg, Path("fixture.jpg"), png}) {
        SCOPED_TRACE(source);
        CompressImage(source, Path("plain.jpg"), 85, Sizing::Percent, 50);
        CopyExif(source, Path("plain.jpg"));
        OutputSettings datesOnly;
        datesOnly.KeepDates = true;  // changes no byte
        for (const OutputSettings& output : {OutputSettings{}, datesOnly}) {
            const PictureWritten written =
                CompressImageAs(source, Path("new.jpg"), 85, {Sizing::Percent, 50}, output, SizeBudget{});
            EXPECT_FALSE(written.NeverLargerKept);
            EXPECT_FALSE(written.Budget);
            EXPECT_EQ(test::ReadBytes(Path("new.jpg")), test::ReadBytes(Path("plain.jpg")));
        }
    }
}

TEST_F(CompressImageAsTest, ABoxToFillIsTheCoveringSizeCutAtItsCentre) {
    const std::string source = Path("wide.jpg");
    test::WriteBytes(source, EncodeJpeg(test::TestPattern(1000, 600, 5), {95, false}));
    const FileByteSource bytes(source);
    // 400 x 400 covered by 667 x 400; its middle 400 columns start at (667 - 400) / 2 = 133.
    const Raster cover = ScaleForEncoding(bytes, SizeRequest{Sizing::Height, 400}).Pixels;
    ASSERT_EQ(cover.Width, 667);
    Raster middle(400, 400);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) middle.At(x, y) = cover.At(133 + x, y);
    const Raster filled = ScaleForEncoding(bytes, SizeRequest{Sizing::Fill, 400, 400}).Pixels;
    EXPECT_EQ(filled.Pixels, middle.Pixels);

    CompressImageAs(source, Path("out.jpg"), 90, {Sizing::Fill, 400, 400}, OutputSettings{}, SizeBudget{});
    EXPECT_EQ(test::ReadBytes(Path("out.jpg")), EncodeJpeg(middle, {90, false}));
}

TEST_F(CompressImageAsTest, WithoutItsExifOrAsWebpAPictureIsTurnedUpright) {
    const Raster stored = test::TestPattern(120, 80, 9);
    const std::string source = Path("turned.jpg");
    test::WriteBytes(source, JpegWithOrientation(stored, 6));
    const Raster decodedSource = LoadImageFile(source);
    const Raster upright = Oriented(decodedSource, 6);

    OutputSettings stripped;
    stripped.Strip = StripMetadata::All;
    CompressImageAs(source, Path("stripped.jpg"), 90, {Sizing::Percent, 100}, stripped, SizeBudget{});
    const std::vector<uint8_t> written = test::ReadBytes(Path("stripped.jpg"));
    EXPECT_EQ(written, EncodeJpeg(upright, {90, false}));  // and no EXIF section at all

    OutputSettings webp;
    webp.Format = OutputFormat::Webp;
    CompressImageAs(source, Path("turned.webp"), 90, {Sizing::Percent, 100}, webp, SizeBudget{});
    const std::vector<uint8_t> file = test::ReadBytes(Path("turned.webp"));
    WebpRowReader reader(file);
    EXPECT_EQ(reader.Width(), 80);
    EXPECT_EQ(reader.Height(), 120);
    const std::vector<uint8_t> exif = reader.Exif();
    ASSERT_FALSE(exif.empty());
    EXPECT_EQ(exif[8 + 2 + 8], 1);  // Orientation (the first entry) now says 1

    // A box means the picture as shown: 60 pixels wide as shown is 60 rows stored.
    CompressImageAs(source, Path("kept.jpg"), 90, {Sizing::Width, 60}, OutputSettings{}, SizeBudget{});
    const Raster kept = LoadImageFile(Path("kept.jpg"));
    EXPECT_EQ(kept.Width, 90);
    EXPECT_EQ(kept.Height, 60);
}

TEST_F(CompressImageAsTest, ASmallerJpegOfTheSameSizeIsKept) {
    const std::string web = Path("web.jpg"), fine = Path("fine.jpg");
    const Raster picture = test::TestPattern(320, 240, 4);
    test::WriteBytes(web, EncodeJpeg(picture, {60, false}));
    test::WriteBytes(fine, EncodeJpeg(picture, {100, false}));
    OutputSettings neverLarger;
    neverLarger.NeverLarger = true;

    PictureWritten written = CompressImageAs(web, Path("a.jpg"), 90, {Sizing::Percent, 100}, neverLarger, {});
    EXPECT_TRUE(written.NeverLargerKept);
    EXPECT_EQ(test::ReadBytes(Path("a.jpg")), test::ReadBytes(web));

    // Smaller output, another size, another format: written as usual.
    written = CompressImageAs(fine, Path("b.jpg"), 90, {Sizing::Percent, 100}, neverLarger, {});
    EXPECT_FALSE(written.NeverLargerKept);
    written = CompressImageAs(web, Path("c.jpg"), 90, {Sizing::Percent, 99}, neverLarger, {});
    EXPECT_FALSE(written.NeverLargerKept);
    neverLarger.Format = OutputFormat::Webp;
    written = CompressImageAs(web, Path("d.webp"), 100, {Sizing::Percent, 100}, neverLarger, {});
    EXPECT_FALSE(written.NeverLargerKept);

    // Under a budget the source is kept when it fits as well.
    neverLarger.Format = OutputFormat::Jpeg;
    SizeBudget budget;
    budget.MaxBytes = 1024 * 1024;
    written = CompressImageAs(web, Path("e.jpg"), 90, {Sizing::Percent, 100}, neverLarger, budget);
    EXPECT_TRUE(written.NeverLargerKept);
    EXPECT_EQ(test::ReadBytes(Path("e.jpg")), test::ReadBytes(web));
}

TEST_F(CompressImageAsTest, KeptDatesAreTheSourcesAfterTheOutputIsInPlace) {
    const std::string source = Path("old.jpg");
    test::WriteBytes(source, EncodeJpeg(test::TestPattern(64, 48, 1), {60, false}));
    const auto then = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    fs::last_write_time(source, then);
    OutputSettings output;
    output.KeepDates = true;
    CompressImageAs(source, Path("out.jpg"), 90, {Sizing::Percent, 50}, output, {});
    EXPECT_EQ(fs::last_write_time(Path("out.jpg")), fs::last_write_time(source));
    output.NeverLarger = true;  // a kept source alike
    ASSERT_TRUE(
        CompressImageAs(source, Path("kept.jpg"), 95, {Sizing::Percent, 100}, output, {}).NeverLargerKept);
    EXPECT_EQ(fs::last_write_time(Path("kept.jpg")), fs::last_write_time(source));
    output.KeepDates = false;
    CompressImageAs(source, Path("new.jpg"), 90, {Sizing::Percent, 50}, output, {});
    EXPECT_GT(fs::last_write_time(Path("new.jpg")), then + std::chrono::hours(24 * 300));
}

}  // namespace
}  // namespace velquo
