#pragma once
// A WebP picture taken through libwebp: a still one (lossy, lossless, with or without alpha) or the
// first frame of an animation as its canvas shows it. libwebp keeps the whole picture while it
// decodes, so the rows come from one decode made at the first row, within the decoders' memory
// allowance.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "imaging/io/ByteSource.h"
#include "imaging/io/DecodeMemoryBudget.h"
#include "imaging/colour/IccProfileReader.h"

namespace velquo {

// The bytes of the WebP file in source that its RIFF header counts, and no more: whatever follows
// them is no part of the picture, however large the file. OutOfMemory when there is no room.
std::vector<uint8_t> ReadWebpFile(const ByteSource& source);

class WebpRowReader {
public:
    // Reads the chunks of the WebP file in bytes, which must outlive the reader. Throws
    // ImagingError: GenericError with the reason for a file libwebp refuses, one cut short or one
    // whose bytes cannot hold the size it claims (CheckCodedPixels),
    // OutOfMemory for a size beyond the raster budget.
    explicit WebpRowReader(std::span<const uint8_t> bytes);
    ~WebpRowReader();
    WebpRowReader(const WebpRowReader&) = delete;
    WebpRowReader& operator=(const WebpRowReader&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Animated() const { return animated_; }
    // Whether the picture (or an animation's canvas) can hold alpha below 255.
    bool HasAlpha() const { return hasAlpha_; }

    // The next row, Width() 0xAARRGGBB words with straight alpha. The first call decodes the
    // picture; damaged data throws ImagingError(GenericError) with libwebp's reason.
    void ReadRow(uint32_t* row);

    // The memory the decode holds for the whole picture: the rows, and what libwebp keeps beside
    // them (a lossless picture's pixels, an animation's canvases).
    size_t WholePictureBytes() const;

    // The ICCP chunk's profile (none when absent).
    EmbeddedProfile Profile() const;
    // The EXIF chunk from its TIFF header on (empty when absent).
    std::vector<uint8_t> Exif() const;

    struct Session;  // libwebp's demuxer; defined in the source file

private:
    void Decode();

    std::span<const uint8_t> bytes_;
    DecodeMemoryBudget::Ticket ticket_;  // released after the pixels, declared before them
    std::unique_ptr<Session> session_;
    // The decoded picture, once decoded; left uninitialised, so that memory is only taken up as
    // libwebp writes rows, and a stream that fails early costs no more than what it held.
    std::unique_ptr<uint32_t[]> pixels_;
    int width_ = 0;
    int height_ = 0;
    bool animated_ = false;
    bool lossless_ = false;
    bool hasAlpha_ = false;
    int rowsRead_ = 0;
};

}  // namespace velquo
