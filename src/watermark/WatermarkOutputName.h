#pragma once

#include <string>
#include <string_view>

namespace velquo {

// The text a watermarked picture's name carries before its extension.
inline constexpr std::string_view WatermarkSuffix = "_Velquo水印";

// outputFolder (ending with a separator) + the source's file name with WatermarkSuffix put before
// its extension: the part from the file name's last ".", letter case kept. A name without one gets
// the suffix appended. a.jpg -> a_Velquo水印.jpg, photo.final.JPEG -> photo.final_Velquo水印.JPEG,
// scan -> scan_Velquo水印. A newer format's picture gets ".jpg" for its extension, since its
// output is JPEG data: photo.HEIC -> photo_Velquo水印.jpg.
std::string WatermarkOutputPath(std::string_view sourcePath, std::string_view outputFolder);

}  // namespace velquo
