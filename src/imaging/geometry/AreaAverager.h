#pragma once
// Area averaging fed one source row at a time: every target pixel is the coverage-weighted mean
// of the source pixels under it. Only the rows still being summed are held, so a picture of any
// size shrinks in a few rows of memory.
//
// Weights are fixed point (2^11 to a pixel in each direction), so a plain colour stays exactly
// itself and one-pixel stripes halved give a uniform grey; channels round to the nearest level.
// Sources are taken as opaque (compose them over white first); the rows that come out are opaque.

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace velquo {

class AreaAverager {
public:
    // Receives each finished target row, from the top, targetWidth words.
    using RowSink = std::function<void(const uint32_t* row)>;

    AreaAverager(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight, RowSink sink);

    // The next source row, from the top, sourceWidth words. Finished target rows go to the sink
    // before this returns; after the last source row every target row has gone.
    void PushRow(const uint32_t* row);

    // How a run of source pixels makes one target pixel: the first source index and fixed-point
    // weights adding up to WeightOne.
    struct Span {
        int First = 0;
        std::vector<uint32_t> Weights;
        int Last() const { return First + static_cast<int>(Weights.size()) - 1; }
    };
    static constexpr uint32_t WeightBits = 11;
    static constexpr uint32_t WeightOne = 1u << WeightBits;
    static std::vector<Span> CoverageSpans(int sourceLength, int targetLength);

private:
    void AverageAcross(const uint32_t* row);
    const uint32_t* PaddedCopy(const uint32_t* row);
    void FinishRow(const uint32_t* sum);

    // Lanes per target pixel in the sums: the pixel's four bytes in memory order, alpha unused.
    static constexpr size_t Lanes = 4;

    int sourceWidth_, sourceHeight_, targetWidth_, targetHeight_;
    RowSink sink_;
    std::vector<Span> rows_;
    // The columns as flat tables: every target pixel reads the same number of source pixels, in
    // pairs, from its own start (zero weights outside its span); the weights are packed two to a
    // word (16 bits each, the first pixel's low). Rows narrower than that window are read from a
    // zero-padded copy.
    int pairsPerColumn_ = 1;
    std::vector<int> columnStart_;
    std::vector<uint32_t> columnPairs_;
    std::vector<uint32_t> paddedRow_;
    std::vector<uint32_t> across_;              // the current source row averaged across, Lanes per pixel
    std::deque<std::vector<uint32_t>> sums_;    // target rows being summed, from nextRow_ on
    std::vector<std::vector<uint32_t>> spare_;  // finished sums kept for reuse
    std::vector<uint32_t> out_;
    int sourceRow_ = 0;
    int nextRow_ = 0;  // the first target row not yet finished
};

}  // namespace velquo
