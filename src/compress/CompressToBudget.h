#pragma once
// A picture compressed to fit a size budget: the highest quality whose output fits, at the size
// the scale settings give; when even the lowest quality allowed does not fit, the largest of a
// ladder of smaller sizes at which it does, again at the highest quality that fits there.
//
// The picture is decoded and scaled once; each candidate is the scaled raster encoded in memory
// by the JPEG writer with the settings of every output, so the output is byte for byte what
// CompressPicture writes at the chosen quality and size. The requested quality is both the first
// candidate (most pictures fit it, at the cost of one encoding) and the highest: a budget never
// makes an output better or larger than it would be without one. Further candidates are guessed
// from the bytes measured so far (BytesCurve) and narrowed to the boundary (FindBoundary), where
// the chosen quality fits and the next one up does not.

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <vector>

#include "compress/ScalePipeline.h"
#include "compress/SizeBudget.h"
#include "imaging/formats/JpegRowWriter.h"
#include "imaging/Raster.h"

namespace velquo {

// Not even the smallest output the picture can have, one pixel at the lowest quality allowed,
// fits: the budget is below what its headers, profile and metadata take.
class BudgetUnreachableError : public std::runtime_error {
public:
    BudgetUnreachableError(uint64_t budget, uint64_t smallest);
    uint64_t Budget() const { return budget_; }
    uint64_t Smallest() const { return smallest_; }

private:
    uint64_t budget_, smallest_;
};

// How a budget was met.
struct BudgetChoice {
    int32_t Quality = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    uint64_t Bytes = 0;        // the output's size on disk
    bool MadeSmaller = false;  // smaller than the scale settings' target
    int Encodings = 0;         // candidates encoded to find it
};

struct BudgetOutput {
    std::vector<uint8_t> Encoded;  // the JPEG writer's stream, before any metadata is carried in
    BudgetChoice Choice;
};

// The size on disk of an output the encoder wrote as encoded (with the metadata carried into it).
using FinalSize = std::function<uint64_t(const std::vector<uint8_t>& encoded)>;

// How the candidates are made: the encoder's stream for a raster at a quality, and the part of such
// a stream that the quality changes (the entropy-coded data), which the guesses follow.
struct CandidateCodec {
    std::function<std::vector<uint8_t>(const Raster& raster, int quality)> Encode;
    std::function<uint64_t(std::span<const uint8_t> encoded)> PixelBytes;
};

// The JPEG writer's candidates: EncodeJpeg with settings at each quality and carriedProfile.
CandidateCodec JpegCandidates(std::span<const uint8_t> carriedProfile, const JpegSettings& settings = {});

// Each side of a step of the ladder of smaller sizes is this fraction of the step before: 81 % of
// the pixels and about 83 % of the bytes at one quality. Near the usual floor a quality step is
// worth about 1.3 % of the bytes (the benchmark corpus at 1024 pixels), so the quality search at
// the chosen step gives back in quality what the step took in size, while a picture made smaller
// is at most a tenth of a side smaller than the largest that would fit at the floor. Finer steps
// would buy little: at single pixels the bytes do not even fall steadily (a corpus photo at 1000
// to 1019 pixels wide took more bytes for one pixel less in 6 of 19 steps), and the guesses
// already skip the steps that cannot be the answer.
inline constexpr double SmallerStepFactor = 0.9;

// The longer sides of the ladder from longerSide down to 1: each the step factor of the one
// before, rounded, and at least one pixel shorter.
std::vector<int32_t> SmallerSteps(int32_t longerSide);

// scaled fitted to budget (budget.On()). quality is the requested quality (limited to 1..100),
// budget.MinQuality the lowest to go to (limited to 1..quality). Throws BudgetUnreachableError.
BudgetOutput FitToBudget(const Raster& scaled, std::span<const uint8_t> carriedProfile, int32_t quality,
                         const SizeBudget& budget, const FinalSize& finalSize);
// The same with candidates made by codec (another format, or other encoder settings).
BudgetOutput FitToBudget(const Raster& scaled, const CandidateCodec& codec, int32_t quality,
                         const SizeBudget& budget, const FinalSize& finalSize);

// The picture in source scaled as CompressPicture scales it, then fitted to budget. Throws what
// CompressPicture throws, and BudgetUnreachableError.
BudgetOutput CompressPictureToBudget(const ByteSource& source, int32_t quality, Sizing sizeMode,
                                     int32_t sizeValue, const SizeBudget& budget, const FinalSize& finalSize,
                                     ScalingPath path = DefaultScalingPath(),
                                     ProfileHandling profiles = ProfileHandling::Carry,
                                     DecodeNotes* notes = nullptr);

}  // namespace velquo
