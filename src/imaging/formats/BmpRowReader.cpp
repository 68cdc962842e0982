#include "imaging/formats/BmpRowReader.h"

#include <algorithm>
#include <string>

#include "imaging/Raster.h"
#include "imaging/io/ByteOrder.h"
#include "imaging/io/Status.h"

namespace velquo {

namespace {

// Enough for any header, bit-field masks and a full palette (14 + 124 + 4 × 256 bytes).
constexpr size_t HeadBytes = 2048;

// The info header sizes Qt's reader takes: OS/2 1 and 2, Windows 3, 4 and 5. It refuses the
// Windows 2 and 3 extensions of 52 and 56 bytes.
constexpr int32_t Os2CoreHeader = 12, WindowsHeader = 40, Os2Header = 64, Windows4Header = 108,
                  Windows5Header = 124;

constexpr uint32_t BiRgb = 0, BiRle8 = 1, BiRle4 = 2, BiBitfields = 3, BiAlphaBitfields = 6;

// The headers' 32-bit numbers are signed: a negative height is a top-down picture.
int32_t LittleEndian32(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<int32_t>(ReadLittle32(bytes, at));
}

// Fails a BMP of more than SmallBmpPixels whose file holds less than half of the pixel data its
// header declares, before anything of the declared size is allocated: its cost would be set by the
// header, not by what it holds. One cut short nearer its end decodes as a viewer shows it, the
// missing rows as the reader fills them. Uncompressed rows count by their stored size; an RLE row
// needs at least a run per 255 pixels and its end-of-line mark.
void CheckBmpHoldsItsPixels(std::span<const uint8_t> head, uint64_t fileSize, int64_t width, int64_t height,
                            unsigned bitsPerPixel, uint32_t compression) {
    const int64_t dataOffset = static_cast<uint32_t>(LittleEndian32(head, 10));
    const int64_t present = std::max<int64_t>(0, static_cast<int64_t>(fileSize) - dataOffset);
    int64_t rowBytes = 0;
    if (compression == BiRgb || compression == BiBitfields || compression == BiAlphaBitfields)
        rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    else if (compression == BiRle8 || compression == BiRle4)
        rowBytes = 2 * ((width + 254) / 255) + 2;
    else
        return;  // JPEG or PNG inside, or unknown: the reader decides
    if (rowBytes == 0 || width * height <= SmallBmpPixels || present >= rowBytes * height / 2) return;
    throw ImagingError(Status::GenericError, "truncated BMP: holds " + std::to_string(present / rowBytes) +
                                                 " of " + std::to_string(height) + " rows");
}

// The parts of a BMP's headers the row reader needs; Valid only for a file it handles.
struct BmpLayout {
    bool Valid = false;
    int64_t Width = 0, Height = 0;
    bool TopDown = false;
    unsigned BitsPerPixel = 0;
    uint32_t Compression = BiRgb;
    size_t PaletteOffset = 0, PaletteEntryBytes = 4;
    int Colours = 0;
    uint32_t Masks[4] = {};  // red, green, blue, alpha; of bit-field pixels
    bool HasAlpha = false;
    uint64_t DataOffset = 0;
};

BmpLayout ReadLayout(std::span<const uint8_t> head, uint64_t fileSize) {
    BmpLayout layout;
    if (head.size() < 26 || head[0] != 'B' || head[1] != 'M') return layout;
    const int32_t headerSize = LittleEndian32(head, 14);
    const size_t headerEnd = 14 + static_cast<size_t>(headerSize);
    if (headerSize == Os2CoreHeader) {
        // Signed 16-bit sides, as Qt's reader takes them: a height past 32767 is a top-down one.
        const auto width = static_cast<int16_t>(ReadLittle16(head, 18));
        const auto height = static_cast<int16_t>(ReadLittle16(head, 20));
        layout.Width = width;
        layout.TopDown = height < 0;
        layout.Height = height < 0 ? -int64_t{height} : height;
        if (ReadLittle16(head, 22) != 1) return layout;
        layout.BitsPerPixel = ReadLittle16(head, 24);
        layout.PaletteEntryBytes = 3;
    } else if (headerSize == WindowsHeader || headerSize == Os2Header || headerSize == Windows4Header ||
               headerSize == Windows5Header) {
        if (head.size() < headerEnd) return layout;
        layout.Width = LittleEndian32(head, 18);
        const int64_t height = LittleEndian32(head, 22);
        layout.TopDown = height < 0;
        layout.Height = height < 0 ? -height : height;
        if (ReadLittle16(head, 26) != 1) return layout;
        layout.BitsPerPixel = ReadLittle16(head, 28);
        layout.Compression = static_cast<uint32_t>(LittleEndian32(head, 30));
        layout.Colours = LittleEndian32(head, 46);
    } else {
        return layout;
    }
    const unsigned bits = layout.BitsPerPixel;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return layout;
    // Bit fields only for 16 and 32 bits; Qt refuses them for 24 and refuses alpha bit fields.
    const bool bitfields = layout.Compression == BiBitfields;
    const bool runLengths =
        (layout.Compression == BiRle8 && bits == 8) || (layout.Compression == BiRle4 && bits == 4);
    if (layout.Compression != BiRgb && !runLengths && !(bitfields && (bits == 16 || bits == 32)))
        return layout;
    if (layout.Width <= 0 || layout.Height <= 0) return layout;

    // Masks: in the header from Windows 4 on, else after it for bit fields. Qt reads those of a
    // Windows 4 or 5 header whatever the compression, but plain pixels keep their fixed layout.
    size_t pixelsAfter = headerEnd;  // where Qt's reader stands before the pixels
    if (headerSize >= Windows4Header) {
        for (int i = 0; i < 4; ++i) layout.Masks[i] = static_cast<uint32_t>(LittleEndian32(head, 54 + 4 * i));
    } else if (bitfields) {
        if (head.size() < headerEnd + 12) return layout;
        for (int i = 0; i < 3; ++i)
            layout.Masks[i] = static_cast<uint32_t>(LittleEndian32(head, headerEnd + 4 * i));
        pixelsAfter = headerEnd + 12;
    }
    // Qt's reader fails a mask whose shifted value plus one overflows: all 32 bits.
    if (bitfields &&
        std::find(std::begin(layout.Masks), std::end(layout.Masks), 0xffffffff) != std::end(layout.Masks))
        return layout;
    const uint32_t alphaMask = layout.Masks[3];
    // Alpha from the alpha mask for bit fields; for plain 32-bit pixels only from a full top byte.
    layout.HasAlpha = bitfields ? alphaMask != 0 : bits == 32 && alphaMask == 0xff000000;
    if (!bitfields) {
        if (bits == 16) {
            layout.Masks[0] = 0x7c00, layout.Masks[1] = 0x03e0, layout.Masks[2] = 0x001f;
        } else {
            layout.Masks[0] = 0xff0000, layout.Masks[1] = 0x00ff00, layout.Masks[2] = 0x0000ff;
        }
    }

    layout.PaletteOffset = headerEnd;
    if (bits <= 8) {
        if (layout.Colours <= 0) layout.Colours = 1 << bits;
        if (layout.Colours > (1 << bits)) return layout;
        pixelsAfter = layout.PaletteOffset + layout.PaletteEntryBytes * static_cast<size_t>(layout.Colours);
    } else {
        layout.Colours = 0;  // a palette of a colour picture is only a hint; Qt skips it
    }
    layout.DataOffset = static_cast<uint32_t>(LittleEndian32(head, 10));
    // Qt's reader fails a file that ends before its pixels begin, and reads pixels from where it
    // stands when their offset points back into the headers.
    if (pixelsAfter > head.size() || pixelsAfter >= fileSize || layout.DataOffset > fileSize) return layout;
    layout.DataOffset = std::max<uint64_t>(layout.DataOffset, pixelsAfter);
    layout.Valid = true;
    return layout;
}

// Qt's reader scales a channel of n bits by 256 / 2^n, so 5 bits give 0, 8, ... 248 and a mask
// of more than 8 bits gives 0.
void ChannelOf(uint32_t mask, uint32_t& shift, uint32_t& scale) {
    shift = 0;
    for (uint32_t bits = mask; bits != 0 && (bits & 1) == 0; bits >>= 1) ++shift;
    scale = static_cast<uint32_t>(256 / ((uint64_t{mask} >> shift) + 1));
}

std::vector<uint8_t> HeadOf(const ByteSource& source) {
    return ReadBytes(source, 0, HeadBytes);
}

bool RunLengthCoded(const BmpLayout& layout) {
    return layout.Compression == BiRle8 || layout.Compression == BiRle4;
}

// Whatever its header says, no BMP holds more than 255 pixels per byte (a run-length code's
// longest run); one that claims more would cost what its header declares, not what it holds.
void CheckRunLengthsCanHold(const BmpLayout& layout, uint64_t fileSize) {
    const int64_t pixels = layout.Width * layout.Height;
    if (pixels > SmallBmpPixels && static_cast<uint64_t>(pixels / 255) > fileSize)
        throw ImagingError(Status::GenericError, "truncated BMP: " + std::to_string(fileSize) +
                                                     " bytes cannot hold " + std::to_string(pixels) +
                                                     " pixels");
}

// Whether a layout's file is one the row reader takes: for run-length codes, only codes whose
// rows can be decoded one by one, looked at only when the picture is within the budgets.
// Run-length codes are scanned into codes, for the reader to keep.
bool Handled(const BmpLayout& layout, std::span<const uint8_t> head, const ByteSource& source,
             BmpRunLengths& codes) {
    if (!layout.Valid) return false;
    if (!RunLengthCoded(layout)) return true;
    try {
        CheckDeclaredBmpSize(head, source.Size());
        CheckRasterBudget(layout.Width, layout.Height);
        CheckRunLengthsCanHold(layout, source.Size());
    } catch (const ImagingError&) {
        return false;  // refused, as by Qt's reader
    }
    return codes.Scan(source, layout.DataOffset, static_cast<int>(layout.Width),
                      static_cast<int>(layout.Height), layout.BitsPerPixel);
}

}  // namespace

// A BMP's declared size, checked against our budget before anything is allocated for it, so that
// the failure tells why; then whether the file holds what it declares.
void CheckDeclaredBmpSize(std::span<const uint8_t> head, uint64_t fileSize) {
    if (head.size() < 26) return;  // too short to hold a size; the reader will say so
    const int32_t headerSize = LittleEndian32(head, 14);
    // An info header of no known layout (OS/2 1 and 2, Windows 3 to 5) is no BMP, whatever
    // picture its bytes might describe.
    const bool knownLayout = headerSize == Os2CoreHeader || (headerSize >= 16 && headerSize <= 64) ||
                             headerSize == Windows4Header || headerSize == Windows5Header;
    if (!knownLayout) throw ImagingError(Status::GenericError);
    if (headerSize == Os2CoreHeader) {  // the old OS/2 header: 16-bit sides, up to 65535 × 65535
        const int width = ReadLittle16(head, 18), height = ReadLittle16(head, 20);
        CheckRasterBudget(width, height);
        CheckBmpHoldsItsPixels(head, fileSize, width, height, ReadLittle16(head, 24), BiRgb);
        return;
    }
    // Every layout but the oldest has 32-bit sides here, the pixel format after them.
    const int64_t width = LittleEndian32(head, 18);
    const int64_t height = LittleEndian32(head, 22);
    // No picture has such sides; Qt's reader would take some other size from them.
    if (width <= 0 || height == 0) throw ImagingError(Status::GenericError);
    CheckRasterBudget(width, height < 0 ? -height : height);
    if (head.size() < 34) return;  // no room for the pixel format; the reader will say so
    CheckBmpHoldsItsPixels(head, fileSize, width, height < 0 ? -height : height, ReadLittle16(head, 28),
                           static_cast<uint32_t>(LittleEndian32(head, 30)));
}

void CheckDeclaredBmpSize(std::span<const uint8_t> bytes) {
    CheckDeclaredBmpSize(bytes, bytes.size());
}

bool BmpRowReader::Handles(const ByteSource& source) {
    const std::vector<uint8_t> head = HeadOf(source);
    BmpRunLengths codes;
    return Handled(ReadLayout(head, source.Size()), head, source, codes);
}

bool BmpRowReader::Handles(std::span<const uint8_t> bytes) {
    return Handles(MemoryByteSource(bytes));
}

std::unique_ptr<BmpRowReader> BmpRowReader::For(const ByteSource& source) {
    const std::vector<uint8_t> head = HeadOf(source);
    BmpRunLengths codes;
    if (!Handled(ReadLayout(head, source.Size()), head, source, codes)) {
        CheckDeclaredBmpSize(head, source.Size());  // a size beyond the budgets says so
        throw ImagingError(Status::GenericError);
    }
    return std::unique_ptr<BmpRowReader>(new BmpRowReader(source, head, std::move(codes)));
}

BmpRowReader::BmpRowReader(const ByteSource& source) : source_(source) {
    Open(HeadOf(source_), false);
}

BmpRowReader::BmpRowReader(std::span<const uint8_t> bytes)
    : ownSource_(std::in_place, bytes), source_(*ownSource_) {
    Open(HeadOf(source_), false);
}

BmpRowReader::BmpRowReader(const ByteSource& source, std::span<const uint8_t> head, BmpRunLengths codes)
    : source_(source), codes_(std::move(codes)) {
    Open(head, true);
}

void BmpRowReader::Open(std::span<const uint8_t> head, bool codesScanned) {
    fileSize_ = source_.Size();
    CheckDeclaredBmpSize(head, fileSize_);
    const BmpLayout layout = ReadLayout(head, fileSize_);
    if (!layout.Valid) throw ImagingError(Status::GenericError);
    CheckRasterBudget(layout.Width, layout.Height);
    runLengths_ = RunLengthCoded(layout);
    if (runLengths_) CheckRunLengthsCanHold(layout, fileSize_);
    width_ = static_cast<int>(layout.Width);
    height_ = static_cast<int>(layout.Height);
    topDown_ = layout.TopDown;
    bitsPerPixel_ = layout.BitsPerPixel;
    dataOffset_ = layout.DataOffset;
    stride_ = (static_cast<size_t>(width_) * bitsPerPixel_ + 31) / 32 * 4;
    if (runLengths_) {
        if (!codesScanned && !codes_.Scan(source_, dataOffset_, width_, height_, bitsPerPixel_))
            throw ImagingError(Status::GenericError);
        stride_ = (static_cast<size_t>(width_) + 3) & ~size_t{3};  // one index a byte
    }
    stored_.resize(stride_);
    colours_ = layout.Colours;
    for (int i = 0; i < colours_; ++i) {
        const uint8_t* entry =
            head.data() + layout.PaletteOffset + layout.PaletteEntryBytes * static_cast<size_t>(i);
        palette_[i] = MakeArgb(255, entry[2], entry[1], entry[0]);
    }
    plainColour_ =
        layout.Compression == BiRgb && (bitsPerPixel_ == 24 || bitsPerPixel_ == 32) && !layout.HasAlpha;
    for (int i = 0; i < 4; ++i) {
        masks_[i] = layout.Masks[i];
        ChannelOf(masks_[i], shifts_[i], scales_[i]);
    }
    hasAlpha_ = layout.HasAlpha;
}

void BmpRowReader::ReadRow(uint32_t* row) {
    if (nextRow_ >= height_) throw ImagingError(Status::GenericError);
    const uint64_t storedRow = static_cast<uint64_t>(topDown_ ? nextRow_ : height_ - 1 - nextRow_);
    ++nextRow_;
    if (runLengths_) {
        codes_.ReadRow(source_, static_cast<int>(storedRow), stored_);
        for (int x = 0; x < width_; ++x) row[x] = palette_[stored_[static_cast<size_t>(x)]];
        return;
    }
    const uint64_t at = dataOffset_ + storedRow * stride_;
    // A row the file does not hold whole is all missing, as Qt's reader stops at it.
    if (at > fileSize_ || fileSize_ - at < stride_ || source_.ReadAt(at, stored_) < stride_) {
        std::fill_n(row, width_, MissingPixel());
        damaged_ = true;
        return;
    }
    const std::span<const uint8_t> stored = stored_;
    const uint8_t* p = stored.data();
    // An index beyond the palette is a transparent pixel, as in Qt's reader.
    const auto colour = [&](unsigned index) { return palette_[index]; };
    if (bitsPerPixel_ >= 16 && !plainColour_) {
        const unsigned bytesPerPixel = bitsPerPixel_ / 8;
        const auto value = [&](int channel, uint32_t pixel) {
            return ((pixel & masks_[channel]) >> shifts_[channel]) * scales_[channel] & 0xff;
        };
        for (int x = 0; x < width_; ++x) {
            const auto pixel = static_cast<uint32_t>(ReadUnsigned(
                stored, static_cast<size_t>(x) * bytesPerPixel, bytesPerPixel, ByteOrder::LittleEndian));
            row[x] = MakeArgb(hasAlpha_ ? value(3, pixel) : 255, value(0, pixel), value(1, pixel),
                              value(2, pixel));
        }
        return;
    }
    switch (bitsPerPixel_) {
        case 32:
            for (int x = 0; x < width_; ++x, p += 4) row[x] = MakeArgb(255, p[2], p[1], p[0]);
            break;
        case 24:
            for (int x = 0; x < width_; ++x, p += 3) row[x] = MakeArgb(255, p[2], p[1], p[0]);
            break;
        case 8:
            for (int x = 0; x < width_; ++x) row[x] = colour(p[x]);
            break;
        case 4:
            for (int x = 0; x < width_; ++x) row[x] = colour(x % 2 == 0 ? p[x / 2] >> 4 : p[x / 2] & 15);
            break;
        case 1:
            for (int x = 0; x < width_; ++x) row[x] = colour((p[x / 8] >> (7 - x % 8)) & 1);
            break;
    }
}

uint32_t BmpRowReader::MissingPixel() const {
    return colours_ > 0 ? palette_[0] : MakeArgb(255, 0, 0, 0);
}

}  // namespace velquo
