#pragma once
// A picture with alpha held as premultiplied floating-point channels, for the resampling steps
// that must not let the colour of transparent pixels bleed into their neighbours.

#include <cstdint>
#include <vector>

#include "imaging/Raster.h"

namespace velquo {

struct PremultipliedPixel {
    float A = 0, R = 0, G = 0, B = 0;  // 0 to 255; each colour at most A
};

struct PremultipliedImage {
    int Width = 0;
    int Height = 0;
    std::vector<PremultipliedPixel> Pixels;

    PremultipliedPixel* Row(int y) { return Pixels.data() + static_cast<size_t>(y) * Width; }
    const PremultipliedPixel* Row(int y) const { return Pixels.data() + static_cast<size_t>(y) * Width; }
};

// raster's channels multiplied by its alpha.
PremultipliedImage Premultiplied(const Raster& raster);

// Back to straight alpha, each channel rounded to the nearest level and kept within 0..255
// (filters with negative lobes overshoot).
Raster StraightFrom(const PremultipliedImage& image);

}  // namespace velquo
