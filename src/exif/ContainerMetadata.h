#pragma once
// The metadata a HEIF (HEIC, AVIF), WebP or TIFF file keeps beside its pixels, in a box, a chunk
// or tags of its own rather than in JPEG segments.

#include <cstdint>
#include <vector>

#include "imaging/io/ByteSource.h"

namespace velquo {

struct ContainerMetadata {
    // The EXIF block from its TIFF header on, as it belongs beside the rows the decoders give:
    // where a HEIF container rotates or mirrors its image, or a TIFF's orientation has been
    // applied, the Orientation tag says 1, since the rows are upright; elsewhere it is kept as it
    // stands, for a viewer to apply. A TIFF's is made from its own tags (TiffMetadata.h).
    std::vector<uint8_t> Exif;
    // The Photoshop image resources holding IPTC, for an APP13 segment (TIFF only).
    std::vector<uint8_t> PhotoshopResources;
};

// Empty for other formats, for a file without metadata and for one that cannot be read; never
// throws.
ContainerMetadata ReadContainerMetadata(const ByteSource& source) noexcept;

}  // namespace velquo
