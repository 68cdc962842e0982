#pragma once
// The ICC profile a picture carries, read apart from its pixels so that whichever decoder makes
// the rows, the colour step can follow: a JPEG's APP2 "ICC_PROFILE" segments joined in the order
// of their sequence numbers (jpeglib's jpeg_read_icc_profile), a PNG's iCCP chunk inflated, and
// what libheif, libwebp and libtiff give of a HEIF's 'colr' box, a WebP's ICCP chunk and a TIFF's
// profile tag.

#include <cstdint>
#include <span>
#include <vector>

namespace velquo {

// The samples the decoder starts from, which the profile describes.
enum class SourceSamples { Rgb, Grey, Cmyk };

struct EmbeddedProfile {
    std::vector<uint8_t> Bytes;  // the profile as stored; empty when the picture carries none
    SourceSamples Samples = SourceSamples::Rgb;
    bool InvertedCmyk = false;  // CMYK as Adobe writes it, 255 for no ink
};

// Largest profile taken from a PNG: far beyond any real one (a big CMYK profile is under 2 MiB),
// so a compressed chunk cannot inflate into gigabytes.
inline constexpr size_t MaxInflatedProfileBytes = size_t{16} << 20;

// Never throws for damaged data: a profile that cannot be read whole counts as none. A picture
// without an ICC segment or chunk costs a walk over its leading markers or chunks.
EmbeddedProfile ReadEmbeddedProfile(std::span<const uint8_t> picture);

class ByteSource;
// The same for a picture read from source where its bytes are needed (JPEG and PNG are read whole
// up to their pixel data).
EmbeddedProfile ReadEmbeddedProfile(const ByteSource& source);

}  // namespace velquo
