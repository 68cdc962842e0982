#include "compress/CompressImage.h"

#include <stdexcept>

#include "compress/ScalePipeline.h"
#include "exif/CarriedMetadata.h"
#include "files/FileIo.h"
#include "files/Paths.h"
#include "imaging/ByteSource.h"

namespace velquo {

EmptyTargetError::EmptyTargetError(int32_t width, int32_t height)
    : std::runtime_error("target size " + std::to_string(width) + " x " + std::to_string(height) +
                         " has no pixels; nothing written") {}

void CompressImage(const std::string& sourcePath, const std::string& outputPath, int32_t quality,
                   uint8_t sizeMode, int32_t sizeValue, ProfileHandling profiles, DecodeNotes* notes) {
    const FileByteSource source(PathFromUtf8(sourcePath));
    WriteFileAtomically(PathFromUtf8(outputPath), CompressPicture(source, quality, sizeMode, sizeValue,
                                                                  DefaultScalingPath(), profiles, notes));
}

BudgetChoice CompressImageToBudget(const std::string& sourcePath, const std::string& outputPath,
                                   int32_t quality, uint8_t sizeMode, int32_t sizeValue,
                                   const SizeBudget& budget, ProfileHandling profiles, DecodeNotes* notes) {
    const FileByteSource source(PathFromUtf8(sourcePath));
    CarriedMetadata measuring(sourcePath);
    const FinalSize finalSize = [&measuring](const std::vector<uint8_t>& encoded) -> uint64_t {
        return measuring.CarriesAny() ? measuring.Apply(encoded).size() : encoded.size();
    };
    const BudgetOutput output = CompressPictureToBudget(source, quality, sizeMode, sizeValue, budget,
                                                        finalSize, DefaultScalingPath(), profiles, notes);
    // Carried afresh, as CopyExif carries them into an output on disk. The sections are rewritten
    // in place, so the size is the one measured; should that ever change, no file over budget is
    // written.
    CarriedMetadata metadata(sourcePath);
    const std::vector<uint8_t> bytes = metadata.Apply(output.Encoded);
    if (bytes.size() != output.Choice.Bytes)
        throw std::logic_error(
            "the metadata carried into the output changed its size after the budget was met");
    WriteFileAtomically(PathFromUtf8(outputPath), bytes);
    return output.Choice;
}

}  // namespace velquo
