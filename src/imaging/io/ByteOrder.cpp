#include "imaging/io/ByteOrder.h"

#include <algorithm>

namespace velquo {

namespace {

template <typename Byte>
std::span<Byte> Clipped(std::span<Byte> bytes, uint64_t at, uint64_t length) {
    if (at >= bytes.size()) return {};
    return bytes.subspan(static_cast<size_t>(at), static_cast<size_t>(std::min<uint64_t>(length, bytes.size() - at)));
}

template <typename Byte>
std::span<Byte> Exact(std::span<Byte> bytes, uint64_t at, uint64_t length) {
    if (!FitsWithin(bytes.size(), at, length)) ThrowByteRangeError();
    return bytes.subspan(static_cast<size_t>(at), static_cast<size_t>(length));
}

}  // namespace

void ThrowByteRangeError() {
    throw ByteRangeError("a read or write outside its bytes");
}

void WriteUnsigned(std::span<uint8_t> bytes, uint64_t at, size_t width, uint64_t value, ByteOrder order) {
    if (width > 8 || !FitsWithin(bytes.size(), at, width)) ThrowByteRangeError();
    uint8_t* to = bytes.data() + at;
    for (size_t i = 0; i < width; ++i)
        to[order == ByteOrder::BigEndian ? width - 1 - i : i] = static_cast<uint8_t>(value >> (8 * i));
}

void AppendUnsigned(std::vector<uint8_t>& bytes, size_t width, uint64_t value, ByteOrder order) {
    if (width > 8) ThrowByteRangeError();
    bytes.resize(bytes.size() + width);
    WriteUnsigned(bytes, bytes.size() - width, width, value, order);
}

std::span<const uint8_t> SubBytes(std::span<const uint8_t> bytes, uint64_t at, uint64_t length) {
    return Exact(bytes, at, length);
}

std::span<uint8_t> SubBytes(std::span<uint8_t> bytes, uint64_t at, uint64_t length) {
    return Exact(bytes, at, length);
}

std::span<const uint8_t> ClippedBytes(std::span<const uint8_t> bytes, uint64_t at, uint64_t length) {
    return Clipped(bytes, at, length);
}

std::span<uint8_t> ClippedBytes(std::span<uint8_t> bytes, uint64_t at, uint64_t length) {
    return Clipped(bytes, at, length);
}

}  // namespace velquo
