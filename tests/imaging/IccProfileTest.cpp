// Reading, writing and turning colour profiles: the profile that comes out of a picture is the one
// exiftool finds, the one we write is what cjpeg writes, and Little CMS's transforms keep alpha.

#include <gtest/gtest.h>
#include <zlib.h>

#include "imaging/colour/ColourContext.h"
#include "imaging/colour/ColourPlan.h"
#include "imaging/colour/IccProfileReader.h"
#include "imaging/formats/JpegWriter.h"
#include "imaging/colour/ProfileTransform.h"
#include "support/IccTestSupport.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

TEST(ReadEmbeddedProfile, JoinsNineSegmentsAsExiftoolDoes) {
    VELQUO_REQUIRE_SHARED_FIXTURES(fixtures);
    VELQUO_REQUIRE_PROGRAM("exiftool");
    const fs::path source = fixtures / "exif/mde_Multiple_ICC_segments.jpg";
    const auto exiftool = test::RunProgram({"exiftool", "-b", "-ICC_Profile", source.string()});
    ASSERT_EQ(exiftool.ExitCode, 0);
    const EmbeddedProfile profile = ReadEmbeddedProfile(test::ReadBytes(source));
    EXPECT_EQ(profile.Bytes.size(), 557168u);
    EXPECT_EQ(profile.Bytes, std::vector<uint8_t>(exiftool.Output.begin(), exiftool.Output.end()));
    EXPECT_EQ(profile.Samples, SourceSamples::Cmyk);
    EXPECT_TRUE(profile.InvertedCmyk);
}

TEST(ReadEmbeddedProfile, TakesSegmentsInSequenceOrderWhateverTheirPlace) {
    const std::vector<uint8_t> profile = test::ReadProfileOrSkip(test::CmykProfilePath);
    if (profile.empty()) GTEST_SKIP() << test::CmykProfilePath << " is missing";
    const std::vector<uint8_t> tagged = EncodeJpeg(test::TestPattern(16, 16), {90, false}, profile);
    const std::vector<test::IccSegment> segments = test::IccSegments(tagged);
    ASSERT_EQ(segments.size(), 3u);  // 187 KB in segments of at most 65,519 bytes
    EXPECT_EQ(ReadEmbeddedProfile(tagged).Bytes, profile);
    EXPECT_EQ(ReadEmbeddedProfile(test::WithSegmentsSwapped(tagged, segments[0], segments[2])).Bytes,
              profile);
    // One segment lost: the rest is no profile at all.
    EXPECT_TRUE(ReadEmbeddedProfile(test::WithoutSegment(tagged, segments[1])).Bytes.empty());
}

TEST(ReadEmbeddedProfile, ReadsAPngsIccpChunk) {
    VELQUO_REQUIRE_SHARED_FIXTURES(fixtures);
    const std::vector<uint8_t> png = test::ReadBytes(fixtures / "png/basn2c08.png");
    const std::vector<uint8_t> profile = test::ReadProfileOrSkip(test::AdobeRgbProfilePath);
    if (profile.empty()) GTEST_SKIP() << test::AdobeRgbProfilePath << " is missing";
    const EmbeddedProfile read = ReadEmbeddedProfile(test::PngWithIccp(png, profile));
    EXPECT_EQ(read.Bytes, profile);
    EXPECT_EQ(read.Samples, SourceSamples::Rgb);
    EXPECT_EQ(ReadEmbeddedProfile(test::PngWithIccp(test::ReadBytes(fixtures / "png/basn0g08.png"), profile))
                  .Samples,
              SourceSamples::Grey);
    // A compressed stream cut short is no profile.
    EXPECT_TRUE(ReadEmbeddedProfile(test::PngWithIccp(png, profile, 100)).Bytes.empty());
    EXPECT_TRUE(ReadEmbeddedProfile(png).Bytes.empty());
}

TEST(EncodeJpeg, WritesTheProfileAsCjpegDoes) {
    VELQUO_REQUIRE_PROGRAM("cjpeg");
    for (const char* path : {test::AdobeRgbProfilePath, test::CmykProfilePath}) {
        SCOPED_TRACE(path);
        if (!fs::exists(path)) GTEST_SKIP() << path << " is missing";
        const Raster raster = test::TestPattern(33, 21);
        const auto cjpeg = test::RunProgram(
            {"cjpeg", "-quality", "90", "-dct", "float", "-baseline", "-sample", "2x2,1x1,1x1", "-icc", path},
            test::ToPpm(raster));
        ASSERT_EQ(cjpeg.ExitCode, 0) << cjpeg.Errors;
        EXPECT_EQ(EncodeJpeg(raster, {90, false}, test::ReadBytes(path)),
                  std::vector<uint8_t>(cjpeg.Output.begin(), cjpeg.Output.end()));
    }
}

TEST(ProfileTransform, RendersRowsInPlaceAndKeepsAlpha) {
    const std::vector<uint8_t> srgb = test::ReadProfileOrSkip(test::SrgbProfilePath);
    const std::vector<uint8_t> adobe = test::ReadProfileOrSkip(test::AdobeRgbProfilePath);
    if (srgb.empty() || adobe.empty()) GTEST_SKIP() << "Debian's profiles are missing";
    const auto identity = ProfileTransform::For(srgb, TransformInput::ArgbRows);
    const auto wide = ProfileTransform::For(adobe, TransformInput::ArgbRows);
    ASSERT_TRUE(identity && wide);
    EXPECT_EQ(wide, ProfileTransform::For(adobe, TransformInput::ArgbRows));  // one per profile, shared

    std::vector<uint32_t> row = {0x00000000u, 0x12FF0000u, 0x8000FF00u, 0xFF0000FFu, 0xFF808080u};
    const std::vector<uint32_t> before = row;
    identity->Apply(row.data(), row.data(), static_cast<int>(row.size()));
    for (size_t x = 0; x < row.size(); ++x) {
        EXPECT_EQ(AlphaOf(row[x]), AlphaOf(before[x]));
        EXPECT_NEAR(static_cast<int>(RedOf(row[x])), static_cast<int>(RedOf(before[x])), 1);
        EXPECT_NEAR(static_cast<int>(GreenOf(row[x])), static_cast<int>(GreenOf(before[x])), 1);
        EXPECT_NEAR(static_cast<int>(BlueOf(row[x])), static_cast<int>(BlueOf(before[x])), 1);
    }
    row = before;
    wide->Apply(row.data(), row.data(), static_cast<int>(row.size()));
    for (size_t x = 0; x < row.size(); ++x) EXPECT_EQ(AlphaOf(row[x]), AlphaOf(before[x]));
    // Adobe RGB's pure green lies outside sRGB: it comes out as sRGB's most saturated green.
    EXPECT_EQ(row[2] & 0x00FFFFFFu, 0x0000FF00u);
    // Grey stays grey.
    EXPECT_EQ(RedOf(row[4]), GreenOf(row[4]));
    EXPECT_EQ(GreenOf(row[4]), BlueOf(row[4]));
}

TEST(ProfileTransform, RefusesWhatDoesNotFit) {
    const std::vector<uint8_t> adobe = test::ReadProfileOrSkip(test::AdobeRgbProfilePath);
    const std::vector<uint8_t> cmyk = test::ReadProfileOrSkip(test::CmykProfilePath);
    if (adobe.empty() || cmyk.empty()) GTEST_SKIP() << "Debian's profiles are missing";
    EXPECT_EQ(ProfileTransform::SpaceOf(adobe), ProfileSpace::Rgb);
    EXPECT_EQ(ProfileTransform::SpaceOf(cmyk), ProfileSpace::Cmyk);
    EXPECT_EQ(ProfileTransform::For(adobe, TransformInput::CmykRows), nullptr);
    EXPECT_EQ(ProfileTransform::For(cmyk, TransformInput::ArgbRows), nullptr);
    for (const auto& damaged : test::DamagedProfiles(adobe)) {
        SCOPED_TRACE(damaged.Name);
        EXPECT_EQ(ProfileTransform::For(damaged.Bytes, TransformInput::ArgbRows), nullptr);
    }
}

// The transform cache is bounded by what Little CMS holds for it, counted by the colour context's
// allocator: a transform made takes bytes on the thread that made it, and gives them back when it
// goes; the same profile again is the same transform.
TEST(ProfileTransform, WhatLittleCmsHoldsIsCounted) {
    std::vector<uint8_t> profile = test::ReadProfileOrSkip(test::AdobeRgbProfilePath);
    if (profile.empty()) GTEST_SKIP() << test::AdobeRgbProfilePath << " is missing";
    profile.insert(profile.end(), {'o', 'w', 'n', 0});  // bytes past its declared size: its own key
    const int64_t before = ColourBytesOfThisThread();
    auto transform = ProfileTransform::For(profile, TransformInput::ArgbRows);
    ASSERT_NE(transform, nullptr);
    EXPECT_GT(ColourBytesOfThisThread(), before);
    EXPECT_EQ(ProfileTransform::For(profile, TransformInput::ArgbRows), transform);
}

}  // namespace
}  // namespace velquo
