#pragma once
// The JPEG encoder fed row by row: jpeglib's baseline encoder driven with one fixed set of
// settings.
//
// Contract, for a picture of W × H:
//  - RGB in (the alpha byte skipped), YCbCr out, luma sampled 2×2 and both chroma components 1×1;
//  - jpeg_set_defaults, then jpeg_set_quality(quality limited to 1..100, force baseline);
//  - the floating-point forward DCT; standard Huffman tables (no optimisation); no smoothing,
//    no restart markers, one sequential scan; a JFIF APP0 marker (version 1.01) and no Adobe marker;
//  - rows fed from the top down, alpha dropped;
//  - the ICC profile, when one is given, in APP2 "ICC_PROFILE" segments (jpeg_write_icc_profile).
// The result is the whole stream in memory, byte for byte what `cjpeg -quality Q -dct float
// -baseline -sample 2x2,1x1,1x1` writes for the same pixels (with `-icc FILE` for a profile).
// Asked for, two lossless savings change only how the same coefficients are coded: optimised
// Huffman tables (`-optimize`) and jpeglib's standard progression of scans (`-progressive`, whose
// tables jpeglib always optimises); the decoded pixels stay those of the baseline stream.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace velquo {

struct JpegSettings {
    int Quality = 90;             // taken as given, then limited to 1..100
    bool DensityDpi72 = false;    // JFIF density 72 × 72 dots per inch instead of the 1:1 aspect
    bool Progressive = false;     // jpeg_simple_progression: several scans, coarse to fine
    bool OptimizeCoding = false;  // Huffman tables made for the picture instead of the standard ones
};

class JpegRowWriter {
public:
    // Throws ImagingError(InvalidParameter) for a size jpeglib cannot take, OutOfMemory when
    // jpeglib cannot go on. A non-empty iccProfile is written byte for byte in APP2 segments
    // after the JFIF marker.
    JpegRowWriter(int width, int height, const JpegSettings& settings,
                  std::span<const uint8_t> iccProfile = {});
    ~JpegRowWriter();
    JpegRowWriter(const JpegRowWriter&) = delete;
    JpegRowWriter& operator=(const JpegRowWriter&) = delete;

    // The next row from the top: width 0xAARRGGBB words.
    void WriteRow(const uint32_t* row);
    // After the last row: the whole stream.
    std::vector<uint8_t> Finish();

    struct Session;  // jpeglib's state; defined in the source file

private:
    std::unique_ptr<Session> session_;
};

}  // namespace velquo
