#include "exif/TiffDirectory.h"

#include "imaging/io/TiffWalker.h"

namespace velquo {

namespace {

constexpr uint16_t IfdType = 13;  // a directory's offset, as a TIFF file's sub-directories use it

}  // namespace

uint32_t StoredTypeSize(uint16_t type) {
    return type == IfdType ? 4 : TiffTypeSize(type);
}

TiffDirectoryReader::TiffDirectoryReader(const ByteSource& source) : source_(source) {
    const std::vector<uint8_t> header = ReadBytes(source, 0, 8);
    const std::optional<TiffWalker> tiff = TiffWalker::FromHeader(header);
    if (!tiff) return;
    order_ = tiff->Order();
    if (tiff->Magic() != 42) return;  // 43 is BigTIFF
    first_ = tiff->FirstDirectory();
}

std::vector<TiffEntry> TiffDirectoryReader::Read(
    uint32_t offset, const std::function<uint32_t(uint16_t tag)>& valueLimit) const {
    std::vector<TiffEntry> entries;
    if (!Valid() || offset < 8) return entries;
    const std::vector<uint8_t> countBytes = ReadBytes(source_, offset, 2);
    if (countBytes.size() < 2) return entries;
    const uint32_t count = Read16(countBytes, 0, order_);
    if (count > MaxEntries) return entries;
    // The count and the entries, walked where they were read; a value's offset counts in the file.
    std::vector<uint8_t> table = countBytes;
    const std::vector<uint8_t> rest = ReadBytes(source_, uint64_t{offset} + 2, count * TiffEntryBytes);
    if (rest.size() < count * TiffEntryBytes) return entries;
    table.insert(table.end(), rest.begin(), rest.end());
    const TiffWalker walker(table, order_);
    const TiffIfd directory = walker.Directory(0).value();
    uint64_t total = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const TiffEntryRef stored = walker.Entry(directory, i);
        TiffEntry entry;
        entry.Tag = stored.Tag;
        entry.Type = stored.Type;
        entry.Count = stored.Count;
        const uint64_t size = uint64_t{entry.Count} * StoredTypeSize(entry.Type);
        if (size == 0) continue;
        if (size <= 4) {
            const std::span<const uint8_t> value = SubBytes(walker.Bytes(), stored.FieldOffset(), size);
            entry.Value.assign(value.begin(), value.end());
        } else if (size <= valueLimit(entry.Tag) && total + size <= MaxValueBytes) {
            entry.Value = ReadBytes(source_, walker.U32(stored.FieldOffset()), static_cast<size_t>(size));
            if (entry.Value.size() < size) continue;
            total += size;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<uint32_t> TiffDirectoryReader::FirstNumber(const TiffEntry& entry) const {
    const auto first = [&](size_t width) {
        return entry.Value.size() < width ? std::nullopt
                                          : std::optional<uint32_t>(ReadUnsigned(entry.Value, 0, width, order_));
    };
    switch (entry.Type) {
        case 1:
        case 7: return first(1);
        case 3: return first(2);
        case 4:
        case IfdType: return first(4);
        default: return std::nullopt;
    }
}

}  // namespace velquo
