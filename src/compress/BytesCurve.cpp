#include "compress/BytesCurve.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "imaging/formats/JpegSegments.h"

namespace velquo {

void BytesCurve::Add(double x, uint64_t bytes) {
    points_.push_back({x, std::log(static_cast<double>(std::max<uint64_t>(bytes, 1)))});
}

std::optional<double> BytesCurve::XFor(uint64_t bytes) const {
    if (points_.empty()) return std::nullopt;
    const double target = std::log(static_cast<double>(std::max<uint64_t>(bytes, 1)));
    // The nearest point at or below the target and the nearest above it, when both exist.
    const Point* below = nullptr;
    const Point* above = nullptr;
    for (const Point& p : points_) {
        if (p.LnBytes <= target && (!below || p.LnBytes > below->LnBytes)) below = &p;
        if (p.LnBytes > target && (!above || p.LnBytes < above->LnBytes)) above = &p;
    }
    if (!below || !above) {
        // Both on one side: the two closest to the target.
        std::vector<const Point*> nearest;
        for (const Point& p : points_) nearest.push_back(&p);
        std::sort(nearest.begin(), nearest.end(), [&](const Point* a, const Point* b) {
            return std::abs(a->LnBytes - target) < std::abs(b->LnBytes - target);
        });
        below = nearest[0];
        above = nearest.size() > 1 ? nearest[1] : nullptr;
    }
    double slope = priorSlope_;
    if (above && above->X != below->X) {
        const double measured = (above->LnBytes - below->LnBytes) / (above->X - below->X);
        // A measured slope far from the expected one is noise between two close points.
        const double ratio = measured / priorSlope_;
        if (ratio > 0.25 && ratio < 4) slope = measured;
    }
    return below->X + (target - below->LnBytes) / slope;
}

double QualityTableScale(int quality) {
    quality = std::clamp(quality, 1, 100);
    const double scale = quality < 50 ? 5000.0 / quality : 200.0 - 2.0 * quality;
    return std::max(scale, 1.0);
}

double QualityForTableScale(double scale) {
    return scale > 100 ? 5000.0 / scale : (200.0 - scale) / 2.0;
}

uint64_t EntropyCodedBytes(std::span<const uint8_t> jpeg) {
    JpegSegmentWalk walk(jpeg);
    while (const std::optional<JpegSegment> segment = walk.Next()) {
        if (segment->Marker != 0xDA) continue;
        const uint64_t at = segment->End();  // the scan's data
        const uint64_t end = jpeg.size() >= 2 ? jpeg.size() - 2 : 0;
        return at <= end ? end - at : 0;
    }
    return jpeg.size();
}

}  // namespace velquo
