#pragma once

#include <string>
#include <vector>

#include "lists/ImageList.h"

namespace velquo {

// Adds the PATH arguments to list in order: a folder as a drop on the window adds it (its
// pictures, folder + separator + name), anything else as the open dialog adds what the user
// picked. The list starts empty and never shows help or result lines here, so no marker clears
// it: a path that happens to hold a marker text must not drop the pictures named before it.
// Throws UsageError for a folder that cannot be listed.
void AddCommandLinePaths(ImageList& list, const std::vector<std::string>& paths);

// The paths AddCommandLinePaths would list, top to bottom.
std::vector<std::string> CollectPicturePaths(const std::vector<std::string>& paths);

}  // namespace velquo
