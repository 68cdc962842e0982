#pragma once
// Decoding of source pictures. The format is told by the first bytes, never by the file name.
// JPEG goes through jpeglib, PNG through libpng, BMP through our own row reader (all three also
// row by row: JpegRowReader, PngRowReader, BmpRowReader); HEIF and AVIF through libheif
// (HeifRowReader), WebP through libwebp (WebpRowReader), TIFF through libtiff (TiffRowReader). No
// colour management and no turning by an EXIF orientation tag: the pixels come out as stored,
// except that the rotation and mirroring a HEIF container or a TIFF header itself declares are
// applied, as every reader of those formats applies them.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "imaging/io/ByteSource.h"
#include "imaging/formats/DecodeNotes.h"
#include "imaging/formats/ImageFormat.h"
#include "imaging/Raster.h"

namespace velquo {

// The picture in bytes, with its alpha as stored (opaque for JPEG). Fails with ImagingError:
// UnknownImageFormat for content that is none of the formats above, OutOfMemory for a declared size
// beyond MaxRasterPixels, GenericError for damaged data that yields no picture. Damaged data that
// still yields one is told through notes, when given.
Raster DecodeImage(std::span<const uint8_t> bytes, DecodeNotes* notes = nullptr);

// The bytes of a picture worth decoding: its format is sniffed from its first bytes before
// anything more is read (UnknownImageFormat for none), then a JPEG is read up to
// JpegBytesWorthReading, other pictures whole. OutOfMemory when there is no room for them.
std::vector<uint8_t> ReadPictureBytes(const ByteSource& source);

// ReadPictureBytes of a file: FileNotFound when it is missing or unreadable, AccessDenied when
// not permitted; the system's error code goes with them. Opens the file for reading only.
std::vector<uint8_t> ReadImageFile(const std::filesystem::path& path);

// ReadImageFile, then DecodeImage.
Raster LoadImageFile(const std::filesystem::path& path, DecodeNotes* notes = nullptr);

// The formats' own decoders, for callers that already know the format.
Raster DecodeJpeg(std::span<const uint8_t> bytes, DecodeNotes* notes = nullptr);
Raster DecodePng(std::span<const uint8_t> bytes);
Raster DecodeBmp(std::span<const uint8_t> bytes);  // one BmpRowReader handles

}  // namespace velquo
