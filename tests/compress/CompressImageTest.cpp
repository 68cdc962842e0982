#include <gtest/gtest.h>

#include "compress/CompressImage.h"
#include "compress/FitSize.h"
#include "files/FileIo.h"
#include "imaging/formats/ImageDecoder.h"
#include "imaging/formats/JpegWriter.h"
#include "imaging/io/Status.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

class CompressImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        source_ = (dir_ / "source.jpg").string();
        WriteFileAtomically(source_, EncodeJpeg(test::TestPattern(200, 150), {95, false}));
        output_ = (dir_ / "out.jpg").string();
    }
    test::TempDir dir_;
    std::string source_, output_;
};

TEST_F(CompressImageTest, WritesTheScaledPicture) {
    CompressImage(source_, output_, 75, Sizing::Percent, 50);
    const Raster written = LoadImageFile(output_);
    EXPECT_EQ(written.Width, 100);
    EXPECT_EQ(written.Height, 75);
}

TEST_F(CompressImageTest, ReplacesAnExistingOutput) {
    test::WriteBytes(output_, std::vector<uint8_t>(100000, 'x'));
    CompressImage(source_, output_, 75, Sizing::LongerSide, 40);
    const Raster written = LoadImageFile(output_);
    EXPECT_EQ(written.Width, 40);
    EXPECT_EQ(written.Height, 30);
}

TEST_F(CompressImageTest, AnEmptyTargetWritesNoFile) {
    const std::string flat = (dir_ / "flat.jpg").string();
    WriteFileAtomically(flat, EncodeJpeg(test::TestPattern(200, 40), {95, false}));
    for (auto [source, percent] : {std::pair{source_, 0}, {flat, 1}}) {  // 0 × 0, and 2 × 0
        EXPECT_THROW(CompressImage(source, output_, 90, Sizing::Percent, percent), EmptyTargetError);
        EXPECT_FALSE(fs::exists(output_));
    }
}

TEST_F(CompressImageTest, FailuresLeaveTheOutputAsItWas) {
    const std::vector<uint8_t> before = {'o', 'l', 'd'};
    test::WriteBytes(output_, before);
    EXPECT_THROW(CompressImage(source_, output_, 90, Sizing::LongerSide, 0), FloatingPointError);
    EXPECT_THROW(CompressImage((dir_ / "missing.png").string(), output_, 90, Sizing::Percent, 50),
                 ImagingError);
    EXPECT_THROW(CompressImage(source_, output_, 90, Sizing::Percent, -50), ImagingError);
    EXPECT_EQ(test::ReadBytes(output_), before);
    // Nothing but the two files is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Path()), fs::directory_iterator()), 2);
}

TEST_F(CompressImageTest, AnUnwritableFolderIsAFileError) {
    EXPECT_THROW(
        CompressImage(source_, (dir_ / "no-such-folder" / "out.jpg").string(), 90, Sizing::Percent, 50),
        FileError);
}

}  // namespace
}  // namespace velquo
