#include "exif/ContainerMetadata.h"

#include "exif/ExifOrientation.h"
#include "exif/TiffMetadata.h"
#include "imaging/formats/HeifRowReader.h"
#include "imaging/formats/ImageDecoder.h"
#include "imaging/formats/WebpRowReader.h"

namespace velquo {

ContainerMetadata ReadContainerMetadata(const ByteSource& source) noexcept {
    ContainerMetadata metadata;
    try {
        switch (SniffImageFormat(ReadBytes(source, 0, FormatSniffBytes))) {
            case ImageFormat::Heif: {
                const HeifRowReader reader(source);
                metadata.Exif = reader.Exif();
                if (!metadata.Exif.empty() && reader.ContainerTransforms())
                    SetExifOrientation(metadata.Exif, 1);
                break;
            }
            case ImageFormat::WebP: {
                const std::vector<uint8_t> bytes = ReadWebpFile(source);
                metadata.Exif = WebpRowReader(bytes).Exif();
                break;
            }
            case ImageFormat::Tiff: {
                TiffMetadata tiff = ReadTiffMetadata(source);
                metadata.Exif = std::move(tiff.Exif);
                metadata.PhotoshopResources = std::move(tiff.PhotoshopResources);
                break;
            }
            default: break;
        }
    } catch (...) {
        // No metadata from a file its library refuses; the decoder has said why.
        return {};
    }
    return metadata;
}

}  // namespace velquo
