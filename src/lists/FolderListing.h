#pragma once

#include <string>
#include <vector>

namespace velquo {

// The extensions whose files a folder contributes, each with its full stop, in lower case.
using FolderMask = std::vector<std::string>;

// The window's mask, "*.jpg;*.bmp;*.jpeg": PNG files and the newer formats are not among them.
const FolderMask& WindowFolderMask();

// The names a dropped folder contributes: plain, non-hidden files directly in it whose names end
// with one of mask's extensions in any letter case, sorted by name.
// Throws std::filesystem::filesystem_error when the folder cannot be listed.
std::vector<std::string> ListFolderPictures(const std::string& folder,
                                            const FolderMask& mask = WindowFolderMask());

}  // namespace velquo
