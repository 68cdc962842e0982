// The PNG writer: libpng's simplified reader (another path than our row reader) decodes every file
// back to the raster's RGBA word for word; each kind of picture takes the layout optipng would
// reduce it to; pngcheck finds every file clean; the metadata lands in its chunks and nothing else
// is added.
#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <set>
#include <string>

#include "imaging/formats/PngWriter.h"
#include "imaging/io/ByteOrder.h"
#include "support/IccTestSupport.h"
#include "support/PictureFiles.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

struct Chunk {
    std::string Type;
    std::span<const uint8_t> Data;
};

std::vector<Chunk> ChunksOf(const std::vector<uint8_t>& png) {
    std::vector<Chunk> chunks;
    for (uint64_t at = 8; FitsWithin(png.size(), at, 12);) {
        const uint32_t length = ReadBig32(png, at);
        chunks.push_back({std::string(reinterpret_cast<const char*>(png.data() + at + 4), 4),
                          SubBytes(png, at + 8, length)});
        at += 12 + length;
    }
    return chunks;
}

// pngcheck's verdict on the file, where it is installed.
void ExpectPngcheckClean(const std::vector<uint8_t>& png) {
    if (!test::HaveProgram("pngcheck")) return;
    test::TempDir dir;
    test::WriteBytes(dir / "out.png", png);
    const test::CommandResult result = test::RunProgram({"pngcheck", "-q", (dir / "out.png").string()});
    EXPECT_EQ(result.ExitCode, 0) << result.Output << result.Errors;
}

// A picture of many colours: each pixel its own.
Raster ManyColours(int width, int height, uint32_t alpha = 255) {
    Raster raster(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            raster.At(x, y) = MakeArgb(alpha, x * 7 % 256, y * 5 % 256, (x * y) % 256);
    return raster;
}

// Cycles through levels, one a pixel.
Raster OfColours(int width, int height, const std::vector<uint32_t>& colours) {
    Raster raster(width, height);
    for (size_t i = 0; i < raster.Pixels.size(); ++i)
        raster.Pixels[i] = colours[(i * 7 + i / 13) % colours.size()];
    return raster;
}

uint32_t Grey(uint32_t level, uint32_t alpha = 255) {
    return MakeArgb(alpha, level, level, level);
}

struct ReductionCase {
    const char* Name;
    Raster Picture;
    PngColourType Type;
    int Depth;
    size_t TrnsBytes;
};

std::vector<ReductionCase> ReductionCases() {
    std::vector<ReductionCase> cases;
    cases.push_back({"opaque RGBA is RGB", ManyColours(64, 40), PngColourType::Rgb, 8, 0});
    cases.push_back({"translucent RGBA stays", ManyColours(64, 40, 200), PngColourType::Rgba, 8, 0});
    Raster keyed = ManyColours(64, 40);
    for (int x = 0; x < 64; ++x) keyed.At(x, 0) = 0x00123456u;  // one colour, fully transparent
    cases.push_back({"one transparent colour is RGB and tRNS", keyed, PngColourType::Rgb, 8, 6});
    Raster notKeyed = keyed;
    notKeyed.At(5, 5) = 0xFF123456u;  // the same colour opaque elsewhere
    cases.push_back({"a key colour also opaque keeps alpha", notKeyed, PngColourType::Rgba, 8, 0});
    cases.push_back({"two colours are a 1-bit palette", OfColours(33, 7, {0xFFFF0000u, 0xFF0000FFu}),
                     PngColourType::Palette, 1, 0});
    cases.push_back({"four colours with two translucent, 2-bit palette and two tRNS entries",
                     OfColours(21, 9, {0xFFFF0000u, 0x80FF0000u, 0xFF00FF00u, 0x00000000u}),
                     PngColourType::Palette, 2, 2});
    std::vector<uint32_t> hundred;
    for (uint32_t i = 0; i < 100; ++i) hundred.push_back(MakeArgb(255, i, 255 - i, i * 2));
    cases.push_back(
        {"a hundred colours are an 8-bit palette", OfColours(50, 50, hundred), PngColourType::Palette, 8, 0});
    cases.push_back(
        {"black and white grey is 1 bit", OfColours(19, 5, {Grey(0), Grey(255)}), PngColourType::Grey, 1, 0});
    cases.push_back({"grey levels in steps of 17 are 4 bits",
                     OfColours(19, 5, {Grey(0), Grey(17), Grey(34), Grey(255), Grey(85)}),
                     PngColourType::Grey, 4, 0});
    std::vector<uint32_t> greys;
    for (uint32_t i = 0; i < 256; ++i) greys.push_back(Grey(i));
    cases.push_back({"every grey level is 8-bit grey", OfColours(40, 40, greys), PngColourType::Grey, 8, 0});
    cases.push_back({"grey with a transparent level is grey and tRNS",
                     OfColours(19, 5, {Grey(0), Grey(255), Grey(170, 0)}), PngColourType::Grey, 2, 2});
    std::vector<uint32_t> greyAlpha;
    for (uint32_t i = 0; i < 300; ++i) greyAlpha.push_back(Grey(i % 256, 255 - i % 200));
    cases.push_back({"grey with many alphas is grey and alpha", OfColours(40, 40, greyAlpha),
                     PngColourType::GreyAlpha, 8, 0});
    Raster hidden(16, 16, 0xFF808080u);
    for (int x = 0; x < 16; ++x)
        hidden.At(x, 3) = MakeArgb(0, x * 16, 255 - x * 16, 7);  // colours under alpha 0
    cases.push_back({"transparent pixels keep their colours", hidden, PngColourType::Palette, 8, 16});
    cases.push_back({"one pixel", Raster(1, 1, 0xFF102030u), PngColourType::Palette, 1, 0});
    return cases;
}

TEST(EncodePng, EachPictureTakesItsSmallestExactLayout) {
    for (const ReductionCase& c : ReductionCases()) {
        SCOPED_TRACE(c.Name);
        const std::vector<uint8_t> png = EncodePng(c.Picture);
        EXPECT_EQ(test::DecodePngWithLibpng(png).Pixels, c.Picture.Pixels);
        ASSERT_GT(png.size(), 26u);
        EXPECT_EQ(png[25], static_cast<uint8_t>(c.Type)) << "colour type";
        EXPECT_EQ(png[24], c.Depth) << "bit depth";
        size_t trns = 0;
        for (const Chunk& chunk : ChunksOf(png))
            if (chunk.Type == "tRNS") trns = chunk.Data.size();
        EXPECT_EQ(trns, c.TrnsBytes);
        ExpectPngcheckClean(png);
        EXPECT_EQ(EncodePng(c.Picture), png);  // the same bytes every time
    }
}

// A carried RGB profile may not go with a grey layout: grey pictures keep colour samples then.
TEST(EncodePng, AProfileKeepsColourSamples) {
    const std::vector<uint8_t> profile = test::ReadProfileOrSkip(test::AdobeRgbProfilePath);
    std::vector<uint32_t> greys;
    for (uint32_t i = 0; i < 256; ++i) greys.push_back(Grey(i));
    for (const Raster& picture : {OfColours(40, 40, greys), OfColours(19, 5, {Grey(0), Grey(255)})}) {
        const std::vector<uint8_t> png = EncodePng(picture, {profile, {}, {}});
        EXPECT_EQ(png[25], static_cast<uint8_t>(PngColourType::Palette));
        EXPECT_EQ(test::DecodePngWithLibpng(png).Pixels, picture.Pixels);
        ExpectPngcheckClean(png);
    }
}

TEST(EncodePng, MetadataGoesIntoItsChunksAndNothingIsAdded) {
    const std::vector<uint8_t> profile = test::ReadProfileOrSkip(test::AdobeRgbProfilePath);
    const std::vector<uint8_t> exif = {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0};
    const std::string xmp = "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>";
    const std::vector<uint8_t> xmpBytes(xmp.begin(), xmp.end());
    const Raster picture = ManyColours(30, 20);

    std::vector<std::string> plainTypes;
    for (const Chunk& chunk : ChunksOf(EncodePng(picture))) plainTypes.push_back(chunk.Type);
    EXPECT_EQ(plainTypes, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));

    const std::vector<uint8_t> png = EncodePng(picture, {profile, exif, xmpBytes});
    ExpectPngcheckClean(png);
    EXPECT_EQ(test::DecodePngWithLibpng(png).Pixels, picture.Pixels);
    std::set<std::string> types;
    for (const Chunk& chunk : ChunksOf(png)) {
        types.insert(chunk.Type);
        if (chunk.Type == "eXIf") {
            EXPECT_EQ(std::vector<uint8_t>(chunk.Data.begin(), chunk.Data.end()), exif);
        }
        if (chunk.Type == "iTXt") {
            const std::string text(chunk.Data.begin(), chunk.Data.end());
            EXPECT_EQ(text.substr(0, 18), std::string("XML:com.adobe.xmp\0", 18));
            EXPECT_EQ(text.substr(text.size() - xmp.size()), xmp);
        }
    }
    EXPECT_EQ(types, (std::set<std::string>{"IHDR", "iCCP", "eXIf", "iTXt", "IDAT", "IEND"}));

    // The profile comes back byte for byte through libpng.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    png_image_free(&image);
    // libpng's full reader gives the iCCP chunk's profile.
    struct Reading {
        const std::vector<uint8_t>* File;
        size_t At = 8;
    } reading{&png};
    png_structp read = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(read);
    png_set_read_fn(read, &reading, [](png_structp p, png_bytep out, size_t length) {
        auto* r = static_cast<Reading*>(png_get_io_ptr(p));
        std::memcpy(out, r->File->data() + r->At, length);
        r->At += length;
    });
    png_set_sig_bytes(read, 8);
    png_read_info(read, info);
    png_charp name = nullptr;
    int compression = 0;
    png_bytep bytes = nullptr;
    png_uint_32 length = 0;
    ASSERT_TRUE(png_get_iCCP(read, info, &name, &compression, &bytes, &length));
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + length), profile);
    png_destroy_read_struct(&read, &info, nullptr);
}

TEST(EncodePng, APalettePictureIsWrittenAsItIs) {
    PalettePicture picture;
    picture.Width = 9;
    picture.Height = 4;
    picture.Palette = {0xFF000000u, 0x40FF0000u, 0xFFFFFFFFu};  // a translucent entry after an opaque one
    for (int i = 0; i < 36; ++i) picture.Indexes.push_back(static_cast<uint8_t>(i % 3));
    const std::vector<uint8_t> png = EncodePng(picture);
    ExpectPngcheckClean(png);
    EXPECT_EQ(png[25], static_cast<uint8_t>(PngColourType::Palette));
    EXPECT_EQ(png[24], 2);
    const Raster decoded = test::DecodePngWithLibpng(png);
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ(decoded.Pixels[static_cast<size_t>(i)], picture.Palette[static_cast<size_t>(i % 3)]);
    for (const Chunk& chunk : ChunksOf(png))
        if (chunk.Type == "tRNS") {
            EXPECT_EQ(chunk.Data.size(), 1u) << "the translucent entry moved first";
        }
}

TEST(EncodePng, RefusesAnEmptyPicture) {
    EXPECT_EQ(test::StatusOf([] { EncodePng(Raster{}); }), Status::InvalidParameter);
}

}  // namespace
}  // namespace velquo
