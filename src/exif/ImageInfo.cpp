#include "exif/ImageInfo.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "exif/ImgData.h"

namespace velquo {

namespace {

// A TIFF offset t is Data index t + 8: Data starts with the length field and "Exif\0\0".
constexpr size_t TiffStart = 8;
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

// All the bytes as one unsigned number in the given order, keeping its low 32 bits: the last four
// bytes of a big-endian number, the first four of a little-endian one.
uint32_t LowBitsOf(std::span<const uint8_t> bytes, ByteOrder order) {
    const size_t width = std::min<size_t>(bytes.size(), 4);
    const size_t at = order == ByteOrder::BigEndian ? bytes.size() - width : 0;
    return static_cast<uint32_t>(ReadUnsigned(bytes, at, width, order));
}

// The value of a width or height tag by its type. Types without a defined integer reading
// (none, ASCII, UNDEFINED, FLOAT, DOUBLE, unknown) give 0, which never leads to an update.
int32_t TagValue(uint16_t type, std::span<const uint8_t> value, ByteOrder order) {
    switch (type) {
        case 1:
        case 3:
        case 4:
        case 6:
        case 8:
        case 9: return static_cast<int32_t>(LowBitsOf(value, order));
        case 5:
        case 10: {
            const auto part = [&](size_t from) {
                return static_cast<int32_t>(LowBitsOf(ClippedBytes(value, from, 4), order));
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

TImageInfo::TImageInfo(TimgData& parent, int buildCode) : parent_(parent), buildCode_(buildCode) {}

void TImageInfo::ParseExifSection() {
    static constexpr uint8_t ExifHeader[] = {'E', 'x', 'i', 'f', 0};
    if (Bytes.size() < 2 + sizeof ExifHeader ||
        !std::equal(ExifHeader, ExifHeader + sizeof ExifHeader, &Bytes[2]))
        return;
    const std::optional<ByteOrder> order = TiffByteOrder(ClippedBytes(Bytes, TiffStart, 2));
    if (!order) return;
    BigEndian = *order == ByteOrder::BigEndian;
    parent_.BigEndian = BigEndian;
    if (Bytes.size() < TiffStart + 8) return;
    const uint32_t ifd0 = Get32(TiffStart + 4);
    WalkDirectory(ifd0 == 0 ? 8 : ifd0);
}

void TImageInfo::WalkDirectory(uint32_t tiffOffset) {
    // An explicit stack instead of recursion: a crafted block can chain thousands of directories,
    // which must not exhaust a worker thread's stack. The order stays depth first.
    struct Directory {
        TiffIfd Ifd;
        uint32_t Next;
    };
    std::vector<Directory> pending;
    const TiffWalker tiff = Walker();
    const auto enter = [&](uint32_t offset) {
        visitedDirectories_.insert(offset);
        // Walked only when its count and all its entries lie within the TIFF block.
        const std::optional<TiffIfd> directory = tiff.Directory(offset);
        if (directory && directory->Whole()) pending.push_back({*directory, 0});
    };

    enter(tiffOffset);
    while (!pending.empty()) {
        Directory& directory = pending.back();
        if (directory.Next == directory.Ifd.Count) {
            pending.pop_back();
            continue;
        }
        try {
            const uint64_t sub = VisitEntry(tiff.Entry(directory.Ifd, directory.Next++));
            if (sub != NoDirectory && !visitedDirectories_.contains(static_cast<uint32_t>(sub)))
                enter(static_cast<uint32_t>(sub));
        } catch (const ByteRangeError&) {
            pending.pop_back();  // ends this directory's walk only
        }
    }
}

TiffWalker TImageInfo::Walker() const {
    return TiffWalker(ClippedBytes(Bytes, TiffStart, Bytes.size()), Order());
}

uint64_t TImageInfo::VisitEntry(const TiffEntryRef& entry) {
    const uint64_t size = entry.ValueBytes();
    if (size == 0) return NoDirectory;

    const size_t field = TiffStart + entry.FieldOffset();
    const uint64_t start = TiffStart + Walker().ValueOffset(entry);
    // Cut at the end of the section.
    const std::span<const uint8_t> value = ClippedBytes(std::span<const uint8_t>(Bytes), start, size);

    if (IsWidthTag(entry.Tag)) {
        pixelWidth_ = TagValue(entry.Type, value, Order());
        widthField_ = field;
    } else if (IsHeightTag(entry.Tag)) {
        pixelHeight_ = TagValue(entry.Type, value, Order());
        heightField_ = field;
    } else if (IsDirectoryPointer(entry.Tag)) {
        if (!FitsWithin(Bytes.size(), start, 4)) return NoDirectory;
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
    const uint64_t size = uint64_t{Get32(field - 4)} * TiffTypeSize(type);
    if (size > 4) return;  // the field holds an offset, not the value
    if (type == TypeShort || type == TypeSShort) {
        parent_.Put16(Bytes, field, static_cast<uint16_t>(value));
    } else if (type == TypeLong || type == TypeSLong) {
        parent_.Put32(Bytes, field, static_cast<uint32_t>(value));
    }
}

}  // namespace velquo
