#pragma once
// The Orientation tag (0x0112) of an EXIF block's first directory, which tells a viewer how to turn
// the stored rows.

#include <cstdint>
#include <optional>
#include <span>

namespace velquo {

// The tag's value in the TIFF block (from its "II"/"MM" header on), or nothing when it has none
// or it cannot be read.
std::optional<uint16_t> ExifOrientation(std::span<const uint8_t> tiffBlock);

// Overwrites the tag's value in place when it is there as one SHORT; false when it is not. Nothing
// else in the block changes.
bool SetExifOrientation(std::span<uint8_t> tiffBlock, uint16_t orientation);

}  // namespace velquo
