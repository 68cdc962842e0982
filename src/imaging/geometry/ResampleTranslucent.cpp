#include "imaging/geometry/ResampleTranslucent.h"

#include <algorithm>
#include <cmath>

#include "imaging/geometry/AreaAverager.h"

namespace velquo {

namespace {

using Contribution = TranslucentResampler::Contribution;

// The Mitchell–Netravali cubic with B = C = 1/3.
double Mitchell(double x) {
    x = std::fabs(x);
    if (x < 1) return (7 * x * x * x - 12 * x * x + 16.0 / 3) / 6;
    if (x < 2) return (-7.0 / 3 * x * x * x + 12 * x * x - 20 * x + 32.0 / 3) / 6;
    return 0;
}

std::vector<Contribution> Contributions(int sourceLength, int targetLength, Growing growing) {
    std::vector<Contribution> result(static_cast<size_t>(targetLength));
    if (targetLength <= sourceLength || growing == Growing::Coverage) {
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

PremultipliedPixel Weighed(const PremultipliedPixel* pixels, const Contribution& c) {
    PremultipliedPixel sum;
    const PremultipliedPixel* p = pixels + c.First;
    for (const float w : c.Weights) sum.AddWeighted(*p++, w);
    return sum;
}

}  // namespace

TranslucentResampler::TranslucentResampler(int sourceWidth, int sourceHeight, int targetWidth,
                                           int targetHeight, RowSink sink, Growing growing)
    : sourceWidth_(sourceWidth),
      sourceHeight_(sourceHeight),
      targetWidth_(targetWidth),
      targetHeight_(targetHeight),
      sink_(std::move(sink)),
      across_(Contributions(sourceWidth, targetWidth, growing)),
      down_(Contributions(sourceHeight, targetHeight, growing)),
      premultiplied_(static_cast<size_t>(sourceWidth)),
      out_(static_cast<size_t>(targetWidth)) {
    CheckRasterBudget(targetWidth, targetHeight);
}

void TranslucentResampler::PushRow(const uint32_t* row) {
    if (sourceRow_ >= sourceHeight_) return;
    const int j = sourceRow_++;
    // Across first, into a row of the target's width, held while target rows still need it.
    std::transform(row, row + sourceWidth_, premultiplied_.begin(),
                   [](uint32_t p) { return Premultiplied(p); });
    std::vector<PremultipliedPixel> wide;
    if (!spare_.empty()) {
        wide = std::move(spare_.back());
        spare_.pop_back();
    }
    wide.resize(static_cast<size_t>(targetWidth_));
    for (int x = 0; x < targetWidth_; ++x)
        wide[static_cast<size_t>(x)] = Weighed(premultiplied_.data(), across_[static_cast<size_t>(x)]);
    held_.push_back(std::move(wide));

    // Down: every target row this source row completes, its source rows weighed from the top.
    while (nextRow_ < targetHeight_ && down_[static_cast<size_t>(nextRow_)].Last() <= j) {
        const Contribution& c = down_[static_cast<size_t>(nextRow_)];
        for (int x = 0; x < targetWidth_; ++x) {
            PremultipliedPixel sum;
            for (size_t k = 0; k < c.Weights.size(); ++k)
                sum.AddWeighted(held_[static_cast<size_t>(c.First - heldFirst_) + k][static_cast<size_t>(x)],
                                c.Weights[k]);
            out_[static_cast<size_t>(x)] = StraightFrom(sum);
        }
        sink_(out_.data());
        ++nextRow_;
    }
    // Rows no target row still to come reaches are let go.
    const int needed = nextRow_ < targetHeight_ ? down_[static_cast<size_t>(nextRow_)].First : sourceHeight_;
    while (heldFirst_ < needed && !held_.empty()) {
        spare_.push_back(std::move(held_.front()));
        held_.pop_front();
        ++heldFirst_;
    }
}

Raster ResampleTranslucent(const Raster& raster, int width, int height, Growing growing) {
    Raster target(width, height);
    int y = 0;
    TranslucentResampler resampler(
        raster.Width, raster.Height, width, height,
        [&](const uint32_t* row) { std::copy_n(row, width, target.Row(y++)); }, growing);
    for (int row = 0; row < raster.Height; ++row) resampler.PushRow(raster.Row(row));
    return target;
}

}  // namespace velquo
