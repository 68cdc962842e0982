#pragma once
// A PNG decoded row by row through libpng, so no raster of the whole picture is held. Rows come
// out as 0xAARRGGBB words with their alpha as stored: palette, grey, 16-bit and transparency
// entries are expanded as Qt's reader expands them. An interlaced PNG can only be had whole: it is
// decoded into a raster at the first row, within the decoders' memory allowance; one cut short
// costs, as a plain one does, about what it holds, not what its header declares. Ancillary chunks
// but tRNS are skipped unread.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "imaging/io/ByteSource.h"
#include "imaging/io/DecodeMemoryBudget.h"

namespace velquo {

class PngRowReader {
public:
    // Reads the header of the PNG in source, which must outlive the reader; the rest is read as the
    // rows need it, a chunk at a time. Throws ImagingError: GenericError for data that is no
    // usable PNG, OutOfMemory for a size beyond the raster budget, Win32Error for a file that
    // cannot be read.
    explicit PngRowReader(const ByteSource& source);
    // The same for a PNG in memory, which must outlive the reader.
    explicit PngRowReader(std::span<const uint8_t> bytes);
    ~PngRowReader();
    PngRowReader(const PngRowReader&) = delete;
    PngRowReader& operator=(const PngRowReader&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Interlaced() const { return interlaced_; }
    // Whether the rows can hold alpha below 255: an alpha channel or a tRNS chunk.
    bool HasAlpha() const { return hasAlpha_; }

    // The next row, Width() words. Data that ends early or is damaged throws
    // ImagingError(GenericError) at the row it spoils, having cost no more than the rows before it.
    // An interlaced picture is read whole at the first row: one whose file is too short to hold its
    // pixels at deflate's highest ratio fails there at once ("truncated PNG"), and one cut short
    // later takes memory only for the passes' rows it reached.
    void ReadRow(uint32_t* row);

    // The memory the decode holds for the whole picture: the raster of an interlaced one, nothing
    // for the others.
    size_t WholePictureBytes() const;

    // libpng's last message (its errors and warnings never reach standard error).
    const std::string& LastMessage() const;

    struct Session;  // libpng's state; defined in the source file

private:
    void Open(const ByteSource& source);
    void CheckDataCanHoldPixels() const;
    void ReadWhole();
    [[noreturn]] void Fail() const;

    std::unique_ptr<ByteSource> ownSource_;  // for a PNG in memory
    DecodeMemoryBudget::Ticket ticket_;      // released after the session's memory, declared before it
    std::unique_ptr<Session> session_;
    int width_ = 0;
    int height_ = 0;
    bool interlaced_ = false;
    bool hasAlpha_ = false;
    int storedBitsPerPixel_ = 0;  // as the file stores them, before expansion to 32 bits
    int rowsRead_ = 0;
};

// Deflate's highest ratio: a 258-byte match coded in two bits. No PNG's image data inflates to
// more than this many times its size.
inline constexpr uint64_t MaxDeflateRatio = 1032;

// Whether the PNG in bytes is interlaced (false for anything that is no PNG header).
bool PngIsInterlaced(std::span<const uint8_t> bytes);

}  // namespace velquo
