#include "exif/ViewerOrientation.h"

#include <string_view>
#include <vector>

#include "exif/ExifOrientation.h"
#include "imaging/io/ByteSource.h"
#include "exif/ContainerMetadata.h"
#include "imaging/formats/ImageFormat.h"
#include "imaging/formats/JpegSegments.h"

namespace velquo {

namespace {

constexpr std::string_view ExifHeader{"Exif\0\0", 6};

int ValidOrNone(std::optional<uint16_t> orientation) {
    return orientation && *orientation >= 1 && *orientation <= 8 ? *orientation : 1;
}

}  // namespace

int ViewerOrientation(std::span<const uint8_t> picture) noexcept {
    switch (SniffImageFormat(picture)) {
        case ImageFormat::Jpeg: {
            const auto segment = FindJpegSegment(picture, 0xE1, ExifHeader);
            if (!segment) return 1;
            return ValidOrNone(ExifOrientation(segment->subspan(ExifHeader.size())));
        }
        case ImageFormat::Heif:
        case ImageFormat::WebP: {
            return ValidOrNone(ExifOrientation(ReadContainerMetadata(MemoryByteSource(picture)).Exif));
        }
        default: return 1;
    }
}

}  // namespace velquo
