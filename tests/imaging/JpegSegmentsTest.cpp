// The JPEG segment walk over bytes in memory: fill bytes, markers without a length, a segment cut
// off by the end of the bytes, and a marker or length field that would be read past the end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imaging/formats/JpegSegments.h"

namespace velquo {
namespace {

struct Seen {
    uint8_t Marker;
    uint64_t Start, Length, End;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> Walked(const std::vector<uint8_t>& jpeg) {
    std::vector<Seen> seen;
    JpegSegmentWalk walk(jpeg);
    while (const auto segment = walk.Next()) seen.push_back({segment->Marker, segment->Start, segment->Length, segment->End()});
    return seen;
}

TEST(JpegSegments, WalksMarkersAsTheyStand) {
    struct Case {
        const char* Name;
        std::vector<uint8_t> Jpeg;
        std::vector<Seen> Segments;
    };
    const Case cases[] = {
        {"APP0 then a scan", {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 1, 2, 0xFF, 0xDA, 0, 2}, {{0xE0, 2, 4, 8}, {0xDA, 8, 2, 12}}},
        {"fill bytes before a marker", {0xFF, 0xD8, 0xFF, 0xFF, 0xFF, 0xFE, 0, 2}, {{0xFE, 2, 2, 8}}},
        {"restart and TEM markers", {0xFF, 0xD8, 0xFF, 0xD0, 0xFF, 0x01, 0xFF, 0xD9}, {{0xD0, 2, 0, 4}, {0x01, 4, 0, 6}, {0xD9, 6, 0, 8}}},
        {"a segment longer than the bytes", {0xFF, 0xD8, 0xFF, 0xE1, 0x10, 0}, {{0xE1, 2, 0x1000, 0x1004}}},
        {"a length field cut off", {0xFF, 0xD8, 0xFF, 0xE1, 0x10}, {}},
        {"a marker code cut off", {0xFF, 0xD8, 0xFF}, {}},
        {"fill bytes to the end", {0xFF, 0xD8, 0xFF, 0xFF, 0xFF}, {}},
        {"a stray byte", {0xFF, 0xD8, 0x00, 0xFF, 0xE0, 0, 2}, {}},
        {"no start of image", {0xFF, 0xD9, 0xFF, 0xE0, 0, 2}, {}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Walked(c.Jpeg), c.Segments);
    }
}

TEST(JpegSegments, FindsAPayloadByItsPrefixBeforeTheScan) {
    const std::string exif("Exif\0\0II", 8);
    std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE1, 0, 6, 'X', 'M', 'P', 0};  // another APP1 first
    jpeg.insert(jpeg.end(), {0xFF, 0xE1, 0, static_cast<uint8_t>(2 + exif.size())});
    jpeg.insert(jpeg.end(), exif.begin(), exif.end());
    const auto found = FindJpegSegment(jpeg, 0xE1, std::string_view("Exif\0\0", 6));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->size(), exif.size());
    EXPECT_EQ(found->data(), jpeg.data() + 14);
    // Cut where the bytes end; not found after a scan, nor when its payload is shorter than the prefix.
    std::vector<uint8_t> cut(jpeg.begin(), jpeg.end() - 2);
    EXPECT_EQ(FindJpegSegment(cut, 0xE1, std::string_view("Exif\0\0", 6))->size(), exif.size() - 2);
    std::vector<uint8_t> scanned = {0xFF, 0xD8, 0xFF, 0xDA, 0, 2};
    scanned.insert(scanned.end(), jpeg.begin() + 2, jpeg.end());
    EXPECT_FALSE(FindJpegSegment(scanned, 0xE1, std::string_view("Exif\0\0", 6)));
    EXPECT_FALSE(FindJpegSegment(jpeg, 0xE1, std::string_view("Exif\0\0II\0", 9)));
}

}  // namespace
}  // namespace velquo
