#include "exif/ImageInfo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "exif/ImgData.h"

namespace velquo {

namespace {

// A TIFF offset t is Data index t + 8: Data starts with the length field and "Exif\0\0".
constexpr size_t TiffStart = 8;
constexpr size_t EntrySize = 12;
constexpr uint64_t NoDirectory = UINT64_MAX;

constexpr uint16_t TypeShort = 3, TypeLong = 4, TypeSShort = 8, TypeSLong = 9;

bool IsWidthTag(uint16_t tag) {
    return tag == 0x0100 || tag == 0xA002;
}
bool IsHeightTag(uint16_t tag) {
    return tag == 0x0101 || tag == 0xA003;
}
bool IsDirectoryPointer(uint16_t tag) {
    return tag == 0x8769 || tag == 0xA005 || tag == 0x014A || tag == 0x8825;
}

// All the bytes as one unsigned number in the given order, keeping its low 32 bits.
uint32_t LowBitsOf(std::span<const uint8_t> bytes, bool bigEndian) {
    uint64_t value = 0;
    if (bigEndian) {
        for (uint8_t b : bytes) value = (value << 8) | b;
    } else {
        for (size_t i = 0; i < std::min<size_t>(bytes.size(), 8); ++i) value |= uint64_t{bytes[i]} << (8 * i);
    }
    return static_cast<uint32_t>(value);
}

// The value of a width or height tag by its type. Types without a defined integer reading
// (none, ASCII, UNDEFINED, FLOAT, DOUBLE, unknown) give 0, which never leads to an update.
int32_t TagValue(uint16_t type, std::span<const uint8_t> value, bool bigEndian) {
    switch (type) {
        case 1:
        case 3:
        case 4:
        case 6:
        case 8:
        case 9: return static_cast<int32_t>(LowBitsOf(value, bigEndian));
        case 5:
        case 10: {
            const auto part = [&](size_t from) {
                if (from >= value.size()) return int32_t{0};
                return static_cast<int32_t>(
                    LowBitsOf(value.subspan(from, std::min<size_t>(4, value.size() - from)), bigEndian));
            };
            const long double divisor = part(4);
            if (divisor == 0) return 0;
            // The quotient can reach 2^31 (-2^31 / -1); like the rest, only its low 32 bits count.
            const long double rounded = std::nearbyint(static_cast<long double>(part(0)) / divisor);
            return static_cast<int32_t>(static_cast<int64_t>(rounded));
        }
        default: return 0;
    }
}

}  // namespace

uint32_t TypeSize(uint16_t type) {
    // Bytes per value of each TIFF type code; codes above 12 count as 0, so their entries are skipped.
    static constexpr std::array<uint32_t, 13> TypeSizes = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
    return type < TypeSizes.size() ? TypeSizes[type] : 0;
}

TImageInfo::TImageInfo(TimgData& parent, int buildCode) : parent_(parent), buildCode_(buildCode) {}

void TImageInfo::ParseExifSection() {
    static constexpr uint8_t ExifHeader[] = {'E', 'x', 'i', 'f', 0};
    if (Bytes.size() < 2 + sizeof ExifHeader ||
        !std::equal(ExifHeader, ExifHeader + sizeof ExifHeader, &Bytes[2]))
        return;
    if (Bytes.size() < TiffStart + 2) return;
    const uint8_t first = Bytes[TiffStart], second = Bytes[TiffStart + 1];
    if (first == 'I' && second == 'I') {
        BigEndian = false;
    } else if (first == 'M' && second == 'M') {
        BigEndian = true;
    } else {
        return;
    }
    parent_.BigEndian = BigEndian;
    if (Bytes.size() < TiffStart + 8) return;
    const uint32_t ifd0 = Get32(TiffStart + 4);
    WalkDirectory(ifd0 == 0 ? 8 : ifd0);
}

void TImageInfo::WalkDirectory(uint32_t tiffOffset) {
    // An explicit stack instead of recursion: a crafted block can chain thousands of directories,
    // which must not exhaust a worker thread's stack. The order stays depth first.
    struct Directory {
        uint32_t Offset;
        uint32_t Count;
        uint32_t Next;
    };
    std::vector<Directory> pending;
    const int64_t tiffLength = static_cast<int64_t>(Bytes.size()) - static_cast<int64_t>(TiffStart);
    const auto enter = [&](uint32_t offset) {
        visitedDirectories_.insert(offset);
        if (int64_t{offset} + 2 > tiffLength) return;
        const uint16_t count = Get16(TiffStart + offset);
        if (int64_t{offset} + 2 + int64_t{EntrySize} * count > tiffLength) return;
        pending.push_back({offset, count, 0});
    };

    enter(tiffOffset);
    while (!pending.empty()) {
        Directory& directory = pending.back();
        if (directory.Next == directory.Count) {
            pending.pop_back();
            continue;
        }
        const uint32_t entry = directory.Offset + 2 + static_cast<uint32_t>(EntrySize) * directory.Next++;
        try {
            const uint64_t sub = VisitEntry(entry);
            if (sub != NoDirectory && !visitedDirectories_.contains(static_cast<uint32_t>(sub)))
                enter(static_cast<uint32_t>(sub));
        } catch (const ExifRangeError&) {
            pending.pop_back();  // ends this directory's walk only
        }
    }
}

uint64_t TImageInfo::VisitEntry(uint32_t entry) {
    const size_t at = TiffStart + entry;
    const uint16_t tag = Get16(at);
    const uint16_t type = Get16(at + 2);
    const uint64_t size = uint64_t{Get32(at + 4)} * TypeSize(type);
    if (size == 0) return NoDirectory;

    const size_t field = at + 8;
    const uint64_t start = size <= 4 ? field : TiffStart + uint64_t{Get32(field)};
    // Cut at the end of the section.
    const std::span<const uint8_t> value =
        start >= Bytes.size()
            ? std::span<const uint8_t>()
            : std::span<const uint8_t>(Bytes).subspan(
                  start, static_cast<size_t>(std::min<uint64_t>(size, Bytes.size() - start)));

    if (IsWidthTag(tag)) {
        pixelWidth_ = TagValue(type, value, BigEndian);
        widthField_ = field;
    } else if (IsHeightTag(tag)) {
        pixelHeight_ = TagValue(type, value, BigEndian);
        heightField_ = field;
    } else if (IsDirectoryPointer(tag)) {
        if (start + 4 > Bytes.size()) return NoDirectory;
        return Get32(static_cast<size_t>(start));
    }
    return NoDirectory;
}

void TImageInfo::SetPixelDimensions(int32_t newHeight, int32_t newWidth) {
    if (pixelWidth_ <= 0 || pixelHeight_ <= 0) return;
    if (newWidth == pixelWidth_ && newHeight == pixelHeight_) return;
    WriteDimension(heightField_, newHeight);
    WriteDimension(widthField_, newWidth);
}

void TImageInfo::WriteDimension(size_t field, int32_t value) {
    // The entry holding the field: type code 6 bytes before it, count 4 bytes before it.
    const uint16_t type = Get16(field - 6);
    const uint64_t size = uint64_t{Get32(field - 4)} * TypeSize(type);
    if (size > 4) return;  // the field holds an offset, not the value
    if (type == TypeShort || type == TypeSShort) {
        parent_.Put16(Bytes, field, static_cast<uint16_t>(value));
    } else if (type == TypeLong || type == TypeSLong) {
        parent_.Put32(Bytes, field, static_cast<uint32_t>(value));
    }
}

}  // namespace velquo
