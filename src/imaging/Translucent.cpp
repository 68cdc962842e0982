#include "imaging/Translucent.h"

#include <algorithm>
#include <cmath>

namespace velquo {

PremultipliedImage Premultiplied(const Raster& raster) {
    PremultipliedImage image{raster.Width, raster.Height, {}};
    image.Pixels.resize(raster.Pixels.size());
    for (size_t i = 0; i < raster.Pixels.size(); ++i) {
        const uint32_t p = raster.Pixels[i];
        const float a = static_cast<float>(AlphaOf(p));
        const float scale = a / 255.0f;
        image.Pixels[i] = {a, static_cast<float>(RedOf(p)) * scale, static_cast<float>(GreenOf(p)) * scale,
                           static_cast<float>(BlueOf(p)) * scale};
    }
    return image;
}

Raster StraightFrom(const PremultipliedImage& image) {
    Raster raster(image.Width, image.Height);
    for (size_t i = 0; i < image.Pixels.size(); ++i) {
        const PremultipliedPixel& p = image.Pixels[i];
        const uint32_t alpha = static_cast<uint32_t>(std::lround(std::clamp(p.A, 0.0f, 255.0f)));
        if (alpha == 0) {
            raster.Pixels[i] = 0;
            continue;
        }
        // Divided by the alpha before it is limited: where a filter overshoots, colour and alpha
        // overshoot alike, and a plain colour stays itself.
        const auto straight = [a = p.A](float c) {
            return static_cast<uint32_t>(std::lround(std::clamp(c * 255.0f / a, 0.0f, 255.0f)));
        };
        raster.Pixels[i] = MakeArgb(alpha, straight(p.R), straight(p.G), straight(p.B));
    }
    return raster;
}

}  // namespace velquo
