#pragma once
// What libheif 1.15 does not tell about a HEIF container, or tells wrongly, read from its 'meta'
// box: the primary image's stored size ('ispe'), how it is turned, mirrored and cropped ('irot',
// 'imir', 'clap', in the order they apply), and the canvas a derived primary image (a grid of
// tiles, an overlay) declares. libheif's handle turns its size only for an 'irot' listed after the
// 'ispe' and gives a clean aperture's size uncut, though decoding applies every transform. libheif applies
// the turn without saying so, cannot mirror a picture of more than 8 bits, and allocates a derived
// image's canvas as its own data declares it, whatever size the image's 'ispe' box gives; all of
// this is needed before decoding.

#include <cstdint>
#include <vector>

#include "imaging/io/ByteSource.h"

namespace velquo {

// A 'meta' box holds item descriptions and properties, kilobytes in real files; a larger one is
// not read for this.
inline constexpr uint64_t MaxHeifMetaBytes = uint64_t{16} << 20;

// One of the primary image's transformative properties.
struct HeifTransform {
    enum class Kind { Rotate, Mirror, Crop };
    Kind Type = Kind::Rotate;
    int QuarterTurns = 0;  // Rotate: anticlockwise quarter turns, 0 to 3
    int Axis = 0;          // Mirror: 0 exchanges top and bottom, 1 left and right
    // Crop ('clap'): the clean aperture's width, height and the offset of its centre from the
    // picture's, each a numerator over a denominator.
    int64_t Numerators[4] = {};
    int64_t Denominators[4] = {1, 1, 1, 1};
};

struct HeifContainerFacts {
    // An 'irot' or 'imir' property is associated with the primary item: the rows come out turned,
    // and an EXIF orientation beside them no longer describes them.
    bool PrimaryTransformed = false;
    // The primary item's 'irot', 'imir' and 'clap' properties in the order its association lists
    // them, which is the order they apply in.
    std::vector<HeifTransform> PrimaryTransforms;
    // Whether one of them is an 'imir'.
    bool PrimaryMirrored() const;
    // The primary item's 'ispe' size; 0 when it has none.
    uint32_t StoredWidth = 0;
    uint32_t StoredHeight = 0;
    bool HasStoredSize() const { return StoredWidth != 0 && StoredHeight != 0; }
    // The output size a 'grid' or 'iovl' primary item's data declares; 0 for other items.
    uint64_t CanvasWidth = 0;
    uint64_t CanvasHeight = 0;
};

// Reads the file's 'meta' box (at most MaxHeifMetaBytes) and looks through its 'pitm', 'iinf',
// 'iloc', 'idat', 'ipco' and 'ipma' boxes (the first 'ispe' associated with the primary item is its size). Nothing found for anything it cannot read; never throws.
HeifContainerFacts ReadHeifContainerFacts(const ByteSource& source) noexcept;

}  // namespace velquo
