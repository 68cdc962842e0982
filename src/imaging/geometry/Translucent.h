#pragma once
// Pixels with alpha as premultiplied floating-point channels, for the resampling steps that must
// not let the colour of transparent pixels bleed into their neighbours.

#include <cstdint>

#include "imaging/Raster.h"

namespace velquo {

struct PremultipliedPixel {
    float A = 0, R = 0, G = 0, B = 0;  // 0 to 255; each colour at most A

    void AddWeighted(const PremultipliedPixel& p, float weight) {
        A += p.A * weight;
        R += p.R * weight;
        G += p.G * weight;
        B += p.B * weight;
    }
};

// A straight-alpha pixel's channels multiplied by its alpha.
PremultipliedPixel Premultiplied(uint32_t argb);

// Back to straight alpha, each channel rounded to the nearest level and kept within 0..255
// (filters with negative lobes overshoot).
uint32_t StraightFrom(const PremultipliedPixel& p);

}  // namespace velquo
