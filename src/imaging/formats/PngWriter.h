#pragma once
// The PNG encoder: a picture laid out for PNG (PngReduction) through libpng, lossless.
//
// Contract, for a picture of W × H:
//  - the rows filtered and deflated in a few trials (no filter; each row's filter chosen by
//    libpng's heuristic, with zlib's default and its filtered strategy), as optipng -o2 tries
//    them, ranked at a middle level of zlib's (a trial abandoned as soon as it is larger than the
//    best so far), the smallest then deflated at zlib's highest level with memory level 8;
//  - chunks: IHDR, iCCP with the profile (compressed, as the chunk holds it) where one is carried,
//    PLTE and tRNS where the layout has them, eXIf with the EXIF block, iTXt with the XMP packet
//    ("XML:com.adobe.xmp") where one is carried, the image data, IEND; no gamma, sRGB, time or text
//    chunk of its own;
//  - the same pixels and metadata always give the same bytes.

#include <cstdint>
#include <span>
#include <vector>

#include "imaging/PalettePicture.h"
#include "imaging/Raster.h"
#include "imaging/formats/PngReduction.h"

namespace velquo {

struct PngMetadata {
    std::span<const uint8_t> IccProfile;  // an RGB profile; written when not empty
    std::span<const uint8_t> Exif;        // the TIFF block ("II" or "MM" on); written when not empty
    std::span<const uint8_t> Xmp;         // the packet; written when not empty
};

// pixels as a PNG file. Throws ImagingError: InvalidParameter for an empty picture, OutOfMemory
// when libpng runs out, GenericError with libpng's reason otherwise.
std::vector<uint8_t> EncodePng(const PngPixels& pixels, const PngMetadata& metadata = {});

// raster losslessly, in its smallest exact layout (ReducePng; never grey with a profile).
std::vector<uint8_t> EncodePng(const Raster& raster, const PngMetadata& metadata = {});

// A palette picture as it is (PalettePng).
std::vector<uint8_t> EncodePng(const PalettePicture& picture, const PngMetadata& metadata = {});

// The bytes of a PNG file's image data (its IDAT chunks' contents) and palette: what the pixels
// change, metadata left out. All of it when it holds no such chunk.
uint64_t PngImageBytes(std::span<const uint8_t> png);

}  // namespace velquo
