#include "imaging/Raster.h"

#include <span>

#include "imaging/io/Status.h"

namespace velquo {

void CheckRasterBudget(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0) throw ImagingError(Status::InvalidParameter);
    if (width > MaxRasterPixels / height) throw ImagingError(Status::OutOfMemory);
}

Raster::Raster(int width, int height, uint32_t fill) : Width(width), Height(height) {
    CheckRasterBudget(width, height);
    try {
        Pixels.assign(static_cast<size_t>(width) * height, fill);
    } catch (const std::bad_alloc&) {
        throw ImagingError(Status::OutOfMemory);
    }
}

namespace {

// c over white with coverage a, rounded to the nearest level.
inline uint32_t OverWhite(uint32_t c, uint32_t a) {
    return (c * a + 255 * (255 - a) + 127) / 255;
}

}  // namespace

void ComposeOverWhite(Raster& raster) {
    ComposeOverWhite(raster.Pixels.data(), static_cast<int>(raster.Pixels.size()));
}

void ComposeOverWhite(uint32_t* row, int width) {
    for (uint32_t& pixel : std::span(row, static_cast<size_t>(width))) {
        const uint32_t a = AlphaOf(pixel);
        if (a == 255) continue;
        pixel = MakeArgb(255, OverWhite(RedOf(pixel), a), OverWhite(GreenOf(pixel), a),
                         OverWhite(BlueOf(pixel), a));
    }
}

}  // namespace velquo
