#include "exif/CopyExif.h"

#include "exif/ImgData.h"
#include "exif/JpegImage.h"
#include "files/Paths.h"
#include "imaging/ByteSource.h"
#include "imaging/ContainerExif.h"

namespace velquo {

void CopyExif(const std::string& sourcePath, const std::string& outputPath) noexcept {
    try {
        TimgData data(255);
        if (!data.ReadMetadata(sourcePath)) {
            // HEIF, AVIF and WebP keep their EXIF in a box or chunk of their own.
            const std::vector<uint8_t> block = ReadContainerExif(FileByteSource(PathFromUtf8(sourcePath)));
            if (!data.TakeExifBlock(block)) return;
        }
        if (!data.ExifPresent()) return;
        const JpegImage image = LoadJpegImage(PathFromUtf8(outputPath));
        data.RewriteJpegWithMetadata(image, outputPath, true);
    } catch (...) {
        // Silent by design: the output keeps what the encoder wrote.
    }
}

}  // namespace velquo
