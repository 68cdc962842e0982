#pragma once

#include <string>

namespace velquo {

// Carries a JPEG source's EXIF, IPTC and comment sections into the compressed output, with the
// EXIF pixel dimensions set to the output's size. Lets no failure escape: on any problem the
// output stays as the encoder wrote it.
void CopyExif(const std::string& sourcePath, const std::string& outputPath) noexcept;

}  // namespace velquo
