#include "imaging/BmpRowReader.h"

#include <algorithm>
#include <string>

#include "imaging/Raster.h"
#include "imaging/Status.h"

namespace velquo {

namespace {

int32_t LittleEndian32(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                uint32_t{bytes[at + 3]} << 24);
}

// Fails a BMP of more than SmallBmpPixels whose file holds less than half of the pixel data its
// header declares, before anything of the declared size is allocated: its cost would be set by the
// header, not by what it holds. One cut short nearer its end decodes as a viewer shows it, the
// missing rows as the reader fills them. Uncompressed rows count by their stored size; an RLE row needs at
// least a run per 255 pixels and its end-of-line mark.
void CheckBmpHoldsItsPixels(std::span<const uint8_t> bytes, int64_t width, int64_t height,
                            unsigned bitsPerPixel, uint32_t compression) {
    const int64_t dataOffset = static_cast<uint32_t>(LittleEndian32(bytes, 10));
    const int64_t present = std::max<int64_t>(0, static_cast<int64_t>(bytes.size()) - dataOffset);
    int64_t rowBytes = 0;
    if (compression == 0 || compression == 3 || compression == 6)  // BI_RGB, BI_BITFIELDS, BI_ALPHABITFIELDS
        rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    else if (compression == 1 || compression == 2)  // BI_RLE8, BI_RLE4
        rowBytes = 2 * ((width + 254) / 255) + 2;
    else
        return;  // JPEG or PNG inside, or unknown: the reader decides
    if (rowBytes == 0 || width * height <= SmallBmpPixels || present >= rowBytes * height / 2) return;
    throw ImagingError(Status::GenericError, "truncated BMP: holds " + std::to_string(present / rowBytes) +
                                                 " of " + std::to_string(height) + " rows");
}

uint32_t LittleEndian16(std::span<const uint8_t> bytes, size_t at) {
    return bytes[at] | uint32_t{bytes[at + 1]} << 8;
}

// The parts of a BMP's headers the row reader needs; Valid only for a file it handles.
struct BmpLayout {
    bool Valid = false;
    int64_t Width = 0, Height = 0;
    bool TopDown = false;
    unsigned BitsPerPixel = 0;
    size_t PaletteOffset = 0, PaletteEntryBytes = 4;
    int Colours = 0;
    size_t DataOffset = 0;
};

BmpLayout ReadLayout(std::span<const uint8_t> bytes) {
    BmpLayout layout;
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') return layout;
    const int32_t headerSize = LittleEndian32(bytes, 14);
    if (headerSize == 12) {  // OS/2: 16-bit sides, bottom-up, 3-byte palette entries
        layout.Width = LittleEndian16(bytes, 18);
        layout.Height = LittleEndian16(bytes, 20);
        if (LittleEndian16(bytes, 22) != 1) return layout;
        layout.BitsPerPixel = LittleEndian16(bytes, 24);
        layout.PaletteEntryBytes = 3;
        if (layout.BitsPerPixel == 32) return layout;
    } else if (headerSize == 40) {
        if (bytes.size() < 54) return layout;
        layout.Width = LittleEndian32(bytes, 18);
        const int64_t height = LittleEndian32(bytes, 22);
        layout.TopDown = height < 0;
        layout.Height = height < 0 ? -height : height;
        if (LittleEndian16(bytes, 26) != 1 || LittleEndian32(bytes, 30) != 0) return layout;  // BI_RGB only
        layout.BitsPerPixel = LittleEndian16(bytes, 28);
        layout.Colours = LittleEndian32(bytes, 46);
    } else {
        return layout;
    }
    const unsigned bits = layout.BitsPerPixel;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return layout;
    if (layout.Width <= 0 || layout.Height <= 0) return layout;
    layout.PaletteOffset = 14 + static_cast<size_t>(headerSize);
    if (bits <= 8) {
        if (layout.Colours <= 0) layout.Colours = 1 << bits;
        if (layout.Colours > (1 << bits)) return layout;
    } else {
        layout.Colours = 0;
    }
    const size_t paletteEnd =
        layout.PaletteOffset + layout.PaletteEntryBytes * static_cast<size_t>(layout.Colours);
    layout.DataOffset = static_cast<uint32_t>(LittleEndian32(bytes, 10));
    if (paletteEnd > bytes.size() || layout.DataOffset < paletteEnd || layout.DataOffset > bytes.size())
        return layout;
    layout.Valid = true;
    return layout;
}

}  // namespace

// A BMP's declared size, checked against our budget before Qt sees it: Qt refuses absurd sizes
// too, but without telling why; then whether the file holds what it declares.
void CheckDeclaredBmpSize(std::span<const uint8_t> bytes) {
    if (bytes.size() < 26) return;  // too short to hold a size; the reader will say so
    const int32_t headerSize = LittleEndian32(bytes, 14);
    // An info header of no known layout (OS/2 1 and 2, Windows 3 to 5) is no BMP: Qt's reader
    // would still make a picture of whatever its bytes say, at any cost.
    const bool knownLayout =
        headerSize == 12 || (headerSize >= 16 && headerSize <= 64) || headerSize == 108 || headerSize == 124;
    if (!knownLayout) throw ImagingError(Status::GenericError);
    if (headerSize == 12) {  // the old OS/2 header: 16-bit sides, up to 65535 × 65535
        const int width = bytes[18] | bytes[19] << 8, height = bytes[20] | bytes[21] << 8;
        CheckRasterBudget(width, height);
        CheckBmpHoldsItsPixels(bytes, width, height, bytes[24] | bytes[25] << 8, 0);
        return;
    }
    // Every layout but the oldest has 32-bit sides here, the pixel format after them.
    const int64_t width = LittleEndian32(bytes, 18);
    const int64_t height = LittleEndian32(bytes, 22);
    // No picture has such sides; Qt's reader would take some other size from them.
    if (width <= 0 || height == 0) throw ImagingError(Status::GenericError);
    CheckRasterBudget(width, height < 0 ? -height : height);
    if (bytes.size() < 34) return;  // no room for the pixel format; the reader will say so
    CheckBmpHoldsItsPixels(bytes, width, height < 0 ? -height : height, bytes[28] | bytes[29] << 8,
                           static_cast<uint32_t>(LittleEndian32(bytes, 30)));
}

bool BmpRowReader::Handles(std::span<const uint8_t> bytes) {
    return ReadLayout(bytes).Valid;
}

BmpRowReader::BmpRowReader(std::span<const uint8_t> bytes) : bytes_(bytes) {
    CheckDeclaredBmpSize(bytes);
    const BmpLayout layout = ReadLayout(bytes);
    if (!layout.Valid) throw ImagingError(Status::GenericError);
    CheckRasterBudget(layout.Width, layout.Height);
    width_ = static_cast<int>(layout.Width);
    height_ = static_cast<int>(layout.Height);
    topDown_ = layout.TopDown;
    bitsPerPixel_ = layout.BitsPerPixel;
    dataOffset_ = layout.DataOffset;
    stride_ = (static_cast<size_t>(width_) * bitsPerPixel_ + 31) / 32 * 4;
    colours_ = layout.Colours;
    for (int i = 0; i < colours_; ++i) {
        const uint8_t* entry =
            bytes.data() + layout.PaletteOffset + layout.PaletteEntryBytes * static_cast<size_t>(i);
        palette_[i] = MakeArgb(255, entry[2], entry[1], entry[0]);
    }
}

void BmpRowReader::ReadRow(uint32_t* row) {
    if (nextRow_ >= height_) throw ImagingError(Status::GenericError);
    const size_t stored = static_cast<size_t>(topDown_ ? nextRow_ : height_ - 1 - nextRow_);
    ++nextRow_;
    const size_t at = dataOffset_ + stored * stride_;
    if (at > bytes_.size() || bytes_.size() - at < stride_) {
        std::fill_n(row, width_, MissingPixel());
        return;
    }
    const uint8_t* p = bytes_.data() + at;
    // An index beyond the palette is a transparent pixel, as in Qt's reader.
    const auto colour = [&](unsigned index) { return palette_[index]; };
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
