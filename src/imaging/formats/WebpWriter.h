#pragma once
// The WebP encoder: a whole raster through libwebp's lossy encoder at a quality, and the metadata
// put into the container's own chunks by libwebpmux.
//
// Contract, for a picture of W × H:
//  - RGB in (the alpha byte skipped; the pictures are composed over white before), lossy VP8 out,
//    libwebp's default configuration (method 4, one thread) at quality limited to 1..100, so the
//    same pixels and quality always give the same bytes;
//  - with metadata, an extended file (VP8X) holding, as the container orders them, an ICCP chunk
//    with the profile byte for byte, the image, an EXIF chunk with the TIFF block from its header
//    on, and an "XMP " chunk with the packet; without, the simple file libwebp writes.
// W and H are at most 16383, WebP's limit.

#include <cstdint>
#include <span>
#include <vector>

#include "imaging/Raster.h"

namespace velquo {

inline constexpr int MaxWebpSide = 16383;

struct WebpMetadata {
    std::span<const uint8_t> IccProfile;  // written when not empty
    std::span<const uint8_t> Exif;        // the TIFF block ("II" or "MM" on); written when not empty
    std::span<const uint8_t> Xmp;         // the packet; written when not empty
};

// Throws ImagingError: InvalidParameter for an empty raster or a side beyond MaxWebpSide (with
// the reason), OutOfMemory when libwebp runs out, GenericError with libwebp's reason otherwise.
std::vector<uint8_t> EncodeWebp(const Raster& raster, int quality, const WebpMetadata& metadata = {});

// The bytes of the image's own chunk (VP8 and its header) in a WebP file: what the quality
// changes, metadata left out. All of it when no such chunk is found.
uint64_t WebpImageBytes(std::span<const uint8_t> webp);

}  // namespace velquo
