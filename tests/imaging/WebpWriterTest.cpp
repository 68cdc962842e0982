// The WebP writer: libwebp's own decoder (through our reader, and dwebp where it is installed)
// reads back the size, pixels near the raster's and the metadata put into the chunks; the same
// pixels and quality give the same bytes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "imaging/io/Status.h"
#include "imaging/formats/WebpRowReader.h"
#include "imaging/formats/WebpWriter.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

// A smooth picture: what lossy coding keeps close.
Raster Smooth(int width, int height) {
    Raster raster(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            raster.At(x, y) =
                MakeArgb(255, x * 255 / std::max(1, width - 1), y * 255 / std::max(1, height - 1), 128);
    return raster;
}

Raster ReadBack(const std::vector<uint8_t>& webp) {
    WebpRowReader reader(webp);
    Raster raster(reader.Width(), reader.Height());
    for (int y = 0; y < raster.Height; ++y) reader.ReadRow(raster.Row(y));
    return raster;
}

TEST(EncodeWebp, ReadsBackAtItsSizeNearItsPixels) {
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{17, 9}, std::pair{640, 480}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const Raster raster = Smooth(width, height);
        const std::vector<uint8_t> webp = EncodeWebp(raster, 90);
        const Raster decoded = ReadBack(webp);
        ASSERT_EQ(decoded.Width, width);
        ASSERT_EQ(decoded.Height, height);
        EXPECT_LT(test::MeanChannelDifference(raster, decoded), 3.0);
        EXPECT_EQ(EncodeWebp(raster, 90), webp);  // the same bytes every time
        EXPECT_GT(EncodeWebp(raster, 100).size(), EncodeWebp(raster, 10).size());
    }
}

TEST(EncodeWebp, MetadataGoesIntoItsChunks) {
    const Raster raster = Smooth(64, 48);
    const std::vector<uint8_t> exif = {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<uint8_t> profile(300);  // carried byte for byte, whatever it holds (odd-sized: padded)
    for (size_t i = 0; i < profile.size(); ++i) profile[i] = static_cast<uint8_t>(i * 7);
    profile.pop_back();
    const std::string xmp = "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>";
    const std::vector<uint8_t> xmpBytes(xmp.begin(), xmp.end());

    const std::vector<uint8_t> plain = EncodeWebp(raster, 80);
    const std::vector<uint8_t> tagged = EncodeWebp(raster, 80, {profile, exif, xmpBytes});
    WebpRowReader reader(tagged);
    EXPECT_EQ(reader.Exif(), exif);
    EXPECT_EQ(reader.Profile().Bytes, profile);
    const std::string chunk =
        "XMP " + std::string(1, static_cast<char>(xmp.size())) + std::string(3, '\0') + xmp;
    EXPECT_NE(std::string(tagged.begin(), tagged.end()).find(chunk), std::string::npos);
    // The picture is the plain file's, in the extended container.
    EXPECT_EQ(ReadBack(tagged).Pixels, ReadBack(plain).Pixels);
    EXPECT_EQ(WebpImageBytes(tagged), WebpImageBytes(plain));
    EXPECT_EQ(WebpImageBytes(plain), plain.size() - 12);  // RIFF and WEBP aside, the image's chunk
}

TEST(EncodeWebp, DwebpReadsTheSamePixels) {
    VELQUO_REQUIRE_PROGRAM("dwebp");
    const Raster raster = test::TestPattern(200, 120, 3);
    const std::vector<uint8_t> webp = EncodeWebp(raster, 75);
    test::TempDir dir;
    test::WriteBytes(dir / "a.webp", webp);
    const auto decoded = test::RunProgram({"dwebp", "-quiet", "-ppm", (dir / "a.webp").string(), "-o", "-"});
    ASSERT_EQ(decoded.ExitCode, 0) << decoded.Errors;
    const Raster byDwebp = test::FromPnm(std::vector<uint8_t>(decoded.Output.begin(), decoded.Output.end()));
    Raster ours = ReadBack(webp);
    for (uint32_t& pixel : ours.Pixels) pixel |= 0xFF000000;
    EXPECT_EQ(byDwebp.Width, 200);
    EXPECT_EQ(byDwebp.Pixels, ours.Pixels);
}

TEST(EncodeWebp, RefusesSizesWebpCannotHold) {
    EXPECT_EQ(test::StatusOf([] { EncodeWebp(Raster(), 90); }), Status::InvalidParameter);
    try {
        EncodeWebp(Raster(MaxWebpSide + 1, 1), 90);
        ADD_FAILURE() << "a side beyond WebP's limit was taken";
    } catch (const ImagingError& error) {
        EXPECT_EQ(error.status(), Status::InvalidParameter);
        EXPECT_NE(std::string(error.what()).find("16383"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace velquo
