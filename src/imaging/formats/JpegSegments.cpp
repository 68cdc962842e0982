#include "imaging/formats/JpegSegments.h"

#include <algorithm>
#include <cstring>

namespace velquo {

std::optional<std::span<const uint8_t>> FindJpegSegment(std::span<const uint8_t> jpeg, uint8_t marker,
                                                        std::string_view prefix) {
    if (jpeg.size() < 2 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return std::nullopt;
    size_t at = 2;
    while (at + 4 <= jpeg.size()) {
        if (jpeg[at] != 0xFF) return std::nullopt;
        const uint8_t code = jpeg[at + 1];
        if (code == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (code == 0xDA || code == 0xD9) return std::nullopt;  // start of scan, end of image
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) {   // no length
            at += 2;
            continue;
        }
        const size_t length = size_t{jpeg[at + 2]} << 8 | jpeg[at + 3];
        if (code == marker && length >= 2 + prefix.size()) {
            const size_t end = std::min(jpeg.size(), at + 2 + length);
            const std::span<const uint8_t> payload = jpeg.subspan(at + 4, end - (at + 4));
            if (payload.size() >= prefix.size() &&
                std::memcmp(payload.data(), prefix.data(), prefix.size()) == 0)
                return payload;
        }
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace velquo
