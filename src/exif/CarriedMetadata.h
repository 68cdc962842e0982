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

class CarriedMetadata {
public:
    // Reads sourcePath's sections; a source that cannot be read, or holds no EXIF, carries nothing.
    explicit CarriedMetadata(const std::string& sourcePath) noexcept;
    ~CarriedMetadata();
    CarriedMetadata(const CarriedMetadata&) = delete;
    CarriedMetadata& operator=(const CarriedMetadata&) = delete;

    bool CarriesAny() const { return data_ != nullptr; }

    // What becomes of an output the encoder wrote as encoded: the sections in front of its image
    // and the EXIF pixel size set to its frame's; encoded as it is when nothing is carried, it
    // holds no JPEG frame header or the rewrite fails. On a new object this is byte for byte what
    // CopyExif leaves on disk. The pixel size is written into the sections held here, and the
    // EXIF writer leaves a field alone that holds the size it first read, so a later call's bytes
    // may keep an earlier call's size; their length is exact all the same, as the fields are
    // rewritten in place.
    std::vector<uint8_t> Apply(const std::vector<uint8_t>& encoded);

private:
    std::unique_ptr<TimgData> data_;
};

}  // namespace velquo
