#pragma once

#include <string>
#include <vector>

namespace velquo {

// The names a dropped folder contributes: plain, non-hidden files directly in it whose names match
// "*.jpg;*.bmp;*.jpeg" in any letter case, sorted by name. PNG files are not among them.
// Throws std::filesystem::filesystem_error when the folder cannot be listed.
std::vector<std::string> ListFolderPictures(const std::string& folder);

// True when name's extension (from its last full stop) is one a single dropped file may have:
// ".bmp", ".jpg", ".jpeg" or ".png", in any letter case.
bool HasAcceptedDropExtension(const std::string& name);

}  // namespace velquo
