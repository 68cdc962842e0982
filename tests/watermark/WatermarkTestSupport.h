#pragma once
// Pictures written and read back for the watermark tests.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "imaging/Raster.h"
#include "support/PictureFiles.h"

namespace velquo::test {

// A raster of one colour.
Raster Filled(int width, int height, uint32_t argb);

// Writes raster as PNG (alpha kept) or BMP through Qt's writers.

// The picture in a JPEG file as djpeg decodes it.
Raster DecodeWithDjpeg(const std::filesystem::path& path);

struct JpegSegment {
    uint8_t Marker = 0;  // the byte after 0xFF
    std::vector<uint8_t> Payload;
};
// The marker segments of a JPEG stream from SOI up to and including SOS; empty when the bytes do
// not start with SOI.
std::vector<JpegSegment> SegmentsBeforeScan(const std::vector<uint8_t>& jpeg);

// Luma of an RGB pixel as JPEG computes it (0.299 R + 0.587 G + 0.114 B).
int Luma(uint32_t argb);

// The largest difference of any channel between two pixels.
int ChannelDistance(uint32_t a, uint32_t b);

}  // namespace velquo::test
