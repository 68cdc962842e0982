#pragma once
// The target size of a compressed picture.
//
// Computed in extended precision (64-bit significands) with ties rounded to even, as the sizes the
// program has always produced depend on it: 10 % of 25 is 3, where 53-bit doubles would give 2.
// Each side is rounded to the nearest integer and its low 32 bits kept. Nothing clamps the result:
// a side may come out 0 or enlarge.

#include <cstdint>
#include <stdexcept>

#include "compress/Sizing.h"

namespace velquo {

// A floating-point fault; what() is one of "Floating point division by zero",
// "Invalid floating point operation", "Floating point overflow".
class FloatingPointError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Sizing::Percent: sizeValue per cent of each side; Sizing::LongerSide: the longer side becomes
// sizeValue pixels; any other mode keeps width and height.
void FitSize(Sizing sizeMode, int32_t sizeValue, int32_t& width, int32_t& height);

}  // namespace velquo
