#include "imaging/io/TiffWalker.h"

#include <algorithm>
#include <array>

namespace velquo {

std::optional<ByteOrder> TiffByteOrder(std::span<const uint8_t> mark) {
    if (mark.size() < 2 || mark[0] != mark[1]) return std::nullopt;
    if (mark[0] == 'I') return ByteOrder::LittleEndian;
    if (mark[0] == 'M') return ByteOrder::BigEndian;
    return std::nullopt;
}

uint32_t TiffTypeSize(uint16_t type) {
    // The TypeSizes of TIFF 6 and EXIF: none, BYTE, ASCII, SHORT, LONG, RATIONAL, SBYTE, UNDEFINED,
    // SSHORT, SLONG, SRATIONAL, FLOAT, DOUBLE.
    static constexpr std::array<uint32_t, 13> TypeSizes = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
    return type < TypeSizes.size() ? TypeSizes[type] : 0;
}

std::optional<TiffWalker> TiffWalker::FromHeader(std::span<const uint8_t> block) {
    const std::optional<ByteOrder> order = TiffByteOrder(block);
    if (!order || block.size() < 8) return std::nullopt;
    return TiffWalker(block, *order);
}

std::optional<TiffIfd> TiffWalker::Directory(uint64_t offset) const {
    if (!FitsWithin(block_.size(), offset, 2)) return std::nullopt;
    TiffIfd directory;
    directory.Offset = offset;
    directory.Count = U16(offset);
    const uint64_t room = block_.size() - offset - 2;
    directory.WholeEntries = static_cast<uint32_t>(std::min<uint64_t>(directory.Count, room / TiffEntryBytes));
    return directory;
}

TiffEntryRef TiffWalker::Entry(const TiffIfd& directory, uint32_t index) const {
    TiffEntryRef entry;
    entry.Offset = directory.Offset + 2 + TiffEntryBytes * index;
    if (!FitsWithin(block_.size(), entry.Offset, TiffEntryBytes)) ThrowByteRangeError();
    entry.Tag = U16(entry.Offset);
    entry.Type = U16(entry.Offset + 2);
    entry.Count = U32(entry.Offset + 4);
    return entry;
}

std::optional<uint32_t> TiffWalker::NextDirectory(const TiffIfd& directory) const {
    if (!FitsWithin(block_.size(), directory.LinkOffset(), 4)) return std::nullopt;
    return U32(directory.LinkOffset());
}

uint64_t TiffWalker::ValueOffset(const TiffEntryRef& entry) const {
    return entry.ValueBytes() <= 4 ? entry.FieldOffset() : U32(entry.FieldOffset());
}

}  // namespace velquo
