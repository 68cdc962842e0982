#pragma once
// The JPEG encoder: jpeglib's baseline encoder driven with one fixed set of settings.
//
// Contract, given a raster of W × H:
//  - 3 components RGB in, YCbCr out, luma sampled 2×2 and both chroma components 1×1;
//  - jpeg_set_defaults, then jpeg_set_quality(quality limited to 1..100, force baseline);
//  - the floating-point forward DCT; standard Huffman tables (no optimisation); no smoothing,
//    no restart markers, one sequential scan; a JFIF APP0 marker (version 1.01) and no Adobe marker;
//  - rows fed from the top down, alpha dropped.
// The result is the whole stream in memory, byte for byte what `cjpeg -quality Q -dct float
// -baseline -sample 2x2,1x1,1x1` writes for the same pixels (with -density 72 for DensityDpi72).

#include <cstdint>
#include <vector>

#include "imaging/Raster.h"

namespace velquo {

struct JpegSettings {
    int Quality = 90;           // taken as given, then limited to 1..100
    bool DensityDpi72 = false;  // JFIF density 72 × 72 dots per inch instead of the 1:1 aspect
};

// Fails with ImagingError(InvalidParameter) for an empty raster and ImagingError(OutOfMemory) when
// jpeglib cannot go on.
std::vector<uint8_t> EncodeJpeg(const Raster& raster, const JpegSettings& settings);

}  // namespace velquo
