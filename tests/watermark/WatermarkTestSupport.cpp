#include "WatermarkTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "support/TestSupport.h"

namespace velquo::test {

Raster Filled(int width, int height, uint32_t argb) {
    return Raster(width, height, argb);
}

Raster DecodeWithDjpeg(const std::filesystem::path& path) {
    const CommandResult result = RunProgram({"djpeg", "-pnm"}, ReadBytes(path));
    EXPECT_EQ(result.ExitCode, 0) << result.Errors;
    EXPECT_TRUE(result.Errors.empty()) << "djpeg warned: " << result.Errors;
    if (result.ExitCode != 0) return Raster();
    return FromPnm(std::vector<uint8_t>(result.Output.begin(), result.Output.end()));
}

std::vector<JpegSegment> SegmentsBeforeScan(const std::vector<uint8_t>& jpeg) {
    std::vector<JpegSegment> segments;
    if (jpeg.size() < 2 || jpeg[0] != 0xFF || jpeg[1] != 0xD8) return segments;
    segments.push_back({0xD8, {}});
    size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        const uint8_t marker = jpeg[at + 1];
        const size_t length = static_cast<size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3];
        if (length < 2 || at + 2 + length > jpeg.size()) break;
        segments.push_back(
            {marker, std::vector<uint8_t>(jpeg.begin() + at + 4, jpeg.begin() + at + 2 + length)});
        if (marker == 0xDA) break;
        at += 2 + length;
    }
    return segments;
}

int Luma(uint32_t argb) {
    return static_cast<int>(0.299 * RedOf(argb) + 0.587 * GreenOf(argb) + 0.114 * BlueOf(argb) + 0.5);
}

int ChannelDistance(uint32_t a, uint32_t b) {
    return std::max({std::abs(static_cast<int>(RedOf(a)) - static_cast<int>(RedOf(b))),
                     std::abs(static_cast<int>(GreenOf(a)) - static_cast<int>(GreenOf(b))),
                     std::abs(static_cast<int>(BlueOf(a)) - static_cast<int>(BlueOf(b)))});
}

}  // namespace velquo::test
