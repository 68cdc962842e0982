#include "exif/CarriedMetadata.h"

#include <cstring>
#include <span>

#include "exif/ExifOrientation.h"
#include "exif/ImgData.h"
#include "exif/JpegImage.h"
#include "files/Paths.h"
#include "imaging/io/ByteSource.h"
#include "exif/ContainerMetadata.h"

namespace velquo {

namespace {

// The EXIF section's Data: its length field, then "Exif\0\0" and the TIFF block, or an XMP packet
// after its header (a section carried in the EXIF block's stead).
constexpr size_t TiffStart = 8;
constexpr char XmpHeader[] = "http://ns.adobe.com/xap/1.0/";  // and its zero byte

bool HoldsExif(const std::vector<uint8_t>& data) {
    return data.size() > TiffStart && std::memcmp(&data[2], "Exif\0", 5) == 0;
}

bool HoldsXmp(const std::vector<uint8_t>& data) {
    return data.size() >= 2 + sizeof XmpHeader && std::memcmp(&data[2], XmpHeader, sizeof XmpHeader) == 0;
}

}  // namespace

CarriedMetadata::CarriedMetadata(const std::string& sourcePath, StripMetadata strip) noexcept {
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
        if (!read || !data->ExifPresent()) return;
        const std::vector<uint8_t>& section = data->ExifSection()->Data;
        if (HoldsExif(section)) {
            const std::optional<uint16_t> orientation =
                ExifOrientation(std::span(section).subspan(TiffStart));
            if (orientation && *orientation >= 1 && *orientation <= 8) orientation_ = *orientation;
        }
        if (strip == StripMetadata::All) return;
        if (strip == StripMetadata::Gps) data->RemoveGps();
        asRead_ = data->ExifSection()->Data;
        data_ = std::move(data);
    } catch (...) {
        // Nothing is carried from a source whose sections cannot be read.
    }
}

CarriedMetadata::~CarriedMetadata() = default;

void CarriedMetadata::MarkUpright() {
    if (data_ && HoldsExif(asRead_) && SetExifOrientation(std::span(asRead_).subspan(TiffStart), 1))
        data_->RestoreExifData(asRead_);
}

std::vector<uint8_t> CarriedMetadata::Apply(const std::vector<uint8_t>& encoded) {
    if (!data_) return encoded;
    const std::optional<JpegFrameSize> size = ReadJpegFrameSize(encoded);
    if (!size) return encoded;
    data_->RestoreExifData(asRead_);
    try {
        return data_->RewrittenJpeg(JpegImage{encoded, size->Width, size->Height}, true);
    } catch (const std::exception&) {
        return encoded;
    }
}

CarriedMetadata::ContainerBlocks CarriedMetadata::ForContainer(int32_t width, int32_t height) {
    ContainerBlocks blocks;
    if (!data_) return blocks;
    data_->RestoreExifData(asRead_);
    const std::vector<uint8_t>& section = data_->ExifSection()->Data;
    if (HoldsExif(section)) {
        try {
            if (TImageInfo* info = data_->ExifInfo()) info->SetPixelDimensions(height, width);
        } catch (const std::exception&) {
            // Carried as read, as CopyExif carries a block whose size fields it cannot write.
        }
        blocks.Exif.assign(section.begin() + TiffStart, section.end());
    } else if (HoldsXmp(section)) {
        blocks.Xmp.assign(section.begin() + 2 + sizeof XmpHeader, section.end());
    }
    return blocks;
}

}  // namespace velquo
