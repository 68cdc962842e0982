// The Photoshop resource walk: names and data padded to even lengths, a last resource whose pad
// byte is missing, and every resource whose header or data would reach past the bytes (by one
// byte, or by a size that wraps) ending the walk instead of being read.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "imaging/io/ByteOrder.h"
#include "imaging/io/PhotoshopResources.h"

namespace velquo {
namespace {

std::vector<uint8_t> Resource(uint16_t id, const std::string& name, const std::vector<uint8_t>& data,
                              uint32_t declaredSize, bool pad = true) {
    std::vector<uint8_t> bytes = {'8', 'B', 'I', 'M'};
    AppendUnsigned(bytes, 2, id, ByteOrder::BigEndian);
    bytes.push_back(static_cast<uint8_t>(name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
    if (name.size() % 2 == 0) bytes.push_back(0);  // the name with its length byte padded to even
    AppendUnsigned(bytes, 4, declaredSize, ByteOrder::BigEndian);
    bytes.insert(bytes.end(), data.begin(), data.end());
    if (pad && data.size() % 2 != 0) bytes.push_back(0);
    return bytes;
}

std::vector<uint8_t> Joined(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> bytes;
    for (const auto& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

std::vector<uint16_t> IdsWalked(const std::vector<uint8_t>& bytes) {
    std::vector<uint16_t> ids;
    PhotoshopResourceWalk walk(bytes);
    while (const auto resource = walk.Next()) {
        EXPECT_LE(resource->DataAt + resource->DataSize, bytes.size());
        ids.push_back(resource->Id);
    }
    return ids;
}

TEST(PhotoshopResources, WalksEachResourceThatLiesWithinItsBytes) {
    const auto iptc = Resource(0x0404, "", {1, 2, 3}, 3);
    const auto named = Resource(0x0422, "Exif", {9, 9, 9, 9}, 4);
    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
        std::vector<uint16_t> Ids;
    };
    const Case cases[] = {
        {"an odd data size and a name", Joined({iptc, named}), {0x0404, 0x0422}},
        {"the last pad byte missing", Resource(0x0404, "", {1, 2, 3}, 3, false), {0x0404}},
        {"the last pad byte missing, then more", Joined({Resource(0x0404, "", {1, 2, 3}, 3, false), named}),
         {0x0404}},  // the next signature is misaligned by one: not a resource
        {"data one byte past the end", Resource(0x0404, "", {1, 2, 3}, 4, false), {}},
        {"a size that wraps", Joined({iptc, Resource(0x0405, "", {1}, 0xFFFFFFFF)}), {0x0404}},
        {"a name running past the end", {'8', 'B', 'I', 'M', 4, 4, 200, 0, 0, 0, 0, 0}, {}},
        {"eleven bytes", {'8', 'B', 'I', 'M', 4, 4, 0, 0, 0, 0, 0}, {}},
        {"another signature", Joined({{'M', 'e', 'S', 'a', 4, 4, 0, 0, 0, 0, 0, 0}, iptc}), {}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(IdsWalked(c.Bytes), c.Ids);
    }
}

TEST(PhotoshopResources, TellsWhereEachPartLies) {
    const auto bytes = Joined({std::vector<uint8_t>{'P', 's'}, Resource(0x0422, "Exif", {5, 6, 7}, 3)});
    PhotoshopResourceWalk walk(bytes, 2);
    const std::optional<PhotoshopResource> resource = walk.Next();
    ASSERT_TRUE(resource);
    EXPECT_EQ(resource->Start, 2u);
    EXPECT_EQ(resource->DataAt, 2u + 4 + 2 + 6 + 4);  // signature, id, "\4Exif" padded, size
    EXPECT_EQ(resource->DataSize, 3u);
    EXPECT_EQ(resource->End, bytes.size());
    EXPECT_EQ(bytes[resource->DataAt], 5);
    EXPECT_FALSE(walk.Next());
}

}  // namespace
}  // namespace velquo
