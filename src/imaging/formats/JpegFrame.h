#pragma once
// A JPEG's frame header, found by walking its segments from the start of the file through a
// buffer, without reading the file whole; and from it, how much of a JPEG file is worth reading.

#include <cstdint>
#include <optional>

#include "imaging/io/ByteSource.h"

namespace velquo {

struct JpegFrame {
    uint64_t Width = 0, Height = 0;
    int Components = 0;
    bool Progressive = false;
    uint64_t Blocks = 0;     // 8 × 8 blocks of all components, as the decoder lays them out
    uint64_t HeaderEnd = 0;  // the offset just past the frame header
};

// The segments before the frame (metadata, tables) are not looked through beyond this: a big ICC
// profile takes 16 MiB, and no camera or editor writes more than a few MiB before the frame.
inline constexpr uint64_t MaxJpegHeadBytes = uint64_t{32} << 20;

// Walks the segments from the start of image to the frame header, stepping over each by its
// length and over stray bytes between them as jpeglib does. None when the stream is no JPEG, or
// ends, reaches a scan or the end of image, or passes MaxJpegHeadBytes before a frame.
std::optional<JpegFrame> FindJpegFrame(const ByteSource& source);

// How much of a JPEG file, from its start, is worth reading: the frame header and, after it, the
// most entropy-coded data and tables its frame's coefficients can take (far beyond what any encoder
// writes), or MaxJpegHeadBytes when no frame is found, for the decoder to say what is wrong. Never
// more than the file holds. A stream that goes on beyond this is no picture an encoder made: the
// decoder sees it end early and decodes what came before.
uint64_t JpegBytesWorthReading(const ByteSource& source);

}  // namespace velquo
