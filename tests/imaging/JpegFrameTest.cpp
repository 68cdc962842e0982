// A JPEG's frame found by walking its segments as jpeglib does, and how much of a JPEG file is
// read: what its frame deserves, not whatever follows it.

#include <gtest/gtest.h>

#include "imaging/io/ByteSource.h"
#include "imaging/formats/ImageDecoder.h"
#include "imaging/formats/JpegFrame.h"
#include "imaging/formats/JpegRowReader.h"
#include "imaging/formats/JpegWriter.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The stream with bytes put in before the first segment after the start of image.
Bytes WithAfterStart(Bytes jpeg, const Bytes& inserted) {
    jpeg.insert(jpeg.begin() + 2, inserted.begin(), inserted.end());
    return jpeg;
}

TEST(FindJpegFrame, WalksTheSegmentsAsJpeglibDoes) {
    const Bytes jpeg = EncodeJpeg(test::TestPattern(301, 203), {90, false});
    Bytes bigSection = {0xFF, 0xE1, 0xFF, 0xF0};
    bigSection.resize(2 + 0xFFF0, 'x');
    const struct {
        const char* name;
        Bytes bytes;
        bool found;
    } cases[] = {
        {"as written", jpeg, true},
        {"behind a 64 KB section", WithAfterStart(jpeg, bigSection), true},
        {"behind fill bytes", WithAfterStart(jpeg, {0xFF, 0xFF, 0xFF}), true},
        {"behind stray bytes", WithAfterStart(jpeg, {0x00, 0x12, 0xFF, 0x00, 0x34}), true},
        {"behind a restart marker", WithAfterStart(jpeg, {0xFF, 0xD0}), true},
        {"end of image first", WithAfterStart(jpeg, {0xFF, 0xD9}), false},
        {"a scan first", WithAfterStart(jpeg, {0xFF, 0xDA, 0x00, 0x02}), false},
        {"a section of length 0", WithAfterStart(jpeg, {0xFF, 0xE0, 0x00, 0x00}), false},
        {"cut in a section", Bytes(jpeg.begin(), jpeg.begin() + 10), false},
        {"no start of image", Bytes(jpeg.begin() + 2, jpeg.end()), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<JpegFrame> frame = FindJpegFrame(MemoryByteSource(c.bytes));
        ASSERT_EQ(frame.has_value(), c.found);
        if (!c.found) continue;
        // jpeglib finds the same frame.
        const JpegRowReader reader(c.bytes);
        EXPECT_EQ(frame->Width, static_cast<uint64_t>(reader.StoredWidth()));
        EXPECT_EQ(frame->Height, static_cast<uint64_t>(reader.StoredHeight()));
        EXPECT_EQ(frame->Components, 3);
        EXPECT_FALSE(frame->Progressive);
    }
}

// A small JPEG followed by 100 MiB (a sparse file): read as far as its frame deserves, and decoded
// as the JPEG alone; a stream with no frame is read as far as a frame may be looked for.
TEST(ReadImageFile, AJpegIsReadAsFarAsItsFrameDeserves) {
    test::TempDir dir;
    const Bytes jpeg = EncodeJpeg(test::TestPattern(64, 48), {90, false});
    const struct {
        const char* name;
        Bytes start;
    } cases[] = {{"picture.jpg", jpeg}, {"no-frame.jpg", {0xFF, 0xD8, 0xFF}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteBytes(dir / c.name, c.start);
        fs::resize_file(dir / c.name, c.start.size() + (uint64_t{100} << 20));
        const FileByteSource source(dir / c.name);
        const uint64_t worth = JpegBytesWorthReading(source);
        EXPECT_GE(worth, c.start.size());
        EXPECT_LE(worth, MaxJpegHeadBytes);
        EXPECT_EQ(ReadImageFile(dir / c.name).size(), worth);
    }
    EXPECT_EQ(LoadImageFile(dir / "picture.jpg").Pixels, DecodeImage(jpeg).Pixels);
}

}  // namespace
}  // namespace velquo
