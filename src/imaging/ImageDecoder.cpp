#include "imaging/ImageDecoder.h"

#include <algorithm>
#include <cstring>

#include "imaging/BmpRowReader.h"
#include "imaging/ByteSource.h"
#include "imaging/HeifRowReader.h"
#include "imaging/Status.h"
#include "imaging/TiffRowReader.h"
#include "imaging/WebpRowReader.h"
#include "imaging/WholeRaster.h"

namespace velquo {

namespace {

bool Has(std::span<const uint8_t> bytes, size_t at, const char* text) {
    const size_t length = std::strlen(text);
    return bytes.size() >= at + length && std::memcmp(bytes.data() + at, text, length) == 0;
}

// An ISO base media file whose file-type box names a HEIF or AVIF brand, as its major brand or
// among the compatible brands within the bytes at hand. Videos of the same family (MP4, QuickTime)
// name none of these.
bool IsHeifFileType(std::span<const uint8_t> bytes) {
    if (!Has(bytes, 4, "ftyp")) return false;
    static constexpr const char* Brands[] = {"heic", "heix", "heim", "heis", "hevc", "hevx",
                                             "hevm", "hevs", "mif1", "msf1", "avif", "avis"};
    const size_t boxEnd = std::min(
        bytes.size(), size_t{bytes[0]} << 24 | size_t{bytes[1]} << 16 | size_t{bytes[2]} << 8 | bytes[3]);
    for (size_t at = 8; at + 4 <= boxEnd; at += at == 8 ? 8 : 4)  // the minor version is no brand
        for (const char* brand : Brands)
            if (Has(bytes, at, brand)) return true;
    return false;
}

}  // namespace

ImageFormat SniffImageFormat(std::span<const uint8_t> bytes) {
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return ImageFormat::Jpeg;
    static constexpr uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= 8 && std::equal(PngSignature, PngSignature + 8, bytes.begin()))
        return ImageFormat::Png;
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return ImageFormat::Bmp;
    if (IsHeifFileType(bytes)) return ImageFormat::Heif;
    if (Has(bytes, 0, "RIFF") && Has(bytes, 8, "WEBP")) return ImageFormat::WebP;
    // Classic TIFF (42) and BigTIFF (43), in either byte order.
    if (Has(bytes, 0, "II*") || Has(bytes, 0, "II+") || Has(bytes, 0, "MM"))
        if (bytes.size() >= 4 &&
            (bytes[0] == 'I' ? bytes[3] == 0 : bytes[2] == 0 && (bytes[3] == 42 || bytes[3] == 43)))
            return ImageFormat::Tiff;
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
        case ImageFormat::Heif: {
            HeifRowReader reader(bytes);
            return ReadWholeRaster(reader);
        }
        case ImageFormat::WebP: {
            WebpRowReader reader(bytes);
            return ReadWholeRaster(reader);
        }
        case ImageFormat::Tiff: {
            TiffRowReader reader(bytes);
            return ReadWholeRaster(reader);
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
