#pragma once
// A rough measure of the work of compressing one source, for starting the longest first.
//
// Decoding is most of it. A sequential JPEG costs about 3.5 ms a megapixel and 8 ms a megabyte of
// data here; a progressive one, whose every coefficient passes through memory once per scan, about
// 8 ms and 20 ms. The newer formats count by their pixels at what their decoders cost here
// (bench/RESULTS.md): HEIF (HEVC or AV1) about 40 ms a megapixel, WebP 12, TIFF 6. Other pictures
// count by their size in bytes. Only the order matters: the units are arbitrary and a source that
// cannot be read counts as no work.

#include <cstdint>
#include <string>

namespace velquo {

struct SourceEstimate {
    uint64_t Work = 0;
    // The memory its decoder holds for the whole picture: every coefficient of a progressive JPEG,
    // the raster of an interlaced PNG, a HEIF's or WebP's decoded picture, a TIFF's band of rows;
    // nothing for pictures whose rows stream (sequential JPEG, other PNGs, BMPs).
    uint64_t WholePictureBytes = 0;
};

SourceEstimate EstimateSource(const std::string& sourcePath);

}  // namespace velquo
