#include "imaging/formats/ImageDecoder.h"

#include "imaging/formats/BmpRowReader.h"
#include "imaging/io/ByteSource.h"
#include "imaging/formats/HeifRowReader.h"
#include "imaging/formats/JpegFrame.h"
#include "imaging/io/Status.h"
#include "imaging/formats/TiffRowReader.h"
#include "imaging/formats/WebpRowReader.h"
#include "imaging/formats/WholeRaster.h"

namespace velquo {

Raster DecodeImage(std::span<const uint8_t> bytes, DecodeNotes* notes) {
    switch (SniffImageFormat(bytes)) {
        case ImageFormat::Jpeg: return DecodeJpeg(bytes, notes);
        case ImageFormat::Png: return DecodePng(bytes);
        case ImageFormat::Bmp: {
            const MemoryByteSource source(bytes);
            const auto reader = BmpRowReader::For(source);
            Raster raster = ReadWholeRaster(*reader);
            if (notes && reader->Damaged()) notes->Damaged = true;
            return raster;
        }
        case ImageFormat::Heif: {
            HeifRowReader reader(bytes);
            Raster raster = ReadWholeRaster(reader);
            if (notes && reader.Damaged()) notes->Damaged = true;
            return raster;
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

std::vector<uint8_t> ReadPictureBytes(const ByteSource& source) {
    switch (SniffImageFormat(ReadBytes(source, 0, FormatSniffBytes))) {
        case ImageFormat::Unknown: throw ImagingError(Status::UnknownImageFormat);
        case ImageFormat::Jpeg: return ReadLeadingBytes(source, JpegBytesWorthReading(source));
        default: return ReadAllBytes(source);
    }
}

std::vector<uint8_t> ReadImageFile(const std::filesystem::path& path) {
    return ReadPictureBytes(FileByteSource(path));
}

Raster LoadImageFile(const std::filesystem::path& path, DecodeNotes* notes) {
    return DecodeImage(ReadImageFile(path), notes);
}

}  // namespace velquo
