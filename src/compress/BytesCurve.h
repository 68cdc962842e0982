#pragma once
// How the bytes of a JPEG's entropy-coded data follow a setting of the encoder, for guessing
// where a size budget is met: ln(bytes) taken as a straight line in x, a transform of the setting
// the caller chooses so that the line holds (ln of the quality's table scale, ln of a side).
// Measured points give the line; before two are known a slope measured beforehand stands in.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velquo {

class BytesCurve {
public:
    explicit BytesCurve(double priorSlope) : priorSlope_(priorSlope) {}

    void Add(double x, uint64_t bytes);

    // The x at which the line reaches bytes, from the points nearest to it: the two that hold it
    // between them where there are such, else the two closest. Nothing when no point is known.
    std::optional<double> XFor(uint64_t bytes) const;

private:
    struct Point {
        double X;
        double LnBytes;
    };
    double priorSlope_;
    std::vector<Point> points_;
};

// The factor, in per cent, by which jpeg_set_quality scales the base quantisation tables for
// quality (limited to 1..100); at least 1, so that its logarithm is finite at quality 100.
double QualityTableScale(int quality);
// The quality, as a real number, whose table scale is scale.
double QualityForTableScale(double scale);

// The bytes of the entropy-coded data of the JPEG stream in jpeg: everything after the first
// scan's header up to the end-of-image marker. All of it when no scan header is found.
uint64_t EntropyCodedBytes(std::span<const uint8_t> jpeg);

}  // namespace velquo
