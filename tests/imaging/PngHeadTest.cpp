// The head of a PNG, read before its rows: what matters of it is kept (its header and its profile),
// the rest left out, and a file of a great many chunks is read by the bufferful, not by the chunk.

#include <gtest/gtest.h>

#include "imaging/io/ByteSource.h"
#include "imaging/colour/IccProfileReader.h"
#include "imaging/formats/PngHead.h"
#include "support/HostilePictures.h"
#include "support/IccTestSupport.h"
#include "support/TestSupport.h"

namespace velquo {
namespace {

using Bytes = std::vector<uint8_t>;

// A file's bytes served as a file is (nothing in memory), counting the reads.
class CountingSource final : public ByteSource {
public:
    explicit CountingSource(const Bytes& bytes) : bytes_(bytes) {}
    uint64_t Size() const override { return bytes_.Size(); }
    size_t ReadAt(uint64_t offset, std::span<uint8_t> out) const override {
        ++reads_;
        return bytes_.ReadAt(offset, out);
    }
    int Reads() const { return reads_; }

private:
    MemoryByteSource bytes_;
    mutable int reads_ = 0;
};

Bytes Joined(std::initializer_list<Bytes> parts) {
    Bytes joined;
    for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

Bytes Repeated(const Bytes& part, int times) {
    Bytes joined;
    for (int i = 0; i < times; ++i) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

TEST(ReadPngHead, KeepsTheHeaderAndTheProfileAndReadsByTheBufferful) {
    const Bytes profile = test::ReadProfileOrSkip(test::SrgbProfilePath);
    if (profile.empty()) GTEST_SKIP() << test::SrgbProfilePath << " is missing";
    const Bytes iccp = test::IccpChunk(profile);
    const Bytes empty = test::PngChunk("emPt", {});
    const Bytes text = test::PngChunk("tEXt", Joined({{'N', 'o', 't', 'e', 0}, Bytes(100000, 'x')}));
    const Bytes png = test::PngWithBeforePixels(4, 4, Joined({text, Repeated(empty, 100000), iccp, empty}));
    const Bytes ihdr(png.begin() + 8, png.begin() + 33);
    Bytes idatHeader;
    for (size_t at = 33; at + 8 <= png.size(); ++at)
        if (std::equal(png.begin() + at + 4, png.begin() + at + 8, "IDAT")) {
            idatHeader.assign(png.begin() + at, png.begin() + at + 8);
            break;
        }

    const CountingSource source(png);
    const Bytes head = ReadPngHead(source);
    EXPECT_EQ(head, Joined({Bytes(png.begin(), png.begin() + 8), ihdr, iccp, idatHeader}));
    EXPECT_EQ(ReadEmbeddedProfile(head).Bytes, profile);
    // 1.3 MB of chunks before the pixels: a read for every 64 KiB, not one for each of the
    // 100,000 chunks.
    EXPECT_LE(source.Reads(), static_cast<int>(png.size() / (64 * 1024)) + 4) << png.size() << " bytes";
}

// A profile chunk too large to inflate within the profile reader's limit is left out; so is a
// second one.
TEST(ReadPngHead, LeavesOutProfilesNoReaderWouldTake) {
    const Bytes profile = test::ReadProfileOrSkip(test::SrgbProfilePath);
    if (profile.empty()) GTEST_SKIP() << test::SrgbProfilePath << " is missing";
    const Bytes oversized =
        test::PngChunk("iCCP", Joined({{'I', 0, 0}, Bytes(MaxInflatedProfileBytes + 100000)}));
    const Bytes iccp = test::IccpChunk(profile);
    for (const auto& [name, chunks, kept] : std::vector<std::tuple<std::string, Bytes, Bytes>>{
             {"oversized first", Joined({oversized, iccp}), iccp},
             {"two profiles", Joined({iccp, test::IccpChunk(Bytes(200, 1))}), iccp},
         }) {
        SCOPED_TRACE(name);
        const Bytes png = test::PngWithBeforePixels(4, 4, chunks);
        const Bytes head = ReadPngHead(MemoryByteSource(png));
        EXPECT_EQ(head.size(), 8 + 25 + kept.size() + 8);
        EXPECT_EQ(ReadEmbeddedProfile(head).Bytes, profile);
    }
}

// A header chunk declaring far more than its 13 bytes is not read into memory.
TEST(ReadPngHead, AHeaderDeclaringGigabytesIsLeftOut) {
    Bytes png = test::PngWithBeforePixels(4, 4, {});
    png[8] = 0x7F, png[9] = 0xFF, png[10] = 0xFF, png[11] = 0xF0;  // IHDR's length
    EXPECT_EQ(ReadPngHead(MemoryByteSource(png)), Bytes(png.begin(), png.begin() + 8));
}

// A file that ends before its pixel data gives the chunks it holds, and a chunk cut short is
// kept as far as it goes.
TEST(ReadPngHead, AFileCutShortGivesWhatItHolds) {
    const Bytes png = test::PngWithBeforePixels(4, 4, test::IccpChunk(Bytes(300, 7)));
    for (const size_t cut : {size_t{0}, size_t{5}, size_t{8}, size_t{20}, size_t{33}, size_t{60}}) {
        SCOPED_TRACE(cut);
        const Bytes kept(png.begin(), png.begin() + static_cast<long>(cut));
        EXPECT_EQ(ReadPngHead(MemoryByteSource(kept)), kept);
    }
}

}  // namespace
}  // namespace velquo
