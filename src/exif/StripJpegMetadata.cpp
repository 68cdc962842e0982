#include "exif/StripJpegMetadata.h"

#include <cstring>
#include <span>

#include "exif/GpsRemoval.h"
#include "imaging/formats/JpegSegments.h"
#include "imaging/io/ByteOrder.h"

namespace velquo {

namespace {

constexpr uint8_t App1 = 0xE1, App13 = 0xED, Comment = 0xFE;
constexpr uint8_t StartOfImage = 0xD8, StartOfScan = 0xDA, EndOfImage = 0xD9;
constexpr char XmpExtension[] = "http://ns.adobe.com/xmp/extension/";  // and its zero byte

bool IsXmpExtension(std::span<const uint8_t> payload) {
    return payload.size() >= sizeof XmpExtension &&
           std::memcmp(payload.data(), XmpExtension, sizeof XmpExtension) == 0;
}

// Whether the segment stays, after what strip does to its payload.
bool Keep(uint8_t marker, std::span<uint8_t> payload, StripMetadata strip) {
    if (strip == StripMetadata::All) return marker != App1 && marker != App13 && marker != Comment;
    if (strip == StripMetadata::Gps) {
        if (marker == App1) {
            if (IsXmpExtension(payload)) return false;
            RemoveApp1Gps(payload);
        }
        if (marker == App13) RemoveResourceGps(payload);
    }
    return true;
}

}  // namespace

std::optional<std::vector<uint8_t>> StripJpegMetadata(std::vector<uint8_t> jpeg, StripMetadata strip) {
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return std::nullopt;
    if (strip == StripMetadata::None) return jpeg;
    std::vector<uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    const auto from = [&](uint64_t at) { return jpeg.begin() + static_cast<std::ptrdiff_t>(at); };
    JpegSegmentWalk walk(jpeg);
    while (const std::optional<JpegSegment> segment = walk.Next()) {
        if (segment->Marker == StartOfScan) {
            out.insert(out.end(), from(segment->Start), jpeg.end());
            return out;
        }
        if (segment->Marker == EndOfImage || segment->Marker == StartOfImage) return std::nullopt;
        if (segment->HasLength()) {
            if (segment->Length < 2 || segment->End() > jpeg.size()) return std::nullopt;
            const std::span<uint8_t> payload =
                SubBytes(std::span<uint8_t>(jpeg), segment->PayloadAt(), segment->Length - 2);
            if (!Keep(segment->Marker, payload, strip)) continue;
        }
        out.insert(out.end(), from(segment->Start), from(segment->End()));
    }
    return std::nullopt;
}

}  // namespace velquo
