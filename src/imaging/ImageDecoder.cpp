#include "imaging/ImageDecoder.h"

#include "imaging/BmpRowReader.h"
#include "imaging/ByteSource.h"
#include "imaging/Status.h"
#include "imaging/WholeRaster.h"

namespace velquo {

ImageFormat SniffImageFormat(std::span<const uint8_t> bytes) {
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return ImageFormat::Jpeg;
    static constexpr uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= 8 && std::equal(PngSignature, PngSignature + 8, bytes.begin()))
        return ImageFormat::Png;
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return ImageFormat::Bmp;
    return ImageFormat::Unknown;
}

Raster DecodeImage(std::span<const uint8_t> bytes, DecodeNotes* notes) {
    switch (SniffImageFormat(bytes)) {
        case ImageFormat::Jpeg: return DecodeJpeg(bytes, notes);
        case ImageFormat::Png: return DecodePng(bytes);
        case ImageFormat::Bmp: {
            const MemoryByteSource source(bytes);
            return ReadWholeRaster(*BmpRowReader::For(source));
        }
        case ImageFormat::Unknown: break;
    }
    throw ImagingError(Status::UnknownImageFormat);
}

std::vector<uint8_t> ReadImageFile(const std::filesystem::path& path) {
    return ReadAllBytes(FileByteSource(path));
}

Raster LoadImageFile(const std::filesystem::path& path, DecodeNotes* notes) {
    return DecodeImage(ReadImageFile(path), notes);
}

}  // namespace velquo
