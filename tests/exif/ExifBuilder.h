#pragma once
// Hand-built metadata for the exif tests: TIFF blocks in either byte order, EXIF sections around
// them and small JPEG files made of chosen sections.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace velquo::test {

constexpr uint16_t TagImageWidth = 0x0100, TagImageLength = 0x0101, TagExifImageWidth = 0xA002,
                   TagExifImageLength = 0xA003, TagExifOffset = 0x8769, TagInteropOffset = 0xA005,
                   TagSubIfds = 0x014A, TagGpsInfo = 0x8825, TagMake = 0x010F;
constexpr uint16_t TypeByte = 1, TypeAscii = 2, TypeShort = 3, TypeLong = 4, TypeRational = 5, TypeSByte = 6,
                   TypeUndefined = 7, TypeSShort = 8, TypeSLong = 9, TypeSRational = 10, TypeFloat = 11,
                   TypeDouble = 12;

// Padding written into the unused bytes of a 16-bit value field, so tests can see it kept.
constexpr uint8_t FieldPadding = 0xEE;

struct TiffEntry {
    uint16_t Tag;
    uint16_t Type;
    uint32_t Count;
    uint32_t Value;  // a SHORT/SSHORT with count 1 or 2 goes into the field's first two bytes
};

// A TIFF block built at fixed offsets: the header, then directories and raw bytes placed by the
// caller. Offsets are TIFF offsets (from the byte-order mark).
class TiffBlock {
public:
    TiffBlock(bool bigEndian, uint32_t ifd0Offset) : bigEndian_(bigEndian) {
        Put(0, {static_cast<uint8_t>(bigEndian ? 'M' : 'I'), static_cast<uint8_t>(bigEndian ? 'M' : 'I')});
        Put16(2, 42);
        Put32(4, ifd0Offset);
    }

    // A directory at offset: its count, its entries and a zero link to the next directory.
    // Returns the TIFF offset of each entry's 4-byte value field.
    std::vector<uint32_t> Directory(uint32_t offset, const std::vector<TiffEntry>& entries,
                                    uint32_t next = 0) {
        Put16(offset, static_cast<uint16_t>(entries.size()));
        std::vector<uint32_t> fields;
        uint32_t at = offset + 2;
        for (const TiffEntry& entry : entries) {
            Put16(at, entry.Tag);
            Put16(at + 2, entry.Type);
            Put32(at + 4, entry.Count);
            const bool shortInField =
                (entry.Type == TypeShort || entry.Type == TypeSShort) && entry.Count >= 1 && entry.Count <= 2;
            if (shortInField) {
                Put16(at + 8, static_cast<uint16_t>(entry.Value));
                Put(at + 10, {FieldPadding, FieldPadding});
            } else {
                Put32(at + 8, entry.Value);
            }
            fields.push_back(at + 8);
            at += 12;
        }
        Put32(at, next);
        return fields;
    }

    void Put(uint32_t offset, std::initializer_list<uint8_t> bytes) {
        Put(offset, std::vector<uint8_t>(bytes));
    }
    void Put(uint32_t offset, const std::vector<uint8_t>& bytes) {
        if (bytes_.size() < offset + bytes.size()) bytes_.resize(offset + bytes.size());
        std::copy(bytes.begin(), bytes.end(), bytes_.begin() + offset);
    }
    void Put16(uint32_t offset, uint16_t value) {
        Put(offset, bigEndian_ ? std::vector<uint8_t>{uint8_t(value >> 8), uint8_t(value)}
                               : std::vector<uint8_t>{uint8_t(value), uint8_t(value >> 8)});
    }
    void Put32(uint32_t offset, uint32_t value) {
        std::vector<uint8_t> bytes{uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8),
                                   uint8_t(value)};
        if (!bigEndian_) std::reverse(bytes.begin(), bytes.end());
        Put(offset, bytes);
    }
    // Grows the block with zero bytes to at least size.
    void PadTo(uint32_t size) {
        if (bytes_.size() < size) bytes_.resize(size);
    }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    bool bigEndian_;
    std::vector<uint8_t> bytes_;
};

// Data index (from the section's length field) of a TIFF offset in an EXIF section.
constexpr size_t DataIndex(uint32_t tiffOffset) {
    return size_t{tiffOffset} + 8;
}

// An APP1 payload: "Exif\0\0" (or another header) and the TIFF block.
inline std::vector<uint8_t> ExifPayload(const std::vector<uint8_t>& tiff,
                                        std::string header = std::string("Exif\0\0", 6)) {
    std::vector<uint8_t> payload(header.begin(), header.end());
    payload.insert(payload.end(), tiff.begin(), tiff.end());
    return payload;
}

struct JpegSection {
    uint8_t Marker;
    std::vector<uint8_t> Payload;
};

inline JpegSection TextSection(uint8_t marker, const std::string& text) {
    return {marker, std::vector<uint8_t>(text.begin(), text.end())};
}

// A section as stored after its marker code: length field and payload.
inline std::vector<uint8_t> SectionData(const std::vector<uint8_t>& payload) {
    const size_t length = payload.size() + 2;
    std::vector<uint8_t> data{uint8_t(length >> 8), uint8_t(length)};
    data.insert(data.end(), payload.begin(), payload.end());
    return data;
}

// SOI, the sections, then a small SOS header, some entropy-coded bytes and EOI.
inline std::vector<uint8_t> JpegWithSections(const std::vector<JpegSection>& sections) {
    std::vector<uint8_t> file{0xFF, 0xD8};
    for (const JpegSection& section : sections) {
        file.push_back(0xFF);
        file.push_back(section.Marker);
        const std::vector<uint8_t> data = SectionData(section.Payload);
        file.insert(file.end(), data.begin(), data.end());
    }
    const std::vector<uint8_t> tail{0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F,
                                    0x00, 0x12, 0x34, 0xFF, 0x00, 0x56, 0xFF, 0xD9};
    file.insert(file.end(), tail.begin(), tail.end());
    return file;
}

// An encoded JPEG (SOI first) with an EXIF section after its SOI as a camera writes one: IFD0 with
// the resolution, orientation and positioning, the Exif directory with the pixel size width ×
// height (ExifImageWidth and ExifImageLength).
inline std::vector<uint8_t> WithExifOrientation(const std::vector<uint8_t>& jpeg, uint16_t orientation,
                                                uint32_t width, uint32_t height) {
    constexpr uint32_t Ifd0 = 8, ExifIfd = 90, Resolution = 140;  // after 2 + 6 × 12 + 4 and 2 + 3 × 12 + 4
    TiffBlock tiff(false, Ifd0);
    tiff.Directory(Ifd0, {{0x0112, TypeShort, 1, orientation},
                          {0x011A, TypeRational, 1, Resolution},
                          {0x011B, TypeRational, 1, Resolution},
                          {0x0128, TypeShort, 1, 2},
                          {0x0213, TypeShort, 1, 1},
                          {TagExifOffset, TypeLong, 1, ExifIfd}});
    tiff.Directory(ExifIfd, {{0x9000, TypeUndefined, 4, 0x30333230},  // ExifVersion "0230"
                             {TagExifImageWidth, TypeLong, 1, width},
                             {TagExifImageLength, TypeLong, 1, height}});
    tiff.Put32(Resolution, 72);
    tiff.Put32(Resolution + 4, 1);
    const std::vector<uint8_t> app1 = SectionData(ExifPayload(tiff.Bytes()));
    std::vector<uint8_t> file = {0xFF, 0xD8, 0xFF, 0xE1};
    file.insert(file.end(), app1.begin(), app1.end());
    file.insert(file.end(), jpeg.begin() + 2, jpeg.end());
    return file;
}

}  // namespace velquo::test
