#pragma once
// Byte-order-aware access to a metadata buffer: the common base of TimgData and TImageInfo.

#include <cstddef>
#include <cstdint>
#include <span>

#include "imaging/io/ByteOrder.h"

namespace velquo {

// A read or write that would leave its buffer. Every access is checked, so damaged metadata can
// end a step but never reach outside the section it came from.
class ExifRangeError : public ByteRangeError {
public:
    using ByteRangeError::ByteRangeError;
};

class tEndInd {
public:
    bool BigEndian = false;    // "MM" when set, "II" when clear
    std::span<uint8_t> Bytes;  // the buffer positions refer to; owned elsewhere

    ByteOrder Order() const { return BigEndian ? ByteOrder::BigEndian : ByteOrder::LittleEndian; }

    // The unsigned number at pos of Bytes in this byte order; ExifRangeError when it does not fit.
    uint16_t Get16(size_t pos) const;
    uint32_t Get32(size_t pos) const;

    // Writes value at pos of buffer in this byte order; ExifRangeError when it does not fit.
    void Put16(std::span<uint8_t> buffer, size_t pos, uint16_t value) const;
    void Put32(std::span<uint8_t> buffer, size_t pos, uint32_t value) const;

protected:
    tEndInd() = default;
    ~tEndInd() = default;  // no virtual operations: never deleted through the base
    tEndInd(const tEndInd&) = default;
    tEndInd& operator=(const tEndInd&) = default;
};

}  // namespace velquo
