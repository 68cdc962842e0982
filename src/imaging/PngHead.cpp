#include "imaging/PngHead.h"

#include <algorithm>
#include <string_view>

namespace velquo {

std::vector<uint8_t> ReadPngHead(const ByteSource& source) {
    const uint64_t size = source.Size();
    uint64_t at = 8;  // after the signature
    while (at + 8 <= size && at < MaxPngHeadBytes) {
        uint8_t header[8];
        if (source.ReadAt(at, header) < sizeof header) break;
        const std::string_view type(reinterpret_cast<const char*>(header + 4), 4);
        if (type == "IDAT" || type == "IEND") return ReadBytes(source, 0, at + 8);
        const uint64_t length =
            uint64_t{header[0]} << 24 | uint64_t{header[1]} << 16 | uint64_t{header[2]} << 8 | header[3];
        at += 12 + length;
    }
    return ReadBytes(source, 0, std::min(size, MaxPngHeadBytes));
}

}  // namespace velquo
