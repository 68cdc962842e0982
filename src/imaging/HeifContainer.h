#pragma once
// What libheif 1.15 does not tell about a HEIF container, read from its 'meta' box: whether the
// primary image is turned ('irot', 'imir'), and the canvas a derived primary image (a grid of
// tiles, an overlay) declares. libheif applies the turn without saying so, and allocates a derived
// image's canvas as its own data declares it, whatever size the image's 'ispe' box gives; both
// are needed before decoding.

#include <cstdint>

#include "imaging/ByteSource.h"

namespace velquo {

// A 'meta' box holds item descriptions and properties, kilobytes in real files; a larger one is
// not read for this.
inline constexpr uint64_t MaxHeifMetaBytes = uint64_t{16} << 20;

struct HeifContainerFacts {
    // An 'irot' or 'imir' property is associated with the primary item: libheif turns the rows, and
    // an EXIF orientation beside them no longer describes them.
    bool PrimaryTransformed = false;
    // The output size a 'grid' or 'iovl' primary item's data declares; 0 for other items.
    uint64_t CanvasWidth = 0;
    uint64_t CanvasHeight = 0;
};

// Reads the file's 'meta' box (at most MaxHeifMetaBytes) and looks through its 'pitm', 'iinf',
// 'iloc', 'idat', 'ipco' and 'ipma' boxes. Nothing found for anything it cannot read; never throws.
HeifContainerFacts ReadHeifContainerFacts(const ByteSource& source) noexcept;

}  // namespace velquo
