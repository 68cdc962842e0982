#pragma once
// A 32-bit picture in memory: rows from the top, each pixel one 0xAARRGGBB word (straight alpha).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velquo {

struct Raster {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels;  // Width * Height words, row after row

    Raster() = default;
    // A raster of the given size filled with fill. Fails with ImagingError(OutOfMemory) beyond
    // MaxRasterPixels and with ImagingError(InvalidParameter) for a negative or empty size.
    Raster(int width, int height, uint32_t fill = 0);

    uint32_t* Row(int y) { return Pixels.data() + static_cast<size_t>(y) * Width; }
    const uint32_t* Row(int y) const { return Pixels.data() + static_cast<size_t>(y) * Width; }
    uint32_t& At(int x, int y) { return Row(y)[x]; }
    uint32_t At(int x, int y) const { return Row(y)[x]; }
};

// The largest picture the program takes on: room for a 200-megapixel photograph and some more,
// while a forged header asking for gigapixels fails at once instead of exhausting memory.
inline constexpr int64_t MaxRasterPixels = int64_t{1} << 28;  // 268 megapixels, 1 GiB at 32 bits

// Throws ImagingError(OutOfMemory) when width × height exceeds MaxRasterPixels.
void CheckRasterBudget(int64_t width, int64_t height);

constexpr uint32_t MakeArgb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}
constexpr uint32_t AlphaOf(uint32_t argb) {
    return argb >> 24;
}
constexpr uint32_t RedOf(uint32_t argb) {
    return (argb >> 16) & 0xFF;
}
constexpr uint32_t GreenOf(uint32_t argb) {
    return (argb >> 8) & 0xFF;
}
constexpr uint32_t BlueOf(uint32_t argb) {
    return argb & 0xFF;
}

// Makes every pixel opaque, composing translucent ones over white (the background the pictures
// are flattened onto before scaling and encoding).
void ComposeOverWhite(Raster& raster);
// The same for one row of width pixels.
void ComposeOverWhite(uint32_t* row, int width);

}  // namespace velquo
