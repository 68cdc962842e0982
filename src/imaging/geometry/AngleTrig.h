#pragma once
// Sine and cosine of an angle in degrees, worked out with additions and multiplications only, so
// that every system gives the same bits (the C library's sin and cos may differ in the last place
// from one system to another, and a turned mark would then differ by a level here and there).

namespace velquo {

struct SinCos {
    double Sin = 0;
    double Cos = 1;
};

// Exact for multiples of 90 degrees; within a few units in the last place elsewhere.
SinCos SinCosOfDegrees(double degrees);

}  // namespace velquo
