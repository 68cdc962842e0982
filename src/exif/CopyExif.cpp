#include "exif/CopyExif.h"

#include "exif/CarriedMetadata.h"
#include "files/FileIo.h"
#include "files/Paths.h"

namespace velquo {

void CopyExif(const std::string& sourcePath, const std::string& outputPath) noexcept {
    try {
        CarriedMetadata metadata(sourcePath);
        if (!metadata.CarriesAny()) return;
        const std::filesystem::path output = PathFromUtf8(outputPath);
        const std::vector<uint8_t> encoded = ReadWholeFile(output);
        const std::vector<uint8_t> carried = metadata.Apply(encoded);
        if (carried != encoded) WriteFileAtomically(output, carried);
    } catch (...) {
        // Silent by design: the output keeps what the encoder wrote.
    }
}

}  // namespace velquo
