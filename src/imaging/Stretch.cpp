#include "imaging/Stretch.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velquo {

namespace {

// How one target pixel (or row) is made from a run of source pixels: the first source index and
// the overlap of each source pixel with the target one, in units of 1/targetLength of a source
// pixel. The weights add up to sourceLength.
struct Span {
    int First = 0;
    std::vector<int64_t> Weights;
};

std::vector<Span> CoverageSpans(int sourceLength, int targetLength) {
    std::vector<Span> spans(static_cast<size_t>(targetLength));
    const int64_t source = sourceLength, target = targetLength;
    for (int64_t t = 0; t < target; ++t) {
        const int64_t begin = t * source, end = (t + 1) * source;  // in 1/target source pixels
        Span& span = spans[static_cast<size_t>(t)];
        span.First = static_cast<int>(begin / target);
        for (int64_t s = span.First; s * target < end; ++s) {
            const int64_t overlap = std::min(end, (s + 1) * target) - std::max(begin, s * target);
            span.Weights.push_back(overlap);
        }
    }
    return spans;
}

// One source row averaged across: three floats (red, green, blue) per target pixel.
void StretchRow(const uint32_t* row, const std::vector<Span>& spans, float scale, float* out) {
    for (const Span& span : spans) {
        int64_t r = 0, g = 0, b = 0;
        const uint32_t* pixel = row + span.First;
        for (int64_t w : span.Weights) {
            r += w * RedOf(*pixel);
            g += w * GreenOf(*pixel);
            b += w * BlueOf(*pixel);
            ++pixel;
        }
        *out++ = static_cast<float>(r) * scale;
        *out++ = static_cast<float>(g) * scale;
        *out++ = static_cast<float>(b) * scale;
    }
}

inline uint32_t Level(double value) {
    return static_cast<uint32_t>(std::clamp(std::floor(value + 0.5), 0.0, 255.0));
}

}  // namespace

Raster StretchArea(const Raster& source, int width, int height) {
    Raster target(width, height);
    const std::vector<Span> columns = CoverageSpans(source.Width, width);
    const std::vector<Span> rows = CoverageSpans(source.Height, height);
    const float columnScale = 1.0f / static_cast<float>(source.Width);
    const double rowScale = 1.0 / static_cast<double>(source.Height);

    // Rows averaged across are kept while neighbouring target rows still need them.
    const size_t rowFloats = static_cast<size_t>(width) * 3;
    std::vector<float> cache;
    int cacheFirst = 0;
    int cacheCount = 0;
    std::vector<double> sums(rowFloats);

    for (int y = 0; y < height; ++y) {
        const Span& span = rows[static_cast<size_t>(y)];
        const int needFirst = span.First, needCount = static_cast<int>(span.Weights.size());
        // Drop rows above this span, keep those it shares with the last one, add the rest.
        const int keepFrom = std::max(needFirst, cacheFirst);
        const int keep = std::max(0, cacheFirst + cacheCount - keepFrom);
        std::vector<float> next(static_cast<size_t>(needCount) * rowFloats);
        if (keep > 0)
            std::copy_n(cache.begin() + static_cast<ptrdiff_t>((keepFrom - cacheFirst) * rowFloats),
                        keep * rowFloats, next.begin());
        for (int i = keep; i < needCount; ++i)
            StretchRow(source.Row(needFirst + i), columns, columnScale, next.data() + i * rowFloats);
        cache.swap(next);
        cacheFirst = needFirst;
        cacheCount = needCount;

        std::fill(sums.begin(), sums.end(), 0.0);
        for (int i = 0; i < needCount; ++i) {
            const double w = static_cast<double>(span.Weights[static_cast<size_t>(i)]);
            const float* averaged = cache.data() + i * rowFloats;
            for (size_t k = 0; k < rowFloats; ++k) sums[k] += w * averaged[k];
        }
        uint32_t* out = target.Row(y);
        for (int x = 0; x < width; ++x)
            out[x] = MakeArgb(255, Level(sums[3 * x] * rowScale), Level(sums[3 * x + 1] * rowScale),
                              Level(sums[3 * x + 2] * rowScale));
    }
    return target;
}

}  // namespace velquo
