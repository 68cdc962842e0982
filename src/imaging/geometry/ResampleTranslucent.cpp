#include "imaging/geometry/ResampleTranslucent.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/geometry/AreaAverager.h"
#include "imaging/geometry/Translucent.h"

namespace velquo {

namespace {

// The source pixels one target pixel is made of, with weights adding up to one.
struct Contribution {
    int First = 0;
    std::vector<float> Weights;
};

// The Mitchell–Netravali cubic with B = C = 1/3.
double Mitchell(double x) {
    x = std::fabs(x);
    if (x < 1) return (7 * x * x * x - 12 * x * x + 16.0 / 3) / 6;
    if (x < 2) return (-7.0 / 3 * x * x * x + 12 * x * x - 20 * x + 32.0 / 3) / 6;
    return 0;
}

std::vector<Contribution> Contributions(int sourceLength, int targetLength) {
    std::vector<Contribution> result(static_cast<size_t>(targetLength));
    if (targetLength <= sourceLength) {
        const std::vector<AreaAverager::Span> spans = AreaAverager::CoverageSpans(sourceLength, targetLength);
        for (size_t t = 0; t < spans.size(); ++t) {
            result[t].First = spans[t].First;
            for (const uint32_t weight : spans[t].Weights)
                result[t].Weights.push_back(static_cast<float>(weight) / AreaAverager::WeightOne);
        }
        return result;
    }
    // Growing: the target pixel's centre mapped into the source, the four pixels around it weighed
    // by the cubic; indexes beyond the edges repeat the edge pixel.
    const double scale = static_cast<double>(sourceLength) / targetLength;
    for (int t = 0; t < targetLength; ++t) {
        const double centre = (t + 0.5) * scale - 0.5;
        const int left = static_cast<int>(std::floor(centre)) - 1;
        Contribution& c = result[static_cast<size_t>(t)];
        c.First = std::clamp(left, 0, sourceLength - 1);
        const int last = std::clamp(left + 3, 0, sourceLength - 1);
        std::vector<double> weights(static_cast<size_t>(last - c.First + 1), 0.0);
        double total = 0;
        for (int s = left; s < left + 4; ++s) {
            const double w = Mitchell(centre - s);
            weights[static_cast<size_t>(std::clamp(s, 0, sourceLength - 1) - c.First)] += w;
            total += w;
        }
        for (const double w : weights) c.Weights.push_back(static_cast<float>(w / total));
    }
    return result;
}

PremultipliedPixel Weighed(const PremultipliedPixel* pixels, ptrdiff_t step, const Contribution& c) {
    PremultipliedPixel sum;
    const PremultipliedPixel* p = pixels + c.First * step;
    for (const float w : c.Weights) {
        sum.AddWeighted(*p, w);
        p += step;
    }
    return sum;
}

}  // namespace

Raster ResampleTranslucent(const Raster& raster, int width, int height) {
    CheckRasterBudget(width, height);
    const std::vector<Contribution> across = Contributions(raster.Width, width);
    const std::vector<Contribution> down = Contributions(raster.Height, height);

    // Across first, a source row at a time, into rows of the target's width; only those are held
    // premultiplied, never the whole source.
    std::vector<PremultipliedPixel> row(static_cast<size_t>(raster.Width));
    std::vector<PremultipliedPixel> wide(static_cast<size_t>(width) * raster.Height);
    for (int y = 0; y < raster.Height; ++y) {
        std::transform(raster.Row(y), raster.Row(y) + raster.Width, row.begin(),
                       [](uint32_t p) { return Premultiplied(p); });
        PremultipliedPixel* out = wide.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) out[x] = Weighed(row.data(), 1, across[static_cast<size_t>(x)]);
    }
    Raster target(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            target.At(x, y) = StraightFrom(Weighed(wide.data() + x, width, down[static_cast<size_t>(y)]));
    return target;
}

}  // namespace velquo
