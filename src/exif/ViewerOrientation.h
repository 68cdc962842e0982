#pragma once
// How a viewer turns a picture's decoded rows to show it upright, by the EXIF the file carries.

#include <cstdint>
#include <span>

namespace velquo {

// The EXIF orientation (1 to 8, see Oriented) that applies to the rows DecodeImage gives for the
// picture in bytes: a JPEG's Exif APP1, the EXIF block of a HEIF, AVIF or WebP (1 where a HEIF
// container turns the rows itself). 1 for a file without a readable tag or with a value outside
// 1 to 8, for TIFF (its reader turns the rows by its own tag), PNG and BMP. Never throws.
int ViewerOrientation(std::span<const uint8_t> picture) noexcept;

}  // namespace velquo
