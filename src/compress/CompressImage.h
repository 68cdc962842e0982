#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "compress/CompressToBudget.h"
#include "compress/SizeBudget.h"
#include "imaging/ColourPlan.h"
#include "imaging/DecodeNotes.h"

namespace velquo {

// The target size has a side of 0: there is no picture to encode, so no file is written.
class EmptyTargetError : public std::runtime_error {
public:
    EmptyTargetError(int32_t width, int32_t height);
};

// Decodes the source, composes it over white, scales it to FitSize's target by area averaging,
// encodes it with the JPEG writer at quality and replaces outputPath with the result in one step.
// A colour profile is kept or rendered as profiles says (ColourPlan).
// Any failure throws (ImagingError, FloatingPointError, EmptyTargetError, FileError) and leaves
// outputPath as it was. A damaged source that still decoded is written and told through notes.
void CompressImage(const std::string& sourcePath, const std::string& outputPath, int32_t quality,
                   uint8_t sizeMode, int32_t sizeValue, ProfileHandling profiles = ProfileHandling::Carry,
                   DecodeNotes* notes = nullptr);

// CompressImage held to budget (budget.On()), with the source's metadata carried in as CopyExif
// carries it and counted toward the budget; the output is written once, complete. Throws what
// CompressImage throws, and BudgetUnreachableError.
BudgetChoice CompressImageToBudget(const std::string& sourcePath, const std::string& outputPath,
                                   int32_t quality, uint8_t sizeMode, int32_t sizeValue,
                                   const SizeBudget& budget,
                                   ProfileHandling profiles = ProfileHandling::Carry,
                                   DecodeNotes* notes = nullptr);

}  // namespace velquo
