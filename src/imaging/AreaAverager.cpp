/*
 * Shrinks a picture by area averaging while its source rows arrive one at a time, top first, one
 * call per row. Each source row is first averaged across into per-column sums, then added into the
 * open sum of every target row it touches. Each finished target row goes to the sink as opaque
 * ARGB.
 */
#include "imaging/AreaAverager.h"

#include <algorithm>

#include "imaging/Raster.h"

namespace velquo {

// Example, 3 source pixels to 2: target 0 covers [0,3) and meets pixel 0 over 2 units and pixel 1
// over 1, so it gets First 0 and weights of about 2/3 and 1/3 of WeightOne. Target 1 covers [3,6),
// gets First 1, and weights of 1/3 and 2/3.
std::vector<AreaAverager::Span> AreaAverager::CoverageSpans(int sourceLength, int targetLength) {
    std::vector<Span> spans(static_cast<size_t>(targetLength));
    const int64_t source = sourceLength, target = targetLength;
    for (int64_t t = 0; t < target; ++t) {
        // The target pixel covers [t·source, (t+1)·source) in units of 1/target source pixel.
        const int64_t begin = t * source, end = (t + 1) * source;
        Span& span = spans[static_cast<size_t>(t)];
        span.First = static_cast<int>(begin / target);
        std::vector<int64_t> overlaps;
        for (int64_t s = span.First; s * target < end; ++s)
            overlaps.push_back(std::min(end, (s + 1) * target) - std::max(begin, s * target));
        // Scale to fixed point, then put the rounding remainder on the largest weight so that
        // the weights add up to exactly one.
        uint32_t total = 0;
        for (int64_t overlap : overlaps) {
            span.Weights.push_back(static_cast<uint32_t>((overlap * WeightOne + source / 2) / source));
            total += span.Weights.back();
        }
        // If 2/3 and 1/3 each rounded the same way, the total would be one off WeightOne, and even
        // a flat area would come out a shade off.
        auto largest = std::max_element(span.Weights.begin(), span.Weights.end());
        *largest = *largest + WeightOne - total;
    }
    return spans;
}

AreaAverager::AreaAverager(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight, RowSink sink)
    : sourceHeight_(sourceHeight),
      targetWidth_(targetWidth),
      targetHeight_(targetHeight),
      sink_(std::move(sink)),
      columns_(CoverageSpans(sourceWidth, targetWidth)),
      rows_(CoverageSpans(sourceHeight, targetHeight)),
      across_(static_cast<size_t>(targetWidth) * 3),
      out_(static_cast<size_t>(targetWidth)) {}

// Each across_ entry is a channel value times weights that sum to WeightOne, three entries per
// target column; PushRow then weights it a second time.
void AreaAverager::AverageAcross(const uint32_t* row) {
    uint32_t* out = across_.data();
    for (const Span& span : columns_) {
        uint32_t r = 0, g = 0, b = 0;
        const uint32_t* pixel = row + span.First;
        for (uint32_t w : span.Weights) {
            r += w * RedOf(*pixel);
            g += w * GreenOf(*pixel);
            b += w * BlueOf(*pixel);
            ++pixel;
        }
        *out++ = r;
        *out++ = g;
        *out++ = b;
    }
}

void AreaAverager::PushRow(const uint32_t* row) {
    if (sourceRow_ >= sourceHeight_) return;
    AverageAcross(row);
    const int j = sourceRow_++;

    // Open a sum for every target row that this source row is the first to reach.
    const size_t values = across_.size();
    // sums_ holds open sums for consecutive target rows from nextRow_ on, so entry i belongs to
    // target row nextRow_ + i. spare_ recycles finished buffers, so a row costs no allocation once
    // a few are in use.
    while (nextRow_ + static_cast<int>(sums_.size()) < targetHeight_ &&
           rows_[static_cast<size_t>(nextRow_) + sums_.size()].First <= j) {
        std::vector<uint32_t> sum;
        if (!spare_.empty()) {
            sum = std::move(spare_.back());
            spare_.pop_back();
        }
        sum.assign(values, 0);
        sums_.push_back(std::move(sum));
    }
    // Add this row, weighted, to every open sum.
    for (size_t i = 0; i < sums_.size(); ++i) {
        const Span& span = rows_[static_cast<size_t>(nextRow_) + i];
        // j lies inside this span, since its sum was opened only once j reached First and is
        // closed when j reaches Last.
        const uint32_t w = span.Weights[static_cast<size_t>(j - span.First)];
        uint32_t* sum = sums_[i].data();
        const uint32_t* across = across_.data();
        for (size_t k = 0; k < values; ++k) sum[k] += w * across[k];
    }
    // Hand on every target row this source row completes.
    constexpr uint32_t Shift = 2 * WeightBits;
    // Shift removes both weightings and Half rounds to nearest. The sums stay in uint32_t, so 255
    // times WeightOne squared must fit.
    constexpr uint32_t Half = 1u << (Shift - 1);
    while (!sums_.empty() && rows_[static_cast<size_t>(nextRow_)].Last() == j) {
        const uint32_t* sum = sums_.front().data();
        for (int x = 0; x < targetWidth_; ++x, sum += 3)
            out_[static_cast<size_t>(x)] =
                MakeArgb(255, (sum[0] + Half) >> Shift, (sum[1] + Half) >> Shift, (sum[2] + Half) >> Shift);
        sink_(out_.data());
        spare_.push_back(std::move(sums_.front()));
        sums_.pop_front();
        ++nextRow_;
    }
}

}  // namespace velquo
