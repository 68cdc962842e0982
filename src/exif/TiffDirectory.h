#pragma once
// The directories of a classic TIFF file (not BigTIFF), read entry by entry (each directory's table
// through TiffWalker) with each value's bytes as stored, in the file's byte order: what is needed to carry a TIFF's tags elsewhere
// without reinterpreting them. Everything read is bounded by the file and by a JPEG segment.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "imaging/io/ByteOrder.h"
#include "imaging/io/ByteSource.h"

namespace velquo {

// Bytes a value of each type a TIFF file stores takes (1 BYTE … 12 DOUBLE, 13 IFD); 0 for unknown
// types.
uint32_t StoredTypeSize(uint16_t type);

struct TiffEntry {
    uint16_t Tag = 0;
    uint16_t Type = 0;
    uint32_t Count = 0;
    std::vector<uint8_t> Value;  // Count values of Type as stored; empty when not read
};

class TiffDirectoryReader {
public:
    // A directory of more entries than a JPEG segment could hold is not read, nor more than this
    // of values in all.
    static constexpr uint32_t MaxEntries = 0xFFFF / 12;
    static constexpr uint64_t MaxValueBytes = uint64_t{32} << 20;

    // Reads the header; Valid() is false for anything but a classic TIFF.
    explicit TiffDirectoryReader(const ByteSource& source);

    bool Valid() const { return first_.has_value(); }
    bool BigEndian() const { return order_ == ByteOrder::BigEndian; }
    uint32_t FirstDirectory() const { return first_.value_or(0); }

    // The entries of the directory at offset with a known type, the value of each read when
    // valueLimit(tag) allows that many bytes, left empty when it allows fewer (the entry still
    // tells the tag is there); an entry whose value lies past the end of the file is left out.
    // Nothing for a directory that cannot be read. Throws only for a file read error.
    std::vector<TiffEntry> Read(uint32_t offset,
                                const std::function<uint32_t(uint16_t tag)>& valueLimit) const;

    // The first value of an entry of an integer type, in the file's byte order.
    std::optional<uint32_t> FirstNumber(const TiffEntry& entry) const;

private:
    const ByteSource& source_;
    ByteOrder order_ = ByteOrder::LittleEndian;
    std::optional<uint32_t> first_;
};

}  // namespace velquo
