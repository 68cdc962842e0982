#include "support/IccTestSupport.h"

#include <zlib.h>

#include <cstring>

#include "support/TestSupport.h"

namespace velquo::test {

std::vector<uint8_t> ReadProfileOrSkip(const char* path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return {};
    return ReadBytes(path);
}

std::vector<IccSegment> IccSegments(const std::vector<uint8_t>& jpeg) {
    std::vector<IccSegment> segments;
    size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xDA) {
        const size_t size = 2 + (size_t{jpeg[at + 2]} << 8 | jpeg[at + 3]);
        if (jpeg[at + 1] == 0xE2 && at + 16 <= jpeg.size() &&
            std::memcmp(&jpeg[at + 4], "ICC_PROFILE", 12) == 0)
            segments.push_back({at, size});
        at += size;
    }
    return segments;
}

std::vector<uint8_t> WithSegmentsSwapped(const std::vector<uint8_t>& jpeg, IccSegment a, IccSegment b) {
    const auto begin = jpeg.begin();
    std::vector<uint8_t> out(begin, begin + static_cast<std::ptrdiff_t>(a.At));
    out.insert(out.end(), begin + static_cast<std::ptrdiff_t>(b.At),
               begin + static_cast<std::ptrdiff_t>(b.At + b.Size));
    out.insert(out.end(), begin + static_cast<std::ptrdiff_t>(a.At + a.Size),
               begin + static_cast<std::ptrdiff_t>(b.At));
    out.insert(out.end(), begin + static_cast<std::ptrdiff_t>(a.At),
               begin + static_cast<std::ptrdiff_t>(a.At + a.Size));
    out.insert(out.end(), begin + static_cast<std::ptrdiff_t>(b.At + b.Size), jpeg.end());
    return out;
}

std::vector<uint8_t> WithoutSegment(const std::vector<uint8_t>& jpeg, IccSegment segment) {
    std::vector<uint8_t> out = jpeg;
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(segment.At),
              out.begin() + static_cast<std::ptrdiff_t>(segment.At + segment.Size));
    return out;
}

std::vector<uint8_t> WithoutIccSegments(const std::vector<uint8_t>& jpeg) {
    std::vector<uint8_t> out = jpeg;
    const std::vector<IccSegment> segments = IccSegments(jpeg);
    for (auto segment = segments.rbegin(); segment != segments.rend(); ++segment)
        out = WithoutSegment(out, *segment);
    return out;
}

namespace {

void PutBigEndian32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

}  // namespace

std::vector<uint8_t> PngWithIccp(const std::vector<uint8_t>& png, const std::vector<uint8_t>& profile,
                                 size_t cutTo) {
    uLongf compressedSize = compressBound(static_cast<uLong>(profile.size()));
    std::vector<uint8_t> compressed(compressedSize);
    compress2(compressed.data(), &compressedSize, profile.data(), static_cast<uLong>(profile.size()), 9);
    compressed.resize(cutTo != 0 ? cutTo : compressedSize);

    // The type, a name, its terminating zero, the compression method (0, zlib), the stream.
    std::string typeAndData("iCCPtest profile\0\0", 18);
    typeAndData.append(compressed.begin(), compressed.end());
    std::vector<uint8_t> chunk(4 + typeAndData.size() + 4);
    PutBigEndian32(chunk, 0, static_cast<uint32_t>(typeAndData.size() - 4));
    std::copy(typeAndData.begin(), typeAndData.end(), chunk.begin() + 4);
    const uLong crc = crc32(0, chunk.data() + 4, static_cast<uInt>(typeAndData.size()));
    PutBigEndian32(chunk, chunk.size() - 4, static_cast<uint32_t>(crc));

    const size_t afterIhdr = 8 + 12 + 13;
    std::vector<uint8_t> out = png;
    out.insert(out.begin() + afterIhdr, chunk.begin(), chunk.end());
    return out;
}

std::vector<DamagedProfile> DamagedProfiles(const std::vector<uint8_t>& rgb) {
    std::vector<DamagedProfile> damaged;
    damaged.push_back({"header of noise", std::vector<uint8_t>(rgb.size(), 0xA5)});
    damaged.push_back({"cut short", std::vector<uint8_t>(rgb.begin(), rgb.begin() + rgb.size() / 3)});
    damaged.push_back({"cut inside the header", std::vector<uint8_t>(rgb.begin(), rgb.begin() + 100)});

    DamagedProfile outside{"tags pointing outside it", rgb};
    const uint32_t tags =
        uint32_t{rgb[128]} << 24 | uint32_t{rgb[129]} << 16 | uint32_t{rgb[130]} << 8 | rgb[131];
    for (uint32_t i = 0; i < tags && 132 + 12 * i + 12 <= rgb.size(); ++i)
        PutBigEndian32(outside.Bytes, 132 + 12 * i + 4, static_cast<uint32_t>(rgb.size()) + 4096 * i);
    damaged.push_back(outside);

    DamagedProfile link{"a device link", rgb};
    std::memcpy(link.Bytes.data() + 12, "link", 4);
    damaged.push_back(link);
    DamagedProfile abstract{"an abstract profile", rgb};
    std::memcpy(abstract.Bytes.data() + 12, "abst", 4);
    damaged.push_back(abstract);
    DamagedProfile space{"an unknown colour space", rgb};
    std::memcpy(space.Bytes.data() + 16, "QQQQ", 4);
    damaged.push_back(space);
    return damaged;
}

}  // namespace velquo::test
