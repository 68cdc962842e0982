#include "compress/CompressImage.h"

#include "compress/FitSize.h"
#include "files/FileIo.h"
#include "files/Paths.h"
#include "imaging/ImageDecoder.h"
#include "imaging/JpegWriter.h"
#include "imaging/Stretch.h"

namespace velquo {

EmptyTargetError::EmptyTargetError(int32_t width, int32_t height)
    : std::runtime_error("target size " + std::to_string(width) + " x " + std::to_string(height) +
                         " has no pixels; nothing written") {}

void CompressImage(const std::string& sourcePath, const std::string& outputPath, int32_t quality,
                   uint8_t sizeMode, int32_t sizeValue) {
    Raster source = LoadImageFile(PathFromUtf8(sourcePath));
    ComposeOverWhite(source);

    int32_t width = source.Width, height = source.Height;
    FitSize(sizeMode, sizeValue, width, height);
    if (width == 0 || height == 0) throw EmptyTargetError(width, height);

    const bool sameSize = width == source.Width && height == source.Height;
    const Raster scaled = sameSize ? Raster() : StretchArea(source, width, height);
    const std::vector<uint8_t> stream = EncodeJpeg(sameSize ? source : scaled, JpegSettings{quality, false});
    WriteFileAtomically(PathFromUtf8(outputPath), stream);
}

}  // namespace velquo
