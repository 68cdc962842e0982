#pragma once
// Numbers stored in bytes, read and written in either byte order with every access checked against
// its span: the one place where bytes are put together into numbers and taken apart again, so that
// no parser of outside bytes reads or writes past the buffer it was given.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace velquo {

enum class ByteOrder { BigEndian, LittleEndian };

// An access that would leave its bytes.
class ByteRangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// Whether length bytes from at lie within size bytes; no sum in it can overflow.
constexpr bool FitsWithin(uint64_t size, uint64_t at, uint64_t length) {
    return at <= size && size - at >= length;
}

[[noreturn]] void ThrowByteRangeError();

// The unsigned number in width bytes (0 to 8) from at; ByteRangeError when they do not all lie
// within bytes.
inline uint64_t ReadUnsigned(std::span<const uint8_t> bytes, uint64_t at, size_t width, ByteOrder order) {
    if (width > 8 || !FitsWithin(bytes.size(), at, width)) ThrowByteRangeError();
    const uint8_t* from = bytes.data() + at;
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value = value << 8 | from[order == ByteOrder::BigEndian ? i : width - 1 - i];
    return value;
}

inline uint16_t Read16(std::span<const uint8_t> bytes, uint64_t at, ByteOrder order) {
    return static_cast<uint16_t>(ReadUnsigned(bytes, at, 2, order));
}
inline uint32_t Read32(std::span<const uint8_t> bytes, uint64_t at, ByteOrder order) {
    return static_cast<uint32_t>(ReadUnsigned(bytes, at, 4, order));
}
inline uint16_t ReadBig16(std::span<const uint8_t> bytes, uint64_t at) {
    return Read16(bytes, at, ByteOrder::BigEndian);
}
inline uint32_t ReadBig32(std::span<const uint8_t> bytes, uint64_t at) {
    return Read32(bytes, at, ByteOrder::BigEndian);
}
inline uint16_t ReadLittle16(std::span<const uint8_t> bytes, uint64_t at) {
    return Read16(bytes, at, ByteOrder::LittleEndian);
}
inline uint32_t ReadLittle32(std::span<const uint8_t> bytes, uint64_t at) {
    return Read32(bytes, at, ByteOrder::LittleEndian);
}

// Writes the low width bytes (0 to 8) of value from at; ByteRangeError, writing nothing, when they
// do not all lie within bytes.
void WriteUnsigned(std::span<uint8_t> bytes, uint64_t at, size_t width, uint64_t value, ByteOrder order);

inline void Write16(std::span<uint8_t> bytes, uint64_t at, uint16_t value, ByteOrder order) {
    WriteUnsigned(bytes, at, 2, value, order);
}
inline void Write32(std::span<uint8_t> bytes, uint64_t at, uint32_t value, ByteOrder order) {
    WriteUnsigned(bytes, at, 4, value, order);
}

// Appends the low width bytes (0 to 8) of value.
void AppendUnsigned(std::vector<uint8_t>& bytes, size_t width, uint64_t value, ByteOrder order);

// The length bytes from at; ByteRangeError when they do not all lie within bytes.
std::span<const uint8_t> SubBytes(std::span<const uint8_t> bytes, uint64_t at, uint64_t length);
std::span<uint8_t> SubBytes(std::span<uint8_t> bytes, uint64_t at, uint64_t length);

// At most length bytes from at, cut where bytes end; empty from the end on.
std::span<const uint8_t> ClippedBytes(std::span<const uint8_t> bytes, uint64_t at, uint64_t length);
std::span<uint8_t> ClippedBytes(std::span<uint8_t> bytes, uint64_t at, uint64_t length);

}  // namespace velquo
