// The BMP row reader against Qt's reader, which decoded every BMP before it: the same pixels for
// every bmpsuite file it handles and for every kind built here, the cut-off and damaged ones
// included; the kinds Qt refuses still refused, through decoding and compressing alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "compress/ScalePipeline.h"
#include "imaging/formats/BmpRowReader.h"
#include "imaging/io/ByteSource.h"
#include "imaging/formats/ImageDecoder.h"
#include "imaging/io/Status.h"
#include "support/HostilePictures.h"
#include "support/QtImageReader.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;

// The colour of a BMP's palette entry (of a 40-byte or longer info header).
uint32_t PaletteEntry(const std::vector<uint8_t>& bytes, int index) {
    const size_t headerSize = bytes[14] | bytes[15] << 8;
    const size_t at = 14 + headerSize + 4 * static_cast<size_t>(index);
    return MakeArgb(255, bytes[at + 2], bytes[at + 1], bytes[at]);
}

// Whether a bmpsuite file is run-length coded and not one of the good ones, whose codes set every
// pixel.
bool MayLeavePixelsUnset(const std::string& name, const std::vector<uint8_t>& bytes) {
    return !name.starts_with("g_") && bytes.size() > 30 && (bytes[30] == 1 || bytes[30] == 2);
}

// ours is Qt's picture but where ours shows unset, the pixels run-length codes never set (Qt's
// reader leaves those uninitialised); returns how many such pixels there are.
int ExpectSameWhereSet(const Raster& ours, const Raster& byQt, uint32_t unset) {
    EXPECT_EQ(ours.Width, byQt.Width);
    EXPECT_EQ(ours.Height, byQt.Height);
    if (ours.Pixels.size() != byQt.Pixels.size()) return 0;
    int unsetPixels = 0, different = 0;
    for (size_t i = 0; i < ours.Pixels.size(); ++i) {
        if (ours.Pixels[i] == unset)
            ++unsetPixels;
        else if (ours.Pixels[i] != byQt.Pixels[i])
            ++different;
    }
    EXPECT_EQ(different, 0);
    return unsetPixels;
}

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
        // Of the cut-off file only the 13 bottom rows it holds: Qt leaves the others uninitialised,
        // as it does the pixels of run-length codes that set none.
        const size_t from = entry.path().filename() == "b_shortfile.bmp" ? size_t{64 - 13} * 127 : 0;
        if (MayLeavePixelsUnset(entry.path().filename().string(), bytes))
            ExpectSameWhereSet(byRows, byQt, PaletteEntry(bytes, 0));
        else
            EXPECT_TRUE(
                std::equal(byRows.Pixels.begin() + from, byRows.Pixels.end(), byQt.Pixels.begin() + from));
    }
    // The palette kinds, 16, 24 and 32 bits, bit fields, alpha, top-down, OS/2, a Windows 5 header,
    // an index past the palette, a cut-off file.
    for (const char* name :
         {"g_pal1.bmp", "g_pal4.bmp", "g_pal8.bmp", "g_rgb24.bmp", "g_rgb32.bmp", "g_pal8topdown.bmp",
          "g_pal8os2.bmp", "b_pal8badindex.bmp", "b_shortfile.bmp", "g_rgb16.bmp", "g_rgb16-565.bmp",
          "g_rgb32bf.bmp", "g_pal8v5.bmp", "q_rgba16-4444.bmp", "q_rgba32-1.bmp", "g_pal8w126.bmp",
          "g_pal4rle.bmp", "g_pal8rle.bmp", "q_pal4rletrns.bmp"})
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

using test::StatusOf;

// Rows [from, to) of a and b are the same pixels.
void ExpectSameRows(const Raster& a, const Raster& b, int from, int to) {
    ASSERT_EQ(a.Width, b.Width);
    ASSERT_EQ(a.Height, b.Height);
    for (int y = from; y < to; ++y)
        ASSERT_TRUE(std::equal(a.Row(y), a.Row(y) + a.Width, b.Row(y))) << "row " << y;
}

// Decoding and compressing a BMP end as Qt's reader does: the same failure, or the same pixels
// (composed over white on the way to the encoder), of the rows the file holds.
void ExpectAsQtReadsIt(const std::vector<uint8_t>& bytes, int heldFrom, int heldTo) {
    Raster byQt;
    const Status qtStatus = StatusOf([&] { byQt = DecodeWithQt(bytes, ImageFormat::Bmp); });
    Raster decoded;
    ASSERT_EQ(StatusOf([&] { decoded = DecodeImage(bytes); }), qtStatus);
    // Left to Qt's reader, the pixels are its own, and those it leaves uninitialised differ from
    // one read to the next.
    if (qtStatus != Status::Ok || !BmpRowReader::Handles(bytes)) {
        EXPECT_EQ(StatusOf([&] { CompressPicture(bytes, 90, Sizing::Percent, 100, ScalingPath::Exact); }),
                  qtStatus);
        return;
    }
    heldTo = std::min(heldTo, byQt.Height);
    ExpectSameRows(decoded, byQt, heldFrom, heldTo);
    const Raster scaled = ScalePicture(bytes, Sizing::Percent, 100, ScalingPath::Exact);
    ComposeOverWhite(byQt);
    ExpectSameRows(scaled, byQt, heldFrom, heldTo);
}

// A run-length coded BMP decoded and compressed as Qt's reader decodes it, where its codes set the
// pixels; those they do not set show the palette's first colour. Returns how many those are.
int ExpectRunLengthsAsQtReadsThem(const std::vector<uint8_t>& bytes) {
    EXPECT_TRUE(BmpRowReader::Handles(bytes));
    const Raster decoded = DecodeImage(bytes);
    const int unset =
        ExpectSameWhereSet(decoded, DecodeWithQt(bytes, ImageFormat::Bmp), PaletteEntry(bytes, 0));
    Raster composed = decoded;
    ComposeOverWhite(composed);
    ExpectSameRows(ScalePicture(bytes, Sizing::Percent, 100, ScalingPath::Exact), composed, 0,
                   composed.Height);
    return unset;
}

TEST(BmpRowReader, EveryBmpSuiteFileDecodesAndCompressesAsQtReadsIt) {
    VELQUO_REQUIRE_SHARED_FIXTURES(fixtures);
    for (const auto& entry : fs::directory_iterator(fixtures / "bmp")) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::vector<uint8_t> bytes = ReadImageFile(entry.path());
        // The codes of the good run-length coded files set every pixel; others may jump over some.
        if (MayLeavePixelsUnset(entry.path().filename().string(), bytes) && BmpRowReader::Handles(bytes)) {
            ExpectRunLengthsAsQtReadsThem(bytes);
            continue;
        }
        // Of the cut-off file only the 13 bottom rows it holds: Qt leaves the others uninitialised.
        const bool cut = entry.path().filename() == "b_shortfile.bmp";
        ExpectAsQtReadsIt(bytes, cut ? 64 - 13 : 0, 64);
    }
}

// A BMP as the cases below describe it; its pixel bytes and palette are random.
struct BmpKind {
    const char* Name;
    int32_t HeaderSize = 40;
    uint16_t Bits = 24;
    uint32_t Compression = 0;
    // Bit-field masks: inside a Windows 2 to 5 header (with alpha from 56 bytes on), else after it.
    std::vector<uint32_t> Masks = {};
    int32_t Colours = 0;  // palette entries, declared as the count of colours used
    bool Handled = true;  // by the row reader; else Qt's reader decides
    int Width = 13, Height = 5;
    bool TopDown = false;
    size_t CutTo = 0;                  // the file cut to this many bytes when not 0
    int64_t PixelsAtFromHeaders = 0;   // the pixels' offset moved by this much
    std::vector<uint8_t> Pixels = {};  // the pixel data when not random (run-length codes)
};

std::vector<uint8_t> BuildBmp(const BmpKind& kind) {
    std::mt19937 random(static_cast<uint32_t>(kind.Width * 7 + kind.Bits));
    std::vector<uint8_t> info;
    const auto put16 = [&](uint32_t value) {
        info.push_back(static_cast<uint8_t>(value));
        info.push_back(static_cast<uint8_t>(value >> 8));
    };
    const auto put32 = [&](uint32_t value) {
        put16(value & 0xffff);
        put16(value >> 16);
    };
    const size_t stride = (static_cast<size_t>(kind.Width) * kind.Bits + 31) / 32 * 4;
    put32(static_cast<uint32_t>(kind.HeaderSize));
    if (kind.HeaderSize == 12) {
        put16(static_cast<uint32_t>(kind.Width)), put16(static_cast<uint32_t>(kind.Height)), put16(1),
            put16(kind.Bits);
    } else {
        put32(static_cast<uint32_t>(kind.Width));
        put32(static_cast<uint32_t>(kind.TopDown ? -kind.Height : kind.Height));
        put16(1), put16(kind.Bits), put32(kind.Compression),
            put32(static_cast<uint32_t>(stride * kind.Height));
        put32(2835), put32(2835), put32(static_cast<uint32_t>(kind.Colours)), put32(0);
        const bool masksInside = kind.HeaderSize >= 52 && kind.HeaderSize != 64;
        if (masksInside) {
            for (size_t i = 0; i < 4 && info.size() < static_cast<size_t>(kind.HeaderSize); ++i)
                put32(i < kind.Masks.size() ? kind.Masks[i] : 0);
            if (kind.HeaderSize >= 108) put32(0x73524742);  // sRGB
        }
        info.resize(static_cast<size_t>(kind.HeaderSize));
        if (!masksInside)
            for (const uint32_t mask : kind.Masks) put32(mask);
    }
    for (int i = 0; i < kind.Colours; ++i) {
        for (int c = 0; c < 3; ++c) info.push_back(static_cast<uint8_t>(random()));
        if (kind.HeaderSize != 12) info.push_back(0);
    }
    std::vector<uint8_t> bytes = {'B', 'M'};
    const size_t pixelsAt = 14 + info.size();
    const size_t fileSize = pixelsAt + (kind.Pixels.empty() ? stride * kind.Height : kind.Pixels.size());
    const uint32_t header[3] = {
        static_cast<uint32_t>(fileSize), 0,
        static_cast<uint32_t>(static_cast<int64_t>(pixelsAt) + kind.PixelsAtFromHeaders)};
    for (const uint32_t value : header)
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    bytes.insert(bytes.end(), info.begin(), info.end());
    bytes.insert(bytes.end(), kind.Pixels.begin(), kind.Pixels.end());
    while (bytes.size() < fileSize) bytes.push_back(static_cast<uint8_t>(random()));
    if (kind.CutTo != 0) bytes.resize(kind.CutTo);
    return bytes;
}

const BmpKind Kinds[] = {
    {"24-bit", 40, 24},
    {"16-bit, 5 bits a channel", 40, 16},
    {"16-bit bit fields 5-6-5", 40, 16, 3, {0xf800, 0x07e0, 0x001f}},
    {"32-bit bit fields", 40, 32, 3, {0xff0000, 0x00ff00, 0x0000ff}},
    {"32-bit bit fields in another order", 40, 32, 3, {0x0000ff00, 0xff000000, 0x00ff0000}},
    {"32-bit bit fields of 10 bits, too wide to scale", 40, 32, 3, {0x3ff00000, 0x000ffc00, 0x000003ff}},
    {"32-bit bit fields with gaps", 40, 32, 3, {0x00a50000, 0x0000ff00, 0x00000081}},
    {"32-bit bit fields overlapping", 40, 32, 3, {0x00ffff00, 0x0000ff00, 0x000000ff}},
    {"32-bit bit fields with no red", 40, 32, 3, {0, 0x0000ff00, 0x000000ff}},
    {"16-bit bit fields of 16 bits", 40, 16, 3, {0xffff, 0, 0}},
    {"16-bit bit fields of 3 bits", 40, 16, 3, {0x0007, 0x0038, 0x01c0}},
    {"32-bit palette given as a hint", 40, 32, 3, {0xff0000, 0x00ff00, 0x0000ff}, 3},
    {"top-down 16-bit bit fields", 40, 16, 3, {0xf800, 0x07e0, 0x001f}, 0, true, 13, 5, true},
    {"OS/2 1 16-bit", 12, 16},
    {"OS/2 1 32-bit", 12, 32},
    {"OS/2 2 24-bit", 64, 24},
    {"OS/2 2 16-bit", 64, 16},
    {"OS/2 2 32-bit, masks after the header", 64, 32, 3, {0x0000ff, 0x00ff00, 0xff0000}},
    {"OS/2 2 4-bit palette", 64, 4, 0, {}, 16},
    {"Windows 4 32-bit with an alpha mask of the top byte", 108, 32, 0, {0xff0000, 0xff00, 0xff, 0xff000000}},
    {"Windows 4 32-bit with an alpha mask of 4 bits", 108, 32, 0, {0xff0000, 0xff00, 0xff, 0xf0000000}},
    {"Windows 5 32-bit with other colour masks", 124, 32, 0, {0xff, 0xff00, 0xff0000, 0xff000000}},
    {"Windows 5 32-bit with no masks", 124, 32, 0, {}},
    {"Windows 5 24-bit with an alpha mask", 124, 24, 0, {0xff0000, 0xff00, 0xff, 0xff000000}},
    {"Windows 5 16-bit with 5-6-5 masks", 124, 16, 0, {0xf800, 0x07e0, 0x001f, 0}},
    {"Windows 5 16-bit with an alpha mask", 124, 16, 0, {0x7c00, 0x03e0, 0x001f, 0x8000}},
    {"Windows 5 16-bit bit fields 4-4-4-4", 124, 16, 3, {0x0f00, 0x00f0, 0x000f, 0xf000}},
    {"Windows 5 32-bit bit fields with alpha", 124, 32, 3, {0xff0000, 0xff00, 0xff, 0xff000000}},
    {"Windows 4 32-bit bit fields with alpha of 2 bits", 108, 32, 3, {0xff0000, 0xff00, 0xff, 0x03000000}},
    {"Windows 5 32-bit bit fields without alpha", 124, 32, 3, {0xff0000, 0xff00, 0xff, 0}},
    {"Windows 5 32-bit bit fields all zero", 124, 32, 3, {0, 0, 0, 0}},
    {"Windows 5 1-bit palette", 124, 1, 0, {}, 2},
    {"Windows 4 4-bit palette of 12", 108, 4, 0, {}, 12},
    {"Windows 5 8-bit palette", 124, 8, 0, {}, 200},
    {"32-bit bit fields cut short mid-row",
     40,
     32,
     3,
     {0xff0000, 0xff00, 0xff},
     0,
     true,
     13,
     5,
     false,
     14 + 52 + 2 * 52 + 20},
    {"top-down 16-bit cut short", 40, 16, 0, {}, 0, true, 13, 5, true, 14 + 40 + 3 * 28 + 1},
    {"Windows 5 8-bit cut short", 124, 8, 0, {}, 16, true, 13, 5, false, 14 + 124 + 64 + 16 * 2},
    // Kinds Qt's reader refuses, refused here too.
    {"Windows 2 header", 52, 32, 3, {0xff0000, 0xff00, 0xff}, 0, false},
    {"Windows 3 header", 56, 32, 3, {0xff0000, 0xff00, 0xff, 0xff000000}, 0, false},
    {"Windows 2 header, 24-bit", 52, 24, 0, {}, 0, false},
    {"2-bit palette", 40, 2, 0, {}, 4, false},
    {"alpha bit fields", 40, 32, 6, {0xff0000, 0xff00, 0xff, 0xff000000}, 0, false},
    {"Windows 4 alpha bit fields", 108, 32, 6, {0xff0000, 0xff00, 0xff, 0xff000000}, 0, false},
    {"24-bit bit fields", 40, 24, 3, {0xff0000, 0xff00, 0xff}, 0, false},
    {"a mask of all 32 bits", 40, 32, 3, {0xffffffff, 0xff00, 0xff}, 0, false},
    {"Windows 5 alpha mask of all 32 bits", 124, 32, 3, {0xff0000, 0xff00, 0xff, 0xffffffff}, 0, false},
    {"pixels said to start inside the masks",
     40,
     16,
     3,
     {0xf800, 0x07e0, 0x001f},
     0,
     true,
     13,
     5,
     false,
     0,
     -12},
    {"pixels said to start inside the palette", 40, 8, 0, {}, 16, true, 13, 5, false, 0, -8},
    {"a file ending with its palette", 40, 8, 0, {}, 16, false, 13, 5, false, 14 + 40 + 64},
};

TEST(BmpRowReader, EveryKindBuiltHereAsQtReadsIt) {
    for (const BmpKind& kind : Kinds) {
        SCOPED_TRACE(kind.Name);
        const std::vector<uint8_t> bytes = BuildBmp(kind);
        EXPECT_EQ(BmpRowReader::Handles(bytes), kind.Handled);
        // A cut file holds the rows before the cut whole; Qt leaves the others uninitialised.
        int from = 0, to = kind.Height;
        if (kind.CutTo != 0) {
            const size_t stride = (static_cast<size_t>(kind.Width) * kind.Bits + 31) / 32 * 4;
            const size_t pixelsAt = bytes[10] | bytes[11] << 8;
            const int held =
                bytes.size() > pixelsAt ? static_cast<int>((bytes.size() - pixelsAt) / stride) : 0;
            if (kind.TopDown)
                to = held;
            else
                from = kind.Height - held;
        }
        ExpectAsQtReadsIt(bytes, from, to);
        // Qt's reader gives no pixels for the rows it never reached; the row reader's are defined.
        if (kind.Handled && kind.CutTo != 0) {
            const Raster decoded = DecodeBmp(bytes);
            const size_t palette = 14 + static_cast<size_t>(kind.HeaderSize);
            const uint32_t missing =
                kind.Colours > 0 ? MakeArgb(255, bytes[palette + 2], bytes[palette + 1], bytes[palette])
                                 : MakeArgb(255, 0, 0, 0);
            for (int y = kind.TopDown ? to : 0; y < (kind.TopDown ? kind.Height : from); ++y)
                EXPECT_TRUE(std::all_of(decoded.Row(y), decoded.Row(y) + decoded.Width,
                                        [&](uint32_t pixel) { return pixel == missing; }));
        }
    }
}

// A file cut short gives its missing rows filled in, and says so, as a cut JPEG does: through
// the reader, a whole decode and the row pipeline from the file, so that the warning reaches the
// outcome.
TEST(BmpRowReader, AFileCutShortIsToldAsDamagedOnEveryPath) {
    test::TempDir dir;
    for (const BmpKind& kind : Kinds) {
        if (!kind.Handled) continue;
        SCOPED_TRACE(kind.Name);
        const bool cut = kind.CutTo != 0;
        const std::vector<uint8_t> bytes = BuildBmp(kind);
        BmpRowReader reader(bytes);
        std::vector<uint32_t> row(static_cast<size_t>(kind.Width));
        for (int y = 0; y < kind.Height; ++y) reader.ReadRow(row.data());
        EXPECT_EQ(reader.Damaged(), cut);
        DecodeNotes decoded;
        DecodeImage(bytes, &decoded);
        EXPECT_EQ(decoded.Damaged, cut);
        test::WriteBytes(dir / "kind.bmp", bytes);
        DecodeNotes compressed;
        CompressPicture(FileByteSource(dir / "kind.bmp"), 90, Sizing::Percent, 50, ScalingPath::ShrinkOnLoad,
                        ProfileHandling::Carry, &compressed);
        EXPECT_EQ(compressed.Damaged, cut);
    }
}

// A channel of n bits is scaled as Qt's reader does, by 256 / 2^n: 5 bits give 0, 8, ... 248.
TEST(BmpRowReader, ChannelsScaleAsQtScalesThem) {
    BmpKind ramp{"5-5-5 ramp", 40, 16};
    ramp.Width = 32;
    ramp.Height = 1;
    std::vector<uint8_t> bytes = BuildBmp(ramp);
    const size_t pixelsAt = bytes.size() - 64;
    for (uint32_t v = 0; v < 32; ++v) {
        const uint32_t pixel = v << 10 | v << 5 | v;
        bytes[pixelsAt + 2 * v] = static_cast<uint8_t>(pixel);
        bytes[pixelsAt + 2 * v + 1] = static_cast<uint8_t>(pixel >> 8);
    }
    const Raster decoded = DecodeBmp(bytes);
    for (uint32_t v = 0; v < 32; ++v) EXPECT_EQ(decoded.Row(0)[v], MakeArgb(255, v * 8, v * 8, v * 8)) << v;
    ExpectSameRows(decoded, DecodeWithQt(bytes, ImageFormat::Bmp), 0, 1);
}

// A source that counts what is read of it, and can be cut short after the reader has begun.
class CountingSource final : public ByteSource {
public:
    explicit CountingSource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint64_t Size() const override { return bytes_.Size(); }
    size_t ReadAt(uint64_t offset, std::span<uint8_t> out) const override {
        LargestRead = std::max(LargestRead, out.size());
        BytesRead += out.size();
        if (offset >= CutAt) return 0;
        return bytes_.ReadAt(offset, out.first(std::min<uint64_t>(out.size(), CutAt - offset)));
    }
    mutable size_t LargestRead = 0, BytesRead = 0;
    uint64_t CutAt = UINT64_MAX;

private:
    MemoryByteSource bytes_;
};

// The reader takes its headers in one small read and each row in one more, never the file whole.
TEST(BmpRowReader, ReadsASourceARowAtATime) {
    BmpKind kind{"large 24-bit", 40, 24};
    kind.Width = 1000;
    kind.Height = 300;
    const std::vector<uint8_t> bytes = BuildBmp(kind);
    CountingSource source(bytes);
    ASSERT_TRUE(BmpRowReader::Handles(source));
    BmpRowReader reader(source);
    Raster byRows(1000, 300);
    for (int y = 0; y < 300; ++y) reader.ReadRow(byRows.Row(y));
    ExpectSameRows(byRows, DecodeWithQt(bytes, ImageFormat::Bmp), 0, 300);
    EXPECT_LE(source.LargestRead, size_t{3000});  // a stored row; the headers take 2 KiB
    EXPECT_LE(source.BytesRead, 2 * size_t{2048} + bytes.size());
}

// From a file on disk, and from one cut short while it is read: its rows gone are missing rows.
TEST(BmpRowReader, ReadsAFileAndOneCutWhileRead) {
    BmpKind kind{"bit fields", 40, 16, 3, {0xf800, 0x07e0, 0x001f}};
    kind.Height = 40;
    const std::vector<uint8_t> bytes = BuildBmp(kind);
    test::TempDir dir;
    test::WriteBytes(dir / "rows.bmp", bytes);
    const FileByteSource file(dir / "rows.bmp");
    BmpRowReader fromFile(file);
    Raster byRows(kind.Width, kind.Height);
    for (int y = 0; y < kind.Height; ++y) fromFile.ReadRow(byRows.Row(y));
    const Raster byQt = DecodeWithQt(bytes, ImageFormat::Bmp);
    ExpectSameRows(byRows, byQt, 0, kind.Height);

    CountingSource shrinking(bytes);
    BmpRowReader reader(shrinking);
    shrinking.CutAt = bytes.size() - 28 * 10;  // the top ten rows, stored last, gone
    for (int y = 0; y < kind.Height; ++y) reader.ReadRow(byRows.Row(y));
    for (int y = 0; y < 10; ++y)
        EXPECT_TRUE(std::all_of(byRows.Row(y), byRows.Row(y) + kind.Width,
                                [](uint32_t p) { return p == 0xff000000; }));
    ExpectSameRows(byRows, byQt, 10, kind.Height);
}

// An OS/2 1 header's sides are signed as Qt's reader takes them: a height past 32767 is the
// height of a top-down picture, 65536 less.
TEST(BmpRowReader, AnOs2HeightPast32767IsTopDownAsQtReadsIt) {
    BmpKind kind{"OS/2 1, tall", 12, 24};
    kind.Width = 2;
    kind.Height = 40000;
    const std::vector<uint8_t> bytes = BuildBmp(kind);
    ASSERT_TRUE(BmpRowReader::Handles(bytes));
    const Raster decoded = DecodeBmp(bytes);
    EXPECT_EQ(decoded.Height, 65536 - 40000);
    ExpectSameRows(decoded, DecodeWithQt(bytes, ImageFormat::Bmp), 0, decoded.Height);
}

// Run-length codes for rows of width pixels, every pixel set, ending each row: runs of one index
// (two alternating, of 4 bits) and absolute runs of 3 to 7 indices with their padding, never
// index 0.
std::vector<uint8_t> FullRows(unsigned bits, int width, int rows, uint32_t seed) {
    std::mt19937 random(seed);
    const auto index = [&] { return static_cast<uint8_t>(1 + random() % (bits == 8 ? 255 : 15)); };
    const auto value = [&] { return static_cast<uint8_t>(bits == 8 ? index() : index() << 4 | index()); };
    std::vector<uint8_t> codes;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < width;) {
            const int left = width - x;
            if (left >= 3 && random() % 2 == 0) {
                const int count = std::min(left, 3 + static_cast<int>(random() % 5));
                const int bytes = bits == 8 ? count : (count + 1) / 2;
                codes.insert(codes.end(), {0, static_cast<uint8_t>(count)});
                for (int i = 0; i < bytes; ++i) codes.push_back(value());
                if (bytes % 2 == 1) codes.push_back(0);
                x += count;
            } else {
                const int count = std::min(left, 1 + static_cast<int>(random() % 5));
                codes.insert(codes.end(), {static_cast<uint8_t>(count), value()});
                x += count;
            }
        }
        codes.insert(codes.end(), {0, 0});
    }
    return codes;
}

std::vector<uint8_t> Joined(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> joined;
    for (const auto& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

struct RunLengthKind {
    const char* Name;
    uint16_t Bits;  // 8 or 4
    std::vector<uint8_t> Codes;
    int Unset = 0;  // pixels no code sets
    bool Handled = true;
    bool TopDown = false;
    int32_t HeaderSize = 40;
    int32_t Colours = 0;  // 0: a full palette
};

BmpKind KindOf(const RunLengthKind& kind) {
    BmpKind bmp{kind.Name, kind.HeaderSize, kind.Bits, kind.Bits == 8 ? 1u : 2u};
    bmp.Colours = kind.Colours != 0 ? kind.Colours : 1 << kind.Bits;
    bmp.Width = 13;
    bmp.Height = 6;
    bmp.TopDown = kind.TopDown;
    bmp.Pixels = kind.Codes;
    return bmp;
}

// Each picture 13 × 6.
const RunLengthKind RunLengthKinds[] = {
    {"RLE8 runs and absolute runs", 8, Joined({FullRows(8, 13, 6, 1), {0, 1}})},
    {"RLE4 runs and absolute runs", 4, Joined({FullRows(4, 13, 6, 2), {0, 1}})},
    {"RLE8 with no end mark", 8, FullRows(8, 13, 6, 3)},
    {"RLE4 with no end mark", 4, FullRows(4, 13, 6, 4)},
    {"RLE8 ending after two rows", 8, Joined({FullRows(8, 13, 2, 5), {0, 1}}), 4 * 13},
    {"RLE4 codes ending after two rows", 4, FullRows(4, 13, 2, 6), 4 * 13},
    // Row 1: 3 set, a jump to column 7, 6 set; then a jump to column 5 of row 4; a full top row.
    {"RLE8 jumps", 8,
     Joined({FullRows(8, 13, 1, 7),
             {3, 7, 0, 2, 4, 0, 6, 9, 0, 0, 0, 2, 5, 2, 8, 1, 0, 0},
             FullRows(8, 13, 1, 8)}),
     4 + 2 * 13 + 5},
    {"RLE4 jumps", 4,
     Joined({FullRows(4, 13, 1, 9),
             {3, 0x7a, 0, 2, 4, 0, 6, 0x9b, 0, 0, 0, 2, 5, 2, 8, 0x1c, 0, 0},
             FullRows(4, 13, 1, 10)}),
     4 + 2 * 13 + 5},
    // A jump past both edges stops at the top row's last pixel.
    {"RLE8 jump past the edges", 8, Joined({FullRows(8, 13, 5, 11), {0, 2, 200, 200, 1, 9, 0, 1}}), 12},
    {"RLE8 top-down", 8, Joined({FullRows(8, 13, 6, 12), {0, 1}}), 0, true, true},
    // The bottom row's run stops at the picture's edge.
    {"RLE8 run past the bottom row's edge", 8, Joined({{20, 5, 0, 0}, FullRows(8, 13, 5, 13)})},
    {"RLE4 run past the bottom row's edge", 4, Joined({{20, 0x56, 0, 0}, FullRows(4, 13, 5, 14)})},
    {"RLE8 indices past a palette of 16", 8, Joined({FullRows(8, 13, 6, 15), {0, 1}}), 0, true, false, 40,
     16},
    {"RLE8 with a Windows 5 header", 8, Joined({FullRows(8, 13, 6, 16), {0, 1}}), 0, true, false, 124},
    {"RLE4 with an OS/2 2 header", 4, Joined({FullRows(4, 13, 6, 17), {0, 1}}), 0, true, false, 64},
    // A run on an upper row past its stored bytes goes on into the row below in Qt's raster (the
    // bottom row's first pixels here), decoded whole as Qt does; the four rows above stay unset.
    {"RLE8 run past an upper row's padding", 8, Joined({FullRows(8, 13, 1, 18), {20, 5}}), 4 * 13},
    {"RLE4 absolute run past an upper row's padding", 4,
     Joined({FullRows(4, 13, 1, 19), {8, 0x12, 0, 9, 0x12, 0x34, 0x56, 0x78, 0x90, 0}}), 4 * 13},
    // Codes cut short: a jump is the last code, leading nowhere; RLE4 pairs repeat the last byte
    // read, as Qt's reader's failed reads leave it.
    {"RLE4 jump cut short", 4, Joined({FullRows(4, 13, 1, 21), {0, 2, 1}}), 5 * 13},
    {"RLE4 absolute pairs cut short", 4, Joined({FullRows(4, 13, 1, 23), {0, 8, 0x12}}), 5 * 13 - 8},
    // Refused as Qt's reader refuses them: RLE8 absolute indices cut short. And refused, with
    // GenericError, where Qt's reader would take a value from uninitialised memory: a run's value
    // or an RLE4 stretch's last single index cut off.
    {"RLE8 absolute run cut short", 8, Joined({FullRows(8, 13, 1, 20), {0, 9, 1, 2, 3}}), 0, false},
    {"RLE8 run's value cut off", 8, Joined({FullRows(8, 13, 1, 24), {5}}), 0, false},
    {"RLE4 absolute single index cut off", 4, Joined({FullRows(4, 13, 1, 25), {0, 3, 0x12}}), 0, false},
};

TEST(BmpRowReader, EveryRunLengthKindAsQtReadsIt) {
    for (const RunLengthKind& kind : RunLengthKinds) {
        SCOPED_TRACE(kind.Name);
        const std::vector<uint8_t> bytes = BuildBmp(KindOf(kind));
        if (!kind.Handled) {
            EXPECT_FALSE(BmpRowReader::Handles(bytes));
            EXPECT_EQ(StatusOf([&] { DecodeImage(bytes); }), Status::GenericError);
            continue;
        }
        EXPECT_EQ(ExpectRunLengthsAsQtReadsThem(bytes), kind.Unset);
    }
}

// A run-length coded picture's rows are read from a file a few of its bytes at a time.
TEST(BmpRowReader, ReadsRunLengthCodesFromAFile) {
    RunLengthKind kind{"RLE8", 8, Joined({FullRows(8, 13, 6, 22), {0, 1}})};
    const std::vector<uint8_t> bytes = BuildBmp(KindOf(kind));
    CountingSource source(bytes);
    ASSERT_TRUE(BmpRowReader::Handles(source));
    BmpRowReader reader(source);
    Raster byRows(13, 6);
    for (int y = 0; y < 6; ++y) reader.ReadRow(byRows.Row(y));
    ExpectSameRows(byRows, DecodeWithQt(bytes, ImageFormat::Bmp), 0, 6);
    EXPECT_LE(source.LargestRead, size_t{2048});
}

}  // namespace
}  // namespace velquo
