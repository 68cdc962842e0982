#pragma once
// A BMP read row by row from its source, so neither the file nor a raster of the whole picture
// is held: bottom-up files (the usual kind) are read from their last stored row up, one stored row
// at a time. Covers the kinds Qt's reader takes, pixel for pixel as it gives them (the reader the
// program used before, and the tests' oracle): 1-, 4-, 8-bit palette, 16-, 24- and 32-bit colour,
// plain or by bit fields, with the OS/2 (12 or 64 bytes) or Windows (40, 108 or 124 bytes) info
// header, and run-length coded 4- and 8-bit ones (BmpRunLengths). The rest (embedded JPEG or PNG,
// other headers, codes cut short) fail with GenericError, as most of them did in Qt's reader.
// Rows come out as 0xAARRGGBB words, alpha included: a channel of n bits is scaled by 256 / 2^n
// (5 bits: 0..31 to 0..248), as Qt does, not stretched to 255.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "imaging/formats/BmpRunLengths.h"
#include "imaging/io/ByteSource.h"

namespace velquo {

// Checks a BMP's header before anything of its declared size is allocated: ImagingError
// OutOfMemory for a size beyond the raster budget, GenericError ("truncated BMP") for a file of
// more than a few megapixels that holds less than half of the pixel data it declares. One cut
// short nearer its end decodes as a viewer shows it. GenericError as well for an info header of
// no known size. Headers too short to tell pass. head is the file's first bytes (its headers),
// fileSize how many the whole file holds.
void CheckDeclaredBmpSize(std::span<const uint8_t> head, uint64_t fileSize);
void CheckDeclaredBmpSize(std::span<const uint8_t> bytes);

// BMPs this small cost little whatever they hold; a damaged one shows what it can.
inline constexpr int64_t SmallBmpPixels = int64_t{4} << 20;

class BmpRowReader {
public:
    // Whether the source is a BMP this reader handles.
    static bool Handles(const ByteSource& source);
    static bool Handles(std::span<const uint8_t> bytes);

    // The reader for source, which must outlive it: the question and the reader from one look at
    // the file, its run-length codes scanned once. ImagingError as CheckDeclaredBmpSize gives, else
    // GenericError, for a file it does not handle; otherwise throws as the constructor does.
    static std::unique_ptr<BmpRowReader> For(const ByteSource& source);

    // source must outlive the reader and be Handles(); checked as CheckDeclaredBmpSize does.
    explicit BmpRowReader(const ByteSource& source);
    // The same over bytes in memory, which must outlive the reader.
    explicit BmpRowReader(std::span<const uint8_t> bytes);

    BmpRowReader(const BmpRowReader&) = delete;
    BmpRowReader& operator=(const BmpRowReader&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }

    // The next row from the top, Width() words. Rows the file does not hold whole, and pixels no
    // run-length code sets, come out as Qt's reader leaves them where it defines them: the
    // palette's first colour, or opaque black.
    void ReadRow(uint32_t* row);

    // Whether the pixels carry alpha (32-bit with an alpha byte, or an alpha bit field).
    bool HasAlpha() const { return hasAlpha_; }

    // Whether a row so far was missing from the file (cut short), and filled in.
    bool Damaged() const { return damaged_; }

private:
    BmpRowReader(const ByteSource& source, std::span<const uint8_t> head, BmpRunLengths codes);
    void Open(std::span<const uint8_t> head, bool codesScanned);
    uint32_t MissingPixel() const;

    std::optional<MemoryByteSource> ownSource_;  // when made from bytes in memory
    const ByteSource& source_;
    uint64_t fileSize_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool topDown_ = false;
    unsigned bitsPerPixel_ = 0;
    uint64_t dataOffset_ = 0;
    size_t stride_ = 0;
    std::vector<uint8_t> stored_;  // one stored row
    uint32_t palette_[256] = {};   // entries past the palette stay 0, transparent
    int colours_ = 0;
    bool plainColour_ = false;  // 24 or 32 bits as blue, green, red bytes, opaque
    // Red, green, blue and alpha of other pixels: the bits under each mask, shifted down and
    // scaled as Qt's reader does.
    uint32_t masks_[4] = {}, shifts_[4] = {}, scales_[4] = {};
    bool hasAlpha_ = false;
    bool runLengths_ = false;  // RLE8 or RLE4: rows decoded by codes_ into stored_
    BmpRunLengths codes_;
    int nextRow_ = 0;
    bool damaged_ = false;
};

}  // namespace velquo
