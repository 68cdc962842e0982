#pragma once
// One JPEG marker section as read from a source file.

#include <cstdint>
#include <vector>

namespace velquo {

struct tSection {
    // The bytes stored after the marker code: the 2-byte big-endian length field, then the payload.
    // Always exactly Length bytes: a section cut short by the end of the file is never recorded.
    std::vector<uint8_t> Data;
    uint8_t Marker = 0;   // the byte after FF: E1 APP1, ED APP13, FE COM, ...
    uint16_t Length = 0;  // the length field's value, which counts its own two bytes
};

}  // namespace velquo
