#pragma once
// The directories of a TIFF structure in memory (an EXIF block, a TIFF file's directory table),
// read in its byte order with every access checked: the header, a directory's entries, the link to
// the next directory and where each value lies. Which directories to visit, and what to make of
// their entries, is the caller's: each reader of EXIF follows its own rules.

#include <cstdint>
#include <optional>
#include <span>

#include "imaging/io/ByteOrder.h"

namespace velquo {

// The byte order an "II" or "MM" mark in the first two bytes names; nothing for any other bytes.
std::optional<ByteOrder> TiffByteOrder(std::span<const uint8_t> mark);

// Bytes per value of TIFF type codes 1 BYTE … 12 DOUBLE; 0 for code 0 and codes above 12, whose
// entries a reader skips.
uint32_t TiffTypeSize(uint16_t type);

inline constexpr uint64_t TiffEntryBytes = 12;

struct TiffEntryRef {
    uint16_t Tag = 0;
    uint16_t Type = 0;
    uint32_t Count = 0;
    uint64_t Offset = 0;  // where the entry starts in the block

    // The 4-byte field that holds the value, or its offset when the value takes more.
    uint64_t FieldOffset() const { return Offset + 8; }
    // Count values of Type (by TiffTypeSize).
    uint64_t ValueBytes() const { return uint64_t{Count} * TiffTypeSize(Type); }
};

struct TiffIfd {
    uint64_t Offset = 0;        // of its entry count
    uint16_t Count = 0;         // the entries it says it holds
    uint32_t WholeEntries = 0;  // those of them that lie within the block, from the first on

    bool Whole() const { return WholeEntries == Count; }
    // Where its entries end: the link to the next directory.
    uint64_t LinkOffset() const { return Offset + 2 + TiffEntryBytes * Count; }
};

class TiffWalker {
public:
    // A block whose byte order is known; offsets count from its first byte.
    TiffWalker(std::span<const uint8_t> block, ByteOrder order) : block_(block), order_(order) {}

    // A block from its header on: at least 8 bytes, starting "II" or "MM".
    static std::optional<TiffWalker> FromHeader(std::span<const uint8_t> block);

    std::span<const uint8_t> Bytes() const { return block_; }
    ByteOrder Order() const { return order_; }
    bool BigEndian() const { return order_ == ByteOrder::BigEndian; }

    // The header's numbers: 42 for a classic TIFF (43 for BigTIFF), and the first directory's offset.
    uint16_t Magic() const { return U16(2); }
    uint32_t FirstDirectory() const { return U32(4); }

    // Numbers of the block in its order; ByteRangeError outside it.
    uint16_t U16(uint64_t at) const { return Read16(block_, at, order_); }
    uint32_t U32(uint64_t at) const { return Read32(block_, at, order_); }

    // The directory at offset; nothing when its entry count lies outside the block.
    std::optional<TiffIfd> Directory(uint64_t offset) const;

    // The entry at index of a directory; ByteRangeError when it does not lie within the block.
    TiffEntryRef Entry(const TiffIfd& directory, uint32_t index) const;

    // The link after a directory's entries; nothing when it lies outside the block.
    std::optional<uint32_t> NextDirectory(const TiffIfd& directory) const;

    // Where an entry's value starts: in its field when it takes at most 4 bytes, else at the offset
    // the field holds (ByteRangeError when the field lies outside).
    uint64_t ValueOffset(const TiffEntryRef& entry) const;

private:
    std::span<const uint8_t> block_;
    ByteOrder order_;
};

}  // namespace velquo
