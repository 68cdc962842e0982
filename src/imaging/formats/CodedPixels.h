#pragma once
// How many pixels a file of the formats decoded whole (HEIF, AVIF, WebP) can hold. Their codecs
// spend at least a few bits on a block of a flat picture, so a file cannot hold more than
// MaxPixelsPerFileByte pixels for each of its bytes, however it was made: a phone's photograph holds
// under 10, a picture of one flat colour a few thousand. A header that claims more is refused
// before the decoder allocates the whole picture, so what such a file costs is bounded by its bytes.

#include <cstdint>
#include <string>

#include "imaging/io/Status.h"

namespace velquo {

inline constexpr int64_t MaxPixelsPerFileByte = 65536;

// Throws ImagingError(GenericError) "FORMAT: N bytes cannot hold W x H pixels" when they cannot.
inline void CheckCodedPixels(const char* format, int64_t width, int64_t height, uint64_t fileBytes) {
    if (width * height / MaxPixelsPerFileByte <= static_cast<int64_t>(fileBytes)) return;
    throw ImagingError(Status::GenericError, std::string(format) + ": " + std::to_string(fileBytes) +
                                                 " bytes cannot hold " + std::to_string(width) + " x " +
                                                 std::to_string(height) + " pixels");
}

}  // namespace velquo
