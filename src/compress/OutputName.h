#pragma once

#include <string>
#include <string_view>

#include "compress/OutputSettings.h"

namespace velquo {

// The path a compressed picture is written to: outputDir + base + CompressSuffix + extension.
// A name holding ".jpeg" anywhere (any letter case) loses its last 5 characters and keeps the
// source's own extension as written; any other name loses its last 4 and gets ".jpg".
// "a.jpeg.png" thus becomes "a.jpe" + suffix + ".png". Characters, not bytes, are counted, so a
// multi-byte character is never cut in half. A name ending with a newer format's extension
// (".heic", ".webp", ".tiff", ...) loses that whole extension and gets ".jpg".
std::string CompressOutputPath(std::string_view sourcePath, std::string_view outputDir);

// The same base and suffix with the extension of the format written: for JPEG exactly the above,
// for WebP ".webp" ("Trip.JPEG" becomes "Trip" + suffix + ".webp").
std::string CompressOutputPath(std::string_view sourcePath, std::string_view outputDir, OutputFormat format);

// The file-name part of a path: everything after its last path separator.
std::string_view FileNameOf(std::string_view path);

}  // namespace velquo
