#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "compress/CompressToBudget.h"
#include "compress/OutputSettings.h"
#include "compress/SizeBudget.h"
#include "compress/TargetGeometry.h"
#include "imaging/colour/ColourPlan.h"
#include "imaging/formats/DecodeNotes.h"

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
                   Sizing sizeMode, int32_t sizeValue, ProfileHandling profiles = ProfileHandling::Carry,
                   DecodeNotes* notes = nullptr);

// CompressImage held to budget (budget.On()), with the source's metadata carried in as CopyExif
// carries it and counted toward the budget; the output is written once, complete. Throws what
// CompressImage throws, and BudgetUnreachableError.
BudgetChoice CompressImageToBudget(const std::string& sourcePath, const std::string& outputPath,
                                   int32_t quality, Sizing sizeMode, int32_t sizeValue,
                                   const SizeBudget& budget,
                                   ProfileHandling profiles = ProfileHandling::Carry,
                                   DecodeNotes* notes = nullptr);

// How a picture written by CompressImageAs came out.
struct PictureWritten {
    std::optional<BudgetChoice> Budget;  // how its budget was met, when it had one and was encoded
    bool NeverLargerKept = false;        // its source's own bytes were written, being smaller
};

// CompressImage with every size mode and every choice of output, held to budget when budget.On():
//  - the size as size asks (NoEnlarge and QuarterTurn are taken from output and from the source's
//    EXIF orientation), a box to fill cut at its centre before encoding;
//  - where the output will say nothing of the source's orientation (StripMetadata::All) or its
//    viewers may not heed it (WebP), the rows are turned upright first and the EXIF carried says 1;
//  - encoded as output.Format says, with the JPEG's progressive scans and optimised tables when
//    asked; the metadata carried in memory, stripped as asked, its EXIF pixel size the output's;
//  - with NeverLarger, the source's own bytes (Strip applied to its segments) where the output
//    would be larger and it is a JPEG of the same pixel size and orientation, read without damage,
//    whose colour needs no rendering (so the two show the same picture);
//  - written to outputPath in one step, then, with KeepDates, given the source's dates.
// A run with every choice off writes what CompressImage followed by CopyExif writes, or
// CompressImageToBudget with a budget. Throws what they throw, and FileError for dates that cannot
// be set (the output stays).
PictureWritten CompressImageAs(const std::string& sourcePath, const std::string& outputPath, int32_t quality,
                               const SizeRequest& size, const OutputSettings& output,
                               const SizeBudget& budget, ProfileHandling profiles = ProfileHandling::Carry,
                               DecodeNotes* notes = nullptr);

}  // namespace velquo
