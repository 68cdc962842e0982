#pragma once
// Rows whose colours a decoder gave multiplied by their alpha, turned back into straight alpha,
// the form every raster here holds.

#include <cstdint>

#include "imaging/Raster.h"

namespace velquo {

// Each colour channel divided by the pixel's alpha, rounded, and kept within 255; a transparent
// pixel stays as it is.
inline void Unpremultiply(uint32_t* row, int width) {
    for (int x = 0; x < width; ++x) {
        const uint32_t a = AlphaOf(row[x]);
        if (a == 0 || a == 255) continue;
        const auto straight = [a](uint32_t c) { return c >= a ? 255u : (c * 255 + a / 2) / a; };
        row[x] = MakeArgb(a, straight(RedOf(row[x])), straight(GreenOf(row[x])), straight(BlueOf(row[x])));
    }
}

}  // namespace velquo
