#pragma once
// A TIFF picture (its first image) taken through libtiff, a band of rows at a time: a strip or a
// row of tiles is decoded when the rows need it, so a large TIFF is never held whole. Every kind
// libtiff's RGBA reader takes comes out as 0xAARRGGBB rows with straight alpha: bilevel, grey,
// palette, RGB, YCbCr, CMYK, Lab, 1 to 16 bits a sample. A picture the
// header turns (Orientation other than 1) is decoded whole, within the decoders' memory
// allowance, and turned upright, as TIFF readers show it.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "imaging/io/ByteSource.h"
#include "imaging/io/DecodeMemoryBudget.h"
#include "imaging/colour/IccProfileReader.h"
#include "imaging/colour/ProfileTransform.h"
#include "imaging/Raster.h"

namespace velquo {

// A strip or tile that decodes to more than this must come from at least 1/MaxTiffExpansion of
// its size in stored bytes, the most that deflate or LZW can expand data; a header claiming more
// is refused before libtiff allocates the strip.
inline constexpr size_t TiffStripBytesTrusted = size_t{16} << 20;
inline constexpr uint64_t MaxTiffExpansion = 1100;

class TiffRowReader {
public:
    // Reads the first image's header from source, which must outlive the reader, with libtiff's
    // allocation limit set first. Throws ImagingError: GenericError with libtiff's reason for a
    // file it refuses, OutOfMemory for a size beyond the raster budget, Win32Error for a file that
    // cannot be read.
    explicit TiffRowReader(const ByteSource& source);
    // The same for a file in memory, which must outlive the reader.
    explicit TiffRowReader(std::span<const uint8_t> bytes);
    ~TiffRowReader();
    TiffRowReader(const TiffRowReader&) = delete;
    TiffRowReader& operator=(const TiffRowReader&) = delete;

    // The size as shown, upright.
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Orientation() const { return orientation_; }
    // Whether the rows carry alpha (an extra sample that libtiff reads as alpha).
    bool HasAlpha() const;

    // The next row, Width() words. A strip or tile that cannot be read or decoded throws
    // ImagingError(GenericError) with libtiff's reason, having cost no more than the rows before it.
    void ReadRow(uint32_t* row);

    // The memory the decode holds at once: a band of rows and libtiff's strip, or the whole
    // picture twice when it is turned.
    size_t WholePictureBytes() const;

    // The ICC profile tag's bytes, with the samples it describes (none when absent).
    EmbeddedProfile Profile() const;

    // Renders an 8-bit CMYK picture through its profile's transform (made for plain CMYK rows)
    // instead of libtiff's plain conversion; call before the first row. Other pictures, and CMYK
    // ones stored in planes or tiles, ignore it.
    void RenderCmykThrough(std::shared_ptr<const ProfileTransform> transform);

    struct Session;  // libtiff's state; defined in the source file

private:
    void Open(const ByteSource& source);
    void CheckStripSizes() const;
    void ReadBand(int firstRow, int rows, uint32_t* into);
    void ReadCmykBand(int firstRow, int rows, uint32_t* into);
    [[noreturn]] void Fail(const char* what) const;

    std::unique_ptr<ByteSource> ownSource_;  // for a file in memory
    DecodeMemoryBudget::Ticket ticket_;      // released after the session's memory, declared before it
    std::unique_ptr<Session> session_;
    int storedWidth_ = 0;
    int storedHeight_ = 0;
    int width_ = 0;
    int height_ = 0;
    int orientation_ = 1;
    int bandRows_ = 1;            // rows decoded together: a strip's or a row of tiles'
    std::vector<uint32_t> band_;  // the band holding the next row, or the whole turned picture
    int bandFirst_ = 0;
    int bandCount_ = 0;
    int rowsRead_ = 0;
    bool started_ = false;
    std::shared_ptr<const ProfileTransform> cmykTransform_;  // set for CMYK rendered through a profile
    int samplesPerPixel_ = 0;
};

}  // namespace velquo
