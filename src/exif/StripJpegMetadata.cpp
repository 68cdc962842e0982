#include "exif/StripJpegMetadata.h"

#include <cstring>
#include <span>

#include "exif/GpsRemoval.h"

namespace velquo {

namespace {

constexpr uint8_t App1 = 0xE1, App13 = 0xED, Comment = 0xFE, StartOfScan = 0xDA, EndOfImage = 0xD9;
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
    size_t at = 2;
    while (at + 1 < jpeg.size()) {
        if (jpeg[at] != 0xFF) return std::nullopt;
        size_t markerAt = at + 1;
        while (markerAt < jpeg.size() && jpeg[markerAt] == 0xFF) ++markerAt;  // fill bytes
        if (markerAt >= jpeg.size()) return std::nullopt;
        const uint8_t marker = jpeg[markerAt];
        if (marker == StartOfScan) {
            out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(at), jpeg.end());
            return out;
        }
        if (marker == EndOfImage || markerAt + 2 >= jpeg.size()) return std::nullopt;
        const size_t length = size_t{jpeg[markerAt + 1]} << 8 | jpeg[markerAt + 2];
        const size_t end = markerAt + 1 + length;
        if (length < 2 || end > jpeg.size()) return std::nullopt;
        const std::span<uint8_t> payload(jpeg.data() + markerAt + 3, length - 2);
        if (Keep(marker, payload, strip))
            out.insert(out.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(at),
                       jpeg.begin() + static_cast<std::ptrdiff_t>(end));
        at = end;
    }
    return std::nullopt;
}

}  // namespace velquo
