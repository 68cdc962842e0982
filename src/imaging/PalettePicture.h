#pragma once
// A picture of palette indexes: what the quantiser makes of a raster and what a PNG with a palette
// holds. Every index is below the palette's size (at most 256 entries).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velquo {

struct PalettePicture {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Palette;  // 0xAARRGGBB entries, straight alpha
    std::vector<uint8_t> Indexes;   // Width * Height, row after row

    const uint8_t* Row(int y) const { return Indexes.data() + static_cast<size_t>(y) * Width; }
};

}  // namespace velquo
