// Colour profiles on the compression and watermark paths: what is carried, what is rendered, and
// that a damaged profile leaves the picture exactly as an untagged one.

#include <gtest/gtest.h>

#include "compress/CompressImage.h"
#include "compress/ScalePipeline.h"
#include "exif/CopyExif.h"
#include "imaging/colour/IccProfileReader.h"
#include "imaging/formats/JpegWriter.h"
#include "support/IccTestSupport.h"
#include "support/TestSupport.h"
#include "watermark/WatermarkImage.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

const Raster Pattern = test::TestPattern(90, 70, 3);

std::vector<uint8_t> Tagged(const std::vector<uint8_t>& profile) {
    return EncodeJpeg(Pattern, {95, false}, profile);
}

// Compressed at 100 % and at 50 %, then watermarked (an empty mark file path would fail, so a
// mark of pure green, keyed out whole, is drawn).
struct Outputs {
    std::vector<uint8_t> Full, Half, Watermarked;
};

Outputs OutputsOf(const std::vector<uint8_t>& source, ProfileHandling handling) {
    test::TempDir dir;
    test::WriteBytes(dir / "source.jpg", source);
    test::WriteBytes(dir / "mark.jpg", EncodeJpeg(Raster(4, 4, 0xFF00FF00u), {100, false}));
    WatermarkImage((dir / "source.jpg").string(), (dir / "mark.jpg").string(), (dir / "out.jpg").string(), 0,
                   6, handling);
    return {CompressPicture(source, 90, Sizing::Percent, 100, ScalingPath::ShrinkOnLoad, handling),
            CompressPicture(source, 90, Sizing::Percent, 50, ScalingPath::ShrinkOnLoad, handling),
            test::ReadBytes(dir / "out.jpg")};
}

TEST(ColourProfiles, AnRgbProfileIsCarriedByteForByteWithThePixelsAsDecoded) {
    const std::vector<uint8_t> adobe = test::ReadProfileOrSkip(test::AdobeRgbProfilePath);
    if (adobe.empty()) GTEST_SKIP() << test::AdobeRgbProfilePath << " is missing";
    const Outputs plain = OutputsOf(Tagged({}), ProfileHandling::Carry);
    const Outputs kept = OutputsOf(Tagged(adobe), ProfileHandling::Carry);
    for (const auto& [name, output, untagged] :
         {std::tuple{"100 %", kept.Full, plain.Full}, std::tuple{"50 %", kept.Half, plain.Half},
          std::tuple{"watermarked", kept.Watermarked, plain.Watermarked}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadEmbeddedProfile(output).Bytes, adobe);
        EXPECT_EQ(test::WithoutIccSegments(output), untagged);
    }

    const Outputs rendered = OutputsOf(Tagged(adobe), ProfileHandling::RenderToSrgb);
    for (const auto& [output, untagged] :
         {std::pair{rendered.Full, plain.Full}, std::pair{rendered.Half, plain.Half},
          std::pair{rendered.Watermarked, plain.Watermarked}}) {
        EXPECT_TRUE(test::IccSegments(output).empty());
        EXPECT_NE(output, untagged);  // the pixels were rendered
    }
}

TEST(ColourProfiles, AProfileThatCannotServeLeavesThePictureAsAnUntaggedOne) {
    const std::vector<uint8_t> adobe = test::ReadProfileOrSkip(test::AdobeRgbProfilePath);
    const std::vector<uint8_t> grey = test::ReadProfileOrSkip(test::GreyProfilePath);
    const std::vector<uint8_t> cmyk = test::ReadProfileOrSkip(test::CmykProfilePath);
    if (adobe.empty() || grey.empty() || cmyk.empty()) GTEST_SKIP() << "Debian's profiles are missing";
    std::vector<test::DamagedProfile> cases = test::DamagedProfiles(adobe);
    cases.push_back({"a grey profile on colour pixels", grey});
    cases.push_back({"a CMYK profile on RGB pixels", cmyk});
    const std::vector<uint8_t> threeSegments = Tagged(cmyk);
    const std::vector<uint8_t> segmentLost =
        test::WithoutSegment(threeSegments, test::IccSegments(threeSegments)[1]);

    const Outputs plain = OutputsOf(Tagged({}), ProfileHandling::Carry);
    for (const ProfileHandling handling : {ProfileHandling::Carry, ProfileHandling::RenderToSrgb}) {
        for (const auto& damaged : cases) {
            SCOPED_TRACE(damaged.Name);
            const Outputs outputs = OutputsOf(Tagged(damaged.Bytes), handling);
            EXPECT_EQ(outputs.Full, plain.Full);
            EXPECT_EQ(outputs.Half, plain.Half);
            EXPECT_EQ(outputs.Watermarked, plain.Watermarked);
        }
        SCOPED_TRACE("a segment lost");
        const Outputs outputs = OutputsOf(segmentLost, handling);
        EXPECT_EQ(outputs.Full, plain.Full);
        EXPECT_EQ(outputs.Watermarked, plain.Watermarked);
    }
}

// The metadata transfer puts the carried APP1, APP13 and COM first; the encoder's APP2 segments
// follow them.
TEST(ColourProfiles, CarriedMetadataComesFirstThenTheProfile) {
    VELQUO_REQUIRE_SHARED_FIXTURES(fixtures);
    test::TempDir dir;
    const fs::path source = fixtures / "exif/ianare_xmp_BlueSquare.jpg";  // EXIF, XMP, IPTC, a profile
    const std::vector<uint8_t> profile = ReadEmbeddedProfile(test::ReadBytes(source)).Bytes;
    ASSERT_EQ(profile.size(), 3144u);
    const std::string output = (dir / "out.jpg").string();
    CompressImage(source.string(), output, 90, Sizing::Percent, 50);
    CopyExif(source.string(), output);
    const std::vector<uint8_t> written = test::ReadBytes(output);
    // The marker segments from SOI to the first quantisation table.
    std::vector<uint8_t> markers;
    for (size_t at = 2; at + 4 <= written.size() && written[at + 1] != 0xDB;
         at += 2 + (size_t{written[at + 2]} << 8 | written[at + 3]))
        markers.push_back(written[at + 1]);
    EXPECT_EQ(markers, (std::vector<uint8_t>{0xE1, 0xED, 0xE2}));  // EXIF, IPTC, the profile
    EXPECT_EQ(ReadEmbeddedProfile(written).Bytes, profile);
}

}  // namespace
}  // namespace velquo
