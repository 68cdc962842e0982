#include "imaging/geometry/Rotate.h"

#include <cmath>

#include "imaging/geometry/AngleTrig.h"
#include "imaging/geometry/Translucent.h"

namespace velquo {

namespace {

// The pixel at (x, y) of source, premultiplied; transparent outside it.
PremultipliedPixel At(const Raster& source, int x, int y) {
    if (x < 0 || y < 0 || x >= source.Width || y >= source.Height) return {};
    return Premultiplied(source.At(x, y));
}

// Bilinear between the four pixels whose centres surround (x, y), in pixel-centre coordinates.
PremultipliedPixel Sample(const Raster& source, double x, double y) {
    const double fx = std::floor(x), fy = std::floor(y);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const float tx = static_cast<float>(x - fx), ty = static_cast<float>(y - fy);
    const PremultipliedPixel p[4] = {At(source, x0, y0), At(source, x0 + 1, y0), At(source, x0, y0 + 1),
                                     At(source, x0 + 1, y0 + 1)};
    const float w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
    PremultipliedPixel sum;
    for (int i = 0; i < 4; ++i) sum.AddWeighted(p[i], w[i]);
    return sum;
}

}  // namespace

Raster Rotated(const Raster& raster, double degrees) {
    if (std::fmod(degrees, 360.0) == 0) return raster;
    const SinCos turn = SinCosOfDegrees(degrees);
    const double w = raster.Width, h = raster.Height;
    // The turned corners' extent, less a hair so that exact fits (90 degrees) are not widened.
    const double extentX = std::fabs(w * turn.Cos) + std::fabs(h * turn.Sin);
    const double extentY = std::fabs(w * turn.Sin) + std::fabs(h * turn.Cos);
    const int width = static_cast<int>(std::ceil(extentX - 1e-9));
    const int height = static_cast<int>(std::ceil(extentY - 1e-9));
    Raster target(width, height);
    // Each target pixel's centre, taken back by the opposite turn into the source.
    for (int y = 0; y < height; ++y) {
        const double dy = y + 0.5 - height / 2.0;
        for (int x = 0; x < width; ++x) {
            const double dx = x + 0.5 - width / 2.0;
            const double sx = dx * turn.Cos - dy * turn.Sin + w / 2.0;
            const double sy = dx * turn.Sin + dy * turn.Cos + h / 2.0;
            target.At(x, y) = StraightFrom(Sample(raster, sx - 0.5, sy - 0.5));
        }
    }
    return target;
}

}  // namespace velquo
