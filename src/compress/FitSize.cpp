#include "compress/FitSize.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace velquo {

namespace {

// long double is the x87 extended format on the compilers we build with on x86; elsewhere the
// sizes of a few tie cases may differ.
using Extended = long double;
#if defined(__x86_64__) || defined(__i386__)
static_assert(std::numeric_limits<Extended>::digits >= 64, "FitSize needs 64-bit significands");
#endif

Extended Divide(Extended numerator, Extended denominator) {
    if (denominator == 0) {
        if (numerator == 0) throw FloatingPointError("Invalid floating point operation");
        throw FloatingPointError("Floating point division by zero");
    }
    const Extended quotient = numerator / denominator;
    if (std::isinf(quotient)) throw FloatingPointError("Floating point overflow");
    return quotient;
}

// A double rounded from an extended value, as a ratio is stored between the steps.
double StoreAsDouble(Extended value) {
    const double stored = static_cast<double>(value);
    if (std::isinf(stored)) throw FloatingPointError("Floating point overflow");
    return stored;
}

// Rounds to the nearest integer, ties to even, and keeps the low 32 bits. Values beyond the
// 64-bit integer range are an invalid operation, as the hardware conversion reports them.
int32_t RoundToSide(Extended value) {
    constexpr Extended Limit = 9223372036854775808.0L;  // 2^63
    if (std::isnan(value) || value >= Limit || value < -Limit)
        throw FloatingPointError("Invalid floating point operation");
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long long rounded = std::llrintl(value);
    std::fesetround(previous);
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(rounded)));
}

}  // namespace

void FitSize(Sizing sizeMode, int32_t sizeValue, int32_t& width, int32_t& height) {
    const Extended w = width, h = height;
    if (sizeMode == Sizing::Percent) {
        const Extended ratio = StoreAsDouble(Divide(sizeValue, 100));
        width = RoundToSide(w * ratio);
        height = RoundToSide(h * ratio);
    } else if (sizeMode == Sizing::LongerSide) {
        const Extended divisor = StoreAsDouble(Divide(height > width ? h : w, sizeValue));
        width = RoundToSide(Divide(w, divisor));
        height = RoundToSide(Divide(h, divisor));
    }
}

}  // namespace velquo
