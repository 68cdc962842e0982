#include "exif/EndInd.h"

namespace velquo {

namespace {

void CheckRange(size_t size, size_t pos, size_t width) {
    if (pos > size || size - pos < width) throw ExifRangeError("metadata access outside its section");
}

uint32_t Load(std::span<const uint8_t> buffer, size_t pos, size_t width, bool bigEndian) {
    CheckRange(buffer.size(), pos, width);
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) {
        const uint32_t byte = buffer[pos + (bigEndian ? i : width - 1 - i)];
        value = (value << 8) | byte;
    }
    return value;
}

void Store(std::span<uint8_t> buffer, size_t pos, size_t width, uint32_t value, bool bigEndian) {
    CheckRange(buffer.size(), pos, width);
    for (size_t i = 0; i < width; ++i) {
        const auto byte = static_cast<uint8_t>(value >> (8 * i));
        buffer[pos + (bigEndian ? width - 1 - i : i)] = byte;
    }
}

}  // namespace

uint16_t tEndInd::Get16(size_t pos) const {
    return static_cast<uint16_t>(Load(Bytes, pos, 2, BigEndian));
}

uint32_t tEndInd::Get32(size_t pos) const {
    return Load(Bytes, pos, 4, BigEndian);
}

void tEndInd::Put16(std::span<uint8_t> buffer, size_t pos, uint16_t value) const {
    Store(buffer, pos, 2, value, BigEndian);
}

void tEndInd::Put32(std::span<uint8_t> buffer, size_t pos, uint32_t value) const {
    Store(buffer, pos, 4, value, BigEndian);
}

}  // namespace velquo
