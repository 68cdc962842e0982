#pragma once
// A source picture scaled to its target size and encoded, one row at a time.
//
// A JPEG is decoded row by row, on a thread of its own a few rows ahead (RowsAhead), and, when the
// target is small enough, at 1/2, 1/4 or 1/8 of its size by jpeglib's scaled inverse DCT
// (shrink-on-load); the area averaging then makes the exact target size. A PNG is decoded row by
// row the same way (an interlaced one whole, within the decoders' allowance), and so is a BMP
// (BmpRowReader: palette, 16-, 24- and 32-bit, bit fields, run-length coded), each row composed
// over white (or, for an output that holds alpha, kept with its alpha) and read from the file as
// it is needed; the kinds it refuses (embedded JPEG or PNG,
// other headers) fail. A TIFF is read a strip or a row of tiles at a time as the rows
// need it; a HEIF (HEIC, AVIF) and a WebP, which their libraries decode whole, give their rows from
// one decode within the decoders' allowance. At the source's own size nothing is averaged and the
// pixels are those the decoder gives.
//
// Colour (ColourPlan): a CMYK JPEG or TIFF with a profile is rendered by the decoder's row step; other
// renderings run on the target rows, after the averaging; an RGB profile that is kept goes into
// the encoder's stream.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "compress/TargetGeometry.h"
#include "imaging/io/ByteSource.h"
#include "imaging/colour/ColourPlan.h"
#include "imaging/formats/DecodeNotes.h"
#include "imaging/formats/JpegRowWriter.h"
#include "imaging/Raster.h"

namespace velquo {

enum class ScalingPath {
    Exact,         // full-size decode, then area averaging
    ShrinkOnLoad,  // the fast path: scaled JPEG decode where the target allows
};

// How much shrinking the area averaging keeps after a scaled decode that does not land on the
// target; the rest is done by the DCT. Below this the fast path strays further from the exact one
// than quality-90 encoding does (measured on the benchmark corpus).
inline constexpr double ShrinkOnLoadMinimumFactor = 1.5;

// The path CompressImage takes: ShrinkOnLoad, unless a benchmark asks for the exact one to
// measure against.
ScalingPath DefaultScalingPath();
void SetDefaultScalingPath(ScalingPath path);

// The picture in source scaled to FitSize's target and encoded as JPEG at quality. Throws what
// reading, decoding, FitSize or encoding throws, and EmptyTargetError for a target with a side of
// 0. A source that decoded only as far as its damaged data let it is told through notes, when
// given. A PNG, BMP, HEIF or TIFF is read from its source as its rows are needed; other pictures are
// read whole.
std::vector<uint8_t> CompressPicture(const ByteSource& source, int32_t quality, Sizing sizeMode,
                                     int32_t sizeValue, ScalingPath path = DefaultScalingPath(),
                                     ProfileHandling profiles = ProfileHandling::Carry,
                                     DecodeNotes* notes = nullptr);
// The same with every size mode (TargetGeometry: a box to fill is cut to its centre) and the
// encoder's further settings.
std::vector<uint8_t> CompressPicture(const ByteSource& source, const JpegSettings& jpeg,
                                     const SizeRequest& size, ScalingPath path = DefaultScalingPath(),
                                     ProfileHandling profiles = ProfileHandling::Carry,
                                     DecodeNotes* notes = nullptr);
// The same for a picture in memory.
std::vector<uint8_t> CompressPicture(std::span<const uint8_t> bytes, int32_t quality, Sizing sizeMode,
                                     int32_t sizeValue, ScalingPath path = DefaultScalingPath(),
                                     ProfileHandling profiles = ProfileHandling::Carry,
                                     DecodeNotes* notes = nullptr);

// What becomes of a picture's alpha on its way to the encoder.
enum class AlphaHandling : uint8_t {
    OverWhite,  // composed over white before scaling: the rows come out opaque (JPEG's rule)
    Keep,       // kept as straight alpha, scaled weighed by it (TranslucentResampler); a source
                // without alpha gives the rows OverWhite gives
};

// A picture scaled to its target, held whole to be encoded more than once, with the profile its
// output carries.
struct ScaledPicture {
    Raster Pixels;
    std::vector<uint8_t> CarriedProfile;
};

// The rows CompressPicture would encode, from the same decoding, averaging and colour steps, held
// in a raster; it throws as CompressPicture does. EncodeJpeg of the result at a quality gives
// CompressPicture's bytes at that quality. With AlphaHandling::Keep a source's alpha stays.
ScaledPicture ScaleForEncoding(const ByteSource& source, Sizing sizeMode, int32_t sizeValue,
                               ScalingPath path = DefaultScalingPath(),
                               ProfileHandling profiles = ProfileHandling::Carry,
                               DecodeNotes* notes = nullptr);

ScaledPicture ScaleForEncoding(const ByteSource& source, const SizeRequest& size,
                               ScalingPath path = DefaultScalingPath(),
                               ProfileHandling profiles = ProfileHandling::Carry,
                               DecodeNotes* notes = nullptr, AlphaHandling alpha = AlphaHandling::OverWhite);

// The same picture scaled but not encoded (for measuring the paths against each other).
Raster ScalePicture(std::span<const uint8_t> bytes, Sizing sizeMode, int32_t sizeValue, ScalingPath path,
                    ProfileHandling profiles = ProfileHandling::Carry);

}  // namespace velquo
