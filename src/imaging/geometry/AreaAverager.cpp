#include "imaging/geometry/AreaAverager.h"

#include <algorithm>
#include <cstring>

// VELQUO_PLAIN_AVERAGING builds the plain loop on x86 too, for its tests.
#if (defined(__SSE2__) || defined(_M_X64)) && !defined(VELQUO_PLAIN_AVERAGING)
#define VELQUO_SSE2_AVERAGING 1
#include <emmintrin.h>
#endif

#include "imaging/Raster.h"

namespace velquo {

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
        auto largest = std::max_element(span.Weights.begin(), span.Weights.end());
        *largest = *largest + WeightOne - total;
    }
    return spans;
}

AreaAverager::AreaAverager(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight, RowSink sink)
    : sourceWidth_(sourceWidth),
      sourceHeight_(sourceHeight),
      targetWidth_(targetWidth),
      targetHeight_(targetHeight),
      sink_(std::move(sink)),
      rows_(CoverageSpans(sourceHeight, targetHeight)),
      across_(static_cast<size_t>(targetWidth) * Lanes),
      out_(static_cast<size_t>(targetWidth)) {
    const std::vector<Span> columns = CoverageSpans(sourceWidth, targetWidth);
    size_t widest = 1;
    for (const Span& span : columns) widest = std::max(widest, span.Weights.size());
    pairsPerColumn_ = static_cast<int>((widest + 1) / 2);
    const int window = 2 * pairsPerColumn_;
    if (sourceWidth < window) paddedRow_.assign(static_cast<size_t>(window), 0);
    const int readWidth = std::max(sourceWidth, window);
    std::vector<uint32_t> weights(static_cast<size_t>(window));
    for (const Span& span : columns) {
        // Starting early where the window would run past the row's end.
        const int start = std::min(span.First, readWidth - window);
        std::fill(weights.begin(), weights.end(), 0);
        std::copy(span.Weights.begin(), span.Weights.end(), weights.begin() + (span.First - start));
        columnStart_.push_back(start);
        for (size_t i = 0; i < weights.size(); i += 2)
            columnPairs_.push_back(weights[i] | weights[i + 1] << 16);
    }
}

const uint32_t* AreaAverager::PaddedCopy(const uint32_t* row) {
    std::copy_n(row, sourceWidth_, paddedRow_.begin());
    return paddedRow_.data();
}

#if VELQUO_SSE2_AVERAGING

namespace {

// Two source pixels at a time: their bytes widened and interleaved channel by channel, so that one
// multiply-add of 16-bit pairs weighs both into all four lanes. Pairs is a compile-time count
// for the usual narrow spans (the loop then unrolls) and 0 for "as given".
template <int Pairs>
void AverageAcrossSse2(const uint32_t* row, const int* starts, const uint32_t* weights, uint32_t* out,
                       int targetWidth, int pairs) {
    if constexpr (Pairs > 0) pairs = Pairs;
    const __m128i zero = _mm_setzero_si128();
    for (int t = 0; t < targetWidth; ++t, weights += pairs, out += 4) {
        const uint32_t* pixel = row + starts[t];
        __m128i sum = zero;
        for (int k = 0; k < pairs; ++k, pixel += 2) {
            const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixel));
            const __m128i words = _mm_unpacklo_epi8(bytes, zero);                        // p0 lanes, p1 lanes
            const __m128i paired = _mm_unpacklo_epi16(words, _mm_srli_si128(words, 8));  // p0 p1 per lane
            sum = _mm_add_epi32(sum, _mm_madd_epi16(paired, _mm_set1_epi32(static_cast<int>(weights[k]))));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), sum);
    }
}

}  // namespace

void AreaAverager::AverageAcross(const uint32_t* row) {
    if (!paddedRow_.empty()) row = PaddedCopy(row);
    const int* starts = columnStart_.data();
    const uint32_t* weights = columnPairs_.data();
    uint32_t* out = across_.data();
    switch (pairsPerColumn_) {
        case 1: AverageAcrossSse2<1>(row, starts, weights, out, targetWidth_, 1); break;
        case 2: AverageAcrossSse2<2>(row, starts, weights, out, targetWidth_, 2); break;
        case 3: AverageAcrossSse2<3>(row, starts, weights, out, targetWidth_, 3); break;
        default: AverageAcrossSse2<0>(row, starts, weights, out, targetWidth_, pairsPerColumn_); break;
    }
}

void AreaAverager::FinishRow(const uint32_t* sum) {
    constexpr int Shift = 2 * WeightBits;
    const __m128i half = _mm_set1_epi32(1 << (Shift - 1));
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int x = 0;
    for (; x + 4 <= targetWidth_; x += 4, sum += 4 * Lanes) {
        __m128i lanes[4];
        for (int i = 0; i < 4; ++i)
            lanes[i] = _mm_srli_epi32(
                _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sum + Lanes * i)), half),
                Shift);
        const __m128i words =
            _mm_packus_epi16(_mm_packs_epi32(lanes[0], lanes[1]), _mm_packs_epi32(lanes[2], lanes[3]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out_.data() + x), _mm_or_si128(words, opaque));
    }
    for (; x < targetWidth_; ++x, sum += Lanes) {
        const __m128i lanes = _mm_srli_epi32(
            _mm_add_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sum)), half), Shift);
        const __m128i word = _mm_packus_epi16(_mm_packs_epi32(lanes, lanes), lanes);
        out_[static_cast<size_t>(x)] = static_cast<uint32_t>(_mm_cvtsi128_si32(word)) | 0xFF000000u;
    }
}

#else

// Lanes in the order of the pixel's bytes in memory, as the vector version has them.
namespace {
uint32_t ByteOf(uint32_t pixel, size_t lane) {
    uint8_t bytes[4];
    std::memcpy(bytes, &pixel, 4);
    return bytes[lane];
}
}  // namespace

void AreaAverager::AverageAcross(const uint32_t* row) {
    if (!paddedRow_.empty()) row = PaddedCopy(row);
    const uint32_t* weights = columnPairs_.data();
    for (int t = 0; t < targetWidth_; ++t) {
        const uint32_t* pixel = row + columnStart_[static_cast<size_t>(t)];
        uint32_t* out = across_.data() + Lanes * static_cast<size_t>(t);
        std::fill_n(out, Lanes, 0);
        for (int k = 0; k < pairsPerColumn_; ++k, ++weights, pixel += 2)
            for (size_t lane = 0; lane < Lanes; ++lane)
                out[lane] +=
                    (*weights & 0xFFFF) * ByteOf(pixel[0], lane) + (*weights >> 16) * ByteOf(pixel[1], lane);
    }
}

void AreaAverager::FinishRow(const uint32_t* sum) {
    constexpr uint32_t Shift = 2 * WeightBits;
    constexpr uint32_t Half = 1u << (Shift - 1);
    for (int x = 0; x < targetWidth_; ++x, sum += Lanes) {
        uint8_t bytes[4];
        for (size_t lane = 0; lane < Lanes; ++lane)
            bytes[lane] = static_cast<uint8_t>((sum[lane] + Half) >> Shift);
        uint32_t word;
        std::memcpy(&word, bytes, 4);
        out_[static_cast<size_t>(x)] = word | 0xFF000000u;
    }
}

#endif

namespace {

// sum += weight × values, lane by lane: the vertical step, a loop the compiler vectorises. Where
// the processor has AVX2 it multiplies eight 32-bit lanes at once (SSE2 has no 32-bit multiply).
// Not under ThreadSanitizer: the clones' ifunc resolver runs before its runtime is up.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELQUO_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define VELQUO_THREAD_SANITIZER 1
#endif
#if defined(__GNUC__) && defined(__x86_64__) && defined(__linux__) && !defined(VELQUO_PLAIN_AVERAGING) && \
    !defined(VELQUO_THREAD_SANITIZER)
__attribute__((target_clones("avx2", "default")))
#endif
void AddWeighted(uint32_t* __restrict sum, const uint32_t* __restrict values, size_t count, uint32_t weight) {
    for (size_t k = 0; k < count; ++k) sum[k] += weight * values[k];
}

}  // namespace

void AreaAverager::PushRow(const uint32_t* row) {
    if (sourceRow_ >= sourceHeight_) return;
    AverageAcross(row);
    const int j = sourceRow_++;

    // Open a sum for every target row that this source row is the first to reach.
    const size_t values = across_.size();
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
        const uint32_t w = span.Weights[static_cast<size_t>(j - span.First)];
        AddWeighted(sums_[i].data(), across_.data(), values, w);
    }
    // Hand on every target row this source row completes.
    while (!sums_.empty() && rows_[static_cast<size_t>(nextRow_)].Last() == j) {
        FinishRow(sums_.front().data());
        sink_(out_.data());
        spare_.push_back(std::move(sums_.front()));
        sums_.pop_front();
        ++nextRow_;
    }
}

}  // namespace velquo
