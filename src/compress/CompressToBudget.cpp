#include "compress/CompressToBudget.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "compress/BoundarySearch.h"
#include "compress/BytesCurve.h"
#include "compress/FitSize.h"
#include "imaging/formats/JpegWriter.h"
#include "imaging/geometry/Stretch.h"

namespace velquo {

namespace {

// d ln(bytes) / d ln(table scale): -0.4 to -0.8 over qualities 20 to 95 on the benchmark corpus at
// 1024 pixels, most pictures near -0.6.
constexpr double QualitySlope = -0.6;
// d ln(bytes) / d ln(longer side): bytes grow a little slower than the pixels, as a smaller
// picture packs more detail into each pixel.
constexpr double SideSlope = 1.8;

struct Candidate {
    std::vector<uint8_t> Encoded;
    uint64_t FinalBytes = 0;
    uint64_t ScanBytes = 0;  // the part that depends on the pixels and the quality
};

// Encodes candidates and judges them against the budget.
class Encoder {
public:
    Encoder(const CandidateCodec& codec, uint64_t maxBytes, const FinalSize& finalSize)
        : codec_(codec), maxBytes_(maxBytes), finalSize_(finalSize) {}

    Candidate Encode(const Raster& raster, int quality) {
        ++encodings_;
        Candidate candidate;
        candidate.Encoded = codec_.Encode(raster, quality);
        candidate.FinalBytes = finalSize_(candidate.Encoded);
        candidate.ScanBytes = codec_.PixelBytes(candidate.Encoded);
        // Headers, tables, profile and metadata: the same for every candidate.
        const uint64_t fixed =
            candidate.FinalBytes > candidate.ScanBytes ? candidate.FinalBytes - candidate.ScanBytes : 0;
        scanBudget_ = maxBytes_ > fixed ? maxBytes_ - fixed : 0;
        return candidate;
    }

    bool Fits(const Candidate& candidate) const { return candidate.FinalBytes <= maxBytes_; }
    // The entropy-coded bytes a candidate may have and still fit, as last measured.
    uint64_t ScanBudget() const { return scanBudget_; }
    int Encodings() const { return encodings_; }

private:
    const CandidateCodec& codec_;
    uint64_t maxBytes_;
    const FinalSize& finalSize_;
    uint64_t scanBudget_ = 0;
    int encodings_ = 0;
};

double QualityX(int quality) {
    return std::log(QualityTableScale(quality));
}

struct QualityFound {
    std::optional<int> Quality;  // nothing when not even the floor fits
    Candidate Best;
    uint64_t FloorScanBytes = 0;  // as measured, when the floor was tried
};

// The highest quality from floor to ceiling at which raster fits, with its candidate. atFloor,
// when given, is raster's candidate at floor, known to fit.
QualityFound HighestQualityThatFits(const Raster& raster, int floor, int ceiling, Encoder& encoder,
                                    std::optional<Candidate> atFloor) {
    BytesCurve curve(QualitySlope);
    QualityFound found;
    int yes = floor - 1;  // below the floor: taken to fit, never asked
    if (atFloor) {
        curve.Add(QualityX(floor), atFloor->ScanBytes);
        found.Best = std::move(*atFloor);
        yes = floor;
    }
    bool firstGuess = !atFloor;
    const auto guess = [&](int fits, int fails) {
        if (firstGuess) {
            firstGuess = false;
            return ceiling;
        }
        const std::optional<double> x = curve.XFor(encoder.ScanBudget());
        if (!x || encoder.ScanBudget() == 0) return fits + (fails - fits) / 2;
        return static_cast<int>(std::floor(QualityForTableScale(std::exp(*x))));
    };
    const auto ask = [&](int quality) {
        Candidate candidate = encoder.Encode(raster, quality);
        curve.Add(QualityX(quality), candidate.ScanBytes);
        if (quality == floor) found.FloorScanBytes = candidate.ScanBytes;
        if (!encoder.Fits(candidate)) return false;
        found.Best = std::move(candidate);  // each fitting answer lies above the one before
        return true;
    };
    const int quality = FindBoundary(yes, ceiling + 1, guess, ask);
    if (quality >= floor) found.Quality = quality;
    return found;
}

// raster at the step whose longer side is longerSide.
Raster AtLongerSide(const Raster& raster, int32_t longerSide) {
    int32_t width = raster.Width, height = raster.Height;
    FitSize(Sizing::LongerSide, longerSide, width, height);
    return StretchArea(raster, std::max(width, 1), std::max(height, 1));
}

}  // namespace

BudgetUnreachableError::BudgetUnreachableError(uint64_t budget, uint64_t smallest)
    : std::runtime_error("the size budget of " + std::to_string(budget) + " bytes is below the " +
                         std::to_string(smallest) +
                         " bytes of the smallest output this picture can have (its headers, colour "
                         "profile and metadata); nothing written"),
      budget_(budget),
      smallest_(smallest) {}

std::vector<int32_t> SmallerSteps(int32_t longerSide) {
    std::vector<int32_t> steps{std::max(longerSide, 1)};
    while (steps.back() > 1) {
        const auto next = static_cast<int32_t>(std::lround(steps.back() * SmallerStepFactor));
        steps.push_back(std::min(next, steps.back() - 1));
    }
    return steps;
}

CandidateCodec JpegCandidates(std::span<const uint8_t> carriedProfile, const JpegSettings& settings) {
    return {[carriedProfile, settings](const Raster& raster, int quality) {
                JpegSettings atQuality = settings;
                atQuality.Quality = quality;
                return EncodeJpeg(raster, atQuality, carriedProfile);
            },
            [](std::span<const uint8_t> encoded) { return EntropyCodedBytes(encoded); }};
}

BudgetOutput FitToBudget(const Raster& scaled, std::span<const uint8_t> carriedProfile, int32_t quality,
                         const SizeBudget& budget, const FinalSize& finalSize) {
    return FitToBudget(scaled, JpegCandidates(carriedProfile), quality, budget, finalSize);
}

BudgetOutput FitToBudget(const Raster& scaled, const CandidateCodec& codec, int32_t quality,
                         const SizeBudget& budget, const FinalSize& finalSize) {
    if (!budget.On()) throw std::logic_error("FitToBudget needs a budget");
    const int ceiling = std::clamp(quality, 1, 100);
    const int floor = std::clamp(budget.MinQuality, 1, ceiling);
    Encoder encoder(codec, *budget.MaxBytes, finalSize);
    const auto chosen = [&](int q, Candidate candidate, const Raster& raster, bool smaller) {
        return BudgetOutput{
            std::move(candidate.Encoded),
            BudgetChoice{q, raster.Width, raster.Height, candidate.FinalBytes, smaller, encoder.Encodings()}};
    };

    QualityFound atFullSize = HighestQualityThatFits(scaled, floor, ceiling, encoder, std::nullopt);
    if (atFullSize.Quality) return chosen(*atFullSize.Quality, std::move(atFullSize.Best), scaled, false);

    // Smaller steps at the floor quality. The full size failed there; one pixel is the smallest
    // output the picture can have: when that fails too, nothing will fit.
    const std::vector<int32_t> steps = SmallerSteps(std::max(scaled.Width, scaled.Height));
    const int last = static_cast<int>(steps.size()) - 1;
    Raster onePixel = AtLongerSide(scaled, steps.back());
    Candidate onePixelAtFloor = encoder.Encode(onePixel, floor);
    if (last == 0 || !encoder.Fits(onePixelAtFloor))
        throw BudgetUnreachableError(*budget.MaxBytes, onePixelAtFloor.FinalBytes);

    const auto sideX = [&](int step) {
        return std::log(static_cast<double>(steps[static_cast<size_t>(step)]));
    };
    BytesCurve curve(SideSlope);
    curve.Add(sideX(0), atFullSize.FloorScanBytes);
    struct Fitting {
        Raster Pixels;
        Candidate AtFloor;
    };
    Fitting best{std::move(onePixel), std::move(onePixelAtFloor)};
    const auto guess = [&](int fits, int fails) {
        const std::optional<double> x = curve.XFor(encoder.ScanBudget());
        if (!x) return fails + (fits - fails) / 2;
        // The largest step predicted to fit.
        const double side = std::exp(*x);
        return static_cast<int>(
            std::find_if(steps.begin(), steps.end(), [&](int32_t s) { return s <= side; }) - steps.begin());
    };
    const auto ask = [&](int step) {
        Raster pixels = AtLongerSide(scaled, steps[static_cast<size_t>(step)]);
        Candidate candidate = encoder.Encode(pixels, floor);
        curve.Add(sideX(step), candidate.ScanBytes);
        if (!encoder.Fits(candidate)) return false;
        best = Fitting{std::move(pixels), std::move(candidate)};  // each one larger than the last
        return true;
    };
    FindBoundary(last, 0, guess, ask);

    QualityFound atStep =
        HighestQualityThatFits(best.Pixels, floor, ceiling, encoder, std::move(best.AtFloor));
    return chosen(*atStep.Quality, std::move(atStep.Best), best.Pixels, true);
}

BudgetOutput CompressPictureToBudget(const ByteSource& source, int32_t quality, Sizing sizeMode,
                                     int32_t sizeValue, const SizeBudget& budget, const FinalSize& finalSize,
                                     ScalingPath path, ProfileHandling profiles, DecodeNotes* notes) {
    const ScaledPicture scaled = ScaleForEncoding(source, sizeMode, sizeValue, path, profiles, notes);
    return FitToBudget(scaled.Pixels, scaled.CarriedProfile, quality, budget, finalSize);
}

}  // namespace velquo
