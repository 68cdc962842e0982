#pragma once
// A picture's format, told by its first bytes, never by its file name.

#include <cstddef>
#include <cstdint>
#include <span>

namespace velquo {

enum class ImageFormat { Unknown, Jpeg, Png, Bmp, Heif, WebP, Tiff };

// How many of a file's first bytes SniffImageFormat looks at, at most (a HEIF file's brands come
// late): read these, sniff, and only then read more of a file that turned out to be a picture.
inline constexpr size_t FormatSniffBytes = 32;

// The format whose signature bytes begin with; Unknown when none does. Fewer bytes than
// FormatSniffBytes serve as far as they go.
ImageFormat SniffImageFormat(std::span<const uint8_t> bytes);

}  // namespace velquo
