#include "compress/CompressImage.h"

#include "compress/ScalePipeline.h"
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

}  // namespace velquo
