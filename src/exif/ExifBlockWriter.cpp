#include "exif/ExifBlockWriter.h"

#include <algorithm>

#include "imaging/io/ByteOrder.h"

namespace velquo {

namespace {

constexpr uint16_t ExifPointer = 0x8769, GpsPointer = 0x8825, InteropPointer = 0xA005;
constexpr uint16_t TypeShort = 3, TypeLong = 4, TypeRational = 5, TypeUndefined = 7;

ByteOrder OrderOf(bool bigEndian) {
    return bigEndian ? ByteOrder::BigEndian : ByteOrder::LittleEndian;
}

void Put(std::vector<uint8_t>& out, size_t at, uint32_t value, size_t count, bool bigEndian) {
    WriteUnsigned(out, at, count, value, OrderOf(bigEndian));
}

std::vector<uint8_t> Bytes(uint32_t value, size_t count, bool bigEndian) {
    std::vector<uint8_t> bytes;
    AppendUnsigned(bytes, count, value, OrderOf(bigEndian));
    return bytes;
}

// The bytes a directory takes with its values.
size_t SizeOf(const std::vector<TiffEntry>& entries) {
    size_t size = 2 + 12 * entries.size() + 4;
    for (const TiffEntry& entry : entries)
        if (entry.Value.size() > 4) size += entry.Value.size() + entry.Value.size() % 2;
    return size;
}

// Writes the directory at `at` of out (already large enough), its values after it.
void Place(std::vector<uint8_t>& out, size_t at, std::vector<TiffEntry> entries, bool bigEndian) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TiffEntry& a, const TiffEntry& b) { return a.Tag < b.Tag; });
    Put(out, at, static_cast<uint32_t>(entries.size()), 2, bigEndian);
    size_t values = at + 2 + 12 * entries.size() + 4;
    for (size_t i = 0; i < entries.size(); ++i) {
        const TiffEntry& entry = entries[i];
        const size_t field = at + 2 + 12 * i;
        Put(out, field, entry.Tag, 2, bigEndian);
        Put(out, field + 2, entry.Type, 2, bigEndian);
        Put(out, field + 4, entry.Count, 4, bigEndian);
        if (entry.Value.size() <= 4) {
            std::copy(entry.Value.begin(), entry.Value.end(),
                      out.begin() + static_cast<std::ptrdiff_t>(field + 8));
        } else {
            Put(out, field + 8, static_cast<uint32_t>(values), 4, bigEndian);
            std::copy(entry.Value.begin(), entry.Value.end(),
                      out.begin() + static_cast<std::ptrdiff_t>(values));
            values += entry.Value.size() + entry.Value.size() % 2;
        }
    }
    // The offset of a next directory stays 0: there is none.
}

}  // namespace

TiffEntry ShortEntry(uint16_t tag, uint16_t value, bool bigEndian) {
    return {tag, TypeShort, 1, Bytes(value, 2, bigEndian)};
}

TiffEntry LongEntry(uint16_t tag, uint32_t value, bool bigEndian) {
    return {tag, TypeLong, 1, Bytes(value, 4, bigEndian)};
}

TiffEntry RationalEntry(uint16_t tag, uint32_t numerator, uint32_t denominator, bool bigEndian) {
    std::vector<uint8_t> value = Bytes(numerator, 4, bigEndian);
    const std::vector<uint8_t> below = Bytes(denominator, 4, bigEndian);
    value.insert(value.end(), below.begin(), below.end());
    return {tag, TypeRational, 1, value};
}

TiffEntry UndefinedEntry(uint16_t tag, const uint8_t (&bytes)[4]) {
    return {tag, TypeUndefined, 4, std::vector<uint8_t>(bytes, bytes + 4)};
}

std::vector<uint8_t> WriteExifBlock(const ExifDirectories& directories, bool bigEndian) {
    std::vector<TiffEntry> ifd0 = directories.Ifd0, exif = directories.Exif;
    // The pointers first with a placeholder, so that every directory's size is known.
    if (!directories.Interop.empty()) exif.push_back(LongEntry(InteropPointer, 0, bigEndian));
    if (!exif.empty()) ifd0.push_back(LongEntry(ExifPointer, 0, bigEndian));
    if (!directories.Gps.empty()) ifd0.push_back(LongEntry(GpsPointer, 0, bigEndian));

    const size_t ifd0At = 8;
    const size_t exifAt = ifd0At + SizeOf(ifd0);
    const size_t interopAt = exifAt + (exif.empty() ? 0 : SizeOf(exif));
    const size_t gpsAt = interopAt + (directories.Interop.empty() ? 0 : SizeOf(directories.Interop));
    const size_t end = gpsAt + (directories.Gps.empty() ? 0 : SizeOf(directories.Gps));
    const auto point = [&](std::vector<TiffEntry>& entries, uint16_t tag, size_t at) {
        for (TiffEntry& entry : entries)
            if (entry.Tag == tag) entry.Value = Bytes(static_cast<uint32_t>(at), 4, bigEndian);
    };
    point(exif, InteropPointer, interopAt);
    point(ifd0, ExifPointer, exifAt);
    point(ifd0, GpsPointer, gpsAt);

    std::vector<uint8_t> block(end, 0);
    block[0] = block[1] = bigEndian ? 'M' : 'I';
    Put(block, 2, 42, 2, bigEndian);
    Put(block, 4, static_cast<uint32_t>(ifd0At), 4, bigEndian);
    Place(block, ifd0At, ifd0, bigEndian);
    if (!exif.empty()) Place(block, exifAt, exif, bigEndian);
    if (!directories.Interop.empty()) Place(block, interopAt, directories.Interop, bigEndian);
    if (!directories.Gps.empty()) Place(block, gpsAt, directories.Gps, bigEndian);
    return block;
}

}  // namespace velquo
