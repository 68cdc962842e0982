#include "exif/TiffDirectory.h"

#include "exif/ImageInfo.h"

namespace velquo {

namespace {

constexpr size_t EntryBytes = 12;
constexpr uint16_t IfdType = 13;  // a directory's offset, as a TIFF file's sub-directories use it

}  // namespace

uint32_t TiffTypeSize(uint16_t type) {
    return type == IfdType ? 4 : TypeSize(type);
}

TiffDirectoryReader::TiffDirectoryReader(const ByteSource& source) : source_(source) {
    const std::vector<uint8_t> header = ReadBytes(source, 0, 8);
    if (header.size() < 8 || header[0] != header[1] || (header[0] != 'I' && header[0] != 'M')) return;
    bigEndian_ = header[0] == 'M';
    if (Number(header, 2, 2) != 42) return;  // 43 is BigTIFF
    first_ = Number(header, 4, 4);
}

uint32_t TiffDirectoryReader::Number(const std::vector<uint8_t>& bytes, size_t at, int count) const {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        const uint32_t byte = bytes[at + static_cast<size_t>(i)];
        value |= bigEndian_ ? byte << (8 * (count - 1 - i)) : byte << (8 * i);
    }
    return value;
}

std::vector<TiffEntry> TiffDirectoryReader::Read(
    uint32_t offset, const std::function<uint32_t(uint16_t tag)>& valueLimit) const {
    std::vector<TiffEntry> entries;
    if (!Valid() || offset < 8) return entries;
    const std::vector<uint8_t> countBytes = ReadBytes(source_, offset, 2);
    if (countBytes.size() < 2) return entries;
    const uint32_t count = Number(countBytes, 0, 2);
    if (count > MaxEntries) return entries;
    const std::vector<uint8_t> table = ReadBytes(source_, uint64_t{offset} + 2, count * EntryBytes);
    if (table.size() < count * EntryBytes) return entries;
    uint64_t total = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = i * EntryBytes;
        TiffEntry entry;
        entry.Tag = static_cast<uint16_t>(Number(table, at, 2));
        entry.Type = static_cast<uint16_t>(Number(table, at + 2, 2));
        entry.Count = Number(table, at + 4, 4);
        const uint64_t size = uint64_t{entry.Count} * TiffTypeSize(entry.Type);
        if (size == 0) continue;
        if (size <= 4) {
            entry.Value.assign(table.begin() + static_cast<std::ptrdiff_t>(at + 8),
                               table.begin() + static_cast<std::ptrdiff_t>(at + 8 + size));
        } else if (size <= valueLimit(entry.Tag) && total + size <= MaxValueBytes) {
            entry.Value = ReadBytes(source_, Number(table, at + 8, 4), static_cast<size_t>(size));
            if (entry.Value.size() < size) continue;
            total += size;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<uint32_t> TiffDirectoryReader::FirstNumber(const TiffEntry& entry) const {
    switch (entry.Type) {
        case 1:
        case 7: return entry.Value.empty() ? std::nullopt : std::optional<uint32_t>(entry.Value[0]);
        case 3:
            return entry.Value.size() < 2 ? std::nullopt : std::optional<uint32_t>(Number(entry.Value, 0, 2));
        case 4:
        case 13:
            return entry.Value.size() < 4 ? std::nullopt : std::optional<uint32_t>(Number(entry.Value, 0, 4));
        default: return std::nullopt;
    }
}

}  // namespace velquo
