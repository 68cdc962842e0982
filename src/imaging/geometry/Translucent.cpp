#include "imaging/geometry/Translucent.h"

#include <algorithm>
#include <cmath>

namespace velquo {

PremultipliedPixel Premultiplied(uint32_t argb) {
    const float a = static_cast<float>(AlphaOf(argb));
    const float scale = a / 255.0f;
    return {a, static_cast<float>(RedOf(argb)) * scale, static_cast<float>(GreenOf(argb)) * scale,
            static_cast<float>(BlueOf(argb)) * scale};
}

uint32_t StraightFrom(const PremultipliedPixel& p) {
    const uint32_t alpha = static_cast<uint32_t>(std::lround(std::clamp(p.A, 0.0f, 255.0f)));
    if (alpha == 0) return 0;
    // Divided by the alpha before it is limited: where a filter overshoots, colour and alpha
    // overshoot alike, and a plain colour stays itself.
    const auto straight = [a = p.A](float c) {
        return static_cast<uint32_t>(std::lround(std::clamp(c * 255.0f / a, 0.0f, 255.0f)));
    };
    return MakeArgb(alpha, straight(p.R), straight(p.G), straight(p.B));
}

}  // namespace velquo
