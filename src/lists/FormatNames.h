#pragma once
// The names of picture formats a user gives to say what a folder contributes (the command line's
// --formats), and the file extensions each stands for.

#include <string>
#include <string_view>

#include "lists/FolderListing.h"

namespace velquo {

// The known names, for messages and help: "jpg, jpeg, bmp, png, heic, heif, avif, webp, tif, tiff".
const std::string& KnownFormatNames();

// The mask of a comma-separated list of names, in any letter case: jpg and jpeg stand for .jpg and
// .jpeg, heic and heif for .heic and .heif, tif and tiff for .tif and .tiff, the others for
// themselves. Throws std::invalid_argument naming the first unknown or empty name.
FolderMask FolderMaskOfFormats(const std::string& list);

// The length of name's extension when it is one of the newer formats' (".heic", ".heif", ".avif",
// ".webp", ".tif", ".tiff", any letter case), whose pictures come out as JPEG files named ".jpg";
// 0 for any other name.
size_t NewerFormatExtensionLength(std::string_view name);

// True when name's extension (from its last full stop) is one a single dropped file may have: one
// of the formats above, ".bmp", ".jpg", ".jpeg", ".png", ".heic", ".heif", ".avif", ".webp", ".tif"
// or ".tiff", in any letter case.
bool HasAcceptedDropExtension(std::string_view name);

}  // namespace velquo
