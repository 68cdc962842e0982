#include "imaging/geometry/AngleTrig.h"

#include <cmath>

namespace velquo {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Taylor series about 0, for 0 <= x <= pi / 4, where the terms kept leave an error below 1e-17.
SinCos SeriesOf(double x) {
    const double x2 = x * x;
    double sinSum = 0, cosSum = 0;
    double sinTerm = x, cosTerm = 1;
    for (int n = 1; n <= 10; ++n) {
        sinSum += sinTerm;
        cosSum += cosTerm;
        sinTerm *= -x2 / ((2.0 * n) * (2.0 * n + 1));
        cosTerm *= -x2 / ((2.0 * n - 1) * (2.0 * n));
    }
    return {sinSum, cosSum};
}

}  // namespace

SinCos SinCosOfDegrees(double degrees) {
    double d = std::fmod(degrees, 360.0);  // exact
    if (d < 0) d += 360.0;
    // Fold into the first octant; each fold is exact in degrees.
    const int quadrant = static_cast<int>(d / 90.0);
    double inQuadrant = d - 90.0 * quadrant;
    const bool upper = inQuadrant > 45.0;
    if (upper) inQuadrant = 90.0 - inQuadrant;
    SinCos r = SeriesOf(inQuadrant * (Pi / 180.0));
    if (upper) r = {r.Cos, r.Sin};
    switch (quadrant & 3) {
        case 1: return {r.Cos, -r.Sin};
        case 2: return {-r.Sin, -r.Cos};
        case 3: return {-r.Cos, r.Sin};
        default: return r;
    }
}

}  // namespace velquo
