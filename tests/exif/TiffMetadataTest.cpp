// A TIFF's own tags as the EXIF and IPTC a JPEG carries: files written byte by byte here, in both
// byte orders, read back through the same directory reader.

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "exif/TiffDirectory.h"
#include "exif/TiffMetadata.h"

namespace velquo {
namespace {

using Bytes = std::vector<uint8_t>;

// A classic TIFF of one directory with the given entries, and an Exif directory when exif is not
// empty; values longer than 4 bytes after their directory.
class TiffWriter {
public:
    explicit TiffWriter(bool bigEndian) : bigEndian_(bigEndian) {}

    Bytes Number(uint32_t value, int count) const {
        Bytes bytes(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            bytes[static_cast<size_t>(i)] =
                static_cast<uint8_t>(value >> (8 * (bigEndian_ ? count - 1 - i : i)));
        return bytes;
    }
    TiffEntry Short(uint16_t tag, uint16_t value) const { return {tag, 3, 1, Number(value, 2)}; }
    TiffEntry Long(uint16_t tag, uint32_t value) const { return {tag, 4, 1, Number(value, 4)}; }
    static TiffEntry Ascii(uint16_t tag, const std::string& text) {
        return {tag, 2, static_cast<uint32_t>(text.size() + 1),
                Bytes(text.c_str(), text.c_str() + text.size() + 1)};
    }

    Bytes Write(std::vector<TiffEntry> ifd0, const std::vector<TiffEntry>& exif) const {
        Bytes file = bigEndian_ ? Bytes{'M', 'M', 0, 42} : Bytes{'I', 'I', 42, 0};
        Append(file, Number(8, 4));
        if (!exif.empty()) ifd0.push_back(Long(0x8769, 0));  // placed below
        const size_t exifAt = 8 + SizeOf(ifd0);
        if (!exif.empty()) ifd0.back().Value = Number(static_cast<uint32_t>(exifAt), 4);
        Place(file, ifd0);
        if (!exif.empty()) Place(file, exif);
        return file;
    }

private:
    static void Append(Bytes& to, const Bytes& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }
    static size_t SizeOf(const std::vector<TiffEntry>& entries) {
        size_t size = 2 + 12 * entries.size() + 4;
        for (const TiffEntry& e : entries)
            if (e.Value.size() > 4) size += e.Value.size() + e.Value.size() % 2;
        return size;
    }
    void Place(Bytes& file, const std::vector<TiffEntry>& entries) const {
        size_t values = file.size() + 2 + 12 * entries.size() + 4;
        Bytes tail;
        Append(file, Number(static_cast<uint32_t>(entries.size()), 2));
        for (const TiffEntry& e : entries) {
            Append(file, Number(e.Tag, 2));
            Append(file, Number(e.Type, 2));
            Append(file, Number(e.Count, 4));
            if (e.Value.size() <= 4) {
                Bytes field = e.Value;
                field.resize(4, 0);
                Append(file, field);
            } else {
                Append(file, Number(static_cast<uint32_t>(values), 4));
                Append(tail, e.Value);
                if (e.Value.size() % 2) tail.push_back(0);
                values += e.Value.size() + e.Value.size() % 2;
            }
        }
        Append(file, Number(0, 4));
        Append(file, tail);
    }

    bool bigEndian_;
};

std::map<uint16_t, TiffEntry> ByTag(const std::vector<TiffEntry>& entries) {
    std::map<uint16_t, TiffEntry> byTag;
    for (const TiffEntry& e : entries) byTag[e.Tag] = e;
    return byTag;
}

// Make and Model, an orientation that swaps the sides, an Exif directory of two tags and an IPTC
// record: the EXIF holds them as stored, the orientation 1, the pixel size as shown, what a JPEG's
// EXIF requires besides; the record comes as Photoshop resource 0x0404. In both byte orders.
TEST(ReadTiffMetadata, CarriesTheDescriptiveTagsAndTheExifDirectory) {
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "MM" : "II");
        const TiffWriter w(bigEndian);
        const Bytes exposure = [&] {
            Bytes b = w.Number(1, 4);
            const Bytes d = w.Number(125, 4);
            b.insert(b.end(), d.begin(), d.end());
            return b;
        }();
        const Bytes record = {0x1C, 0x02, 0x19, 0x00, 0x03, 'o', 'n', 'e'};  // IPTC keyword "one"
        const Bytes file =
            w.Write({w.Long(0x0100, 10),
                     w.Long(0x0101, 20),
                     TiffWriter::Ascii(0x010F, "Cam"),
                     TiffWriter::Ascii(0x0110, "Model 7"),
                     w.Short(0x0112, 8),
                     w.Short(0x0103, 8),
                     {0x83BB, 7, static_cast<uint32_t>(record.size()), record}},
                    {TiffWriter::Ascii(0x9003, "2024:01:02 03:04:05"), {0x829A, 5, 1, exposure}});
        const TiffMetadata metadata = ReadTiffMetadata(MemoryByteSource(file));
        ASSERT_FALSE(metadata.Exif.empty());
        const MemoryByteSource block(metadata.Exif);
        const TiffDirectoryReader exif(block);
        ASSERT_TRUE(exif.Valid());
        EXPECT_EQ(exif.BigEndian(), bigEndian);
        const auto all = [](uint16_t) { return uint32_t{0xFFFF}; };
        const auto ifd0 = ByTag(exif.Read(exif.FirstDirectory(), all));
        EXPECT_EQ(ifd0.at(0x010F).Value, Bytes({'C', 'a', 'm', 0}));
        EXPECT_EQ(ifd0.at(0x0110).Value.size(), 8u);
        EXPECT_EQ(exif.FirstNumber(ifd0.at(0x0112)), 1u);
        EXPECT_EQ(exif.FirstNumber(ifd0.at(0x0213)), 1u);                             // YCbCrPositioning
        EXPECT_EQ(exif.FirstNumber(ifd0.at(0x0128)), 2u);                             // inches
        EXPECT_EQ(ifd0.count(0x0100) + ifd0.count(0x0103) + ifd0.count(0x83BB), 0u);  // the pixels' own
        const auto sub = ByTag(exif.Read(*exif.FirstNumber(ifd0.at(0x8769)), all));
        EXPECT_EQ(sub.at(0x9003).Value.size(), 20u);
        EXPECT_EQ(sub.at(0x829A).Value, exposure);
        EXPECT_EQ(exif.FirstNumber(sub.at(0xA002)), 20u);  // turned: 20 wide as shown
        EXPECT_EQ(exif.FirstNumber(sub.at(0xA003)), 10u);
        EXPECT_EQ(sub.at(0x9000).Value, Bytes({'0', '2', '3', '2'}));
        EXPECT_EQ(exif.FirstNumber(sub.at(0xA001)), 1u);  // sRGB: no profile of its own
        const Bytes resource = {'8', 'B', 'I', 'M', 0x04, 0x04, 0, 0, 0, 0, 0, 8};
        ASSERT_GE(metadata.PhotoshopResources.size(), resource.size() + record.size());
        EXPECT_TRUE(std::equal(resource.begin(), resource.end(), metadata.PhotoshopResources.begin()));
        EXPECT_TRUE(std::equal(record.begin(), record.end(), metadata.PhotoshopResources.begin() + 12));
    }
}

// Only the pixels' structure: nothing to carry. A BigTIFF is not read. A file cut anywhere gives
// what it can without failing.
TEST(ReadTiffMetadata, AStructureAloneOrADamagedFileGivesNoExif) {
    const TiffWriter w(false);
    EXPECT_TRUE(ReadTiffMetadata(MemoryByteSource(w.Write({w.Long(0x0100, 10), w.Short(0x0112, 6)}, {})))
                    .Exif.empty());
    Bytes big = w.Write({TiffWriter::Ascii(0x010F, "Cam")}, {});
    EXPECT_FALSE(ReadTiffMetadata(MemoryByteSource(big)).Exif.empty());
    big[2] = 43;  // BigTIFF's version
    EXPECT_TRUE(ReadTiffMetadata(MemoryByteSource(big)).Exif.empty());
    const Bytes whole =
        w.Write({TiffWriter::Ascii(0x010F, "A camera"), TiffWriter::Ascii(0x8298, "(c) someone")},
                {TiffWriter::Ascii(0x9003, "2024:01:02 03:04:05")});
    for (size_t size = 0; size <= whole.size(); ++size)
        (void)ReadTiffMetadata(MemoryByteSource(std::span(whole).first(size)));
}

}  // namespace
}  // namespace velquo
