#include "imaging/geometry/Draw.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velquo {

namespace {

// The drawn alpha for every stored alpha, so the factor is applied once per level, not per pixel.
std::array<uint8_t, 256> ScaledAlphas(float scale) {
    std::array<uint8_t, 256> table{};
    for (int a = 0; a < 256; ++a) {
        const double scaled = static_cast<double>(a) * static_cast<double>(scale);
        table[a] = static_cast<uint8_t>(std::clamp(std::lround(scaled), 0L, 255L));
    }
    return table;
}

// rgb (alpha ignored) with coverage sa over dst, straight alpha, rounded to the nearest level.
inline uint32_t Over(uint32_t dst, uint32_t rgb, uint32_t sa) {
    if (sa == 0) return dst;
    if (sa == 255) return 0xFF000000u | (rgb & 0x00FFFFFFu);
    // Weights scaled by 255 so that everything stays in integers: source 255·as, canvas ad·(255 − as).
    const uint32_t ws = sa * 255;
    const uint32_t wd = AlphaOf(dst) * (255 - sa);
    const uint32_t total = ws + wd;  // 255 × the resulting alpha; above 0 since sa is
    const auto mix = [&](uint32_t cs, uint32_t cd) { return (cs * ws + cd * wd + total / 2) / total; };
    return MakeArgb((total + 127) / 255, mix(RedOf(rgb), RedOf(dst)), mix(GreenOf(rgb), GreenOf(dst)),
                    mix(BlueOf(rgb), BlueOf(dst)));
}

}  // namespace

void DrawImage(Raster& canvas, const Raster& image, int x, int y, const ImageAttributes& attributes) {
    // The overlap of the image's rectangle with the canvas, in canvas coordinates. 64-bit so that
    // no position can overflow.
    const int64_t left = std::max<int64_t>(0, x);
    const int64_t top = std::max<int64_t>(0, y);
    const int64_t right = std::min<int64_t>(canvas.Width, int64_t{x} + image.Width);
    const int64_t bottom = std::min<int64_t>(canvas.Height, int64_t{y} + image.Height);
    if (left >= right || top >= bottom) return;

    const std::array<uint8_t, 256> alphas = ScaledAlphas(attributes.AlphaScale);
    const bool keyed = attributes.ColorKey.has_value();
    const uint32_t key = attributes.ColorKey.value_or(0) & 0x00FFFFFFu;

    for (int64_t cy = top; cy < bottom; ++cy) {
        uint32_t* out = canvas.Row(static_cast<int>(cy));
        const uint32_t* in = image.Row(static_cast<int>(cy - y)) + (left - x);
        for (int64_t cx = left; cx < right; ++cx, ++in) {
            const uint32_t pixel = *in;
            if (keyed && (pixel & 0x00FFFFFFu) == key) continue;
            out[cx] = Over(out[cx], pixel, alphas[AlphaOf(pixel)]);
        }
    }
}

}  // namespace velquo
