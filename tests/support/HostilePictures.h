#pragma once
// Pictures made to hurt: headers declaring sizes no memory holds, and streams cut or damaged.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velquo::test {

// A small baseline JPEG whose frame header claims width × height; the scan data is the original's.
std::vector<uint8_t> JpegDeclaring(int width, int height);

// A PNG whose IHDR (with a correct CRC) claims width × height of 8-bit RGB, with a little image data.
std::vector<uint8_t> PngDeclaring(uint32_t width, uint32_t height);

// The same for an interlaced 8-bit RGBA picture, its image data those few bytes, or the given
// zlib stream.
std::vector<uint8_t> InterlacedRgbaPngDeclaring(uint32_t width, uint32_t height,
                                                const std::vector<uint8_t>& imageData = {});

// A zlib stream of bytes at level (0, stored, to 9).
std::vector<uint8_t> Deflated(const std::vector<uint8_t>& bytes, int level = 9);

// A PNG chunk: its length, type, data and CRC.
std::vector<uint8_t> PngChunk(const char* type, const std::vector<uint8_t>& data);

// A whole 8-bit RGB PNG of width × height (grey rows), with these bytes (chunks) before its IDAT.
std::vector<uint8_t> PngWithBeforePixels(uint32_t width, uint32_t height, const std::vector<uint8_t>& chunks);

// A zTXt chunk whose text is inflatedBytes of zeros, compressed as far as zlib goes.
std::vector<uint8_t> ZtxtChunk(size_t inflatedBytes);

// An iCCP chunk holding profile.
std::vector<uint8_t> IccpChunk(const std::vector<uint8_t>& profile);

// A BMP with an info header claiming width × height of 24-bit pixels and a few bytes of them.
std::vector<uint8_t> BmpDeclaring(int32_t width, int32_t height);

// A BMP with the old 12-byte OS/2 header (16-bit sides) claiming width × height of 24-bit pixels.
std::vector<uint8_t> Os2BmpDeclaring(uint16_t width, uint16_t height);

// The bombs of record: a JPEG frame of 65500 × 65500, a PNG of 100000 × 100000 and a BMP of
// 3000000 × 2000000, each a few hundred bytes.
std::vector<uint8_t> JpegBomb();
std::vector<uint8_t> PngBomb();
std::vector<uint8_t> BmpBomb();

// A progressive grey JPEG of width × height whose DC scan is followed by scans more scans, each
// the whole AC band again, all zero, coded as end-of-band runs: a few bytes per scan, yet every
// scan is a pass over all of the picture's blocks.
std::vector<uint8_t> ProgressiveScanBomb(uint16_t width, uint16_t height, int scans);

// The offset of the first byte after the SOS header of a JPEG stream (where the scan data begins).
size_t ScanDataOffset(const std::vector<uint8_t>& jpeg);

}  // namespace velquo::test
