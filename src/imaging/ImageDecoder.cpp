/*
 * Turns picture bytes into a raster by sniffing their format and running the matching decoder.
 * When reading a file, a JPEG contributes only the leading bytes its decoder uses. LoadImageFile
 * chains reading and decoding; notes, when given, learns whether the decode worked around damage.
 */
#include "imaging/ImageDecoder.h"

#include "imaging/BmpRowReader.h"
#include "imaging/ByteSource.h"
#include "imaging/HeifRowReader.h"
#include "imaging/JpegFrame.h"
#include "imaging/Status.h"
#include "imaging/TiffRowReader.h"
#include "imaging/WebpRowReader.h"
#include "imaging/WholeRaster.h"

namespace velquo {

Raster DecodeImage(std::span<const uint8_t> bytes, DecodeNotes* notes) {
    switch (SniffImageFormat(bytes)) {
        case ImageFormat::Jpeg: return DecodeJpeg(bytes, notes);
        case ImageFormat::Png: return DecodePng(bytes);
        case ImageFormat::Bmp: {
            const MemoryByteSource source(bytes);
            const auto reader = BmpRowReader::For(source);
            Raster raster = ReadWholeRaster(*reader);
            // notes may be null; Damaged is only ever set here, never cleared.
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
    // Reached for Unknown and for any format value the switch does not list.
    throw ImagingError(Status::UnknownImageFormat);
}

std::vector<uint8_t> ReadPictureBytes(const ByteSource& source) {
    switch (SniffImageFormat(ReadBytes(source, 0, FormatSniffBytes))) {
        case ImageFormat::Unknown: throw ImagingError(Status::UnknownImageFormat);
        // Only JPEG is cut short, to the count JpegBytesWorthReading gives; every other known
        // format is read whole.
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
