#include "exif/CopyExif.h"

#include "exif/ImgData.h"
#include "exif/JpegImage.h"
#include "files/Paths.h"

namespace velquo {

void CopyExif(const std::string& sourcePath, const std::string& outputPath) noexcept {
    try {
        TimgData data(255);
        if (!data.ReadMetadata(sourcePath) || !data.ExifPresent()) return;
        const JpegImage image = LoadJpegImage(PathFromUtf8(outputPath));
        data.RewriteJpegWithMetadata(image, outputPath, true);
    } catch (...) {
        // Silent by design: the output keeps what the encoder wrote.
    }
}

}  // namespace velquo
