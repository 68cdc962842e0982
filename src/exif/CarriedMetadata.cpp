#include "exif/CarriedMetadata.h"

#include "exif/ImgData.h"
#include "exif/JpegImage.h"
#include "files/Paths.h"
#include "imaging/ByteSource.h"
#include "imaging/ContainerMetadata.h"

namespace velquo {

CarriedMetadata::CarriedMetadata(const std::string& sourcePath) noexcept {
    try {
        auto data = std::make_unique<TimgData>(255);
        bool read = data->ReadMetadata(sourcePath);
        // HEIF, AVIF, WebP and TIFF keep theirs in a box, a chunk or tags of their own.
        if (!read) {
            const ContainerMetadata container =
                ReadContainerMetadata(FileByteSource(PathFromUtf8(sourcePath)));
            read = data->TakeExifBlock(container.Exif);
            if (read) data->TakePhotoshopResources(container.PhotoshopResources);
        }
        if (read && data->ExifPresent()) data_ = std::move(data);
    } catch (...) {
        // Nothing is carried from a source whose sections cannot be read.
    }
}

CarriedMetadata::~CarriedMetadata() = default;

std::vector<uint8_t> CarriedMetadata::Apply(const std::vector<uint8_t>& encoded) {
    if (!data_) return encoded;
    const std::optional<JpegFrameSize> size = ReadJpegFrameSize(encoded);
    if (!size) return encoded;
    try {
        return data_->RewrittenJpeg(JpegImage{encoded, size->Width, size->Height}, true);
    } catch (const std::exception&) {
        return encoded;
    }
}

}  // namespace velquo
