#pragma once

#include <string>

namespace velquo {

// Carries a JPEG source's EXIF, IPTC and comment sections into the compressed output, with the
// EXIF pixel dimensions set to the output's size; from a HEIF, AVIF or WebP source its EXIF block,
// from a TIFF its EXIF and IPTC, the same way (ReadContainerMetadata: the Orientation set to 1
// where the rows were turned). Lets no
// failure escape: on any problem the output stays as the encoder wrote it.
void CopyExif(const std::string& sourcePath, const std::string& outputPath) noexcept;

}  // namespace velquo
