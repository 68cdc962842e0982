#pragma once
// An uncompressed BMP read row by row in place from its bytes, so no raster of the whole picture
// is held: bottom-up files (the usual kind) are read from their last stored row up. Covers what
// nearly every BMP is, 1-, 4-, 8-bit palette, 24- and 32-bit colour in the Windows or OS/2
// layout; the rest (run-length coded, bit fields, embedded JPEG or PNG) is Qt's reader's, whole.
// Rows come out as 0xAARRGGBB words, opaque, the pixels Qt's reader gives.

#include <cstdint>
#include <span>

namespace velquo {

// Checks a BMP's header before anything of its declared size is allocated: ImagingError
// OutOfMemory for a size beyond the raster budget, GenericError ("truncated BMP") for a file of
// more than a few megapixels that holds less than half of the pixel data it declares. One cut
// short nearer its end decodes as a viewer shows it. GenericError as well for an info header of
// no known size. Headers too short to tell pass.
void CheckDeclaredBmpSize(std::span<const uint8_t> bytes);

// BMPs this small cost little whatever they hold; a damaged one shows what it can.
inline constexpr int64_t SmallBmpPixels = int64_t{4} << 20;

class BmpRowReader {
public:
    // Whether bytes is a BMP this reader handles.
    static bool Handles(std::span<const uint8_t> bytes);

    // bytes must outlive the reader and be Handles(); checked as CheckDeclaredBmpSize does.
    explicit BmpRowReader(std::span<const uint8_t> bytes);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // The next row from the top, Width() words. Rows the file does not hold come out as Qt's
    // reader leaves them: the palette's first colour, or black.
    void ReadRow(uint32_t* row);

private:
    uint32_t MissingPixel() const;

    std::span<const uint8_t> bytes_;
    int width_ = 0;
    int height_ = 0;
    bool topDown_ = false;
    unsigned bitsPerPixel_ = 0;
    size_t dataOffset_ = 0;
    size_t stride_ = 0;
    uint32_t palette_[256] = {};  // entries past the palette stay 0, transparent
    int colours_ = 0;
    int nextRow_ = 0;
};

}  // namespace velquo
