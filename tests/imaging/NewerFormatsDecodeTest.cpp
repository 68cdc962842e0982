// The newer formats inside the engine: telling them by their first bytes, turning rows by an
// orientation, and the limits their decoders keep against files made to hurt.

#include <gtest/gtest.h>

#include <cstring>

#include "compress/ScalePipeline.h"
#include "exif/ExifOrientation.h"
#include "imaging/formats/CodedPixels.h"
#include "imaging/formats/HeifContainer.h"
#include "imaging/formats/HeifRowReader.h"
#include "imaging/formats/HeifTransforms.h"
#include "imaging/formats/ImageDecoder.h"
#include "imaging/geometry/Orientation.h"
#include "imaging/io/Status.h"
#include "imaging/formats/TiffRowReader.h"
#include "imaging/formats/WebpRowReader.h"
#include "imaging/formats/WholeRaster.h"
#include "support/NewerFormatFiles.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using test::StatusOf;

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

TEST(SniffImageFormat, TellsTheNewerFormatsByTheirFirstBytes) {
    const struct {
        const char* Name;
        Bytes Head;
        ImageFormat Format;
    } cases[] = {
        {"HEIC",
         Text(std::string("\0\0\0\x18"
                          "ftypheic\0\0\0\0mif1heic",
                          24)),
         ImageFormat::Heif},
        {"AVIF",
         Text(std::string("\0\0\0\x1c"
                          "ftypavif\0\0\0\0avifmif1miaf",
                          28)),
         ImageFormat::Heif},
        {"AVIF by a compatible brand",
         Text(std::string("\0\0\0\x18"
                          "ftypmif2\0\0\0\0avifmiaf",
                          24)),
         ImageFormat::Heif},
        {"an MP4 video",
         Text(std::string("\0\0\0\x18"
                          "ftypisom\0\0\0\0isomavc1",
                          24)),
         ImageFormat::Unknown},
        {"a brand past the file-type box",
         Text(std::string("\0\0\0\x10"
                          "ftypisom\0\0\0\0heic",
                          20)),
         ImageFormat::Unknown},
        {"WebP", Text(std::string("RIFF\x24\0\0\0WEBPVP8 ", 16)), ImageFormat::WebP},
        {"a WAV file", Text(std::string("RIFF\x24\0\0\0WAVEfmt ", 16)), ImageFormat::Unknown},
        {"TIFF, Intel order", Text(std::string("II*\0\x08\0\0\0", 8)), ImageFormat::Tiff},
        {"TIFF, Motorola order", Text(std::string("MM\0*\0\0\0\x08", 8)), ImageFormat::Tiff},
        {"BigTIFF", Text(std::string("II+\0\x08\0\0\0", 8)), ImageFormat::Tiff},
        {"II but no TIFF", Text(std::string("II*x", 4)), ImageFormat::Unknown},
        {"MM but no TIFF", Text(std::string("MM\0\x07", 4)), ImageFormat::Unknown},
        {"a JPEG still", Bytes{0xFF, 0xD8, 0xFF, 0xE0}, ImageFormat::Jpeg},
    };
    for (const auto& c : cases) EXPECT_EQ(SniffImageFormat(c.Head), c.Format) << c.Name;
}

// Each orientation, then the one that undoes it, gives the stored rows back; 5 to 8 swap the sides.
TEST(Oriented, EachOrientationIsUndoneByItsInverse) {
    const Raster stored = test::TestPattern(5, 3);
    const int inverse[9] = {0, 1, 2, 3, 4, 5, 8, 7, 6};
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const Raster shown = Oriented(stored, orientation);
        EXPECT_EQ(shown.Width, orientation >= 5 ? 3 : 5) << orientation;
        EXPECT_EQ(Oriented(shown, inverse[orientation]).Pixels, stored.Pixels) << orientation;
    }
    // 6 is a quarter turn clockwise: the stored bottom-left pixel is shown at the top left.
    EXPECT_EQ(Oriented(stored, 6).At(0, 0), stored.At(0, 2));
    EXPECT_EQ(Oriented(stored, 8).At(0, 0), stored.At(4, 0));
}

// The Orientation value field is the only thing that changes.
TEST(ExifOrientation, IsReadAndSetInPlace) {
    for (const bool bigEndian : {false, true}) {
        // "II"/"MM", 42, IFD0 at 8: two entries, Make (ASCII in the field) and Orientation 6.
        auto u16 = [&](uint16_t v) {
            return bigEndian ? Bytes{uint8_t(v >> 8), uint8_t(v)} : Bytes{uint8_t(v), uint8_t(v >> 8)};
        };
        auto u32 = [&](uint32_t v) {
            Bytes b = bigEndian ? Bytes{uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}
                                : Bytes{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
            return b;
        };
        Bytes block = bigEndian ? Bytes{'M', 'M'} : Bytes{'I', 'I'};
        for (const Bytes& part :
             {u16(42), u32(8), u16(2), u16(0x010F), u16(2), u32(4), Bytes{'V', 'Q', 'C', 0}, u16(0x0112),
              u16(3), u32(1), u16(6), u16(0), u32(0)})
            block.insert(block.end(), part.begin(), part.end());
        EXPECT_EQ(ExifOrientation(block), 6);
        Bytes changed = block;
        EXPECT_TRUE(SetExifOrientation(changed, 1));
        EXPECT_EQ(ExifOrientation(changed), 1);
        size_t differing = 0;
        for (size_t i = 0; i < block.size(); ++i) differing += block[i] != changed[i];
        EXPECT_EQ(differing, 1u);
        // Cut inside its directory, the block has no orientation to read or set.
        Bytes cut(block.begin(), block.begin() + 20);
        EXPECT_FALSE(ExifOrientation(cut));
        EXPECT_FALSE(SetExifOrientation(cut, 1));
    }
}

void Put(Bytes& bytes, size_t at, uint32_t value, int count) {
    for (int i = 0; i < count; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// A little-endian grey TIFF of one strip claiming width × height, compressed as compression says
// (1 none, 8 deflate), holding stripBytes bytes of zeros as its data.
Bytes TiffDeclaring(uint32_t width, uint32_t height, uint16_t compression, uint32_t stripBytes) {
    const uint16_t entries = 9;
    const size_t dataAt = 8 + 2 + entries * 12 + 4;
    Bytes bytes(dataAt + stripBytes, 0);
    std::memcpy(bytes.data(), "II*\0", 4);
    Put(bytes, 4, 8, 4);
    Put(bytes, 8, entries, 2);
    const uint32_t fields[entries][3] = {{256, 4, width},       {257, 4, height}, {258, 3, 8},
                                         {259, 3, compression}, {262, 3, 1},      {273, 4, uint32_t(dataAt)},
                                         {277, 3, 1},           {278, 4, height}, {279, 4, stripBytes}};
    for (uint16_t i = 0; i < entries; ++i) {
        const size_t at = 10 + size_t{i} * 12;
        Put(bytes, at, fields[i][0], 2);
        Put(bytes, at + 2, fields[i][1], 2);
        Put(bytes, at + 4, 1, 4);
        Put(bytes, at + 8, fields[i][2], fields[i][1] == 3 ? 2 : 4);
    }
    return bytes;
}

// Sizes beyond the budget fail from the header; a strip that claims more pixels than its bytes can
// hold fails before libtiff allocates it; one cut short fails at the rows it lacks. Each with the
// reason where there is one.
TEST(TiffRowReader, HeadersThatClaimTooMuchFailBeforeTheyCost) {
    EXPECT_EQ(StatusOf([] { DecodeImage(TiffDeclaring(100000, 100000, 1, 16)); }), Status::OutOfMemory);
    EXPECT_EQ(
        StatusOf([] { CompressPicture(TiffDeclaring(100000, 100000, 8, 16), 90, Sizing::LongerSide, 100); }),
        Status::OutOfMemory);
    try {
        TiffRowReader reader(TiffDeclaring(16384, 16384, 8, 100));
        ADD_FAILURE() << "a deflate strip of 100 bytes passed for 256 MiB";
    } catch (const ImagingError& error) {
        EXPECT_EQ(error.status(), Status::GenericError);
        EXPECT_NE(std::string(error.what()).find("cannot hold"), std::string::npos) << error.what();
    }
    try {
        CompressPicture(TiffDeclaring(16000, 16000, 1, 4096), 90, Sizing::LongerSide, 100);
        ADD_FAILURE() << "an uncompressed strip cut short passed";
    } catch (const ImagingError& error) {
        EXPECT_EQ(error.status(), Status::GenericError);
        EXPECT_NE(std::string(error.what()).find("TIFF: "), std::string::npos) << error.what();
    }
    // A small one that holds its pixels decodes.
    const Raster small = DecodeImage(TiffDeclaring(16, 8, 1, 128));
    EXPECT_EQ(small.Width, 16);
    EXPECT_EQ(small.At(3, 3), 0xFF000000u);
}

// A HEIC whose 'ispe' box claims a side beyond libheif's limit, or more pixels than its bytes can
// hold, fails from its header.
TEST(HeifRowReader, DeclaredSizesBeyondTheLimitsFailFromTheHeader) {
    test::TempDir dir;
    if (!test::MakeCameraJpeg(dir / "camera.jpg", 1) ||
        !test::MakeHeif(dir / "camera.heic", dir / "camera.jpg"))
        GTEST_SKIP() << "heif-enc, exiftool or Python with Pillow is missing";
    const Bytes whole = test::ReadBytes(dir / "camera.heic");
    EXPECT_EQ(DecodeImage(whole).Width, test::ShownWidth);
    const auto ispe = std::search(whole.begin(), whole.end(), std::begin("ispe"), std::end("ispe") - 1);
    ASSERT_NE(ispe, whole.end());
    const size_t at = static_cast<size_t>(ispe - whole.begin()) + 8;  // past the type, version and flags
    const struct {
        uint32_t Width, Height;
        Status Expected;
    } cases[] = {{100000, 100000, Status::GenericError},  // libheif's side limit
                 {20000, 20000, Status::GenericError},    // the same, set to keep canvases in the budget
                 {16384, 16384, Status::GenericError}};   // within both, but not in 4 KB of file
    ASSERT_LT(whole.size(), size_t{16384} * 16384 / MaxPixelsPerFileByte);  // 4 KB
    for (const auto& c : cases) {
        Bytes claimed = whole;
        for (int i = 0; i < 4; ++i) {
            claimed[at + static_cast<size_t>(i)] = static_cast<uint8_t>(c.Width >> (24 - 8 * i));
            claimed[at + 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(c.Height >> (24 - 8 * i));
        }
        EXPECT_EQ(StatusOf([&] { DecodeImage(claimed); }), c.Expected) << c.Width;
        EXPECT_EQ(StatusOf([&] { CompressPicture(claimed, 90, Sizing::LongerSide, 100); }), c.Expected)
            << c.Width;
    }
}

// What the fuzzer found: a grid whose own data declares a canvas of 810 megapixels behind an 'ispe'
// of 24 x 16 (libheif 1.15 allocated it, 2.4 GB, before reading a tile); an overlay whose 'iloc'
// libheif reads into a canvas of 2.1 GB (held to libheif's side limit now); an AVIF whose AV1 data
// is empty.
TEST(HeifRowReader, TheFuzzersFindingsFailBeforeTheyCost) {
    const fs::path regressions = fs::path(VELQUO_SOURCE_DIR) / "fuzz/regressions/heif";
    const struct {
        const char* Name;
        Status Expected;
    } cases[] = {{"grid-canvas-claim.heic", Status::OutOfMemory},
                 {"overlay-canvas-claim.heic", Status::GenericError},
                 {"dav1d-leak.avif", Status::GenericError}};
    for (const auto& c : cases) {
        const Bytes bytes = test::ReadBytes(regressions / c.Name);
        EXPECT_EQ(StatusOf([&] {
                      HeifRowReader reader(bytes);
                      Raster whole = ReadWholeRaster(reader);
                  }),
                  c.Expected)
            << c.Name;
    }
    const HeifContainerFacts grid =
        ReadHeifContainerFacts(MemoryByteSource(test::ReadBytes(regressions / "grid-canvas-claim.heic")));
    EXPECT_EQ(grid.CanvasWidth, 26725u);
    EXPECT_EQ(grid.CanvasHeight, 30317u);
}

// The probe for a container's own turn finds the 'irot' the test adds and nothing in heif-enc's file.
TEST(HeifContainerFacts, FindTheRotationBoxOfThePrimaryImage) {
    test::TempDir dir;
    if (!test::MakeTurnedHeic(dir / "turned.heic", dir.Path()))
        GTEST_SKIP() << "heif-enc or Pillow is missing";
    const Bytes turned = test::ReadBytes(dir / "turned.heic");
    const Bytes plain = test::ReadBytes(dir / "turned-plain.heic");
    EXPECT_TRUE(ReadHeifContainerFacts(MemoryByteSource(turned)).PrimaryTransformed);
    EXPECT_FALSE(ReadHeifContainerFacts(MemoryByteSource(plain)).PrimaryTransformed);
    EXPECT_EQ(HeifRowReader(turned).Width(), test::ShownWidth);
    EXPECT_EQ(HeifRowReader(plain).Width(), test::ShownHeight);
    // Cut anywhere, the probe answers without failing.
    for (size_t size = 0; size < turned.size(); size += 7)
        ReadHeifContainerFacts(MemoryByteSource(std::span(turned).first(size)));
}

// The transforms are read in the order the item's association lists them, with their values.
TEST(HeifContainerFacts, ReadTheTransformsInTheirOrder) {
    test::TempDir dir;
    if (!test::MakeTransformedHeif(dir / "turned.heic", dir.Path(), {"irot=1", "imir=0"}))
        GTEST_SKIP() << "heif-enc, exiftool or Pillow is missing";
    test::AskFormatOracle({"add-transforms", (dir / "turned-plain.heic").string(),
                           (dir / "all.heic").string(), "irot=1", "imir=0", "clap=48,80,-4,2"});
    const HeifContainerFacts facts =
        ReadHeifContainerFacts(MemoryByteSource(test::ReadBytes(dir / "all.heic")));
    ASSERT_EQ(facts.PrimaryTransforms.size(), 3u);
    EXPECT_EQ(facts.PrimaryTransforms[0].Type, HeifTransform::Kind::Rotate);
    EXPECT_EQ(facts.PrimaryTransforms[0].QuarterTurns, 1);
    EXPECT_EQ(facts.PrimaryTransforms[1].Type, HeifTransform::Kind::Mirror);
    EXPECT_EQ(facts.PrimaryTransforms[1].Axis, 0);
    EXPECT_EQ(facts.PrimaryTransforms[2].Type, HeifTransform::Kind::Crop);
    EXPECT_EQ(facts.PrimaryTransforms[2].Numerators[0], 48);
    EXPECT_EQ(facts.PrimaryTransforms[2].Numerators[2], -4);
    EXPECT_EQ(facts.PrimaryTransforms[2].Denominators[3], 1);
    EXPECT_TRUE(facts.PrimaryTransformed);
    EXPECT_TRUE(facts.PrimaryMirrored());
    // The stored size, from the primary image's 'ispe': the rows the turns make 64 x 96.
    EXPECT_EQ(facts.StoredWidth, static_cast<uint32_t>(test::ShownHeight));
    EXPECT_EQ(facts.StoredHeight, static_cast<uint32_t>(test::ShownWidth));
    const HeifContainerFacts plain =
        ReadHeifContainerFacts(MemoryByteSource(test::ReadBytes(dir / "turned-plain.heic")));
    EXPECT_TRUE(plain.PrimaryTransforms.empty());
    EXPECT_FALSE(plain.PrimaryMirrored());
}

// Each transform acts on what the ones before it made: a quarter turn then a mirror is not a
// mirror then a quarter turn. A clean aperture is centred by its offsets and rounded as libheif
// rounds it, cut off at the picture's edges; one wholly outside the picture fails.
TEST(ApplyHeifTransforms, TurnsMirrorsAndCropsInTurn) {
    const Raster stored = test::TestPattern(5, 3);
    const auto transform = [](HeifTransform::Kind type, int value) {
        HeifTransform t;
        t.Type = type;
        (type == HeifTransform::Kind::Rotate ? t.QuarterTurns : t.Axis) = value;
        return t;
    };
    const HeifTransform turn = transform(HeifTransform::Kind::Rotate, 1);
    const HeifTransform mirror = transform(HeifTransform::Kind::Mirror, 1);
    const std::vector<HeifTransform> turnThenMirror = {turn, mirror}, mirrorThenTurn = {mirror, turn};
    const Raster a = ApplyHeifTransforms(stored, turnThenMirror),
                 b = ApplyHeifTransforms(stored, mirrorThenTurn);
    EXPECT_EQ(a.Width, 3);
    EXPECT_EQ(a.Height, 5);
    EXPECT_EQ(a.At(0, 0), stored.At(4, 2));  // the stored bottom right, shown at the top left
    EXPECT_EQ(b.At(0, 0), stored.At(0, 0));

    HeifTransform crop;
    crop.Type = HeifTransform::Kind::Crop;
    const auto cropped = [&](int64_t w, int64_t h, int64_t x, int64_t y) {
        crop.Numerators[0] = w, crop.Numerators[1] = h, crop.Numerators[2] = x, crop.Numerators[3] = y;
        return ApplyHeifTransforms(test::TestPattern(6, 4), std::vector<HeifTransform>{crop});
    };
    const Raster pattern = test::TestPattern(6, 4);
    Raster inside = cropped(3, 2, 0, 0);
    EXPECT_EQ(inside.Width, 3);
    EXPECT_EQ(inside.At(0, 0), pattern.At(1, 1));
    inside = cropped(2, 2, 1, -1);
    EXPECT_EQ(inside.At(0, 0), pattern.At(3, 0));
    inside = cropped(3, 3, 0, 0);  // the top edge at 0.5, rounded to the nearest
    EXPECT_EQ(inside.At(0, 0), pattern.At(1, 1));
    EXPECT_EQ(cropped(8, 2, 0, 0).Width, 6);  // cut off at both sides
    EXPECT_EQ(cropped(4, 2, 2, 0).Width, 3);
    EXPECT_EQ(StatusOf([&] { cropped(2, 2, 10, 0); }), Status::GenericError);
}

// The size the container shows is the size its transforms give the stored picture, a crop cut
// where ApplyHeifTransforms cuts it: what the reader, the memory budget and the size checks take.
TEST(ShownHeifSize, IsTheSizeTheTransformsGive) {
    const auto turn = [](int quarters) {
        HeifTransform t;
        t.QuarterTurns = quarters;
        return t;
    };
    HeifTransform mirror;
    mirror.Type = HeifTransform::Kind::Mirror;
    const auto crop = [](int64_t w, int64_t h, int64_t x, int64_t y) {
        HeifTransform t;
        t.Type = HeifTransform::Kind::Crop;
        t.Numerators[0] = w, t.Numerators[1] = h, t.Numerators[2] = x, t.Numerators[3] = y;
        return t;
    };
    const struct {
        const char* Name;
        std::vector<HeifTransform> Transforms;
    } cases[] = {
        {"none", {}},
        {"a quarter turn", {turn(1)}},
        {"three quarter turns and a mirror", {turn(3), mirror}},
        {"a half turn", {turn(2)}},
        {"a crop inside", {crop(3, 2, 0, 0)}},
        {"a turn, then a crop reaching past the bottom", {turn(1), crop(3, 8, 0, 2)}},
        {"a crop reaching past both sides, then a turn", {crop(9, 2, 1, 0), turn(3)}},
        {"a crop of fractions", {[&] {
             HeifTransform t = crop(7, 5, 1, 1);
             t.Denominators[0] = 2, t.Denominators[1] = 2, t.Denominators[2] = 3;
             return t;
         }()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const Raster shown = ApplyHeifTransforms(test::TestPattern(6, 4), c.Transforms);
        const std::optional<HeifRegion> size = ShownHeifSize(6, 4, c.Transforms);
        ASSERT_TRUE(size);
        EXPECT_EQ(size->Width, shown.Width);
        EXPECT_EQ(size->Height, shown.Height);
    }
    EXPECT_FALSE(ShownHeifSize(6, 4, std::vector<HeifTransform>{turn(1), crop(2, 2, 10, 0)}));
}

// A lossless WebP whose header claims the largest canvas the format has, 16383 x 16383, is refused
// before libwebp allocates it: a few hundred bytes cannot hold it.
TEST(WebpRowReader, AHeaderClaimingMoreThanItsBytesHoldFailsAtOnce) {
    test::TempDir dir;
    VELQUO_REQUIRE_PROGRAM("cwebp");
    test::WriteBytes(dir / "small.ppm", test::ToPpm(test::TestPattern(16, 12)));
    const auto made = test::RunProgram(
        {"cwebp", "-quiet", "-lossless", (dir / "small.ppm").string(), "-o", (dir / "small.webp").string()});
    ASSERT_EQ(made.ExitCode, 0) << made.Errors;
    Bytes claimed = test::ReadBytes(dir / "small.webp");
    ASSERT_TRUE(std::equal(claimed.begin() + 12, claimed.begin() + 16, "VP8L"));
    const uint32_t sides = 16382u | 16382u << 14;  // width - 1 and height - 1, 14 bits each
    for (int i = 0; i < 4; ++i)
        claimed[21 + static_cast<size_t>(i)] = static_cast<uint8_t>(
            (claimed[21 + static_cast<size_t>(i)] & (i == 3 ? 0xF0 : 0)) | sides >> (8 * i));
    try {
        DecodeImage(claimed);
        ADD_FAILURE() << "a canvas of 268 megapixels in " << claimed.size() << " bytes passed";
    } catch (const ImagingError& error) {
        EXPECT_EQ(error.status(), Status::GenericError);
        EXPECT_NE(std::string(error.what()).find("cannot hold 16383 x 16383 pixels"), std::string::npos)
            << error.what();
    }
}

// A WebP is read as far as its RIFF header counts: bytes after it (a file padded or grown) are
// neither read nor decoded.
TEST(WebpRowReader, ReadsOnlyTheBytesItsHeaderCounts) {
    test::TempDir dir;
    if (!test::MakeCameraJpeg(dir / "camera.jpg", 1) ||
        !test::MakeWebp(dir / "camera.webp", dir / "camera.jpg"))
        GTEST_SKIP() << "cwebp, exiftool or Python with Pillow is missing";
    const Bytes whole = test::ReadBytes(dir / "camera.webp");
    Bytes padded = whole;
    padded.resize(whole.size() + (size_t{1} << 20), 0xAB);
    EXPECT_EQ(ReadWebpFile(MemoryByteSource(padded)), whole);
    EXPECT_EQ(DecodeImage(padded).Pixels, DecodeImage(whole).Pixels);
    // A header counting more than the file holds reads what there is.
    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
    EXPECT_EQ(ReadWebpFile(MemoryByteSource(cut)), cut);
    EXPECT_EQ(StatusOf([&] { DecodeImage(cut); }), Status::GenericError);
}

}  // namespace
}  // namespace velquo
