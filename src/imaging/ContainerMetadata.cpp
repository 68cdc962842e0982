/*
 * Finds the EXIF block a HEIF or WebP container keeps. It sniffs the leading bytes and asks that
 * format's reader; any failure gives an empty block.
 */
#include "imaging/ContainerExif.h"

#include "exif/ExifOrientation.h"
#include "imaging/HeifRowReader.h"
#include "imaging/ImageDecoder.h"
#include "imaging/WebpRowReader.h"

namespace velquo {

std::vector<uint8_t> ReadContainerExif(const ByteSource& source) noexcept {
    try {
        switch (SniffImageFormat(ReadBytes(source, 0, FormatSniffBytes))) {
            case ImageFormat::Heif: {
                const HeifRowReader reader(source);
                std::vector<uint8_t> block = reader.Exif();
                // libheif has already turned these rows, so orientation 1 keeps a viewer from
                // turning them a second time.
                if (!block.empty() && reader.ContainerTransforms()) SetExifOrientation(block, 1);
                return block;
            }
            case ImageFormat::WebP: {
                const std::vector<uint8_t> bytes = ReadWebpFile(source);
                return WebpRowReader(bytes).Exif();
            }
            default: break;
        }
    } catch (...) {
        // No EXIF from a file its library refuses; the decoder has said why.
    }
    return {};
}

}  // namespace velquo
