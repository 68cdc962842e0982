#pragma once
// The one walk over a JPEG's marker segments in memory, from its start of image on: each marker
// with its length and where its payload lies, every read checked against the bytes.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace velquo {

struct JpegSegment {
    uint8_t Marker = 0;     // the byte after 0xFF: E1 APP1, DA start of scan, ...
    uint64_t Start = 0;     // its first 0xFF, fill bytes before the marker included
    uint64_t MarkerAt = 0;  // the marker code's offset
    // The length field's value, which counts its own two bytes; 0 for a marker without one (TEM,
    // RST0 to RST7, SOI, EOI).
    uint64_t Length = 0;
    bool HasLength() const { return !Standalone(Marker); }
    uint64_t PayloadAt() const { return MarkerAt + 3; }
    // One past the segment (past its marker, for a marker without a length): may lie past the bytes.
    uint64_t End() const { return MarkerAt + 1 + Length; }

    static bool Standalone(uint8_t marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9); }
};

class JpegSegmentWalk {
public:
    // Walks jpeg's segments after its start of image; none when it does not start with one.
    explicit JpegSegmentWalk(std::span<const uint8_t> jpeg);

    // The next segment (the one after the last, whatever its marker); nothing at the end of the
    // bytes, at a byte other than 0xFF where a marker belongs, and where a marker or its length field
    // is cut off by the end. The walk does not stop at a scan: the caller does.
    std::optional<JpegSegment> Next();

private:
    std::span<const uint8_t> jpeg_;
    uint64_t at_;
};

// The payload (what follows the length field, cut where the bytes end) of the first segment
// before the first scan whose marker is marker and whose payload begins with prefix; nothing when
// there is none, when the bytes hold no JPEG or when the walk meets bytes that are no segment.
std::optional<std::span<const uint8_t>> FindJpegSegment(std::span<const uint8_t> jpeg, uint8_t marker,
                                                        std::string_view prefix);

}  // namespace velquo
