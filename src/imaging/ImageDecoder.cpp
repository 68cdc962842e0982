#include "imaging/ImageDecoder.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#include "imaging/BmpRowReader.h"
#include "imaging/Status.h"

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
    switch (const ImageFormat format = SniffImageFormat(bytes)) {
        case ImageFormat::Jpeg: return DecodeJpeg(bytes, notes);
        case ImageFormat::Png: return DecodePng(bytes);
        case ImageFormat::Bmp:
            return BmpRowReader::Handles(bytes) ? DecodeBmp(bytes) : DecodeWithQt(bytes, format, notes);
        case ImageFormat::Unknown: break;
    }
    throw ImagingError(Status::UnknownImageFormat);
}

std::vector<uint8_t> ReadImageFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const int code = errno;
        throw ImagingError(code == EACCES || code == EPERM ? Status::AccessDenied : Status::FileNotFound,
                           code);
    }
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) throw ImagingError(Status::AccessDenied, EISDIR);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0) throw ImagingError(Status::Win32Error);
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        throw ImagingError(Status::OutOfMemory);
    }
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        throw ImagingError(Status::Win32Error);
    return bytes;
}

Raster LoadImageFile(const std::filesystem::path& path, DecodeNotes* notes) {
    return DecodeImage(ReadImageFile(path), notes);
}

}  // namespace velquo
