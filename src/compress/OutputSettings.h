#pragma once
// The choices of a compression run beyond the compress tab's own controls: each off by default,
// and a run with all of them off writes every byte as the program always has.

#include <cstdint>

#include "exif/CarriedMetadata.h"

namespace velquo {

enum class OutputFormat : uint8_t {
    Jpeg,  // the program's own: baseline JPEG, named .jpg (or the source's .jpeg spelling)
    Webp,  // lossy WebP through libwebp, named .webp
    Png,   // PNG through libpng, named .png: lossless, or a palette when asked
};

// Whether the format holds alpha: its writer then receives the scaled rows with their straight
// alpha (AlphaHandling::Keep); the others are composed over white before scaling, as JPEG's are.
constexpr bool KeepsAlpha(OutputFormat format) {
    switch (format) {
        case OutputFormat::Jpeg: return false;
        case OutputFormat::Webp: return false;
        case OutputFormat::Png: return true;
    }
    return false;
}

// Whether the format's viewers turn a picture as its EXIF orientation says. Where they may not
// (WebP, PNG), the pixels are written upright and the EXIF carried says orientation 1.
constexpr bool ViewersHeedOrientation(OutputFormat format) {
    return format == OutputFormat::Jpeg;
}

struct OutputSettings {
    // A picture already within the size asked for keeps its own size (it is still re-encoded).
    bool NoEnlarge = false;
    // Where the output would be larger than its source, and the source is a JPEG of the output's
    // pixel size and orientation whose colour needs no rendering, the source's own bytes are
    // written instead (with Strip applied to its metadata segments).
    bool NeverLarger = false;
    bool Progressive = false;     // JPEG: progressive scans (lossless: the same pixels, fewer bytes)
    bool OptimizeCoding = false;  // JPEG: Huffman tables made for the picture (lossless likewise)
    StripMetadata Strip = StripMetadata::None;
    bool KeepDates = false;  // the output gets its source's modification (and creation) time
    OutputFormat Format = OutputFormat::Jpeg;

    bool KeepsAlpha() const { return velquo::KeepsAlpha(Format); }

    bool operator==(const OutputSettings&) const = default;
    // Whether any choice differs from the program's own behaviour.
    bool AnyOn() const { return *this != OutputSettings{}; }
};

}  // namespace velquo
