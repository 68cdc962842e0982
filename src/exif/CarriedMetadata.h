#pragma once
// The metadata a source hands on to its compressed output, read from the source once: a JPEG's
// EXIF, IPTC and comment sections, the EXIF a HEIF, AVIF or WebP holds, or the EXIF and IPTC a
// TIFF's tags hold, carried only when there is EXIF. CopyExif puts them into an
// output on disk; an output still in memory (a candidate of the size budget) takes them here, so
// that the bytes counted are the bytes written.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velquo {

class TimgData;

// What of a source's metadata is left out of its output. The colour profile is not metadata here:
// it travels with the pixels (ColourPlan) whatever this says.
enum class StripMetadata : uint8_t {
    None,  // everything carried as it always was
    Gps,   // the position taken out of every block carried (GpsRemoval); the rest as always
    All,   // no EXIF, IPTC, XMP or comment
};

class CarriedMetadata {
public:
    // Reads sourcePath's sections; a source that cannot be read, or holds no EXIF, carries nothing.
    // strip is applied to what was read.
    explicit CarriedMetadata(const std::string& sourcePath,
                             StripMetadata strip = StripMetadata::None) noexcept;
    ~CarriedMetadata();
    CarriedMetadata(const CarriedMetadata&) = delete;
    CarriedMetadata& operator=(const CarriedMetadata&) = delete;

    bool CarriesAny() const { return data_ != nullptr; }

    // How the source's EXIF says its rows are shown (1 to 8, see Orientation.h), read before
    // anything is stripped; 1 when it says nothing.
    int Orientation() const { return orientation_; }
    // The output's rows are made upright: the EXIF carried says orientation 1 from now on.
    void MarkUpright();

    // What becomes of an output the encoder wrote as encoded: the sections in front of its image
    // and the EXIF pixel size set to its frame's; encoded as it is when nothing is carried, it
    // holds no JPEG frame header or the rewrite fails. On a new object this is byte for byte what
    // CopyExif leaves on disk, and every call starts from the sections as read, so that an output
    // of any size gets its own.
    std::vector<uint8_t> Apply(const std::vector<uint8_t>& encoded);

    // The blocks a container with chunks of its own (WebP) carries for an output of width ×
    // height: the EXIF block from its TIFF header on, with that pixel size, or the XMP packet
    // where the section carried is one. IPTC and comments have no place there.
    struct ContainerBlocks {
        std::vector<uint8_t> Exif;
        std::vector<uint8_t> Xmp;
    };
    ContainerBlocks ForContainer(int32_t width, int32_t height);

private:
    std::unique_ptr<TimgData> data_;
    std::vector<uint8_t> asRead_;  // the EXIF section's Data as read (and stripped)
    int orientation_ = 1;
};

}  // namespace velquo
