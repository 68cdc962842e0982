// The TIFF directory walker over bytes in memory, in both byte orders: a header is taken only as
// "II" or "MM" with room for the first directory's offset; a directory's count, entries and link
// are read only where they lie within the block, at its very end too, and offsets that reach past
// it or wrap around are refused rather than read.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "imaging/io/TiffWalker.h"

namespace velquo {
namespace {

// A block of a header and, at offset 8, one directory of these entries and a link, in order.
struct Entry {
    uint16_t Tag, Type;
    uint32_t Count, Field;
};

std::vector<uint8_t> Block(ByteOrder order, const std::vector<Entry>& entries, uint32_t link) {
    std::vector<uint8_t> block;
    const uint8_t mark = order == ByteOrder::BigEndian ? 'M' : 'I';
    block = {mark, mark};
    AppendUnsigned(block, 2, 42, order);
    AppendUnsigned(block, 4, 8, order);
    AppendUnsigned(block, 2, entries.size(), order);
    for (const Entry& entry : entries) {
        AppendUnsigned(block, 2, entry.Tag, order);
        AppendUnsigned(block, 2, entry.Type, order);
        AppendUnsigned(block, 4, entry.Count, order);
        AppendUnsigned(block, 4, entry.Field, order);
    }
    AppendUnsigned(block, 4, link, order);
    return block;
}

const std::vector<Entry> ThreeEntries = {
    {0x0100, 3, 1, 0x00000400},  // a SHORT in its field
    {0x010F, 2, 12, 60},         // ASCII of 12 bytes at offset 60
    {0x8769, 4, 1, 0x1234},      // a LONG pointer
};

TEST(TiffWalker, TakesOnlyAClassicHeaderMark) {
    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
        std::optional<ByteOrder> Order;
    };
    const Case cases[] = {
        {"II", {'I', 'I', 42, 0, 8, 0, 0, 0}, ByteOrder::LittleEndian},
        {"MM", {'M', 'M', 0, 42, 0, 0, 0, 8}, ByteOrder::BigEndian},
        {"mixed marks", {'I', 'M', 42, 0, 8, 0, 0, 0}, std::nullopt},
        {"lower case", {'i', 'i', 42, 0, 8, 0, 0, 0}, std::nullopt},
        {"one byte short of a header", {'I', 'I', 42, 0, 8, 0, 0}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::optional<TiffWalker> tiff = TiffWalker::FromHeader(c.Bytes);
        ASSERT_EQ(tiff.has_value(), c.Order.has_value());
        if (!tiff) continue;
        EXPECT_EQ(tiff->Order(), *c.Order);
        EXPECT_EQ(tiff->Magic(), 42);
        EXPECT_EQ(tiff->FirstDirectory(), 8u);
    }
}

TEST(TiffWalker, ReadsADirectoryInEitherOrder) {
    for (const ByteOrder order : {ByteOrder::BigEndian, ByteOrder::LittleEndian}) {
        SCOPED_TRACE(order == ByteOrder::BigEndian ? "MM" : "II");
        const std::vector<uint8_t> block = Block(order, ThreeEntries, 0xABCD);
        const TiffWalker tiff = TiffWalker::FromHeader(block).value();
        const TiffIfd ifd0 = tiff.Directory(tiff.FirstDirectory()).value();
        EXPECT_EQ(ifd0.Count, 3);
        EXPECT_TRUE(ifd0.Whole());
        EXPECT_EQ(ifd0.LinkOffset(), 8u + 2 + 36);
        EXPECT_EQ(tiff.NextDirectory(ifd0), 0xABCDu);
        for (uint32_t i = 0; i < 3; ++i) {
            const TiffEntryRef entry = tiff.Entry(ifd0, i);
            EXPECT_EQ(entry.Tag, ThreeEntries[i].Tag);
            EXPECT_EQ(entry.Type, ThreeEntries[i].Type);
            EXPECT_EQ(entry.Count, ThreeEntries[i].Count);
            EXPECT_EQ(entry.Offset, 10u + 12 * i);
            EXPECT_EQ(entry.FieldOffset(), entry.Offset + 8);
        }
        // A value of up to 4 bytes lies in its field; a longer one where the field points.
        EXPECT_EQ(tiff.ValueOffset(tiff.Entry(ifd0, 0)), tiff.Entry(ifd0, 0).FieldOffset());
        EXPECT_EQ(tiff.U32(tiff.Entry(ifd0, 0).FieldOffset()), 0x0400u);
        EXPECT_EQ(tiff.ValueOffset(tiff.Entry(ifd0, 1)), 60u);
        EXPECT_EQ(tiff.ValueOffset(tiff.Entry(ifd0, 2)), tiff.Entry(ifd0, 2).FieldOffset());
        EXPECT_EQ(tiff.Entry(ifd0, 1).ValueBytes(), 12u);
    }
}

TEST(TiffWalker, ReadsNothingOutsideTheBlock) {
    // The block ends where the cases cut it: the walker sees no byte beyond.
    struct Case {
        const char* Name;
        size_t Keep;                        // bytes of the three-entry block kept
        uint64_t Directory;                 // offset asked for
        std::optional<uint16_t> Count;      // the count read, or no directory
        uint32_t WholeEntries;              // entries lying within
        std::optional<uint32_t> Link;       // the link read
    };
    const size_t full = 8 + 2 + 36 + 4;
    const Case cases[] = {
        {"the whole block", full, 8, 3, 3, 0xABCD},
        {"the link one byte short", full - 1, 8, 3, 3, std::nullopt},
        {"the link cut off", full - 4, 8, 3, 3, std::nullopt},
        {"the last entry one byte short", full - 5, 8, 3, 2, std::nullopt},
        {"only the count", 10, 8, 3, 0, std::nullopt},
        {"the count one byte short", 9, 8, std::nullopt, 0, std::nullopt},
        {"a count ending at the end", full, full - 2, 0xABCD & 0xFFFF, 0, std::nullopt},
        {"a count one past the end", full, full - 1, std::nullopt, 0, std::nullopt},
        {"an offset past the end", full, full + 1, std::nullopt, 0, std::nullopt},
        {"an offset of 2^32 - 1", full, 0xFFFFFFFF, std::nullopt, 0, std::nullopt},
        {"an offset that wraps", full, UINT64_MAX - 1, std::nullopt, 0, std::nullopt},
    };
    for (const ByteOrder order : {ByteOrder::BigEndian, ByteOrder::LittleEndian}) {
        const std::vector<uint8_t> whole = Block(order, ThreeEntries, 0xABCD);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (order == ByteOrder::BigEndian ? " MM" : " II"));
            const std::span<const uint8_t> block(whole.data(), c.Keep);
            const TiffWalker tiff(block, order);
            const std::optional<TiffIfd> directory = tiff.Directory(c.Directory);
            ASSERT_EQ(directory.has_value(), c.Count.has_value());
            if (!directory) continue;
            if (c.Directory == full - 2) {
                // The link's last two bytes, read as a count of entries that cannot fit.
                EXPECT_EQ(directory->Count, order == ByteOrder::BigEndian ? 0xABCD : 0x0000);
            } else {
                EXPECT_EQ(directory->Count, *c.Count);
            }
            EXPECT_EQ(directory->WholeEntries, std::min<uint32_t>(c.WholeEntries, directory->Count));
            EXPECT_EQ(directory->Whole(), directory->WholeEntries == directory->Count);
            EXPECT_EQ(tiff.NextDirectory(*directory), c.Link);
            for (uint32_t i = directory->WholeEntries; i < directory->Count && i < 4; ++i)
                EXPECT_THROW(tiff.Entry(*directory, i), ByteRangeError);
        }
    }
}

TEST(TiffWalker, RefusesAValueOffsetWhoseFieldLiesOutside) {
    const std::vector<uint8_t> whole = Block(ByteOrder::LittleEndian, ThreeEntries, 0);
    const TiffWalker tiff(whole, ByteOrder::LittleEndian);
    TiffEntryRef outside = tiff.Entry(tiff.Directory(8).value(), 1);
    outside.Offset = whole.size() - 10;  // its field would end two bytes past the block
    EXPECT_THROW(tiff.ValueOffset(outside), ByteRangeError);
    outside.Offset = whole.size() - 12;  // its field ends at the block's end
    EXPECT_NO_THROW(tiff.ValueOffset(outside));
}

TEST(TiffWalker, SizesTheTypesExifDefines) {
    const uint32_t sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 0, 0};
    for (uint16_t type = 0; type < std::size(sizes); ++type) EXPECT_EQ(TiffTypeSize(type), sizes[type]) << type;
    EXPECT_EQ(TiffTypeSize(0xFFFF), 0u);
    const TiffEntryRef huge{0x0100, 12, 0xFFFFFFFF, 0};
    EXPECT_EQ(huge.ValueBytes(), uint64_t{0xFFFFFFFF} * 8);  // no 32-bit overflow
}

}  // namespace
}  // namespace velquo
