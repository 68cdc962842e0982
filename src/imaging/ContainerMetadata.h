#pragma once
// The EXIF block a HEIF (HEIC, AVIF) or WebP file keeps beside its pixels, in a box or a chunk of
// its own rather than in a JPEG segment.

#include <cstdint>
#include <vector>

#include "imaging/ByteSource.h"

namespace velquo {

// The block from its TIFF header on, as it belongs beside the rows the decoders give: where a
// HEIF container rotates or mirrors its image (and libheif has turned the rows), the Orientation
// tag is set to 1, since the rows are upright; elsewhere it is kept as it stands, for a viewer to
// apply. Empty for other formats, for a file without EXIF and for one that cannot be read;
// never throws.
std::vector<uint8_t> ReadContainerExif(const ByteSource& source) noexcept;

}  // namespace velquo
