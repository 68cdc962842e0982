#include "exif/EndInd.h"

#include "imaging/io/ByteOrder.h"

namespace velquo {

namespace {

void CheckRange(size_t size, size_t pos, size_t width) {
    if (!FitsWithin(size, pos, width)) throw ExifRangeError("metadata access outside its section");
}

}  // namespace

uint16_t tEndInd::Get16(size_t pos) const {
    CheckRange(Bytes.size(), pos, 2);
    return Read16(Bytes, pos, Order());
}

uint32_t tEndInd::Get32(size_t pos) const {
    CheckRange(Bytes.size(), pos, 4);
    return Read32(Bytes, pos, Order());
}

void tEndInd::Put16(std::span<uint8_t> buffer, size_t pos, uint16_t value) const {
    CheckRange(buffer.size(), pos, 2);
    Write16(buffer, pos, value, Order());
}

void tEndInd::Put32(std::span<uint8_t> buffer, size_t pos, uint32_t value) const {
    CheckRange(buffer.size(), pos, 4);
    Write32(buffer, pos, value, Order());
}

}  // namespace velquo
