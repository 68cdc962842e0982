// The buffered reader gives exactly the source's bytes whatever mix of reads and skips walks it:
// small reads within the buffer, reads across its end, skips within it, past it and past the end.

#include <gtest/gtest.h>

#include <random>

#include "imaging/io/BufferedByteReader.h"
#include "imaging/io/ByteSource.h"

namespace velquo {
namespace {

TEST(BufferedByteReader, GivesTheSourcesBytesWhateverTheWalk) {
    std::vector<uint8_t> bytes(3 * BufferedByteReader::BufferBytes + 1234);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 131 + i / 977);
    const MemoryByteSource source(bytes);
    std::mt19937 random(7);
    for (const uint64_t start :
         {uint64_t{0}, uint64_t{100}, uint64_t{70000}, bytes.size() - 3, bytes.size() + 5}) {
        SCOPED_TRACE(start);
        BufferedByteReader reader(source, start);
        uint64_t at = std::min<uint64_t>(start, bytes.size());
        while (!reader.AtEnd()) {
            ASSERT_EQ(reader.Offset(), at);
            const uint32_t step = random() % 4;
            if (step == 0) {  // a skip, short or past a buffer
                const uint64_t count =
                    random() % 2 ? random() % 16 : random() % (2 * BufferedByteReader::BufferBytes);
                reader.Skip(count);
                at = std::min<uint64_t>(at + count, bytes.size());
                continue;
            }
            std::vector<uint8_t> out(step == 3 ? random() % 100000 : random() % 12);
            const size_t got = reader.Read(out);
            const size_t expected = static_cast<size_t>(std::min<uint64_t>(out.size(), bytes.size() - at));
            ASSERT_EQ(got, expected);
            ASSERT_TRUE(std::equal(out.begin(), out.begin() + static_cast<long>(got),
                                   bytes.begin() + static_cast<long>(at)));
            at += got;
        }
        EXPECT_EQ(reader.Offset(), bytes.size());
        uint8_t more[4];
        EXPECT_EQ(reader.Read(more), 0u);
    }
}

// SkipTo finds the next byte of a value before a limit, wherever it lies against the buffer.
TEST(BufferedByteReader, SkipToStopsAtTheByteOrTheLimit) {
    std::vector<uint8_t> bytes(2 * BufferedByteReader::BufferBytes + 10, 0);
    const size_t across = BufferedByteReader::BufferBytes + 3;
    bytes[5] = 0xFF;
    bytes[across] = 0xFF;
    const MemoryByteSource source(bytes);
    BufferedByteReader reader(source);
    ASSERT_TRUE(reader.SkipTo(0xFF, bytes.size()));
    EXPECT_EQ(reader.Offset(), 5u);
    reader.Skip(1);
    EXPECT_FALSE(reader.SkipTo(0xFF, 1000));
    EXPECT_EQ(reader.Offset(), 1000u);
    ASSERT_TRUE(reader.SkipTo(0xFF, bytes.size()));
    EXPECT_EQ(reader.Offset(), across);
    reader.Skip(1);
    EXPECT_FALSE(reader.SkipTo(0xFF, bytes.size() + 100));
    EXPECT_TRUE(reader.AtEnd());
}

}  // namespace
}  // namespace velquo
