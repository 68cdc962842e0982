// The checked byte-order reads and writes: every number in range is read in both orders, one that
// ends exactly at the end of its bytes too, and every access that would reach one byte past the
// end, start past it or overflow its offset fails without touching a byte.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "imaging/io/ByteOrder.h"

namespace velquo {
namespace {

constexpr std::array<uint8_t, 8> Bytes = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
constexpr uint64_t Huge = std::numeric_limits<uint64_t>::max();

struct ReadCase {
    const char* Name;
    uint64_t At;
    size_t Width;
    bool Fits;
    uint64_t Big;
    uint64_t Little;
};

const ReadCase ReadCases[] = {
    {"one byte at the start", 0, 1, true, 0x01, 0x01},
    {"two bytes inside", 1, 2, true, 0x2345, 0x4523},
    {"four bytes inside", 2, 4, true, 0x456789AB, 0xAB896745},
    {"two bytes ending at the end", 6, 2, true, 0xCDEF, 0xEFCD},
    {"four bytes ending at the end", 4, 4, true, 0x89ABCDEF, 0xEFCDAB89},
    {"all eight bytes", 0, 8, true, 0x0123456789ABCDEF, 0xEFCDAB8967452301},
    {"nothing at the end", 8, 0, true, 0, 0},
    {"two bytes one past the end", 7, 2, false, 0, 0},
    {"four bytes one past the end", 5, 4, false, 0, 0},
    {"one byte at the end", 8, 1, false, 0, 0},
    {"starting past the end", 9, 0, false, 0, 0},
    {"an offset that wraps to the start", Huge, 2, false, 0, 0},
    {"an offset that wraps inside", Huge - 1, 4, false, 0, 0},
    {"an offset of 2^32", uint64_t{1} << 32, 2, false, 0, 0},
    {"more than eight bytes", 0, 9, false, 0, 0},
};

TEST(ByteOrder, ReadsWithinItsBytesInBothOrdersAndNothingElse) {
    for (const ReadCase& c : ReadCases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(FitsWithin(Bytes.size(), c.At, c.Width), c.Fits && c.Width <= 8);
        if (c.Fits) {
            EXPECT_EQ(ReadUnsigned(Bytes, c.At, c.Width, ByteOrder::BigEndian), c.Big);
            EXPECT_EQ(ReadUnsigned(Bytes, c.At, c.Width, ByteOrder::LittleEndian), c.Little);
        } else {
            EXPECT_THROW(ReadUnsigned(Bytes, c.At, c.Width, ByteOrder::BigEndian), ByteRangeError);
            EXPECT_THROW(ReadUnsigned(Bytes, c.At, c.Width, ByteOrder::LittleEndian), ByteRangeError);
        }
        if (c.Width == 2 && c.Fits) {
            EXPECT_EQ(ReadBig16(Bytes, c.At), c.Big);
            EXPECT_EQ(ReadLittle16(Bytes, c.At), c.Little);
        }
        if (c.Width == 4 && c.Fits) {
            EXPECT_EQ(ReadBig32(Bytes, c.At), c.Big);
            EXPECT_EQ(ReadLittle32(Bytes, c.At), c.Little);
        }
        if (c.Width == 2 && !c.Fits) {
            EXPECT_THROW(ReadBig16(Bytes, c.At), ByteRangeError);
            EXPECT_THROW(ReadLittle16(Bytes, c.At), ByteRangeError);
        }
        if (c.Width == 4 && !c.Fits) {
            EXPECT_THROW(ReadBig32(Bytes, c.At), ByteRangeError);
            EXPECT_THROW(ReadLittle32(Bytes, c.At), ByteRangeError);
        }
    }
}

TEST(ByteOrder, WritesWhatItReadsAndNothingOutsideItsBytes) {
    for (const ReadCase& c : ReadCases) {
        SCOPED_TRACE(c.Name);
        for (const ByteOrder order : {ByteOrder::BigEndian, ByteOrder::LittleEndian}) {
            // A buffer inside a larger one: a write past its end would show in the guard bytes.
            std::vector<uint8_t> guarded(Bytes.size() + 4, 0x5A);
            const std::span<uint8_t> buffer(guarded.data(), Bytes.size());
            const uint64_t value = order == ByteOrder::BigEndian ? c.Big : c.Little;
            if (c.Fits) {
                WriteUnsigned(buffer, c.At, c.Width, value, order);
                EXPECT_EQ(ReadUnsigned(buffer, c.At, c.Width, order), value);
                for (size_t i = 0; i < c.Width; ++i) EXPECT_EQ(buffer[c.At + i], Bytes[c.At + i]);
            } else {
                EXPECT_THROW(WriteUnsigned(buffer, c.At, c.Width, value, order), ByteRangeError);
                for (const uint8_t byte : guarded) EXPECT_EQ(byte, 0x5A);
            }
        }
    }
}

TEST(ByteOrder, AppendsTheLowBytesInEitherOrder) {
    std::vector<uint8_t> bytes = {0xAA};
    AppendUnsigned(bytes, 4, 0x1122334455, ByteOrder::BigEndian);
    AppendUnsigned(bytes, 2, 0x6677, ByteOrder::LittleEndian);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0xAA, 0x22, 0x33, 0x44, 0x55, 0x77, 0x66}));
}

TEST(ByteOrder, TakesPartsExactlyOrCutAtTheEnd) {
    struct Case {
        const char* Name;
        uint64_t At, Length;
        bool Exact;
        size_t Clipped;  // the size of the cut part
    };
    const Case cases[] = {
        {"inside", 2, 3, true, 3},           {"up to the end", 5, 3, true, 3},
        {"one past the end", 6, 3, false, 2}, {"from the end", 8, 0, true, 0},
        {"past the end", 9, 1, false, 0},     {"an overflowing length", 1, Huge, false, 7},
        {"an overflowing offset", Huge, 2, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::span<const uint8_t> clipped = ClippedBytes(Bytes, c.At, c.Length);
        EXPECT_EQ(clipped.size(), c.Clipped);
        if (!clipped.empty()) {
            EXPECT_EQ(clipped.data(), Bytes.data() + c.At);
        }
        if (c.Exact) {
            EXPECT_EQ(SubBytes(Bytes, c.At, c.Length).size(), c.Length);
        } else {
            EXPECT_THROW(SubBytes(Bytes, c.At, c.Length), ByteRangeError);
        }
    }
}

}  // namespace
}  // namespace velquo
